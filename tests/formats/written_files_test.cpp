// The files of the CIF, SHELX and free-form writers, for a table of small
// structures: each written file is read by the outside programs that read
// the format (gemmi and cod-tools' cif_parse for CIF, cctbx for SHELX, run
// at test time) and by our own reader, and gives back the structure that
// was written: its cell, its group as a set of operators, its sites and
// their occupancies. The structures SHELX cannot hold are refused with a
// message and no file, and no export changes the structure in memory.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/cif_reader.h"
#include "formats/cif_writer.h"
#include "formats/freeform_reader.h"
#include "formats/freeform_writer.h"
#include "formats/shelx_reader.h"
#include "formats/shelx_writer.h"
#include "model/elements.h"
#include "model/structure.h"
#include "tests/formats/cif_support.h"
#include "tests/formats/outside_reading.h"
#include "tests/support/command_output.h"
#include "tests/support/kx_test.h"
#include "tests/support/model_bytes.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Answers every question with Yes and every file dialog with `savePath`,
// and keeps what was shown.
class RecordingSeam : public kx::UserSeam {
 public:
  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    shown.push_back(request.text);
    captions.push_back(request.caption);
    return request.style == kx::MessageStyle::Ok ? kx::Answer::Ok : kx::Answer::Yes;
  }
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  kx::FileAnswer ChooseFile(const kx::FileRequest&) override {
    ++fileRequests;
    kx::FileAnswer answer;
    answer.chosen = !savePath.empty();
    answer.path = savePath;
    return answer;
  }
  bool ShowHelpPage(const std::string&) override { return true; }
  int RunModalDialog(const std::string&, const std::function<int()>&) override { return 0; }

  void Clear() {
    shown.clear();
    captions.clear();
    fileRequests = 0;
  }

  std::string savePath;
  std::vector<std::string> shown, captions;
  int fileRequests = 0;
};

