// The list and text fonts, drawn with installed faces (see app/font_faces.h).
#pragma once

#include <string>

#include <wx/font.h>

#include "app/base/font_record.h"

// True when the font system has this face.
bool IsInstalledFace(const std::string& face);

// Fixed-pitch list font: the normal font with the modern family, normal style
// and weight, face "Monaco" (or the nearest installed fixed-width face) and
// the given point size.
wxFont MakeListFont(int pointSize);

// Text window font: the normal font with normal style, the face of the record
// (or the nearest installed face of its kind) and its size.
wxFont MakeTextFont(const FontRecord& record);
