// The free-form reader on small files, each showing one feature of the
// format, and the writer, whose files read back to the structure written.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/factory_defaults.h"
#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/window_handles.h"
#include "formats/freeform_reader.h"
#include "formats/freeform_writer.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "model/cell_metric.h"
#include "model/import_build.h"
#include "model/model_snapshot.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/temperature_factors.h"
#include "tests/support/answering_seam.h"
#include "tests/support/comma_locale.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;
using kxtest::AnsweringSeam;
using kxtest::KxTest;

constexpr double kTolerance = 1e-9;

const char kNoCell[] = "Unit-cell not found - Cartesian axes will be used";
const char kNoSymmetry[] = "Insufficient information to assign symmetry - default P1 will be used";

// One scripted message box. The defaults describe a plain message with an OK button; Ask() builds
// the questions, which have no caption and can be cancelled.
struct Shown {
  std::string text;
  std::string caption;
  MessageStyle style = MessageStyle::Ok;
  Answer answer = Answer::Ok;
};

Shown Info(const std::string& text, const std::string& caption) { return {text, caption}; }
Shown Ask(const std::string& text, Answer answer) { return {text, "", MessageStyle::OkCancel, answer}; }

// Refers to the live atom array of the first structure, so what it shows changes with the next
// import.
const InputAtom& Atom(int i) { return inat[0][i]; }

void ExpectPosition(const InputAtom& atom, double x, double y, double z) {
  EXPECT_NEAR(x, atom.Position[0], kTolerance) << atom.Label;
  EXPECT_NEAR(y, atom.Position[1], kTolerance) << atom.Label;
  EXPECT_NEAR(z, atom.Position[2], kTolerance) << atom.Label;
}

// Everything an import may change, as bytes: a failed import must leave it
// exactly as it was.
struct ModelBytes {
  // The atom bytes cover the whole capacity and not just the atoms in use, so a stray write behind
  // the last atom is noticed too. Raw bytes also catch fields that no test names.
  std::vector<unsigned char> structures, modelState, atoms;
  static ModelBytes Take() {
    auto bytes = [](const void* from, std::size_t n) {
      const auto* b = static_cast<const unsigned char*>(from);
      return std::vector<unsigned char>(b, b + n);
    };
    ModelBytes m;
    m.structures = bytes(Structures, sizeof Structures);
    m.modelState = bytes(&ModelState, sizeof ModelState);
    m.atoms = bytes(inat[0], sizeof(InputAtom) * ModelState.InputAtomCapacity);
    return m;
  }
  bool operator==(const ModelBytes& o) const {
    return structures == o.structures && modelState == o.modelState && atoms == o.atoms;
  }
};

// Sets up formats and defaults for each test, and offers a script of expected messages, a starting
// structure and a way to get the writer's output as text. MainWindow points at a dummy integer so
// that it is not null.
class FreeFormTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    kx::CopyToField(ProgramState.DataFolder, dir.path());
    MainWindow = &mainWindowStandIn;
  }

  void Script(const std::vector<Shown>& shown) {
    for (const Shown& s : shown) {
      // Plain messages and questions have separate expectations in the seam; the style decides
      // which one is queued, and the order of the list is kept.
      if (s.style == MessageStyle::Ok)
        seam.ExpectMessage(s.text, s.caption, s.answer);
      else
        seam.ExpectQuestion(s.text, s.caption, s.style, s.answer);
    }
  }

  // The structure the user has before an import.
  void MakeUsersStructure() {
    // The file has a cell, a symbol and an atom with its temperature factor, so it imports without
    // a message and VerifyDone() finds nothing left over.
    const std::string path = dir.Write("before.inp",
                                       "TITL before\nCELL 3 4 5 90 90 90\nSPGP P m m m\n"
                                       "FIELDS LAB TYP COO TFU\nK1 19 0.1 0.1 0.1\n0.02 0 0 0 0 0\n");
    ASSERT_EQ(1, ImportFreeFormFile(path.c_str()));
    seam.VerifyDone();
  }

  // Writes the current structure with the writer's core and returns the text.
  std::string WriteToText() {
    const std::string path = dir.File("written.inp");
    std::FILE* out = std::fopen(path.c_str(), "w");
    // EXPECT instead of ASSERT, as ASSERT can't be used in a function that returns a value; the
    // early return then avoids writing to a null stream.
    EXPECT_NE(nullptr, out);
    if (!out) return "";
    WriteFreeFormStream(out);
    // The stream is closed before the file is read, since buffered text may not have reached it
    // yet.
    std::fclose(out);
    return kxtest::ReadWholeFile(path);
  }

  kxtest::TempDir dir;
  int mainWindowStandIn = 0;
};

