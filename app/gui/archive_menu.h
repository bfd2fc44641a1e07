// The items of the Settings menu.
#pragma once

class wxMenu;

constexpr int kReadArchiveItemId = 24567;
constexpr int kSaveArchiveItemId = 24568;

// Appends "&Read archive RAVEZO..." and "&Save archive RAVEZO...".
void AppendArchiveMenuItems(wxMenu* menu);
