/*
 * Writes the current structure as one ICSD RETRIEVE entry, in records the RETRIEVE reader takes
 * back. Title, cell and symmetry come first, then a PARM row per occupant, and last the TF block
 * and ITF records when temperature factors are to be written. Block rows start with six blanks, of
 * which five are left once the reader has dropped the first character. NumberSiteOccupants has to
 * run before the rows, which print ElementIndex.
 */
#include "formats/icsd_retrieve_writer.h"

#include <cstring>

#include "app/base/text_utils.h"
#include "formats/icsd_writer_support.h"
#include "formats/writer_protocol.h"
#include "model/elements.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

std::string RetrieveOperatorText(const std::string& line) {
  static const char* const kFractions[][2] = {
      {"1/2", "0.500"}, {"1/3", "0.333"}, {"2/3", "0.667"}, {"1/4", "0.250"},
      {"3/4", "0.750"}, {"1/6", "0.167"}, {"5/6", "0.833"}, {"1/8", "0.125"},
      {"3/8", "0.375"}, {"5/8", "0.625"}, {"7/8", "0.875"}};
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    bool replaced = false;
    for (const auto& f : kFractions) {
      // Each position is compared with the fractions over three characters, so "x+1/2;" becomes
      // "x+0.500". Near the end of the line compare sees fewer characters and finds no match.
      if (line.compare(i, 3, f[0]) == 0) {
        out += f[1];
        i += 3;
        replaced = true;
        break;
      }
    }
    if (replaced) continue;
    if (line[i] != ';') out.push_back(line[i]);
    ++i;
  }
  return out;
}

void WriteIcsdRetrieveLines(std::FILE* out) {
  NumberSiteOccupants();
  const IcsdExportSet e = CurrentIcsdExportSet();
  const StructureRecord& s = *e.record;
  const double r = ExportDegToRad();

  std::fprintf(out, " COL  Collection Code 00001\n");
  std::fprintf(out, " NAME %s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  // The reader drops two characters from each word and goes by the order of the words. The
  // prefixes must therefore stay two characters long, while "a=" and "b=" can serve for lengths
  // and angles alike.
  std::fprintf(out, " CELL a=%f b=%f c=%f a=%f b=%f g=%f\n", s.Cell[0], s.Cell[1], s.Cell[2],
               s.Cell[3] / r, s.Cell[4] / r, s.Cell[5] / r);
  // Option 1 is written as the symbol and option 4 as its operators; with another option the entry
  // carries no symmetry record. The reader cuts the symbol at the "(" before the number.
  if (s.SymmetryOption == 1) {
    std::fprintf(out, " SGR  %s          (%s)\n", IcsdHMSymbol(s).c_str(),
                 FieldText(s.NumberText, sizeof s.NumberText).c_str());
  } else if (s.SymmetryOption == 4) {
    for (const std::string& line : IcsdOperatorLines(s))
      std::fprintf(out, " SYM  %s\n", RetrieveOperatorText(line).c_str());
  }
  std::fprintf(out, " PARM Atom__No OxStat  Wyck -----X----- -----Y----- -----Z-----  -SOF-\n");
  for (int32_t i = 0; i < e.count; ++i) {
    const InputAtom& a = e.atoms[i];
    const std::string type = IcsdTypeText(a);
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      // The reader splits this row at blanks, so the element goes out as one word, "OH2" included.
      // The charge keeps three decimals, but the occupancy only two: 0.333 is written as 0.33.
      std::fprintf(out, "      %-4s %3d %6.3f %5s %8.5f    %8.5f    %8.5f     %4.2f\n",
                   FieldText(o.Element, sizeof o.Element).c_str(), static_cast<int>(o.ElementIndex),
                   o.Charge, type.c_str(), a.Position[0], a.Position[1], a.Position[2], o.Occupancy);
    }
  }

  if (ModelState.TempFactorContent == 0) return;
  if (AnisoOutputWanted()) {
    // The beta heading names its terms with the Greek letter, whose first
    // byte the reader takes for the beta form.
    std::fprintf(out, "\n%s\n",
                 AnisoOutputKind() == 1
                     ? " TF   Atom   U(1,1)  U(2,2)  U(3,3)  U(1,2)  U(1,3)  U(2,3)"
                     : " TF   Atom   \xce\xb2(1,1)  \xce\xb2(2,2)  \xce\xb2(3,3)  \xce\xb2(1,2)  \xce\xb2(1,3)  \xce\xb2(2,3)");
    ForEachIcsdTempFactorRow(e, true, [out](const SiteOccupant& o, int32_t) {
      const double* t = ModelState.ConvertedAniso;
      std::fprintf(out, "      %-2s %2d   %7.4f %7.4f %7.4f %7.4f %7.4f %7.4f\n", IcsdTempFactorElement(o).c_str(),
                   static_cast<int>(o.ElementIndex), t[0], t[1], t[2], t[3], t[4], t[5]);
    });
  }
  if (IsoOutputWanted()) {
    ForEachIcsdTempFactorRow(e, false, [out](const SiteOccupant& o, int32_t type) {
      // The keyword in front ends the TF block for the reader, so no closing record is needed.
      // Values below 10 are padded, as in "B= 0.5200", and 12.3456 gives "B=12.3456"; the reader
      // takes both.
      std::fprintf(out, " ITF  %-2s %3d   %s=%7.4f\n", IcsdTempFactorElement(o).c_str(), static_cast<int>(o.ElementIndex),
                   type == kIsoB ? "B" : "U", ModelState.ConvertedIso);
    });
  }
}

void WriteIcsdRetrieveFile() {
  WriterSteps steps;
  steps.Title = "Write an ICSD (RETRIEVE) File";
  steps.Extension = "ret";
  steps.Label = "ICSD (RETRIEVE) File";
  steps.NeedsReciprocalCell = true;
  RunWriterProtocol(steps, WriteIcsdRetrieveLines);
}