// Runs `command` in the folder `in` (the test's working folder may be gone).
std::string RunCommand(const std::string& in, const std::string& command, int& status) {
  return kxtest::RunCommand("cd '" + in + "' && " + command, status);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

struct Site {
  std::string label, element;
  double xyz[3] = {};
  double occupancy = 1.0;
};

// A structure as the files must carry it: cell (angstrom, degrees), group,
// and one site per occupant row (or per atom, `perAtom`).
struct Picture {
  double cell[6] = {};
  cif_test::Group group;
  std::vector<Site> sites;

  static Picture OfModel(bool perAtom = false) {
    Picture p;
    const StructureRecord& s = Structures[0];
    for (int i = 0; i < 3; ++i) {
      p.cell[i] = s.Cell[i];
      p.cell[i + 3] = s.Cell[i + 3] * 180.0 / kPi;
    }
    p.group = cif_test::GroupOfRecord(0);
    for (int i = 0; i < ModelState.InputAtomCount; ++i) {
      const InputAtom& a = inat[0][i];
      const int rows = perAtom ? 1 : std::max(1, a.OccupantCount);
      for (int k = 0; k < rows; ++k) {
        Site site;
        site.label = perAtom ? FieldText(a.Label) : FieldText(a.Occupants[k].Label);
        site.element = FieldText(a.Occupants[k].Element);
        for (int c = 0; c < 3; ++c) site.xyz[c] = a.Position[c];
        site.occupancy = a.Occupants[k].Occupancy;
        p.sites.push_back(site);
      }
    }
    return p;
  }
};

// The sites an outside program read, as the structure's sites.
std::vector<Site> SitesOf(const cif_test::OutsideReading& r) {
  std::vector<Site> sites;
  for (const cif_test::OutsideSite& read : r.sites) {
    Site site;
    site.label = read.label;
    site.element = read.type;
    std::copy(read.xyz, read.xyz + 3, site.xyz);
    site.occupancy = read.occupancy;
    sites.push_back(site);
  }
  return sites;
}

void ExpectSameCell(const double* expected, const double* found) {
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(expected[i], found[i], 1e-5) << "cell value " << i;
}

// The same position, or one a whole cell edge away.
void ExpectSamePosition(const double* expected, const double* found) {
  for (int c = 0; c < 3; ++c) {
    double d = expected[c] - found[c];
    d -= std::round(d);
    EXPECT_NEAR(0.0, d, 1e-6) << "coordinate " << c << ": " << expected[c] << " / " << found[c];
  }
}

// The model's records and atoms, and the atoms of the unit cell (the
// export puts back a copy of the unit-cell array, at another address).
struct Model {
  kxtest::ModelBytes records;
  std::vector<unsigned char> unitCell;

  static Model Take() {
    Model m;
    m.records = kxtest::TakeModelBytes();
    if (UnitCellAtoms && ModelState.UnitCellAtomCount > 0) {
      const auto* b = reinterpret_cast<const unsigned char*>(UnitCellAtoms);
      m.unitCell.assign(b, b + sizeof(UnitCellAtom) * static_cast<std::size_t>(ModelState.UnitCellAtomCount));
    }
    return m;
  }
  bool operator==(const Model& o) const {
    return records.bytes == o.records.bytes && records.arrays[0] == o.records.arrays[0] &&
           records.arrays[1] == o.records.arrays[1] && unitCell == o.unitCell;
  }
};

enum class Writer { Cif, Shelx, FreeForm };

struct Case {
  const char* name;
  const char* cif;        // the structure, read with our CIF reader
  int symmetrySource;     // 0 the file's operators, 1 its symbol
  std::function<void()> adjust;  // what the structure then gets besides
  const char* shelxRefusal;      // the message when SHELX cannot hold it
  const char* freeFormRefusal;   // the same for the free-form file
  std::vector<std::pair<std::string, std::string>> shelxNames;  // label, name where they differ
  std::vector<std::string> cifMessages;  // what the CIF export shows
  bool cifSymbolsKnown;                  // H-M and Hall symbols written (else '?')
  // Lines each file holds ("!" before a line: lines it does not hold).
  std::vector<std::string> cifLines, shelxLines, freeFormLines;
};

const char kNoSymbol[] = "Space-group symbol not found in Int. Tables list";

// A cell and symmetry block of the fixtures.
std::string Cell(const char* values) {
  double v[6];
  std::sscanf(values, "%lf %lf %lf %lf %lf %lf", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
  const char* keys[6] = {"_cell_length_a", "_cell_length_b", "_cell_length_c",
                         "_cell_angle_alpha", "_cell_angle_beta", "_cell_angle_gamma"};
  std::string out;
  for (int i = 0; i < 6; ++i) out += std::string(keys[i]) + " " + std::to_string(v[i]) + "\n";
  return out;
}

const char kAtomLoop[] =
    "loop_\n_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n"
    "_atom_site_fract_z\n_atom_site_U_iso_or_equiv\n_atom_site_occupancy\n";

std::vector<Case> Cases() {
  static const std::string nacl = "data_NaCl\n" + Cell("5.6402 5.6402 5.6402 90 90 90") +
                                  "_symmetry_space_group_name_H-M 'F m -3 m'\n" + kAtomLoop +
                                  "Na1 Na 0 0 0 0.0120 1\nCl1 Cl 0.5 0.5 0.5 0.0110 1\n";
  static const std::string quartz =
      "data_quartz\n" + Cell("4.9134 4.9134 5.4052 90 90 120") +
      "_symmetry_space_group_name_H-M 'P 32 2 1'\n" + kAtomLoop +
      "Si1 Si 0.4697 0 0 0.0066 1\nO1 O 0.4135 0.2669 0.1191 0.0130 1\n"
      "loop_\n_atom_site_aniso_label\n_atom_site_aniso_U_11\n_atom_site_aniso_U_22\n"
      "_atom_site_aniso_U_33\n_atom_site_aniso_U_12\n_atom_site_aniso_U_13\n_atom_site_aniso_U_23\n"
      "O1 0.0160 0.0120 0.0130 0.0090 -0.0030 -0.0040\n";
  // Given without ':H': the written symbol carries the hexagonal axes.
  static const std::string corundum = "data_corundum\n" + Cell("4.7602 4.7602 12.9933 90 90 120") +
                                      "_symmetry_space_group_name_H-M 'R -3 c'\n" + kAtomLoop +
                                      "Al1 Al 0 0 0.35216 0.0030 1\nO1 O 0.30624 0 0.25 0.0040 1\n";
  // P-1 first; the case makes it the C-centred cell. N1 is on a special
  // position of C-1 only.
  static const std::string triclinic =
      "data_triclinic\n" + Cell("5 6 7 80 85 95") + "_symmetry_space_group_name_H-M 'P -1'\n" +
      kAtomLoop + "C1 C 0.1 0.2 0.3 0.01 1\nO1 O 0 0 0 0.01 1\nN1 N 0.25 0.25 0 0.01 1\n";
  static const std::string c2c = "data_c2c\n" + Cell("9 6 7 90 105 90") +
                                 "_symmetry_space_group_name_Hall '-C 2yc'\n" + kAtomLoop +
                                 "C1 C 0.1 0.2 0.3 0.01 1\nO1 O 0 0.3 0.25 0.02 1\n";
  static const std::string ions =
      "data_ions\n" + Cell("7 8 9 90 100 90") + "_symmetry_space_group_name_H-M 'P 1 21/c 1'\n" +
      kAtomLoop +
      "Fe(1) Fe3+ 0.1 0.2 0.3 0.01 1\nO(1) O2- 0.2 0.3 0.4 0.01 1\nO1 O2- 0.3 0.4 0.1 0.01 1\n"
      "N3long N3- 0.4 0.1 0.2 0.01 1\nQ1 C 0.12 0.34 0.05 0.01 1\nSpec1 S 0.33 0.11 0.22 0.01 1\n"
      "o1 O2- 0.05 0.45 0.35 0.01 1\n";
  // W on the origin half occupied (a site occupation factor of 1/96), Fe
  // and Ni sharing 6b.
  static const std::string shared = "data_shared\n" + Cell("3.1 3.1 3.1 90 90 90") +
                                    "_symmetry_space_group_name_H-M 'I m -3 m'\n" + kAtomLoop +
                                    "W1 W 0 0 0 0.005 0.5\nFe1 Fe 0 0.5 0.5 0.006 0.7\n"
                                    "Ni1 Ni 0 0.5 0.5 0.006 0.3\n";
  static const std::string empty = "data_empty\n" + Cell("7 8 9 90 100 90") +
                                   "_symmetry_space_group_name_H-M 'P 1 21/c 1'\n";
  static const std::string cartesian =
      "data_water\nloop_\n_atom_site.label_atom_id\n_atom_site.type_symbol\n_atom_site.cartn_x\n"
      "_atom_site.cartn_y\n_atom_site.cartn_z\nO1 O 0.0 0.0 0.1173\nH1 H 0.7572 0.0 -0.4692\n"
      "H2 H -0.7572 0.0 -0.4692\n";

  return {
      {"NaCl", nacl.c_str(), 1, {}, nullptr, nullptr, {}, {}, true},
      {"quartz", quartz.c_str(), 1, {}, nullptr, nullptr, {}, {}, true},
      {"corundum", corundum.c_str(), 1, {}, nullptr, nullptr, {}, {}, true,
       {"_symmetry_space_group_name_H-M   'R -3 c :H'", "_symmetry_Int_Tables_number   167"},
       {"LATT 3", "SYMM  -Y,X-Y,Z"}, {}},
      {"C-centred triclinic cell given as 'C -1' with two lines", triclinic.c_str(), 1,
       [] {
         StructureRecord& s = Structures[0];
         kx::CopyToField(s.HMSymbol, "C -1");
         kx::CopyToField(s.HallSymbol, "");
         kx::CopyToField(s.NumberText, "2");
         kx::CopyToField(s.LatticeLetter, "C");
         s.ITNumber = 2;
         s.SymbolKind = 0;
         s.SymmetryOption = 1;
         s.LatticeCentring = 4;
         s.CentreOption = 1;  // the inversion is the second line
         std::memset(s.OperatorLines, 0, sizeof s.OperatorLines);
         kx::CopyToField(s.OperatorLines[0], "X,Y,Z; ");
         kx::CopyToField(s.OperatorLines[1], "-X,-Y,-Z; ");
         s.LineCount = 2;
         s.MatricesBuilt = 0;
       },
       nullptr, nullptr, {}, {kNoSymbol, "Error getting matrices for CIF output", kNoSymbol,
                     "Error restoring matrices after CIF output"},
       false,
       {"_symmetry_space_group_name_H-M   ?", "_symmetry_space_group_name_Hall   ?",
        "_symmetry_Int_Tables_number   ?"},
       // The centre at the origin: a positive LATT and no inverted copy.
       {"LATT 7", "!SYMM  -X,-Y,-Z"},
       {"SYMM  X,Y,Z  ", "SYMM  -X,-Y,-Z  ", "LATT C 1"}},
      {"a Hall symbol with an empty H-M symbol", c2c.c_str(), 1,
       [] {
         StructureRecord& s = Structures[0];
         std::memset(s.HMSymbol, 0, sizeof s.HMSymbol);
         s.SymbolKind = 0;
         ASSERT_EQ(2, s.LineCount);  // one line per coset of the centring and the centre
       },
       nullptr, nullptr, {}, {}, true,
       {"_symmetry_space_group_name_H-M   'C 2/c'", "_symmetry_space_group_name_Hall   '-C 2yc'",
        "_symmetry_Int_Tables_number   15"},
       {"LATT 7", "SYMM  -X,Y,1/2-Z"},
       {"SPGP ", "SYMM  X,Y,Z  ", "SYMM  -X,Y,1/2-Z  ", "LATT C 0"}},
      {"ions, long and bracketed labels", ions.c_str(), 1, {}, nullptr, nullptr,
       {{"Fe(1)", "Fe1"}, {"O(1)", "O1A"}, {"N3long", "N3lo"}, {"Q1", "CQ1"}, {"Spec1", "SpeA"}, {"o1", "o1B"}},
       {}, true, {"    Fe(1)    0.100000   0.200000   0.300000 0.01000 1.00000 Fe3+"},
       {"SFAC  Fe O N C S"}, {}},
      {"a half-occupied special position and a shared site", shared.c_str(), 1, {}, nullptr, nullptr, {}, {}, true, {},
       // 2 x 0.5 / 96, with the digits that give it back.
       {"W1       1 0.000000 0.000000 0.000000 10.01041667 0.005000"}, {}},
      {"a structure without atoms", empty.c_str(), 1, {}, kShelxNoAtomsRefusal, kFreeFormNoAtomsRefusal, {}, {}, true,
       {"_cell_angle_gamma   90.000000", "!  _atom_site_label"}},
      {"a Cartesian structure", cartesian.c_str(), 1, {}, kShelxCartesianRefusal, nullptr, {},
       {"Warning: space group does not match axis type"}, true},
  };
}

class WrittenFilesTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    kx::SetUserSeam(&user);
  }
  void TearDown() override {
    kx::SetUserSeam(&seam);
    KxTest::TearDown();
  }

  void Fresh() {
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    user.Clear();
  }

  // Reads the case's structure into record 0.
  void Build(const Case& c) {
    Fresh();
    ProgramState.DataSets.SymmetrySource = c.symmetrySource;
    ASSERT_EQ(1, ImportCifFile(dir.Write("fixture.cif", c.cif).c_str()));
    if (c.adjust) c.adjust();
    user.Clear();
  }

  RecordingSeam user;
  kxtest::TempDir dir;
};

