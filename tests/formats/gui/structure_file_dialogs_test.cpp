// The import options, data-set and export dialogs, driven inside their modal
// runs as a user would drive them.
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/export_framework.h"
#include "formats/gui/data_set_dialog.h"
#include "formats/gui/export_dialog.h"
#include "formats/gui/import_options_dialog.h"
#include "formats/gui/register_file_dialogs.h"
#include "formats/import_framework.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

// Gives an empty string when the dialog has no static text under the id, so a missing label fails
// the comparison after the modal run instead of dereferencing null inside it.
wxString LabelOf(wxWindow& dialog, int id) {
  auto* text = Control<wxStaticText>(dialog, id);
  return text ? text->GetLabel() : wxString();
}

// Gives the zero-based selection, or -99 when the dialog has no radio box under the id. The value
// differs from the -1 the tests start their variables with, so a failure tells a missing control
// (-99) from a user step that did not run (-1).
int RadioOf(wxWindow& dialog, int id) {
  auto* radio = Control<wxRadioBox>(dialog, id);
  return radio ? radio->GetSelection() : -99;
}

class FileDialogsTest : public DialogTest {
 protected:
  // The base class is set up first, then the import formats and the factory defaults. The bodies
  // rely on this order: the last test looks up a format's extension and changes the global
  // ProgramState.
  void SetUp() override {
    DialogTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }
};

// Runs the dialog twice on the same members. The first run edits and accepts, the second edits and
// cancels, so the second must leave what the first wrote.
TEST_F(FileDialogsTest, TheImportOptionsDialogShowsTheFormatAndReturnsTheUsersChoices) {
  kx::ImportOptionsMembers members;
  members.FormatName = "SHELX-93";
  members.Extension = ".ins";
  // The user steps swap these two values, 1 to 0 and 0 to 1. A dialog that mixed up the two radio
  // boxes or did not write them back would fail one of the checks.
  members.SymmetrySource = 1;
  members.AtomTypeSource = 0;
  Cimpgen dialog;
  wxString title, label, extension;
  int symmetry = -1, types = -1;
  // The expectation has to be queued before RunModal, because the dialog meets the seam while that
  // call is running.
  seam.ExpectRealDialog("IMPGEN");
  const int result = RunModal(
      dialog, [&] { return dialog.RunImportOptions(members, nullptr); },
      [&] {
        // The initial state is copied to locals before anything is edited and compared after the
        // run has ended. Reading it after the edits would test the user's values instead of those
        // taken from the members.
        title = dialog.GetTitle();
        label = LabelOf(dialog, kImportTitleLabel);
        extension = FieldText(dialog, kImportExtensionField);
        symmetry = RadioOf(dialog, kImportSymmetryRadio);
        types = RadioOf(dialog, kImportAtomTypeRadio);
        // Typed without the dot that ".ins" had. The member must come back as "res", just as
        // typed, with no dot added.
        SetFieldText(dialog, kImportExtensionField, "res");
        SelectRadio(dialog, kImportSymmetryRadio, 0);
        SelectRadio(dialog, kImportAtomTypeRadio, 1);
        // Pressed last, since it ends the modal run; a step placed after it would come too late to
        // count.
        PressButton(dialog, wxID_OK);
      });
  EXPECT_EQ(1, result);
  EXPECT_EQ("Import File", title);
  EXPECT_EQ("Import SHELX-93 file", label);
  EXPECT_EQ(".ins", extension);
  EXPECT_EQ(1, symmetry);
  EXPECT_EQ(0, types);
  EXPECT_EQ("res", members.Extension);
  EXPECT_EQ(0, members.SymmetrySource);
  EXPECT_EQ(1, members.AtomTypeSource);
  EXPECT_EQ("impgen.htm", dialog.HelpTopic());

  // A new dialog on members that now hold "res", 0 and 1. Both edits below differ from those
  // values, so a write-back on Cancel would be seen.
  Cimpgen cancelled;
  seam.ExpectRealDialog("IMPGEN");
  EXPECT_EQ(0, RunModal(
                   cancelled, [&] { return cancelled.RunImportOptions(members, nullptr); },
                   [&] {
                     SetFieldText(cancelled, kImportExtensionField, "zzz");
                     SelectRadio(cancelled, kImportAtomTypeRadio, 0);
                     PressButton(cancelled, wxID_CANCEL);
                   }));
  EXPECT_EQ("res", members.Extension);
  EXPECT_EQ(1, members.AtomTypeSource);
}

