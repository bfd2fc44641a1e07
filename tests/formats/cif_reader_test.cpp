// The CIF reader on small files that show one rule each: quoting, tabs,
// unknown values, text fields, block choice, names, units, loops, rows,
// and files that are not well-formed.
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "formats/cif_lexer.h"
#include "formats/cif_reader.h"
#include "formats/structure_file_dialogs.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "tests/formats/cif_support.h"
#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

// Small CIF texts go in at three levels: single number strings, the byte check and lexer on their
// own, and whole files through the import. For whole files the path is the same throughout: the
// expected messages are queued on the seam, Read writes the text to a temporary file and imports
// it, and the outcome is looked up in the global ModelState, Structures and inat. Because those
// globals outlive an import, tests that loop over independent files reset them and set the
// defaults again before each one, while others rely on the earlier structure still being there.
// Most fixtures are glued together from shared fragments, so the line numbers in expected messages
// depend on how many lines those fragments hold.
constexpr double kPi = 3.1415927;

// Three different lengths and three angles away from 90 make a cell that goes with 'P 1' without a
// message; the right-angled cells further down bring the axis type warning with the same symbol.
// The six lines also count in the malformed-file tests, which expect line numbers after them.
const char kCell[] =
    "_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n"
    "_cell_angle_alpha 80\n_cell_angle_beta 85\n_cell_angle_gamma 95\n";
// One line with its own line end, so that it can be followed directly by a loop or another item.
const char kP1[] = "_symmetry_space_group_name_H-M 'P 1'\n";

class CifReaderTest : public KxTest {
 protected:
  // The base class sets up first, since the two calls after it fill global state that an import
  // reads. Tests with a case loop repeat those two calls themselves, because SetUp runs once per
  // test and not once per case.
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // Returns what the import returns: 1 when it went through, 0 when it was refused or cancelled.
  // The symmetry source is written on each call, after any reset the test has made; 1 prefers the
  // space group symbol and 0 the listed operators. The file name stays the same, so a later call
  // in one test replaces the earlier file.
  int Read(const std::string& text, int symmetrySource = 1) {
    ProgramState.DataSets.SymmetrySource = symmetrySource;
    const std::string path = dir.Write("test.cif", text);
    return ImportCifFile(path.c_str());
  }

  // Finds the first atom of structure 0 whose stored label matches exactly, or null when there is
  // none, so callers check the result before they follow it. Stored labels are cut to their field:
  // "Second1" is kept as "Second" and would not be found under its full name.
  static const InputAtom* Atom(const char* label) {
    for (int i = 0; i < ModelState.InputAtomCount; ++i)
      if (std::strcmp(inat[0][i].Label, label) == 0) return &inat[0][i];
    return nullptr;
  }

  kxtest::TempDir dir;
};

