// The main window's File and Input commands on the display: the live import
// and export items, New to Old from the menu and the panel, the keys of the
// text fields, and New through the real title and axes dialog.
#include <cstring>
#include <filesystem>
#include <string>

#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "app/base/gui/wx_strings.h"
#include "app/gui/document_commands.h"
#include "formats/cif_reader.h"
#include "formats/dbws_lhpm_reader.h"
#include "formats/format_table.h"
#include "formats/freeform_reader.h"
#include "formats/gui/register_file_dialogs.h"
#include "formats/import_framework.h"
#include "formats/ortep_reader.h"
#include "formats/shelx_reader.h"
#include "mainwin/gui/title_axes_dialog.h"
#include "mainwin/title_axes.h"
#include "model/structure_symmetry.h"
#include "tests/mainwin/gui/main_window_fixture.h"

namespace {

using kx::Answer;
using kx::MessageStyle;

constexpr int kNewToOldMenuId = 18794;
constexpr int kSaveMenuId = 18815;

// New to Old opens with this question, so the tests that go on to the save question expect it
// first.
constexpr const char* kConvert =
    "Do you want to convert the New (transformed) atoms and parameters to Input (or Old, "
    "original)?";

// Prepares the import formats and file dialogs that the menu commands run through. The tests set
// up their model first where they need one, and then open the window themselves.
class DocumentCommandsTest : public kxtest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    InitImportFormats();
    RegisterStructureFileDialogs();
  }

  // Four transformed atoms in P 21/c, as a transformation leaves them.
  void MakeTransformed() {
    // This array is plain C memory, so free and calloc must stay paired. The calloc also leaves at
    // zero the atom fields that are not set below.
    std::free(inat[1]);
    inat[1] = static_cast<InputAtom*>(std::calloc(4, sizeof(InputAtom)));
    for (int i = 0; i < 4; ++i) {
      std::snprintf(inat[1][i].Label, sizeof inat[1][i].Label, "N%d", i + 1);
      inat[1][i].OccupantCount = 1;
      // The atoms stand at 0, 0.2, 0.4 and 0.6 along the second axis, so no two share a position.
      inat[1][i].Position[1] = 0.2 * i;
    }
    ModelState.TransformedAtomCount = 4;
    ModelState.TransformedAtomCapacity = 4;
    // Set 1 is current while its space group is built, and set 0 is put back at the end so that
    // the commands start from the input structure.
    ModelState.CurrentSet = 1;
    StructureRecord& s = Structures[1];
    s.Cell[0] = 5;
    s.Cell[1] = 6;
    s.Cell[2] = 7;
    // Angles are stored in radians. Two right angles and one of 100 degrees make a monoclinic
    // cell, as space group 14 needs.
    s.Cell[3] = s.Cell[5] = 90 * ProgramState.MathConstants.DegToRad;
    s.Cell[4] = 100 * ProgramState.MathConstants.DegToRad;
    s.CrystalSystem = 2;
    ASSERT_EQ(0, SetSpaceGroupFromSymbol("14", 2, 0, 1));
    std::strcpy(s.NumberText, "14");
    s.SymbolKind = 2;
    ModelState.CurrentSet = 0;
  }

  kxtest::TempDir dir;
};

TEST_F(DocumentCommandsTest, ImportAndExportItemsAreLiveExactlyWhereAReaderOrWriterExists) {
  MainFrame* frame = Open();
  // Every Import item follows its row's reader, every Export item its writer;
  // the three formats built first are live for certain.
  int liveImports = 0;
  for (const FormatRow& row : FormatTable()) {
    // A position below 0 marks a row that has no item in this menu, so there is nothing to look
    // up.
    if (row.importItem.position >= 0) {
      wxMenuItem* item = frame->menuBar->FindItem(row.importItem.id);
      ASSERT_NE(nullptr, item) << row.name;
      EXPECT_EQ(row.reader != nullptr, item->IsEnabled()) << item->GetItemLabelText();
      if (item->IsEnabled()) ++liveImports;
    }
    if (row.exportItem.position >= 0) {
      wxMenuItem* item = frame->menuBar->FindItem(row.exportItem.id);
      ASSERT_NE(nullptr, item) << row.name;
      EXPECT_EQ(row.writer != nullptr, item->IsEnabled()) << item->GetItemLabelText();
    }
  }
  // The loop alone would pass if the table had no readers and the menu no live items, so a least
  // number is asked for.
  EXPECT_GE(liveImports, 3);
  // These ids are checked apart from the table, so that a reader or writer dropped from the table
  // is noticed even though the menu follows it.
  for (int id : {18825, 18827, 18828}) EXPECT_TRUE(frame->menuBar->IsEnabled(id));
  for (int id : {18869, 18871, 18872}) EXPECT_TRUE(frame->menuBar->IsEnabled(id));
  EXPECT_FALSE(frame->menuBar->IsEnabled(18877)) << "CCDC FDAT has no writer";
  for (int id : {18818, 18794}) EXPECT_TRUE(frame->menuBar->IsEnabled(id));
  EXPECT_TRUE(frame->panel->FindWindow(6023)->IsEnabled());
}

