// The GSAS experiment file reader on the drawxtl example file and on small
// files written for each record, and the writer's files read back.
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/cif_reader.h"
#include "formats/gsas_reader.h"
#include "formats/gsas_writer.h"
#include "formats/import_framework.h"
#include "formats/structure_file_dialogs.h"
#include "formats/writer_protocol.h"
#include "model/cell_metric.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/temperature_factors.h"
#include "tests/formats/cif_support.h"
#include "tests/formats/import_checks.h"
#include "tests/formats/refinement_writer_support.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::AnsweringSeam;
using kxtest::KxTest;
using kxtest::TempDir;

// A record padded to 80 columns, with `letter` at index 74 when given.
std::string Record(const std::string& text, char letter = ' ') {
  // A text longer than 80 columns is kept at its full length, since only shorter ones are padded.
  // The padding has to come before the letter: without it index 74 would lie past the end of a
  // short text such as "CRS1  AT  1B  0.012". The line ends in CR LF.
  std::string line = text;
  if (line.size() < 80) line.resize(80, ' ');
  if (letter != ' ') line[74] = letter;
  return line + "\r\n";
}

// Builds the CRSn records of one phase. `atoms` holds two finished records per atom, the A and the
// B one, so NATOM is half its size: {na, 1B record} gives 1. The atom records carry their own CRS
// number, which has to agree with `n`, as it is not filled in here. The group comes last, after
// the atoms.
std::string Phase(int n, const std::string& name, const std::string& cell, const std::string& angles,
                  const std::string& group, const std::vector<std::string>& atoms) {
  const std::string key = "CRS" + std::to_string(n);
  std::string f = Record(key + "    PNAM  " + name) + Record(key + "   NATOM    " + std::to_string(atoms.size() / 2));
  f += Record(key + "  ABC   " + cell) + Record(key + "  ANGLES" + angles);
  for (const std::string& a : atoms) f += a;
  return f + Record(key + "  SG SYM  " + group);
}

// The tests share one global model (ModelState, Structures, inat), so a test that imports several
// times calls Fresh() between the cases.
class GsasTest : public kxtest::RefinementFormatTest {
 protected:
  // Gives back the reader's own result: 1 for a structure read, 0 when the user cancels the
  // chooser.
  int32_t Import(const std::string& content) { return ImportGsasFile(dir.Write("in.exp", content).c_str()); }

  // Replaces the phase chooser by a handler that picks line `chosen`, counted from 1, or cancels
  // with 0. The handler stays registered after this call and keeps the bare pointer `offered`, so
  // the vector has to live until the last import that may call it, or until another handler is
  // registered.
  void ChooseDataSet(int chosen, std::vector<std::string>* offered = nullptr) {
    kx::RegisterDialog(kx::kDataSetDialog, [chosen, offered](kx::DataSetChooserMembers& m, kx::WindowHandle) {
      if (offered) *offered = m.Lines;
      m.Chosen = chosen;
      return chosen > 0 ? 1 : 0;
    });
  }

  // Writes the current model with the GSAS line writer and returns the path of the file, which the
  // tests then read as text or import again.
  std::string WriteCore() { return kxtest::WriteCoreTo(dir.File("out.exp"), WriteGsasLines); }

  // The title is a fixed-size field, so its size goes along to bound the text taken from it.
  static std::string Title() { return FieldText(ModelState.Title, sizeof ModelState.Title); }
  static std::string Symbol() { return FieldText(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol); }
  // The model holds cell angles in radians while the files and the tables here give degrees:
  // 98.3963 is kept as about 1.71734.
  static double Degrees(double radians) { return radians / ProgramState.MathConstants.DegToRad; }
};

