/*
 * Writes one structure as a DBWS or LHPM control file, as fixed-width cards in a fixed order. The
 * public entries choose the format and hand WriteLhpmDbwsLines to RunWriterProtocol, which
 * supplies the open file. The lines come from ModelState and the record and atoms of the current
 * set: heading cards, atom rows, cell, then zero cards. Both formats share this path and part only
 * where their cards differ. The row count printed before the atoms has to match the rows written
 * after it.
 */
#include "formats/dbws_lhpm_writer.h"

#include <cmath>
#include <string>

#include "app/base/text_utils.h"
#include "formats/export_framework.h"
#include "formats/fixed_columns.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

const char* const kZeroCodes = "                     0.0     0.0     0.0     0.0     0.0\n";
const char* const kZeroSix = "     0.0     0.0     0.0     0.0     0.0     0.0\n";
const char* const kZeroThree = "     0.0     0.0     0.0\n";
const char* const kZeroFive = "     0.0     0.0     0.0     0.0     0.0\n";
const char* const kZeroOne = "     0.0\n";

}  // namespace

// Callers join these fields with no separator, so a result of any other width would shift every
// later value on the card.
std::string EightColumns(double value, int decimals) { return FixedColumns(value, 8, decimals); }

void WriteLhpmDbwsLines(std::FILE* out, bool dbws) {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  const InputAtom* atoms = inat[set];
  int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  // Without an atom array the file is still written, with an entry count of 0 and no atom rows.
  if (!atoms) count = 0;
  const double r = ExportDegToRad();

  int32_t entries = 0;
  // Counts occupant rows, not sites: a site with two occupants adds 2. It uses the same
  // OccupantRowsOf as the loop that prints the rows, so the two must change together.
  for (int32_t i = 0; i < count; ++i) entries += OccupantRowsOf(atoms[i]);

  std::fprintf(out, "%s dummy file produced by KELVRIX\n", dbws ? "DBWS" : "LHPM");
  std::fprintf(out, "   0   0   1\n");
  for (int i = 0; i < 7; ++i) std::fprintf(out, "\n");
  std::fprintf(out, "%s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  std::fprintf(out, "%4d\n", static_cast<int>(entries));
  std::fprintf(out, "%s\n", FieldText(s.HMSymbol, sizeof s.HMSymbol).c_str());

  const int32_t mode = ModelState.ExportOptions.ConvertMode;
  const int32_t g = GeneralMultiplicity(set);
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = atoms[i];
    // The converted value comes back through ModelState, so it is copied into b at once, before
    // the beta conversion below. A negative return gives B = 0.
    const double b = ConvertTempFactor(kIsoB, i) >= 0 ? ModelState.ConvertedIso : 0.0;
    // The beta terms under "all anisotropic", and for an anisotropic atom
    // when the forms are kept; else the zeros card.
    std::string betaLine = kZeroSix;
    const bool anisotropic = a.OrtepType >= 0 && !IsIsotropicTempType(a.OrtepType);
    // Mode 3 tries the betas for every atom, mode 2 for none, and other modes only for anisotropic
    // atoms. A failed conversion leaves the zeros card in place, so the number of cards per row
    // stays the same.
    if (mode == 3 || (mode != 2 && anisotropic)) {
      if (ConvertTempFactor(kAnisoBeta, i) >= 0) {
        betaLine.clear();
        for (int k = 0; k < 6; ++k) betaLine += EightColumns(ModelState.ConvertedAniso[k], 5);
        betaLine += "\n";
      }
    }
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      // %-4s pads but does not cut, so a longer label would push the numbers out of their columns;
      // hence the cut to 4.
      const std::string label = StarIfBlank(FieldText(o.Label, sizeof o.Label)).substr(0, 4);
      const std::string element = FieldText(o.Element, sizeof o.Element).substr(0, 4);
      const std::string values = EightColumns(a.Position[0], 5) + EightColumns(a.Position[1], 5) +
                                 EightColumns(a.Position[2], 5) + EightColumns(b, 5) +
                                 EightColumns(SiteOccupationFactorOver(a, j, g), 5);
      // Both layouts start the five values at column 17: 4+1+4+1+4+2 = 16 characters before them
      // for DBWS, 4+4+8 = 16 for LHPM.
      if (dbws) {
        std::fprintf(out, "%-4s %4d %-4s  %s\n", label.c_str(), 0, element.c_str(), values.c_str());
        std::fputs(kZeroCodes, out);
      } else {
        std::fprintf(out, "%-4s%-4s        %s\n", label.c_str(), element.c_str(), values.c_str());
      }
      std::fputs(betaLine.c_str(), out);
      if (dbws) std::fputs(kZeroSix, out);
    }
  }

  if (dbws)
    std::fprintf(out, "1.0\n0.0\n1.0\n0.0\n");
  else
    std::fprintf(out, "1.0\n1.0\n");
  std::fprintf(out, "%s%s%s%s%s%s\n", EightColumns(s.Cell[0], 5).c_str(), EightColumns(s.Cell[1], 5).c_str(),
               EightColumns(s.Cell[2], 5).c_str(), EightColumns(s.Cell[3] / r, 5).c_str(),
               EightColumns(s.Cell[4] / r, 5).c_str(), EightColumns(s.Cell[5] / r, 5).c_str());
  // The rest of the phase as zero cards.
  if (dbws) {
    std::fputs("\n", out);                               // the cell's codes
    for (int i = 0; i < 8; ++i) std::fputs(kZeroThree, out);  // 11.81 to 11.96
  } else {
    std::fputs(kZeroThree, out);  // 11.81
    std::fputs(kZeroThree, out);  // 11.91
    // LHPM takes two more zero cards for each atom row, so 3 entries give 6 cards here.
    for (int32_t i = 0; i < entries; ++i) {
      std::fputs(kZeroFive, out);
      std::fputs(kZeroSix, out);
    }
    std::fputs(kZeroOne, out);
    std::fputs(kZeroOne, out);
    std::fputs(kZeroSix, out);
    std::fputs(kZeroThree, out);
    std::fputs(kZeroThree, out);
  }
}

void WriteLhpmDbwsFile(int32_t dbws) {
  WriterSteps steps;
  steps.Title = dbws ? "Write a DBWS File" : "Write a LHPM File";
  steps.Extension = dbws ? "dbw" : "lhp";
  steps.Label = dbws ? "DBWS files" : "LHPM files";
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  const bool isDbws = dbws != 0;
  RunWriterProtocol(steps, [isDbws](std::FILE* out) { WriteLhpmDbwsLines(out, isDbws); });
}

void WriteDbwsFile() { WriteLhpmDbwsFile(1); }
void WriteLhpmFile() { WriteLhpmDbwsFile(0); }
