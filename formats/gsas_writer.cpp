/*
 * Writes one structure as phase 1 of a GSAS experiment file, in records laid out for the GSAS
 * reader to take back. The atom count and cell come first, then two or three records for each
 * occupant row of each atom, and last the cell volume and space-group symbol. Displacements pass
 * through ConvertTempFactor, whose results are copied out of ModelState after each conversion, and
 * moments through the same matrix of cell vectors that the reader inverts.
 */
#include "formats/gsas_writer.h"

#include <cmath>
#include <string>

#include "app/base/text_utils.h"
#include "formats/export_framework.h"
#include "formats/gsas_reader.h"
#include "formats/writer_protocol.h"
#include "model/cell_metric.h"
#include "model/structure.h"
#include "model/temperature_factors.h"

void WriteGsasLines(std::FILE* out) {
  const int32_t set = ModelState.CurrentSet == 1 ? 1 : 0;
  const StructureRecord& s = Structures[set];
  InputAtom* atoms = inat[set];
  int32_t count = set == 0 ? ModelState.InputAtomCount : ModelState.TransformedAtomCount;
  // Without atoms the file still gets its header, cell and symbol, with an atom count of 0.
  if (!atoms || count < 0) count = 0;

  double cartesian[3][3];
  GsasCartesianMatrix(s.Cell, cartesian);
  const double toDegrees = 1.0 / ExportDegToRad();

  long entries = 0;
  // Counts rows, not sites: an atom with two occupant rows adds 2, matching the A-records written
  // below.
  for (int32_t i = 0; i < count; ++i) entries += OccupantRowsOf(atoms[i]);

  std::fprintf(out, "     VERSION    6\n");
  std::fprintf(out, "      DESCR  File written by Kelvrix\n");
  std::fprintf(out, "CRS1    PNAM  %s\n", FieldText(ModelState.Title, sizeof ModelState.Title).c_str());
  std::fprintf(out, "CRS1   NATOM%5ld\n", entries);
  std::fprintf(out, "CRS1  ABC   %10.6f%10.6f%10.6f    Y    0\n", s.Cell[0], s.Cell[1], s.Cell[2]);
  std::fprintf(out, "CRS1  ABCSIG\n");
  std::fprintf(out, "CRS1  ANGLES%10.4f%10.4f%10.4f    Y    0\n", s.Cell[3] * toDegrees, s.Cell[4] * toDegrees,
               s.Cell[5] * toDegrees);
  std::fprintf(out, "CRS1  ANGSIG\n");

  int number = 0;
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = atoms[i];
    // The displacement record in the form the export options give the
    // atom: six U terms for the anisotropic forms, U iso for the others
    // (0 for an atom without a temperature factor).
    double u[6] = {};
    bool anisotropic = false;
    const int32_t form = ConvertTempFactor(-1, i);
    if (form >= 0 && !IsIsotropicTempType(form) && ConvertTempFactor(kAnisoU, i) >= 0) {
      anisotropic = true;
      for (int k = 0; k < 6; ++k) u[k] = ModelState.ConvertedAniso[k];
    } else if (form >= 0 && ConvertTempFactor(kIsoU, i) >= 0) {
      u[0] = ModelState.ConvertedIso;
    }
    // The moment along the Cartesian axes: the vector's direction there
    // times the atom's vector length, which the reader takes back as the
    // same vector and length.
    double m[3] = {};
    if (a.VectorFlag) {
      for (int k = 0; k < 3; ++k)
        m[k] = a.Vector[0] * cartesian[0][k] + a.Vector[1] * cartesian[1][k] + a.Vector[2] * cartesian[2][k];
      const double length = std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]);
      // With a = 5 along x and a vector (1, 0, 0) of length 2, m is first (5, 0, 0) and then (2,
      // 0, 0). A zero vector has no direction and is written as zeros.
      for (double& c : m) c = length > 0.0 ? c / length * a.VectorLength : 0.0;
    }
    for (int32_t j = 0; j < OccupantRowsOf(a); ++j) {
      const SiteOccupant& o = a.Occupants[j];
      // The number runs on over atoms and their occupants, and the B- and M-records repeat it.
      ++number;
      // A blank label would leave the multiplicity as the next word, and the reader would take
      // that number for the label.
      const std::string label = StarIfBlank(FieldText(o.Label, sizeof o.Label));
      std::fprintf(out, "CRS1  AT%3dA  %-8s%10.6f%10.6f%10.6f%10.6f%-8s %3d 000\n", number,
                   FieldText(o.Element, sizeof o.Element).c_str(), a.Position[0], a.Position[1], a.Position[2],
                   o.Occupancy, label.c_str(), a.CellMultiplicity);
      std::fprintf(out, "CRS1  AT%3dB%10.6f%10.6f%10.6f%10.6f%10.6f%10.6f  %c XU\n", number, u[0], u[1], u[2], u[3],
                   u[4], u[5], anisotropic ? 'A' : 'I');
      if (a.VectorFlag)
        std::fprintf(out, "CRS1  AT%3dM%10.5f%10.5f%10.5f  X  X%10.3f%10.3f%10.3f\n", number, m[0], m[1], m[2],
                     a.VectorLength, 1.0, 1.0);
    }
  }
  std::fprintf(out, "CRS1  CELVOL %9.3f\n", CellVolume());
  std::fprintf(out, "CRS1  SG SYM  %-s\n", FieldText(s.HMSymbol, sizeof s.HMSymbol).c_str());
}

void WriteGsasFile() {
  WriterSteps steps;
  steps.Title = "Write a GSAS File";
  steps.Extension = "exp";
  steps.Label = "GSAS Files";
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  RunWriterProtocol(steps, WriteGsasLines);
}
