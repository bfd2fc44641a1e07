// The three ICSD writers: each file of rock salt, quartz (with its space
// group and with custom operators) and BaTiO3 (U and beta forms) reads back
// through the ICSD front end to the same structure, within what the layout
// holds; and the lines each layout writes.
#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "formats/cif_reader.h"
#include "formats/icsd_cansnd_writer.h"
#include "formats/icsd_original_writer.h"
#include "formats/icsd_retrieve_writer.h"
#include "model/cell_metric.h"
#include "model/sg_xyz.h"
#include "model/temperature_factors.h"
#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;

struct Site {
  std::string label;
  double xyz[3];
  double occupancy;
  int32_t type;        // ORTEP type as written
  double terms[6];     // converted terms (iso value in [0])
};

// A copy of the model's shared state. The second import overwrites Structures and inat, so the
// values from before it have to be held apart.
struct Snapshot {
  double cell[6];
  std::string symbol;  // H-M without blanks
  int32_t number;
  int32_t option;
  std::set<std::string> operators;
  std::vector<Site> sites;
};

// Lets symbols with different spacing compare equal: CANSND writes P3221 without blanks.
// Underscores are dropped in the same way.
std::string NoBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '_') out.push_back(c);
  return out;
}

// The operators of record 0 as normalised texts.
std::set<std::string> Operators() {
  // Parsing each line and printing it again gives x+1/2 and x+0.500 the same text. The set ignores
  // order and repeats; a line that does not parse is left out.
  std::set<std::string> out;
  const StructureRecord& s = Structures[0];
  for (int i = 0; i < s.LineCount; ++i) {
    std::string text = FieldText(s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text)
      if (c == ';') c = ' ';
    SeitzMx m{};
    if (ParseSymXYZ(text.c_str(), m, STBF) == 0) out.insert(RTMx2XYZ(m, 1, STBF, false, false, true));
  }
  return out;
}

Snapshot Take() {
  Snapshot snap;
  const StructureRecord& s = Structures[0];
  for (int i = 0; i < 6; ++i) snap.cell[i] = s.Cell[i];
  snap.symbol = NoBlanks(FieldText(s.HMSymbol, sizeof s.HMSymbol));
  snap.number = s.ITNumber;
  snap.option = s.SymmetryOption;
  snap.operators = Operators();
  // Beta and U are related through the reciprocal axis lengths, so these are brought up to date
  // before the conversions in the loop.
  ReciprocalCell();
  // Numbers the atoms of each element from 1, so the rebuilt labels do not depend on those in the
  // source file. The modulo keeps a larger type number inside the 120 counters.
  std::vector<int> running(120, 0);
  for (int i = 0; i < ModelState.InputAtomCount; ++i) {
    const InputAtom& a = inat[0][i];
    Site site{};
    const std::string element = FieldText(a.Occupants[0].Element, sizeof a.Occupants[0].Element);
    site.label = element + std::to_string(++running[a.TypeNumber % 120]);
    for (int k = 0; k < 3; ++k) site.xyz[k] = a.Position[k];
    site.occupancy = a.Occupants[0].Occupancy;
    // The call returns the type and leaves its values in ModelState, where the next atom's call
    // can overwrite them, so they are copied at once. An isotropic value fills only terms[0]; the
    // other five stay zero from the initialisation.
    site.type = ConvertTempFactor(-1, i);
    if (site.type == kIsoB || site.type == kIsoU) site.terms[0] = ModelState.ConvertedIso;
    else
      for (int k = 0; k < 6; ++k) site.terms[k] = ModelState.ConvertedAniso[k];
    snap.sites.push_back(site);
  }
  return snap;
}

struct Layout {
  const char* name;
  int32_t code;
  void (*write)();
  double occupancyTolerance;  // < 0: occupancies are not written
  double termTolerance;
  bool iso;                   // isotropic values are written
  bool operators;             // custom operators are written
};