TEST_F(GsasTest, TheDrawxtlExampleGivesEachOfItsThreePhases) {
  const std::string file = kxtest::Fixture("gsas/gsas_test.exp");
  struct Case {
    int choice;
    const char* title;
    const char* symbol;
    double cell[6];
    int atoms;
  } cases[] = {
      {1, "Diaspore", "P b n m", {4.398429, 9.415959, 2.842229, 90, 90, 90}, 4},
      {2, "Phase Egg AlSiO3(OH)", "P 21/n", {7.144125, 4.334642, 6.952574, 90, 98.3963, 90}, 7},
      {3, "Stishovite", "P 42/m n m", {4.180524, 4.180524, 2.666645, 90, 90, 90}, 2},
  };
  // The same file is imported three times and only the line picked in the chooser changes, so a
  // difference in the outcome comes from the choice alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Fresh();
    std::vector<std::string> offered;
    ChooseDataSet(c.choice, &offered);
    AnsweringSeam answering;
    kx::SetUserSeam(&answering);
    ASSERT_EQ(1, ImportGsasFile(file.c_str()));
    kx::SetUserSeam(&seam);
    // The chooser's lines carry the place in the list, right-aligned in three columns, then three
    // blanks and the name from the PNAM record.
    EXPECT_EQ((std::vector<std::string>{"  1   Diaspore", "  2   Phase Egg AlSiO3(OH)", "  3   Stishovite"}), offered);
    EXPECT_EQ(c.title, Title());
    EXPECT_EQ(c.symbol, Symbol());
    const StructureRecord& s = Structures[0];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.cell[i], s.Cell[i], 1e-9) << i;
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(c.cell[i], Degrees(s.Cell[i]), 1e-9) << i;
    EXPECT_EQ(c.atoms, ModelState.InputAtomCount);
  }

  // Stishovite (the last case) atom by atom.
  ASSERT_EQ(2, ModelState.InputAtomCount);
  // The model still holds what the last pass of the loop imported, so these checks depend on
  // Stishovite staying the final case.
  const InputAtom& si = inat[0][0];
  EXPECT_STREQ("Si", si.Label);
  EXPECT_EQ(kIsoU, si.OrtepType);
  EXPECT_DOUBLE_EQ(0.01, si.IsoValue);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(0.0, si.Position[i]);
  const InputAtom& o = inat[0][1];
  EXPECT_STREQ("O", o.Label);
  EXPECT_DOUBLE_EQ(0.3061, o.Position[0]);
  EXPECT_DOUBLE_EQ(0.3061, o.Position[1]);
  EXPECT_DOUBLE_EQ(0.0, o.Position[2]);
  EXPECT_DOUBLE_EQ(0.02, o.IsoValue);
  EXPECT_DOUBLE_EQ(1.0, o.Occupants[0].Occupancy);

  // Diaspore's H has occupancy 0 in the file.
  Fresh();
  // Registering anew is also needed because the handler left by the loop points at an `offered`
  // that ended with its pass.
  ChooseDataSet(1);
  AnsweringSeam answering;
  kx::SetUserSeam(&answering);
  ASSERT_EQ(1, ImportGsasFile(file.c_str()));
  kx::SetUserSeam(&seam);
  ASSERT_EQ(4, ModelState.InputAtomCount);
  EXPECT_STREQ("H", inat[0][3].Label);
  // An occupancy of 0 is a value like any other: the atom still counts among the four, and the 0
  // must not be taken for a blank field and turned into 1.
  EXPECT_DOUBLE_EQ(0.0, inat[0][3].Occupants[0].Occupancy);
}