// --- the reader -------------------------------------------------------------

struct ReadCase {
  // A feature's fixture, its messages in order, the import's result and the checks on the model.
  // An ASSERT inside `check` leaves that function only, so the loop goes on to the next case.
  const char* fixture;
  std::vector<Shown> shown;  // every message in order, with its answer
  int32_t result;
  std::function<void()> check;
};

TEST_F(FreeFormTest, EachFeatureOfTheFormatReadsFromItsOwnSmallFile) {
  const std::vector<ReadCase> cases = {
      {"atoms_only.inp", {Info(kNoCell, "Message"), Info(kNoSymmetry, "Message")}, 1,
       [] {
         ASSERT_EQ(2, ModelState.InputAtomCount);
         EXPECT_STREQ("C1", Atom(0).Label);
         EXPECT_STREQ("O1", Atom(1).Label);  // every line is read in upper case
         ExpectPosition(Atom(0), 0.1, 0.2, 0.3);
         ExpectPosition(Atom(1), 0.4, 0.5, 0.6);
         EXPECT_EQ(6, Atom(0).TypeNumber);  // from the label
         EXPECT_EQ(8, Atom(1).TypeNumber);
         // -1 marks an atom without a temperature factor.
         EXPECT_EQ(-1, Atom(0).OrtepType);
         EXPECT_EQ(1, Atom(0).OccupantCount);
         EXPECT_STREQ("C1", Atom(0).Occupants[0].Label);
         EXPECT_DOUBLE_EQ(1.0, Atom(0).Occupants[0].Occupancy);
         EXPECT_STREQ("P1", Structures[0].HMSymbol);
       }},
      {"header_fields_b.inp", {}, 1,
       [] {
         EXPECT_STREQ("RUTILE, HAND TYPED", ModelState.Title);
         EXPECT_NEAR(4.594, Structures[0].Cell[0], kTolerance);
         EXPECT_NEAR(2.959, Structures[0].Cell[2], kTolerance);
         // The angle is held to 1e-12 against this short value of pi. The exact pi would give a
         // result about 2.3e-8 smaller and fail, so the conversion constant is part of what is
         // tested.
         EXPECT_NEAR(90.0 * 3.1415927 / 180.0, Structures[0].Cell[5], 1e-12);
         EXPECT_EQ(136, Structures[0].ITNumber);
         EXPECT_EQ(1, Structures[0].SymmetryOption);
         ASSERT_EQ(2, ModelState.InputAtomCount);
         EXPECT_EQ(22, Atom(0).TypeNumber);
         EXPECT_EQ(kIsoB, Atom(0).OrtepType);  // 1.5 and five zeros: isotropic B
         EXPECT_DOUBLE_EQ(1.5, Atom(0).IsoValue);
         EXPECT_EQ(kAnisoBeta, Atom(1).OrtepType);  // six beta terms
         EXPECT_DOUBLE_EQ(0.01, Atom(1).Aniso[0]);
         EXPECT_DOUBLE_EQ(0.02, Atom(1).Aniso[1]);
         EXPECT_DOUBLE_EQ(0.03, Atom(1).Aniso[2]);
         // One isotropic and one anisotropic atom make the content mixed; the kind on the next
         // line describes the anisotropic one.
         EXPECT_EQ(kContentIsoAndAniso, ModelState.TempFactorContent);
         EXPECT_EQ(kAnisoKindBeta, ModelState.InputAnisoKind);
       }},
      {"factor.inp", {Info(kNoCell, "Message"), Info(kNoSymmetry, "Message")}, 1,
       [] {
         ASSERT_EQ(1, ModelState.InputAtomCount);
         // Coordinates of 1.0 and 1.5 are kept as they are and not brought back into the range
         // from 0 to 1.
         ExpectPosition(Atom(0), 0.5, 1.0, 1.5);
       }},
      {"uncertainties.inp", {Info(kNoCell, "Message"), Info(kNoSymmetry, "Message")}, 1,
       [] {
         ASSERT_EQ(1, ModelState.InputAtomCount);
         ExpectPosition(Atom(0), 0.1234, 0.5, -0.25);
       }},
      {"unknown_code.inp",
       {Info("Unrecognized field in FIELDS line - this field will be read as DUM", "Error"),
        Info(kNoCell, "Message"), Info(kNoSymmetry, "Message")},
       1,
       [] {
         // The unknown code cleared TFU: the second line is an atom, not
         // a temperature-factor line.
         ASSERT_EQ(2, ModelState.InputAtomCount);
         EXPECT_STREQ("O1", Atom(1).Label);
         ExpectPosition(Atom(1), 0.4, 0.5, 0.6);
         EXPECT_EQ(-1, Atom(0).OrtepType);
       }},
      {"default_over_column.inp", {Info(kNoCell, "Message"), Info(kNoSymmetry, "Message")}, 1,
       [] {
         ASSERT_EQ(2, ModelState.InputAtomCount);
         for (int i = 0; i < 2; ++i) {
           SCOPED_TRACE(i);
           EXPECT_EQ(14, Atom(i).TypeNumber);  // over the TYP column of every atom
           // The default has to reach the occupant as well as the atom, or the two types would
           // disagree.
           EXPECT_EQ(14, Atom(i).Occupants[0].TypeNumber);
           EXPECT_EQ(10, Atom(i).DrawingAttributes[0]);
           EXPECT_EQ(20, Atom(i).DrawingAttributes[1]);
           EXPECT_EQ(30, Atom(i).DrawingAttributes[2]);
         }
         EXPECT_DOUBLE_EQ(0.5, Atom(0).Radius);  // no default radius: the column's
         EXPECT_DOUBLE_EQ(0.6, Atom(1).Radius);
       }},
      {"missing_fields.inp",
       {Ask("2nd fractional coordinate field not found in line 1", Answer::Ok),
        Ask("3rd fractional coordinate field not found in line 1", Answer::Ok),
        Ask("Field 3 in line 3 not found", Answer::Ok), Info(kNoCell, "Message"),
        Info(kNoSymmetry, "Message")},
       1,
       [] {
         ASSERT_EQ(3, ModelState.InputAtomCount);
         // Two questions were answered with OK for this line, one for each missing coordinate, and
         // the atom was still kept.
         ExpectPosition(Atom(0), 0.1, 0.1, 0.1);  // the last field found stands in
         ExpectPosition(Atom(1), 0.4, 0.5, 0.6);
         // A line that stops after the label and type columns brings one question, not three, and
         // its coordinates become zero instead of repeating an earlier field.
         EXPECT_STREQ("N1", Atom(2).Label);
         EXPECT_EQ(7, Atom(2).TypeNumber);
         ExpectPosition(Atom(2), 0, 0, 0);
       }},
      {"missing_then_cancel.inp",
       {Ask("2nd fractional coordinate field not found in line 2", Answer::Cancel),
        Info(kNoCell, "Message"), Info(kNoSymmetry, "Message")},
       1,
       [] {
         // What was read before the Cancel is kept.
         ASSERT_EQ(1, ModelState.InputAtomCount);
         // A Cancel ends the reading of atoms but not the import: one complete atom is enough for
         // a result of 1.
         EXPECT_STREQ("C1", Atom(0).Label);
       }},
      {"header_errors.inp",
       {Info("Error in FACTOR line - line will be ignored", "Warning"),
        Info("Error in CELL line - line will be ignored", "Error"),
        Info("Error in LATT line - line will be ignored", "Error"),
        Info("Error in FORM line - line will be ignored", "Error"),
        Info("Error in HALL line - line will be ignored", "Error"), Info(kNoSymmetry, "Message")},
       1,
       [] {
         // Each faulty header line is reported and skipped, and the import goes on. As a sound
         // CELL line follows, the message about Cartesian axes is not among those expected.
         EXPECT_NEAR(3.0, Structures[0].Cell[0], kTolerance);  // the later, sound CELL line
         ASSERT_EQ(1, ModelState.InputAtomCount);
         ExpectPosition(Atom(0), 0, 0, 0);
       }},
      {"mode_words.inp",
       {Info("Temp. factors not allowed with vectors - Temp. factors will not be read", "Error"),
        Info(kNoCell, "Message"), Info(kNoSymmetry, "Message")},
       1,
       [] {
         // A mode word takes no column, wherever it stands.
         ASSERT_EQ(2, ModelState.InputAtomCount);
         ExpectPosition(Atom(0), 0.1, 0.2, 0.3);
         EXPECT_EQ(kIsoU, Atom(0).OrtepType);
         EXPECT_DOUBLE_EQ(0.02, Atom(0).IsoValue);
         // The second atom is a vector, and vectors carry no temperature factor, so its type stays
         // -1 while the first atom keeps its U of 0.02.
         EXPECT_EQ(-1, Atom(1).OrtepType);
         EXPECT_EQ(1, Atom(1).VectorFlag);
         EXPECT_DOUBLE_EQ(1.0, Atom(1).VectorLength);
       }},
      {"operators_vector.inp", {}, 1,
       [] {
         const StructureRecord& s = Structures[0];
         // Symmetry given by operator lines has option 4, while a space-group symbol gives 1 as in
         // the case of the header fields above.
         EXPECT_EQ(4, s.SymmetryOption);
         ASSERT_EQ(2, s.LineCount);
         EXPECT_STREQ("X,Y,Z", s.OperatorLines[0]);
         EXPECT_STREQ("-X,-Y,Z", s.OperatorLines[1]);
         EXPECT_STREQ("I", s.LatticeLetter);
         EXPECT_EQ(6, s.LatticeCentring);  // the letter sets the centring
         EXPECT_EQ(0, s.CentreOption);
         ASSERT_EQ(1, ModelState.InputAtomCount);
         EXPECT_EQ(1, Atom(0).VectorFlag);
         EXPECT_DOUBLE_EQ(1.0, Atom(0).Vector[0]);
         EXPECT_DOUBLE_EQ(2.5, Atom(0).VectorLength);
       }},
  };

  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.fixture);
    // Globals are reset for each case, so that a cell, symmetry or default from one fixture can't
    // leak into the next. The reset comes first because the two calls after it fill what it
    // clears.
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    seam.Clear();
    Script(c.shown);
    EXPECT_EQ(c.result, ImportFreeFormFile(kxtest::Fixture(std::string("freeform/") + c.fixture).c_str()));
    c.check();
    // Fails if an expected message was never shown, so a silently skipped warning is caught as
    // well.
    seam.VerifyDone();
  }
}

