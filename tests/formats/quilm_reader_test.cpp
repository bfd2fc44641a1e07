// The QUILM reader: first lines, the keyword variant and its records, and
// numeric files generated at every version branch of the layout, whole, cut
// and with a count raised.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/import_framework.h"
#include "formats/quilm_reader.h"
#include "formats/text_lines.h"
#include "model/structure.h"
#include "tests/formats/quilm_files.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"
#include "tests/formats/import_checks.h"

namespace {

using kxtest::AnsweringSeam;
using kxtest::KxTest;
using kxtest::TempDir;
using quilm_test::NumericFile;

// Runs ImportQuilmFile on short texts, most of them made by the generator or built from the
// keyword sample, and compares what lands in the globals Structures, ModelState and inat. Each
// text goes through Import, which writes it to a temporary file and gathers the messages shown, so
// Shown and the message list speak of the latest import. Since results live in globals, tests that
// import repeatedly call Fresh in between, except the one on cut files, which needs the earlier
// structure to stay. For generated files ExpectGenerated works out from the NumericFile fields
// what the reader should have kept and what it should have left out.
const char* const kReadError = "Error reading file";
const char* const kMolecule = "This structure is drawn by QUILM as a polymer or molecule - may not be suitable as a crystal";

class QuilmReaderTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    Fresh();
  }
  // Static and separate from SetUp so that a test can start over between imports. The reset has to
  // come first, because the two calls after it fill global state again.
  static void Fresh() {
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
  }
  // Imports `content`, every message kept by `answering`.
  int32_t Import(const std::string& content) {
    // Without this, messages of an earlier import in the same test would satisfy Shown or stand at
    // the front of the list.
    answering.messages.clear();
    kx::SetUserSeam(&answering);
    const int32_t result = ImportQuilmFile(dir.Write("test.str", content).c_str());
    // The seam of the base fixture is put back, so `answering` sees nothing but the import itself.
    kx::SetUserSeam(&seam);
    return result;
  }
  // The whole message must be equal; a part of it does not count.
  bool Shown(const std::string& text) const {
    for (const std::string& m : answering.messages)
      if (m == text) return true;
    return false;
  }
  // Reads line i of structure 0. The operator lines are fixed-size fields, hence the size given to
  // FieldText, and blanks around the text are trimmed so that tests can compare the bare operator.
  static std::string Line(int i) {
    return std::string(TrimWhite(FieldText(Structures[0].OperatorLines[i], kOperatorLineSize)));
  }

  // Its address is handed to the program during Import, so it is a member and outlives each call.
  AnsweringSeam answering;
  TempDir dir;
};

// Each row gives a text, the result and the first message. The second row is one letter short of
// QMUNIV and the third is in small letters, and both are refused as too old rather than as
// unreadable.
TEST_F(QuilmReaderTest, TheFirstLineSaysWhichVariant) {
  struct Case {
    std::string text;
    int32_t result;
    const char* message;  // shown first, or empty
  } cases[] = {
      {"", 0, kReadError},
      {"QMUNI\n", 0, "Only V3.0 or later QUILM files can be read"},
      {"qmuniv2\nTITL   x\n", 0, "Only V3.0 or later QUILM files can be read"},
      {"QMUNIV\n", 0, kReadError},                         // numeric: the title line is missing
      {quilm_test::KeywordSample(), 1, ""},                // keyword
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Fresh();
    EXPECT_EQ(c.result, Import(c.text));
    if (*c.message) {
      // An assertion and not an expectation, because front() on an empty list is undefined.
      ASSERT_FALSE(answering.messages.empty());
      EXPECT_EQ(c.message, answering.messages.front());
    }
  }
}

TEST_F(QuilmReaderTest, TheKeywordSampleGivesOneAtomWithItsColours) {
  ASSERT_EQ(1, Import(quilm_test::KeywordSample()));
  EXPECT_EQ("Rock salt", FieldText(ModelState.Title, sizeof ModelState.Title));
  EXPECT_STREQ("F m -3 m", Structures[0].HMSymbol);
  EXPECT_NEAR(5.64, Structures[0].Cell[0], 1e-12);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  const InputAtom& na = inat[0][0];
  EXPECT_STREQ("Na1", na.Label);
  EXPECT_EQ(11, na.TypeNumber);
  EXPECT_DOUBLE_EQ(1.0, na.Radius);
  // The order is rim red, green, blue, then fill red, green, blue, then rim pattern, fill pattern
  // and pen. ExpectGenerated relies on the same order when it looks for the patterns from index 6.
  const int expected[9] = {255, 0, 255, 128, 0, 0, 1, 2, 3};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(expected[i], na.DrawingAttributes[i]) << i;
  EXPECT_EQ(-1, na.OrtepType);
  EXPECT_DOUBLE_EQ(1.0, na.Occupants[0].Occupancy);
}

