// "Input Atom Data" and "Atom Sharing a Site" on the display, driven inside
// their modal loops: moving through the atoms, appending, the save
// question, the occupants, and the panel's Edit, Add and Delete commands.
#include "mainwin/gui/input_atom_dialog.h"

#include <cstring>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "app/gui/document_commands.h"
#include "formats/cif_reader.h"
#include "formats/import_framework.h"
#include "mainwin/gui/site_occupant_dialog.h"
#include "mainwin/gui/title_axes_dialog.h"
#include "model/structure_ops.h"
#include "tests/mainwin/gui/main_window_fixture.h"

namespace {

using kx::Answer;
using kx::MessageStyle;

constexpr const char* kSaveAtom = "Save changes to current atom ?";
// The two window titles are handed to player.Expect together with the script to play in that
// window.
constexpr const char* kAtomTitle = "Input Atom Data";
constexpr const char* kOccupantTitle = "Atom Sharing a Site";

// A missing control gives an empty string, so the comparison in the test fails with a readable
// message instead of a crash. NextLabel does the same.
wxString TitleLine(wxWindow& d) {
  auto* line = kxtest::Control<wxStaticText>(d, kAtomTitleLine);
  return line ? line->GetLabelText() : wxString();
}
wxString NextLabel(wxWindow& d) {
  auto* button = kxtest::Control<wxButton>(d, kAtomNextButton);
  return button ? button->GetLabel() : wxString();
}
// Unlike the two helpers above, this one needs the list to exist, because the pointer is
// dereferenced unchecked.
wxListBox& Occupants(wxWindow& d) { return *kxtest::Control<wxListBox>(d, kAtomOccupantList); }

// Tests of the atom dialog by itself, over the start window and without a main frame. Run plays a
// script inside the dialog's modal loop, and the script reads and changes the global atom array
// while the dialog is open. Occupant dialogs opened from within are played by a second script,
// queued beforehand.
class InputAtomDialogTest : public kxtest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Three atoms in room for three: the array is full, so a further atom needs it to grow. The
    // failed growth test depends on this.
    MakeAtoms(3, 3);
    inat[0][0].Aniso[0] = 0.7;   // differs from the iso value shown
    // The last atom has no occupants, which gives an empty occupant list and lets a test see the
    // first occupant being made on OK.
    inat[0][2].OccupantCount = 0;
  }

  // Runs the dialog on `atom` with `added` over the start window.
  int Run(int atom, int added, const std::function<void(Cinputat&)>& user) {
    // The atom counts from 0 while the dialog's heading counts from 1; added is 1 for an atom the
    // caller has just appended. The result is 1 after OK and 0 after Cancel. The script has to
    // close the dialog itself, since RunModal returns only when the modal loop has ended.
    Cinputat dialog;
    seam.ExpectRealDialog(kInputAtomDialogName);
    return kxtest::RunModal(
        dialog, [&] { return ShowInputAtomDialog(dialog, atom, added, StartWindow); },
        [&] { user(dialog); });
  }

  // The occupant dialog, played inside the atom dialog's handler.
  void ExpectOccupantDialog(const std::function<void(wxDialog&)>& user) {
    // Call this before the press that opens the occupant dialog, because that press does not
    // return until the inner dialog is closed. The seam lets the real dialog run and the player
    // supplies the user's part.
    seam.ExpectRealDialog(kSiteOccupantDialogName);
    player.Expect(kOccupantTitle, user);
  }
};