TEST_F(FreeFormTest, TheDispatcherRunsTheReaderForTypeZeroThroughTheOptionsAndTheFileDialog) {
  // The dispatcher opens the options dialog first and then the file dialog, and the answers are
  // queued in that order.
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(kxtest::Fixture("freeform/header_fields_b.inp"));
  EXPECT_EQ(1, DispatchImport(kImportFreeForm));
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ("Import FreeForm (.INP) File", seam.fileRequests[0].title);
  EXPECT_EQ(2, ModelState.InputAtomCount);
  // The busy cursor must be switched off as often as it was switched on.
  EXPECT_EQ(seam.busyOn, seam.busyOff);
}

// Files that give no atom end the import with a message (or after the
// user's Cancel) and leave the structure the user had as it was.
TEST_F(FreeFormTest, FilesWithoutAtomsLeaveThePreviousStructureIntact) {
  struct Hostile {
    const char* name;
    std::string content;
    std::vector<Shown> shown;
  };
  // 1 << 20 is 1,048,576 letters. The coordinates stand behind them, beyond the part of the line
  // that is read, so field 2 counts as missing.
  const std::string megabyteLine = std::string(1 << 20, 'A') + " 0.1 0.2 0.3\n";
  // Each case returns 0. The explicit length of 20 for the binary case is needed because a string
  // built from the literal alone would stop at its first null byte. In the temperature-factor case
  // the Cancel also drops the atom already begun, so no atom remains.
  const std::vector<Hostile> cases = {
      {"empty", "", {Info("Input error reading first line", "Error")}},
      {"blank lines only", "   \n\n  \r\n", {Info("Input error reading first line", "Error")}},
      {"header only, cut in its cell line",
       "TITL cut\nCELL 4 4 4 90 90",
       {Info("Error in CELL line - line will be ignored", "Error"),
        Info("Input error reading first line", "Error")}},
      {"separators only", "\t,\t\n", {Info("No fields found in first line", "Error")}},
      {"cut before the temperature factors",
       "FIELDS LAB COO TFU\nC1 0 0 0\n",
       {Ask("Error reading temperature factor line 1", Answer::Cancel)}},
      {"FIELDS line and no atom", "FIELDS LAB COO\n", {Info("No atoms found in import file", "Message")}},
      {"binary garbage",
       std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20),
       {Ask("Field 2 in line 1 not found", Answer::Cancel)}},
      // The rest of a line beyond 127 characters is passed over, not read as
      // further lines: one question, whatever the length.
      {"a line of one megabyte", megabyteLine, {Ask("Field 2 in line 1 not found", Answer::Cancel)}},
  };
  MakeUsersStructure();
  // Taken after the user's structure is in place; each failed import is compared with these bytes,
  // so a change made by one case would show in the later ones too.
  const ModelBytes before = ModelBytes::Take();
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.name);
    seam.Clear();
    Script(c.shown);
    const std::string path = dir.Write("hostile.inp", c.content);
    EXPECT_EQ(0, ImportFreeFormFile(path.c_str()));
    seam.VerifyDone();
    EXPECT_TRUE(before == ModelBytes::Take());
    // The input file has to be released after a failure as well.
    EXPECT_EQ(nullptr, ImportFile);
  }
}