// The tests pick layouts by index, so the order matters. The occupancy tolerances are half a unit
// of the last decimal written: RETRIEVE writes 1.00 and gets 0.005, Original writes 1.0000 and
// gets 5e-5.
const Layout kLayouts[] = {
    {"RETRIEVE", kImportIcsdRetrieve, &WriteIcsdRetrieveFile, 0.005, 5e-5, true, true},
    {"CANSND", kImportIcsdCansnd, &WriteIcsdCansndFile, -1, 5e-6, false, false},
    {"Original", kImportIcsdOriginal, &WriteIcsdOriginalFile, 5e-5, 5e-6, true, true},
};

class IcsdWriterTest : public IcsdTest {
 protected:
  // SymmetrySource has to be set before the import: 1 takes the space group, 0 the operators,
  // which gives SymmetryOption 4. A failed ASSERT leaves only this helper, not the test that
  // called it.
  void ImportCif(const std::string& path, int symmetrySource) {
    ProgramState.DataSets.SymmetrySource = symmetrySource;
    ASSERT_EQ(1, ImportCifFile(path.c_str()));
    seam.VerifyDone();
  }

  std::string Write(const Layout& layout) {
    const std::string path = dir.File(std::string("out-") + layout.name);
    seam.ExpectSaveFile(path);
    layout.write();
    seam.VerifyDone();
    return path;
  }

  // Imports the CIF, keeps a snapshot, writes the file and reads it back, then compares the two
  // snapshots. What the layout cannot hold is checked against the value the reader gives in its
  // absence.
  void CheckRoundTrip(const Layout& layout, const std::string& source, int symmetrySource) {
    SCOPED_TRACE(std::string(layout.name) + " " + source);
    ImportCif(source, symmetrySource);
    const Snapshot before = Take();
    const std::string path = Write(layout);
    ProgramState.DataSets.SymmetrySource = symmetrySource;
    ASSERT_EQ(1, ImportIcsdFile(path.c_str(), layout.code)) << kxtest::ReadWholeFile(path);
    seam.VerifyDone();
    const Snapshot after = Take();

    for (int i = 0; i < 6; ++i) EXPECT_NEAR(before.cell[i], after.cell[i], 1e-6) << i;
    // Operators are compared only where the layout can write them. CANSND falls to the symbol even
    // for custom operators, and the table number is compared only if the source had option 1.
    if (before.option == 4 && layout.operators) {
      EXPECT_EQ(4, after.option);
      EXPECT_EQ(before.operators, after.operators);
    } else {
      EXPECT_EQ(before.symbol, after.symbol);
      if (before.option == 1) {
        EXPECT_EQ(before.number, after.number);
      }
    }
    ASSERT_EQ(before.sites.size(), after.sites.size()) << kxtest::ReadWholeFile(path);
    for (std::size_t i = 0; i < before.sites.size(); ++i) {
      const Site& b = before.sites[i];
      const Site& a = after.sites[i];
      SCOPED_TRACE(b.label);
      EXPECT_EQ(b.label, a.label);
      EXPECT_STREQ(b.label.c_str(), inat[0][i].Label);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.xyz[k], a.xyz[k], 5e-6);
      if (layout.occupancyTolerance >= 0)
        EXPECT_NEAR(b.occupancy, a.occupancy, layout.occupancyTolerance);
      else
        EXPECT_EQ(1.0, a.occupancy);
      const bool isoWritten = b.type == kIsoB || b.type == kIsoU;
      // An atom comes back without a factor in three cases: it had none, its isotropic value has
      // no place in the layout, or its label is longer than four characters. The last applies to
      // CANSND, the one layout with iso false, which writes no row for such labels.
      if (b.type < 0 || (isoWritten && !layout.iso) || (!isoWritten && b.label.size() > 4 && !layout.iso)) {
        EXPECT_EQ(-1, inat[0][i].OrtepType);
        continue;
      }
      EXPECT_EQ(b.type, inat[0][i].OrtepType);
      for (int k = 0; k < (isoWritten ? 1 : 6); ++k) {
        // The tolerance is absolute up to a term of 1 and relative above it: with 5e-5, a term of
        // 0.02 may differ by 5e-5 and one of 2 by 1e-4.
        const double scale = std::max(1.0, std::fabs(b.terms[k]));
        EXPECT_NEAR(b.terms[k], a.terms[k], layout.termTolerance * scale) << k;
      }
    }
  }
};

