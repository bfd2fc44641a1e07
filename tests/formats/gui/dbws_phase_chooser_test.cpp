// The phase chooser of a DBWS or LHPM file of several phases, as the user
// meets it: the real chooser lists the phase names, and the phase picked is
// the one imported.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/gdicmn.h>
#include <wx/listbox.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/dbws_lhpm_reader.h"
#include "formats/gui/data_set_dialog.h"
#include "formats/import_framework.h"
#include "model/structure.h"
#include "tests/support/dialog_harness.h"

namespace {

using namespace kxtest;

class DbwsPhaseChooserTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }
};

// With KX_SCREENSHOT_DIR set, the dialog as shown goes to a PNG file there.
void Screenshot(wxWindow& window, const char* name) {
  const char* folder = std::getenv("KX_SCREENSHOT_DIR");
  if (!folder) return;
  window.Update();
  wxYield();
  // The whole screen: the virtual display has no window manager to frame it.
  int width = 0, height = 0;
  wxDisplaySize(&width, &height);
  const wxRect rect(0, 0, std::min(width, window.GetScreenRect().GetRight() + 40),
                    std::min(height, window.GetScreenRect().GetBottom() + 40));
  wxBitmap bitmap(rect.width, rect.height);
  wxMemoryDC memory(bitmap);
  wxScreenDC screen;
  memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
  memory.SelectObject(wxNullBitmap);
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  bitmap.SaveFile(wxString(folder) + "/" + name, wxBITMAP_TYPE_PNG);
}

TEST_F(DbwsPhaseChooserTest, ThePhasesAreListedAndThePhasePickedIsRead) {
  std::vector<wxString> shown;
  kx::RegisterDialog(kx::kDataSetDialog, [&shown](kx::DataSetChooserMembers& m, kx::WindowHandle) {
    Cciflst dialog;
    return RunModal(
        dialog, [&] { return dialog.ChooseDataSet(m, nullptr); },
        [&] {
          auto* list = Control<wxListBox>(dialog, kDataSetList);
          for (unsigned i = 0; list && i < list->GetCount(); ++i) shown.push_back(list->GetString(i));
          Screenshot(dialog, "dbws_phase_chooser.png");
          if (list) list->SetSelection(1);
          PressButton(dialog, wxID_OK);
        });
  });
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

}  // namespace
