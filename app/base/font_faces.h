// Font faces for drawing. The settings keep the face names they were given
// (the Mac faces "Monaco" and "Times" among them); drawing uses that face when
// it is installed, otherwise the nearest installed face of the same kind.
#pragma once

#include <functional>
#include <string>

enum class FaceKind { FixedWidth, Serif, SansSerif };

// Kind of a face by its name: Monaco, Courier and the like are fixed-width,
// Times and the like serif, everything else sans-serif.
FaceKind KindOfFace(const std::string& face);

// The face to draw `stored` with: `stored` itself when installed, else the
// first installed face of its kind from a list of common faces, else the
// generic name of the kind ("Monospace", "Serif", "Sans"), which the font
// system always resolves. `isInstalled` answers whether a face exists.
std::string DrawingFace(const std::string& stored,
                        const std::function<bool(const std::string&)>& isInstalled);
