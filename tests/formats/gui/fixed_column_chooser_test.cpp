// The chooser of the fixed-column files of several data sets, as the user
// meets it: the phases of a DBWS or LHPM file and the entries of an FDAT
// file are listed in the real chooser, and the one picked is imported.
#include <wx/listbox.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/dbws_lhpm_reader.h"
#include "formats/fdat_reader.h"
#include "formats/gui/data_set_dialog.h"
#include "formats/import_framework.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

class FixedColumnChooserTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }
};

// With KX_SCREENSHOT_DIR set, the screen with the dialog goes to a PNG file
// there (through ImageMagick's import, which reads the display as it is).
void Screenshot(wxWindow& window, const char* name) {
  const char* folder = std::getenv("KX_SCREENSHOT_DIR");
  if (!folder) return;
  // Let the virtual display draw the dialog before it is read back.
  for (int i = 0; i < 20; ++i) {
    window.Update();
    wxYield();
    wxMilliSleep(10);
  }
  const std::string command = std::string("import -window root '") + folder + "/" + name + "'";
  if (std::system(command.c_str()) != 0) ADD_FAILURE() << "no screenshot: " << command;
}

// The real chooser, in which the user looks at the lines (kept in `shown`,
// the dialog pictured as `picture`), picks the second and presses OK.
void PickTheSecondLine(std::vector<wxString>& shown, const char* picture) {
  kx::RegisterDialog(kx::kDataSetDialog, [&shown, picture](kx::DataSetChooserMembers& m, kx::WindowHandle) {
    Cciflst dialog;
    return RunModal(
        dialog, [&] { return dialog.ChooseDataSet(m, nullptr); },
        [&] {
          auto* list = Control<wxListBox>(dialog, kDataSetList);
          for (unsigned i = 0; list && i < list->GetCount(); ++i) shown.push_back(list->GetString(i));
          Screenshot(dialog, picture);
          if (list) list->SetSelection(1);
          PressButton(dialog, wxID_OK);
        });
  });
}

TEST_F(FixedColumnChooserTest, ThePhasesAreListedAndThePhasePickedIsRead) {
  std::vector<wxString> shown;
  PickTheSecondLine(shown, "dbws_phase_chooser.png");
  seam.ExpectRealDialog("CIF_LIST");
  ASSERT_EQ(1, ImportLhpmFile(Fixture("dbws/three_phases.lhp").c_str()));
  ASSERT_EQ(3u, shown.size());
  EXPECT_EQ("  1   Rock salt", shown[0]);
  EXPECT_EQ("  2   Caesium chloride", shown[1]);
  EXPECT_EQ("Caesium chloride", FieldText(ModelState.Title, sizeof ModelState.Title));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Cs1", inat[0][0].Label);
  EXPECT_EQ(0, inat[0][0].OrtepType);  // the beta card of the atom
}

TEST_F(FixedColumnChooserTest, TheEntriesOfAnFdatFileAreListedAndTheSecondRead) {
  std::vector<wxString> shown;
  PickTheSecondLine(shown, "fdat_entry_chooser.png");
  seam.ExpectRealDialog("CIF_LIST");
  ASSERT_EQ(1, ImportFdatFile(Fixture("fdat/three_entries.fdt").c_str()));
  ASSERT_EQ(3u, shown.size());
  EXPECT_EQ("  1    ABCDEF01", shown[0]);
  EXPECT_EQ("  3    QUARTZ01", shown[2]);
  EXPECT_EQ("ABCDEF02", FieldText(ModelState.Title, sizeof ModelState.Title));
}

}  // namespace