TEST_F(GsasTest, ChoosingTheSecondOfPhasesOneAndThreeUsesOnlyTheCrs3Records) {
  // The label follows the occupancy without a blank, so splitting the record at blanks would give
  // "1.000000NA1" as one piece.
  const std::string na = Record("CRS1  AT  1A  NA        0.000000  0.000000  0.000000  1.000000NA1      4 000");
  const std::string cs = Record("CRS3  AT  1A  CS        0.500000  0.500000  0.500000  1.000000CS1      1 000");
  const std::string file = Phase(1, "Rock salt", "  5.640000  5.640000  5.640000", "   90.0000   90.0000   90.0000",
                                 "F m -3 m", {na, Record("CRS1  AT  1B  0.012", 'I')}) +
                           Phase(3, "Caesium", "  4.100000  4.100000  4.100000", "   90.0000   90.0000   90.0000",
                                 "P m -3 m", {cs, Record("CRS3  AT  1B  0.020", 'I')});
  std::vector<std::string> offered;
  ChooseDataSet(2, &offered);
  ASSERT_EQ(1, Import(file));
  seam.VerifyDone();
  EXPECT_EQ((std::vector<std::string>{"  1   Rock salt", "  2   Caesium"}), offered);
  EXPECT_EQ("Caesium", Title());
  EXPECT_EQ("P m -3 m", Symbol());
  EXPECT_NEAR(4.1, Structures[0].Cell[0], 1e-12);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("CS1", inat[0][0].Label);
  EXPECT_DOUBLE_EQ(0.02, inat[0][0].IsoValue);

  // A cancel in the chooser keeps the structure.
  const import_checks::ModelBytes before = import_checks::ModelBytes::Take();
  // The handler now returns 0, and the import has to give 0 and leave the model byte for byte as
  // the snapshot has it, with Caesium still loaded.
  ChooseDataSet(0);
  EXPECT_EQ(0, Import(file));
  EXPECT_TRUE(before == import_checks::ModelBytes::Take());
}

