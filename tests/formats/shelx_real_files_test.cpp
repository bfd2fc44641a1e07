// Real SHELX files (tests/fixtures/shelx, see SOURCES.md there) read as an
// independent reader reads them (expected.txt, made by
// tools/gen_shelx_expected.py), and written back by the SHELX writer.
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/shelx_reader.h"
#include "formats/shelx_writer.h"
#include "formats/writer_protocol.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "tests/support/expected_files.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::Fixture;
using kxtest::KxTest;

struct ExpectedAtom {
  std::string label;
  double site[3];
  double occupancy;
  bool aniso;
  double u[6];   // iso: u[0]; aniso: U11 U22 U33 U12 U13 U23
};

struct ExpectedFile {
  std::string name;
  double cell[6];
  int order = 0, centric = 0, number = 0;
  std::string lattice;
  std::vector<ExpectedAtom> atoms;
};

std::vector<ExpectedFile> ReadExpected() {
  return kxtest::ReadExpectedFiles<ExpectedFile>(
      Fixture("shelx/expected.txt"), [](const std::string& key, std::istream& words, ExpectedFile& f) {
        if (key == "cell") {
          for (double& v : f.cell) words >> v;
        } else if (key == "group") {
          words >> f.order >> f.centric >> f.lattice >> f.number;
        } else if (key == "atom") {
          ExpectedAtom a{};
          std::string kind;
          words >> a.label >> a.site[0] >> a.site[1] >> a.site[2] >> a.occupancy >> kind;
          a.aniso = kind == "aniso";
          for (int i = 0; i < (a.aniso ? 6 : 1); ++i) words >> a.u[i];
          f.atoms.push_back(a);
        }
      });
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Every occupant of the input structure by its label: its atom and number.
std::map<std::string, std::pair<const InputAtom*, int>> OccupantsByLabel() {
  std::map<std::string, std::pair<const InputAtom*, int>> out;
  for (int32_t i = 0; i < ModelState.InputAtomCount; ++i)
    for (int32_t j = 0; j < inat[0][i].OccupantCount; ++j)
      out[Upper(FieldText(inat[0][i].Occupants[j].Label, 8))] = {&inat[0][i], j};
  return out;
}

// Compares the input structure with what the independent reader found.
// `occupancyTolerance` allows for the decimals of a written file.
void ExpectSameStructure(const ExpectedFile& e, double tolerance, double occupancyTolerance) {
  const StructureRecord& s = Structures[0];
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.cell[i], s.Cell[i], 1e-6);
  for (int i = 3; i < 6; ++i)
    EXPECT_NEAR(e.cell[i], s.Cell[i] / ProgramState.MathConstants.DegToRad, 1e-4);
  EXPECT_EQ(e.order, GeneralMultiplicity(0));
  EXPECT_EQ(e.centric, s.CentreOption == 0 ? 1 : 0);
  EXPECT_EQ(e.lattice, FieldText(s.LatticeLetter, sizeof s.LatticeLetter));
  EXPECT_EQ(e.number, s.ITNumber);

  const auto ours = OccupantsByLabel();
  ASSERT_EQ(e.atoms.size(), ours.size());
  for (const ExpectedAtom& a : e.atoms) {
    SCOPED_TRACE(a.label);
    auto found = ours.find(a.label);
    ASSERT_NE(ours.end(), found);
    const InputAtom& atom = *found->second.first;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(a.site[i], atom.Position[i], tolerance);
    EXPECT_NEAR(a.occupancy, atom.Occupants[found->second.second].Occupancy,
                occupancyTolerance);
    if (a.aniso) {
      ASSERT_EQ(8, atom.OrtepType);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(a.u[i], atom.Aniso[i], tolerance) << i;
    } else {
      ASSERT_EQ(10, atom.OrtepType);
      // A negative U (riding on the atom before) is kept as the file gives it.
      if (atom.IsoValue >= 0) {
        EXPECT_NEAR(a.u[0], atom.IsoValue, tolerance);
      }
    }
  }
}

class ShelxRealFilesTest : public kxtest::ExpectedFilesTest<ExpectedFile> {
 protected:
  std::vector<ExpectedFile> Read() const override { return ReadExpected(); }
};

const char* const kMerged = "Duplicate atoms (multiple occupancies?) are being consolidated";

TEST_F(ShelxRealFilesTest, ReadAsTheIndependentReaderReadsThem) {
  struct Case {
    const char* name;
    bool merges;   // two atoms of the file share one site
    bool p1InMonoclinicCell;
  } cases[] = {{"thpp.ins", true, false},
               {"sucrose_p1.res", false, true},
               {"special_positions.ins", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    const ExpectedFile* e = Find(c.name);
    ASSERT_NE(nullptr, e);
    if (c.merges) seam.ExpectMessage(kMerged, "Message");
    if (c.p1InMonoclinicCell) seam.ExpectMessage("Warning: space group does not match axis type", "Message");
    ASSERT_EQ(1, ImportShelxFile(Fixture(std::string("shelx/") + c.name).c_str()));
    ExpectSameStructure(*e, 1e-6, 1e-6);
    seam.VerifyDone();
  }
}

TEST_F(ShelxRealFilesTest, WrittenFileReadsBackToTheSameStructure) {
  struct Case {
    const char* source;
    const char* written;   // the writer's file, as the independent reader was given it
    bool merges;
  } cases[] = {{"thpp.ins", "thpp_written.ins", true},
               {"special_positions.ins", "special_positions_written.ins", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    if (c.merges) seam.ExpectMessage(kMerged, "Message");
    ASSERT_EQ(1, ImportShelxFile(Fixture(std::string("shelx/") + c.source).c_str()));

    kxtest::TempDir dir;
    const std::string path = dir.File("written.ins");
    seam.ExpectSaveFile(path);
    seam.ExpectQuestion("Do you want to write an SFAC line, with new scattering numbers?", "",
                        MessageStyle::YesNo, Answer::Yes);
    WriteShelxFile();
    seam.VerifyDone();
    EXPECT_EQ(kxtest::ReadWholeFile(Fixture(std::string("shelx/") + c.written)),
              kxtest::ReadWholeFile(path));

    // Read back: the file ends with END.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    if (c.merges) seam.ExpectMessage(kMerged, "Message");
    ASSERT_EQ(1, ImportShelxFile(path.c_str()));
    const ExpectedFile* original = Find(c.source);
    const ExpectedFile* written = Find(c.written);
    ASSERT_NE(nullptr, original);
    ASSERT_NE(nullptr, written);
    // Ours and the independent reader's reading of the written file agree
    // with the original, occupancies included.
    ExpectSameStructure(*original, 1e-6, 1e-5);
    ExpectSameStructure(*written, 1e-6, 1e-6);
    seam.VerifyDone();
  }
}

}  // namespace
