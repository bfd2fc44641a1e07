#include <wx/menu.h>

#include "app/gui/document_commands.h"

void AppendWindowMenuItems(wxMenu* menu) {
  static const struct {
    int id;
    const char* label;
  } kItems[] = {
      {18804, "&Main Window"},
      {18805, "&Transformed Data Text Window"},
      {18810, "&Powder Pattern Window - Old Atoms"},
      {18812, "&Precession Pattern Window - Old Atoms"},
      {18806, "&Powder Diffraction Text Window - Old Atoms"},
      {18808, "&Bonds and Angles Text Window - Old Atoms"},
      {18811, "&Powder Pattern Window - New Atoms"},
      {18813, "&Precession Pattern Window - New Atoms"},
      {18807, "&Powder Diffraction Text Window - New Atoms"},
      {18809, "&Bonds and Angles Text Window - New Atoms"},
  };
  for (const auto& item : kItems) menu->Append(item.id, item.label, wxEmptyString);
}