TEST_F(DocumentCommandsTest, EachLiveImportItemRunsTheRealOptionsDialogAndImports) {
  // A null firstLabel leaves the first atom's label unchecked, and a null note scripts no message.
  // The caption and answer defaults suit a plain message box; the ORTEP row replaces them, because
  // its note is a question with an empty caption that is answered Yes.
  struct Case {
    int id;
    std::string file;
    const char* firstLabel;
    const char* note;
    const char* caption = "Message";
    Answer answer = Answer::Ok;
  };
  const Case cases[] = {
      {18828, std::string(KX_SOURCE_DIR) + "/data/samples/quartz.cif", "Si1", nullptr},
      {18827, kxtest::Fixture("shelx/thpp.ins"), nullptr,
       "Duplicate atoms (multiple occupancies?) are being consolidated"},
      {18825, kxtest::Fixture("freeform/roundtrip.inp"), nullptr, nullptr},
      {18829, kxtest::Fixture("dbws/one_phase.dbw"), "Na1", nullptr},
      {18826, kxtest::Fixture("fdat/abcdef01.fdt"), "C1", nullptr},
      {18834, kxtest::Fixture("ortep/p-1_two_atoms.ort"), "Na1",
       "Inversion center detected - do you want to remove extra operators?", "", Answer::Yes},
  };
  MainFrame* frame = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Both are cleared so that the checks after the command show this import and not the one
    // before it.
    ProgramState.ModifiedFlag = 0;
    ModelState.InputAtomCount = 0;
    seam.ExpectRealDialog("IMPGEN");
    // The seam lets the real dialog run and the player presses its OK button. Both are scripted
    // before the command, since the dialog is answered while the command is still running.
    player.Expect("Import File", [](wxDialog& d) { EXPECT_TRUE(kxtest::PressOk(d)); });
    seam.ExpectOpenFile(c.file);
    if (c.note) seam.ExpectMessage(c.note, c.caption, c.answer);
    Command(frame, c.id);
    seam.VerifyDone();
    seam.Clear();
    EXPECT_GT(ModelState.InputAtomCount, 0);
    if (c.firstLabel) {
      EXPECT_STREQ(c.firstLabel, inat[0][0].Label);
    }
    EXPECT_EQ(1, ProgramState.ModifiedFlag);
    // The title takes the stem of the imported file with the program's own ending: quartz.cif
    // gives KELVRIX [quartz.kxo].
    const std::string stem = std::filesystem::path(c.file).stem().string();
    EXPECT_EQ("KELVRIX [" + stem + ".kxo]", TheMainFrame()->GetTitle());
  }
}