TEST_F(CifReaderTest, NumbersBeforeTheirUncertainty) {
  struct Case {
    const char* text;
    double real;
    int integer;
  };
  // Reading stops at the bracket, so "12(1)e3" is 12 and the exponent behind it is lost. The
  // integer form does not go through the real one: "1e-3" is 0.001 as a real but 1 as an integer,
  // because the digits end at the 'e'. Text without a number, "inf" included, gives 0 and no
  // error.
  const Case cases[] = {{"5.432(3)", 5.432, 5}, {"-0.0078(3)", -0.0078, 0}, {"1.", 1.0, 1},
                        {".25", 0.25, 0},        {"+3", 3.0, 3},            {"?", 0.0, 0},
                        {".", 0.0, 0},           {"abc", 0.0, 0},           {"", 0.0, 0},
                        {"inf", 0.0, 0},         {"12(1)e3", 12.0, 12},     {"1e-3", 0.001, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(c.real, RealBeforeBracket(c.text));
    EXPECT_EQ(c.integer, IntBeforeBracket(c.text));
  }
}

TEST_F(CifReaderTest, WordsOfCif11) {
  struct Case {
    const char* input;
    // The kind letter comes first and the token's text follows without a separator, so an empty
    // quoted value is just "Q".
    std::vector<std::string> words;  // kind letter and text: T tag, V value, Q quoted, L loop, D data
  };
  // A quote closes a value only where a blank or the end follows. In 'O'Brien' the second quote
  // stands before B and stays in the text; the same holds for the marks around hi. A semicolon
  // opens a text field at the start of a line, while in x;y it is an ordinary character. Keywords
  // match in any case, the block name comes without its data_ prefix, and a leading byte order
  // mark is skipped.
  const Case cases[] = {
      {"_a 'O'Brien' _b O5' _c \"say \"hi\"\"", {"T_a", "QO'Brien", "T_b", "VO5'", "T_c", "Qsay \"hi\""}},
      {"_a\t'x y'\t_b\tz", {"T_a", "Qx y", "T_b", "Vz"}},
      {"_a\n;line one\n_b loop_ 'x\n;\n_c 1", {"T_a", "Qline one\n_b loop_ 'x", "T_c", "V1"}},
      {"data_AB1 # comment\nLOOP_ _x", {"DAB1", "LLOOP_", "T_x"}},
      {"_t \xc3\x85ngstr\xc3\xb6m", {"T_t", "V\xc3\x85ngstr\xc3\xb6m"}},
      {"_a ''", {"T_a", "Q"}},
      {"_a x;y", {"T_a", "Vx;y"}},
      {"\xEF\xBB\xBF" "data_bom _a 1", {"Dbom", "T_a", "V1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    CifLexer lx;
    StartCifLexer(lx, c.input);
    std::vector<std::string> got;
    for (CifToken t = NextCifToken(lx); t.kind != CifTokenKind::End; t = NextCifToken(lx)) {
      // An Error token is not End, so the loop would not stop on it by itself; the assertion
      // leaves the test and prints the lexer's own message.
      ASSERT_NE(CifTokenKind::Error, t.kind) << lx.error;
      // The quoted flag is asked last, when tags, loops and block heads are already sorted out, so
      // it separates only the two sorts of value.
      const char kind = t.kind == CifTokenKind::Tag    ? 'T'
                        : t.kind == CifTokenKind::Loop ? 'L'
                        : t.kind == CifTokenKind::Data ? 'D'
                        : t.quoted                     ? 'Q'
                                                       : 'V';
      // Making a std::string first turns + into joining, with the letter put in front of the text.
      got.push_back(kind + std::string(t.text));
    }
    EXPECT_EQ(c.words, got);
  }
}

TEST_F(CifReaderTest, TheByteCheckCountsLinesAndLengthsAtItsBoundaries) {
  struct Case {
    std::string input;
    bool ok;
    int line;
  } cases[] = {
      {std::string(2048, 'x') + "\n", true, 2},
      {std::string(2049, 'x'), false, 1},
      {std::string(2047, 'x') + "\t\n" + std::string(2048, 'y'), true, 2},
      {std::string(2047, 'x') + "\t\f", false, 1},
      {"a\r\nb\rc\n\x7f\xc3\xa9", true, 4},
      {"a\r\nb\x01", false, 2},
      {"", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input.size());
    std::string error;
    // Starts at 0, which no case expects, so a check that left the line unset would fail here.
    int line = 0;
    EXPECT_EQ(c.ok, CheckCifBytes(c.input, error, line)) << error;
    // The error text has to be filled exactly when the bytes are refused, since the text is what a
    // caller can show.
    EXPECT_EQ(c.ok, error.empty());
    EXPECT_EQ(c.line, line);
  }
}

// One rule per case: the file, the messages it brings and what it gives.
TEST_F(CifReaderTest, ItemsLoopsAndRows) {
  struct Case {
    const char* name;
    std::string text;
    // Text and caption of each message, in the order they are queued. An empty caption together
    // with a text ending in '?' marks a question, which the loop below answers with Yes.
    std::vector<std::pair<std::string, std::string>> messages;
    // Runs after the import and reads the globals, so it must not count on anything from an
    // earlier case.
    std::function<void()> check;
  };
  // Five columns, so values are dealt out in fives: label, type symbol, x, y, z. The rows can
  // follow directly.
  const std::string atoms3 =
      "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n"
      "_atom_site_fract_y\n_atom_site_fract_z\n";
  const Case cases[] = {
      {"title from the only block; quoted symbol keeps its inner blank",
       std::string("data_quartz\n") + kCell + "_symmetry_space_group_name_H-M 'P -1'\n",
       {{"No atoms found in import file", "Message"}},
       [] {
         // The import succeeds without atoms, so title and symbol are still stored; the title is
         // the block name without data_.
         EXPECT_STREQ("quartz", ModelState.Title);
         EXPECT_STREQ("P -1", Structures[0].HMSymbol);
       }},
      {"a dotted name with a unit suffix is no cell length",
       "data_x\n_cell_length_a_nm 0.5\n_cell_length_b_pm 600\n_cell.length_c_nm 0.5\n"
       "_cell_angle_alpha 90\n_cell_angle_beta 90\n_cell_angle_gamma 90\n" + std::string(kP1),
       {{" Cell dimension(s) missing!", "Warning"}, {"No atoms found in import file", "Message"},
        {"Unit-cell not found - Cartesian axes will be used", "Message"},
        {"Warning: space group does not match axis type", "Message"}},
       [] {}},
      {"nm and pm", "data_x\n_cell_length_a_nm 0.5\n_cell_length_b_pm 600\n_cell_length_c 5.432(3)\n"
                    "_cell_angle_alpha 80\n_cell_angle_beta 85\n_cell_angle_gamma 95\n" + std::string(kP1),
       {{"No atoms found in import file", "Message"}},
       [] {
         // Lengths are stored in ångströms: 0.5 nm times 10 is 5, and 600 pm divided by 100 is 6.
         // The narrow tolerance allows for rounding in the scaling.
         EXPECT_NEAR(5.0, Structures[0].Cell[0], 1e-12);
         EXPECT_NEAR(6.0, Structures[0].Cell[1], 1e-12);
         EXPECT_NEAR(5.432, Structures[0].Cell[2], 1e-12);
       }},
      {"'?' and '.' keep the defaults: occupancy 1, no temperature factor",
       std::string("data_x\n") + kCell + kP1 +
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "_atom_site_occupancy\n_atom_site_U_iso_or_equiv\n"
           "Si1 0.1 0.2 0.3 ? .\nO1 0.4 0.5 0.6 . ?\nO2 0.7 0.8 0.9 0.5(1) 0.01\n",
       {},
       [] {
         // The count is asserted first because the lines after it index the atoms; a short import
         // must stop here rather than compare leftover entries.
         ASSERT_EQ(3, ModelState.InputAtomCount);
         EXPECT_DOUBLE_EQ(1.0, inat[0][0].Occupants[0].Occupancy);
         EXPECT_EQ(-1, inat[0][0].OrtepType);
         EXPECT_DOUBLE_EQ(1.0, inat[0][1].Occupants[0].Occupancy);
         EXPECT_EQ(-1, inat[0][1].OrtepType);
         EXPECT_DOUBLE_EQ(0.5, inat[0][2].Occupants[0].Occupancy);
         // The type number records which kind of temperature factor was read: 10 for an isotropic
         // U as here, 6 for an isotropic B, 8 for anisotropic U terms, 0 for beta terms and -1 for
         // none.
         EXPECT_EQ(10, inat[0][2].OrtepType);
       }},
      {"tabs separate, O5' and quoted type symbols read whole, bytes above 127 stay in their value",
       std::string("data_x\n") + kCell + kP1 + atoms3 +
           "O5'\tO\t0.1\t0.2\t0.3\nO\xc3\xa9 'O2-' 0.4 0.5 0.6\n",
       {},
       [] {
         ASSERT_EQ(2, ModelState.InputAtomCount);
         // The trailing quote belongs to the label, since a quote opens a quoted value only at the
         // start of a word.
         EXPECT_STREQ("O5'", inat[0][0].Label);
         EXPECT_STREQ("O", inat[0][0].Occupants[0].Element);
         EXPECT_STREQ("O\xc3\xa9", inat[0][1].Label);
         EXPECT_STREQ("O2-", inat[0][1].Occupants[0].Element);
         EXPECT_DOUBLE_EQ(0.4, inat[0][1].Position[0]);
       }},
      {"a text field is one value: nothing in it is an item or ends a loop",
       std::string("data_x\n") + kCell + kP1 +
           "_publ_section_title\n;\n_cell_length_a 99\nloop_\ndata_y\n#END\n;\n"
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "_atom_site_note\nSi1 0.1 0.2 0.3\n;\nloop_\n_atom_site_label\n;\nO1 0.4 0.5 0.6 note\n",
       {},
       [] {
         // The 99 stands inside the title's text field; had it been read as an item, the length
         // would no longer be 5.
         EXPECT_NEAR(5.0, Structures[0].Cell[0], 1e-12);
         // The second text field is the fifth value of the Si1 row, in the note column. If its
         // loop_ line were obeyed, the loop would end there and O1 would be missing.
         ASSERT_EQ(2, ModelState.InputAtomCount);
         EXPECT_STREQ("O1", inat[0][1].Label);
       }},
      {"a row over several lines and two rows on one line",
       std::string("data_x\n") + kCell + kP1 + atoms3 + "Si1 Si\n0.1\n0.2 0.3 O1 O 0.4 0.5 0.6\n",
       {},
       [] {
         // Ten values over five columns make two rows; line ends play no part in the division.
         ASSERT_EQ(2, ModelState.InputAtomCount);
         EXPECT_DOUBLE_EQ(0.3, inat[0][0].Position[2]);
         EXPECT_DOUBLE_EQ(0.4, inat[0][1].Position[0]);
       }},
      {"disorder groups 2 and up are left out, their anisotropic rows with them",
       std::string("data_x\n") + kCell + kP1 +
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "_atom_site_disorder_group\nA1 0.1 0 0 .\nA2 0.2 0 0 1\nA3 0.3 0 0 -1\nA4 0.4 0 0 2\n"
           "A5 0.5 0 0 ?\nA6 0.6 0 0 3\nloop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n"
           "_atom_site_aniso_U_22\n_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n"
           "_atom_site_aniso_U_13\n_atom_site_aniso_U_23\nA4 .01 .01 .01 0 0 0\n"
           "A1 .02 .02 .02 0 0 0\n",
       {{"Atoms of disorder groups 2 and above left out: 2", "Message"}},
       [] {
         // Of the six atoms, A4 in group 2 and A6 in group 3 go, which is the 2 in the message.
         // Unknown, inapplicable, negative and first-group entries all stay.
         EXPECT_EQ(4, ModelState.InputAtomCount);
         EXPECT_EQ(nullptr, Atom("A4"));
         ASSERT_NE(nullptr, Atom("A1"));
         // The row for A4 stands before the one for A1, so this also shows that skipping the row
         // of an atom left out does not shift or lose the next one.
         EXPECT_EQ(8, Atom("A1")->OrtepType);
         EXPECT_DOUBLE_EQ(0.02, Atom("A1")->Aniso[0]);
       }},
      {"database blocks: atoms whose label ends in a letter are other molecules'",
       std::string("data_CSD_CIF_ABCDEF\n") + kCell + kP1 + atoms3 +
           "C1 C 0.1 0 0\nC1A C 0.2 0 0\nC? C 0.3 0 0\n",
       {},
       [] {
         // C1 and C? stay and C1A goes. The rule hangs on the database block name: under data_1abc
         // a label such as CA is kept.
         EXPECT_EQ(2, ModelState.InputAtomCount);
         EXPECT_EQ(nullptr, Atom("C1A"));
         EXPECT_NE(nullptr, Atom("C?"));
       }},
      {"B after U; beta terms give ORTEP type 0; anisotropic loop before the atom loop",
       std::string("data_x\n") + kCell + kP1 +
           "loop_\n_xact_atom_site_aniso_label\n_xact_atom_site_aniso_beta_11\n"
           "_xact_atom_site_aniso_beta_22\n_xact_atom_site_aniso_beta_33\n"
           "_xact_atom_site_aniso_beta_12\n_xact_atom_site_aniso_beta_13\n"
           "_xact_atom_site_aniso_beta_23\nB1 .001 .002 .003 0 0 0\n"
           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
           "_atom_site_U_iso_or_equiv\n_atom_site_B_iso_or_equiv\nA1 0 0 0 0.01 0.79\n"
           "B1 .5 .5 .5 0.01 0.79\n",
       {},
       [] {
         ASSERT_NE(nullptr, Atom("A1"));
         // A1 carries both U 0.01 and B 0.79, nearly the same motion since B is 8π² times U. The
         // type tells which one was kept: 6 means the B column, which comes after U.
         EXPECT_EQ(6, Atom("A1")->OrtepType);
         EXPECT_DOUBLE_EQ(0.79, Atom("A1")->IsoValue);
         ASSERT_NE(nullptr, Atom("B1"));
         // The beta row for B1 is read before the atom exists, so it has to be held until the
         // labels are known. It then wins over the isotropic values in the atom's own row.
         EXPECT_EQ(0, Atom("B1")->OrtepType);
         EXPECT_DOUBLE_EQ(0.003, Atom("B1")->Aniso[2]);
       }},
      {"current dictionary names: H-M alt, Hall, number, crystal system, symop, dotted atom sites",
       "data_x\n_cell.length_a 5\n_cell.length_b 5\n_cell.length_c 7\n_cell.angle_alpha 90\n"
       "_cell.angle_beta 90\n_cell.angle_gamma 90\n_space_group_name_H-M_alt 'P 4/m'\n"
       "_space_group_IT_number 83\n_space_group_crystal_system tetragonal\n"
       "loop_\n_space_group_symop_operation_xyz\nx,y,z\n-y,x,z\n-x,-y,z\ny,-x,z\n-x,-y,-z\n"
       "y,-x,-z\nx,y,-z\n-y,x,-z\nloop_\n_atom_site.label_atom_id\n_atom_site.fract_x\n"
       "_atom_site.fract_y\n_atom_site.fract_z\n_atom_site.occupancy\n_atom_site.B_iso_or_equiv\n"
       "N1 0.1 0.2 0.3 0.5 1.5\n",
       {},
       [] {
         EXPECT_STREQ("P 4/m", Structures[0].HMSymbol);
         EXPECT_EQ(5, Structures[0].CrystalSystem);
         // Eight is the order of 4/m, and the loop lists eight operators, so symbol and operators
         // agree on the size.
         EXPECT_EQ(8u, cif_test::GroupOfRecord(0).size());
         ASSERT_EQ(1, ModelState.InputAtomCount);
         EXPECT_DOUBLE_EQ(0.3, inat[0][0].Position[2]);
         EXPECT_DOUBLE_EQ(0.5, inat[0][0].Occupants[0].Occupancy);
         EXPECT_EQ(6, inat[0][0].OrtepType);
       }},
      {"operators under both names are taken once",
       std::string("data_x\n") + kCell +
           "loop_\n_symmetry_equiv_pos_as_xyz\nx,y,z\n-x,-y,-z\n"
           "loop_\n_space_group_symop_operation_xyz\nx,y,z\n-x,-y,-z\n" + atoms3 + "A1 C 0.1 0.2 0.3\n",
       {{"Inversion center detected - do you want to remove extra operators?", ""}},
       [] { EXPECT_EQ(2u, cif_test::GroupOfRecord(0).size()); }},
      {"an unreadable Hall symbol gives way to the H-M symbol",
       std::string("data_x\n") + "_cell_length_a 5\n_cell_length_b 6\n_cell_length_c 7\n"
           "_cell_angle_alpha 90\n_cell_angle_beta 100\n_cell_angle_gamma 90\n"
           "_symmetry_space_group_name_Hall '-P 2ybc (x-z,y,z)'\n"
           "_symmetry_space_group_name_H-M 'P 1 21/n 1'\n" + atoms3 + "A1 C 0.1 0.2 0.3\n",
       {},
       [] {
         // The Hall symbol without its bracket would give P 21/c, with -x,y+1/2,-z+1/2. The
         // expected group has the extra half along x, so ignoring the bracket would be noticed.
         // Comparing texts lets a failure print both operator lists.
         EXPECT_EQ(
             cif_test::GroupText(cif_test::GroupOfTexts({"x,y,z", "-x+1/2,y+1/2,-z+1/2", "-x,-y,-z",
                                                         "x+1/2,-y+1/2,z+1/2"})),
             cif_test::GroupText(cif_test::GroupOfRecord(0)));
       }},
      {"cell setting in any case",
       std::string("data_x\n") + "_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n"
           "_cell_angle_alpha 80\n_cell_angle_beta 80\n_cell_angle_gamma 80\n"
           "_symmetry_cell_setting Rhombohedral\n_symmetry_space_group_name_H-M 'R 3 :R'\n",
       {{"No atoms found in import file", "Message"}},
       [] { EXPECT_EQ(4, Structures[0].CrystalSystem); }},
      {"Cartesian coordinates: crystal system 8 and the unit cell, whatever the cell keys say",
       "data_1abc\n_cell.length_a 40\n_cell.length_b 50\n_cell.length_c 60\n"
       "_cell.angle_alpha 90\n_cell.angle_beta 90\n_cell.angle_gamma 90\n"
       "_symmetry.space_group_name_H-M 'P 1'\n"
       "loop_\n_atom_site.group_PDB\n_atom_site.id\n_atom_site.type_symbol\n"
       "_atom_site.label_atom_id\n_atom_site.label_comp_id\n_atom_site.label_asym_id\n"
       "_atom_site.label_seq_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n"
       "_atom_site.occupancy\n_atom_site.B_iso_or_equiv\n"
       "ATOM 1 N N MET A 1 10.5 20.25 30.125 1.00 12.5\n"
       "HETATM 2 O O HOH B . 1.5 2.5 3.5 0.5 20.0\n",
       {{"Warning: space group does not match axis type", "Message"},
        {"This is apparently a PDB/mmCIF file - it will be treated as a molecule", "Message"}},
       [] {
         // The file gives 40, 50 and 60 for the cell, but Cartesian positions need unit axes:
         // length 1 and right angles, with the angles stored in radians. The coordinates then stay
         // as they stand in the file, as z = 30.125 shows.
         EXPECT_EQ(8, Structures[0].CrystalSystem);
         EXPECT_DOUBLE_EQ(1.0, Structures[0].Cell[0]);
         EXPECT_NEAR(kPi / 2, Structures[0].Cell[5], 1e-6);
         ASSERT_EQ(2, ModelState.InputAtomCount);
         EXPECT_DOUBLE_EQ(30.125, inat[0][0].Position[2]);
         EXPECT_STREQ("N", inat[0][0].Occupants[0].Element);
         EXPECT_DOUBLE_EQ(0.5, inat[0][1].Occupants[0].Occupancy);
         EXPECT_EQ(1, MoleculeImportFlag);
       }},
      {"the fractionalisation matrix, column by column, and the conversion question answered Yes",
       "data_1abc\n_symmetry.space_group_name_H-M 'P 1'\n"
       "_atom_sites.fract_transf_matrix[1][1] 0.5\n_atom_sites.fract_transf_matrix[1][2] 0.1\n"
       "_atom_sites.fract_transf_matrix[1][3] 0\n_atom_sites.fract_transf_matrix[2][1] 0\n"
       "_atom_sites.fract_transf_matrix[2][2] 0.25\n_atom_sites.fract_transf_matrix[2][3] 0\n"
       "_atom_sites.fract_transf_matrix[3][1] 0\n_atom_sites.fract_transf_matrix[3][2] 0\n"
       "_atom_sites.fract_transf_matrix[3][3] 0.125\n_atom_sites.fract_transf_vector[1] 0.01\n"
       "_atom_sites.fract_transf_vector[2] 0.02\n_atom_sites.fract_transf_vector[3] 0.03\n"
       "loop_\n_atom_site.label_atom_id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n"
       "_atom_site.Cartn_z\nCA 1 2 3\n",
       {{"Warning: space group does not match axis type", "Message"},
        {"This file appears to be an mmCIF file with Cartesian coordinates\n"
         "Set up transformation matrix for Cartesian-crystal conversion?", ""}},
       [] {
         // The single off-diagonal term, 0.1 in file place [1][2], makes the matrix unsymmetric,
         // so rows taken for columns would spoil the product below.
         const double m[3][3] = {{0.5, 0, 0}, {0.1, 0.25, 0}, {0, 0, 0.125}};  // [j][i] = file [i][j]
         for (int r = 0; r < 3; ++r)
           for (int c = 0; c < 3; ++c) {
             double product = 0.0;
             // The stored matrix has to be the inverse of the transposed file matrix, so their
             // product is compared with the identity instead of spelling out the inverse.
             for (int k = 0; k < 3; ++k) product += ModelState.TransformMatrix[r][k] * m[k][c];
             EXPECT_NEAR(r == c ? 1.0 : 0.0, product, 1e-12) << r << c;
           }
         // The shift keeps the file's order: vector [3] is index 2.
         EXPECT_DOUBLE_EQ(0.03, ModelState.PreSymmetryShift[2]);
         EXPECT_EQ(1, Structures[1].SymmetryOption);
       }},
      {"no cell: the warning, and the import goes on",
       std::string("data_x\n") + kP1 + atoms3 + "A1 C 0.1 0.2 0.3\n",
       {{" Cell dimension(s) missing!", "Warning"},
        {"Unit-cell not found - Cartesian axes will be used", "Message"},
        {"Warning: space group does not match axis type", "Message"}},
       [] { EXPECT_EQ(1, ModelState.InputAtomCount); }},
      {"what stands before the first block is not read",
       std::string("Written by hand, 'not a CIF value\n_x\ndata_x\n") + kCell + kP1 + atoms3 +
           "A1 C 0.1 0.2 0.3\n",
       {},
       [] { EXPECT_EQ(1, ModelState.InputAtomCount); }},
      {"#END ends the block, in a loop or outside",
       std::string("data_x\n") + kCell + kP1 + atoms3 + "A1 C 0.1 0.2 0.3\n#END\nB1 C 0 0 0\n'what\n",
       {},
       [] { EXPECT_EQ(1, ModelState.InputAtomCount); }},
      {"a loop of unknown columns is passed over; names are whole, not prefixes",
       std::string("data_x\n") + kCell + kP1 +
           "_cell.length_a_esd ?\n_cell_length_a_esd 0.1\n"
           "loop_\n_geom_bond_atom_site_label_1\n_geom_bond_distance\nSi1 1.6\nO1 1.7\n" + atoms3 +
           "A1 C 0.1 0.2 0.3\n",
       {},
       [] {
         // The names ending in _esd begin like the cell length, and one holds 0.1; a match by
         // prefix would have replaced the 5.
         EXPECT_NEAR(5.0, Structures[0].Cell[0], 1e-12);
         EXPECT_EQ(1, ModelState.InputAtomCount);
       }},
      {"crystal faces and the fractionalisation matrix are read without effect on the atoms",
       std::string("data_x\n") + kCell + kP1 +
           "loop_\n_exptl_crystal_face_index_h\n_exptl_crystal_face_index_k\n"
           "_exptl_crystal_face_index_l\n_exptl_crystal_face_perp_dist\n1 0 0 0.1\n0 1 0 0.2\n" +
           atoms3 + "A1 C 0.1 0.2 0.3\n",
       {},
       [] { EXPECT_EQ(1, ModelState.InputAtomCount); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes away everything the previous case imported. The formats and defaults are set again
    // afterwards, because the reset would undo them.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    seam.Clear();
    for (const auto& m : c.messages) {
      // Looks at the last character, so a message text in the table must not be empty.
      const bool question = m.first.back() == '?' && m.second.empty();
      seam.ExpectMessage(m.first, m.second, question ? kx::Answer::Yes : kx::Answer::Ok);
    }
    // A first message captioned Error means the import is expected to return 0. Warnings do not
    // count: a file without a cell still imports and returns 1.
    const bool fails = !c.messages.empty() && c.messages.front().second == "Error";
    EXPECT_EQ(fails ? 0 : 1, Read(c.text));
    // Checks that the queued messages were used up before the case looks at the imported data.
    seam.VerifyDone();
    c.check();
  }
}

TEST_F(CifReaderTest, MacromolecularAtomsTakeTheirElementFromTheTypeSymbolUnderBothOptions) {
  const std::string text =
      "data_1abc\n_cell.length_a 40\n_cell.length_b 50\n_cell.length_c 60\n"
      "_cell.angle_alpha 90\n_cell.angle_beta 90\n_cell.angle_gamma 90\n"
      "_symmetry.space_group_name_H-M 'P 1'\n"
      "loop_\n_atom_site.group_PDB\n_atom_site.type_symbol\n_atom_site.label_atom_id\n"
      "_atom_site.label_comp_id\n_atom_site.fract_x\n_atom_site.fract_y\n_atom_site.fract_z\n"
      "ATOM C CA ASN 0.1 0.1 0.1\nATOM C CD LYS 0.2 0.1 0.1\nATOM C CE LYS 0.3 0.1 0.1\n"
      "ATOM N ND2 ASN 0.4 0.1 0.1\nHETATM CA CA CA 0.5 0.1 0.1\n";
  // These labels also spell metals: CA calcium, CD cadmium, CE cerium, and ND2 begins like
  // neodymium. Only the type symbol column shows that they are carbon and nitrogen.
  struct Expected {
    const char* label;
    int z;
    const char* element;
  } expected[] = {{"CA", 6, "C"}, {"CD", 6, "C"}, {"CE", 6, "C"}, {"ND2", 7, "N"}};
  for (int source : {0, 1}) {
    SCOPED_TRACE(source);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    // Set after the reset and the defaults, so that neither can overwrite the option under test.
    ProgramState.DataSets.AtomTypeSource = source;
    seam.Clear();
    seam.ExpectMessage("Warning: space group does not match axis type", "Message");
    seam.ExpectMessage("This is apparently a PDB/mmCIF file - it will be treated as a molecule",
                       "Message");
    ASSERT_EQ(1, Read(text));
    seam.VerifyDone();
    ASSERT_EQ(5, ModelState.InputAtomCount);
    // Goes by position, because CA appears twice in the file and a search by label would stop at
    // the carbon. The fifth atom, whose type symbol is CA, is checked after the loop.
    for (int i = 0; i < 4; ++i) {
      EXPECT_STREQ(expected[i].label, inat[0][i].Label);
      EXPECT_EQ(expected[i].z, inat[0][i].TypeNumber) << expected[i].label;
      EXPECT_EQ(expected[i].z, inat[0][i].Occupants[0].TypeNumber);
      EXPECT_STREQ(expected[i].element, inat[0][i].Occupants[0].Element);
    }
    EXPECT_EQ(20, inat[0][4].TypeNumber);  // the calcium ion
  }
}

TEST_F(CifReaderTest, TheBlockIsChosenByItsPlaceInTheFile) {
  // The second block's name is the beginning of the first one's. A search for "AB" by prefix would
  // land on AB1, so only the position in the list picks the right block.
  const std::string text = std::string("data_AB1\n") + kCell + kP1 +
                           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                           "_atom_site_fract_z\nFirst1 0 0 0\n"
                           "data_AB\n" + kCell + kP1 +
                           "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                           "_atom_site_fract_z\nSecond1 0 0 0\n";
  std::vector<std::string> lines;
  // Stands in for the user: keeps the offered lines, chooses from 1 upwards and returns 1 to
  // accept. It holds a reference to lines, so it may be called only while this test runs.
  kx::RegisterDialog(kx::kDataSetDialog, [&lines](kx::DataSetChooserMembers& m, kx::WindowHandle) {
    lines = m.Lines;
    m.Chosen = 2;
    return 1;
  });
  ASSERT_EQ(1, Read(text));
  EXPECT_EQ((std::vector<std::string>{"  1   AB1", "  2   AB"}), lines);
  EXPECT_STREQ("AB", ModelState.Title);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("Second", inat[0][0].Label);  // cut to the label field

  // Cancel in the chooser: nothing imported.
  kx::RegisterDialog(kx::kDataSetDialog, [](kx::DataSetChooserMembers&, kx::WindowHandle) {
    return 0;
  });
  EXPECT_EQ(0, Read(text));
  // The count of 1 is left from the first import, so cancelling neither adds to the structure nor
  // clears it.
  EXPECT_EQ(1, ModelState.InputAtomCount);
}

TEST_F(CifReaderTest, AHundredBlocksAreOffered) {
  std::string text;
  // One block more than the chooser offers. Each block's atom carries the block's number, so the
  // label alone tells which block was imported.
  for (int i = 1; i <= 101; ++i)
    text += "data_b" + std::to_string(i) + "\n" + kCell + kP1 +
            "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
            "_atom_site_fract_z\nA" + std::to_string(i) + " 0 0 0\n";
  std::size_t offered = 0;
  kx::RegisterDialog(kx::kDataSetDialog,
                     [&offered](kx::DataSetChooserMembers& m, kx::WindowHandle) {
                       offered = m.Lines.size();
                       // Takes the last line on offer, the place where a count that is off by one
                       // would show.
                       m.Chosen = 100;
                       return 1;
                     });
  seam.ExpectMessage("More than 100 data sets: remainder ignored", "Message");
  ASSERT_EQ(1, Read(text));
  EXPECT_EQ(100u, offered);
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("A100", inat[0][0].Label);
}

// Files that are not well-formed CIF end with a message, and the structure
// the user had is left as it was.
TEST_F(CifReaderTest, MalformedFilesEndWithAMessageAndLeaveTheStructure) {
  // Gives the cases below something to lose: one good import whose record and atom are compared
  // after each refused file.
  ASSERT_EQ(1, Read(std::string("data_before\n") + kCell + kP1 +
                    "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                    "_atom_site_fract_z\nKeep1 0.1 0.2 0.3\n"));
  seam.VerifyDone();
  const StructureRecord before = Structures[0];
  const InputAtom atom = inat[0][0];

  const std::string head = std::string("data_bad\n") + kCell + kP1;
  const std::string loop = "loop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n"
                           "_atom_site_fract_z\n";
  struct Case {
    const char* name;
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"unterminated quote", head + "_chemical_name_common 'not closed\n" + loop + "A1 0 0 0\n",
       "Error in CIF file at line 9: unterminated quoted value"},
      {"unterminated text field", head + "_publ_section_title\n;\nno end\n" + loop + "A1 0 0 0\n",
       "Error in CIF file at line 10: unterminated text field"},
      {"unterminated loop", head + loop, "Error in CIF file at line 9: unterminated loop"},
      {"loop without values", head + loop + "loop_\n_cell_volume\n100\n",
       "Error in CIF file at line 9: a loop without values"},
      {"more values than columns", head + loop + "A1 0 0 0 B1\n",
       "Error in CIF file at line 9: a loop of 4 data names with 5 values"},
      {"item without a value", head + "_cell_volume\n" + loop + "A1 0 0 0\n",
       "Error in CIF file at line 9: no value for _cell_volume"},
      {"value without a name", head + "stray\n", "Error in CIF file at line 9: a value without a data name"},
      {"binary garbage", head + std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x03\0>\0", 14),
       "Error in CIF file at line 9: the file holds bytes that are not text"},
      {"a 1 MB line", head + "_chemical_name_common " + std::string(1 << 20, 'x') + "\n",
       "Error in CIF file at line 9: a line longer than 2048 characters"},
      {"no data block", "_cell_length_a 5\n", "No data_ line found"},
      {"empty file", "", "No data_ line found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seam.ExpectMessage(c.message, c.message == "No data_ line found" ? "Error" : "Error");
    EXPECT_EQ(0, Read(c.text));
    seam.VerifyDone();
    // Compares the whole record byte by byte, so a change to any field by a half-done import shows
    // up, not just one to the cell or title.
    EXPECT_EQ(0, std::memcmp(&before, &Structures[0], sizeof before));
    ASSERT_EQ(1, ModelState.InputAtomCount);
    EXPECT_EQ(0, std::memcmp(&atom, &inat[0][0], sizeof atom));
  }
}

TEST_F(CifReaderTest, BytesThatAreNoTextAreRefusedAsTheyAreRead) {
  // A device that never ends is not opened; a bad byte far into a long
  // file: the message names the line it stands on.
  seam.ExpectMessage("File open failed", "Message");
  EXPECT_EQ(0, ImportCifFile("/dev/zero"));
  seam.VerifyDone();

  std::string lines;
  for (int i = 0; i < 20000; ++i) lines += i % 2 ? "_a_" + std::to_string(i) + " 1\r\n" : "# note\r";
  // Names of several lengths move the line ends across the reads' seams.
  for (std::size_t pad = 0; pad < 12; ++pad) {
    SCOPED_TRACE(pad);
    // Each further x moves all later line ends by one byte. The expected line stays the same, so a
    // CR LF pair split between two reads and counted twice would give a different number.
    const std::string text = "data_long" + std::string(pad, 'x') + "\n" + lines + "_bad \x01\n";
    seam.ExpectMessage("Error in CIF file at line 20002: the file holds bytes that are not text", "Error");
    EXPECT_EQ(0, Read(text));
    seam.VerifyDone();
  }
}

}  // namespace
