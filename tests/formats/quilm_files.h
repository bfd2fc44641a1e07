// QUILM structure files written for the tests: a generator of the numeric
// variant, which lays a given structure out in the order the drawing program
// writes it at a given version (every number the reader passes over is a
// value of its own, so that a number read in the wrong place shows), and the
// keyword sample.
#pragma once

#include <string>
#include <vector>

namespace quilm_test {

struct Atom {
  std::string label;
  int type = 0;
  double xyz[3] = {};
  double radius = 0.0;
  int patterns[3] = {};   // rim pattern, fill pattern, pen
  int colours[6] = {};    // rim r g b, fill r g b, 16-bit values as stored
  int ortep = -1;         // temperature-factor type, -1 none
  double terms[6] = {};
  int vectorFlag = 0;
  double vector[4] = {};  // x, y, z, length
};

struct NumericFile {
  double version = 4.95;
  std::string title = "Generated structure";
  double cell[6] = {5.1, 6.2, 7.3, 90.0, 101.5, 90.0};
  int centre = 1, centring = 1;
  char latticeLetter = 'P';
  std::string hm = "P 1 21/c 1";
  std::string symmetryFile = "cartesian.sym";
  std::vector<std::string> operatorLines = {"X,Y,Z;-X,1/2+Y,1/2-Z;", "-X,-Y,-Z;X,1/2-Y,1/2+Z;"};
  std::string hall = "-P 2ybc";
  std::string numberText = "14";
  // Counts A2..A6, A8, A9, B5, B10 and flags.
  int a2 = 2, a3 = 2, a4 = 2, a5 = 2, a6 = 2, a8 = 3, a9 = 3, b5 = 1, b10 = 2;
  int crystalSystem = 2, c3 = 1, kind = 0, rhombohedral = 0;
  int d4 = 1, d5 = 0, e8 = 2, f5 = 0, f6 = 1;
  int molecule[3] = {0, 0, 0};
  int t = 2, p = 2, q = 1;
  int u2 = 1, u3 = 1, u5 = 0;
  std::vector<Atom> atoms;
  // The last step written (44 writes the whole file).
  int lastStep = 44;
  // The count (0 A2, 1 A3, 2 A4, 3 A5, 4 A6, 5 A8, 6 A9, 7 B5, 8 B10, 9 T,
  // 10 P, 11 Q) that the file states one higher than the blocks it holds;
  // -1 none.
  int raised = -1;
};

// Two atoms with temperature factors, colours and vectors.
std::vector<Atom> SampleAtoms();

// The numeric file, first line "QMUNIV" included.
std::string Write(const NumericFile& file);

// The keyword sample (rock salt, one atom Na1).
std::string KeywordSample();

}  // namespace quilm_test
