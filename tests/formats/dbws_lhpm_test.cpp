// The DBWS and LHPM reader on control files built card by card, and the
// writer's files read back through it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/base/dialog_registry.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/cif_reader.h"
#include "formats/dbws_lhpm_reader.h"
#include "formats/dbws_lhpm_writer.h"
#include "formats/export_framework.h"
#include "formats/fdat_reader.h"
#include "formats/import_dispatch.h"
#include "formats/ortep_reader.h"
#include "formats/fortran_input.h"
#include "formats/import_framework.h"
#include "formats/structure_file_dialogs.h"
#include "formats/writer_protocol.h"
#include "model/cell_metric.h"
#include "model/structure.h"
#include "model/temperature_factors.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::KxTest;
using kxtest::TempDir;

// One phase of a control file as ready-made card text. ControlFile copies the strings unchanged,
// so column positions and padding in them reach the reader exactly as a test wrote them. Entry i
// of betas belongs to entry i of atoms.
struct PhaseCards {
  std::string name;
  std::string symbol;
  std::vector<std::string> atoms;   // atom card
  std::vector<std::string> betas;   // its 11.43 card (empty: zeros)
  std::string cell = "  5.6400  5.6400  5.6400 90.0000 90.0000 90.0000";
};

// Six fields of eight columns. Several tests search for this exact text to find where to cut a
// file, so no other card may contain it by accident.
const char* const kZeros6 = "     0.0     0.0     0.0     0.0     0.0     0.0";

// A control file: the cards before the phases, then each phase, as the
// manuals list them (job type 0, profile `profile`).
std::string ControlFile(bool lhpm, const std::vector<PhaseCards>& phases, int count = -1,
                        int profile = 0) {
  char line[80];
  // Fields are four columns wide. With profile 0 and one phase the card is "   0   0   1   0   0
  // 0". A negative count means the true number of phases.
  std::snprintf(line, sizeof line, "   0%4d%4d   0   0   0\n", profile,
                count < 0 ? static_cast<int>(phases.size()) : count);
  // The reader takes its title from the phase name, so this text must not turn up in Title().
  std::string f = "line one is not the title\n";
  f += line;
  f += "0\n0.0\n0\n0\n\n0.0\n0.0\n";
  for (const PhaseCards& p : phases) {
    f += p.name + "\n";
    std::snprintf(line, sizeof line, "%4d\n", static_cast<int>(p.atoms.size()));
    f += line;
    f += p.symbol + "\n";
    for (std::size_t i = 0; i < p.atoms.size(); ++i) {
      f += p.atoms[i] + "\n";
      // Only DBWS has this card of refinement codes: the five zeros line up with x, y, z, B and
      // occupancy of the atom card above.
      if (!lhpm) f += "                     0.0     0.0     0.0     0.0     0.0\n";
      // A betas list shorter than atoms is allowed; atoms past its end, or with an empty entry,
      // get the zeros card.
      f += (i < p.betas.size() && !p.betas[i].empty() ? p.betas[i] : std::string(kZeros6)) + "\n";
      if (!lhpm) f += std::string(kZeros6) + "\n";
    }
    // The two programs place different cards around the cell, so a card added for one format must
    // not shift the other.
    f += lhpm ? "1.0\n1.0\n" + p.cell + "\n0\n0\n" : "1.0\n0.0\n1.0\n0.0\n" + p.cell + "\n\n";
    if (!lhpm) {
      // Eight one-character cards end a DBWS phase. DbwsAsksOnceForTheOldLayout chops the last
      // four off by length, two characters each, so they must stay "0\n" and stay last.
      for (int i = 0; i < 8; ++i) f += "0\n";
    } else {
      // LHPM has two cards for each atom here, then five for the phase. With several phases, a
      // wrong number would make the reader take the next phase's name for one of these.
      for (std::size_t i = 0; i < p.atoms.size(); ++i) f += "0\n0\n";
      f += "0\n0\n0\n0\n0\n";
    }
  }
  return f;
}

