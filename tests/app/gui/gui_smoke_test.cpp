#include <gtest/gtest.h>
#include <wx/frame.h>

// The GUI test programs run on a real (virtual) display.
TEST(GuiTests, AFrameCanBeShownAndDestroyed) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "probe");
  frame->Show();
  EXPECT_TRUE(frame->IsShown());
  frame->Destroy();
}
