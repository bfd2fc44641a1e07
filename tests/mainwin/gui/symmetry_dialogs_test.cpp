// "Symmetry Option", "Space Group Symmetry" and "Custom Symmetry (As XYZ)"
// on the display, driven inside their modal loops; the Symmetry menu item
// and panel button; and which commands take the panel's edits first and
// mark the structure modified.
#include <cctype>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/base/dialog_registry.h"
#include "app/base/gui/wx_strings.h"
#include "app/gui/document_commands.h"
#include "app/base/program_state.h"
#include "mainwin/gui/custom_symmetry_dialog.h"
#include "mainwin/gui/input_atom_dialog.h"
#include "mainwin/gui/space_group_dialog.h"
#include "mainwin/gui/symmetry_option_dialog.h"
#include "mainwin/gui/title_axes_dialog.h"
#include "model/structure_symmetry.h"
#include "tests/mainwin/gui/main_window_fixture.h"

namespace {

using kx::Answer;
using kx::MessageStyle;

// Drives the three symmetry dialogs and the commands that lead to them, and checks what each
// leaves in the structure record. A test prepares the record, queues the expected dialogs,
// questions and messages on the seam, and then runs a dialog or command whose modal loop plays the
// user's steps. The custom dialog writes operator lines into the record while the user types, so
// Cancel does not undo them, whereas the space-group fields are stored only on OK. The last part
// checks that commands store the main panel's pending edits first and set the modified flag.
constexpr const char* kOptionTitle = "Symmetry Option";
constexpr const char* kSpaceGroupTitle = "Space Group Symmetry";
constexpr const char* kCustomTitle = "Custom Symmetry (As XYZ)";
constexpr const char* kP1Question =
    "A symmetry option must be selected - do you want to select space group P1 ?";
constexpr int kSymmetryMenuId = 18819;
constexpr int kTitleAxesMenuId = 18818;

// Returns the live record, so writes made through it are what the dialogs see. The default is the
// input structure.
StructureRecord& S(int set = 0) { return Structures[set]; }

void SetLines(int set, const std::vector<std::string>& lines) {
  // The whole block is cleared first, so no text from an earlier test stays behind a shorter line.
  // It also ends every line with a zero, since the copy below leaves the last byte alone. The
  // caller must not give more lines than the record holds.
  std::memset(S(set).OperatorLines, 0, sizeof S(set).OperatorLines);
  for (std::size_t i = 0; i < lines.size(); ++i)
    std::strncpy(S(set).OperatorLines[i], lines[i].c_str(), kOperatorLineSize - 1);
  S(set).LineCount = static_cast<int32_t>(lines.size());
}

wxListBox& ListOf(wxWindow& d, int id) { return *kxtest::Control<wxListBox>(d, id); }

// A radio button clicked as the user does: it is set and sends its event.
void ClickRadio(wxWindow& d, int id) {
  auto* radio = kxtest::Control<wxRadioButton>(d, id);
  // In wxWidgets SetValue changes the button without sending an event, so the handler would not
  // run without the event built below.
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetEventObject(radio);
  event.SetInt(1);
  radio->ProcessWindowEvent(event);
}

// A list row picked with the mouse (the selection event is sent).
void PickRow(wxWindow& d, int listId, int row) {
  wxListBox& list = ListOf(d, listId);
  // SetSelection sends no event of its own either. The row must be set before the event goes out,
  // because a handler may ask the list for its selection.
  list.SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX, listId);
  event.SetEventObject(&list);
  event.SetInt(row);
  list.ProcessWindowEvent(event);
}

// Only the double-click event is sent, with no selection event before it, so the dialog has to
// work from the row that is set in the list.
void DoubleClickRow(wxWindow& d, int listId, int row) {
  wxListBox& list = ListOf(d, listId);
  list.SetSelection(row);
  wxCommandEvent event(wxEVT_LISTBOX_DCLICK, listId);
  event.SetEventObject(&list);
  event.SetInt(row);
  list.ProcessWindowEvent(event);
}

