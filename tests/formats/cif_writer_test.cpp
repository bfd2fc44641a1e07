// Written CIF files: read without complaint by gemmi and by cod-tools'
// cif_parse (run as outside programs) with the cell, group and sites of the
// structure, read back by our own reader to the same structure, and the
// structure in memory untouched by the writing.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/cif_reader.h"
#include "formats/cif_writer.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "model/temperature_factors.h"
#include "tests/formats/cif_support.h"
#include "tests/formats/outside_reading.h"
#include "tests/support/command_output.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;
using kxtest::RunCommand;

// Record angles are radians built with this rounded value, so dividing by it gives whole degrees
// back: 1.57079635 * 180 / 3.1415927 is 90.
constexpr double kPi = 3.1415927;

// One expected row of the atom loop. An atom with several occupants gives several of these with
// the same position and uIso; uIso holds the value after conversion to U, whatever kind the atom
// itself carries.
struct WrittenSite {
  std::string label;
  double xyz[3];
  double occupancy;
  double uIso;
  std::string type;
};

class CifWriterTest : public KxTest {
 protected:
  // The base class goes first, then the import formats and the factory settings. The tests that
  // reset the globals midway have to repeat the last two calls themselves.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // Imports `path` (symbols in preference) and answers what it asks.
  void Import(const std::string& path, int symmetrySource = 1) {
    ProgramState.DataSets.SymmetrySource = symmetrySource;
    // A failed ASSERT leaves this helper but not the test that called it, so a caller that cannot
    // go on without a structure has to look at HasFailure().
    ASSERT_EQ(1, ImportCifFile(path.c_str()));
    seam.VerifyDone();
  }

  // Goes through the stream function, so no file name is asked for. The stream is closed before
  // the path is returned, which puts the whole text on disk for the outside programs. After a
  // failed open the path still comes back, with the failure recorded.
  std::string Write(const std::string& name) {
    const std::string path = dir.File(name);
    std::FILE* out = std::fopen(path.c_str(), "w");
    EXPECT_NE(nullptr, out);
    if (!out) return path;
    WriteExportToStream(CifWriterSteps(), WriteCifCore, out);
    std::fclose(out);
    return path;
  }

  kxtest::TempDir dir;
};

