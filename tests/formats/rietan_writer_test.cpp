// The RIETAN writer: whole files for two small structures, the temperature
// factor of each form, occupant rows, operators that no row can hold, and
// structures written and read back as a RIETAN user would.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/cif_reader.h"
#include "formats/rietan_reader.h"
#include "formats/rietan_writer.h"
#include "formats/shelx_reader.h"
#include "formats/writer_protocol.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/temperature_factors.h"
#include "tests/formats/cif_support.h"
#include "tests/formats/refinement_writer_support.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kxtest::AnsweringSeam;
using kxtest::KxTest;
using kxtest::TempDir;

// P -1: one line and the centre at the origin; O1 on the centre.
const char* const kPMinus1 =
    "TITL p-1 test\nCELL 0.7 5 6 7 80 85 95\nLATT 1\nSFAC C O\n"
    "C1 1 0.1 0.2 0.3 11.0 0.05\nO1 2 0 0 0 10.5 0.01 0.02 0.03 0 0 0.004\nEND\n";
// C 2: two lines, C centring, no centre; C2 on the twofold axis.
const char* const kC2 =
    "TITL c2 test\nCELL 0.7 9 6 7 90 105 90\nLATT -7\nSYMM -X, Y, -Z\nSFAC C\n"
    "C1 1 0.1 0.2 0.3 11.0 0.02\nC2 1 0 0.3 0 10.5 0.03\nEND\n";

// Structures come in through the SHELX or CIF reader and leave in two ways. Write() goes through
// WriteRietanFile with its save request, which has to be scripted first. WriteCore() runs
// WriteRietanLines alone on a file in the temporary folder and needs no answer for a file name.
// The results are compared with fixture files, searched for single rows, or read back with
// ImportRietanFile, which replaces the structure in the globals, so anything to be compared must
// be copied out before.
class RietanWriterTest : public kxtest::RefinementFormatTest {
 protected:
  // VerifyDone runs inside this helper, so a message that the import is to raise must be expected
  // before the call.
  void ReadShelx(const std::string& text) {
    ASSERT_EQ(1, ImportShelxFile(dir.Write("in.ins", text).c_str()));
    seam.VerifyDone();
  }

  // Writes the current structure through the export steps and returns the file.
  std::string Write() {
    const std::string path = dir.File("out.xyz");
    seam.ExpectSaveFile(path);
    WriteRietanFile();
    seam.VerifyDone();
    return kxtest::ReadWholeFile(path);
  }

  // The core alone on a file, as the export protocol runs it.
  std::string WriteCore(const std::string& name) { return kxtest::WriteCoreTo(dir.File(name), WriteRietanLines); }
};