// Finds a row of the space-group list by its number column, the eight characters from position 3,
// cut at the right. "   14:c1      P 1 1 21/a" gives "14:c1", and the whole column must match, so
// "14" does not find it. A missing number fails the test but returns row 0, so that the caller's
// modal loop can still go on to its end.
int RowOf(wxListBox& list, const std::string& number) {
  for (unsigned i = 0; i < list.GetCount(); ++i) {
    if (list.GetString(i).Mid(3, 8).Trim() == number) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no line " << number;
  return 0;
}

// Base of the dialog tests: gives the input structure a cubic cell and an operator limit of 192,
// and offers runners that open a dialog directly or queue one that a command will open.
class SymmetryDialogsTest : public kxtest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    ModelState.MaxOperatorLines = 192;
    CubicCell(0);
  }

  static void CubicCell(int set) {
    const double d = ProgramState.MathConstants.DegToRad;
    // Angles are held in radians, hence the factor on each of them.
    const double cell[6] = {4, 4, 4, 90 * d, 90 * d, 90 * d};
    std::memcpy(S(set).Cell, cell, sizeof cell);
    S(set).CrystalSystem = 7;
  }
  static void MonoclinicCell(int set) {
    const double d = ProgramState.MathConstants.DegToRad;
    // Only the second angle differs from 90 degrees, which suits the P 1 21/c 1 symbol typed with
    // this cell.
    const double cell[6] = {5, 6, 7, 90 * d, 100 * d, 90 * d};
    std::memcpy(S(set).Cell, cell, sizeof cell);
    S(set).CrystalSystem = 2;
    S(set).UniqueAxis = 0;
  }

  // Runs the dialog modally with the given steps and returns what ShowSpaceGroupDialog makes of
  // it: 1 after an assignment, 0 after Cancel or a failed one. The dialog is a local object, so
  // its raw end code can still be read after the loop and is kept in endCode.
  int RunSpaceGroup(const std::function<void(Cpropsymbasic&)>& user) {
    Cpropsymbasic dialog;
    seam.ExpectRealDialog("SPACEGROUP");
    const int result = kxtest::RunModal(
        dialog, [&] { return ShowSpaceGroupDialog(dialog, StartWindow); }, [&] { user(dialog); });
    endCode = dialog.GetReturnCode();
    return result;
  }
  int RunCustom(const std::function<void(Csymcu&)>& user) {
    Csymcu dialog;
    seam.ExpectRealDialog("SYMCUSTOM");
    const int result = kxtest::RunModal(
        dialog, [&] { return ShowCustomSymmetryDialog(dialog, StartWindow); },
        [&] { user(dialog); });
    endCode = dialog.GetReturnCode();
    return result;
  }
  // Queues a dialog that the code under test will open itself. The seam is told by name to let the
  // real dialog run, and the player finds the steps by the window title, so both must belong to
  // the same dialog. Calls must follow the order in which the dialogs appear.
  void ExpectReal(const char* name, const char* title, std::function<void(wxDialog&)> user) {
    seam.ExpectRealDialog(name);
    player.Expect(title, std::move(user));
  }

  // The dialog's own return code from the last RunSpaceGroup or RunCustom. It tells the
  // change-option ending apart from Cancel, which the runner's result is not asked to do.
  int endCode = 0;
};

// ------------------------------------------------------- symmetry option

TEST_F(SymmetryDialogsTest, TheOptionDialogOpensOnTheStructuresOptionAndCancelKeepsIt) {
  struct Case {
    int option;
    int shown;      // the radio box's entry
    int choose;     // entry chosen before OK, -1 for Cancel
    int result;
  };
  // Options 4 and 11 both show as custom symmetry. Cancel returns the option it was opened with,
  // so 11 stays 11, while OK returns 4 for the custom entry and 1 for the table entry.
  const Case cases[] = {{0, 0, -1, 0}, {4, 1, -1, 4}, {11, 1, -1, 11},
                        {0, 0, 1, 4},  {4, 1, 0, 1}};
  for (const Case& c : cases) {
    S().SymmetryOption = c.option;
    Csymdlg dialog;
    seam.ExpectRealDialog("SYMMETRY");
    const int result = kxtest::RunModal(
        dialog, [&] { return ShowSymmetryOptionDialog(dialog, StartWindow); },
        [&] {
          auto* radio = kxtest::Control<wxRadioBox>(dialog, kSymmetryOptionRadio);
          EXPECT_EQ(c.shown, radio->GetSelection());
          EXPECT_EQ("Space group from table", radio->GetString(0));
          EXPECT_EQ("Custom symmetry (xyz)", radio->GetString(1));
          if (c.choose < 0) {
            kxtest::PressCancel(dialog);
          } else {
            radio->SetSelection(c.choose);
            EXPECT_TRUE(kxtest::PressOk(dialog));
          }
        });
    EXPECT_EQ(c.result, result) << "option " << c.option;
    EXPECT_EQ(c.option, S().SymmetryOption) << "the dialog stores nothing";
  }
}

// ----------------------------------------------------------- space group

TEST_F(SymmetryDialogsTest, TheListComesFromHallDatWithTheStructuresLinePreselected) {
  // A number text with its setting selects exactly that line; the shorter texts are tried below.
  std::strcpy(S().NumberText, "14:c1");
  EXPECT_EQ(0, RunSpaceGroup([](Cpropsymbasic& d) {
    EXPECT_EQ("Space Group Symmetry", d.GetTitle());
    wxListBox& list = ListOf(d, kSpaceGroupList);
    EXPECT_EQ(530u, list.GetCount());
    EXPECT_EQ("   14:c1      P 1 1 21/a    -P 2ac", list.GetStringSelection());
    EXPECT_TRUE(list.GetFont().IsFixedWidth());
    EXPECT_EQ(" Number   Hermann-Maughin     Hall",
              kxtest::Control<wxStaticText>(d, kSpaceGroupListHeader)->GetLabel());
    kxtest::PressCancel(d);
  }));
  struct Case {
    const char* numberText;
    const char* selected;
  };
  for (const Case& c : {Case{"14", "14:b1"}, Case{"", "1"}}) {
    std::strcpy(S().NumberText, c.numberText);
    RunSpaceGroup([&](Cpropsymbasic& d) {
      EXPECT_EQ(c.selected, ListOf(d, kSpaceGroupList).GetStringSelection().Mid(3, 8).Trim());
      kxtest::PressCancel(d);
    });
  }
}