// What gemmi and cif_parse make of the written files of three structures,
// and what our reader makes of them.
TEST_F(CifWriterTest, WrittenFilesPassOutsideReadersAndReadBackToTheSameStructure) {
  const std::string samples = std::string(KX_SOURCE_DIR) + "/data/samples/";
  struct Case {
    const char* first;
    std::string second;
    int symmetrySource;  // 1 the table's group of the symbol, 0 the file's own operators
  };
  const Case cases[] = {
      {"rock salt", samples + "rocksalt.cif", 1},
      {"quartz", samples + "quartz.cif", 1},
      {"monoclinic, anisotropic", kxtest::Fixture("cif/cod_2201530_paracetamol_methanol.cif"), 1},
      {"corundum with its own operators", samples + "corundum.cif", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    // The read-back at the end of the previous case leaves its own structure in the globals;
    // starting from a reset keeps the cases independent of their order.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    seam.Clear();
    Import(c.second, c.symmetrySource);
    // Import may have failed in its own ASSERT; the lines below would then index records that were
    // not filled.
    if (HasFailure()) return;
    // Option 1 stands for the table's group of the symbol, 4 for custom operators taken from the
    // file.
    EXPECT_EQ(c.symmetrySource == 1 ? 1 : 4, Structures[0].SymmetryOption);

    // The structure as it stands, to compare with everything below.
    const StructureRecord before = Structures[0];
    const std::vector<InputAtom> atoms(inat[0], inat[0] + ModelState.InputAtomCount);
    const ModelStateRecord modelBefore = ModelState;
    const cif_test::Group group = cif_test::GroupOfRecord(0);
    std::vector<WrittenSite> expected;
    std::vector<std::vector<double>> expectedAniso;
    const bool aniso = AnisoOutputWanted() != 0;
    {
    // The written values are converted with the reciprocal cell that the
    // writer computes.
    ExportModelGuard guard;
    // Has to run before the conversions below. The block closes ahead of Write, so the guard's
    // destructor has run by the time the writer starts its own export and the bytes of ModelState
    // are compared.
    PrepareExport(CifWriterSteps());
    for (int i = 0; i < ModelState.InputAtomCount; ++i) {
      // The result is left in ModelState.ConvertedIso and not returned, so it is copied out before
      // the next conversion is asked for.
      ConvertTempFactor(kIsoU, i);
      const double u = ModelState.ConvertedIso;
      // Six zeros stand for a row without a tensor. They are replaced when anisotropic output is
      // wanted, the atom's own type is none of the three isotropic kinds and the conversion does
      // not answer with a negative value.
      std::vector<double> terms(6, 0.0);
      const int32_t own = inat[0][i].OrtepType;
      if (aniso && own != kIsoB && own != kIsoU && own != kIsoMu && ConvertTempFactor(kAnisoU, i) >= 0)
        terms.assign(ModelState.ConvertedAniso, ModelState.ConvertedAniso + 6);
      // The rows follow atoms and, within an atom, its occupants. The comparison with gemmi's
      // sites goes by index and relies on this order.
      for (int k = 0; k < inat[0][i].OccupantCount; ++k) {
        const SiteOccupant& o = inat[0][i].Occupants[k];
        expected.push_back({o.Label, {inat[0][i].Position[0], inat[0][i].Position[1],
                                      inat[0][i].Position[2]},
                            o.Occupancy, u, o.Element});
        expectedAniso.push_back(terms);
      }
    }
    }
    const std::string path = Write("written.cif");
    // Writing changes nothing in memory.
    EXPECT_EQ(0, std::memcmp(&before, &Structures[0], sizeof before));
    // Stops the test on a changed count, because the comparison of bytes below reads as many atoms
    // from inat[0] as were copied.
    ASSERT_EQ(static_cast<int>(atoms.size()), ModelState.InputAtomCount);
    EXPECT_EQ(0, std::memcmp(atoms.data(), inat[0], atoms.size() * sizeof(InputAtom)));
    EXPECT_EQ(0, std::memcmp(&modelBefore, &ModelState, sizeof modelBefore));

    // cod-tools: parsed without error or warning.
    int status = 0;
    // It closes with a note of the errors it counted, none.
    const std::string codErrors = RunCommand(
        "cif_parse '" + path + "' 2>&1 >/dev/null | grep -v 'NOTE, 0 error(s) encountered'", status);
    // "grep -v" ends with 1 when it lets no line through, which is the good outcome here, so the
    // status says nothing and the text decides.
    status = 0;  // grep's status
    // In the command "2>&1" stands before ">/dev/null": the error stream goes down the pipe and
    // the normal output is dropped. A missing cif_parse also fails here, through the shell's own
    // complaint.
    EXPECT_EQ("", codErrors) << kxtest::ReadWholeFile(path);

    // gemmi: the same cell, group and sites.
    const cif_test::OutsideReading gemmi = cif_test::ReadWithGemmi(path);
    ASSERT_EQ(0, gemmi.status) << gemmi.output << kxtest::ReadWholeFile(path);
    const std::vector<std::string>& ops = gemmi.ops;
    const std::vector<std::string>& hallOps = gemmi.hallOps;
    const std::vector<cif_test::OutsideSite>& sites = gemmi.sites;
    const double* cell = gemmi.cell;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(before.Cell[i], cell[i], 1e-5);
    // The last three cell values are angles, radians in the record and degrees in the file.
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(before.Cell[i] * 180 / kPi, cell[i], 1e-5);
    // Both operator lists are closed before they are compared, so their order and repeated
    // operators make no difference.
    EXPECT_TRUE(cif_test::GroupOfTexts(ops) == group) << cif_test::GroupText(cif_test::GroupOfTexts(ops));
    EXPECT_TRUE(cif_test::GroupOfTexts(hallOps) == group);
    ASSERT_EQ(expected.size(), sites.size());
    for (std::size_t n = 0; n < sites.size(); ++n) {
      SCOPED_TRACE(expected[n].label);
      EXPECT_EQ(expected[n].label, sites[n].label);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(expected[n].xyz[i], sites[n].xyz[i], 1e-6);
      EXPECT_NEAR(expected[n].occupancy, sites[n].occupancy, 1e-6);
      EXPECT_NEAR(expected[n].uIso, sites[n].uIso, 1e-6);
      EXPECT_EQ(expected[n].type, sites[n].type);
      // For rows without a tensor the expected terms are zeros, so a tensor written for an
      // isotropic atom fails here too.
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(expectedAniso[n][k], sites[n].aniso[k], 1e-6);
    }

    // Our own reader: the structure that was written, in both modes.
    for (int mode = 0; mode <= 1; ++mode) {
      SCOPED_TRACE(mode);
      // The reset wipes the structure that was written; from here on the comparison rests on the
      // copies taken earlier: before, atoms and group.
      kxtest::ResetAllGlobals();
      InitImportFormats();
      SetFactoryDefaults();
      seam.Clear();
      Import(path, mode);
      const StructureRecord& s = Structures[0];
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(before.Cell[i], s.Cell[i], 1e-6);
      // With mode 0 the operators come from the file's own list, with mode 1 from its symbol, so
      // this shows that both say the same.
      EXPECT_TRUE(cif_test::GroupOfRecord(0) == group);
      ASSERT_EQ(static_cast<int>(atoms.size()), ModelState.InputAtomCount);
      for (std::size_t i = 0; i < atoms.size(); ++i) {
        const InputAtom& a = inat[0][i];
        EXPECT_STREQ(atoms[i].Label, a.Label);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(atoms[i].Position[k], a.Position[k], 1e-6);
        EXPECT_EQ(atoms[i].OccupantCount, a.OccupantCount);
        EXPECT_NEAR(atoms[i].Occupants[0].Occupancy, a.Occupants[0].Occupancy, 1e-12);
        EXPECT_STREQ(atoms[i].Occupants[0].Element, a.Occupants[0].Element);
        EXPECT_EQ(atoms[i].OrtepType, a.OrtepType);
        // Compares just the factor that the atom's type uses: six terms for kAnisoU, one value for
        // other types from 0 up, and none for a negative type.
        if (a.OrtepType == kAnisoU) {
          for (int k = 0; k < 6; ++k) EXPECT_NEAR(atoms[i].Aniso[k], a.Aniso[k], 1e-12);
        } else if (a.OrtepType >= 0) {
          EXPECT_NEAR(atoms[i].IsoValue, a.IsoValue, 1e-12);
        }
      }
    }
  }
}

// The rows pin down that underscores turn into blanks, that a setting such as ":2" is set off by a
// blank, and that the alternative taken does not depend on its position: "P_21/c = P_1_21/c_1"
// gives its first, "P_21/c = P_1_21/n_1" its second, and the label with three parts its middle
// one.
TEST_F(CifWriterTest, TheHMSymbolIsOneAlternativeOfItsLabel) {
  const std::pair<const char*, const char*> cases[] = {
      {"P_21/c = P_1_21/c_1", "P 21/c"},
      {"P_21/c = P_1_21/n_1", "P 1 21/n 1"},
      {"P_21/c = P_1_1_21/b = P_21/b", "P 1 1 21/b"},
      {"P_2/m = P_1_1_2/m", "P 1 1 2/m"},
      {"C_2/c = C_1_2/c_1", "C 2/c"},
      {"P_n_m_a", "P n m a"},
      {"F_d_-3_m:2", "F d -3 m :2"},
      {"R_-3:H", "R -3 :H"},
      {"P 21 21 21", "P 21 21 21"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, CifHMSymbol(c.first)) << c.first;
}

// The rows show two rules. A value that is complete within eight decimals is kept whole with at
// least five of them: 0.5 gives 0.50000, 0.12345678 stays. A longer one is rounded to five digits
// after its leading zeros, 0.00283333... to 0.0028333, but to no more than eight decimals, so
// 0.00001234567 keeps four digits as 0.00001235. From 1 upwards the rounding is to five decimals.
TEST_F(CifWriterTest, NumbersKeepTheirDigits) {
  const std::pair<double, const char*> cases[] = {
      {1.0, "1.00000"}, {0.5, "0.50000"}, {0.0123456, "0.0123456"}, {0.000012, "0.000012"},
      {-0.0078, "-0.00780"}, {0.12345678, "0.12345678"}, {0.123456789, "0.12346"},
      {0.0028333333333333335, "0.0028333"}, {1.0 / 3.0, "0.33333"},
      {0.00001234567, "0.00001235"}, {-12.3456789, "-12.3456789"}, {-12.345678912, "-12.34568"}};
  for (const auto& c : cases) EXPECT_EQ(c.second, CifNumber(c.first)) << c.first;
}

// The lines that other programs would reject in the plain form: names with
// blanks, empty values, unknown crystal systems; and the rows of occupants.
TEST_F(CifWriterTest, BlockNameValuesAndOccupantRows) {
  // Fe1 and Ni1 stand at the same place and are merged on import, which raises this message; the
  // expectation has to be set before the import.
  seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
  Import(dir.Write("two.cif",
                   "data_x\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
                   "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n"
                   "_symmetry_space_group_name_H-M 'P m -3 m'\n"
                   "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
                   "_atom_site_fract_y\n_atom_site_fract_z\n_atom_site_occupancy\n"
                   "Fe1 Fe 0 0 0 0.123456\nNi1 Ni 0 0 0 0.876544\nO1 O .5 .5 .5 1\n"));
  seam.Clear();
  ASSERT_EQ(2, ModelState.InputAtomCount);  // Fe1 and Ni1 share a site
  ASSERT_EQ(2, inat[0][0].OccupantCount);
  // A case alters the imported structure in the globals, writes it, and names whole lines that the
  // file must or must not hold. The loop undoes the change afterwards.
  struct Case {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> lines;   // lines the file holds
    std::vector<std::string> absent;  // and lines it does not
  };
  // Blanks of a title turn into underscores one by one, so two blanks give two. The long title is
  // cut to 75 characters, which makes 80 with "data_". A "?" takes the place of a value that is
  // empty or not known.
  const Case cases[] = {
      {"title with blanks", [] { std::strcpy(ModelState.Title, "rock salt  x"); },
       {"data_rock_salt__x", "_symmetry_cell_setting     cubic",
        "_symmetry_space_group_name_H-M   'P m -3 m'", "_symmetry_Int_Tables_number   221"},
       {}},
      {"empty title", [] { ModelState.Title[0] = '\0'; }, {"data_Untitled"}, {}},
      {"a long title", [] { std::memset(ModelState.Title, 'T', sizeof ModelState.Title - 1); },
       {"data_" + std::string(75, 'T')}, {}},
      {"unknown crystal system and empty values",
       [] {
         Structures[0].SymmetryOption = 4;  // custom operators: no table symbol to check
         Structures[0].ITNumber = 0;
         Structures[0].CrystalSystem = 8;
         inat[0][1].Occupants[0].Element[0] = '\0';
       },
       {"_symmetry_cell_setting     ?", "    O1       0.500000   0.500000   0.500000 ? 1.00000 ?"},
       {}},
      {"two occupants give two rows at one place",
       [] {},
       {"    Fe1      0.000000   0.000000   0.000000 ? 0.123456 Fe",
        "    Ni1      0.000000   0.000000   0.000000 ? 0.876544 Ni"},
       {}},
      {"one row with Remove multiple occupancies",
       [] { ModelState.ExportOptions.RemoveMultipleOccupancies = 1; },
       {"    Fe1      0.000000   0.000000   0.000000 ? 0.123456 Fe"},
       {"    Ni1      0.000000   0.000000   0.000000 ? 0.876544 Ni"}},
      {"custom operators: written with their copies; a line that is no operator, quoted",
       [] {
         // The one valid line grows to four operators: itself and its inversion (CentreOption 0),
         // both repeated with the body centring (LatticeCentring 6). The second line cannot be
         // parsed and is expected as quoted text, without copies.
         StructureRecord& r = Structures[0];
         r.SymmetryOption = 4;
         r.CentreOption = 0;
         r.LatticeCentring = 6;
         r.LineCount = 2;
         std::strcpy(r.OperatorLines[0], "X, Y, Z");
         std::strcpy(r.OperatorLines[1], "not an operator");
       },
       {"    x,y,z", "    -x,-y,-z", "    x+1/2,y+1/2,z+1/2", "    -x+1/2,-y+1/2,-z+1/2",
        "    'not an operator'"},
       {}},
      {"no anisotropic atom: no anisotropic loop without rows",
       [] { ModelState.ExportOptions.ConvertMode = 3; },  // all anisotropic, but none has a factor
       {"  _atom_site_label"},
       {"  _atom_site_aniso_label"}},
      {"no atoms: no atom loop without rows",
       [] { ModelState.InputAtomCount = 0; },
       {"_cell_angle_gamma   90.000000"},
       {"  _atom_site_label"}},
      {"rhombohedral axes",
       [] {
         // System 4 alone does not ask for this word; the flag for rhombohedral axes is set along
         // with it.
         Structures[0].SymmetryOption = 4;
         Structures[0].ITNumber = 0;
         Structures[0].CrystalSystem = 4;
         Structures[0].RhombohedralAxes = 1;
       },
       {"_symmetry_cell_setting     rhombohedral"}, {}},
      {"the group's crystal system over the cell's: P1 on a cubic cell is triclinic",
       [] {
         // Number and crystal system disagree on purpose: the word expected follows number 1, not
         // system 7.
         Structures[0].SymmetryOption = 4;
         Structures[0].ITNumber = 1;
         Structures[0].CrystalSystem = 7;
       },
       {"_symmetry_cell_setting     triclinic"}, {"_symmetry_cell_setting     cubic"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one import, so record, settings and atoms are kept here and put back after
    // the file is checked.
    const StructureRecord record = Structures[0];
    const ModelStateRecord model = ModelState;
    const std::vector<InputAtom> atoms(inat[0], inat[0] + ModelState.InputAtomCount);
    c.change();
    // The leading line break lets the first line of the file, the "data_" line, be found as a
    // whole line like the others. Matching with both line ends keeps a line from being found as
    // part of a longer one.
    const std::string text = "\n" + kxtest::ReadWholeFile(Write("rules.cif"));
    for (const std::string& line : c.lines)
      EXPECT_NE(std::string::npos, text.find("\n" + line + "\n")) << line << text;
    for (const std::string& line : c.absent)
      EXPECT_EQ(std::string::npos, text.find("\n" + line + "\n")) << line;
    Structures[0] = record;
    ModelState = model;
    std::copy(atoms.begin(), atoms.end(), inat[0]);
  }
}

TEST_F(CifWriterTest, TheFileIsAskedForAndAFailedOpenIsReported) {
  Import(std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif");
  seam.ExpectSaveFile(dir.File("out.cif"));
  WriteCifFile();
  // Position 0: the data block line opens the file, with nothing before it.
  EXPECT_EQ(0u, kxtest::ReadWholeFile(dir.File("out.cif")).find("data_rocksalt\n"));
  ASSERT_FALSE(seam.fileRequests.empty());
  EXPECT_EQ("Write a CIF File", seam.fileRequests.back().title);

  // The folder does not exist, so the open for writing fails and the message has to come from
  // WriteCifFile.
  seam.ExpectSaveFile(dir.File("no/such/folder/out.cif"));
  seam.ExpectMessage("File open failed", "Message");
  WriteCifFile();

  seam.ExpectSaveFile("");  // cancelled: nothing written, nothing said
  WriteCifFile();
}

// A symbol the engine cannot read: both messages, and the file is written
// with the whole group of the structure's lines under the symbol of its
// number, not under the symbol that names no group.
TEST_F(CifWriterTest, ASymbolWithoutMatricesIsReportedAndTheFileWritten) {
  Import(std::string(KX_SOURCE_DIR) + "/data/samples/quartz.cif");
  const cif_test::Group group = cif_test::GroupOfRecord(0);
  ASSERT_EQ(6u, group.size());
  std::strcpy(Structures[0].HMSymbol, "Q 9 9");
  Structures[0].SymbolKind = 0;
  // The symbol is looked up twice, once to get the matrices for the file and once to restore them
  // afterwards. Both look-ups fail, and each is followed by its own message.
  seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
  seam.ExpectMessage("Error getting matrices for CIF output", "Message");
  seam.ExpectMessage("Space-group symbol not found in Int. Tables list", "Message");
  seam.ExpectMessage("Error restoring matrices after CIF output", "Message");
  const std::string text = kxtest::ReadWholeFile(Write("bad_symbol.cif"));
  EXPECT_NE(std::string::npos, text.find("_symmetry_space_group_name_H-M   'P 32 2 1'\n")) << text;
  const std::string header = "loop_\n  _symmetry_equiv_pos_as_xyz\n";
  // The identity has to be the first row right below the loop's header.
  const std::size_t loop = text.find(header + "    x,y,z\n");
  ASSERT_NE(std::string::npos, loop) << text;
  std::istringstream rows(text.substr(loop + header.size()));
  std::vector<std::string> ops;
  // Operator rows are indented by four blanks; the first row that is not ends the list.
  std::string row;
  while (std::getline(rows, row) && row.compare(0, 4, "    ") == 0) ops.push_back(row.substr(4));
  // The count matters beside the comparison of groups: GroupOfTexts closes its input, so a few
  // generators would already give the whole group although rows were left out.
  EXPECT_EQ(6u, ops.size());
  EXPECT_TRUE(cif_test::GroupOfTexts(ops) == group) << text;
}

}  // namespace