// Current layout (label, number, type) and old layout (label, type).
const char* const kNaCurrent = "Na1     0 Na     0.00000 0.00000 0.00000 1.20000 0.02083";
const char* const kClCurrent = "Cl1     0 Cl     0.50000 0.50000 0.50000 0.80000 0.02083";
const char* const kNaOld = "Na1 Na           0.00000 0.00000 0.00000 1.20000 0.02083";

// Name and symbol carry blanks on both sides on purpose: the tests expect "Rock salt phase" and "F
// m -3 m" without them.
PhaseCards RockSalt(const std::string& name = "Rock salt phase") {
  PhaseCards p;
  p.name = "  " + name + "   ";
  p.symbol = " F m -3 m ";
  p.atoms = {kNaCurrent, kClCurrent};
  return p;
}

class DbwsLhpmTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // Returns the reader's result: 1 for an import, 0 for a cancel or an error. The reader's flag is
  // 1 for LHPM, the opposite of WriteLhpmDbwsFile, where 1 means DBWS.
  int32_t Import(bool lhpm, const std::string& content) {
    const std::string path = dir.Write(lhpm ? "in.lhp" : "in.dbw", content);
    return ImportDbwsLhpmFile(lhpm ? 1 : 0, path.c_str());
  }

  // Answers the phase chooser without a window. Phases count from 1, and 0 acts as Cancel. The
  // handler keeps the offered pointer, so that vector must outlive each import that opens the
  // chooser.
  void ChooseDataSet(int chosen, std::vector<std::string>* offered = nullptr) {
    kx::RegisterDialog(kx::kDataSetDialog, [chosen, offered](kx::DataSetChooserMembers& m, kx::WindowHandle) {
      if (offered) *offered = m.Lines;
      m.Chosen = chosen;
      return chosen > 0 ? 1 : 0;
    });
  }

  std::string Title() const { return FieldText(ModelState.Title, sizeof ModelState.Title); }
  std::string Symbol() const { return FieldText(Structures[0].HMSymbol, sizeof Structures[0].HMSymbol); }

  TempDir dir;
};

TEST_F(DbwsLhpmTest, OnePhaseGivesTitleSymbolCellAndAtoms) {
  // SetUp runs once per test, not once per pass, so each pass repeats the reset and set-up.
  // Otherwise the LHPM checks could succeed on atoms left by DBWS.
  for (bool lhpm : {false, true}) {
    SCOPED_TRACE(lhpm ? "LHPM" : "DBWS");
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    ASSERT_EQ(1, Import(lhpm, ControlFile(lhpm, {RockSalt()})));
    seam.VerifyDone();
    EXPECT_EQ("Rock salt phase", Title());
    EXPECT_EQ("F m -3 m", Symbol());
    EXPECT_NEAR(5.64, Structures[0].Cell[0], 1e-12);
    EXPECT_EQ(225, Structures[0].ITNumber);
    ASSERT_EQ(2, ModelState.InputAtomCount);
    EXPECT_STREQ("Na1", inat[0][0].Label);
    EXPECT_STREQ("Na", inat[0][0].Occupants[0].Element);
    EXPECT_STREQ("Cl1", inat[0][1].Label);
    EXPECT_NEAR(0.5, inat[0][1].Position[2], 1e-12);
    EXPECT_EQ(6, inat[0][0].OrtepType);
    EXPECT_NEAR(1.2, inat[0][0].IsoValue, 1e-12);
    // Multiplicity 4 of 192: the site occupation factor 0.02083 is a full site.
    EXPECT_NEAR(1.0, inat[0][0].Occupants[0].Occupancy, 1e-3);
    // A single phase must not leave a list of several data sets behind.
    EXPECT_EQ(0, ProgramState.DataSets.LastIndex > 1);
  }
}

