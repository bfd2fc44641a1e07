/*
 * Checks the frame that runs an export: it asks for a path, opens the file, lets a core write its
 * lines, and must leave the model as it was. The fixture builds a small monoclinic structure, and
 * WriteTestLines is a core that makes the frame compute derived values. ModelBytes snapshots taken
 * before and after a run show whether any of the model's memory changed. The last test checks
 * GeneralMultiplicity alone, on symmetry lists written straight into structure 1.
 */
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/writer_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/temperature_factors.h"
#include "model/unit_cell_atoms.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// The three texts come back in the file dialog's request as its title, the default name
// "untitled.tst" and the start of the filter.
const WriterSteps kTestWriter{"Write a Test File", "tst", "Test Files", true, true};

// A core that uses everything the writers may compute: the reciprocal cell,
// the unit-cell multiplicities and converted temperature factors.
void WriteTestLines(std::FILE* out) {
  const int32_t set = ModelState.CurrentSet;
  // Set 1 has its own atom count; the other sets use the input atoms.
  const int32_t count = set == 1 ? ModelState.TransformedAtomCount : ModelState.InputAtomCount;
  std::fprintf(out, "a* %.6f\n", Structures[set].ReciprocalCell[0]);
  for (int32_t i = 0; i < count; ++i) {
    const InputAtom& a = inat[set][i];
    // The call leaves the converted value in ModelState.ConvertedIso, so it stands before the
    // print. Inside the argument list the order of evaluation would not be fixed, and the old
    // value could be printed.
    const int32_t type = ConvertTempFactor(-1, i);
    std::fprintf(out, "%s %d %.4f %d %.6f\n", a.Label, a.CellMultiplicity,
                 SiteOccupationFactor(a, 0, set), type, ModelState.ConvertedIso);
  }
}

std::vector<unsigned char> Bytes(const void* from, std::size_t n) {
  const auto* b = static_cast<const unsigned char*>(from);
  return std::vector<unsigned char>(b, b + n);
}

// Holds raw copies, so a change of any byte counts, also in padding and in unused entries. The
// atom arrays are copied to their capacity, not to the number in use, and unit-cell atoms that are
// not allocated count as empty.
struct ModelBytes {
  std::vector<unsigned char> structures, modelState, atoms, unitCell;
  static ModelBytes Take() {
    return {Bytes(Structures, sizeof Structures), Bytes(&ModelState, sizeof ModelState),
            Bytes(inat[0], sizeof(InputAtom) * ModelState.InputAtomCapacity),
            UnitCellAtoms ? Bytes(UnitCellAtoms, sizeof(UnitCellAtom) * ModelState.UnitCellAtomCapacity)
                          : std::vector<unsigned char>{}};
  }
  bool operator==(const ModelBytes& o) const {
    return structures == o.structures && modelState == o.modelState && atoms == o.atoms &&
           unitCell == o.unitCell;
  }
};