const std::string kSamples = std::string(KX_SOURCE_DIR) + "/data/samples/";

TEST_F(IcsdWriterTest, FilesReadBackToTheSameStructure) {
  const std::string batio3 = kxtest::Fixture("cif/cod_1513252_batio3.cif");
  for (const Layout& layout : kLayouts) {
    CheckRoundTrip(layout, kSamples + "rocksalt.cif", 1);
    CheckRoundTrip(layout, kSamples + "quartz.cif", 1);
    CheckRoundTrip(layout, kSamples + "quartz.cif", 0);  // custom operators
    // The same file goes through with both anisotropic forms. The two preferences return to 0 at
    // the end of the pass, so no beta or B setting carries over to the next layout.
    ModelState.ExportOptions.AnisoPreference = 0;
    CheckRoundTrip(layout, batio3, 1);
    ModelState.ExportOptions.AnisoPreference = 1;  // beta
    ModelState.ExportOptions.IsoPreference = 1;    // B
    CheckRoundTrip(layout, batio3, 1);
    ModelState.ExportOptions.AnisoPreference = 0;
    ModelState.ExportOptions.IsoPreference = 0;
  }
}

TEST_F(IcsdWriterTest, RetrieveLines) {
  ImportCif(kSamples + "rocksalt.cif", 1);
  inat[0][0].Occupants[0].Charge = 1.0;
  std::strcpy(inat[0][0].ElementText, "4a");
  inat[0][0].OrtepType = kAnisoU;
  const double u[6] = {0.011, 0.012, 0.013, 0.001, 0.002, 0.003};
  std::memcpy(inat[0][0].Aniso, u, sizeof u);
  inat[0][1].OrtepType = kIsoU;
  inat[0][1].IsoValue = 0.0123;
  DeriveTempFactorContent();
  const std::string text = kxtest::ReadWholeFile(Write(kLayouts[0]));
  EXPECT_EQ(0u, text.find(" COL  Collection Code 00001\n NAME "));
  EXPECT_NE(std::string::npos, text.find(" CELL a=5.640200 b=5.640200 c=5.640200 a=90.000000 b=90.000000 g=90.000000\n")) << text;
  EXPECT_NE(std::string::npos, text.find(" SGR  F m -3 m          (225)\n")) << text;
  EXPECT_NE(std::string::npos,
            text.find(" PARM Atom__No OxStat  Wyck -----X----- -----Y----- -----Z-----  -SOF-\n"
                      "      Na     1  1.000    4a  0.00000     0.00000     0.00000     1.00\n"
                      "      Cl     1  0.000     *  0.50000     0.50000     0.50000     1.00\n\n"
                      " TF   Atom   U(1,1)  U(2,2)  U(3,3)  U(1,2)  U(1,3)  U(2,3)\n"
                      "      Na  1    0.0110  0.0120  0.0130  0.0010  0.0020  0.0030\n"
                      " ITF  Cl   1   U= 0.0123\n"))
      << text;

  seam.ExpectSaveFile(dir.File("no/such/folder/out.ret"));
  seam.ExpectMessage("File open failed", "Message");
  WriteIcsdRetrieveFile();
  seam.ExpectSaveFile("");  // cancelled: nothing written
  WriteIcsdRetrieveFile();
  ASSERT_GE(seam.fileRequests.size(), 1u);
  EXPECT_EQ("Write an ICSD (RETRIEVE) File", seam.fileRequests.back().title);
}

TEST_F(IcsdWriterTest, OperatorsAreWrittenWithDecimals) {
  // Fractions are rounded to three decimals, so 2/3 gives 0.667 and 1/6 gives 0.167, and the
  // closing semicolon is dropped.
  EXPECT_EQ("x+0.500,y,z", RetrieveOperatorText("x+1/2,y,z;"));
  EXPECT_EQ("-y+0.333,x-y+0.667,z+0.167", RetrieveOperatorText("-y+1/3,x-y+2/3,z+1/6"));
  ImportCif(kSamples + "rocksalt.cif", 0);
  ASSERT_EQ(4, Structures[0].SymmetryOption);
  const std::string text = kxtest::ReadWholeFile(Write(kLayouts[0]));
  // With option 4 the SYM records replace the SGR record; the centring shift 0,1/2,1/2 shows up as
  // an operator of its own.
  EXPECT_EQ(std::string::npos, text.find(" SGR"));
  EXPECT_NE(std::string::npos, text.find(" SYM  x,y+0.500,z+0.500\n")) << text;
}

