// Every real CIF and mmCIF fixture, read in both symmetry modes of the
// import options, against what gemmi reads from the same file
// (tests/fixtures/cif/expected.txt).
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/cif_reader.h"
#include "formats/structure_file_dialogs.h"
#include "model/structure.h"
#include "tests/formats/cif_support.h"
#include "tests/support/kx_test.h"

namespace {

using cif_test::ExpectedFile;
using kxtest::KxTest;

constexpr double kPi = 3.1415927;

struct Expectation {
  const char* text;
  const char* caption;
  kx::Answer answer;
};

const Expectation kCartesianQuestion = {
    "This file appears to be an mmCIF file with Cartesian coordinates\n"
    "Set up transformation matrix for Cartesian-crystal conversion?",
    "", kx::Answer::No};

// Messages a file brings, by file and symmetry mode (0 operators, 1 symbol).
std::vector<Expectation> MessagesOf(const std::string& file, int block, int mode) {
  // Disordered atoms of the second group are left out, with one word.
  if (file == "openbabel_hashizume.cif" && block == 16)
    return {{"Atoms of disorder groups 2 and above left out: 16", "Message", kx::Answer::Ok}};
  // The tetragonal group does not suit the unit Cartesian axes.
  if (file == "pdb_1a8o.cif")
    return {{"Warning: space group does not match axis type", "Message", kx::Answer::Ok},
            kCartesianQuestion};
  // Without a symbol the operators are checked, and the copies by the
  // inversion are taken out.
  if (file == "smtbx_thpp.cif")  // N3 and C3 share a site
    return {{"Duplicate atoms (multiple occupancies?) are being consolidated", "Message",
             kx::Answer::Ok}};
  if (file == "derived_zinc_no_symbol.cif")
    return {{"Inversion center detected - do you want to remove extra operators?", "",
             kx::Answer::Yes}};
  (void)mode;
  return {};
}

class CifRealFilesTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }
};

// The site of the structure whose occupant carries `label`.
bool FindOccupant(const std::string& label, int& atom, int& occupant) {
  const std::string cut = label.substr(0, sizeof(SiteOccupant::Label) - 1);
  for (int i = 0; i < ModelState.InputAtomCount; ++i)
    for (int k = 0; k < inat[0][i].OccupantCount; ++k)
      if (cut == inat[0][i].Occupants[k].Label) {
        atom = i;
        occupant = k;
        return true;
      }
  return false;
}

void CheckStructure(const ExpectedFile& e, int mode) {
  const StructureRecord& s = Structures[0];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.cell[i], s.Cell[i], 1e-4) << "cell " << i;
  for (int i = 3; i < 6; ++i) EXPECT_NEAR(e.cell[i], s.Cell[i] * 180.0 / kPi, 1e-4) << "cell " << i;

  // The group: the file's operators in operator mode (the symbols when the
  // file has none), the symbols in symbol mode (the operators when it has
  // no symbol).
  const std::vector<std::string>& groupTexts =
      mode == 0 ? (e.operatorsGroup.empty() ? e.symbolGroup : e.operatorsGroup)
                : (e.symbolGroup.empty() ? e.operatorsGroup : e.symbolGroup);
  if (!e.cartesian) {
    const cif_test::Group expected = cif_test::GroupOfTexts(groupTexts);
    const cif_test::Group got = cif_test::GroupOfRecord(0);
    // An H-M symbol without its origin choice may be read as either.
    const bool alternative = mode == 1 && !e.symbolAlternative.empty() &&
                             cif_test::GroupOfTexts(e.symbolAlternative) == got;
    EXPECT_TRUE(expected == got || alternative) << expected.size() << " operators expected, " << got.size()
                                 << " found: " << cif_test::GroupText(got).substr(0, 200)
                                 << "\nlines of the record: " << Structures[0].LineCount
                                 << " HM " << Structures[0].HMSymbol << " Hall "
                                 << Structures[0].HallSymbol;
  } else {
    EXPECT_EQ(8, s.CrystalSystem);
  }

  // Sites: by label in small-molecule files (duplicates become occupants of
  // one site), in file order in the macromolecular one.
  if (e.cartesian) {
    ASSERT_EQ(static_cast<int>(e.sites.size()), ModelState.InputAtomCount);
  }
  for (std::size_t n = 0; n < e.sites.size(); ++n) {
    const cif_test::ExpectedSite& site = e.sites[n];
    SCOPED_TRACE(site.label);
    int atom = static_cast<int>(n), occupant = 0;
    if (!e.cartesian) {
      ASSERT_TRUE(FindOccupant(site.label, atom, occupant));
    }
    const InputAtom& a = inat[0][atom];
    const double tolerance = occupant == 0 ? 1e-5 : ProgramState.MathConstants.PositionTolerance;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(site.xyz[i], a.Position[i], tolerance);
    EXPECT_NEAR(site.occupancy, a.Occupants[occupant].Occupancy, 1e-5);
    if (e.cartesian) {
      EXPECT_EQ(site.label.substr(0, 6), a.Label);
    }
    bool anisotropic = false;
    for (const cif_test::ExpectedAniso& u : e.aniso) {
      if (u.label != site.label || occupant != 0) continue;
      anisotropic = true;
      EXPECT_EQ(8, a.OrtepType);
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(u.u[k], a.Aniso[k], 1e-6) << "U term " << k;
    }
    if (!anisotropic && occupant == 0) {
      EXPECT_EQ(site.isoKind, a.OrtepType);
      if (site.isoKind >= 0) {
        EXPECT_NEAR(site.iso, a.IsoValue, 1e-6);
      }
    }
  }
}

TEST_F(CifRealFilesTest, EveryFileGivesGemmisCellGroupSitesAndTemperatureFactors) {
  const std::vector<ExpectedFile> files = cif_test::LoadExpectedFiles();
  ASSERT_GE(files.size(), 20u);
  for (const ExpectedFile& e : files) {
    for (int mode = 0; mode <= 1; ++mode) {
      SCOPED_TRACE(e.file + " block " + std::to_string(e.block) + " mode " + std::to_string(mode));
      kxtest::ResetAllGlobals();
      InitImportFormats();
      SetFactoryDefaults();
      seam.Clear();
      ProgramState.DataSets.SymmetrySource = mode;
      int chosen = e.block;
      int shown = 0;
      kx::RegisterDialog(kx::kDataSetDialog,
                         [&chosen, &shown](kx::DataSetChooserMembers& m, kx::WindowHandle) {
                           ++shown;
                           m.Chosen = chosen;
                           return 1;
                         });
      for (const Expectation& m : MessagesOf(e.file, e.block, mode))
        seam.ExpectMessage(m.text, m.caption, m.answer);
      ASSERT_EQ(1, ImportCifFile(kxtest::Fixture("cif/" + e.file).c_str()));
      seam.VerifyDone();
      EXPECT_EQ(e.blockCount > 1 ? 1 : 0, shown);  // the chooser, for several blocks only
      CheckStructure(e, mode);
      if (HasFailure()) return;  // one file's report at a time
    }
  }
}

}  // namespace