TEST_F(SymmetryDialogsTest, APickedLineWithKindHallAssignsByItsHallSymbol) {
  S().SymmetryOption = 1;
  std::strcpy(S().HMSymbol, "P 1");
  EXPECT_EQ(1, RunSpaceGroup([](Cpropsymbasic& d) {
    EXPECT_TRUE(kxtest::Control<wxRadioButton>(d, kSpaceGroupHMRadio)->GetValue());
    wxListBox& list = ListOf(d, kSpaceGroupList);
    // The row is set without an event, so the Select button must read the list's selection itself
    // when it fills the three fields.
    list.SetSelection(RowOf(list, "225"));
    kxtest::PressButton(d, kSpaceGroupSelectButton);
    EXPECT_EQ("225", kxtest::FieldText(d, kSpaceGroupNumberField));
    EXPECT_EQ("F m -3 m", kxtest::FieldText(d, kSpaceGroupHMField));
    EXPECT_EQ("-F 4 2 3", kxtest::FieldText(d, kSpaceGroupHallField));
    ClickRadio(d, kSpaceGroupHallRadio);
    EXPECT_FALSE(kxtest::Control<wxRadioButton>(d, kSpaceGroupHMRadio)->GetValue());
    // This symbol belongs to another group than the Hall symbol. The number 225 checked below
    // shows that only the field of the chosen kind counts.
    kxtest::SetFieldText(d, kSpaceGroupHMField, "P 21/c");   // not read
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  EXPECT_EQ(225, S().ITNumber);
  EXPECT_STREQ("-F 4 2 3", S().HallSymbol);
  EXPECT_EQ(1, S().SymbolKind);
  EXPECT_EQ(1, S().SymmetryOption);
  // Assigning by symbol leaves the matrices marked as not built.
  EXPECT_EQ(0, S().MatricesBuilt);
}

TEST_F(SymmetryDialogsTest, ATypedSymbolIsStoredTrimmedForEitherVolume) {
  MonoclinicCell(0);
  struct Case {
    int volumeIndex;
    int tablesVolume;
  };
  // The radio entry and the stored volume run in opposite directions: entry 1 stores 0 and entry 0
  // stores 1.
  for (const Case& c : {Case{1, 0}, Case{0, 1}}) {
    S().TablesVolume = 1 - c.tablesVolume;
    EXPECT_EQ(1, RunSpaceGroup([&](Cpropsymbasic& d) {
      auto* volume = kxtest::Control<wxRadioBox>(d, kSpaceGroupVolumeRadio);
      // The record was set to the opposite volume. For the first case it holds 1, which shows as
      // entry 0, the same number as the volume expected after OK.
      EXPECT_EQ(c.tablesVolume, volume->GetSelection()) << "shown from the record";
      volume->SetSelection(c.volumeIndex);
      // Going to the number and back makes the Hermann-Mauguin field the one in use again before
      // the symbol is typed.
      ClickRadio(d, kSpaceGroupNumberRadio);
      ClickRadio(d, kSpaceGroupHMRadio);
      kxtest::SetFieldText(d, kSpaceGroupHMField, "  P 1 21/c 1  ");
      EXPECT_TRUE(kxtest::PressOk(d));
    }));
    EXPECT_STREQ("P 1 21/c 1", S().HMSymbol);
    EXPECT_EQ(c.tablesVolume, S().TablesVolume);
    EXPECT_EQ(0, S().SymbolKind);
    // The number text is filled from the table line that the typed symbol matched, with its
    // setting.
    EXPECT_STREQ("14:b1", S().NumberText);
  }
}

TEST_F(SymmetryDialogsTest, SelectKeepsTheChosenVolumeAndADoubleClickSelectsToo) {
  S().TablesVolume = 1;
  RunSpaceGroup([](Cpropsymbasic& d) {
    // The record's volume 1 shows as entry 0, so entry 1 is a change by the user. Selecting a line
    // must fill the symbols without putting this entry back.
    kxtest::Control<wxRadioBox>(d, kSpaceGroupVolumeRadio)->SetSelection(1);
    wxListBox& list = ListOf(d, kSpaceGroupList);
    DoubleClickRow(d, kSpaceGroupList, RowOf(list, "146:R"));
    EXPECT_EQ("146:R", kxtest::FieldText(d, kSpaceGroupNumberField));
    EXPECT_EQ("R 3 :R", kxtest::FieldText(d, kSpaceGroupHMField));
    EXPECT_EQ("P 3*", kxtest::FieldText(d, kSpaceGroupHallField));
    EXPECT_EQ(1, kxtest::Control<wxRadioBox>(d, kSpaceGroupVolumeRadio)->GetSelection());
    kxtest::PressCancel(d);
  });
  EXPECT_EQ(1, S().TablesVolume) << "Cancel stores nothing";
}

TEST_F(SymmetryDialogsTest, AnUnknownSymbolGivesTheEnginesMessageAndLeavesTheOption) {
  // An option and a line that a successful table assignment would replace, so that both can be
  // seen to survive the failure.
  S().SymmetryOption = 11;
  SetLines(0, {"X,Y,Z;"});
  EXPECT_EQ(0, RunSpaceGroup([this](Cpropsymbasic& d) {
    kxtest::SetFieldText(d, kSpaceGroupHMField, "Q 9 9");
    seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
    // OK is accepted by the dialog all the same; the failed assignment shows in the message and in
    // the result 0.
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  seam.VerifyDone();
  EXPECT_EQ(11, S().SymmetryOption);
  EXPECT_EQ(1, S().LineCount);
}

TEST_F(SymmetryDialogsTest, WithoutHallDatTheListIsEmptyAndTypingStillAssigns) {
  kxtest::TempDir dir;
  // An empty program folder, so the data file cannot be found. The message comes while the dialog
  // opens and must be expected before that.
  std::strcpy(ProgramState.ProgramFolder, dir.path().c_str());
  seam.ExpectMessage("Unable to find or open HALL.DAT file.", "Message");
  EXPECT_EQ(1, RunSpaceGroup([](Cpropsymbasic& d) {
    EXPECT_EQ(0u, ListOf(d, kSpaceGroupList).GetCount());
    kxtest::PressButton(d, kSpaceGroupSelectButton);   // nothing to select
    kxtest::SetFieldText(d, kSpaceGroupHMField, "P m -3 m");
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  seam.VerifyDone();
  // The symbol was resolved without the list, so typing does not depend on the data file.
  EXPECT_EQ(221, S().ITNumber);
}

TEST_F(SymmetryDialogsTest, ChangeOptionReturnsToTheOptionDialogWithOptionZero) {
  S().SymmetryOption = 1;
  std::strcpy(S().HMSymbol, "P 1");
  SetLines(0, {"X,Y,Z;"});
  // The driver: the space-group dialog, its "Change Option", the option
  // dialog on "Space group from table", Cancel there, then the P1 question.
  ExpectReal("SPACEGROUP", kSpaceGroupTitle, [](wxDialog& d) {
    kxtest::SetFieldText(d, kSpaceGroupHMField, "F m -3 m");
    kxtest::PressButton(d, kSpaceGroupChangeOptionButton);
  });
  ExpectReal("SYMMETRY", kOptionTitle, [](wxDialog& d) {
    // Change Option has already set the option to 0 when the option dialog opens, which is why the
    // table entry is shown.
    EXPECT_EQ(0, S().SymmetryOption);
    EXPECT_EQ(0, kxtest::Control<wxRadioBox>(d, kSymmetryOptionRadio)->GetSelection());
    kxtest::PressCancel(d);
  });
  // Cancel with option 0 would leave the structure without symmetry, so the driver asks. The
  // answer No brings the option dialog back instead of ending.
  seam.ExpectQuestion(kP1Question, "", MessageStyle::YesNo, Answer::No);
  ExpectReal("SYMMETRY", kOptionTitle, [](wxDialog& d) {
    kxtest::Control<wxRadioBox>(d, kSymmetryOptionRadio)->SetSelection(1);
    EXPECT_TRUE(kxtest::PressOk(static_cast<wxDialog&>(d)));
  });
  ExpectReal("SYMCUSTOM", kCustomTitle, [](wxDialog& d) {
    // The operator line from before the change is still there, because none of the earlier steps
    // assigned a group.
    EXPECT_EQ("  1  X,Y,Z;", ListOf(d, kCustomLineList).GetString(0));
    EXPECT_TRUE(kxtest::PressOk(static_cast<wxDialog&>(d)));
  });
  ChooseSymmetryOption();
  seam.VerifyDone();
  EXPECT_EQ(4, S().SymmetryOption);
  EXPECT_STREQ("P 1", S().HMSymbol) << "Change Option leaves the symbols";
  EXPECT_EQ(1, S().LineCount);

  // The runner's result for the driver.
  S().SymmetryOption = 1;
  ExpectReal("SPACEGROUP", kSpaceGroupTitle, [](wxDialog& d) {
    kxtest::PressButton(d, kSpaceGroupChangeOptionButton);
  });
  // Run by name, the dialog ends with the code that tells the driver to go on to the option
  // dialog.
  EXPECT_EQ(kChangeSymmetryOptionCode, kx::RunDialog("SPACEGROUP", StartWindow, 0));
  EXPECT_EQ(0, S().SymmetryOption);
}

// ------------------------------------------------------- custom symmetry

TEST_F(SymmetryDialogsTest, TheCustomDialogShowsTheLinesAndOpeningChangesNothing) {
  SetLines(0, {"X,Y,Z;"});
  std::strcpy(S().HMSymbol, "P 1");
  // The centring is counted from 1 and the choice entries from 0, so 4 has to show as entry 3.
  S().LatticeCentring = 4;
  S().CentreOption = 0;
  S().SymmetryOption = 4;
  EXPECT_EQ(0, RunCustom([](Csymcu& d) {
    EXPECT_EQ("Custom Symmetry (As XYZ)", d.GetTitle());
    wxListBox& list = ListOf(d, kCustomLineList);
    ASSERT_EQ(1u, list.GetCount());
    EXPECT_EQ("  1  X,Y,Z;", list.GetString(0));
    EXPECT_EQ(0, list.GetSelection());
    EXPECT_EQ("X,Y,Z;", kxtest::FieldText(d, kCustomEditField));
    EXPECT_EQ("P 1", kxtest::FieldText(d, kCustomSymbolField));
    EXPECT_EQ(3, kxtest::Control<wxChoice>(d, kCustomLatticeChoice)->GetSelection());
    EXPECT_EQ(0, kxtest::Control<wxRadioBox>(d, kCustomCentreRadio)->GetSelection());
    // The dialog's own copy of the edited line must agree with the field from the start.
    EXPECT_EQ("X,Y,Z;", d.editLine);
    kxtest::PressCancel(d);
  }));
  EXPECT_STREQ("X,Y,Z;", S().OperatorLines[0]);
  EXPECT_EQ(1, S().LineCount);
  EXPECT_EQ(4, S().SymmetryOption);
}

TEST_F(SymmetryDialogsTest, FillingTheFieldsSendsNoEditToTheLines) {
  // The first line is shown in the edit field while line 2 is current: a
  // fill taken for an edit would copy it over line 2.
  SetLines(0, {"X,Y,Z;", "-X,-Y,Z;"});
  RunCustom([](Csymcu& d) {
    PickRow(d, kCustomLineList, 1);
    EXPECT_EQ("-X,-Y,Z;", kxtest::FieldText(d, kCustomEditField));
    // Fills all controls again while the second row is current. Neither line may change, whichever
    // text the edit field gets.
    d.TransferDataToWindow();
    EXPECT_STREQ("-X,-Y,Z;", S().OperatorLines[1]);
    EXPECT_STREQ("X,Y,Z;", S().OperatorLines[0]);
    kxtest::PressCancel(d);
  });
}

TEST_F(SymmetryDialogsTest, EveryKeystrokeRewritesTheSelectedRow) {
  SetLines(0, {"X,Y,Z;", "-X,-Y,Z;"});
  RunCustom([](Csymcu& d) {
    PickRow(d, kCustomLineList, 1);
    // Half-typed operators are stored as they are; nothing is parsed or refused while typing.
    for (const char* typed : {"-", "-X", "-X,", "-X,Y+1/2,-Z;"}) {
      kxtest::SetFieldText(d, kCustomEditField, typed);
      // A row is the line number in three places, two blanks and the text, so the row is rebuilt
      // with each change and must stay selected.
      EXPECT_EQ(wxString("  2  ") + typed, ListOf(d, kCustomLineList).GetString(1));
      EXPECT_EQ(1, ListOf(d, kCustomLineList).GetSelection());
      EXPECT_STREQ(typed, S().OperatorLines[1]);
    }
    // Forty characters go in and the record keeps the first 31, which leaves room for the closing
    // zero.
    kxtest::SetFieldText(d, kCustomEditField, std::string(40, 'Y'));
    EXPECT_EQ(std::string(31, 'Y'), S().OperatorLines[1]) << "a line holds 31 characters";
    kxtest::PressCancel(d);
  });
  EXPECT_STREQ("X,Y,Z;", S().OperatorLines[0]);
}

TEST_F(SymmetryDialogsTest, SelectingARowKeepsWhatWasTypedInTheOtherControls) {
  SetLines(0, {"X,Y,Z;", "-X,-Y,Z;"});
  RunCustom([](Csymcu& d) {
    kxtest::SetFieldText(d, kCustomSymbolField, "P 2");
    kxtest::SelectChoice(d, kCustomLatticeChoice, 5);
    kxtest::SelectRadio(d, kCustomCentreRadio, 0);
    // Picking a row fills the edit field again. The symbol, lattice and centre are not yet in the
    // record, so a fill of every control from the record would lose them.
    PickRow(d, kCustomLineList, 1);
    EXPECT_EQ("P 2", kxtest::FieldText(d, kCustomSymbolField));
    EXPECT_EQ(5, kxtest::Control<wxChoice>(d, kCustomLatticeChoice)->GetSelection());
    EXPECT_EQ(0, kxtest::Control<wxRadioBox>(d, kCustomCentreRadio)->GetSelection());
    kxtest::PressCancel(d);
  });
}

TEST_F(SymmetryDialogsTest, DeletingTheLastRowSelectsTheNewLast) {
  SetLines(0, {"X,Y,Z;", "-X,-Y,Z;", "-X,Y,-Z;"});
  RunCustom([this](Csymcu& d) {
    PickRow(d, kCustomLineList, 2);
    seam.ExpectQuestion("Delete symmetry line number 3 ?", "", MessageStyle::YesNo, Answer::No);
    kxtest::PressButton(d, kCustomDeleteButton);
    EXPECT_EQ(3u, ListOf(d, kCustomLineList).GetCount());
    seam.ExpectQuestion("Delete symmetry line number 3 ?", "", MessageStyle::YesNo, Answer::Yes);
    kxtest::PressButton(d, kCustomDeleteButton);
    wxListBox& list = ListOf(d, kCustomLineList);
    ASSERT_EQ(2u, list.GetCount());
    // The old selection, row 2, no longer exists, so it moves to the new last row and the edit
    // field follows it.
    EXPECT_EQ(1, list.GetSelection());
    EXPECT_EQ("-X,-Y,Z;", kxtest::FieldText(d, kCustomEditField));
    kxtest::PressCancel(d);
  });
  EXPECT_EQ(2, S().LineCount);
}

TEST_F(SymmetryDialogsTest, AddStopsAtTheLimitAndCancelKeepsAddedLines) {
  std::vector<std::string> lines(191, "X,Y,Z;");
  SetLines(0, lines);
  S().SymmetryOption = 1;
  EXPECT_EQ(0, RunCustom([this](Csymcu& d) {
    kxtest::SetFieldText(d, kCustomSymbolField, "typed");
    kxtest::PressButton(d, kCustomAddButton);
    wxListBox& list = ListOf(d, kCustomLineList);
    EXPECT_EQ(192u, list.GetCount());
    EXPECT_EQ(191, list.GetSelection());
    // A new line is empty, so its row holds just the number and the two blanks.
    EXPECT_EQ("192  ", list.GetString(191));
    EXPECT_EQ("", kxtest::FieldText(d, kCustomEditField));
    // Adding a line must not refill the symbol field from the record, where the typed text is not
    // yet stored.
    EXPECT_EQ("typed", kxtest::FieldText(d, kCustomSymbolField));
    kxtest::SetFieldText(d, kCustomEditField, "-X,-Y,-Z;");
    seam.ExpectMessage("Limit reached for lines of symmetry operators: 192", "Warning");
    kxtest::PressButton(d, kCustomAddButton);
    EXPECT_EQ(192u, list.GetCount());
    kxtest::PressCancel(d);
  }));
  seam.VerifyDone();
  EXPECT_EQ(192, S().LineCount);
  // Typed into the added line before Cancel. Lines go straight into the record, so Cancel keeps
  // them, while the option, checked next, stays 1.
  EXPECT_STREQ("-X,-Y,-Z;", S().OperatorLines[191]);
  EXPECT_EQ(1, S().SymmetryOption);
}

TEST_F(SymmetryDialogsTest, OkSetsCustomSymmetryWithParsedOperators) {
  SetLines(0, {"X,Y,Z;"});
  S().SymmetryOption = 4;
  EXPECT_EQ(1, RunCustom([](Csymcu& d) {
    kxtest::PressButton(d, kCustomAddButton);
    kxtest::SetFieldText(d, kCustomEditField, "-X,Y+1/2,-Z+1/2;");
    kxtest::SetFieldText(d, kCustomSymbolField, "P 21/c");
    // Entry 0 is stored as it is for the centre, while the lattice choice below is stored one
    // higher, as 1.
    kxtest::SelectRadio(d, kCustomCentreRadio, 0);
    kxtest::SelectChoice(d, kCustomLatticeChoice, 0);
    EXPECT_TRUE(kxtest::PressOk(d));
  }));
  EXPECT_EQ(4, S().SymmetryOption);
  EXPECT_STREQ("P 21/c", S().HMSymbol);
  EXPECT_EQ(1, S().LatticeCentring);
  EXPECT_EQ(0, S().CentreOption);
  EXPECT_EQ(1, S().MatricesBuilt);
  EXPECT_EQ(2, S().BuiltMatrixCount);
  // Matrices are counted from 1, so index 2 is the second operator. Its y part, Y+1/2, gives 0.5.
  EXPECT_DOUBLE_EQ(0.5, S().Translations[2][1]);
}

TEST_F(SymmetryDialogsTest, ChangeSymmetryOptionEndsWithSixteenAndOptionZero) {
  SetLines(0, {"X,Y,Z;"});
  S().SymmetryOption = 4;
  RunCustom([](Csymcu& d) { kxtest::PressButton(d, kCustomChangeOptionButton); });
  // The code is read from the dialog itself, since RunCustom's result is not looked at here.
  EXPECT_EQ(kChangeSymmetryOptionCode, endCode);
  EXPECT_EQ(0, S().SymmetryOption);
}

// A symbol without its blanks and part separators ('_').
std::string Bare(const std::string& symbol) {
  std::string bare;
  for (char c : symbol)
    if (c != ' ' && c != '_') bare += c;
  return bare;
}

// The symbol that "Get Space-Group Symbol" derives for typed operators,
// against python3-gemmi's (tests/fixtures/spacegroups/hall_dat_gemmi.txt).
std::string GemmiSymbol(const std::string& name) {
  // Reads the reference file line by line and returns the text between the first and the last bar
  // of the matching line, without its blanks. A missing name fails the test and gives an empty
  // string.
  std::ifstream in(kxtest::Fixture("spacegroups/hall_dat_gemmi.txt"));
  std::string line;
  while (std::getline(in, line)) {
    // The blank after the name makes it match as a whole word, so a longer name with the same
    // beginning is passed over.
    if (line.rfind("custom " + name + " ", 0) != 0) continue;
    const std::size_t open = line.find('|'), close = line.rfind('|');
    return Bare(line.substr(open + 1, close - open - 1));
  }
  ADD_FAILURE() << "no gemmi symbol for " << name;
  return "";
}

TEST_F(SymmetryDialogsTest, GetSpaceGroupSymbolStoresTheLatticeFirstAndDerivesGemmisSymbol) {
  struct Case {
    const char* name;
    int lattice;   // choice entry
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"P21/c", 0, {"X,Y,Z;", "-X,Y+1/2,-Z+1/2;"}},
      {"C2/c", 3, {"X,Y,Z;", "-X,Y,-Z+1/2;"}},
      {"R-3", 6, {"X,Y,Z;", "-Y,X-Y,Z;", "-X+Y,-X,Z;"}},
  };
  for (const Case& c : cases) {
    // A new record for each case, so that no symbol derived for the case before can be taken for
    // this one's. It also drops the cubic cell from SetUp.
    S() = StructureRecord();
    SetLines(0, c.lines);
    S().LatticeCentring = 1;
    // Starts on the other centre option, so the 0 found later must have been stored by the button,
    // not by OK.
    S().CentreOption = 1;
    RunCustom([&](Csymcu& d) {
      kxtest::SelectChoice(d, kCustomLatticeChoice, c.lattice);
      kxtest::SelectRadio(d, kCustomCentreRadio, 0);
      kxtest::PressButton(d, kCustomGetSymbolButton);
      // Already stored while the dialog is open, one higher than the entry: C is entry 3 and
      // centring 4, R is entry 6 and centring 7.
      EXPECT_EQ(c.lattice + 1, S().LatticeCentring);
      EXPECT_EQ(0, S().CentreOption);
      EXPECT_EQ(GemmiSymbol(c.name), Bare(ToStdString(kxtest::FieldText(d, kCustomSymbolField))))
          << c.name;
      kxtest::PressCancel(d);
    });
    seam.VerifyDone();
  }
}

TEST_F(SymmetryDialogsTest, LatticeFIsStoredBeforeTheCheck) {
  SetLines(0, {"X,Y,Z;", "-X,-Y,Z;", "X,-Y,-Z;", "-X,Y,-Z;"});
  S().LatticeCentring = 1;
  S().CentreOption = 1;
  int seenLattice = 0;
  RunCustom([&](Csymcu& d) {
    kxtest::SelectChoice(d, kCustomLatticeChoice, 4);
    kxtest::PressButton(d, kCustomGetSymbolButton);
    // Read inside the loop, straight after the button, so that the value cannot come from the
    // dialog's closing. Entry 4 must have become centring 5.
    seenLattice = S().LatticeCentring;
    kxtest::PressCancel(d);
  });
  EXPECT_EQ(5, seenLattice);
  // The derived symbol is in the record although the dialog was cancelled.
  EXPECT_EQ("F222", Bare(S().HMSymbol));
}

// ------------------------------------------------------------- commands

class SymmetryCommandsTest : public SymmetryDialogsTest {
 protected:
  // Sends a button event straight to the panel's control. The id must belong to a control of the
  // panel, because the window found is used without a check.
  static void Click(MainPanel* panel, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(panel->FindWindow(id));
    panel->FindWindow(id)->ProcessWindowEvent(click);
  }
};

TEST_F(SymmetryCommandsTest, TheMenuWorksOnCurrentSetAndTheButtonOnTheInputStructure) {
  // The two structures get different symbols, so the field shown tells which one a dialog was
  // opened for.
  S(0).SymmetryOption = 1;
  std::strcpy(S(0).HMSymbol, "P m -3 m");
  S(1).SymmetryOption = 1;
  std::strcpy(S(1).HMSymbol, "F m -3 m");
  CubicCell(1);
  MainFrame* frame = Open();
  EXPECT_TRUE(frame->menuBar->IsEnabled(kSymmetryMenuId));
  EXPECT_TRUE(frame->panel->FindWindow(kSymmetryButtonId)->IsEnabled());

  // After an export of the transformed structure CurrentSet is 1.
  ModelState.CurrentSet = 1;
  ExpectReal("SPACEGROUP", kSpaceGroupTitle, [](wxDialog& d) {
    EXPECT_EQ("F m -3 m", kxtest::FieldText(d, kSpaceGroupHMField));
    kxtest::SetFieldText(d, kSpaceGroupHMField, "I m -3 m");
    EXPECT_TRUE(kxtest::PressOk(static_cast<wxDialog&>(d)));
  });
  Command(frame, kSymmetryMenuId);
  seam.VerifyDone();
  EXPECT_EQ(229, S(1).ITNumber);
  // The menu command changed set 1 alone; the input structure keeps its symbol.
  EXPECT_STREQ("P m -3 m", S(0).HMSymbol);
  EXPECT_GE(seam.busyOn, 1) << "the busy cursor around the assignment";
  // Each start of the busy cursor needs its end, otherwise the cursor would stay busy after the
  // command.
  EXPECT_EQ(seam.busyOn, seam.busyOff);

  // Set to 1 again so that the 0 checked at the end can come only from the panel's button.
  ModelState.CurrentSet = 1;
  ExpectReal("SPACEGROUP", kSpaceGroupTitle, [](wxDialog& d) {
    EXPECT_EQ("P m -3 m", kxtest::FieldText(d, kSpaceGroupHMField));
    kxtest::PressCancel(static_cast<wxDialog&>(d));
  });
  Click(frame->panel, kSymmetryButtonId);
  seam.VerifyDone();
  EXPECT_EQ(0, ModelState.CurrentSet);
}

// Which commands take the panel's edits before they run, and when they mark
// the structure modified.
struct TableRow {
  // Chooses the branch of the test and gives the test its name. A text that no branch knows would
  // send no command at all, and the two checks would then look at an untouched record.
  const char* command;
  bool confirmed;        // OK (or Yes) in the command's dialog
  // Whether the cell length typed in the panel must be in the record after the command.
  bool storesEdits;
  bool modified;
};

// Runs one command with one answer per table row, on top of the same fixture.
class CommandTableTest : public SymmetryCommandsTest,
                         public ::testing::WithParamInterface<TableRow> {};

TEST_P(CommandTableTest, EditsAndModifiedFlag) {
  const TableRow& row = GetParam();
  MakeAtoms(2, 20);
  S().SymmetryOption = 1;
  std::strcpy(S().HMSymbol, "P m -3 m");
  MainFrame* frame = Open();
  // Edit and Delete work on the selected atom: row 0 is the site number 1 that the delete question
  // names.
  frame->panel->atomList->SetSelection(0);
  // Typed in the panel only. The record still holds the 4 from the cubic cell until a command
  // takes the edits.
  kxtest::SetFieldText(*frame->panel, kCellFieldId, "9.5");
  // Cleared after the set-up, so a 1 at the end can come only from the command.
  ProgramState.ModifiedFlag = 0;
  const int answer = row.confirmed ? kx::kDialogOk : kx::kDialogCancel;
  const std::string command = row.command;
  // The dialogs are answered without being shown: the seam gives the code
  // that their modal loop would end with.
  if (command == "Title/Axes") {
    seam.ExpectDialog(kTitleAxesDialogName, answer);
    Command(frame, kTitleAxesMenuId);
  } else if (command == "Symmetry menu") {
    seam.ExpectDialog("SPACEGROUP", answer);
    Command(frame, kSymmetryMenuId);
  } else if (command == "Symmetry button") {
    seam.ExpectDialog("SPACEGROUP", answer);
    Click(frame->panel, kSymmetryButtonId);
  } else if (command == "Edit") {
    seam.ExpectDialog(kInputAtomDialogName, answer);
    Click(frame->panel, kEditButtonId);
  } else if (command == "Add") {
    seam.ExpectDialog(kInputAtomDialogName, answer);
    Click(frame->panel, kAddButtonId);
  } else if (command == "Delete") {
    // Delete asks a question instead of opening a dialog, so Yes and No stand for the row's OK and
    // Cancel.
    seam.ExpectQuestion("Delete input atom (site) number 1 ?", "", MessageStyle::YesNo,
                        row.confirmed ? Answer::Yes : Answer::No);
    Click(frame->panel, kDeleteButtonId);
  } else if (command == "Transform") {
    seam.ExpectDialog("CONVERT", answer);
    // The matrix is all zeros here: the run refuses it.
    if (row.confirmed)
      seam.ExpectMessage("Transformation matrix is singular - it cannot be inverted", "Message");
    Click(frame->panel, kTransformButtonId);
  }
  seam.VerifyDone();
  // 9.5 has an exact binary value, so the plain comparison is enough.
  EXPECT_EQ(row.storesEdits, S().Cell[0] == 9.5) << row.command;
  EXPECT_EQ(row.modified ? 1 : 0, ProgramState.ModifiedFlag) << row.command;
}

// The edits are stored for every row, even on Cancel. Only a cancelled Add and a refused Delete
// leave the structure unmodified; a cancelled Edit, Transform, Title/Axes or Symmetry still marks
// it.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandTableTest,
    ::testing::Values(TableRow{"Title/Axes", true, true, true},
                      TableRow{"Title/Axes", false, true, true},
                      TableRow{"Symmetry menu", true, true, true},
                      TableRow{"Symmetry menu", false, true, true},
                      TableRow{"Symmetry button", true, true, true},
                      TableRow{"Symmetry button", false, true, true},
                      TableRow{"Edit", true, true, true},
                      TableRow{"Transform", true, true, true},
                      TableRow{"Transform", false, true, true},
                      TableRow{"Edit", false, true, true},
                      TableRow{"Add", true, true, true},
                      TableRow{"Add", false, true, false},
                      TableRow{"Delete", true, true, true},
                      TableRow{"Delete", false, true, false}),
    [](const ::testing::TestParamInfo<TableRow>& info) {
      // GoogleTest does not accept blanks or slashes in a test name, so only letters and digits
      // are kept: "Title/Axes" with OK becomes "TitleAxesOk". The ending keeps the two rows of one
      // command apart.
      std::string name;
      for (const char* p = info.param.command; *p; ++p)
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
      return name + (info.param.confirmed ? "Ok" : "Cancel");
    });

// New and then Input > Symmetry as a new user goes through them.
TEST_F(SymmetryCommandsTest, NewAndSymmetryThroughTheRealDialogs) {
  kxtest::TempDir dir;
  std::strcpy(ProgramState.DataFolder, dir.path().c_str());
  // The dialogs are queued in the order in which NewStructure opens them: title and axes, symmetry
  // option, space group, atom. The first and last are answered without being shown.
  seam.ExpectDialog(kTitleAxesDialogName, kx::kDialogOk, [] {});
  ExpectReal("SYMMETRY", kOptionTitle, [](wxDialog& d) {
    EXPECT_EQ(0, kxtest::Control<wxRadioBox>(d, kSymmetryOptionRadio)->GetSelection());
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  ExpectReal("SPACEGROUP", kSpaceGroupTitle, [](wxDialog& d) {
    wxListBox& list = ListOf(d, kSpaceGroupList);
    // The double click fills the fields from the row, so OK can assign the group without any
    // typing.
    DoubleClickRow(d, kSpaceGroupList, RowOf(list, "2"));
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  seam.ExpectDialog(kInputAtomDialogName, kx::kDialogOk);
  NewStructure();
  seam.VerifyDone();
  ASSERT_NE(nullptr, TheMainFrame());
  EXPECT_EQ(1, S().SymmetryOption);
  EXPECT_EQ(2, S().ITNumber);
  EXPECT_STREQ("P -1", S().HMSymbol);

  // Symmetry: over to custom operators, one line added.
  ExpectReal("SPACEGROUP", kSpaceGroupTitle, [](wxDialog& d) {
    // The group assigned by New is selected again when the dialog is opened a second time.
    EXPECT_EQ("2", ListOf(d, kSpaceGroupList).GetStringSelection().Mid(3, 8).Trim());
    kxtest::PressButton(d, kSpaceGroupChangeOptionButton);
  });
  ExpectReal("SYMMETRY", kOptionTitle, [](wxDialog& d) {
    kxtest::Control<wxRadioBox>(d, kSymmetryOptionRadio)->SetSelection(1);
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  ExpectReal("SYMCUSTOM", kCustomTitle, [](wxDialog& d) {
    wxListBox& list = ListOf(d, kCustomLineList);
    // The custom list starts with one line here, so the added one makes the count of 2 checked at
    // the end.
    EXPECT_EQ(1u, list.GetCount());
    kxtest::PressButton(d, kCustomAddButton);
    kxtest::SetFieldText(d, kCustomEditField, "-X,Y,-Z;");
    EXPECT_TRUE(kxtest::PressOk(d));
  });
  // New has run by now, so the flag is cleared to see what the Symmetry command does to it.
  ProgramState.ModifiedFlag = 0;
  Command(TheMainFrame(), kSymmetryMenuId);
  seam.VerifyDone();
  // OK in the custom dialog turned the table symmetry into custom symmetry, so the option went
  // from 1 through 0 to 4.
  EXPECT_EQ(4, S().SymmetryOption);
  EXPECT_EQ(2, S().LineCount);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
}

}  // namespace