// Chosen counts from 1 while the list box counts from 0, which leaves 0 free to mean that no line
// was chosen.
TEST_F(FileDialogsTest, TheDataSetChooserListsTheSetsAndReturnsTheLineChosen) {
  kx::DataSetChooserMembers members;
  members.FileLabel = "File: /data/silica.cif";
  members.Lines = {"  1   quartz", "  2   cristobalite", "  3   tridymite"};

  struct Case {
    const char* what;
    // What the user does inside the modal run. It has to end by closing the dialog, or RunModal
    // has nothing to return.
    std::function<void(Cciflst&)> user;
    int result;
    int chosen;
  };
  const Case cases[] = {
      {"a line and OK",
       [](Cciflst& d) {
         // List index 1 is the second line, so Chosen becomes 2.
         Control<wxListBox>(d, kDataSetList)->SetSelection(1);
         PressButton(d, wxID_OK);
       },
       1, 2},
      {"a double click on a line",
       [](Cciflst& d) {
         auto* list = Control<wxListBox>(d, kDataSetList);
         // SetSelection sends no event in wxWidgets, so the double click is built by hand: the
         // line index goes in the event's integer and the list is named as its source. As a
         // command event it travels up from the list to the dialog. No button is pressed here, so
         // handling the event must close the dialog.
         list->SetSelection(2);
         wxCommandEvent click(wxEVT_LISTBOX_DCLICK, kDataSetList);
         click.SetInt(2);
         click.SetEventObject(list);
         list->ProcessWindowEvent(click);
       },
       1, 3},
      {"OK with no line selected",
       [](Cciflst& d) {
         // OK is still reported as 1, but Chosen must be 0. The case before left 3 in the shared
         // members, so this also shows that an old choice is cleared. Callers have to check Chosen
         // as well as the result.
         Control<wxListBox>(d, kDataSetList)->SetSelection(wxNOT_FOUND);
         PressButton(d, wxID_OK);
       },
       1, 0},
      {"Cancel",
       [](Cciflst& d) {
         // Accepting the first line would give 1, so a Chosen of 0 shows that the selection is
         // dropped on Cancel.
         Control<wxListBox>(d, kDataSetList)->SetSelection(0);
         PressButton(d, wxID_CANCEL);
       },
       0, 0},
  };
  // The members live outside the loop and carry Chosen from one case to the next, so the order of
  // the cases matters; the dialog and the captured texts are new each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Cciflst dialog;
    std::vector<wxString> shown;
    wxString fileLabel, prompt, title;
    seam.ExpectRealDialog("CIF_LIST");
    const int result = RunModal(
        dialog, [&] { return dialog.ChooseDataSet(members, nullptr); },
        [&] {
          title = dialog.GetTitle();
          auto* list = Control<wxListBox>(dialog, kDataSetList);
          // The null test in the loop condition leaves the vector empty if the list is missing,
          // and the size check after the run then reports it.
          for (unsigned i = 0; list && i < list->GetCount(); ++i) shown.push_back(list->GetString(i));
          fileLabel = LabelOf(dialog, kDataSetFileLabel);
          prompt = LabelOf(dialog, kDataSetPrompt);
          // Comes after the captures because it closes the dialog.
          c.user(dialog);
        });
    EXPECT_EQ(c.result, result);
    EXPECT_EQ(c.chosen, members.Chosen);
    EXPECT_EQ("Data Sets in Import File", title);
    EXPECT_EQ("File: /data/silica.cif", fileLabel);
    EXPECT_EQ("Select data set, phase or crystal", prompt);
    // Stops the test here if lines are missing, as the next check indexes the vector.
    ASSERT_EQ(3u, shown.size());
    EXPECT_EQ("  2   cristobalite", shown[1]);
    // Checked inside the loop so that an expectation left unmet is reported under the case that
    // caused it.
    seam.VerifyDone();
  }
}