// Every cut of a file with every feature, and random bytes, read to an end
// whatever the user answers; a file that gives no atom changes nothing.
TEST_F(FreeFormTest, CutAndRandomFilesEndCleanly) {
  // The added lines bring a second FIELDS line, defaults, a number with its uncertainty, drawing
  // fields and a vector, so the cuts also fall inside these.
  const std::string full = kxtest::ReadWholeFile(kxtest::Fixture("freeform/header_fields_b.inp")) +
                           "FIELDS LAB TYP COO RAD RMC FLC RMP FLP PEN VEC\n"
                           "DEFAULT TYP=14 RAD=1.2 RMC=1 2 3 FLC=4 5 6 RMP=7 FLP=8 PEN=9\n"
                           "SI1 14 0.1(2) 0.2 0.3 1 2 3 4 5 6 7 8 9 10\n1 0 0 1\n";
  MakeUsersStructure();
  const ModelBytes before = ModelBytes::Take();
  // The bytes serve for comparison and the snapshot for putting the structure back; both are taken
  // from the same state.
  const ModelSnapshot users = TakeModelSnapshot();
  std::vector<std::string> files;
  // Runs from 0 to the full size inclusive, so the empty file and the uncut one are among the
  // cases.
  for (std::size_t n = 0; n <= full.size(); ++n) files.push_back(full.substr(0, n));
  // A fixed seed gives the same files in each run. The numbers are reduced with % and not with a
  // standard distribution, whose results may differ between libraries.
  std::mt19937 random(11);
  for (int i = 0; i < 50; ++i) {
    // Between 1 and 600 bytes, each of which may take any value, including null and line ends.
    std::string bytes(1 + random() % 600, '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    files.push_back(bytes);
  }

  for (Answer answer : {Answer::Ok, Answer::Cancel}) {
    AnsweringSeam answering(answer);
    // The seam answers each question the same way, as the messages for these files are not known
    // beforehand. It lives only inside this loop, so the fixture's own seam is set again at the
    // end.
    kx::SetUserSeam(&answering);
    for (std::size_t i = 0; i < files.size(); ++i) {
      SCOPED_TRACE(i);
      const std::string path = dir.Write("cut.inp", files[i]);
      if (ImportFreeFormFile(path.c_str()) == 0) {
        EXPECT_TRUE(before == ModelBytes::Take());
      } else {
        EXPECT_GT(ModelState.InputAtomCount, 0);
        // An import that succeeds replaces the user's structure. It is put back here, byte for
        // byte, or the comparison with `before` would fail at the next file that gives no atom.
        ASSERT_TRUE(RestoreModelSnapshot(users));
      }
      EXPECT_EQ(nullptr, ImportFile);
    }
    kx::SetUserSeam(&seam);
  }
}

// --- the writer -------------------------------------------------------------

// What a written file must give back.
struct StructurePicture {
  // A copy of what the file should carry, taken once before writing and once after reading back.
  // Temperature factors are brought to U so that structures written as B or beta can be compared.
  std::string title, hm, hall;
  int32_t number = 0, symmetryOption = 0, centring = 0, centre = 0;
  std::vector<std::string> lines;
  double cell[6] = {};
  struct Site {
    std::string label;
    int32_t type = 0, ortep = 0;
    double position[3] = {}, radius = 0;
    int32_t attributes[9] = {};
    std::vector<double> uForm;  // the temperature factor as U (iso or aniso)
  };
  std::vector<Site> sites;

  static StructurePicture Take() {
    StructurePicture p;
    const StructureRecord& s = Structures[0];
    p.title = ModelState.Title;
    p.hm = s.HMSymbol;
    p.hall = s.HallSymbol;
    p.number = s.ITNumber;
    p.symmetryOption = s.SymmetryOption;
    p.centring = s.LatticeCentring;
    p.centre = s.CentreOption;
    for (int i = 0; i < s.LineCount; ++i) p.lines.push_back(s.OperatorLines[i]);
    for (int i = 0; i < 6; ++i) p.cell[i] = s.Cell[i];
    // Converting between beta and U depends on the reciprocal cell, so it has to be computed from
    // the current cell before the loop.
    ReciprocalCell();
    for (int i = 0; i < ModelState.InputAtomCount; ++i) {
      const InputAtom& a = inat[0][i];
      Site site;
      site.label = a.Label;
      site.type = a.TypeNumber;
      site.ortep = a.OrtepType;
      for (int k = 0; k < 3; ++k) site.position[k] = a.Position[k];
      site.radius = a.Radius;
      for (int k = 0; k < 9; ++k) site.attributes[k] = a.DrawingAttributes[k];
      const bool iso = a.OrtepType == kIsoB || a.OrtepType == kIsoU;
      // The return value tells which result in ModelState is valid. An atom without a temperature
      // factor gives neither type, and its uForm stays empty. The result is copied at once because
      // the next atom's conversion uses the same fields.
      const int32_t type = ConvertTempFactor(iso ? kIsoU : kAnisoU, i);
      if (type == kIsoU) site.uForm = {ModelState.ConvertedIso};
      if (type == kAnisoU)
        site.uForm.assign(ModelState.ConvertedAniso, ModelState.ConvertedAniso + 6);
      p.sites.push_back(site);
    }
    return p;
  }
};

void ExpectSameStructure(const StructurePicture& a, const StructurePicture& b) {
  EXPECT_EQ(a.title, b.title);
  // The symbol reads back as the file carries it.
  EXPECT_EQ(0, CompareNoCase(FreeFormSymbol(a.hm.c_str(), a.hm.size() + 1).c_str(),
                             FreeFormSymbol(b.hm.c_str(), b.hm.size() + 1).c_str()))
      << a.hm << " / " << b.hm;
  // Custom symmetry is carried by its operators, centring and centre; the
  // Hall symbol and number derived from them are not part of the file.
  if (a.symmetryOption == 1) {
    EXPECT_EQ(a.hall, b.hall);
    EXPECT_EQ(a.number, b.number);
  }
  EXPECT_EQ(a.symmetryOption, b.symmetryOption);
  EXPECT_EQ(a.centring, b.centring);
  EXPECT_EQ(a.centre, b.centre);
  EXPECT_EQ(a.lines, b.lines);
  // The writer prints six decimals, so rounding alone can move a value by 5e-7.
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(a.cell[i], b.cell[i], 1e-6) << i;
  ASSERT_EQ(a.sites.size(), b.sites.size());
  for (std::size_t i = 0; i < a.sites.size(); ++i) {
    SCOPED_TRACE(a.sites[i].label);
    const auto& x = a.sites[i];
    const auto& y = b.sites[i];
    EXPECT_EQ(x.label, y.label);
    EXPECT_EQ(x.type, y.type);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(x.position[k], y.position[k], 1e-6);
    EXPECT_NEAR(x.radius, y.radius, 1e-6);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(x.attributes[k], y.attributes[k]);
    // Must stop on unequal sizes, since the loop below indexes both vectors. The kind of
    // temperature factor is not compared, because the writer may turn a B into a U.
    ASSERT_EQ(x.uForm.size(), y.uForm.size());
    // Wider than the other limits because rounding grows when beta is turned back into U. For the
    // axis of 7 in the round-trip cell, an error of 5e-7 in beta becomes about 1.2e-6 in U.
    for (std::size_t k = 0; k < x.uForm.size(); ++k) EXPECT_NEAR(x.uForm[k], y.uForm[k], 2e-6) << k;
  }
}

// An empty `prepare` leaves the imported structure as it is.
struct WriteCase {
  const char* name;
  const char* fixture;
  std::function<void()> prepare;      // changes to the imported structure before it is written
  std::vector<std::string> lines;     // lines the file must hold
  std::vector<Shown> shownOnReadBack;
};

TEST_F(FreeFormTest, AWrittenFileReadsBackToTheStructureWritten) {
  const std::vector<WriteCase> cases = {
      {"keep mode: the U word of aniso U atoms, an iso B atom written as U", "roundtrip.inp",
       [] {
         // Makes the second atom B 1.5. The file must then show it as U, 1.5 / (8 pi^2) =
         // 0.018998, next to the U values of the first atom.
         inat[0][1].OrtepType = kIsoB;
         inat[0][1].IsoValue = 1.5;
       },
       {"TITL ROUND TRIP", "CELL 5.000000 6.000000 7.000000 90.000000 100.000000 90.000000 ",
        "SPGP P 1 21/C 1", "FIELDS LAB TYP COO TFU", "FE1 26   0.100000 0.200000 0.300000",
        " 0.011000 0.012000 0.013000 0.001000 0.002000 0.003000",
        "O1 8   0.400000 0.500000 0.600000", " 0.018998 0.0 0.0 0.0 0.0 0.0"},
       {}},
      {"beta and B preferred, with the drawing fields", "roundtrip.inp",
       [] {
         // With B preferred, O1's U of 0.02 is written as 0.02 * 8 pi^2 = 1.579137. The attributes
         // 1 to 9 differ from each other, so a swapped column shows in the FE1 line.
         ModelState.ExportOptions.ConvertMode = 1;
         ModelState.ExportOptions.AnisoPreference = 1;
         ModelState.DrawingFieldsCode = 10;
         inat[0][0].Radius = 1.25;
         for (int k = 0; k < 9; ++k) inat[0][0].DrawingAttributes[k] = k + 1;
       },
       {"FIELDS LAB TYP COO RAD RMC FLC RMP FLP PEN TFB",
        "FE1 26   0.100000 0.200000 0.300000 1.250000 1 2 3 4 5 6 7 8 9",
        " 1.579137 0.0 0.0 0.0 0.0 0.0"},
       {}},
      {"a table label: its first alternative", "roundtrip.inp",
       [] {
         kx::CopyToField(Structures[0].NumberText, "14");
         ASSERT_EQ(1, AssignSpaceGroup(2));
         // Makes sure that the label does hold alternatives; otherwise the expected SPGP line
         // would prove nothing about choosing the first.
         ASSERT_NE(nullptr, std::strstr(Structures[0].HMSymbol, " = "));
       },
       {"SPGP P 21/c"},
       {}},
      {"a Hall symbol", "hall.inp", {}, {"SPGP P 21/c", "HALL -P_2YBC"}, {}},
      {"custom operators of a centred lattice", "operators_vector.inp", {},
       {"SPGP I 1 1 2/m", "SYMM  X,Y,Z", "SYMM  -X,-Y,Z", "LATT I 0", "FIELDS LAB TYP COO"},
       {}},
  };

  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    seam.Clear();
    ASSERT_EQ(1, ImportFreeFormFile(kxtest::Fixture(std::string("freeform/") + c.fixture).c_str()));
    if (c.prepare) c.prepare();
    // The picture comes first because its conversions write into ModelState. Taken after the
    // bytes, it would make the comparison below fail although the writer had changed nothing.
    const StructurePicture written = StructurePicture::Take();
    const ModelBytes model = ModelBytes::Take();

    const std::string text = WriteToText();
    EXPECT_TRUE(model == ModelBytes::Take());  // writing changes nothing in memory
    // The line end is part of the search, so "FIELDS LAB TYP COO" doesn't match a line that goes
    // on with further columns.
    for (const std::string& line : c.lines)
      EXPECT_NE(std::string::npos, text.find(line + "\n")) << line << "\nin:\n" << text;

    Script(c.shownOnReadBack);
    // The model still holds the structure that was written; this import replaces it, and the
    // second picture then comes from the file.
    ASSERT_EQ(1, ImportFreeFormFile(dir.File("written.inp").c_str()));
    seam.VerifyDone();
    ExpectSameStructure(written, StructurePicture::Take());
  }
}