TEST_F(RietanWriterTest, GoldenFiles) {
  struct Case {
    const char* shelx;
    const char* golden;
  } cases[] = {{kPMinus1, "rietan/p-1.xyz"}, {kC2, "rietan/c2.xyz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.golden);
    Fresh();
    seam.Clear();
    ReadShelx(c.shelx);
    // The comparison covers the whole text, so a change of one blank in a column fails.
    const std::string written = Write();
    EXPECT_EQ(kxtest::ReadWholeFile(kxtest::Fixture(c.golden)), written);
    ASSERT_FALSE(seam.fileRequests.empty());
    const kx::FileRequest& request = seam.fileRequests.back();
    EXPECT_TRUE(request.save);
    EXPECT_EQ("Write a RIETAN File", request.title);
    EXPECT_EQ("untitled.xyz", request.defaultName);
    EXPECT_EQ(0u, request.filter.find("RIETAN Files (*.xyz)|*.xyz")) << request.filter;
  }
  // P -1: the identity once with translations 1, then the inversion twice.
  const std::string pMinus1 = kxtest::ReadWholeFile(kxtest::Fixture("rietan/p-1.xyz"));
  EXPECT_NE(std::string::npos,
            pMinus1.find("  0.0\n"
                         "   1.000000 1 0   1.000000 2 0   1.000000 3 0\n"
                         "   0.000000-1 0   0.000000-2 0   0.000000-3 0\n"
                         "   1.000000-1 0   1.000000-2 0   1.000000-3 0\n"
                         "ENDSYM\n"));
  // C 2: 2 lines x 2 translations, seven rows before ENDSYM.
  const std::string c2 = kxtest::ReadWholeFile(kxtest::Fixture("rietan/c2.xyz"));
  // The 6 is the length of the "  0.0" line with its line break, so the count starts at the first
  // operator row.
  const std::string rows = c2.substr(c2.find("  0.0\n") + 6);
  // Two lines times two translations give four operators. The identity is written once and the
  // other three twice, which makes seven rows, and ENDSYM is the eighth line.
  EXPECT_EQ(8, std::count(rows.begin(), rows.end(), '\n'));
}

// The atoms cover the three situations: isotropic, anisotropic and no factor. Mode 2 turns O1 into
// a B and mode 3 turns C1 into U terms. N1 is written with a B of 1 in every mode, because the
// reader would otherwise find no factor on its row.
TEST_F(RietanWriterTest, TheTemperatureFactorFollowsTheExportForm) {
  // C1 iso U 0.05 (B 3.94784), O1 aniso U, N1 without a factor.
  const char* const shelx =
      "TITL t\nCELL 0.7 5 6 7 80 85 95\nLATT -1\nSFAC C O N\n"
      "C1 1 0.1 0.2 0.3 11.0 0.05\nO1 2 0.4 0.2 0.1 11.0 0.01 0.02 0.03 0.001 0.002 0.003\n"
      "N1 3 0.7 0.2 0.1 11.0\nEND\n";
  struct Case {
    int32_t mode;  // 0 keep, 1 iso/iso aniso/aniso, 2 all iso, 3 all aniso
    int32_t c1, o1;
  } cases[] = {{0, kIsoB, kAnisoU}, {1, kIsoB, kAnisoU}, {2, kIsoB, kIsoB}, {3, kAnisoU, kAnisoU}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Fresh();
    seam.Clear();
    ReadShelx(shelx);
    ModelState.ExportOptions.ConvertMode = c.mode;
    const std::string path = WriteCore("t.xyz");
    if (c.mode == 0) {
      const std::string file = kxtest::ReadWholeFile(path);
      EXPECT_NE(std::string::npos, file.find("           0.3       3.94784\n")) << file;
      // SHELX gives the mixed terms in the order U23, U13, U12, here 0.001, 0.002, 0.003. The
      // RIETAN row has them the other way round, U12, U13, U23, so they appear as 0.003, 0.002,
      // 0.001.
      EXPECT_NE(std::string::npos, file.find("          0.01          0.02          0.03         0.003"
                                             "         0.002         0.001\n"))
          << file;
      EXPECT_NE(std::string::npos, file.find("           0.1             1\n")) << file;
    }
    // Read back: B, U, or B 1 for the atom without a factor.
    seam.ExpectMessage("Insufficient information to assign symmetry - default P1 will be used", "Message");
    ASSERT_EQ(1, ImportRietanFile(path.c_str()));
    seam.VerifyDone();
    EXPECT_EQ(c.c1, inat[0][0].OrtepType);
    EXPECT_EQ(c.o1, inat[0][1].OrtepType);
    EXPECT_EQ(kIsoB, inat[0][2].OrtepType);
    EXPECT_DOUBLE_EQ(1.0, inat[0][2].IsoValue);
    if (c.c1 == kIsoB) {
      // U 0.05 is a B of 3.947842, which the file holds as 3.94784. The tolerance covers the
      // digits lost.
      EXPECT_NEAR(8 * M_PI * M_PI * 0.05, inat[0][0].IsoValue, 1e-5);
    }
    if (c.mode == 0) {
      const double u[6] = {0.01, 0.02, 0.03, 0.003, 0.002, 0.001};
      for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(u[i], inat[0][1].Aniso[i]) << i;
    }
  }
}

TEST_F(RietanWriterTest, OneRowPerOccupantUnlessMultipleOccupanciesAreRemoved) {
  // Both atoms sit on one position and become one atom with two occupants. The message comes
  // during the read, so it is expected ahead of it.
  seam.ExpectMessage("Duplicate atoms (multiple occupancies?) are being consolidated", "Message");
  ReadShelx("TITL t\nCELL 0.7 5 6 7 80 85 95\nLATT -1\nSFAC FE NI\n"
            "FE1 1 0.1 0.2 0.3 10.75\nNI1 2 0.1 0.2 0.3 10.25\nEND\n");
  ASSERT_EQ(1, ModelState.InputAtomCount);
  for (int remove : {0, 1}) {
    SCOPED_TRACE(remove);
    ModelState.ExportOptions.RemoveMultipleOccupancies = remove;
    const std::string file = kxtest::ReadWholeFile(WriteCore("occ.xyz"));
    // The count line is ten times the number of rows: 20 with both occupants, 10 when only the
    // first one, FE1, is kept.
    EXPECT_NE(std::string::npos, file.find(remove ? "ENDCON1\n   10\nFE1 " : "ENDCON1\n   20\nFE1 ")) << file;
    EXPECT_EQ(remove == 0, file.find("\nNI1                 0.25 ") != std::string::npos) << file;
  }
}

// A row of the file has room for two axis codes, so -X+Y+Z with its three axes cannot be written.
// A translation such as 1/3 is no obstacle. UnwritableRietanOperator returns the text of the first
// kind and an empty string when everything fits.
TEST_F(RietanWriterTest, AnOperatorThatNoRowCanHoldEndsTheExportWithoutAFile) {
  ReadShelx(kPMinus1);
  StructureRecord& s = Structures[0];
  struct Case {
    const char* line;
    const char* named;  // the operator the message names, empty when it can be written
  } cases[] = {
      {"-X+Y+Z,Y,Z", "-X+Y+Z,Y,Z"},
      {"-Y,X-Y,Z+1/3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    kx::CopyToField(s.OperatorLines[1], c.line);
    s.LineCount = 2;
    s.CentreOption = 1;
    // The operator line was changed by hand, so the flag is cleared to have the matrices made
    // again from the new text.
    s.MatricesBuilt = 0;
    EXPECT_EQ(c.named, UnwritableRietanOperator(0));
  }
  // The loop ended on the operator that can be written, so the other one is put back before the
  // export is tried.
  kx::CopyToField(s.OperatorLines[1], "-X+Y+Z,Y,Z");
  const std::string path = dir.File("never.xyz");
  seam.ExpectMessage("The operator -X+Y+Z,Y,Z cannot be written to a RIETAN file: each of its rows may hold at "
                     "most two axes, each with +1 or -1",
                     "Message");
  WriteRietanFile();
  seam.VerifyDone();
  // The operators are checked before the user is asked for a file name.
  EXPECT_TRUE(seam.fileRequests.empty());
  EXPECT_EQ(nullptr, std::fopen(path.c_str(), "r"));
}

// The values of a structure that a round trip must keep.
struct Kept {
  double cell[6];
  cif_test::Group group;
  std::vector<std::string> labels;
  std::vector<std::array<double, 3>> positions;
  std::vector<double> occupancies;
  std::vector<int32_t> forms;                 // kIsoB, kAnisoU or -1
  std::vector<std::array<double, 6>> factors;  // B in [0], or the six U terms
};

// What the writer writes of structure 0: the factors in the form the export
// options give each atom.
Kept KeepStructure() {
  Kept k{};
  for (int i = 0; i < 6; ++i) k.cell[i] = Structures[0].Cell[i];
  k.group = cif_test::GroupOfRecord(0);
  ExportModelGuard guard;
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  PrepareExport(steps);
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i) {
    const InputAtom& a = inat[0][i];
    k.labels.push_back(a.Occupants[0].Label);
    k.positions.push_back({a.Position[0], a.Position[1], a.Position[2]});
    k.occupancies.push_back(a.Occupants[0].Occupancy);
    std::array<double, 6> f{};
    // The call with -1 tells which form the export options give the atom, negative for none. The
    // second call, with kAnisoU or kIsoB, brings every other form down to one of these two, so
    // that structures from different sources compare.
    int32_t form = ConvertTempFactor(-1, i);
    if (form >= 0 && !IsIsotropicTempType(form)) {
      form = ConvertTempFactor(kAnisoU, i);
      // The converted values lie in ModelState and the next atom's conversion writes over them, so
      // they are copied at once.
      for (int t = 0; t < 6; ++t) f[t] = ModelState.ConvertedAniso[t];
    } else if (form >= 0) {
      form = ConvertTempFactor(kIsoB, i);
      f[0] = ModelState.ConvertedIso;
    }
    k.forms.push_back(form);
    k.factors.push_back(f);
  }
  return k;
}

// The file lists every operator in full, and the reader offers to take centring and inversion out
// of the list. With Yes they become options of the record. With No both options are 1 and the
// operators stay in the list. Either way the group, the atoms and their factors must be those that
// were written.
TEST_F(RietanWriterTest, StructuresReadBackWithTheCentringAndInversionQuestionsAnsweredEitherWay) {
  const std::string samples = std::string(KX_SOURCE_DIR) + "/data/samples/";
  struct Case {
    std::string file;
    int32_t centring, centre;  // with the questions answered Yes
  } cases[] = {{samples + "rocksalt.cif", 5, 0},
               {samples + "quartz.cif", 1, 1},
               {samples + "corundum.cif", 7, 0},
               {kxtest::Fixture("cif/cod_1513252_batio3.cif"), 1, 1}};
  for (const Case& c : cases) {
    const std::string& file = c.file;
    for (Answer answer : {Answer::Yes, Answer::No}) {
      SCOPED_TRACE(file + (answer == Answer::Yes ? " Yes" : " No"));
      Fresh();
      std::vector<std::string> questions;
      AnsweringSeam answering([&questions, answer](const std::string& text) {
        questions.push_back(text);
        return answer;
      });
      kx::SetUserSeam(&answering);
      // Set after Fresh, which resets the globals, and before the import that follows.
      ProgramState.DataSets.SymmetrySource = 1;
      ASSERT_EQ(1, ImportCifFile(file.c_str()));
      const Kept before = KeepStructure();
      const std::string path = WriteCore("round.xyz");
      // Questions asked by the CIF import are dropped, so the check below sees only those of the
      // RIETAN reader.
      questions.clear();
      ASSERT_EQ(1, ImportRietanFile(path.c_str()));
      kx::SetUserSeam(&seam);

      // The questions of the reader are those of the centring and the inversion.
      for (const std::string& q : questions)
        EXPECT_TRUE(q.find("centering detected") != std::string::npos || q.find("Inversion center") != std::string::npos)
            << q;
      const StructureRecord& s = Structures[0];
      EXPECT_EQ(4, s.SymmetryOption);
      EXPECT_EQ(answer == Answer::Yes ? c.centring : 1, s.LatticeCentring);
      EXPECT_EQ(answer == Answer::Yes ? c.centre : 1, s.CentreOption);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(before.cell[i], s.Cell[i], 1e-5 * before.cell[i]) << i;
      // Lengths lose digits in the file, but angles do not change here: the reader draws cosines
      // near 0 and -0.5 to exactly 90 and 120 degrees.
      for (int i = 3; i < 6; ++i) EXPECT_DOUBLE_EQ(before.cell[i], s.Cell[i]) << i;
      EXPECT_EQ(cif_test::GroupText(before.group), cif_test::GroupText(cif_test::GroupOfRecord(0)));

      const Kept after = KeepStructure();
      ASSERT_EQ(before.labels.size(), after.labels.size());
      for (std::size_t i = 0; i < before.labels.size(); ++i) {
        SCOPED_TRACE(before.labels[i]);
        EXPECT_EQ(before.labels[i], after.labels[i]);
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(before.positions[i][j], after.positions[i][j], 1e-5);
        EXPECT_NEAR(before.occupancies[i], after.occupancies[i], 1e-5);
        EXPECT_EQ(before.forms[i] < 0 ? kIsoB : before.forms[i], inat[0][i].OrtepType);
        // B is 8 pi squared, about 79, times U, so its rounding error in the file is larger too
        // and gets the wider tolerance.
        const double scale = before.forms[i] == kAnisoU ? 1e-5 : 1e-4;
        // An atom that had no factor comes back with the B of 1 the writer gave it, so there is no
        // earlier value to compare.
        if (before.forms[i] < 0) {
          EXPECT_DOUBLE_EQ(1.0, inat[0][i].IsoValue);
        } else {
          for (int t = 0; t < 6; ++t) EXPECT_NEAR(before.factors[i][t], after.factors[i][t], scale) << t;
        }
      }
    }
  }
}

// The occupancy column holds the multiplicity of the site times the occupancy, divided by the
// order of the group. An atom on a general position therefore shows its plain occupancy, while one
// on a special position shows a smaller number.
TEST_F(RietanWriterTest, RockSaltsSitesAreWrittenOverTheOrderOfTheGroup) {
  ProgramState.DataSets.SymmetrySource = 1;
  AnsweringSeam answering;
  kx::SetUserSeam(&answering);
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif").c_str()));
  const std::string file = kxtest::ReadWholeFile(WriteCore("nacl.xyz"));
  kx::SetUserSeam(&seam);
  // Na1 on 4a of F m -3 m: 4 x 1.0 / 192.
  EXPECT_NE(std::string::npos, file.find("Na1            0.0208333             0             0             0             1\n"))
      << file;
  // 192 operators: the identity once, 191 twice.
  const std::string rows = file.substr(file.find("  0.0\n") + 6);
  // That is 1 + 382 operator rows and the ENDSYM line, 384 line breaks in all.
  EXPECT_EQ(1 + 2 * 191 + 1, std::count(rows.begin(), rows.end(), '\n'));
}

}  // namespace
