/*
 * These tests take a Z-matrix out to text and back, and check the report that pairs it with
 * converted coordinates, all through the shared ZmatrixStore. A test fills the store with Put and
 * Water or has ReadText parse a string, then compares whole file texts or single store fields. The
 * answers to file dialogs and the messages awaited are queued on the seam before the call that
 * needs them. Files go to a temporary folder, which also serves as the program folder.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/base/program_state.h"
#include "tests/support/kx_test.h"
#include "tests/transform/zmatrix_support.h"
#include "transform/zmatrix.h"
#include "transform/zmatrix_file.h"

namespace {

using kxtest::KxTest;

class ZmatrixFileTest : public KxTest {
 protected:
  // The base set-up runs first, then the store gets its arrays, since Put writes into Elements
  // without growing them. The report is written to ProgramFolder, hence its redirection to the
  // temporary folder.
  void SetUp() override {
    KxTest::SetUp();
    InitialiseZmatrixStore();
    std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s",
                  dir.path().c_str());
  }
  // The index i counts from 0, while the atom references count from 1 with 0 for none. Count only
  // rises here: Put(3, ...) after Water makes it 4, and rewriting row 0 leaves it at 4.
  void Put(int i, const char* label, int type, int bond, double distance, int angleAtom,
           double angle, int dihedralAtom, double dihedral) {
    ZmatrixStore.Elements[i] =
        kxtest::ZmatrixRow(label, type, bond, distance, angleAtom, angle, dihedralAtom, dihedral);
    if (ZmatrixStore.Count < i + 1) ZmatrixStore.Count = i + 1;
  }
  void Water() {
    Put(0, "O", 8, 0, 0, 0, 0, 0, 0);
    Put(1, "H1", 1, 1, 0.96, 0, 0, 0, 0);
    Put(2, "H2", 1, 1, 0.96, 2, 104.5, 0, 0);
  }
  // Goes straight to the stream reader, so no file dialog has to be queued. The result is held
  // until the file is closed.
  bool ReadText(const std::string& text) {
    const std::string path = dir.Write("in.zmt", text);
    std::FILE* file = std::fopen(path.c_str(), "r");
    const bool read = ReadZmatrixStream(file, ZmatrixStore);
    std::fclose(file);
    return read;
  }
  kxtest::TempDir dir;
};

TEST_F(ZmatrixFileTest, TheWriterGivesTheElementLinesAndTheOrientation) {
  Water();
  ZmatrixStore.Orientation.Position[0] = 1.5;
  seam.ExpectSaveFile(dir.File("water.zmt"));
  ASSERT_TRUE(WriteZmatrixFile());
  // The type comes last on a line although Put takes it second. The orientation follows as the
  // Position, Vector and Normal triples, the last two still at their defaults.
  EXPECT_EQ(
      " O      0    0.00000 0    0.00000 0    0.00000   8\n"
      " H1     1    0.96000 0    0.00000 0    0.00000   1\n"
      " H2     1    0.96000 2  104.50000 0    0.00000   1\n"
      "\nORIENTATION DATA\n"
      "    1.50000    0.00000    0.00000\n"
      "    1.00000    0.00000    0.00000\n"
      "    0.00000    0.00000   -1.00000\n",
      kxtest::ReadWholeFile(dir.File("water.zmt")));
  EXPECT_EQ("Write a Z-Matrix File", seam.fileRequests.at(0).title);
}

TEST_F(ZmatrixFileTest, AFileReadBackGivesTheSameElementsToFiveDecimals) {
  Water();
  // The values carry more than five decimals: 1.234567 is written as 1.23457, off by 3e-6, and
  // -59.999996 as -60.00000, off by 4e-6, both inside the 5e-6 allowed below.
  Put(3, "CLONGER", 17, 1, 1.234567, 2, 111.111114, 3, -59.999996);
  ZmatrixStore.Orientation = {{0.25, -1.5, 3.0}, {0.0, 0.6, 0.8}, {0.0, -0.8, 0.6}};
  const ZmatrixStoreRecord written = ZmatrixStore;
  seam.ExpectSaveFile(dir.File("m.zmt"));
  ASSERT_TRUE(WriteZmatrixFile());
  // Count and orientation are reset so that the values compared afterwards must come from the
  // file.
  ZmatrixStore.Count = 0;
  ZmatrixStore.Orientation = DefaultZmatrixOrientation();
  seam.ExpectOpenFile(dir.File("m.zmt"));
  ASSERT_TRUE(ReadZmatrixFile());
  ASSERT_EQ(4, ZmatrixStore.Count);
  // The 9 lines are 4 elements, an empty line, the heading and 3 triples.
  EXPECT_EQ(12, ZmatrixStore.Capacity);  // 9 lines, one read more, and 2
  for (int i = 0; i < 4; ++i) {
    const ZmatrixElement& a = written.Elements[i];
    const ZmatrixElement& b = ZmatrixStore.Elements[i];
    EXPECT_STREQ(a.Label, b.Label);
    EXPECT_EQ(a.Type, b.Type);
    EXPECT_EQ(a.BondAtom, b.BondAtom);
    EXPECT_EQ(a.AngleAtom, b.AngleAtom);
    EXPECT_EQ(a.DihedralAtom, b.DihedralAtom);
    EXPECT_NEAR(a.Distance, b.Distance, 5e-6);
    EXPECT_NEAR(a.Angle, b.Angle, 5e-6);
    EXPECT_NEAR(a.Dihedral, b.Dihedral, 5e-6);
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(written.Orientation.Position[k], ZmatrixStore.Orientation.Position[k], 5e-6);
    EXPECT_NEAR(written.Orientation.Vector[k], ZmatrixStore.Orientation.Vector[k], 5e-6);
    EXPECT_NEAR(written.Orientation.Normal[k], ZmatrixStore.Orientation.Normal[k], 5e-6);
  }
}

TEST_F(ZmatrixFileTest, TheReaderTakesSeparatorsEmptyLinesAndLongLabels) {
  ZmatrixStore.Orientation.Vector[1] = 0.5;  // not a default: must be kept
  ASSERT_TRUE(ReadText("C1,0,0,0,0,0,0,6\n\n   \nVERYLONGLABEL;1;1.5;0;0;0;0;6\nN 1 1.1\n"));
  ASSERT_EQ(3, ZmatrixStore.Count);
  EXPECT_STREQ("C1", ZmatrixStore.Elements[0].Label);
  EXPECT_EQ(6, ZmatrixStore.Elements[0].Type);
  EXPECT_STREQ("VERYLON", ZmatrixStore.Elements[1].Label);  // cut to its field
  EXPECT_EQ(1.5, ZmatrixStore.Elements[1].Distance);
  EXPECT_EQ(0, ZmatrixStore.Elements[2].Type);  // fields not given stay cleared
  EXPECT_EQ(1.1, ZmatrixStore.Elements[2].Distance);
  EXPECT_EQ(0.5, ZmatrixStore.Orientation.Vector[1]);  // no orientation section
}

TEST_F(ZmatrixFileTest, AShortOrientationSectionKeepsWhatItDoesNotGive) {
  // The second triple has two numbers, so it is dropped whole: Vector[0] stays 1 although the line
  // gives 0. The third triple is absent.
  ASSERT_TRUE(ReadText("O 0 0 0 0 0 0 8\nORIENTATION DATA\n 1 2 3\n 0 1\n"));
  EXPECT_EQ(1, ZmatrixStore.Count);
  EXPECT_EQ(3.0, ZmatrixStore.Orientation.Position[2]);
  EXPECT_EQ(1.0, ZmatrixStore.Orientation.Vector[0]);   // cut triple: the default stays
  EXPECT_EQ(-1.0, ZmatrixStore.Orientation.Normal[2]);
}

TEST_F(ZmatrixFileTest, FailuresToOpenAreReportedAndChangeNothing) {
  Water();
  seam.ExpectOpenFile(dir.File("missing.zmt")).ExpectMessage("File open failed", "Error");
  EXPECT_FALSE(ReadZmatrixFile());
  EXPECT_EQ(3, ZmatrixStore.Count);
  seam.ExpectSaveFile(dir.File("no/such/folder.zmt")).ExpectMessage("File open failed", "Error");
  EXPECT_FALSE(WriteZmatrixFile());
  // An empty name stands for a cancelled dialog, which gives false with no message queued.
  seam.ExpectOpenFile("");  // cancelled
  EXPECT_FALSE(ReadZmatrixFile());
  EXPECT_EQ(3, ZmatrixStore.Count);
}

TEST_F(ZmatrixFileTest, TheReportListsTheZmatrixAndTheConvertedAtoms) {
  Water();
  std::string path;
  ASSERT_TRUE(WriteZmatAtdFile(path));
  EXPECT_EQ(dir.File("ZMAT.ATD"), path);
  // H2 lies at 0.96 cos 104.5 = -0.24036 and 0.96 sin 104.5 = 0.92942. The type column is one
  // character narrower than in the Z-matrix file.
  EXPECT_EQ(
      "Z-matrix:\n\n"
      " O      0    0.00000 0    0.00000 0    0.00000  8\n"
      " H1     1    0.96000 0    0.00000 0    0.00000  1\n"
      " H2     1    0.96000 2  104.50000 0    0.00000  1\n"
      "\nConverted Cartesian coordinates:\n\n"
      " O         0.00000    0.00000    0.00000  8\n"
      " H1        0.96000    0.00000    0.00000  1\n"
      " H2       -0.24036    0.92942    0.00000  1\n",
      kxtest::ReadWholeFile(path));
}

TEST_F(ZmatrixFileTest, TheReportIsNotWrittenForARefusedZmatrixOrAMissingFolder) {
  Water();
  // Atom 4 does not come before element 3, which is index 2 here; the message counts from 1.
  ZmatrixStore.Elements[2].BondAtom = 4;
  std::string path;
  seam.ExpectMessage("Z-matrix element 3 refers to an atom not before it", "Error");
  EXPECT_FALSE(WriteZmatAtdFile(path));
  // Valid again, so that the next failure can come only from the folder.
  ZmatrixStore.Elements[2].BondAtom = 1;
  std::snprintf(ProgramState.ProgramFolder, sizeof ProgramState.ProgramFolder, "%s/gone",
                dir.path().c_str());
  seam.ExpectMessage("Error opening ZMAT.ATD file", "Error");
  EXPECT_FALSE(WriteZmatAtdFile(path));
}

}  // namespace