class WriterProtocolTest : public KxTest {
 protected:
  // The structure comes last, since it is added on top of the defaults. The dialog path is the
  // empty temporary directory, where a file written by mistake would be found.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    ProgramState.DialogPath = dir.path();
    MakeStructure();
  }

  // P 1 2/m 1 written as two lines with a centre at the origin,
  // two atoms on centres of symmetry (one of them half occupied), one general.
  static void MakeStructure() {
    ResetStructureForImport(1);
    StructureRecord& s = Structures[0];
    const double r = 3.1415927 / 180.0;
    s.Cell[0] = 4.6;
    s.Cell[1] = 3.0;
    s.Cell[2] = 5.5;
    // The angles are stored in radians.
    s.Cell[3] = s.Cell[5] = 90.0 * r;
    s.Cell[4] = 105.0 * r;
    kx::CopyToField(s.OperatorLines[0], "X,Y,Z; ");
    kx::CopyToField(s.OperatorLines[1], "-X,Y,-Z; ");
    s.LineCount = 2;
    // 0 adds the centre of symmetry to the listed lines, so the two lines stand for four
    // operations.
    s.CentreOption = 0;
    s.LatticeCentring = 1;
    struct AtomCase {
      const char* label;
      double x, y, z, occupancy, iso;
    };
    const AtomCase atoms[] = {{"Ti1", 0, 0, 0, 1.0, 0.01},
                              {"O1", 0.2, 0.3, 0.4, 1.0, 0.02},
                              {"O2", 0.5, 0.5, 0.5, 0.5, 0.015}};
    for (const AtomCase& c : atoms) {
      InputAtom a{};
      kx::CopyToField(a.Label, c.label);
      kx::CopyToField(a.Occupants[0].Label, c.label);
      a.Position[0] = c.x;
      a.Position[1] = c.y;
      a.Position[2] = c.z;
      a.Occupants[0].Occupancy = c.occupancy;
      a.OccupantCount = 1;
      a.IsoValue = c.iso;
      a.OrtepType = kIsoU;
      // Atomic numbers: 22 for the titanium label, 8 for the two oxygens.
      a.TypeNumber = c.label[0] == 'T' ? 22 : 8;
      ASSERT_EQ(1, AddImportedAtom(a, c.label, ""));
    }
    ModelState.TempFactorContent = kContentIsoOnly;
    ModelState.ExportOptions.ConvertMode = 2;
    ModelState.ExportOptions.IsoPreference = 1;  // everything to iso B
    ModelState.CurrentSet = 0;
  }

  kxtest::TempDir dir;
};