TEST_F(InputAtomDialogTest, AnIsoAtomShowsItsBAndMovingWithoutEditsAsksNothing) {
  EXPECT_EQ(0, Run(0, 0, [](Cinputat& d) {
    EXPECT_EQ("Input Atom Data", d.GetTitle());
    // The field shows 1.5 although Aniso[0] holds 0.7. Only the first three characters are
    // compared, so the number of decimals does not matter.
    EXPECT_EQ("1.5", kxtest::FieldText(d, kAtomFirstTermField).Left(3));
    EXPECT_EQ("O1", kxtest::FieldText(d, kAtomLabelField));
    EXPECT_EQ("Revise input atom (site) no. 1", TitleLine(d));
    EXPECT_EQ("Next", NextLabel(d));
    EXPECT_FALSE(kxtest::Control<wxCheckBox>(d, kAtomVectorCheck)->GetValue());
    ASSERT_EQ(1u, Occupants(d).GetCount());
    EXPECT_EQ(0, Occupants(d).GetSelection());
    EXPECT_EQ(" No.  Orig. Label  Elem    Chrg    SOF     Sc no. ",
              kxtest::Control<wxStaticText>(d, kAtomOccupantHeader)->GetLabel());
    // The header and the rows are lined up with spaces, which works only in a fixed-width font.
    EXPECT_TRUE(Occupants(d).GetFont().IsFixedWidth());
    kxtest::PressButton(d, kAtomNextButton);
    EXPECT_EQ("Revise input atom (site) no. 2", TitleLine(d));
    kxtest::PressButton(d, kAtomNextButton);
    EXPECT_EQ("New", NextLabel(d)) << "on the last atom";
    // The third atom is the one SetUp left without occupants.
    EXPECT_EQ(0u, Occupants(d).GetCount());
    // Two steps back lead from atom 3 to atom 1; the third press below has nowhere to go.
    kxtest::PressButton(d, kAtomLastButton);
    kxtest::PressButton(d, kAtomLastButton);
    EXPECT_EQ("Revise input atom (site) no. 1", TitleLine(d));
    kxtest::PressButton(d, kAtomLastButton);   // nothing before the first
    EXPECT_EQ("Revise input atom (site) no. 1", TitleLine(d));
    // The selection in the model follows the atom shown, counted from 0.
    EXPECT_EQ(0, ModelState.SelectedItem);
    kxtest::PressCancel(d);
  }));
  // If moving had stored the fields, the 1.5 on show would have replaced the 0.7. No question was
  // scripted either, so the moves had to pass without one.
  EXPECT_DOUBLE_EQ(0.7, inat[0][0].Aniso[0]) << "nothing stored";
}

TEST_F(InputAtomDialogTest, NewOnTheLastAtomAppendsAnEmptyOneAndCancelRemovesIt) {
  EXPECT_EQ(0, Run(2, 0, [](Cinputat& d) {
    kxtest::PressButton(d, kAtomNextButton);   // New
    // The new atom is in the array as soon as New is pressed, not only after OK: the count is 4
    // while the dialog is still open, and Cancel has to take it back to 3.
    EXPECT_EQ(4, ModelState.InputAtomCount);
    EXPECT_EQ(-1, inat[0][3].OrtepType);
    EXPECT_EQ("Add input atom (site) no. 4", TitleLine(d));
    EXPECT_EQ("-1", kxtest::FieldText(d, kAtomOrtepField));
    kxtest::PressCancel(d);
  }));
  EXPECT_EQ(3, ModelState.InputAtomCount);
}

TEST_F(InputAtomDialogTest, AnAppendedAtomAsksOnLastEvenUnchanged) {
  struct Case {
    Answer answer;
    int count;
  };
  // No drops the appended atom and leaves 3, Yes keeps it and leaves 4. In both cases the dialog
  // then shows atom 3.
  for (const Case& c : {Case{Answer::No, 3}, Case{Answer::Yes, 4}}) {
    // Each round starts from three atoms again, since the one before may have left four.
    MakeAtoms(3, 3);
    // The test appends the atom as a caller of the dialog would, which is why Run gets index 3
    // with added set to 1.
    ASSERT_TRUE(AppendInputAtom());
    Run(3, 1, [&](Cinputat& d) {
      EXPECT_EQ("Add input atom (site) no. 4", TitleLine(d));
      seam.ExpectQuestion(kSaveAtom, "", MessageStyle::YesNo, c.answer);
      kxtest::PressButton(d, kAtomLastButton);
      EXPECT_EQ("Revise input atom (site) no. 3", TitleLine(d));
      // With the answer Yes the fourth atom survives this Cancel, so Cancel removes an appended
      // atom only while it is still unsettled.
      kxtest::PressCancel(d);
    });
    seam.VerifyDone();
    EXPECT_EQ(c.count, ModelState.InputAtomCount);
  }
  // Cancel at once drops it.
  MakeAtoms(3, 3);
  ASSERT_TRUE(AppendInputAtom());
  EXPECT_EQ(0, Run(3, 1, [](Cinputat& d) { kxtest::PressCancel(d); }));
  EXPECT_EQ(3, ModelState.InputAtomCount);
}