// Each member starts with a value that the user steps change: 1 to 0, 2 to 3, 1 to 0, 0 to 1 and
// true to false. A control tied to the wrong member, or one not written back, therefore shows.
TEST_F(FileDialogsTest, TheExportDialogShowsItsMembersAndWritesThemBackOnOk) {
  kx::ExportDialogMembers members;
  members.Structure = 1;
  members.ConvertMode = 2;
  members.AnisoPreference = 1;
  members.IsoPreference = 0;
  members.RemoveMultipleOccupancies = true;
  members.SupportText = "SHELX-93 files support U iso and U aniso";

  Cexport dialog;
  wxString title, support;
  int structure = -1, convert = -1, aniso = -1, iso = -1;
  bool remove = false;
  seam.ExpectRealDialog("EXPORT");
  // Met in the middle of the run by the Help button. The edits come after that press, so the test
  // also shows that asking for help leaves the dialog open and usable.
  seam.ExpectHelpPage("export.htm");
  const int result = RunModal(
      dialog, [&] { return dialog.ShowExportOptions(members, nullptr); },
      [&] {
        title = dialog.GetTitle();
        support = LabelOf(dialog, kExportSupportText);
        structure = RadioOf(dialog, kExportStructureRadio);
        convert = RadioOf(dialog, kExportConvertRadio);
        aniso = RadioOf(dialog, kExportAnisoRadio);
        iso = RadioOf(dialog, kExportIsoRadio);
        remove = Control<wxCheckBox>(dialog, kExportRemoveMultipleCheck)->GetValue();
        PressButton(dialog, kHelpButtonId);
        SelectRadio(dialog, kExportStructureRadio, 0);
        SelectRadio(dialog, kExportConvertRadio, 3);
        SelectRadio(dialog, kExportAnisoRadio, 0);
        SelectRadio(dialog, kExportIsoRadio, 1);
        SetCheck(dialog, kExportRemoveMultipleCheck, false);
        PressButton(dialog, wxID_OK);
      });
  EXPECT_EQ(1, result);
  EXPECT_EQ("Export Data File", title);
  EXPECT_EQ("SHELX-93 files support U iso and U aniso", support);
  EXPECT_EQ(1, structure);
  EXPECT_EQ(2, convert);
  EXPECT_EQ(1, aniso);
  EXPECT_EQ(0, iso);
  EXPECT_TRUE(remove);
  EXPECT_EQ(0, members.Structure);
  EXPECT_EQ(3, members.ConvertMode);
  EXPECT_EQ(0, members.AnisoPreference);
  EXPECT_EQ(1, members.IsoPreference);
  EXPECT_FALSE(members.RemoveMultipleOccupancies);

  // The members hold the first run's results. Convert mode is moved from 3 to 1 and then
  // cancelled, so it must still read 3.
  Cexport cancelled;
  seam.ExpectRealDialog("EXPORT");
  EXPECT_EQ(0, RunModal(
                   cancelled, [&] { return cancelled.ShowExportOptions(members, nullptr); },
                   [&] {
                     SelectRadio(cancelled, kExportConvertRadio, 1);
                     PressButton(cancelled, wxID_CANCEL);
                   }));
  EXPECT_EQ(3, members.ConvertMode);
}

// The runners registered at start-up are the ones the headless code reaches.
// Their dialogs meet the seam once, in the dialog framework's modal run; it is
// answered here without showing the dialog.
TEST_F(FileDialogsTest, TheRegisteredRunnersServeTheHeadlessCode) {
  // Has to come before the calls below, which reach the dialogs through the registered runners.
  RegisterStructureFileDialogs();

  SetImportType(kImportCif);
  // OK is answered with no edits, so this value and the ".cif" extension must survive the trip
  // into the dialog's members and back.
  ProgramState.DataSets.SymmetrySource = 1;
  seam.ExpectDialog("IMPGEN", wxID_OK);
  EXPECT_EQ(1, ShowImportOptionsDialog());
  EXPECT_EQ(".cif", ImportFormatExtension(kImportCif));
  EXPECT_EQ(1, ProgramState.DataSets.SymmetrySource);
  seam.ExpectDialog("IMPGEN", wxID_CANCEL);
  EXPECT_EQ(0, ShowImportOptionsDialog());

  ProgramState.DataSets.LastIndex = 2;
  seam.ExpectDialog("CIF_LIST", wxID_OK);
  EXPECT_EQ(0, SelectDataSet());  // OK with no line chosen

  ProgramState.FormatCode = kExportOrtep;
  ModelState.TransformedAtomCount = 3;
  seam.ExpectDialog("EXPORT", wxID_OK);
  EXPECT_EQ(1, RunExportDialog(0, nullptr));
  seam.ExpectDialog("EXPORT", wxID_CANCEL);
  // Cancel comes back as -1 here, whereas the dialog's own ShowExportOptions gives 0. Code calling
  // RunExportDialog must not test for 0 to detect a cancel.
  EXPECT_EQ(-1, RunExportDialog(0, nullptr));
}

}  // namespace
