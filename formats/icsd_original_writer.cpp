/*
 * Writes the current structure as one ICSD Original entry whose columns and block ends fit the
 * Original reader. Header records come first, then the atom rows, then the anisotropic block and
 * the isotropic rows when temperature factors are to be written. NumberSiteOccupants runs before
 * the rows, which print each occupant's ElementIndex.
 */
#include "formats/icsd_original_writer.h"

#include <cmath>
#include <string>

#include "app/base/text_utils.h"
#include "formats/icsd_writer_support.h"
#include "formats/writer_protocol.h"
#include "model/elements.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

namespace {

// The element field is four columns wide, and "O H2" fills it. The reader takes the field by
// columns and removes its blanks, which gives "OH2" again.
std::string AtomRowElement(const SiteOccupant& o) {
  const std::string element = FieldText(o.Element, sizeof o.Element);
  if (element == "OH2") return "O H2";
  if (element == "OH1") return "O H1";
  return element;
}

}  // namespace

void WriteIcsdOriginalLines(std::FILE* out) {
  NumberSiteOccupants();
  const IcsdExportSet e = CurrentIcsdExportSet();
  const StructureRecord& s = *e.record;
  const double r = ExportDegToRad();

  std::fprintf(out, " **** COLLECTION CODE COL= 00001\n");
  std::fprintf(out, " NAME %s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  // Each value is joined to its prefix in one word, because the reader wants exactly six words
  // after CELL and cuts each at its "=". The angles are divided by r to be written in degrees.
  std::fprintf(out, " CELL A=%f B=%f C=%f AL=%f BE=%f GA=%f\n", s.Cell[0], s.Cell[1], s.Cell[2],
               s.Cell[3] / r, s.Cell[4] / r, s.Cell[5] / r);
  std::fprintf(out, " SGR  %s\n", IcsdHMSymbol(s).c_str());
  // Custom symmetry would be lost with the symbol alone.
  if (s.SymmetryOption == 4)
    for (const std::string& line : IcsdOperatorLines(s)) std::fprintf(out, " SYM  %s\n", line.c_str());
  std::fprintf(out, " At   Nr Ox     Wy  ---- x ----    ---- y ----    ---- z ----   SOF\n");
  for (int32_t i = 0; i < e.count; ++i) {
    const InputAtom& a = e.atoms[i];
    const std::string type = IcsdTypeText(a);
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      // The charge is rounded to a whole number here: 2.667 is written as 3. Element and number
      // have no blank between them, so their widths of 4 and 3 must stay as they are.
      std::fprintf(out, " %-4s%3d %2ld   %4s  %7.5f        %7.5f        %7.5f      %7.4f\n",
                   AtomRowElement(o).c_str(), static_cast<int>(o.ElementIndex), std::lround(o.Charge),
                   type.c_str(), a.Position[0], a.Position[1], a.Position[2], o.Occupancy);
    }
  }
  // This empty line closes the reader's atom block; without it the "Atom" heading below would be
  // read as an atom row.
  std::fprintf(out, "\n");

  if (ModelState.TempFactorContent == 0) return;
  if (AnisoOutputWanted()) {
    std::fprintf(out, "%s\n",
                 AnisoOutputKind() == 1
                     ? " Atom      U(1,1)    U(2,2)    U(3,3)    U(1,2)    U(1,3)    U(2,3)"
                     : " Atom      Beta(1,1) Beta(2,2) Beta(3,3) Beta(1,2) Beta(1,3) Beta(2,3)");
    ForEachIcsdTempFactorRow(e, true, [out](const SiteOccupant& o, int32_t) {
      const double* t = ModelState.ConvertedAniso;
      // Eight characters and two blanks make up the ten columns the reader allots to each term.
      std::fprintf(out, " %-2s %3d   %8.5f  %8.5f  %8.5f  %8.5f  %8.5f  %8.5f\n", IcsdTempFactorElement(o).c_str(),
                   static_cast<int>(o.ElementIndex), t[0], t[1], t[2], t[3], t[4], t[5]);
    });
  }
  // The reader leaves the anisotropic block only at a REM or RVAL record, so without this one the
  // "B=" and "U=" rows would be read as anisotropic rows.
  std::fprintf(out, " RVAL Dummy written by Kelvrix\n");
  if (IsoOutputWanted()) {
    ForEachIcsdTempFactorRow(e, false, [out](const SiteOccupant& o, int32_t type) {
      // The blank after "=" is needed: the reader knows the row by a third word that is just "B="
      // or "U=".
      std::fprintf(out, " %-2s %3d  %s= %.8g\n", IcsdTempFactorElement(o).c_str(), static_cast<int>(o.ElementIndex),
                   type == kIsoB ? "B" : "U", ModelState.ConvertedIso);
    });
  }
}

void WriteIcsdOriginalFile() {
  WriterSteps steps;
  steps.Title = "Write an ICSD (Original) File";
  steps.Extension = "cry";
  steps.Label = "ICSD (Original) Files";
  steps.NeedsReciprocalCell = true;
  RunWriterProtocol(steps, WriteIcsdOriginalLines);
}
