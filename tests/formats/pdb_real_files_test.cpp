// Real PDB files (tests/fixtures/pdb, see SOURCES.md there) against what
// gemmi reads from them (expected.txt, made by tools/gen_pdb_expected.py):
// the atoms kept, their positions and elements, and the fractional
// coordinates that the file's SCALE matrix gives.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/import_framework.h"
#include "formats/pdb_reader.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "tests/support/expected_files.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::Fixture;
using kxtest::KxTest;

// One atom line of expected.txt. The fractional coordinates may be missing there, and
// hasFractional tells that apart from an atom at 0, 0, 0.
struct ExpectedAtom {
  std::string name, element;
  int number = 0;
  double xyz[3] = {};
  double fractional[3] = {};
  bool hasFractional = false;
};

struct ExpectedFile {
  std::string name;
  std::vector<ExpectedAtom> atoms;
};

// The helper splits the file into entries by name; the function given to it handles the remaining
// keys, of which only "atom" matters here.
std::vector<ExpectedFile> ReadExpected() {
  return kxtest::ReadExpectedFiles<ExpectedFile>(
      Fixture("pdb/expected.txt"), [](const std::string& key, std::istream& words, ExpectedFile& f) {
        if (key == "atom") {
          ExpectedAtom a;
          words >> a.name >> a.element >> a.number >> a.xyz[0] >> a.xyz[1] >> a.xyz[2];
          // The stream converts to false when a number is missing, so a line that ends after x, y
          // and z gives false without being an error.
          a.hasFractional = static_cast<bool>(words >> a.fractional[0] >> a.fractional[1] >> a.fractional[2]);
          f.atoms.push_back(a);
        }
      });
}

const char kNoCell[] = "Unit-cell not found - Cartesian axes will be used";
const char kAxisWarning[] = "Warning: space group does not match axis type";
const char kConversion[] = "Set up transformation matrix for Cartesian-crystal conversion?";

// Read supplies the entries in which Find looks up a file by its name.
class PdbRealFilesTest : public kxtest::ExpectedFilesTest<ExpectedFile> {
 protected:
  std::vector<ExpectedFile> Read() const override { return ReadExpected(); }
};

