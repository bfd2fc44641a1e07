/*
 * Fills the pen-plotter settings from a text file of consecutive five-line records, and derives a
 * kind code back from those settings. ReadPlotterData deals with the choices that need no file,
 * then opens it and leaves the parsing to ReadPlotterRecord. Parsing goes field by field in file
 * order and stops at the first failure.
 */
#include "output/plotter_data.h"

#include <cstring>
#include <string>

#include "app/base/line_reader.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"

namespace {

constexpr int kLineSize = 128;

// Reads one word whole into `field`, cut to `limit` characters (the
// field's room unless less is given).
template <std::size_t N>
bool ReadWord(std::FILE* file, char (&field)[N], std::size_t limit = N - 1) {
  // The word goes through a growing string so that an overlong one is consumed completely; a
  // leftover tail would be taken for the next field.
  std::string word;
  if (ScanFile(file, "%s", &word) != 1) return false;
  kx::CopyToField(field, word.substr(0, limit < N - 1 ? limit : N - 1));
  return true;
}

bool ReadReal(std::FILE* file, double& value) { return ScanFile(file, "%lf", &value) == 1; }

void SayReadError() {
  kx::Message("Error reading PPLOT", "Error", kx::MessageStyle::Ok, kx::MessageIcon::None, true);
}

}  // namespace

bool ReadPlotterRecord(std::FILE* file, int kind, GraphicsOutputSettings& o) {
  if (kind < kPlotterHpgl || kind > kPlotterComrex) return false;
  char line[kLineSize];
  // Records are found by counting lines: kind 0 skips none, kind 2 skips ten.
  for (int i = 0; i < 5 * kind; ++i)
    if (!ReadTextLine(line, kLineSize, file)) return false;
  if (!ReadWord(file, o.PlotterName)) return false;
  if (!ReadReal(file, o.PlotterCentreX) || !ReadReal(file, o.PlotterCentreY) ||
      !ReadReal(file, o.PlotterUnitsPerInch))
    return false;
  if (!ReadReal(file, o.PlotterFinishX) || !ReadReal(file, o.PlotterFinishY)) return false;
  int type = 0;
  if (ScanFile(file, "%d", &type) != 1) return false;
  o.PlotterType = type;
  // The && chain fixes the reading order, which must match the record. The terminator is cut to
  // two characters, or fewer if its field is smaller.
  return ReadWord(file, o.PlotterMovePenUp) && ReadWord(file, o.PlotterMovePenDown) &&
         ReadWord(file, o.PlotterTerminator, 2) && ReadWord(file, o.PlotterRaisePen) &&
         ReadWord(file, o.PlotterPenSpeed) && ReadWord(file, o.PlotterChangePen) &&
         ReadWord(file, o.PlotterStartPlot) && ReadWord(file, o.PlotterEndPlot);
}

void ReadPlotterData(int chosenKind) {
  GraphicsOutputSettings& o = OutputSettings;
  if (chosenKind == o.PlotterKind) return;
  o.PlotterKind = chosenKind;
  if (chosenKind == kPlotterNone) {
    o.PlotterType = 0;
    return;
  }
  std::FILE* file = std::fopen(ProgramFilePath("PPLOT").c_str(), "r");
  if (!file) {
    kx::Message("Error opening PPLOT", "Error");
    return;
  }
  if (chosenKind == kPlotterOther || !ReadPlotterRecord(file, chosenKind, o)) SayReadError();
  std::fclose(file);
}

int PlotterKindOfSettings(const GraphicsOutputSettings& o) {
  // The type is tested before the name because choosing "No plotter" clears just the type, and the
  // old name stays in its field.
  if (o.PlotterType == 0) return kPlotterNone;
  const std::string name = FieldText(o.PlotterName);
  if (name == "HP7475A" || name == "HPGL") return kPlotterHpgl;
  if (name == "APPLE410") return kPlotterApple410;
  if (name == "COMREX") return kPlotterComrex;
  return kPlotterOther;
}

void WritePenPlot(double, double, double, double) {}
