// The keyword atom-list reader on small files written by hand from the
// layout of the format (no outside program reads or writes it), and the
// writer, whose files read back to the structure written.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "formats/format_table.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "formats/keyword_list_reader.h"
#include "formats/keyword_list_writer.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;
using kxtest::UsersStructure;

// Gives just the a axis, so b and c have to follow from it and the angles from their start values.
// An atom line holds element, x, y, z, label and the element in brackets; the dashes end the list.
const char kRockSalt[] =
    "title Rock salt\n"
    "space F m -3 m\n"
    "a    = 5.64\n"
    "atom\n"
    "Na 0.0 0.0 0.0 Na1 (Na)\n"
    "------\n";

// Shown when the import ends without an atom. In the tests below such an import still returns 1.
const char kNoAtoms[] = "No atoms found in import file";

// Read runs a whole import, Parse stops after the parse step, and Write exports through the save
// dialog. They share the temporary folder and the global model, so what one leaves there is what
// the next one works on.
class KeywordListTest : public kxtest::ReaderTest {
 protected:
  // Gives 1 when the file could be read, even if it held nothing usable, and 0 when it could not
  // be opened. The same file name is used again by the next call.
  int32_t Read(const std::string& text) {
    return ImportKeywordListFile(dir.Write("in.inp", text).c_str());
  }

  // The parse step alone over a structure reset for the import: the header
  // it fills.
  ImportHeader Parse(const std::string& text) {
    // The header is returned, while the atoms are left in inat[0] with their count in ModelState,
    // where the atom list tests look for them.
    return kxtest::ParseAlone(dir.Write("parse.inp", text), ReadKeywordListFile).header;
  }

  // Writes structure `set` through the save dialog and returns the file.
  std::string Write(int32_t set) {
    // The answer to the save dialog has to be queued before the writer runs. The writer picks the
    // structure by ModelState.CurrentSet, which stays at `set` afterwards.
    const std::string path = dir.File("out.inp");
    seam.ExpectSaveFile(path);
    ModelState.CurrentSet = set;
    WriteKeywordListFile();
    seam.VerifyDone();
    return kxtest::ReadWholeFile(path);
  }
};

TEST_F(KeywordListTest, RockSalt) {
  ASSERT_EQ(1, Read(kRockSalt));
  seam.VerifyDone();
  const StructureRecord& s = Structures[0];
  EXPECT_STREQ("Rock salt", ModelState.Title);
  EXPECT_STREQ("F m -3 m", s.HMSymbol);
  EXPECT_EQ(225, s.ITNumber);
  EXPECT_EQ(0, s.CentreOption);
  for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(5.64, s.Cell[i]);
  // The model keeps angles in radians, while the file and the import header have degrees.
  for (int i = 3; i < 6; ++i) EXPECT_DOUBLE_EQ(90.0 * ProgramState.MathConstants.DegToRad, s.Cell[i]);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  const InputAtom& na = inat[0][0];
  EXPECT_STREQ("Na1", na.Label);
  EXPECT_STREQ("Na", na.ElementText);
  EXPECT_EQ(11, na.TypeNumber);
  // Lines of this format carry no temperature factor, so the atom gets the type that stands for
  // none.
  EXPECT_EQ(-1, na.OrtepType);
  // An atom read from one line becomes its own single occupant, with the same label and full
  // occupancy.
  EXPECT_EQ(1, na.OccupantCount);
  EXPECT_STREQ("Na1", na.Occupants[0].Label);
  EXPECT_DOUBLE_EQ(1.0, na.Occupants[0].Occupancy);
}

TEST_F(KeywordListTest, ReaderAndWriterAreThoseOfTheRow) {
  EXPECT_EQ(&ImportKeywordListFile, GetImportReader(kImportKeywordAtoms));
  EXPECT_EQ(&WriteKeywordListFile, ExportWriterFor(kImportKeywordAtoms));
}