TEST_F(QuilmReaderTest, KeywordRecords) {
  const std::string sample = quilm_test::KeywordSample();
  // With a vector after it the atom is still one atom, and it has the vector.
  ASSERT_EQ(1, Import(sample + "ATVEC  0.5 0 1 2.5\nATTFS  8 0.01 0.02 0.03 0 0 0\n"));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  // ATVEC holds x, y, z and then the length, so 2.5 is the length and 0.5 the first component. It
  // carries no flag, which therefore stays 0.
  EXPECT_DOUBLE_EQ(2.5, inat[0][0].VectorLength);
  EXPECT_DOUBLE_EQ(0.5, inat[0][0].Vector[0]);
  EXPECT_EQ(0, inat[0][0].VectorFlag);
  EXPECT_EQ(8, inat[0][0].OrtepType);
  EXPECT_DOUBLE_EQ(0.03, inat[0][0].Aniso[2]);
  // This message would appear if the atom had been added once for ATBAS1 and again for the records
  // following it.
  EXPECT_FALSE(Shown("Duplicate atoms (multiple occupancies?) are being consolidated"));

  // An atom without a record after ATBAS1 is not appended; two atoms are two.
  Fresh();
  ASSERT_EQ(1, Import(sample + "ATBAS1 Cl1 17 0.5 0.5 0.5 1.5 0.0\nATBAS1 * 8 0.25 0.25 0.25 1 0\n"
                               "ATTFS  6 1.5 0 0 0 0 0\n"));
  // Na1 and the atom labelled * remain; Cl1 is followed directly by another ATBAS1 and is dropped.
  // The * stands for an empty label, and for factor type 6 the first term, 1.5, becomes the
  // isotropic value.
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("", inat[0][1].Label);
  EXPECT_EQ(8, inat[0][1].TypeNumber);
  EXPECT_EQ(6, inat[0][1].OrtepType);
  EXPECT_DOUBLE_EQ(1.5, inat[0][1].IsoValue);

  // HALL after CNSPG keeps both; SYMI gives the lattice letter after blanks.
  Fresh();
  // Only the part of the sample from ATBAS1 on is reused, so the symmetry and cell come from the
  // records written here. If the sample lost that keyword, substr would throw.
  ASSERT_EQ(1, Import("QMUNIV2\nTITL   t\nGNFP1  5 5 5 90 90 90\nCNSPG  225\nHALL   -F 4 2 3\n"
                      "SYMI   0 0 0 0 5 225 0   F 7\nCPTGPS Oh\nCPTGPI m-3m\n" +
                      sample.substr(sample.find("ATBAS1"))));
  EXPECT_STREQ("225", Structures[0].NumberText);
  EXPECT_STREQ("-F 4 2 3", Structures[0].HallSymbol);
  // 5 is the fifth number of the SYMI record and 225 the sixth; the letter F follows the seventh
  // after extra blanks.
  EXPECT_EQ(5, Structures[0].LatticeCentring);
  EXPECT_STREQ("F", Structures[0].LatticeLetter);
  EXPECT_EQ(225, Structures[0].ITNumber);

  // GNFP1 without numbers gives no cell.
  Fresh();
  ASSERT_EQ(1, Import("QMUNIV2\nTITL   t\nGNFP1\nCSPGP  P 1\n" + sample.substr(sample.find("ATBAS1"))));
  EXPECT_TRUE(Shown("Unit-cell not found - Cartesian axes will be used"));
  // A missing cell does not fail the import: the axes get length 1 and the user is told.
  EXPECT_DOUBLE_EQ(1.0, Structures[0].Cell[0]);

  // SYMXYZ lines are the operators; GNIN1's drawing kind 6 brings the warning.
  Fresh();
  ASSERT_EQ(1, Import("QMUNIV2\nTITL   t\nGNIN1  6 0 1 0 0 0 0 0 0 0\nGNFP1  5 6 7 80 85 95\n"
                      "SYMXYZ X,Y,Z\nSYMXYZ -X,-Y,-Z\nCSPGP  P -1\n" +
                      sample.substr(sample.find("ATBAS1"))));
  EXPECT_TRUE(Shown(kMolecule));
  ASSERT_EQ(2, Structures[0].LineCount);
  EXPECT_EQ("-X,-Y,-Z", Line(1));
}