TEST_F(DbwsLhpmTest, BothAtomLayoutsAndTheAnisotropicCard) {
  PhaseCards p = RockSalt();
  // In P 1 the cell may have any edges and angles, and a full site has the occupation factor
  // 1.00000, since its multiplicity is 1 of 1.
  p.symbol = "P 1";
  p.cell = "  5.0000  6.0000  7.0000 80.0000 85.0000 95.0000";
  // Both layouts are mixed within one phase, so the reader has to decide the layout for each atom
  // card, not once for the file.
  p.atoms = {kNaOld,
             "O1      3 O      0.10000 0.20000 0.30000 0.50000 1.00000",
             // Column 9 blank, columns 11 to 14 not: the current layout.
             "O2          O      0.40000 0.20000 0.30000 0.50000 1.00000",
             "C1  C            0.11000 0.22000 0.33000 0.70000 1.00000"};
  p.betas = {"", "  0.0100  0.0000  0.0300  0.0000  0.0000  0.0000",
             "  0.0100  0.0200  0.0300 -0.0010  0.0020  0.0030", ""};
  ASSERT_EQ(1, Import(false, ControlFile(false, {p})));
  ASSERT_EQ(4, ModelState.InputAtomCount);
  const InputAtom* a = inat[0];
  // Old layout: type in columns 5 to 8.
  EXPECT_STREQ("Na1", a[0].Label);
  EXPECT_STREQ("Na", a[0].Occupants[0].Element);
  // A non-zero first and a zero second term: isotropic, B the first.
  EXPECT_STREQ("O1", a[1].Label);
  EXPECT_EQ(6, a[1].OrtepType);
  // The 0.0100 of the 11.43 card wins over the B of 0.50000 on the atom card.
  EXPECT_NEAR(0.01, a[1].IsoValue, 1e-12);
  EXPECT_STREQ("O2", a[2].Label);
  EXPECT_STREQ("O", a[2].Occupants[0].Element);
  EXPECT_NEAR(0.4, a[2].Position[0], 1e-12);
  // Type 0 marks betas and type 6 an isotropic B. Here the second term is 0.0200, so the card
  // counts as anisotropic.
  EXPECT_EQ(0, a[2].OrtepType);
  EXPECT_NEAR(-0.001, a[2].Aniso[3], 1e-12);
  EXPECT_NEAR(0.003, a[2].Aniso[5], 1e-12);
  EXPECT_STREQ("C1", a[3].Label);
  EXPECT_NEAR(0.11, a[3].Position[0], 1e-12);
  EXPECT_NEAR(0.7, a[3].IsoValue, 1e-12);
}

// The second phase differs from its neighbours in symbol, cell and number of atoms, so a value
// picked up from the wrong phase fails a check.
TEST_F(DbwsLhpmTest, ThreePhasesChoosingTheSecond) {
  PhaseCards second = RockSalt("Second phase");
  second.symbol = "P m -3 m";
  second.cell = "  4.1000  4.1000  4.1000 90.0000 90.0000 90.0000";
  second.atoms = {"Cs1     0 Cs     0.00000 0.00000 0.00000 1.00000 0.02083"};
  std::vector<std::string> offered;
  for (bool lhpm : {false, true}) {
    SCOPED_TRACE(lhpm ? "LHPM" : "DBWS");
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    ChooseDataSet(2, &offered);
    ASSERT_EQ(1, Import(lhpm, ControlFile(lhpm, {RockSalt("First"), second, RockSalt("Third")})));
    EXPECT_EQ((std::vector<std::string>{"  1   First", "  2   Second phase", "  3   Third"}), offered);
    EXPECT_EQ("Second phase", Title());
    EXPECT_EQ("P m -3 m", Symbol());
    EXPECT_NEAR(4.1, Structures[0].Cell[0], 1e-12);
    ASSERT_EQ(1, ModelState.InputAtomCount);
    EXPECT_STREQ("Cs1", inat[0][0].Label);
  }
  // Cancel in the chooser: nothing imported, the structure kept.
  ChooseDataSet(0);
  // The structure still loaded is the one from the LHPM pass, the last of the loop.
  EXPECT_EQ(0, Import(false, ControlFile(false, {RockSalt("First"), second})));
  EXPECT_STREQ("Cs1", inat[0][0].Label);
}