// An a-line sets b and c too, until the same line names them: a = 4 c = 6 gives 4, 4, 6. A symbol
// whose second part begins with 3 or 6, after any minus, sets gamma to 120, and a later gamma line
// overrules it, so the order of the lines counts. An R symbol without :H means rhombohedral axes,
// where alpha fills all three angles; with :H alpha stays alone and gamma is 120.
TEST_F(KeywordListTest, HeaderLines) {
  struct Case {
    const char* name;
    const char* lines;
    // In degrees, as the header holds them. Values that the lines do not give stay at 1, 1, 1, 90,
    // 90, 90.
    double cell[6];
    const char* symbol;
  } cases[] = {
      {"start values", "", {1, 1, 1, 90, 90, 90}, ""},
      {"upper-case A: the line, not the name", "A = 5\n", {1, 1, 1, 90, 90, 90}, ""},
      {"a= is no a-line, b= is a b-line", "a= 5\nb= 6\n", {1, 6, 1, 90, 90, 90}, ""},
      {"a-line with five blanks", "a     = 4.5\n", {4.5, 4.5, 4.5, 90, 90, 90}, ""},
      {"a and c only", "a = 4 c = 6\n", {4, 4, 6, 90, 90, 90}, ""},
      {"a, b, c as the writer writes them", "a    = 5.000000 b = 6.000000 c = 7.000000\n",
       {5, 6, 7, 90, 90, 90}, ""},
      {"b-line: its first value only", "b    =  6 c = 8\n", {1, 6, 1, 90, 90, 90}, ""},
      {"C-line: the name in upper case is no name", "C  = 9\n", {1, 1, 1, 90, 90, 90}, ""},
      {"words before the value are passed over", "a = about 3.5\n", {3.5, 3.5, 3.5, 90, 90, 90}, ""},
      {"angles", "alpha= 80 beta = 85 gamma = 95\n", {1, 1, 1, 80, 85, 95}, ""},
      {"beta and gamma lines", "beta=100 gamma = 7\ngamma    = 110\n", {1, 1, 1, 90, 100, 110}, ""},
      {"R symbol: alpha sets all three", "space R -3 m\nalpha = 57\n", {1, 1, 1, 57, 57, 57}, "R -3 m:R"},
      {"R symbol with its setting", "space = r 3 c :r\nalpha = 57\n", {1, 1, 1, 57, 57, 57}, "r 3 c :r"},
      {"hexagonal axes of an R symbol", "space R -3 c:H\nalpha = 57\n", {1, 1, 1, 57, 90, 120},
       "R -3 c:H"},
      {"6 after the lattice", "space P 63/m m c\n", {1, 1, 1, 90, 90, 120}, "P 63/m m c"},
      {"gamma after the symbol", "space P 63/m m c\ngamma = 90\n", {1, 1, 1, 90, 90, 90}, "P 63/m m c"},
      {"symbol after gamma", "gamma = 90\nspace P -3 1 m\n", {1, 1, 1, 90, 90, 120}, "P -3 1 m"},
      {"second part a letter", "space P m m m\n", {1, 1, 1, 90, 90, 90}, "P m m m"},
      {"comments", "# a = 5\n#space P 6\n", {1, 1, 1, 90, 90, 90}, ""},
      {"other lines", "rmax = 6.0\ncore = Na1\nshift 0 0 0\n", {1, 1, 1, 90, 90, 90}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The lines of the case stand between a title and the atom keyword, which closes the header.
    const ImportHeader h = Parse(std::string("title t\n") + c.lines + "atom\n");
    // These four hold for all cases, even the one that adds no line: the start cell counts as
    // given, and the space group comes as a symbol, with the number left at 0.
    EXPECT_EQ(1, h.CellGiven);
    EXPECT_EQ(0, h.CentreOption);
    EXPECT_EQ(1, h.UniqueAxis);
    EXPECT_STREQ("0", h.NumberText);
    for (int i = 0; i < 6; ++i) EXPECT_DOUBLE_EQ(c.cell[i], h.Cell[i]) << i;
    EXPECT_STREQ(c.symbol, h.HMSymbol);
  }
}

// The keyword is taken in any case and may be followed by a tab. The first title wins, the text
// from the ! on is dropped together with the blanks before it, and without a title line the field
// is empty.
TEST_F(KeywordListTest, TitleLine) {
  struct Case {
    const char* lines;
    std::string title;
  } cases[] = {
      {"title  Quartz ! low\nTITLE other\n", "Quartz"},
      {"TiTlE\tcase\n", "case"},
      {"#title no\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(c.title, FieldText(Parse(std::string(c.lines) + "atom\n").Title));
  }
  // 75 characters at most.
  EXPECT_EQ(std::string(74, 'x'), FieldText(Parse("title " + std::string(100, 'x') + "\natom\n").Title));
  // The symbol is cut to 39 characters, which with its terminator fill a field of 40.
  EXPECT_EQ(std::string(39, 'P'), FieldText(Parse("space " + std::string(60, 'P') + "\natom\n").HMSymbol));
  // A symbol beginning with R can gain a :R, as R -3 m does above. One that fills the field gets
  // none, so nothing is written past its end.
  EXPECT_EQ("R" + std::string(38, '3'), FieldText(Parse("space R" + std::string(60, '3') + "\natom\n").HMSymbol));
}

TEST_F(KeywordListTest, AtomList) {
  // Blank and comment lines add nothing; a line of fewer tokens keeps what
  // it gives; the list ends at the dashes.
  Parse("title t\natom\n"
        "  O   0.1 0.2 0.3 O1 (O)\n"
        "\n"
        "# Na 0 0 0 Na9 (Na)\n"
        "   \n"
        "Si 0.5\n"
        "Fe 0.25 0.5 0.75 Fe1\n"
        "Cu 0.5 0.5 0.5 Cu_long_tag ((Cu2+))\n"
        "Zn 0.1 0.1 0.1\n"
        "Ni 0.1 nan 0.1 Ni1 (Ni)\n"
        "-----\n"
        "C 0.9 0.9 0.9 C1 (C)\n");
  // O, Fe, Cu and Zn remain. Si has one coordinate and Ni a nan, so both lines are dropped whole,
  // and C comes after the dashes.
  ASSERT_EQ(4, ModelState.InputAtomCount);
  const InputAtom* a = inat[0];
  EXPECT_STREQ("O1", a[0].Label);
  EXPECT_STREQ("O", a[0].ElementText);
  EXPECT_DOUBLE_EQ(0.3, a[0].Position[2]);
  EXPECT_STREQ("Fe1", a[1].Label);
  EXPECT_STREQ("", a[1].ElementText);
  EXPECT_DOUBLE_EQ(0.75, a[1].Position[2]);
  // The line has no bracketed element, so type 26 was found from the label Fe1.
  EXPECT_EQ(26, a[1].TypeNumber);
  // Labels keep six characters. Of the element text just the outer pair of brackets is removed, so
  // ((Cu2+)) becomes (Cu2+).
  EXPECT_STREQ("Cu_lon", a[2].Label);
  EXPECT_STREQ("(Cu2+)", a[2].ElementText);
  EXPECT_EQ(29, a[2].TypeNumber);
  // The Zn line ends after its three coordinates, which is enough for an atom; the label stays
  // empty.
  EXPECT_STREQ("", a[3].Label);
  EXPECT_DOUBLE_EQ(0.1, a[3].Position[1]);
}

TEST_F(KeywordListTest, TypeFromTheElementTokenWhenTheOptionsSaySo) {
  Parse("atom\nFe 0 0 0 M1 (Fe)\n");
  EXPECT_EQ(0, inat[0][0].TypeNumber == 26);  // from the label M1: none
  // The setting is used while the file is parsed, so the same text has to be parsed again to give
  // type 26 from the bracketed Fe.
  ProgramState.DataSets.AtomTypeSource = 1;
  Parse("atom\nFe 0 0 0 M1 (Fe)\n");
  EXPECT_EQ(26, inat[0][0].TypeNumber);
}

TEST_F(KeywordListTest, EndOfFileBeforeTheAtomList) {
  // Messages are expected in the order they appear: first the parse step meets the end of the
  // file, then the import finds no atoms. What the header gave is still stored, down to c = 5.
  seam.ExpectMessage("End of file or read error", "Error");
  seam.ExpectMessage(kNoAtoms, "Message");
  ASSERT_EQ(1, Read("title No atoms\nspace P m m m\na = 3 b = 4 c = 5\n"));
  seam.VerifyDone();
  EXPECT_EQ(0, ModelState.InputAtomCount);
  EXPECT_STREQ("P m m m", Structures[0].HMSymbol);
  EXPECT_DOUBLE_EQ(5.0, Structures[0].Cell[2]);
}

TEST_F(KeywordListTest, GarbledAndBinaryFilesEndCleanly) {
  ASSERT_EQ(1, Read(kRockSalt));
  seam.VerifyDone();
  // A file that is no keyword list gives an empty structure; one that
  // cannot be read leaves the user's.
  seam.ExpectMessage("File open failed", "Message");
  const std::string before = UsersStructure();
  // A folder is passed as the file, so opening fails before the model is touched; the snapshot
  // taken above proves it.
  EXPECT_EQ(0, ImportKeywordListFile(dir.path().c_str()));
  seam.VerifyDone();
  EXPECT_EQ(before, UsersStructure());

  const char* const kNoSymmetry = "Insufficient information to assign symmetry - default P1 will be used";
  struct Case {
    // A std::string, since two of the texts hold zero bytes; they are built with an explicit
    // length, as a plain C string would end at the first zero.
    std::string text;
    // In the order in which they appear. The line with 1e999 counts as no atom because the value
    // overflows to infinity, and nan and inf are refused as well.
    std::vector<const char*> messages;
  } cases[] = {
      {std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x03\0>\0", 14),
       {"End of file or read error", kNoAtoms, kNoSymmetry}},
      {std::string("atom\n") + std::string("\0\0\0\xff\xfe\n", 6) + std::string(5000, 'a') + "\n",
       {kNoAtoms, kNoSymmetry}},
      {std::string("space ") + std::string(2000, '6') + "\natom\n",
       {kNoAtoms, "Space-group symbol not found in Int. Tables list", "Space-group assignment failed",
        kNoSymmetry}},
      {"atom\nNa 1e999 nan inf Na1 (Na)\n-----\n", {kNoAtoms, kNoSymmetry}},
  };
  for (const Case& c : cases) {
    // The title of the box depends on the message: the one about the end of the file is an error,
    // the others are plain messages. The comparison goes through std::string because two pointers
    // would compare addresses.
    for (const char* m : c.messages)
      seam.ExpectMessage(m, m == std::string("End of file or read error") ? "Error" : "Message");
    EXPECT_EQ(1, Read(c.text));
    seam.VerifyDone();
    EXPECT_EQ(0, ModelState.InputAtomCount);
  }
}

// --- the writer ---------------------------------------------------------------

TEST_F(KeywordListTest, WrittenRockSalt) {
  // The source gives one axis, yet the writer puts out all six cell values from the model, with
  // six decimals and the angles in degrees. The core line takes the label of the first atom.
  ASSERT_EQ(1, Read(kRockSalt));
  EXPECT_EQ("title Rock salt\n"
            "space F m -3 m\n"
            "a    = 5.640000 b = 5.640000 c = 5.640000\n"
            "alpha= 90.000000 beta = 90.000000 gamma = 90.000000\n"
            "rmax = 6.0\n"
            "core = Na1\n"
            "atom\n"
            "Na        0.00000    0.00000    0.00000 Na1 (Na)\n"
            "------\n",
            Write(0));
}

TEST_F(KeywordListTest, SaveDialogNamesTheFormat) {
  ASSERT_EQ(1, Read(kRockSalt));
  Write(0);
  ASSERT_EQ(1u, seam.fileRequests.size());
  const kx::FileRequest& r = seam.fileRequests[0];
  EXPECT_EQ("Write a Kestovarnik File", r.title);
  // Fixes the first entry of the filter and leaves open what comes after it.
  EXPECT_EQ(0u, r.filter.find("Kestovarnik Files (*.inp)|*.inp;")) << r.filter;
  EXPECT_EQ("untitled.inp", r.defaultName);
}

TEST_F(KeywordListTest, AStructureWithoutAtomsAndAtomsWithoutLabelsOrElements) {
  // The file has no cell line, so P 1 meets the start cell with equal axes and right angles, and
  // the import warns about it.
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  ASSERT_EQ(1, Read("title t\nspace P 1\natom\nC 0.1 0.2 0.3 C1 (C)\n------\n"));
  inat[0][0].Label[0] = '\0';
  // The first column is made from TypeNumber and the brackets from ElementText. With type 0 the
  // line starts with X but still ends in (C), and the missing label becomes a * both there and on
  // the core line.
  inat[0][0].TypeNumber = 0;
  EXPECT_NE(std::string::npos, Write(0).find("core = *\natom\nX         0.10000    0.20000    0.30000 * (C)\n"));
  ModelState.InputAtomCount = 0;
  EXPECT_NE(std::string::npos, Write(0).find("core = *\natom\n------\n"));
}

// Round trips: the file read back gives the structure written, and written
// again the same file.
TEST_F(KeywordListTest, RoundTrips) {
  struct Case {
    const char* name;
    const char* file;
    // An R symbol without :H is read on rhombohedral axes, so the two corundum files differ in
    // this value.
    int32_t rhombohedralAxes;
  } cases[] = {
      {"rock salt", kRockSalt, 0},
      {"quartz",
       "title  Quartz \nspace P 32 2 1\na = 4.916 c = 5.4054\natom\n"
       "Si 0.4697 0 0 Si1 (Si)\nO 0.4135 0.2669 0.1191 O1 (O)\n-----\n",
       0},
      {"corundum, hexagonal axes",
       "title Corundum\nspace R -3 c:H\na = 4.7602 c = 12.9933\natom\n"
       "Al 0 0 0.35216 Al1 (Al)\nO 0.30624 0 0.25 O1 (O)\n-----\n",
       0},
      {"corundum, rhombohedral axes",
       "title Corundum\nspace R -3 c\na = 5.1284\nalpha = 55.28\natom\n"
       "Al 0.35216 0.35216 0.35216 Al1 (Al)\nO 0.55624 -0.05624 0.25 O1 (O)\n-----\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reset also empties the format table and the defaults, so both are set again before the
    // next import.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    seam.Clear();
    ASSERT_EQ(1, Read(c.file));
    seam.VerifyDone();
    // A copy, because the second import overwrites Structures[0]; the atoms and the title are
    // copied for the same reason.
    const StructureRecord first = Structures[0];
    EXPECT_EQ(c.rhombohedralAxes, first.RhombohedralAxes);
    const std::vector<InputAtom> atoms(inat[0], inat[0] + ModelState.InputAtomCount);
    const std::string title = FieldText(ModelState.Title);
    const std::string written = Write(0);

    ASSERT_EQ(1, Read(written));
    seam.VerifyDone();
    const StructureRecord& again = Structures[0];
    EXPECT_STREQ(first.HMSymbol, again.HMSymbol);
    EXPECT_EQ(first.ITNumber, again.ITNumber);
    EXPECT_EQ(first.RhombohedralAxes, again.RhombohedralAxes);
    EXPECT_EQ(first.LatticeCentring, again.LatticeCentring);
    EXPECT_EQ(first.LineCount, again.LineCount);
    // Six decimals are written, so a length can move by half a unit of the sixth, 5e-7. Positions
    // have five decimals and may move by 5e-6.
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(first.Cell[i], again.Cell[i], 5e-7) << i;
    EXPECT_EQ(title, FieldText(ModelState.Title));
    ASSERT_EQ(atoms.size(), static_cast<std::size_t>(ModelState.InputAtomCount));
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      EXPECT_STREQ(atoms[i].Label, inat[0][i].Label);
      EXPECT_STREQ(atoms[i].ElementText, inat[0][i].ElementText);
      EXPECT_EQ(atoms[i].TypeNumber, inat[0][i].TypeNumber);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(atoms[i].Position[k], inat[0][i].Position[k], 5e-6);
    }
    // The values are rounded once, in the first file; writing them again must change nothing.
    EXPECT_EQ(written, Write(0));
  }
}

// The transformed structure (set up here as a transformation would leave
// it) is written with its own cell, symbol and atoms, and the one title.
TEST_F(KeywordListTest, TheTransformedStructure) {
  ASSERT_EQ(1, Read(kRockSalt));
  StructureRecord& t = Structures[1];
  t = Structures[0];
  // Cleared first, so that no byte of the symbol copied from Structures[0] stays behind the new
  // one.
  std::memset(t.HMSymbol, 0, sizeof t.HMSymbol);
  kx::CopyToField(t.HMSymbol, "P m -3 m");
  const double d = ProgramState.MathConstants.DegToRad;
  // Angles go in as radians, as the model keeps them; 120 * d comes out as 120.000000.
  const double cell[6] = {3.988, 3.988, 5.64, 90 * d, 90 * d, 120 * d};
  std::memcpy(t.Cell, cell, sizeof cell);
  // Zeroed memory puts the first atom at the origin without setting its position. It comes from
  // calloc because the array in inat is released with free.
  InputAtom* atoms = static_cast<InputAtom*>(std::calloc(2, sizeof(InputAtom)));
  ASSERT_NE(nullptr, atoms);
  std::free(inat[1]);
  inat[1] = atoms;
  // Capacity and count have to match the new array, since the model keeps them apart from the
  // pointer.
  ModelState.TransformedAtomCapacity = 2;
  ModelState.TransformedAtomCount = 2;
  kx::CopyToField(atoms[0].Label, "Na1");
  kx::CopyToField(atoms[0].ElementText, "Na");
  atoms[0].TypeNumber = 11;
  kx::CopyToField(atoms[1].Label, "Cl1");
  kx::CopyToField(atoms[1].ElementText, "Cl");
  atoms[1].TypeNumber = 17;
  atoms[1].Position[0] = 0.5;
  atoms[1].Position[1] = 0.25;
  atoms[1].Position[2] = 1.0 / 3.0;

  EXPECT_EQ("title Rock salt\n"
            "space P m -3 m\n"
            "a    = 3.988000 b = 3.988000 c = 5.640000\n"
            "alpha= 90.000000 beta = 90.000000 gamma = 120.000000\n"
            "rmax = 6.0\n"
            "core = Na1\n"
            "atom\n"
            "Na        0.00000    0.00000    0.00000 Na1 (Na)\n"
            "Cl        0.50000    0.25000    0.33333 Cl1 (Cl)\n"
            "------\n",
            Write(1));
  // Writing leaves the current structure selected.
  EXPECT_EQ(1, ModelState.CurrentSet);
}

// An R symbol without a setting is read as rhombohedral, so the writer has to add :H when the axes
// are hexagonal; otherwise the file would read back with the wrong cell. A setting already there
// is kept, and outer blanks are removed.
TEST_F(KeywordListTest, SymbolOfTheSpaceLine) {
  struct Case {
    const char* symbol;
    int axes;
    const char* written;
  } cases[] = {
      {"R -3 c", 0, "R -3 c:H"}, {"R -3 c", 1, "R -3 c"},     {"R -3 c:H", 0, "R -3 c:H"},
      {"R 3:R", 1, "R 3:R"},     {" P 1 ", 0, "P 1"},         {"", 0, ""},
  };
  for (const Case& c : cases) {
    // The field has a fixed size, which is passed along with it.
    char field[40] = {};
    kx::CopyToField(field, c.symbol);
    EXPECT_EQ(c.written, KeywordListSymbol(field, sizeof field, c.axes)) << c.symbol << " " << c.axes;
  }
}

}  // namespace
