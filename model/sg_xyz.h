// Symmetry operators as text ("x,y,z", "-y,x-y,z+1/3") and back.
#pragma once

#include <string>

#include "model/sg_seitz.h"

// Reads one operator of three components separated by ',' or ';' into M,
// with the translation in units of 1/tBase. 0 on success, -1 on any error
// (no error text is latched). Numbers are decimal and finite; "inf", "nan",
// hexadecimal and out-of-range numbers are errors.
int ParseSymXYZ(const char* text, SeitzMx& M, int tBase);

// The operator as text. The rotation is in units of 1/rBase, the translation
// in units of 1/tBase. With `trFirst` a translation comes before the
// variables ("1/2+X"); `separator` defaults to ",".
std::string RTMx2XYZ(const SeitzMx& M, int rBase, int tBase, bool decimal, bool trFirst,
                     bool lowerCase, const char* separator = nullptr);

// numerator/denominator as "1/2", "-2/3", "0", or with `decimal` as ".5".
std::string FormatFraction(int numerator, int denominator, bool decimal);
