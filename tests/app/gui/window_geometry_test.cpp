// The frames' saved geometry on a real frame.
#include "app/base/gui/window_geometry.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <wx/frame.h>

namespace {

TEST(WindowGeometryTest, SavedRectanglesOpenSafelyAndFramesKeepTheirPlace) {
  const int32_t usable[5] = {30, 40, 600, 450, 1};
  EXPECT_EQ(wxRect(30, 40, 600, 450), SavedWindowRect(usable));
  // A value out of range is replaced, not moved to the nearest edge: y 2000 opens at 20, and width
  // 50 and height 9000 both become the default size, which is 400 by 300 when none is passed.
  const int32_t offScreen[5] = {-5, 2000, 50, 9000, 0};
  EXPECT_EQ(wxRect(0, 20, 500, 400), SavedWindowRect(offScreen, 500, 400));
  EXPECT_EQ(wxRect(0, 20, 400, 300), SavedWindowRect(offScreen));

  const wxRect place = SavedWindowRect(usable);
  // On the heap, because Destroy deletes the frame itself.
  auto* frame = new wxFrame(nullptr, wxID_ANY, "geometry", place.GetPosition(), place.GetSize());
  int32_t kept[5] = {0, 0, 0, 0, 7};
  KeepWindowRect(*frame, kept);
  const wxRect r = frame->GetRect();
  EXPECT_EQ(r.x, kept[0]);
  EXPECT_EQ(r.y, kept[1]);
  EXPECT_EQ(r.width, kept[2]);
  EXPECT_EQ(r.height, kept[3]);
  EXPECT_EQ(600, kept[2]);
  EXPECT_EQ(7, kept[4]);  // the flag stays
  frame->Destroy();
}

}  // namespace