TEST_F(DbwsLhpmTest, TwelvePhasesAreCutToTen) {
  std::vector<PhaseCards> phases;
  for (int i = 1; i <= 12; ++i) phases.push_back(RockSalt("P" + std::to_string(i)));
  std::vector<std::string> offered;
  ChooseDataSet(10, &offered);
  // The file really holds all twelve phases and its header says 12, so the message comes from the
  // limit and not from a mismatch.
  seam.ExpectMessage(" Number of phases larger than 10 - excess ignored", "Error");
  ASSERT_EQ(1, Import(true, ControlFile(true, phases)));
  EXPECT_EQ(10u, offered.size());
  EXPECT_EQ("P10", Title());
}

TEST_F(DbwsLhpmTest, ReadErrorsTellTheLine) {
  // The message gives the manual's card number, not the line count in the file. The LHPM file ends
  // right after the first atom card, so the next card wanted is 11.43.
  const std::string full = ControlFile(true, {RockSalt()});
  // Cut inside the first atom's 11.43 card group: the LHPM message.
  const std::size_t at = full.find(kZeros6);
  seam.ExpectMessage("Error reading file - line: 11.430000", "Error");
  EXPECT_EQ(0, Import(true, full.substr(0, at)));
  seam.VerifyDone();

  // A count of background points that the file cannot hold.
  std::string counted = full;
  // The replacement has the same 16 characters, so only the fourth field changes, from 0 to 999,
  // and the columns after it stay in place.
  counted.replace(counted.find("   0   0   1   0"), 16, "   0   0   1 999");
  seam.ExpectMessage("Error reading file - line: 6.000000", "Error");
  EXPECT_EQ(0, Import(true, counted));
  seam.VerifyDone();
  EXPECT_EQ(0, ModelState.InputAtomCount);
}

TEST_F(DbwsLhpmTest, DbwsAsksOnceForTheOldLayout) {
  const char* const question =
      "Error reading file - line: 11.440000 - do you want to try again assuming old (9002) format?";
  std::string file = ControlFile(false, {RockSalt()});
  // The file now ends after the second atom's 11.43 card, which makes 11.44 the first card that
  // can't be read.
  file = file.substr(0, file.rfind(kZeros6));  // the last atom's codes card is missing
  // Cancel: nothing imported.
  seam.ExpectQuestion(question, "", MessageStyle::OkCancel, Answer::Cancel);
  EXPECT_EQ(0, Import(false, file));
  seam.VerifyDone();
  // OK: one more read in the old layout, whose failure ends the import.
  seam.ExpectQuestion(question, "", MessageStyle::OkCancel, Answer::Ok);
  seam.ExpectMessage("Error reading file - line: 11.440000", "Error");
  EXPECT_EQ(0, Import(false, file));
  seam.VerifyDone();
  // Each switch to the busy state has been undone, also after the cancelled import and the failed
  // second read.
  EXPECT_EQ(0, seam.busyOn - seam.busyOff);

  // A file without the cards 11.93 to 11.96 reads in the old layout.
  std::string old = ControlFile(false, {RockSalt()});
  // Each turn removes one "0\n", leaving four of the eight closing cards.
  for (int i = 0; i < 4; ++i) old = old.substr(0, old.size() - 2);
  seam.ExpectQuestion("Error reading file - line: 11.930000 - do you want to try again assuming old (9002) format?",
                      "", MessageStyle::OkCancel, Answer::Ok);
  ASSERT_EQ(1, Import(false, old));
  EXPECT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ("Rock salt phase", Title());
}