TEST_F(InputAtomDialogTest, OkStoresTheAtomAndAnAtomWithoutOccupantsGetsItsFirst) {
  EXPECT_EQ(1, Run(2, 0, [](Cinputat& d) {
    // The position fields have consecutive ids: the first plus 1 is Position[1].
    kxtest::SetFieldText(d, kAtomFirstPositionField + 1, "0.3333");
    kxtest::SetCheck(d, kAtomVectorCheck, true);
    // The first vector field plus 3 is the length, as the check of VectorLength below shows.
    kxtest::SetFieldText(d, kAtomFirstVectorField + 3, "2.5");
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  const InputAtom& a = inat[0][2];
  EXPECT_DOUBLE_EQ(0.3333, a.Position[1]);
  EXPECT_EQ(1, a.VectorFlag);
  EXPECT_DOUBLE_EQ(2.5, a.VectorLength);
  ASSERT_EQ(1, a.OccupantCount);
  // Read against the list's header: occupant 1, original atom 3, label O3, element *, charge 0.0,
  // site occupation 1.000 and last column 0. Number and label come from the atom itself.
  EXPECT_EQ("    1     3 O3      *      0.0   1.000     0", SiteOccupantRows(2)[0]);
}

TEST_F(InputAtomDialogTest, AFailedGrowthTellsAndStaysOnTheLastAtom) {
  Run(2, 0, [this](Cinputat& d) {
    // Makes the growth of the full array fail. The allocator is a global, so it is put back right
    // after the press; otherwise later growth would fail too.
    kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
    // Two messages are expected for the one failure, first from malgen and then from the code that
    // wanted the new atom.
    seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
    seam.ExpectMessage("New allocation for input atoms failed", "Message");
    kxtest::PressButton(d, kAtomNextButton);
    kx::MalgenAllocator = &std::malloc;
    EXPECT_EQ("Revise input atom (site) no. 3", TitleLine(d));
    EXPECT_EQ("New", NextLabel(d));
    kxtest::PressCancel(d);
  });
  EXPECT_EQ(3, ModelState.InputAtomCount);
  // Count and capacity are both unchanged, so a failed growth leaves the model describing the old
  // array.
  EXPECT_EQ(3, ModelState.InputAtomCapacity);
}

TEST_F(InputAtomDialogTest, AnOrtepTypeAboveTwentyIsRefusedAndTheDialogStays) {
  EXPECT_EQ(1, Run(0, 0, [this](Cinputat& d) {
    // 21 is the first integer past the limit of 20. PressOk returns false because the dialog stays
    // open, and the same dialog then accepts 15.
    seam.ExpectMessage("Value of 21 is higher than limit of 20",
                       "Error retrieving integer from input box");
    kxtest::SetFieldText(d, kAtomOrtepField, "21");
    EXPECT_FALSE(kxtest::PressOk(d));
    kxtest::SetFieldText(d, kAtomOrtepField, "15");
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  EXPECT_EQ(15, inat[0][0].OrtepType);
}

TEST_F(InputAtomDialogTest, TheFirstOccupantRenamesTheAtomAndTheSecondDoesNot) {
  inat[0][1].OccupantCount = 2;
  // Copying the first occupant fills the whole second record; after that only the label is changed
  // to tell them apart.
  inat[0][1].Occupants[1] = inat[0][1].Occupants[0];
  std::strcpy(inat[0][1].Occupants[1].Label, "F2");
  Run(1, 0, [this](Cinputat& d) {
    ExpectOccupantDialog([](wxDialog& o) {
      EXPECT_EQ("Site occupant no. 1", kxtest::Control<wxStaticText>(o, kOccupantTitleLine)->GetLabel());
      EXPECT_EQ("O2", kxtest::FieldText(o, kOccupantLabelField));
      kxtest::SetFieldText(o, kOccupantLabelField, "Fe2");
      kxtest::SetFieldText(o, kOccupantTypeField, "26");
      EXPECT_TRUE(kxtest::PressOk(o));
    });
    Occupants(d).SetSelection(0);
    kxtest::PressButton(d, kAtomEditOccupantButton);
    // Editing the first occupant also writes its label and type number to the atom, at once and
    // without OK in the atom dialog.
    EXPECT_STREQ("Fe2", inat[0][1].Label);
    EXPECT_EQ(26, inat[0][1].TypeNumber);
    EXPECT_EQ("O2", kxtest::FieldText(d, kAtomLabelField)) << "the field is not reloaded";
    EXPECT_EQ(0, Occupants(d).GetSelection());

    // A double-click edits the second.
    ExpectOccupantDialog([](wxDialog& o) {
      EXPECT_EQ("Site occupant no. 2", kxtest::Control<wxStaticText>(o, kOccupantTitleLine)->GetLabel());
      kxtest::SetFieldText(o, kOccupantLabelField, "Mn2");
      EXPECT_TRUE(kxtest::PressOk(o));
    });
    Occupants(d).SetSelection(1);
    // The event is built by hand, so it must carry what a real double-click would: the list as its
    // source and the row, here 1 for the second occupant.
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, kAtomOccupantList);
    click.SetEventObject(&Occupants(d));
    click.SetInt(1);
    Occupants(d).ProcessWindowEvent(click);
    EXPECT_STREQ("Mn2", inat[0][1].Occupants[1].Label);
    // The second occupant's new label Mn2 stays its own; the atom keeps the name it got from the
    // first.
    EXPECT_STREQ("Fe2", inat[0][1].Label);
    EXPECT_EQ(1, Occupants(d).GetSelection());
    // Leaving asks: the stored atom's label is no longer the field's.
    seam.ExpectQuestion(kSaveAtom, "", MessageStyle::YesNo, Answer::No);
    // The label field still reads O2 while the atom is now Fe2, and this difference raises the
    // question. Answering No keeps the O2 from being stored over Fe2.
    kxtest::PressButton(d, kAtomNextButton);
    kxtest::PressCancel(d);
  });
  seam.VerifyDone();
  // Counts the occupant dialogs played: one from the Edit button and one from the double-click.
  EXPECT_EQ(2, player.played);
  EXPECT_STREQ("Fe2", inat[0][1].Label) << "occupant edits stay after Cancel";
}

TEST_F(InputAtomDialogTest, AddingOccupants) {
  Run(0, 0, [this](Cinputat& d) {
    // Cancel: the raised count falls back.
    ExpectOccupantDialog([](wxDialog& o) {
      EXPECT_EQ("Site occupant no. 2", kxtest::Control<wxStaticText>(o, kOccupantTitleLine)->GetLabel());
      kxtest::SetFieldText(o, kOccupantLabelField, "Zr1");
      kxtest::PressCancel(o);
    });
    kxtest::PressButton(d, kAtomAddOccupantButton);
    // The cancelled occupant Zr1 leaves both the count and the list at 1.
    EXPECT_EQ(1, inat[0][0].OccupantCount);
    EXPECT_EQ(1u, Occupants(d).GetCount());
    // OK: the new row is selected.
    ExpectOccupantDialog([](wxDialog& o) {
      kxtest::SetFieldText(o, kOccupantLabelField, "Hf1");
      kxtest::SetFieldText(o, kOccupantOccupancyField, "0.1");
      EXPECT_TRUE(kxtest::PressOk(o));
    });
    kxtest::PressButton(d, kAtomAddOccupantButton);
    EXPECT_EQ(2, inat[0][0].OccupantCount);
    ASSERT_EQ(2u, Occupants(d).GetCount());
    // Row 1 is the second occupant, the one just added.
    EXPECT_EQ(1, Occupants(d).GetSelection());
    EXPECT_NE(wxString::npos, Occupants(d).GetString(1).find("Hf1"));
    // The eleventh is refused.
    inat[0][0].OccupantCount = 10;
    seam.ExpectMessage("Limit reached for site occupants: 10", "Warning");
    kxtest::PressButton(d, kAtomAddOccupantButton);
    EXPECT_EQ(10, inat[0][0].OccupantCount);
    // Only two occupants were really filled in, so the count raised to 10 for the limit check goes
    // back to 2 before the dialog is used again.
    inat[0][0].OccupantCount = 2;
    kxtest::PressCancel(d);
  });
  seam.VerifyDone();
  EXPECT_EQ(2, inat[0][0].OccupantCount) << "stays after Cancel";
  EXPECT_DOUBLE_EQ(0.1, inat[0][0].Occupants[1].Occupancy);
}

TEST_F(InputAtomDialogTest, DeletingTheOnlyOccupantThenStoringMakesANewFirst) {
  EXPECT_EQ(1, Run(0, 0, [this](Cinputat& d) {
    seam.ExpectQuestion("Delete site occupant number 1 ?", "", MessageStyle::YesNo, Answer::Yes);
    kxtest::PressButton(d, kAtomDeleteOccupantButton);
    EXPECT_EQ(0, inat[0][0].OccupantCount);
    EXPECT_EQ(0u, Occupants(d).GetCount());
    // Deleting the occupant does not touch the atom's own label, which the new first occupant
    // takes over on OK.
    EXPECT_STREQ("O1", inat[0][0].Label);
    kxtest::PressButton(d, kAtomDeleteOccupantButton);   // no row: nothing asked
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  ASSERT_EQ(1, inat[0][0].OccupantCount);
  // The asterisk is the element given to an occupant made from the atom alone, as in the row
  // checked for atom 3 above.
  EXPECT_STREQ("*", inat[0][0].Occupants[0].Element);
  EXPECT_STREQ("O1", inat[0][0].Occupants[0].Label);
}

// ------------------------------------------------------- the panel's commands

class AtomCommandsTest : public kxtest::MainWindowTest {
 protected:
  // The atoms are made before the window opens, so that the panel fills its list from them.
  MainFrame* OpenWith(int count, int capacity) {
    MakeAtoms(count, capacity);
    return Open();
  }
  // The event goes to the button itself and travels up to the panel as a real click would. The id
  // must belong to a control of the panel, because FindWindow's result is used unchecked.
  static void Click(MainPanel* panel, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(panel->FindWindow(id));
    panel->FindWindow(id)->ProcessWindowEvent(click);
  }
  // Queue this before Click: the command runs the dialog modally, so Click returns only after the
  // script has closed it.
  void ExpectAtomDialog(const std::function<void(wxDialog&)>& user) {
    seam.ExpectRealDialog(kInputAtomDialogName);
    player.Expect(kAtomTitle, user);
  }
};

TEST_F(AtomCommandsTest, TheButtonsAreLive) {
  MainFrame* frame = OpenWith(2, 20);
  for (int id : {kEditButtonId, kDeleteButtonId, kAddButtonId}) {
    EXPECT_TRUE(frame->panel->FindWindow(id)->IsEnabled()) << id;
  }
}

TEST_F(AtomCommandsTest, AddThenCancelKeepsCountAndFlagAndOkShowsTheNewAtomLast) {
  MainFrame* frame = OpenWith(2, 20);
  // Cleared so that the checks below show what each command does to the flag: Add followed by
  // Cancel leaves it 0, Add followed by OK sets it to 1.
  ProgramState.ModifiedFlag = 0;
  ExpectAtomDialog([](wxDialog& d) {
    EXPECT_EQ("Add input atom (site) no. 3", TitleLine(d));
    kxtest::PressCancel(d);
  });
  Click(frame->panel, kAddButtonId);
  EXPECT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  EXPECT_EQ(2u, frame->panel->atomList->GetCount());

  ExpectAtomDialog([](wxDialog& d) {
    kxtest::SetFieldText(d, kAtomLabelField, "Na1");
    kxtest::SetFieldText(d, kAtomTypeField, "11");
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  Click(frame->panel, kAddButtonId);
  EXPECT_EQ(3, ModelState.InputAtomCount);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  ASSERT_EQ(3u, frame->panel->atomList->GetCount());
  // With three atoms the new one is row 2, and it is selected.
  EXPECT_EQ(2, frame->panel->atomList->GetSelection());
  EXPECT_NE(wxString::npos, frame->panel->atomList->GetString(2).find("Na1"));
}

TEST_F(AtomCommandsTest, AddOnAFullArrayGrowsItByTwentyFirst) {
  // All 20 places are taken, so Add has to make room first: capacity goes from 20 to 40 and the
  // count then from 20 to 21.
  MainFrame* frame = OpenWith(20, 20);
  ExpectAtomDialog([](wxDialog& d) {
    EXPECT_EQ(40, ModelState.InputAtomCapacity) << "grown before the dialog";
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  Click(frame->panel, kAddButtonId);
  EXPECT_EQ(21, ModelState.InputAtomCount);
  EXPECT_EQ(40, ModelState.InputAtomCapacity);
}

TEST_F(AtomCommandsTest, EditOpensTheSelectedAtomEvenInTheSecondBlock) {
  ModelState.SelectedItem = 1000;
  // With 1500 atoms the list shows one block of 1000 at a time. Index 1000 is atom number 1001,
  // the first of the second block.
  MakeAtoms(1500, 1500);
  MainFrame* frame = Open();
  RefreshMainPanel();
  // Set again so that the block shown does not depend on what opening the window and the first
  // refresh left here.
  ModelState.SelectedItem = 1000;
  RefreshMainPanel();
  ASSERT_EQ(1, frame->panel->hasPreviousEntry);
  // Row 0 is the Previous entry, so row 1 is the block's first atom: index 1000, shown as number
  // 1001.
  frame->panel->atomList->SetSelection(1);
  ProgramState.ModifiedFlag = 0;
  ExpectAtomDialog([](wxDialog& d) {
    EXPECT_EQ("Revise input atom (site) no. 1001", TitleLine(d));
    kxtest::PressCancel(d);
  });
  wxCommandEvent click(wxEVT_LISTBOX_DCLICK, kAtomListId);
  click.SetEventObject(frame->panel->atomList);
  click.SetInt(1);
  frame->panel->atomList->ProcessWindowEvent(click);
  EXPECT_EQ(1, ProgramState.ModifiedFlag) << "also after Cancel";
  // The model gets the index in the whole array, not the row 1 of the list.
  EXPECT_EQ(1000, ModelState.SelectedItem);

  // The Previous entry stands for the last atom of the first block.
  frame->panel->atomList->SetSelection(0);
  ExpectAtomDialog([](wxDialog& d) {
    EXPECT_EQ("Revise input atom (site) no. 1000", TitleLine(d));
    kxtest::PressCancel(d);
  });
  // Row 0 leads to index 999, shown as number 1000; this time the Edit button is used instead of a
  // double-click.
  Click(frame->panel, kEditButtonId);
}

TEST_F(AtomCommandsTest, EditWithNoAtomsDoesNothing) {
  MainFrame* frame = OpenWith(0, 20);
  ProgramState.ModifiedFlag = 0;
  Click(frame->panel, kEditButtonId);
  // No dialog was scripted and none was played.
  EXPECT_EQ(0, player.played);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
}

// The occupant Add and the occupant list share ids with the panel's Add and
// atom list: inside the dialog they never reach the panel.
TEST_F(AtomCommandsTest, TheDialogsCommandsStayInTheDialog) {
  MainFrame* frame = OpenWith(2, 20);
  // The panel has a selected atom, so a command that slipped through to it would have something to
  // act on.
  frame->panel->atomList->SetSelection(0);
  ExpectAtomDialog([this](wxDialog& d) {
    seam.ExpectRealDialog(kSiteOccupantDialogName);
    player.Expect(kOccupantTitle, [](wxDialog& o) { kxtest::PressCancel(o); });
    kxtest::PressButton(d, kAtomAddOccupantButton);
    seam.ExpectRealDialog(kSiteOccupantDialogName);
    player.Expect(kOccupantTitle, [](wxDialog& o) { kxtest::PressCancel(o); });
    // Command events climb to parent windows unless stopped. This one carries the id of the
    // panel's atom list, so if it got through, the panel would open another atom dialog and the
    // count of played dialogs below would not be 3.
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, kAtomOccupantList);
    click.SetEventObject(&Occupants(d));
    click.SetInt(0);
    Occupants(d).ProcessWindowEvent(click);
    // Nothing of the dialog's is passed on to the panel below it.
    EXPECT_TRUE(d.GetExtraStyle() & wxWS_EX_BLOCK_EVENTS);
    // An occupant Add that reached the panel's Add would show up here as a third atom.
    EXPECT_EQ(2, ModelState.InputAtomCount);
    kxtest::PressCancel(d);
  });
  Click(frame->panel, kEditButtonId);
  seam.VerifyDone();
  EXPECT_EQ(3, player.played) << "the atom dialog and two occupant dialogs, no other";
  EXPECT_EQ(2, ModelState.InputAtomCount);
}

TEST_F(AtomCommandsTest, DeleteMovesTheLaterAtomsDownAndTheOnlyAtomLeavesAnEmptyList) {
  MainFrame* frame = OpenWith(5, 20);
  frame->panel->atomList->SetSelection(2);
  ProgramState.ModifiedFlag = 0;
  // Row 2 is atom number 3 in the question. After No, the count and the modified flag must stay as
  // they were.
  seam.ExpectQuestion("Delete input atom (site) number 3 ?", "", MessageStyle::YesNo, Answer::No);
  Click(frame->panel, kDeleteButtonId);
  EXPECT_EQ(5, ModelState.InputAtomCount);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);

  // Copied beforehand, because the delete moves the later atoms down over their old places.
  const InputAtom fourth = inat[0][3];
  frame->panel->atomList->SetSelection(2);
  seam.ExpectQuestion("Delete input atom (site) number 3 ?", "", MessageStyle::YesNo, Answer::Yes);
  Click(frame->panel, kDeleteButtonId);
  EXPECT_EQ(4, ModelState.InputAtomCount);
  // Index 3 has moved to index 2. The comparison is byte for byte, so the whole record must have
  // moved, not just the fields on show.
  EXPECT_EQ(0, std::memcmp(&fourth, &inat[0][2], sizeof fourth));
  EXPECT_EQ(4u, frame->panel->atomList->GetCount());
  EXPECT_EQ(1, ProgramState.ModifiedFlag);

  // Without a selection nothing is asked.
  frame->panel->atomList->SetSelection(wxNOT_FOUND);
  // No further question is scripted, so Delete without a selected row has to return before asking.
  Click(frame->panel, kDeleteButtonId);
  seam.VerifyDone();

  MakeAtoms(1, 20);
  // The atoms were replaced behind the open window, so the list has to be rebuilt before row 0 can
  // be selected.
  RefreshMainPanel();
  frame->panel->atomList->SetSelection(0);
  seam.ExpectQuestion("Delete input atom (site) number 1 ?", "", MessageStyle::YesNo, Answer::Yes);
  Click(frame->panel, kDeleteButtonId);
  EXPECT_EQ(0, ModelState.InputAtomCount);
  EXPECT_EQ(0u, frame->panel->atomList->GetCount());
  // -1 stands for no selected atom. With the list empty the temperature line is blank as well.
  EXPECT_EQ(-1, ModelState.SelectedItem);
  EXPECT_EQ("", kxtest::Control<wxStaticText>(*frame->panel, kTemperatureLineId)->GetLabelText());
}

TEST_F(AtomCommandsTest, NewShowsTheRealAtomDialogAfterTitleAndSymmetry) {
  // Title and symmetry are answered by script, each with 1; only the atom dialog is the real one.
  seam.ExpectDialog(kTitleAxesDialogName, 1);
  ScriptSymmetryDialogs();
  seam.ExpectDialog("SYMMETRY", 1);
  seam.ExpectDialog("SPACEGROUP", 1);
  ExpectAtomDialog([](wxDialog& d) {
    // The heading says Revise although the structure is new. Its one atom is also the last, so the
    // Next button reads New.
    EXPECT_EQ("Revise input atom (site) no. 1", TitleLine(d));
    EXPECT_EQ("New", NextLabel(d));
    EXPECT_EQ("-1", kxtest::FieldText(d, kAtomOrtepField));
    kxtest::SetFieldText(d, kAtomLabelField, "Si1");
    kxtest::SetFieldText(d, kAtomTypeField, "14");
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  NewStructure();
  seam.VerifyDone();
  EXPECT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Si1", inat[0][0].Label);
  EXPECT_EQ(14, inat[0][0].TypeNumber);
  ASSERT_NE(nullptr, TheMainFrame());
  EXPECT_NE(wxString::npos, TheMainFrame()->panel->atomList->GetString(0).find("Si1"));
}

// A sample as a user works on it: an occupant added to its first atom, an
// atom added and the first deleted.
TEST_F(AtomCommandsTest, ASampleEditedAsAUserWould) {
  InitImportFormats();
  ASSERT_EQ(1, ImportCifFile(KX_SOURCE_DIR "/data/samples/quartz.cif"));
  // Empties the seam after the import, so that only the expectations set below count.
  seam.Clear();
  // The sample's own atom count is the base for later checks: an added atom gets index n and row
  // n.
  const int n = ModelState.InputAtomCount;
  MainFrame* frame = Open();
  frame->panel->atomList->SetSelection(0);
  ExpectAtomDialog([this](wxDialog& d) {
    EXPECT_EQ("Si1", kxtest::FieldText(d, kAtomLabelField));
    seam.ExpectRealDialog(kSiteOccupantDialogName);
    player.Expect(kOccupantTitle, [](wxDialog& o) {
      kxtest::SetFieldText(o, kOccupantLabelField, "Ge1");
      kxtest::SetFieldText(o, kOccupantElementField, "Ge");
      kxtest::SetFieldText(o, kOccupantTypeField, "32");
      kxtest::SetFieldText(o, kOccupantOccupancyField, "0.05");
      EXPECT_TRUE(kxtest::PressOk(o));
    });
    kxtest::PressButton(d, kAtomAddOccupantButton);
    EXPECT_EQ(2u, Occupants(d).GetCount());
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  Click(frame->panel, kEditButtonId);
  EXPECT_EQ(2, inat[0][0].OccupantCount);
  EXPECT_STREQ("Ge", inat[0][0].Occupants[1].Element);
  // The atom is still listed as Si1, because the added Ge1 is the second occupant and only the
  // first one names the atom.
  EXPECT_NE(wxString::npos, frame->panel->atomList->GetString(0).find("Si1"));

  ExpectAtomDialog([](wxDialog& d) {
    kxtest::SetFieldText(d, kAtomLabelField, "O9");
    kxtest::SetFieldText(d, kAtomTypeField, "8");
    kxtest::SetFieldText(d, kAtomFirstPositionField, "0.5");
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  Click(frame->panel, kAddButtonId);
  // An ASSERT, because the next check reads row n, which exists only if the atom was added.
  ASSERT_EQ(n + 1, ModelState.InputAtomCount);
  EXPECT_NE(wxString::npos, frame->panel->atomList->GetString(n).find("O9"));

  frame->panel->atomList->SetSelection(0);
  seam.ExpectQuestion("Delete input atom (site) number 1 ?", "", MessageStyle::YesNo, Answer::Yes);
  Click(frame->panel, kDeleteButtonId);
  EXPECT_EQ(n, ModelState.InputAtomCount);
  EXPECT_EQ(wxString::npos, frame->panel->atomList->GetString(0).find("Si1"));
  // Deleting the first atom moves O9 from index n to n - 1, while the count falls from n + 1 back
  // to n.
  EXPECT_STREQ("O9", inat[0][n - 1].Label);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
}

}  // namespace