// Exports quartz through each listed menu item, then calls that format's reader directly on the
// file and compares the atom count, the first cell length and the first label.
TEST_F(DocumentCommandsTest, EachLiveExportItemWritesAFileThatReadsBack) {
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/quartz.cif").c_str()));
  // Taken before the loop, because each pass reads its file over the model; all the formats are
  // held to these first values.
  const int atoms = ModelState.InputAtomCount;
  const double a = Structures[0].Cell[0];
  MainFrame* frame = Open();
  // The reader must belong to the same format as the menu item. The flags note and sfac say which
  // extra messages the export brings, and they are scripted in the order in which they appear.
  struct Case {
    int id;
    const char* name;
    bool note;
    int32_t (*reader)(const char*);
    bool sfac = false;
  };
  const Case cases[] = {
      {18872, "out.cif", false, &ImportCifFile},
      {18871, "out.ins", true, &ImportShelxFile, true},
      {18869, "out.inp", false, &ImportFreeFormFile},
      {18874, "out.dbw", true, &ImportDbwsFile},
      {18873, "out.lhp", true, &ImportLhpmFile},
      {18879, "out.ort", false, &ImportOrtepFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File(c.name);
    seam.ExpectRealDialog("EXPORT");
    player.Expect("Export Data File", [](wxDialog& d) { EXPECT_TRUE(kxtest::PressOk(d)); });
    if (c.note) {
      seam.ExpectMessage(
          "Note you are exporting to a refinement program format.  Generally, Kelvrix writes only "
          "symmetry, unit-cell and atomic-coordinate information.  Files, and even lines written "
          "by Kelvrix, may need editing.",
          "Message");
    }
    seam.ExpectSaveFile(path);
    if (c.sfac) {
      seam.ExpectQuestion("Do you want to write an SFAC line, with new scattering numbers?", "",
                          MessageStyle::YesNo, Answer::Yes);
    }
    Command(frame, c.id);
    seam.VerifyDone();
    seam.Clear();
    ASSERT_TRUE(std::filesystem::exists(path));
    // The reader replaces the input structure, so the record is kept here and put back at the end
    // of the pass. The atoms are not put back: the next format exports those read from this file.
    const StructureRecord kept = Structures[0];
    seam.Clear();
    // Each file reads back without a word (the SHELX file ends with END).
    ASSERT_EQ(1, c.reader(path.c_str()));
    seam.VerifyDone();
    seam.Clear();
    EXPECT_EQ(atoms, ModelState.InputAtomCount);
    EXPECT_NEAR(a, Structures[0].Cell[0], 1e-4);
    // Case is ignored, so a format that gives back SI1 for Si1 still passes.
    EXPECT_STRCASEEQ("Si1", inat[0][0].Label);
    Structures[0] = kept;
  }
}

TEST_F(DocumentCommandsTest, ShelxExportOfAShelxSymbolAsksToDeriveThenNotesThenAsksTheFile) {
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/quartz.cif").c_str()));
  // This symbol in place of a real one is what brings up the question about deriving a symbol from
  // the operators.
  std::strcpy(Structures[0].HMSymbol, "shelx");
  MainFrame* frame = Open();
  seam.ExpectRealDialog("EXPORT");
  player.Expect("Export Data File", [](wxDialog& d) { EXPECT_TRUE(kxtest::PressOk(d)); });
  // No declines the derivation without ending the export: the note, the file dialog and the SFAC
  // question still follow.
  seam.ExpectQuestion("The H-M space-group symbol is 'shelx' - do you want to try to derive a "
                      "valid symbol from the xyz operators?",
                      "", MessageStyle::YesNoCancel, Answer::No);
  seam.ExpectMessage(
      "Note you are exporting to a refinement program format.  Generally, Kelvrix writes only "
      "symmetry, unit-cell and atomic-coordinate information.  Files, and even lines written by "
      "Kelvrix, may need editing.",
      "Message");
  seam.ExpectSaveFile(dir.File("shelx.ins"));
  seam.ExpectQuestion("Do you want to write an SFAC line, with new scattering numbers?", "",
                      MessageStyle::YesNo, Answer::No);
  Command(frame, 18871);
  seam.VerifyDone();
  EXPECT_TRUE(std::filesystem::exists(dir.File("shelx.ins")));
}

// The save question's Yes: the file is saved, the document is untitled
// beside it, and the next Save asks for a name instead of writing over it.
TEST_F(DocumentCommandsTest, NewToOldAfterSavingLeavesTheSavedFileAlone) {
  MakeAtoms(2, 20);
  MakeTransformed();
  const std::string saved = dir.File("quartz.kxo");
  std::strcpy(ProgramState.DataFilePath, saved.c_str());
  MainFrame* frame = Open();
  seam.ExpectQuestion(kConvert, "", MessageStyle::OkCancel, Answer::Ok);
  seam.ExpectQuestion("Do you want to save the file quartz.kxo and create a file with a new name?",
                      "", MessageStyle::YesNoCancel, Answer::Yes);
  // The warning belongs to the conversion itself, after the save; the test of a failed save below
  // stops earlier and expects none.
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  Command(frame, kNewToOldMenuId);
  seam.VerifyDone();
  // The file must hold O1, an atom from before the conversion, which shows that the save ran
  // before the new atoms took over.
  const std::string before = kxtest::ReadWholeFile(saved);
  EXPECT_NE(std::string::npos, before.find("O1"));
  EXPECT_EQ("KELVRIX [untitled.kxo]", frame->GetTitle());
  // The untitled name stands in the folder of the saved file, but it is a different path, so a
  // later save cannot hit quartz.kxo by itself.
  EXPECT_EQ(dir.File("untitled.kxo"), std::string(ProgramState.DataFilePath));
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  EXPECT_EQ(4, frame->panel->atomList->GetCount());
  EXPECT_NE(wxString::npos, frame->panel->atomList->GetString(0).find("N1"));

  seam.ExpectSaveFile(dir.File("converted.kxo"));
  Command(frame, kSaveMenuId);
  seam.VerifyDone();
  // The new atoms go to converted.kxo, while the first file must stay the same byte for byte.
  EXPECT_EQ(before, kxtest::ReadWholeFile(saved));
  EXPECT_NE(std::string::npos, kxtest::ReadWholeFile(dir.File("converted.kxo")).find("N1"));
  EXPECT_EQ("KELVRIX [converted.kxo]", frame->GetTitle());
  // Named now: Save writes without asking.
  Command(frame, kSaveMenuId);
  seam.VerifyDone();
}

// A failed save must end the command before anything is converted, so the old atoms, the file name
// and the two rows of the list are all still there.
TEST_F(DocumentCommandsTest, NewToOldStopsWhenTheSaveFails) {
  MakeAtoms(2, 20);
  MakeTransformed();
  // The folder in this path is never made, so opening the file for writing fails.
  std::strcpy(ProgramState.DataFilePath, dir.File("no folder/quartz.kxo").c_str());
  MainFrame* frame = Open();
  seam.ExpectQuestion(kConvert, "", MessageStyle::OkCancel, Answer::Ok);
  seam.ExpectQuestion("Do you want to save the file quartz.kxo and create a file with a new name?",
                      "", MessageStyle::YesNoCancel, Answer::Yes);
  seam.ExpectMessage("File open for write failed", "Message");
  // The click is sent to the panel's button, so this test covers that way into the command while
  // the one above uses the menu.
  wxCommandEvent click(wxEVT_BUTTON, 6023);
  frame->panel->FindWindow(6023)->ProcessWindowEvent(click);
  seam.VerifyDone();
  EXPECT_STREQ("O1", inat[0][0].Label);
  EXPECT_STREQ("quartz.kxo", ProgramState.DataFileName);
  EXPECT_EQ(2, frame->panel->atomList->GetCount());
}

TEST_F(DocumentCommandsTest, ThePanelButtonRunsNewToOld) {
  MainFrame* frame = Open();
  // With no transformed atoms the command ends at this message, so the convert question is not
  // scripted.
  seam.ExpectMessage("There are no Transformed (New) atoms", "Message");
  wxCommandEvent click(wxEVT_BUTTON, 6023);
  frame->panel->FindWindow(6023)->ProcessWindowEvent(click);
  seam.VerifyDone();
}

// Ctrl+X (Close) and Ctrl+A (About) typed into a text field edit the field.
TEST_F(DocumentCommandsTest, ControlXInTheTitleFieldCutsAndTheWindowStays) {
  std::strcpy(ModelState.Title, "quartz sample");
  MainFrame* frame = Open();
  // The simulator sends key strokes to whatever has the focus, so the window is raised, the field
  // focused and the pending events handled before a key is typed.
  frame->Raise();
  auto* title = kxtest::Control<wxTextCtrl>(*frame->panel, kTitleFieldId);
  ASSERT_NE(nullptr, title);
  title->SetFocus();
  Settle();
  // Characters 0 to 7 are the word quartz and the blank after it, so the cut leaves just sample.
  title->SetSelection(0, 7);
  wxUIActionSimulator sim;
  sim.Char('x', wxMOD_CONTROL);
  Settle();
  ASSERT_EQ(frame, TheMainFrame()) << "the window stays";
  EXPECT_EQ("sample", title->GetValue());
  sim.Char('a', wxMOD_CONTROL);
  Settle();
  long from = 0, to = 0;
  title->GetSelection(&from, &to);
  // The remaining word has six letters, so selecting all of it runs from 0 to 6.
  EXPECT_EQ(0, from);
  EXPECT_EQ(6, to);
  EXPECT_EQ(frame, TheMainFrame());
}

// Makes a new structure twice: first through the real title dialog with a known data folder, then
// with that dialog scripted and the folder name empty, to see where the untitled file is placed.
TEST_F(DocumentCommandsTest, NewRunsTheRealTitleAndAxesDialog) {
  std::strcpy(ProgramState.DataFolder, dir.path().c_str());
  seam.ExpectRealDialog(kTitleAxesDialogName);
  player.Expect("Title - Crystal Axes", [](wxDialog& d) {
    auto& dialog = static_cast<Ctlxdlg&>(d);
    // One digit stands for each cell field: all six must be disabled until an axis system is
    // chosen.
    EXPECT_EQ("000000", [&] {
      std::string s;
      for (int k = 0; k < 6; ++k) s += d.FindWindow(kTitleAxesFirstCellField + k)->IsEnabled() ? '1' : '0';
      return s;
    }());
    auto* choice = kxtest::Control<wxChoice>(d, kTitleAxesChoice);
    choice->SetSelection(kAxesCubic);
    // SetSelection sends no event in wxWidgets, so the choice event is made and sent by hand;
    // without it the dialog would not learn of the new axes.
    wxCommandEvent event(wxEVT_CHOICE, kTitleAxesChoice);
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
    // Only the first length is typed. The cubic axes must carry it to the others, which the check
    // of Cell[2] against 4.05 below confirms.
    kxtest::SetFieldText(d, kTitleAxesFirstCellField, "4.05");
    kxtest::SetFieldText(d, kTitleAxesTitleField, "aluminium");
    EXPECT_TRUE(kxtest::PressOk(dialog));
  });
  ScriptSymmetryDialogs();
  // The symmetry, space group and atom dialogs follow the title dialog in this order; here they
  // are scripted with result 1 and not shown.
  seam.ExpectDialog("SYMMETRY", 1);
  seam.ExpectDialog("SPACEGROUP", 1);
  seam.ExpectDialog("INPUTAT", 1);
  NewStructure();
  seam.VerifyDone();
  EXPECT_STREQ("aluminium", ModelState.Title);
  EXPECT_EQ(7, Structures[0].CrystalSystem);
  EXPECT_DOUBLE_EQ(4.05, Structures[0].Cell[2]);
  EXPECT_EQ(dir.File("Untitled.kxo"), std::string(ProgramState.DataFilePath));
  EXPECT_EQ(1, ProgramState.DataFileNeverSaved);

  // While no data folder is known the untitled file stands in the home
  // folder, never in the working folder; Save asks for its name.
  ProgramState.DataFolder[0] = '\0';
  // Cleared because no save question is scripted for the second NewStructure.
  ProgramState.ModifiedFlag = 0;
  seam.ExpectDialog(kTitleAxesDialogName, 1);
  ScriptSymmetryDialogs();
  seam.ExpectDialog("SYMMETRY", 1);
  seam.ExpectDialog("SPACEGROUP", 1);
  seam.ExpectDialog("INPUTAT", 1);
  NewStructure();
  EXPECT_EQ(ToFilePath(wxGetHomeDir()) + "/Untitled.kxo", std::string(ProgramState.DataFilePath));
  // The untitled name is only a placeholder, so Save has to ask, and the title then takes the name
  // that was chosen.
  seam.ExpectSaveFile(dir.File("al.kxo"));
  Command(TheMainFrame(), kSaveMenuId);
  seam.VerifyDone();
  EXPECT_TRUE(std::filesystem::exists(dir.File("al.kxo")));
  EXPECT_EQ("KELVRIX [al.kxo]", TheMainFrame()->GetTitle());
}

}  // namespace

namespace {

// Away from a text field the keys stay the menu's: Ctrl+X closes.
TEST_F(DocumentCommandsTest, ControlXOutsideATextFieldCloses) {
  MainFrame* frame = Open();
  frame->Raise();
  // The focus goes to the atom list, which is no text field, so Ctrl+X is left to the menu.
  frame->panel->atomList->SetFocus();
  Settle();
  // Nothing counts as modified, so the window can close without a save question; none is scripted.
  ProgramState.ModifiedFlag = 0;
  wxUIActionSimulator sim;
  sim.Char('x', wxMOD_CONTROL);
  Settle();
  EXPECT_EQ(nullptr, TheMainFrame());
}

}  // namespace
