// The hand-written ICSD files of tests/fixtures/icsd, each entry of each
// layout, and files that are truncated, garbled or binary.
#include <cstring>
#include <string>

#include "tests/formats/icsd_test_support.h"

namespace {

using icsdtest::IcsdTest;

// One row for each entry of a fixture file, with what the import must leave in the global model.
struct EntryCase {
  const char* file;
  // Counted from 1, as the chooser expects it.
  int entry;
  const char* title;
  int atoms;
  const char* firstLabel;
  // The OrtepType of the first atom; -1 means that it has no temperature factor.
  int32_t firstType;
  int32_t number;  // space-group number, 0 for custom operators
};

TEST_F(IcsdTest, EveryEntryOfTheFixtureFiles) {
  const EntryCase cases[] = {
      {"two_entries.ret", 1, "Halite", 2, "Na1", 8, 225},
      {"two_entries.ret", 2, "Quartz", 2, "Si1", 10, 0},
      {"two_entries.cry", 1, "Rutile", 2, "Ti1", 8, 136},
      {"two_entries.cry", 2, "Corundum", 2, "Al1", -1, 167},
      {"two_entries_original.cry", 1, "Barium titanate", 4, "Ba1", 8, 99},
      {"two_entries_original.cry", 2, "Periclase", 2, "Mg1", 6, 225},
      {"two_entries_dated.ret", 1, "Halite", 2, "Na1", 8, 225},
      {"two_entries_dated.ret", 2, "Sylvite", 2, "K1", 10, 225},
      {"two_entries.fnd", 1, "Halite", 2, "Na1", 6, 0},
      {"two_entries.fnd", 2, "Quartz", 2, "Si1", 8, 0},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.entry));
    // Set again before each import because it is global state. With 0, the FINDIT entries in the
    // table end up with operator lines and the others with a space-group number.
    ProgramState.DataSets.SymmetrySource = 0;
    choose = c.entry;
    // The same format code is passed for each file, whatever its layout, so the layout must be
    // recognised from the entry headers.
    ASSERT_EQ(1, ImportIcsdFile(kxtest::Fixture(std::string("icsd/") + c.file).c_str(), kImportIcsdRetrieve));
    seam.VerifyDone();
    EXPECT_EQ(2u, offered.size());
    EXPECT_EQ(c.title, FieldText(ModelState.Title, sizeof ModelState.Title));
    ASSERT_EQ(c.atoms, ModelState.InputAtomCount);
    EXPECT_STREQ(c.firstLabel, inat[0][0].Label);
    EXPECT_EQ(c.firstType, inat[0][0].OrtepType);
    // Symmetry option 1 goes with a tabulated number, and option 4 with operators taken from the
    // file, of which there must be at least two.
    if (c.number) {
      EXPECT_EQ(1, Structures[0].SymmetryOption);
      EXPECT_EQ(c.number, Structures[0].ITNumber);
    } else {
      EXPECT_EQ(4, Structures[0].SymmetryOption);
      EXPECT_GE(Structures[0].LineCount, 2);
    }
  }
}

// A good entry is imported first, so there is a structure that a failed import could damage.
// Copies of its record, title and atom count are compared after each bad file.
TEST_F(IcsdTest, HostileFilesEndWithAMessageAndLeaveTheStructure) {
  choose = 1;
  ASSERT_EQ(1, Import(kxtest::ReadWholeFile(kxtest::Fixture("icsd/two_entries_original.cry"))));
  seam.VerifyDone();
  const StructureRecord before = Structures[0];
  const std::string title = ModelState.Title;
  const int atoms = ModelState.InputAtomCount;

  std::string binary;
  // Bytes of no text: NULs, controls, line ends and high bytes.
  for (int i = 0; i < 4096; ++i) {
    // As 7919 is odd, each run of 256 steps goes through all the byte values once. Those from 0x20
    // to 0x7f get their high bit set, so 0x41 becomes 0xc1, and no header word can appear by
    // chance.
    const int b = (i * 7919) & 0xff;
    binary.push_back(static_cast<char>(b < 0x20 || b >= 0x80 ? b : b | 0x80));
  }
  // A header word past the 127 characters kept of a line is not seen.
  const std::string longLines = std::string(100000, 'x') + " **** COLLECTION CODE COL= 1\n";
  for (const std::string& text : {binary, std::string(100000, '\0'), longLines}) {
    seam.ExpectMessage("ICSD file type not identified", "Error");
    EXPECT_EQ(0, Import(text));
    seam.VerifyDone();
    EXPECT_EQ(0, std::memcmp(&before, &Structures[0], sizeof before));
    EXPECT_EQ(title, ModelState.Title);
    EXPECT_EQ(atoms, ModelState.InputAtomCount);
  }

  // A file cut in an atom row reads what it holds.
  const std::string whole = kxtest::ReadWholeFile(kxtest::Fixture("icsd/two_entries.ret"));
  choose = 2;
  ProgramState.DataSets.SymmetrySource = 0;
  // The cut falls in the coordinates of the second entry's oxygen row. That row is lost, while the
  // silicon row before it is complete and kept.
  ASSERT_EQ(1, Import(whole.substr(0, whole.find("0.2669"))));
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Si1", inat[0][0].Label);
}

}  // namespace