TEST_F(IcsdWriterTest, CansndTermsFitTheirColumns) {
  // Eleven characters is the room for one term. Six significant digits would make -1.23456e-05
  // twelve characters long, so it loses a digit and becomes -1.2346e-05, which is eleven.
  for (double v : {-1.23456e-05, 0.0123456789, -123456.789, 1e-300, -0.000123456})
    EXPECT_LE(CansndTerm(v).size(), 11u) << v;
  EXPECT_EQ("-1.2346e-05", CansndTerm(-1.23456e-05));
  EXPECT_EQ("0.0123457", CansndTerm(0.0123456789));

  ImportCif(kSamples + "quartz.cif", 1);
  const std::string text = kxtest::ReadWholeFile(Write(kLayouts[1]));
  EXPECT_EQ(0u, text.find("ID: 00001\nNA: "));
  EXPECT_NE(std::string::npos, text.find("\nCE: a=4.916000 b=4.916000 c=5.405400\n"
                                         "    alpha=90.000000 beta=90.000000 gamma=120.000000 spgr=P3221\n"
                                         "SG: P3221\nAT COORDS: ATOM     X         Y         Z\n"
                                         "           Si1       0.46970   0.00000   0.66667\n"))
      << text;
  EXPECT_EQ("Write an ICSD CANSND File", seam.fileRequests.back().title);

  // Rows only for labels of four characters or fewer: "Si1x", cut to four,
  // would give its terms to "Si1".
  std::strcpy(inat[0][1].Label, "Si1x");
  for (int i = 0; i < 2; ++i) {
    inat[0][i].OrtepType = kAnisoU;
    for (double& t : inat[0][i].Aniso) t = 0.01 * (i + 1);
  }
  // Seven characters, so this atom gets no row: Si1x comes straight after the heading with its
  // 0.02. A label cut to four would have read Si12 and run into the first term as Si120.01.
  std::strcpy(inat[0][0].Label, "Si12345");
  DeriveTempFactorContent();
  const std::string rows = kxtest::ReadWholeFile(Write(kLayouts[1]));
  EXPECT_NE(std::string::npos, rows.find("ANISOTROPIC TEMPERATURE FACTORS: U FORM\nSi1x0.02        0.02 "))
      << rows;
  EXPECT_EQ(std::string::npos, rows.find("Si120.01")) << rows;
}

TEST_F(IcsdWriterTest, OriginalLines) {
  ImportCif(kSamples + "rocksalt.cif", 1);
  // Charges are written as whole numbers, halves away from zero: -1.5 gives -2 and 2.5 gives 3.
  inat[0][0].Occupants[0].Charge = -1.5;
  inat[0][1].Occupants[0].Charge = 2.5;
  // The atom row splits OH2 into O and H2, while the isotropic row names the element as O alone.
  std::strcpy(inat[0][1].Occupants[0].Element, "OH2");
  inat[0][1].OrtepType = kIsoB;
  inat[0][1].IsoValue = 1.234567;
  DeriveTempFactorContent();
  ModelState.ExportOptions.IsoPreference = 1;
  const std::string text = kxtest::ReadWholeFile(Write(kLayouts[2]));
  EXPECT_EQ(0u, text.find(" **** COLLECTION CODE COL= 00001\n NAME "));
  EXPECT_NE(std::string::npos,
            text.find(" SGR  F m -3 m\n"
                      " At   Nr Ox     Wy  ---- x ----    ---- y ----    ---- z ----   SOF\n"
                      " Na    1 -2       *  0.00000        0.00000        0.00000       1.0000\n"
                      " O H2  1  3       *  0.50000        0.50000        0.50000       1.0000\n\n"
                      " RVAL Dummy written by Kelvrix\n"
                      " O    1  B= 1.234567\n"))
      << text;
  EXPECT_EQ("Write an ICSD (Original) File", seam.fileRequests.back().title);
}

}  // namespace
