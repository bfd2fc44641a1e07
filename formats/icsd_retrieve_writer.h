// The writer of ICSD RETRIEVE files (export format 6): one entry with the
// title, cell, the space-group symbol or the operators, one PARM row per
// site occupant and the temperature factors as TF and ITF rows, in the
// layout the RETRIEVE reader reads.
#pragma once

#include <cstdio>
#include <string>

// Asks for the file and writes structure CurrentSet.
void WriteIcsdRetrieveFile();

// The lines of the file, from record CurrentSet and its atoms (the export
// protocol has computed the reciprocal cell).
void WriteIcsdRetrieveLines(std::FILE* out);

// An operator line as a SYM record writes it: the fractions 1/2 ... 7/8 as
// three-decimal numbers, without ";".
std::string RetrieveOperatorText(const std::string& line);