// The structure of `f` as read back.
void ExpectGenerated(const NumericFile& f) {
  const StructureRecord& s = Structures[0];
  EXPECT_EQ(f.title, FieldText(ModelState.Title, sizeof ModelState.Title));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(f.cell[i], s.Cell[i], 1e-9);
  // The angle is stored in radians, so 101.5 degrees is expected as about 1.7715. It is the one
  // angle of the default cell that differs from 90.
  EXPECT_NEAR(f.cell[4] * ProgramState.MathConstants.DegToRad, s.Cell[4], 1e-9);
  EXPECT_EQ(f.hm, FieldText(s.HMSymbol, sizeof s.HMSymbol));
  // Version 4.499 itself already carries the Hall symbol; for anything lower the field must be
  // empty.
  if (f.version >= 4.499) {
    EXPECT_EQ(f.hall, FieldText(s.HallSymbol, sizeof s.HallSymbol));
  } else {
    EXPECT_EQ("", FieldText(s.HallSymbol, sizeof s.HallSymbol));
  }
  // The default operatorLines are two lines of two operators, each closed by ';', which makes
  // four. A file with other operator texts cannot be checked with this function.
  EXPECT_EQ(4, s.LineCount);
  EXPECT_EQ(4, s.SymmetryOption);
  // Must hold before the loop below indexes inat by the atoms of `f`. A failure here leaves this
  // function but not the test that called it.
  ASSERT_EQ(static_cast<int>(f.atoms.size()), ModelState.InputAtomCount);
  for (std::size_t i = 0; i < f.atoms.size(); ++i) {
    const quilm_test::Atom& e = f.atoms[i];
    const InputAtom& a = inat[0][i];
    SCOPED_TRACE(e.label);
    // Labels are kept to six characters at most.
    EXPECT_EQ(e.label.substr(0, 6), std::string(a.Label));
    EXPECT_EQ(e.type, a.TypeNumber);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(e.xyz[k], a.Position[k]);
    EXPECT_DOUBLE_EQ(e.radius, a.Radius);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(e.patterns[k], a.DrawingAttributes[6 + k]);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(QuilmColour8(e.colours[k]), a.DrawingAttributes[k]);
    // Factors need bit 1 or 2 of F6, a B5 of at most 1 and an F5 of 0. An F6 of 4 has neither bit
    // (4 & 3 is 0), so OrtepType must then be -1.
    const bool factors = (f.f6 & 3) != 0 && f.b5 <= 1 && f.f5 == 0;
    EXPECT_EQ(factors ? e.ortep : -1, a.OrtepType);
    if (factors) {
      for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(e.terms[k], a.Aniso[k]);
    }
    const bool vectors = f.version >= 4.499 && f.u3 != 0 && f.lastStep >= 43;
    if (vectors) {
      EXPECT_DOUBLE_EQ(e.vector[3], a.VectorLength);
      EXPECT_DOUBLE_EQ(e.vector[1], a.Vector[1]);
      // Below 4.799 the flag of the file is always expected; from there on it takes U2 or U5.
      // Version 4.75 with both 0 still gives the atom's own flag, while 4.95 with both 0 gives 1.
      const bool flagged = (f.version > 4.701 && (f.u2 != 0 || f.u5 != 0)) || f.version < 4.799;
      EXPECT_EQ(flagged ? e.vectorFlag : 1, a.VectorFlag);
    }
  }
}

TEST_F(QuilmReaderTest, GeneratedFilesOfEveryVersionReadBack) {
  // The values lie on and around the version limits, such as 4.499 exactly and 4.8 just past
  // 4.799. With three kinds and two F5 values this makes 60 files.
  for (double version : {4.0, 4.099, 4.4, 4.499, 4.75, 4.8, 4.8101, 4.85, 4.93, 4.95}) {
    for (int kind : {0, 3, 6}) {
      for (int f5 : {0, 1}) {
        SCOPED_TRACE("version " + std::to_string(version) + " kind " + std::to_string(kind) + " F5 " +
                     std::to_string(f5));
        Fresh();
        NumericFile f;
        f.version = version;
        f.kind = kind;
        f.f5 = f5;
        f.atoms = quilm_test::SampleAtoms();
        ASSERT_EQ(1, Import(quilm_test::Write(f))) << quilm_test::Write(f);
        ExpectGenerated(f);
        EXPECT_EQ(kind == 6, Shown(kMolecule));
      }
    }
  }
}