// The A record stays the same in the four cases and only the B record changes. A B record that
// cannot be used costs the atom its temperature factor, not its place in the list, and the import
// still returns 1.
TEST_F(GsasTest, TheLetterAtIndex74ChoosesTheDisplacementForm) {
  const std::string atom = Record("CRS1  AT  1A  FE        0.100000  0.200000  0.300000  0.500000FE1      8 000");
  struct Case {
    std::string record;
    int32_t type;
    std::array<double, 6> terms;
  } cases[] = {
      // "I" with six numbers: isotropic U, the first number.
      {Record("CRS1  AT  1B  0.011000  0.012000  0.013000  0.001000  0.002000  0.003000", 'I'), kIsoU,
       {0.011, 0, 0, 0, 0, 0}},
      {Record("CRS1  AT  1B  0.011000  0.012000  0.013000  0.001000  0.002000  0.003000", 'A'), kAnisoU,
       {0.011, 0.012, 0.013, 0.001, 0.002, 0.003}},
      // "A" with five numbers: no temperature factor.
      {Record("CRS1  AT  1B  0.011000  0.012000  0.013000  0.001000  0.002000", 'A'), kTempNone, {}},
      // A record whose numbers do not scan.
      {Record("CRS1  AT  1B  garbled", 'I'), kTempNone, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    Fresh();
    // The atom's two records go in as separate strings, which Phase counts as one atom.
    ASSERT_EQ(1, Import(Phase(1, "Iron", "  5.000000  6.000000  7.000000", "   90.0000   90.0000   90.0000", "P m m m",
                              {atom, c.record})));
    ASSERT_EQ(1, ModelState.InputAtomCount);
    const InputAtom& a = inat[0][0];
    EXPECT_EQ(c.type, a.OrtepType);
    if (c.type == kIsoU) EXPECT_DOUBLE_EQ(c.terms[0], a.IsoValue);
    // The six terms are checked for the isotropic form too: the first repeats the U of 0.011 and
    // the other five are 0, so 0.012 and the numbers after it must not be left there. Without a
    // temperature factor the terms are not compared.
    if (c.type != kTempNone)
      for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(c.terms[i], a.Aniso[i]) << i;
    // Occupancy, label and element come from the A record, so they hold in the garbled case as
    // well.
    EXPECT_DOUBLE_EQ(0.5, a.Occupants[0].Occupancy);
    EXPECT_STREQ("FE1", a.Label);
    EXPECT_STREQ("FE", a.Occupants[0].Element);
  }
}

// The M record gives the moment in Cartesian axes, and turning it into cell components needs the
// cell. As ABC and ANGLES stand after the atom here, a conversion made while the M record is read
// would use whatever cell was there before.
TEST_F(GsasTest, AMomentBeforeTheCellRecordsUsesThePhasesCell) {
  // A hexagonal cell; the moment along Cartesian y is (1/2 a* ...) in cell
  // components: with x along a and y in the a-b plane, y = (a + 2 b) / (a sqrt 3).
  const std::string file =
      Record("CRS1    PNAM  Moments") +
      Record("CRS1  AT  1A  MN        0.000000  0.000000  0.000000  1.000000MN1      1 000") +
      Record("CRS1  AT  1B  0.010", 'I') + Record("CRS1  AT  1M   0.00000   3.00000   0.00000  X  X") +
      Record("CRS1  ABC     4.000000  4.000000  6.000000") + Record("CRS1  ANGLES   90.0000   90.0000  120.0000") +
      Record("CRS1  SG SYM  P 6");
  ASSERT_EQ(1, Import(file));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  const InputAtom& a = inat[0][0];
  EXPECT_EQ(1, a.VectorFlag);
  EXPECT_NEAR(3.0, a.VectorLength, 1e-12);
  // With a = 4 and a moment of 3 along y, r = 3 / (4 x 1.73205) = 0.43301, so the vector is
  // (0.43301, 0.86603, 0). Its length comes back as 4 x sqrt(r² + 4r² - 2r²) = 4 x 0.75 = 3, the
  // -2r² being the 120 degree term.
  const double r = 3.0 / (4.0 * std::sqrt(3.0));
  EXPECT_NEAR(r, a.Vector[0], 1e-6);
  EXPECT_NEAR(2 * r, a.Vector[1], 1e-6);
  EXPECT_NEAR(0.0, a.Vector[2], 1e-12);
}

// The count of 2000000000 still fits a signed 32-bit integer, so it reads as a valid number. It
// must serve neither as the number of atoms nor as the size to reserve.
TEST_F(GsasTest, AHugeAtomCountReservesOnlyWhatTheFileHolds) {
  const std::string file = Record("CRS1    PNAM  Big") + Record("CRS1   NATOM 2000000000") +
                           Record("CRS1  ABC     4.000000  4.000000  4.000000") +
                           Record("CRS1  ANGLES   90.0000   90.0000   90.0000") +
                           Record("CRS1  AT  1A  NA        0.000000  0.000000  0.000000  1.000000NA1      1 000") +
                           Record("CRS1  SG SYM  P m -3 m");
  ASSERT_EQ(1, Import(file));
  EXPECT_EQ(1, ModelState.InputAtomCount);
  // The bound is loose on purpose: some spare room beyond the one atom is fine, as long as the
  // capacity does not follow NATOM.
  EXPECT_LT(ModelState.InputAtomCapacity, 100);
}

TEST_F(GsasTest, ThreeOccupantsAreWrittenAsThreeNumberedEntriesWithTheirMoments) {
  AnsweringSeam answering;
  kx::SetUserSeam(&answering);
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif").c_str()));
  kx::SetUserSeam(&seam);
  InputAtom& a = inat[0][0];
  // The imported site is turned by hand into one shared by three elements. Their occupancies add
  // up to 1, and the position stays common to them, so the written entries repeat the same
  // coordinates.
  a.OccupantCount = 3;
  const char* names[] = {"Na", "K", "Rb"};
  const double occupancies[] = {0.5, 0.3, 0.2};
  for (int j = 0; j < 3; ++j) {
    kx::CopyToField(a.Occupants[j].Element, names[j]);
    kx::CopyToField(a.Occupants[j].Label, std::string(names[j]) + "1");
    a.Occupants[j].Occupancy = occupancies[j];
  }
  a.VectorFlag = 1;
  a.Vector[0] = 0.25;  // along a: Cartesian x, 0.25 a = 1.41 angstrom
  // The length deliberately differs from the 1.41 that the vector spans. The file is expected to
  // show 2.00000 along x, so the vector gives only the direction and VectorLength the size.
  a.VectorLength = 2.0;
  // With the option at 0 the site becomes three entries, which with the sample's other atom makes
  // NATOM 4. With 1 only the first occupant is written and NATOM is 2.
  for (int option : {0, 1}) {
    SCOPED_TRACE(option);
    ModelState.ExportOptions.RemoveMultipleOccupancies = option;
    const std::string text = kxtest::ReadWholeFile(WriteCore());
    // Adjacent literals join, so the first entry covers two lines: the A record and the start of
    // its B record. Na keeps its own 0.500000 under both options; the occupancies of the dropped
    // occupants are not added to it.
    const char* const entries[] = {
        "CRS1  AT  1A  Na        0.000000  0.000000  0.000000  0.500000Na1        4 000\n"
        "CRS1  AT  1B  0.",
        "CRS1  AT  2A  K         0.000000  0.000000  0.000000  0.300000K1         4 000\n",
        "CRS1  AT  3A  Rb        0.000000  0.000000  0.000000  0.200000Rb1        4 000\n",
    };
    EXPECT_NE(std::string::npos, text.find(entries[0])) << text;
    // Comparing two truths checks both directions at once: the entry has to be there with option 0
    // and has to be missing with option 1.
    EXPECT_EQ(option == 0, text.find(entries[1]) != std::string::npos) << text;
    EXPECT_EQ(option == 0, text.find(entries[2]) != std::string::npos) << text;
    // The tail shared by the moment records; the entry number goes in front of it. The moment
    // belongs to the site, so it is repeated for its occupants, checked here on entries 1 and 3.
    const std::string moment = "M   2.00000   0.00000   0.00000  X  X     2.000     1.000     1.000\n";
    EXPECT_NE(std::string::npos, text.find("CRS1  AT  1" + moment)) << text;
    EXPECT_EQ(option == 0, text.find("CRS1  AT  3" + moment) != std::string::npos);
    EXPECT_NE(std::string::npos, text.find(option == 0 ? "CRS1   NATOM    4\n" : "CRS1   NATOM    2\n"));
  }
}

// The written lines end in a bare newline and are not padded, unlike those made by Record, so this
// also runs the reader on short lines.
TEST_F(GsasTest, WrittenFilesReadBackToTheSameStructure) {
  const std::string samples = std::string(KX_SOURCE_DIR) + "/data/samples/";
  for (const std::string& file :
       {samples + "rocksalt.cif", samples + "quartz.cif", kxtest::Fixture("cif/cod_1513252_batio3.cif")}) {
    for (bool moment : {false, true}) {
      SCOPED_TRACE(file + (moment ? " with a moment" : ""));
      Fresh();
      ProgramState.DataSets.SymmetrySource = 1;
      AnsweringSeam answering;
      kx::SetUserSeam(&answering);
      ASSERT_EQ(1, ImportCifFile(file.c_str()));
      if (moment) {
        InputAtom& a = inat[0][ModelState.InputAtomCount - 1];
        a.VectorFlag = 1;
        a.Vector[0] = 0.1;
        a.Vector[1] = -0.2;
        a.Vector[2] = 0.3;
        // The components were set by hand, so the length has to be worked out before writing. The
        // reader rebuilds the vector from the written size, and the components return unchanged
        // only if length and vector agree.
        ComputeVectorLengths();
      }
      // Structure and atoms are copied, not referenced, because the import below overwrites both
      // in place.
      const StructureRecord before = Structures[0];
      const std::vector<InputAtom> atoms(inat[0], inat[0] + ModelState.InputAtomCount);
      const std::string group = cif_test::GroupText(cif_test::GroupOfRecord(0));
      // Each atom's U as the writer gives it.
      ReciprocalCell();
      std::vector<ConvertedTempFactor> was(atoms.size());
      for (std::size_t i = 0; i < atoms.size(); ++i) {
        // This has to run before the import, since ConvertTempFactor takes the atom by its index
        // in the current model. Isotropic forms are asked for as U and the others as anisotropic
        // U; the form obtained is the returned value.
        const int32_t form = atoms[i].OrtepType;
        was[i].type = ConvertTempFactor(form == kIsoB || form == kIsoU ? kIsoU : kAnisoU, static_cast<int32_t>(i));
        // The converted numbers sit in fields of ModelState shared by the calls, so they are
        // copied out before the next atom replaces them.
        was[i].iso = ModelState.ConvertedIso;
        for (int k = 0; k < 6; ++k) was[i].aniso[k] = ModelState.ConvertedAniso[k];
      }
      const std::string path = WriteCore();
      ASSERT_EQ(1, ImportGsasFile(path.c_str()));
      kx::SetUserSeam(&seam);

      const StructureRecord& s = Structures[0];
      EXPECT_EQ(FieldText(before.HMSymbol), FieldText(s.HMSymbol));
      EXPECT_EQ(group, cif_test::GroupText(cif_test::GroupOfRecord(0)));
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(before.Cell[i], s.Cell[i], 1e-6);
      // These are radians, so 1e-6 allows about 0.00006 degrees.
      for (int i = 3; i < 6; ++i) EXPECT_NEAR(before.Cell[i], s.Cell[i], 1e-6);
      // Stops the test on a mismatch, because the loop below indexes both lists with the same i.
      ASSERT_EQ(atoms.size(), static_cast<std::size_t>(ModelState.InputAtomCount));
      for (std::size_t i = 0; i < atoms.size(); ++i) {
        const InputAtom& b = atoms[i];
        const InputAtom& a = inat[0][i];
        SCOPED_TRACE(b.Label);
        EXPECT_STREQ(b.Label, a.Label);
        // Coordinates are written with six decimals: 1/3 becomes 0.333333, off by 3.3e-7 and so
        // within the tolerance.
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.Position[k], a.Position[k], 1e-6);
        EXPECT_NEAR(b.Occupants[0].Occupancy, a.Occupants[0].Occupancy, 1e-6);
        if (was[i].type == kAnisoU) {
          EXPECT_EQ(kAnisoU, a.OrtepType);
          for (int k = 0; k < 6; ++k) EXPECT_NEAR(was[i].aniso[k], a.Aniso[k], 1e-6);
        } else {
          EXPECT_EQ(kIsoU, a.OrtepType);
          // An atom that had no U in either form is expected back as isotropic with a U of 0, not
          // as one without a temperature factor.
          EXPECT_NEAR(was[i].type == kIsoU ? was[i].iso : 0.0, a.IsoValue, 1e-6);
        }
        EXPECT_EQ(b.VectorFlag, a.VectorFlag);
        if (b.VectorFlag) {
          // Moments are written with five decimals and go through Cartesian axes and back, hence
          // the wider tolerances here.
          EXPECT_NEAR(b.VectorLength, a.VectorLength, 1e-3);
          for (int k = 0; k < 3; ++k) EXPECT_NEAR(b.Vector[k], a.Vector[k], 1e-4);
        }
      }
    }
  }
}

TEST_F(GsasTest, CutGarbledAndBinaryFilesEndCleanly) {
  // Only the first 6000 characters serve as the text to be spoiled; substr would simply return the
  // whole of a shorter file.
  const std::string file = kxtest::ReadWholeFile(kxtest::Fixture("gsas/gsas_test.exp"));
  import_checks::ExpectCutAndRandomFilesEndCleanly(dir, "cut.exp", file.substr(0, 6000), 97, 30, ImportGsasFile,
                                                   false);
}

TEST_F(GsasTest, TheFileIsAskedForAndAFailedOpenIsReported) {
  kxtest::ExpectFileAskedAndFailedOpenReported(
      seam, dir,
      {WriteGsasFile, "out.exp", "     VERSION    6\n      DESCR  File written by Kelvrix\n", "Write a GSAS File",
       "GSAS Files"});
}

}  // namespace