// The expected site of a written file: the SHELX name for the label, the
// element without its charge.
Site AsShelxWrites(const Site& site, const Case& c) {
  Site s = site;
  for (const auto& name : c.shelxNames)
    if (name.first == site.label) s.label = name.second;
  return s;
}

void ExpectSameSites(const std::vector<Site>& expected, const std::vector<Site>& found,
                     double occupancyTolerance, bool labelsWithoutCase) {
  ASSERT_EQ(expected.size(), found.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].label);
    if (labelsWithoutCase)
      EXPECT_EQ(Upper(expected[i].label), Upper(found[i].label));
    else
      EXPECT_EQ(expected[i].label, found[i].label);
    ExpectSamePosition(expected[i].xyz, found[i].xyz);
    if (occupancyTolerance > 0) EXPECT_NEAR(expected[i].occupancy, found[i].occupancy, occupancyTolerance);
  }
}

TEST_F(WrittenFilesTest, EveryWrittenFileReadsBackInItsPeerAndInOurReader) {
  for (const Case& c : Cases()) {
    for (Writer w : {Writer::Cif, Writer::Shelx, Writer::FreeForm}) {
      const char* writerName = w == Writer::Cif ? "CIF" : w == Writer::Shelx ? "SHELX" : "free-form";
      SCOPED_TRACE(std::string(c.name) + ", " + writerName);
      Build(c);
      if (HasFatalFailure()) return;
      const Picture written = Picture::OfModel(w == Writer::FreeForm);
      const Model before = Model::Take();

      const std::string path = dir.File(w == Writer::Cif ? "out.cif" : w == Writer::Shelx ? "out.ins" : "out.inp");
      std::remove(path.c_str());
      user.savePath = path;
      if (w == Writer::Cif) WriteCifFile();
      if (w == Writer::Shelx) WriteShelxFile();
      if (w == Writer::FreeForm) WriteFreeFormFile();
      EXPECT_TRUE(before == Model::Take()) << "the export changed the model";
      const std::string text = kxtest::ReadWholeFile(path);

      // What the export said.
      std::vector<std::string> said = user.shown;
      if (w == Writer::Shelx && !c.shelxRefusal) {
        ASSERT_FALSE(said.empty());
        EXPECT_EQ("Do you want to write an SFAC line, with new scattering numbers?", said.front());
        said.erase(said.begin());
      }
      const char* refusal = w == Writer::Shelx ? c.shelxRefusal : w == Writer::FreeForm ? c.freeFormRefusal : nullptr;
      if (refusal) {
        EXPECT_EQ(std::vector<std::string>{refusal}, said);
        EXPECT_EQ(std::vector<std::string>{"Message"}, user.captions);
        EXPECT_EQ(0, user.fileRequests);  // not even asked for
        EXPECT_FALSE(std::ifstream(path).good()) << "a refused structure wrote a file";
        continue;
      }
      EXPECT_EQ(w == Writer::Cif ? c.cifMessages : std::vector<std::string>{}, said);
      ASSERT_FALSE(text.empty());
      for (const std::string& line : w == Writer::Cif ? c.cifLines : w == Writer::Shelx ? c.shelxLines : c.freeFormLines) {
        const bool absent = line[0] == '!';
        const std::string wanted = "\n" + line.substr(absent ? 1 : 0) + "\n";
        EXPECT_EQ(absent, ("\n" + text).find(wanted) == std::string::npos) << line << "\n" << text;
      }

      // The outside reader of the format.
      int status = 0;
      if (w == Writer::Cif) {
        const std::string codErrors =
            RunCommand(dir.path(), "cif_parse '" + path + "' 2>&1 >/dev/null | grep -v 'NOTE, 0 error(s) encountered'", status);
        EXPECT_EQ("", codErrors) << text;
        const cif_test::OutsideReading r = cif_test::ReadWithGemmi(path);
        ASSERT_EQ(0, r.status) << r.output << text;
        ExpectSameCell(written.cell, r.cell);
        EXPECT_TRUE(cif_test::GroupOfTexts(r.ops) == written.group) << text;
        EXPECT_EQ(c.cifSymbolsKnown, !r.hmOps.empty()) << text;
        EXPECT_EQ(c.cifSymbolsKnown, !r.hallOps.empty()) << text;
        if (!r.hmOps.empty()) EXPECT_TRUE(cif_test::GroupOfTexts(r.hmOps) == written.group) << text;
        if (!r.hallOps.empty()) EXPECT_TRUE(cif_test::GroupOfTexts(r.hallOps) == written.group) << text;
        const std::vector<Site> read = SitesOf(r);
        ExpectSameSites(written.sites, read, 1e-6, false);
        for (std::size_t i = 0; i < read.size() && i < written.sites.size(); ++i)
          EXPECT_EQ(written.sites[i].element, read[i].element);
      } else if (w == Writer::Shelx) {
        const cif_test::OutsideReading r = cif_test::ReadWithCctbx(path);
        ASSERT_EQ(0, r.status) << r.output << text;
        const std::vector<Site> read = SitesOf(r);
        ExpectSameCell(written.cell, r.cell);
        EXPECT_TRUE(cif_test::GroupOfTexts(r.ops) == written.group) << text;
        std::vector<Site> expected;
        for (const Site& s : written.sites) expected.push_back(AsShelxWrites(s, c));
        ExpectSameSites(expected, read, 1e-5, true);
        for (std::size_t i = 0; i < read.size() && i < expected.size(); ++i)
          EXPECT_EQ(ElementNumberFromSymbol(expected[i].element.c_str()),
                    ElementNumberFromSymbol(read[i].element.c_str()))
              << expected[i].element << " / " << read[i].element;
      }

      // Our own reader, with the import option of the factory (the file's
      // operators) and, for CIF and free-form files, with the symbol.
      for (int sourceOption : {0, 1}) {
        if (sourceOption == 1 && w == Writer::Shelx) continue;  // SHELX files are read by their operators
        SCOPED_TRACE(sourceOption == 0 ? "read back with the file's operators" : "read back with the symbol");
        Fresh();
        ProgramState.DataSets.SymmetrySource = sourceOption;
        const int read = w == Writer::Cif     ? ImportCifFile(path.c_str())
                         : w == Writer::Shelx ? ImportShelxFile(path.c_str())
                                              : ImportFreeFormFile(path.c_str());
        ASSERT_EQ(1, read) << text << ::testing::PrintToString(user.shown);
        // Nothing said but these notes (the engine names no C-centred
        // triclinic group); the CIF reader offers to take the centring and
        // inversion copies out of a loop without symbols, and so does the
        // free-form reader with its lines when the symbol names no group
        // (Yes here; the group stays the same either way). Nothing else is
        // asked.
        std::vector<std::string> notes = {
            "Duplicate atoms (multiple occupancies?) are being consolidated",
            "No atoms found in import file", "Warning: space group does not match axis type",
            "Unable to assign space-group symbols"};
        if (w == Writer::FreeForm && sourceOption == 1) {
          // The file's symbol names no group: its operators are taken.
          notes.push_back(kNoSymbol);
          notes.push_back("Space-group assignment failed");
        }
        if (w == Writer::Cif || (w == Writer::FreeForm && sourceOption == 1)) {
          notes.push_back("C lattice centering detected - do you want to remove extra operators?");
          notes.push_back("Inversion center detected - do you want to remove extra operators?");
        }
        for (const std::string& m : user.shown)
          EXPECT_NE(notes.end(), std::find(notes.begin(), notes.end(), m)) << m << "\n" << text;
        const Picture back = Picture::OfModel(w == Writer::FreeForm);
        ExpectSameCell(written.cell, back.cell);
        EXPECT_TRUE(back.group == written.group) << cif_test::GroupText(back.group) << text;
        if (w == Writer::Cif) {
          ExpectSameSites(written.sites, back.sites, 1e-12, false);
        } else if (w == Writer::Shelx) {
          std::vector<Site> expected;
          for (const Site& s : written.sites) expected.push_back(AsShelxWrites(s, c));
          ExpectSameSites(expected, back.sites, 1e-5, false);
        } else {
          // The free-form file has no occupancies (every atom is read as one
          // site of occupancy 1) and upper-cases every line.
          ExpectSameSites(written.sites, back.sites, 0, true);
        }
      }
    }
  }
}

}  // namespace
