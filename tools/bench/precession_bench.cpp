// Times the precession photograph of a 2,000-atom P1 cell (a = b = 50.7 A,
// c = 10 A; the h k 0 plane with Mo K-alpha at mu = 30 degrees holds about
// 16,000 spots): the first drawing, which computes every spot's |F|, and a
// repaint, which takes them from the cache; beside python3-cctbx's direct
// sum for the same reflections (tools/bench/precession_outside_bench.py,
// which the benchmark runs).
// Usage: kx_precession_bench [folder]  (the folder receives the outside
// files; a temporary one by default). Build it in a Release tree.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "diffraction/precession_drawing.h"
#include "diffraction/precession_options.h"
#include "model/import_build.h"
#include "model/pattern_settings.h"
#include "model/structure.h"
#include "model/structure_symmetry.h"
#include "platform/drawing_port.h"
#include "tests/support/operator_fixture.h"
#include "tools/bench/bench_support.h"

namespace {

// Counts the spots and draws nothing.
class CountingPort : public DrawingPort {
 public:
  int spots = 0;
  void SetPenSize(int) override {}
  void SetColour(int, int, int) override {}
  void SetFont(const std::string&, int) override {}
  int TextWidth(const std::string& text) override { return 6 * static_cast<int>(text.size()); }
  int LineHeight() override { return 12; }
  void MoveTo(int, int) override {}
  void LineTo(int, int) override {}
  void DrawText(const std::string&) override {}
  void DrawRotatedText(const std::string&, int, int, int, int, int) override {}
  void PaintOval(const PortRect&) override { ++spots; }
  void FrameOval(const PortRect&) override { ++spots; }
  void EraseOval(const PortRect&) override {}
  void EraseRect(const PortRect&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = bench::FolderArgument(argc, argv, "precession_bench");
  if (folder.empty()) return 1;
  const std::string script = bench::OutsideScript("precession_outside_bench.py");
  std::printf("Running %s ...\n", script.c_str());
  if (std::system(("/usr/bin/python3 " + script + " " + folder).c_str()) != 0) {
    std::fprintf(stderr, "The outside benchmark failed (python3-cctbx needed).\n");
    return 1;
  }
  double cctbx = 0.0;
  int reflections = 0;
  {
    std::ifstream in(folder + "/times.txt");
    std::string name;
    in >> name >> cctbx >> reflections;
  }

  InitImportFormats();
  SetFactoryDefaults();
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s/data", KX_SOURCE_DIR);
  ModelState.CurrentSet = 0;
  StructureRecord& rec = Structures[0];
  std::memset(&rec, 0, sizeof rec);
  const double r = ProgramState.MathConstants.DegToRad;
  const double cell[6] = {50.7, 50.7, 10.0, 90, 90, 90};
  for (int i = 0; i < 6; ++i) rec.Cell[i] = i < 3 ? cell[i] : cell[i] * r;
  AssignCrystalSystem();
  std::snprintf(rec.HMSymbol, sizeof rec.HMSymbol, "P1");
  SetSpaceGroupFromSymbol("P1", 0, 0, 1);
  rec.MatricesBuilt = 0;
  std::vector<InputAtom> atoms;
  {
    std::ifstream in(folder + "/p1.txt");
    int type;
    double x, y, z;
    while (in >> type >> x >> y >> z) {
      InputAtom atom = kxtest::MakeAtom("A", x, y, z, type);
      atom.OrtepType = 10;
      atom.IsoValue = 0.01;
      atoms.push_back(atom);
    }
  }
  kxtest::SetAtomArray(0, atoms);

  PrecessionSettingsRecord& p = PrecessionSettings;
  p.PrecessionWavelength = PrecessionTubeWavelengths[5];
  p.PrecessionHorizontalAxis = 0;
  p.PrecessionOtherAxis = 1;
  p.PrecessionThirdAxis = 2;
  p.PrecessionLevel = 0;

  ClearPrecessionCache();
  CountingPort first;
  auto start = std::chrono::steady_clock::now();
  DrawPrecessionPattern(&first, nullptr, 1400, 1440, 0, 72.0, 0);
  const double firstSeconds = bench::Seconds(start);
  double repaint = 1e30;
  for (int run = 0; run < 5; ++run) {
    CountingPort again;
    start = std::chrono::steady_clock::now();
    DrawPrecessionPattern(&again, nullptr, 1400, 1440, 0, 72.0, 0);
    repaint = std::min(repaint, bench::Seconds(start));
  }
  std::printf("\nPrecession photograph, %zu atoms in P1, h k 0 with Mo at 30 degrees: %d spots drawn,\n"
              "%d reflections in the circle:\n", atoms.size(), first.spots, reflections);
  std::printf("  KELVRIX first drawing %8.4f s\n  KELVRIX repaint       %8.4f s\n", firstSeconds, repaint);
  std::printf("  cctbx direct sum      %8.4f s   (%.1fx the first drawing)\n", cctbx, cctbx / firstSeconds);
  ClearPrecessionCache();
  return 0;
}