TEST_F(DbwsLhpmTest, HostileFilesEndWithAMessage) {
  // This import provides the user's structure that the failing files below must leave alone.
  ASSERT_EQ(1, Import(false, ControlFile(false, {RockSalt()})));
  const std::string good = ControlFile(true, {RockSalt()});
  std::string huge = good;
  huge.replace(huge.find("   2\n"), 5, "9999\n");
  // The 40 characters of the second case are the 26 of line one and 14 of the next card. The
  // shortened card still reads, its missing fields being no error, and the failure comes at card
  // 3.
  const struct {
    std::string file;
    const char* message;  // null: the file imports
  } cases[] = {
      {std::string(), "Error reading file - line: 1.000000"},
      {good.substr(0, 40), "Error reading file - line: 3.000000"},
      // 9999 atoms announced, seven more cards' worth in the file.
      {huge, "Error reading file - line: 11.410000"},
      // A title line of 5000 characters is one card.
      {std::string(5000, '9') + "\n" + good.substr(good.find('\n') + 1), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message ? c.message : "imports");
    if (c.message) seam.ExpectMessage(c.message, "Error");
    EXPECT_EQ(c.message ? 0 : 1, Import(true, c.file));
    seam.VerifyDone();
    // The structure the user had is intact.
    EXPECT_EQ(2, ModelState.InputAtomCount);
    EXPECT_STREQ("Na1", inat[0][0].Label);
    // The Fortran unit must be released after a failure as after a success.
    EXPECT_EQ(nullptr, FortranUnitFile());
  }
}

TEST_F(DbwsLhpmTest, AFileThatCannotBeOpenedIsAnErrorOfEveryFortranReader) {
  ASSERT_EQ(1, Import(false, ControlFile(false, {RockSalt()})));
  // The path is never written, so opening fails before any card is read, and all four readers must
  // report it with the same message.
  for (ImportReaderEntry reader : {&ImportDbwsFile, &ImportLhpmFile, &ImportFdatFile, &ImportOrtepFile}) {
    seam.ExpectMessage("File open failed", "Error");
    EXPECT_EQ(0, reader(dir.File("missing").c_str()));
    seam.VerifyDone();
    EXPECT_EQ(2, ModelState.InputAtomCount);
  }
}

// --- the writer ------------------------------------------------------------

class DbwsLhpmWriterTest : public DbwsLhpmTest {
 protected:
  // Clearing the seam on both sides keeps messages of the CIF import out of the later VerifyDone.
  // A failed ASSERT_EQ leaves only this helper; the calling test goes on.
  void ImportCif(const std::string& path) {
    seam.Clear();
    ASSERT_EQ(1, ImportCifFile(path.c_str()));
    seam.Clear();
  }
  // The save dialog's answer has to be queued before the writer runs. Returns the whole file as
  // text.
  std::string Write(bool dbws) {
    const std::string path = dir.File(dbws ? "out.dbw" : "out.lhp");
    seam.ExpectSaveFile(path);
    WriteLhpmDbwsFile(dbws ? 1 : 0);
    seam.VerifyDone();
    return kxtest::ReadWholeFile(path);
  }
};

TEST_F(DbwsLhpmWriterTest, EightColumnsHoldEveryValue) {
  // Five decimals are wanted, but the width of eight comes first: -123.456 keeps three decimals,
  // 1234567 keeps none, and -1e12 falls back to an exponent.
  const struct {
    double v;
    const char* text;
  } cases[] = {{0.5, " 0.50000"}, {-0.12345, "-0.12345"}, {12.3456789, "12.34568"},
               {-123.456, "-123.456"}, {1234567.0, " 1234567"}, {-1e12, "-1.0e+12"},
               {5.64, " 5.64000"}};
  for (const auto& c : cases) EXPECT_EQ(c.text, EightColumns(c.v, 5)) << c.v;
}