TEST_F(QuilmReaderTest, CountsAndFlagsOfTheLayout) {
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas of the table cannot capture anything.
    void (*change)(NumericFile&);
  } cases[] = {
      {"no counted blocks", [](NumericFile& f) { f.a2 = f.a3 = f.a4 = f.a5 = f.a6 = f.a8 = f.a9 = f.b10 = 0; }},
      {"D4 of 3 is taken as 2", [](NumericFile& f) { f.d4 = 3; }},
      {"D4 0 passes the A4 block by", [](NumericFile& f) { f.d4 = 0; }},
      {"E8 not 2 has no extra line", [](NumericFile& f) { f.e8 = 0; }},
      {"no temperature factors", [](NumericFile& f) { f.f6 = 4; }},
      {"B5 above 1 has no temperature factors", [](NumericFile& f) { f.b5 = 2; }},
      {"C3 0", [](NumericFile& f) { f.c3 = 0; }},
      {"without the U2 block", [](NumericFile& f) { f.u2 = 0; f.u5 = 1; }},
      {"without vector flags", [](NumericFile& f) { f.u2 = 0; f.u5 = 0; }},
      {"without vectors", [](NumericFile& f) { f.u3 = 0; }},
      {"drawing kind 9 is 0", [](NumericFile& f) { f.kind = 9; }},
      {"molecule integers", [](NumericFile& f) { f.molecule[1] = 4; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    NumericFile f;
    f.atoms = quilm_test::SampleAtoms();
    c.change(f);
    ASSERT_EQ(1, Import(quilm_test::Write(f)));
    ExpectGenerated(f);
    // No row sets kind 6, so a nonzero molecule integer is the one cause of the warning here.
    EXPECT_EQ(f.molecule[1] != 0, Shown(kMolecule));
  }
  // Without flags, the vectors of version 4.799 on are flagged 1.
  Fresh();
  NumericFile f;
  f.atoms = quilm_test::SampleAtoms();
  // The file is of the default version 4.95, and the second sample atom has flag 2, so reading 1
  // for it shows the default and not its own value.
  f.u2 = f.u5 = 0;
  ASSERT_EQ(1, Import(quilm_test::Write(f)));
  EXPECT_EQ(1, inat[0][1].VectorFlag);
  // Each atom keeps its own flag.
  Fresh();
  f.u2 = 1;
  ASSERT_EQ(1, Import(quilm_test::Write(f)));
  EXPECT_EQ(1, inat[0][0].VectorFlag);
  EXPECT_EQ(2, inat[0][1].VectorFlag);
}

TEST_F(QuilmReaderTest, OperatorTextsAndTheOtherSymmetryFile) {
  NumericFile f;
  f.atoms = quilm_test::SampleAtoms();
  // The first line does not end in ';', so its second operator is lost: one operator from this
  // line and two from the next give three.
  f.operatorLines = {"X,Y,Z;-X,-Y,-Z", "X,1/2-Y,Z;-X,1/2+Y,-Z;"};
  f.d5 = 1;
  ASSERT_EQ(1, Import(quilm_test::Write(f)));
  // The text after the last ';' of a line is dropped.
  ASSERT_EQ(3, Structures[0].LineCount);
  EXPECT_EQ("X,Y,Z", Line(0));
  EXPECT_EQ("X,1/2-Y,Z", Line(1));
  EXPECT_EQ("-X,1/2+Y,-Z", Line(2));
  EXPECT_TRUE(Shown("This file uses Cartesian symmetry, from the file cartesian.sym - this symmetry will be ignored"));
}

TEST_F(QuilmReaderTest, AFileMayEndAfterItsAtomsAndDrawing) {
  NumericFile f;
  f.atoms = quilm_test::SampleAtoms();
  // Step 34 of 44 is the last one written, and the import must still succeed with atoms, cell and
  // title in place.
  f.lastStep = 34;
  ASSERT_EQ(1, Import(quilm_test::Write(f)));
  EXPECT_EQ(2, ModelState.InputAtomCount);
  EXPECT_EQ(f.hm, std::string(Structures[0].HMSymbol));
  EXPECT_NEAR(f.cell[0], Structures[0].Cell[0], 1e-12);
  EXPECT_EQ(f.title, FieldText(ModelState.Title, sizeof ModelState.Title));
}


TEST_F(QuilmReaderTest, CutFilesAndRaisedCountsEndCleanly) {
  NumericFile f;
  f.atoms = quilm_test::SampleAtoms();
  std::vector<std::string> files;
  const std::string whole = quilm_test::Write(f);
  // Cuts the file after each line end in turn, from the first line alone up to the last line end.
  for (std::size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1))
    files.push_back(whole.substr(0, at + 1));
  // One count raised by one: everything after it is read in other places.
  for (int which = 0; which < 12; ++which) {
    // A copy, so that exactly one count is raised in each file. The values 0 to 11 are the ones
    // NumericFile::raised lists.
    NumericFile g = f;
    g.raised = which;
    files.push_back(quilm_test::Write(g));
  }
  // A huge count and then negative ones: neither may crash the reader or leave the model half
  // changed.
  files.push_back("QMUNIV\ntitle\n4.9 2000000000 1 1 1 1 1 1 1 1\n");
  files.push_back("QMUNIV\ntitle\n4.9 -5 -1 -1 -1 -1 -1 -1 -1 -1\n");

  // The user's structure, which a failed import leaves as it was.
  ASSERT_EQ(1, Import(quilm_test::KeywordSample()));
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    // Taken anew for each file. Fresh is not called in this loop, since the point is that an
    // existing structure survives.
    const import_checks::ModelBytes before = import_checks::ModelBytes::Take();
    const int32_t result = Import(files[i]);
    // Either result is allowed, because a shifted or cut file may still make sense to the reader.
    // What is fixed is the state afterwards: no open file, and on 0 an error message and an
    // untouched model.
    ASSERT_TRUE(result == 0 || result == 1);
    EXPECT_EQ(nullptr, ImportFile);
    if (result == 0) {
      EXPECT_EQ(kReadError, answering.messages.empty() ? std::string() : answering.messages.front());
      EXPECT_TRUE(import_checks::ModelBytes::Take() == before);
    } else {
      // A successful import has replaced the structure, so the sample is loaded again for the next
      // file.
      ASSERT_EQ(1, Import(quilm_test::KeywordSample()));
    }
  }
}

}  // namespace