TEST_F(FreeFormTest, NumbersKeepTheirPointUnderACommaLocale) {
  // The locale lasts as long as this object, so it covers both the reading and the writing below.
  const kxtest::CommaLocale comma;
  if (!comma.installed) GTEST_SKIP() << "the locale de_DE.UTF-8 is not installed";

  ASSERT_EQ(1, ImportFreeFormFile(kxtest::Fixture("freeform/roundtrip.inp").c_str()));
  // Number parsing that follows the locale would stop at the point and give 0, and printing that
  // follows it would write 5,000000 in the CELL line.
  ExpectPosition(Atom(0), 0.1, 0.2, 0.3);
  EXPECT_DOUBLE_EQ(0.011, Atom(0).Aniso[0]);
  const std::string text = WriteToText();
  EXPECT_NE(std::string::npos, text.find("CELL 5.000000 6.000000 7.000000 90.000000 100.000000")) << text;
  EXPECT_NE(std::string::npos, text.find(" 0.011000 0.012000")) << text;
}

TEST_F(FreeFormTest, TheWriterAsksForTheFileAndACancelWritesNothing) {
  ASSERT_EQ(1, ImportFreeFormFile(kxtest::Fixture("freeform/roundtrip.inp").c_str()));
  const std::string path = dir.File("asked.inp");
  // An empty path stands for a Cancel in the file dialog.
  seam.ExpectSaveFile("");
  WriteFreeFormFile();
  EXPECT_FALSE(std::ifstream(path).good());

  seam.ExpectSaveFile(path);
  WriteFreeFormFile();
  // Two requests in total: the cancelled one at index 0 and the answered one at index 1, whose
  // title and filter are checked.
  ASSERT_EQ(1u, seam.fileRequests.size() - 1);
  EXPECT_EQ("Write a Free-Form data file", seam.fileRequests[1].title);
  EXPECT_EQ(0u, seam.fileRequests[1].filter.find("Free-Form (.inp) files"));
  // A result of 0 means that the file begins with the title line.
  EXPECT_EQ(0u, kxtest::ReadWholeFile(path).find("TITL ROUND TRIP\n"));
}

}  // namespace