TEST_F(DbwsLhpmWriterTest, RockSaltFileLines) {
  ImportCif(std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif");
  const std::string file = Write(true);
  // A position of 0 pins the text to the start of the file. The seven blank cards take the place
  // of the seven that ControlFile fills with zeros.
  EXPECT_EQ(0u, file.find("DBWS dummy file produced by KELVRIX\n   0   0   1\n\n\n\n\n\n\n\n"));
  EXPECT_NE(std::string::npos, file.find("\n   2\nF m -3 m\n")) << file;
  // A full site of multiplicity 4 in a group of order 192 gives 4/192 = 0.0208333, written with
  // five decimals.
  EXPECT_NE(std::string::npos, file.find(" 0.02083\n")) << file;
  EXPECT_EQ(0u, Write(false).find("LHPM dummy file produced by KELVRIX\n"));
}

TEST_F(DbwsLhpmWriterTest, FilesReadBackToTheStructure) {
  const std::string cif = std::string(KX_SOURCE_DIR) + "/tests/fixtures/cif/";
  const std::string samples = std::string(KX_SOURCE_DIR) + "/data/samples/";
  const std::string files[] = {samples + "rocksalt.cif", samples + "quartz.cif",
                               cif + "cod_1513252_batio3.cif"};
  for (const std::string& path : files) {
    for (bool dbws : {true, false}) {
      for (int mode : {0, 2, 3}) {
        SCOPED_TRACE(path + (dbws ? " DBWS" : " LHPM") + " mode " + std::to_string(mode));
        kxtest::ResetAllGlobals();
        InitImportFormats();
        SetFactoryDefaults();
        ImportCif(path);
        // As the checks below expect, mode 0 keeps each atom's kind of temperature factor, 2 makes
        // them all isotropic and 3 makes them all anisotropic.
        ModelState.ExportOptions.ConvertMode = mode;
        // Everything to compare is copied now, because the reset before reading back wipes the
        // globals.
        const StructureRecord before = Structures[0];
        const int32_t count = ModelState.InputAtomCount;
        std::vector<InputAtom> atoms(inat[0], inat[0] + count);
        std::vector<double> betas, bs;
        // Converting between B and beta needs the reciprocal cell, so it is computed before the
        // loop.
        ReciprocalCell();
        for (int32_t i = 0; i < count; ++i) {
          // ConvertTempFactor leaves its result in ModelState, so each value is copied before the
          // next call. A negative return means no usable factor, and 0.0 is expected instead.
          bs.push_back(ConvertTempFactor(kIsoB, i) >= 0 ? ModelState.ConvertedIso : 0.0);
          ConvertTempFactor(kAnisoBeta, i);
          betas.insert(betas.end(), ModelState.ConvertedAniso, ModelState.ConvertedAniso + 6);
        }
        const std::string file = Write(dbws);

        // Starting from empty globals proves that the values compared come from the written file.
        kxtest::ResetAllGlobals();
        InitImportFormats();
        SetFactoryDefaults();
        ASSERT_EQ(1, ImportDbwsLhpmFile(dbws ? 0 : 1, dir.Write("back", file).c_str())) << file;
        const StructureRecord& after = Structures[0];
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(before.Cell[k], after.Cell[k], 1e-5) << k;
        EXPECT_EQ(FieldText(before.HMSymbol, sizeof before.HMSymbol),
                  FieldText(after.HMSymbol, sizeof after.HMSymbol));
        ASSERT_EQ(count, ModelState.InputAtomCount);
        for (int32_t i = 0; i < count; ++i) {
          const InputAtom& a = inat[0][i];
          SCOPED_TRACE(atoms[i].Label);
          // The atom card has room for four label characters, so longer labels come back cut.
          EXPECT_EQ(std::string(atoms[i].Label).substr(0, 4), a.Label);
          for (int k = 0; k < 3; ++k) EXPECT_NEAR(atoms[i].Position[k], a.Position[k], 1e-5);
          // Rounding to five decimals can be off by 0.000005, which times 192/4 is 0.00024 in the
          // occupancy; hence the wider tolerance.
          EXPECT_NEAR(atoms[i].Occupants[0].Occupancy, a.Occupants[0].Occupancy, 1e-3);
          // An atom without a temperature factor is written with the zeros card.
          const bool aniso = atoms[i].OrtepType >= 0 && mode != 2 &&
                             (mode == 3 || !IsIsotropicTempType(atoms[i].OrtepType));
          // For an anisotropic atom the tolerance of 1e300 switches this check off; its betas are
          // compared instead, six per atom starting at 6 * i.
          EXPECT_NEAR(bs[i], a.IsoValue, aniso ? 1e300 : 1e-5);
          if (aniso) {
            EXPECT_EQ(0, a.OrtepType);
            for (int k = 0; k < 6; ++k) EXPECT_NEAR(betas[6 * i + k], a.Aniso[k], 1e-5) << k;
          } else {
            EXPECT_EQ(6, a.OrtepType);
          }
        }
      }
    }
  }
}

}  // namespace
