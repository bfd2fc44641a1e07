// Transformation of a file of reflection (or face) indices into the indices
// of the same planes in the new cell: (h', k', l') = M (h, k, l).
#pragma once

#include <string>

// One line of the file with h, k and l in the fields `columns` (from 1):
// the line written for the new cell (each field followed by one blank,
// fields after the 20th dropped), or the line without its trailing white
// space when it holds no three numbers there. Fractional indices are
// scaled to integers; an index above 500, or no integers after six
// scalings, gives 0 0 0.
std::string TransformHklLine(const std::string& line, const double (&matrix)[3][3],
                             const int (&columns)[3]);

// The indices of a file (asks for the input and the output file).
void TransformHklFile();