TEST_F(PdbRealFilesTest, AtomsPositionsElementsAndScaleMatrixAsGemmiReadsThem) {
  struct Case {
    const char* name;
    const char* group;        // the CRYST1 symbol, handed to the conversion
    char location;            // the alternate location kept, or 0
    int atoms;
    double matrixTolerance;   // of the fractional coordinates from the SCALE matrix
  } cases[] = {
      {"3al1.pdb", "P-1", 'A', 488, 1e-4},
      {"1tii_first1000.pdb", "P3121", 0, 1000, 1e-4},
      {"1hpv.pdb", "P61", 0, 1631, 1e-4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases run in one test, so each has to start from the state of a fresh program, not from
    // the last file's groups and matrix.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    const ExpectedFile* e = Find(c.name);
    ASSERT_NE(nullptr, e);
    // The loops below run to c.atoms and index e->atoms, so the sizes must agree before them.
    ASSERT_EQ(static_cast<std::size_t>(c.atoms), e->atoms.size());
    // The message is due only in a file with alternate locations. For 0 none is expected.
    if (c.location)
      seam.ExpectMessage(std::string("Atoms in alternate locations found - accepted only those "
                                     "designated '") + c.location + "'",
                         "Message");
    seam.ExpectMessage(kNoCell, "Message");
    // The symbol is known but the atoms stay on Cartesian axes, hence the warning and then the
    // offer to convert.
    seam.ExpectMessage(kAxisWarning, "Message");
    seam.ExpectQuestion(kConversion, "", MessageStyle::YesNo, Answer::Yes);
    ASSERT_EQ(1, ReadPdbFile(Fixture(std::string("pdb/") + c.name).c_str()));
    seam.VerifyDone();
    EXPECT_STREQ(c.group, Structures[1].HMSymbol);
    EXPECT_EQ(1, Structures[1].SymmetryOption);

    ASSERT_EQ(c.atoms, ModelState.InputAtomCount);
    double worst = 0.0;
    for (int i = 0; i < c.atoms; ++i) {
      const ExpectedAtom& a = e->atoms[i];
      const InputAtom& atom = inat[0][i];
      SCOPED_TRACE(std::to_string(i) + " " + a.name);
      // The reader's label holds 6 characters, so longer names are compared by their start.
      EXPECT_EQ(a.name.substr(0, 6), atom.Label);
      EXPECT_EQ(a.number, atom.TypeNumber) << a.element;
      // PDB coordinates have three decimals, and the tolerance is one unit of the last.
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], atom.Position[k], 1e-3);
      ASSERT_TRUE(a.hasFractional);
      // fractional n = sum over j of Matrix[j][n] x_j + Vector[n]
      for (int n = 0; n < 3; ++n) {
        // Row n of the file's SCALE records is column n of Matrix, so the sum runs over the first
        // index. Swapping the two would go unnoticed in a cell with a diagonal matrix, but not in
        // these oblique ones.
        double f = ScaleMatrix.Vector[n];
        for (int j = 0; j < 3; ++j) f += ScaleMatrix.Matrix[j][n] * atom.Position[j];
        // Only the largest deviation is kept, so that a wrong matrix gives one failure and not
        // three for each atom.
        worst = std::fmax(worst, std::fabs(f - a.fractional[n]));
      }
    }
    // A matrix entry rounded at the sixth decimal is off by up to 5e-7, which a coordinate of 100
    // turns into 5e-5 in the fraction. Hence a tolerance far wider than that of the product below.
    EXPECT_LT(worst, c.matrixTolerance);
    // The conversion set up is the inverse of the matrix.
    for (int r = 0; r < 3; ++r)
      for (int c2 = 0; c2 < 3; ++c2) {
        double product = 0.0;
        // Both matrices use the same index order, so their plain product must be the unit matrix.
        // It is computed from the rounded entries on both sides, which is why 1e-9 can be asked.
        for (int k = 0; k < 3; ++k) product += ScaleMatrix.Matrix[r][k] * ModelState.TransformMatrix[k][c2];
        EXPECT_NEAR(r == c2 ? 1.0 : 0.0, product, 1e-9) << r << c2;
      }
  }
}

TEST_F(PdbRealFilesTest, AFileWithoutCrystalRecordsAfterOneWithThemIsOfferedNoConversion) {
  // The first import is there to leave a filled ScaleMatrix and a second group behind.
  seam.ExpectMessage(kNoCell, "Message");
  seam.ExpectMessage(kAxisWarning, "Message");
  seam.ExpectQuestion(kConversion, "", MessageStyle::YesNo, Answer::Yes);
  ASSERT_EQ(1, ReadPdbFile(Fixture("pdb/1tii_first1000.pdb").c_str()));
  seam.VerifyDone();

  const ExpectedFile* e = Find("pept.pdb");
  ASSERT_NE(nullptr, e);
  // These two messages are the whole expectation: a question about a conversion here would mean
  // that the matrix of the first file was still in use.
  seam.ExpectMessage(kNoCell, "Message");
  seam.ExpectMessage("Insufficient information to assign symmetry - default P1 will be used",
                     "Message");
  ASSERT_EQ(1, ReadPdbFile(Fixture("pdb/pept.pdb").c_str()));
  seam.VerifyDone();
  // Has to hold before the loop, which indexes the imported atoms by the expected count.
  ASSERT_EQ(static_cast<int>(e->atoms.size()), ModelState.InputAtomCount);
  for (std::size_t i = 0; i < e->atoms.size(); ++i) {
    const ExpectedAtom& a = e->atoms[i];
    const InputAtom& atom = inat[0][i];
    EXPECT_EQ(a.number, atom.TypeNumber) << i;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.xyz[k], atom.Position[k], 1e-3) << i;
  }
}

}  // namespace
