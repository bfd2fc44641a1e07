/*
 * Builds wxFont objects for lists and text windows. Both start from a copy of the normal font, set
 * a usable size, and let WithFace substitute an installed face through DrawingFace; if the result
 * is not valid, the normal font is returned.
 */
#include "app/base/gui/drawing_fonts.h"

#include <cstdlib>
#include <cstring>

#include <wx/fontenum.h>
#include <wx/settings.h>

#include "app/base/font_faces.h"
#include "app/base/gui/wx_strings.h"

namespace {

// A usable point size: the stored size by its absolute value, or the normal
// font's size when none is stored.
int UsableSize(int pointSize, const wxFont& normal) {
  int size = std::abs(pointSize);
  // A stored -12 gives 12, while 0 or 5000 takes the normal font's size. The 10 is the last resort
  // when that size is not positive either.
  if (size < 1 || size > 1000) size = normal.GetPointSize();
  return size > 0 ? size : 10;
}

wxFont WithFace(wxFont font, const std::string& stored, const wxFont& fallback) {
  font.SetFaceName(ToWxString(DrawingFace(stored, IsInstalledFace)));
  return font.IsOk() ? font : fallback;
}

}  // namespace

bool IsInstalledFace(const std::string& face) {
  return !face.empty() && wxFontEnumerator::IsValidFacename(ToWxString(face));
}

wxFont MakeListFont(int pointSize) {
  const wxFont normal = *wxNORMAL_FONT;
  wxFont font(normal);
  font.SetFamily(wxFONTFAMILY_MODERN);
  font.SetStyle(wxFONTSTYLE_NORMAL);
  font.SetWeight(wxFONTWEIGHT_NORMAL);
  font.SetPointSize(UsableSize(pointSize, normal));
  return WithFace(font, "Monaco", normal);
}

wxFont MakeTextFont(const FontRecord& record) {
  const wxFont normal = *wxNORMAL_FONT;
  wxFont font(normal);
  font.SetStyle(wxFONTSTYLE_NORMAL);
  font.SetPointSize(UsableSize(record.Size, normal));
  // The length is bounded by the field, so a name that fills it without a terminator is not read
  // past its end.
  std::string face(record.FaceName, strnlen(record.FaceName, sizeof record.FaceName));
  return WithFace(font, face, normal);
}