TEST_F(WriterProtocolTest, CancelAtTheFileDialogWritesNothing) {
  const ModelBytes before = ModelBytes::Take();
  bool called = false;
  // An empty path is the answer of a cancelled dialog.
  seam.ExpectSaveFile("");
  EXPECT_FALSE(RunWriterProtocol(kTestWriter, [&](std::FILE*) { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(before == ModelBytes::Take());
  ASSERT_EQ(1u, seam.fileRequests.size());
  const kx::FileRequest& r = seam.fileRequests[0];
  EXPECT_TRUE(r.save);
  EXPECT_TRUE(r.overwritePrompt);
  EXPECT_EQ("Write a Test File", r.title);
  EXPECT_EQ("untitled.tst", r.defaultName);
  // Found at 0 means that the filter begins with this text; what follows it is left open.
  EXPECT_EQ(0u, r.filter.find("Test Files (*.tst)|*.tst;"));
}

TEST_F(WriterProtocolTest, AFileThatCannotBeCreatedIsReportedAndNothingIsWritten) {
  bool called = false;
  // The folder does not exist, so opening the file fails after the dialog has given a path. The
  // core must not be called then.
  seam.ExpectSaveFile(dir.File("no-such-folder/out.tst"));
  seam.ExpectMessage("File open failed", "Message");
  EXPECT_FALSE(RunWriterProtocol(kTestWriter, [&](std::FILE*) { called = true; }));
  EXPECT_FALSE(called);
}

// The file holds what the core wrote, the same as a memory stream gets, and
// the model is byte for byte what it was before, although the core used the
// reciprocal cell, regenerated the unit-cell atoms and converted factors.
TEST_F(WriterProtocolTest, TheFileHoldsTheCoresLinesAndTheModelIsLeftAsItWas) {
  const ModelBytes before = ModelBytes::Take();
  InputAtom* const atoms = inat[0];  // windows may hold the array's address
  const std::string path = dir.File("out.tst");
  seam.ExpectSaveFile(path);
  EXPECT_TRUE(RunWriterProtocol(kTestWriter, WriteTestLines));
  const std::string written = kxtest::ReadWholeFile(path);
  EXPECT_TRUE(before == ModelBytes::Take());
  EXPECT_EQ(atoms, inat[0]);

  char* memory = nullptr;
  std::size_t size = 0;
  std::FILE* stream = open_memstream(&memory, &size);
  ASSERT_NE(nullptr, stream);
  WriteExportToStream(kTestWriter, WriteTestLines, stream);
  // The buffer and size of a memory stream are reliable only after a flush or close, so the stream
  // is closed before they are read. The buffer then belongs to the caller, who frees it.
  std::fclose(stream);
  const std::string inMemory(memory, size);
  std::free(memory);
  EXPECT_EQ(written, inMemory);
  EXPECT_TRUE(before == ModelBytes::Take());

  // Multiplicities 1, 4, 1 of a general multiplicity of 4; U 0.02 as B.
  const double b = 8.0 * 3.1415927 * 3.1415927 * 0.02;
  char line[64];
  std::snprintf(line, sizeof line, "O1 4 1.0000 6 %.6f\n", b);
  EXPECT_NE(std::string::npos, written.find("Ti1 1 0.2500 6")) << written;
  EXPECT_NE(std::string::npos, written.find(line)) << written;
  EXPECT_NE(std::string::npos, written.find("O2 1 0.1250 6")) << written;
  // a* is 1 / (a sin beta) = 1 / (4.6 * 0.965926), about 0.22506, and its line comes first.
  EXPECT_EQ(0u, written.find("a* 0.22"));
}

TEST_F(WriterProtocolTest, TheGeneralMultiplicityCountsCentringOnce) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;
    int centre;    // CentreOption
    int centring;  // 1..7 P A B C F I R
    int expected;
  };
  const Case cases[] = {
      {"P1", {"X,Y,Z; "}, 1, 1, 1},
      {"P-1 as one line and the centre", {"X,Y,Z; "}, 0, 1, 2},
      {"P 21/c as two lines and the centre", {"X,Y,Z; ", "-X,1/2+Y,1/2-Z; "}, 0, 1, 4},
      {"C 2/c one line per coset", {"X,Y,Z; ", "-X,Y,1/2-Z; "}, 0, 4, 8},
      {"A centring", {"X,Y,Z; "}, 1, 2, 2},
      {"B centring", {"X,Y,Z; "}, 1, 3, 2},
      {"I centring", {"X,Y,Z; "}, 1, 6, 2},
      {"R centring", {"X,Y,Z; "}, 1, 7, 3},
      {"F centring and the centre", {"X,Y,Z; "}, 0, 5, 8},
      {"I 2 full list that holds the centring copies",
       {"x,y,z", "-x,-y,z", "x+1/2,y+1/2,z+1/2", "-x+1/2,-y+1/2,z+1/2"}, 1, 6, 4},
      {"F full list with the centre as lines",
       {"x,y,z", "-x,-y,-z", "x,y+1/2,z+1/2", "-x,-y+1/2,-z+1/2", "x+1/2,y,z+1/2",
        "-x+1/2,-y,-z+1/2", "x+1/2,y+1/2,z", "-x+1/2,-y+1/2,-z"},
       0, 5, 8},
      {"a line given twice", {"X,Y,Z; ", "X,Y,Z; "}, 1, 1, 1},
      {"lines that are not operators fall back to the count", {"X,Y,Z; ", "rubbish"}, 0, 4, 8},
      {"no lines", {}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StructureRecord& s = Structures[1];
    // The whole table is cleared, so that no line of a longer case before it remains.
    std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
    for (std::size_t i = 0; i < c.lines.size(); ++i) kx::CopyToField(s.OperatorLines[i], c.lines[i]);
    s.LineCount = static_cast<int32_t>(c.lines.size());
    s.CentreOption = c.centre;
    s.LatticeCentring = c.centring;
    EXPECT_EQ(c.expected, GeneralMultiplicity(1));
  }
  // A damaged line count reads no line past the table.
  Structures[1].LineCount = 5000;
  EXPECT_GE(GeneralMultiplicity(1), 1);
  Structures[1].LineCount = -3;
  EXPECT_EQ(1, GeneralMultiplicity(1));
}

}  // namespace
