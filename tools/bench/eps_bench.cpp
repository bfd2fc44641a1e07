// Times the EPS file of a full powder pattern: the factory settings (full
// page at 300 dots per inch), 999 lines across the 2-theta range with their
// h k l labels, written by the program and then rendered by Ghostscript at
// the same resolution. Fails when the program takes 50 ms or more.
// Usage: kx_eps_bench [file]  (a temporary file by default). Build it in a
// Release tree for real times.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/output_settings.h"
#include "app/base/user_seam.h"
#include "app/factory_defaults.h"
#include "diffraction/eps_picture.h"
#include "model/pattern_settings.h"
#include "model/reflections.h"
#include "model/structure.h"
#include "output/eps_output.h"
#include "output/eps_writer.h"

namespace {

// Answers the file selector with the benchmark's file, and nothing else.
class BenchSeam : public kx::UserSeam {
 public:
  explicit BenchSeam(std::string path) : path_(std::move(path)) {}
  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    std::fprintf(stderr, "message: %s\n", request.text.c_str());
    return kx::Answer::Ok;
  }
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  kx::FileAnswer ChooseFile(const kx::FileRequest&) override { return {true, path_, 0}; }
  bool ShowHelpPage(const std::string&) override { return false; }
  int RunModalDialog(const std::string&, const std::function<int()>&) override { return 0; }

 private:
  std::string path_;
};

double Seconds(const std::chrono::steady_clock::time_point& start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  if (argc > 1) {
    path = argv[1];
  } else {
    char folder[] = "/tmp/kx_eps_bench_XXXXXX";
    if (!mkdtemp(folder)) return 1;
    path = std::string(folder) + "/powder.eps";
  }
  InitImportFormats();
  SetFactoryDefaults();
  SetWindowAndOutputDefaults();
  BenchSeam seam(path);
  kx::SetUserSeam(&seam);

  std::snprintf(ModelState.Title, sizeof ModelState.Title, "%s", "EPS benchmark");
  constexpr int kLines = 999;
  ModelState.CurrentSet = 0;
  ModelState.ReflectionCounts[0] = kLines;
  const double low = PowderSettings.PowderTwoThetaMin, high = PowderSettings.PowderTwoThetaMax;
  for (int i = 0; i < kLines; ++i) {
    PowderReflection& r = PowderReflections[0][i];
    r = PowderReflection{};
    r.TwoTheta[0] = low + (high - low) * (i + 0.5) / kLines;
    r.Intensity[0] = 5.0 + 95.0 * ((i * 37) % 101) / 100.0;
    r.H = 1 + i % 9;
    r.K = i % 7;
    r.L = i % 5;
    r.D = 1.0;
    r.Multiplicity = 1;
  }
  OutputSettings.EpsDestination = kEpsToFile;

  const int runs = 5;
  double best = 1e9;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    if (!WriteStoredEpsOutput(kEpsPowderPicture, DrawPatternEpsPicture)) return 1;
    best = std::min(best, Seconds(start));
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  long size = 0;
  if (file) {
    std::fseek(file, 0, SEEK_END);
    size = std::ftell(file);
    std::fclose(file);
  }

  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -dEPSCrop -r300 -sDEVICE=pgmraw "
                              "-sOutputFile=/dev/null '" + path + "'";
  const auto gsStart = std::chrono::steady_clock::now();
  const int gs = std::system(command.c_str());
  const double gsSeconds = Seconds(gsStart);

  std::printf("EPS of %d powder lines, full page at 300 dpi: %ld bytes\n", kLines, size);
  std::printf("  KELVRIX writes it in      %8.2f ms (best of %d)\n", best * 1e3, runs);
  std::printf("  Ghostscript renders it in %8.2f ms%s\n", gsSeconds * 1e3,
              gs == 0 ? "" : " (failed)");
  if (best >= 0.050) {
    std::printf("Too slow: 50 ms or more.\n");
    return 1;
  }
  return gs == 0 ? 0 : 1;
}
