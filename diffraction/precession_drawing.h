// The precession photograph of the current structure: one reciprocal-lattice
// plane as a precession camera records it, with its grid, the blind disc of
// upper levels, the origin marker, open circles at absent positions, spots
// that grow with |F|, and three lines of text.
#pragma once

#include <string>

class DrawingPort;
class PostScriptEmitter;

// The points where the line through (x1, y1) and (x2, y2) cuts the circle of
// radius r about the origin: 2 with both in A and B, 1 with the tangent
// point in B, 0 when it misses or the two points coincide.
int IntersectLineCircle(double r, double x1, double y1, double x2, double y2, double* ax,
                        double* ay, double* bx, double* by);

// Draws the photograph of CurrentSet as DrawPowderPattern draws its diagram
// (the same area, PostScript mode, landscape turn and dpi), and stores
// PrecessionGeometry of the set (an output leaves it as it was). Settings
// that give no photograph (a precession angle outside 0..90 degrees, a level
// too high for it) draw the texts only. Returns 0 when the scattering
// factors are needed and cannot be read (nothing is drawn), 1 otherwise.
int DrawPrecessionPattern(DrawingPort* port, PostScriptEmitter* emitter, int width, int height,
                          int postscript, double dpi, int top);

// What a click at (x, y) in the photograph of `set` says: the text of the
// "Reflection Data" box, or "" when it is not on a reflection (outside the
// circle, away from a lattice point, on the origin of level 0, or before the
// first drawing). `ok` is false when the scattering factors could not be
// read (their message has been shown).
std::string PrecessionReflectionText(int set, int x, int y, bool* ok = nullptr);

// Forgets the |F| values the drawing keeps between repaints.
void ClearPrecessionCache();