namespace {

// The seeds of the fuzz target are files of the generator and the keyword
// sample; with KX_UPDATE_FIXTURES set the test writes them anew.
TEST_F(QuilmReaderTest, TheFuzzSeedsAreFilesOfTheGenerator) {
  struct Seed {
    const char* name;
    double version;
    int kind;
  } seeds[] = {{"numeric_4.0.str", 4.0, 0}, {"numeric_4.4_kind3.str", 4.4, 3},
               {"numeric_4.75.str", 4.75, 0}, {"numeric_4.95_kind6.str", 4.95, 6}};
  std::vector<std::pair<std::string, std::string>> files;
  for (const Seed& s : seeds) {
    NumericFile f;
    f.version = s.version;
    f.kind = s.kind;
    f.atoms = quilm_test::SampleAtoms();
    files.emplace_back(s.name, quilm_test::Write(f));
  }
  files.emplace_back("keyword_sample.str", quilm_test::KeywordSample() +
                                               "ATVEC  0.5 0 1 2.5\nSYMI   0 0 0 0 5 225 0 F 7\n"
                                               "HALL   -F 4 2 3\nCNSPG  225\nSYMXYZ X,Y,Z\n");
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    const std::string path = kxtest::Fixture("quilm/" + name);
    // Writing comes before the comparison, so an update run compares against what it has just
    // written. In a normal run a change of the generator shows up as a difference from the stored
    // file.
    if (std::getenv("KX_UPDATE_FIXTURES")) {
      std::FILE* out = std::fopen(path.c_str(), "w");
      ASSERT_NE(nullptr, out);
      std::fputs(text.c_str(), out);
      std::fclose(out);
    }
    EXPECT_EQ(text, kxtest::ReadWholeFile(path));
    Fresh();
    // A seed has to be a file the reader accepts.
    EXPECT_EQ(1, Import(text));
  }
}

}  // namespace
