// The ORTEP reader on cards built for each behaviour, and the writer's
// files read back through it.
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "app/factory_defaults.h"
#include "formats/cif_reader.h"
#include "formats/export_framework.h"
#include "formats/fixed_columns.h"
#include "formats/fortran_input.h"
#include "formats/import_framework.h"
#include "formats/ortep_reader.h"
#include "formats/ortep_writer.h"
#include "formats/writer_protocol.h"
#include "model/cell_metric.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/temperature_factors.h"
#include "tests/support/kx_test.h"
#include "tests/support/reader_test.h"

namespace {

using kx::Answer;
using kxtest::KxTest;
using kxtest::TempDir;

// One symmetry card: rows of translation and rotation, `last` flags it.
std::string SymmetryCard(const int r[9], const double t[3], bool last) {
  std::string card;
  char row[64];
  for (int i = 0; i < 3; ++i) {
    // A row takes 24 columns: one for the flag, 14 for the translation and three times 3 for the
    // rotation. The three rows fill 72 columns, and the flag can stand just in the first of them,
    // which is column 1 of the card.
    std::snprintf(row, sizeof row, "%c%14.8f%3d%3d%3d", i == 0 && last ? '1' : ' ', t[i], r[3 * i],
                  r[3 * i + 1], r[3 * i + 2]);
    card += row;
  }
  return card + "\n";
}

// An atom takes two cards. The first has the label, two fields of zero, the coordinates and the
// code that tells their kind; the second has the six temperature factor values and their type,
// with the flag for the last atom in column 1.
std::string AtomCards(const char* label, double x, double y, double z, int code, const double t[6],
                      int type, bool last) {
  char line[160];
  std::string cards;
  std::snprintf(line, sizeof line, "%-6.6s   %9.6f%9.6f%9.6f%9.6f%9.6f%9.0f\n", label, 0.0, 0.0, x, y, z,
                static_cast<double>(code));
  cards += line;
  // The flag and the first value share a field of nine columns. That leaves eight for t[0], so it
  // must be at least 0 and below 10, or the columns after it shift.
  std::snprintf(line, sizeof line, "%c%8.6f%9.6f%9.6f%9.6f%9.6f%9.6f%9.0f\n", last ? '1' : ' ', t[0], t[1],
                t[2], t[3], t[4], t[5], static_cast<double>(type));
  return cards + line;
}

const int kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
const int kInversion[9] = {-1, 0, 0, 0, -1, 0, 0, 0, -1};
const double kZero[3] = {0, 0, 0};
// The isotropic value stands in the first of the six places; the cards that use it give it type 6.
const double kIsoB15[6] = {1.5, 0, 0, 0, 0, 0};
// The last three values are cosines, so 0 means 90 degrees. Angles may also be given in degrees,
// as a later test does.
const char* const kCosineCell = "  5.64000  5.64000  5.64000  0.00000  0.00000  0.00000\n";

// Answers every question with Yes (OK) and keeps the texts: for imports
// whose symmetry checks ask about the operators the file lists.
class YesSeam : public kx::UserSeam {
 public:
  YesSeam() { kx::SetUserSeam(this); }
  // Leaves no seam at all rather than the one before, so a test has to set its own again once this
  // object is gone.
  ~YesSeam() override { kx::SetUserSeam(nullptr); }
  kx::Answer ShowMessage(const kx::MessageRequest& request) override {
    texts.push_back(request.text);
    // A question gets Yes; a plain message has no such button and gets OK.
    return request.style == kx::MessageStyle::YesNo || request.style == kx::MessageStyle::YesNoCancel
               ? kx::Answer::Yes
               : kx::Answer::Ok;
  }
  void Beep() override {}
  void SetBusyCursor(bool) override {}
  kx::FileAnswer ChooseFile(const kx::FileRequest&) override { return {}; }
  bool ShowHelpPage(const std::string&) override { return false; }
  int RunModalDialog(const std::string&, const std::function<int()>&) override { return 0; }
  // Looks for the whole text, not a part of it.
  bool Told(const std::string& text) const {
    for (const std::string& t : texts)
      if (t == text) return true;
    return false;
  }
  std::vector<std::string> texts;
};

class OrtepTest : public kxtest::ReaderTest {
 protected:
  int32_t Import(const std::string& content) {
    return ImportOrtepFile(dir.Write("in.ort", content).c_str());
  }
};

TEST_F(OrtepTest, IdentityAndInversionWithTwoAtoms) {
  const std::string file = "  title card  \n" + std::string(kCosineCell) +
                           SymmetryCard(kIdentity, kZero, false) + SymmetryCard(kInversion, kZero, true) +
                           AtomCards("Na 1", 0.1, 0.2, 0.3, 0, kIsoB15, 6, false) +
                           AtomCards("Cl1", 2.82, 2.82, 2.82, 1, kIsoB15, 6, true) +
                           AtomCards("After", 0.4, 0.4, 0.4, 0, kIsoB15, 6, true);
  // The second card is the inversion, which the import finds among the operators and asks about.
  seam.ExpectMessage("Inversion center detected - do you want to remove extra operators?", "", Answer::Yes);
  ASSERT_EQ(1, Import(file));
  EXPECT_EQ("title card", FieldText(ModelState.Title, sizeof ModelState.Title));
  const StructureRecord& s = Structures[0];
  EXPECT_NEAR(5.64, s.Cell[0], 1e-12);
  for (int k = 3; k < 6; ++k) EXPECT_NEAR(90.0, s.Cell[k] / ProgramState.MathConstants.DegToRad, 1e-6);
  EXPECT_EQ(4, s.SymmetryOption);  // the listed operators are kept
  EXPECT_EQ(0, s.CentreOption);
  // The flagged atom ends the list.
  ASSERT_EQ(2, ModelState.InputAtomCount);
  // The blank inside the label Na 1 is removed.
  EXPECT_STREQ("Na1", inat[0][0].Label);
  EXPECT_EQ(6, inat[0][0].OrtepType);
  EXPECT_NEAR(1.5, inat[0][0].IsoValue, 1e-12);
  EXPECT_EQ(1, inat[0][0].Occupants[0].AtomNumber);
  // Code 1: angstrom.
  EXPECT_NEAR(0.5, inat[0][1].Position[0], 1e-9);
  EXPECT_NEAR(0.1, inat[0][0].Position[0], 1e-12);
}

TEST_F(OrtepTest, CellInDegreesAndCoordinateCodes) {
  // The fifth value fills its nine columns and touches the fourth, as 90.00000100.00000, so the
  // line can be split by columns but not at blanks.
  const std::string file = "t\n  5.00000  6.00000  7.00000 90.00000100.00000 90.00000\n" +
                           SymmetryCard(kIdentity, kZero, true) +
                           AtomCards("A", 2.5, 3.0, 3.5, 4, kIsoB15, 6, false) +
                           AtomCards("B", 2.5, 3.0, 3.5, 5, kIsoB15, 6, true);
  ASSERT_EQ(1, Import(file));
  EXPECT_NEAR(100.0, Structures[0].Cell[4] / ProgramState.MathConstants.DegToRad, 1e-9);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_NEAR(2.5, inat[0][0].Position[0], 1e-12);  // code 4: fractional
  EXPECT_NEAR(0.5, inat[0][1].Position[0], 1e-12);  // code 5: angstrom
  // Along z it is 3.5 / 7 = 0.5. The coordinate is divided by its axis length, also in this cell
  // with beta at 100.
  EXPECT_NEAR(0.5, inat[0][1].Position[2], 1e-12);
}

TEST_F(OrtepTest, BrokenFilesEndWithTheirMessages) {
  // This structure is the user's, which the failed imports below have to leave in place.
  ASSERT_EQ(1, Import("t\n" + std::string(kCosineCell) + SymmetryCard(kIdentity, kZero, true) +
                      AtomCards("Keep", 0.1, 0.1, 0.1, 0, kIsoB15, 6, true)));
  const std::string head = "t\n" + std::string(kCosineCell);
  // The end of the file among the symmetry cards: no structure.
  seam.ExpectMessage("Error reading ORTEP file", "Error");
  // The single symmetry card is not flagged as the last, so the reader goes on to another one and
  // meets the end of the file.
  EXPECT_EQ(0, Import(head + SymmetryCard(kIdentity, kZero, false)));
  seam.VerifyDone();
  seam.ExpectMessage("Error reading ORTEP file", "Error");
  EXPECT_EQ(0, Import(""));
  seam.VerifyDone();
  // Atom and symmetry both still come from the first import.
  EXPECT_STREQ("Keep", inat[0][0].Label);
  EXPECT_EQ(1, Structures[0].LineCount);
  // Atom cards cut short: the atoms before stay and the import finishes.
  seam.ExpectMessage("EOF or other error reading coordinates", "Error");
  // C2 breaks off within its first card and is dropped. C1 stays although it is not flagged as the
  // last atom, and the import returns 1.
  ASSERT_EQ(1, Import(head + SymmetryCard(kIdentity, kZero, true) +
                      AtomCards("C1", 0.1, 0.2, 0.3, 0, kIsoB15, 6, false) + "C2        0.0"));
  seam.VerifyDone();
  ASSERT_EQ(1, ModelState.InputAtomCount);
  EXPECT_STREQ("C1", inat[0][0].Label);
  // The input unit is global, so it has to be closed after a failure too, or the next import would
  // find it open.
  EXPECT_EQ(nullptr, FortranUnitFile());
}

TEST_F(OrtepTest, TooManySymmetryCards) {
  std::string file = "t\n" + std::string(kCosineCell);
  // 193 is one more than the 192 operators of the largest space groups, and no card is flagged as
  // the last.
  for (int i = 0; i < 193; ++i) file += SymmetryCard(kIdentity, kZero, false);
  {
    YesSeam yes;
    // The result is left unchecked; what counts is that both messages come, the second because no
    // atom cards follow.
    Import(file);
    EXPECT_TRUE(yes.Told("Too many symmetry lines"));
    EXPECT_TRUE(yes.Told("EOF or other error reading coordinates"));
  }
  // The object above took the seam away when its block ended, so the fixture's own is set again.
  kx::SetUserSeam(&seam);
  EXPECT_EQ(nullptr, FortranUnitFile());
}

// --- the writer ------------------------------------------------------------

class OrtepWriterTest : public OrtepTest {
 protected:
  // Queues the save path, exports the current model and returns the text of the file; checking the
  // seam here shows that the dialog was asked for and nothing else is pending.
  std::string Write() {
    const std::string path = dir.File("out.ort");
    seam.ExpectSaveFile(path);
    WriteOrtepFile();
    seam.VerifyDone();
    return kxtest::ReadWholeFile(path);
  }
};

TEST_F(OrtepWriterTest, FilesReadBackToTheStructure) {
  const std::string samples = std::string(KX_SOURCE_DIR) + "/data/samples/";
  const std::string files[] = {samples + "rocksalt.cif", samples + "quartz.cif", samples + "corundum.cif",
                               std::string(KX_SOURCE_DIR) + "/tests/fixtures/cif/cod_1513252_batio3.cif"};
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    ASSERT_EQ(1, ImportCifFile(path.c_str()));
    seam.Clear();
    // Copied now, because the globals are reset before the file is read back.
    const StructureRecord before = Structures[0];
    // A set, so the order in which the file lists the operators does not matter.
    const std::set<OperatorKey> group = kxtest::Record0Operators();
    const int32_t count = ModelState.InputAtomCount;
    std::vector<InputAtom> atoms(inat[0], inat[0] + count);
    std::vector<int32_t> types;
    std::vector<double> values;
    ReciprocalCell();
    for (int32_t i = 0; i < count; ++i) {
      // The values are left in ModelState.ConvertedIso or ConvertedAniso, so they are taken over
      // before the next atom is converted.
      int32_t type = ConvertTempFactor(-2, i);
      double v[6] = {1.0, 0, 0, 0, 0, 0};
      if (type == kIsoU) {
        // The writer puts out U as B, so the expected value is scaled too: 0.02 gives 1.579137.
        v[0] = ModelState.ConvertedIso * 78.956835;
        type = kIsoB;
      } else if (type == kIsoB || type == kIsoMu) {
        v[0] = ModelState.ConvertedIso;
      } else if (type >= 0) {
        for (int k = 0; k < 6; ++k) v[k] = ModelState.ConvertedAniso[k];
      } else {
        // No temperature factor: the file then holds type 0 with 1.0 in the first place, which is
        // what v starts with.
        type = 0;
      }
      types.push_back(type);
      // Six values per atom, so value k of atom i is at 6 * i + k.
      values.insert(values.end(), v, v + 6);
    }
    const std::string file = Write();

    kxtest::ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
    int32_t read = 0;
    {
      // The full operator list brings the questions about its centring and
      // inversion; each is answered Yes.
      YesSeam yes;
      read = ImportOrtepFile(dir.Write("back.ort", file).c_str());
    }
    kx::SetUserSeam(&seam);
    ASSERT_EQ(1, read) << file;
    // Lengths are written with five decimals and angles in degrees with four, so rounding stays
    // below this limit.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(before.Cell[k], Structures[0].Cell[k], 1e-5) << k;
    EXPECT_EQ(group, kxtest::Record0Operators());
    ASSERT_EQ(count, ModelState.InputAtomCount);
    for (int32_t i = 0; i < count; ++i) {
      const InputAtom& a = inat[0][i];
      SCOPED_TRACE(atoms[i].Label);
      EXPECT_STREQ(atoms[i].Label, a.Label);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(atoms[i].Position[k], a.Position[k], 1e-5);
      EXPECT_EQ(types[i], a.OrtepType);
      // For the isotropic types the one value is compared; for the others all six are, including
      // the 1.0 of an atom without a factor.
      if (types[i] == kIsoB || types[i] == kIsoMu)
        EXPECT_NEAR(values[6 * i], a.IsoValue, 1e-5);
      else
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(values[6 * i + k], a.Aniso[k], 1e-6);
    }
  }
}

TEST_F(OrtepWriterTest, IsotropicUIsWrittenAsB) {
  const double u[6] = {0.02, 0, 0, 0, 0, 0};
  const double none[6] = {0, 0, 0, 0, 0, 0};
  ASSERT_EQ(1, Import("t\n  5.00000  6.00000  7.00000 90.00000 90.00000 90.00000\n" +
                      SymmetryCard(kIdentity, kZero, true) + AtomCards("U1", 0.1, 0.2, 0.3, 0, u, 10, false) +
                      AtomCards("N1", 0.4, 0.2, 0.3, 0, none, -1, true)));
  // The reader keeps the type and the value of the file as they are, so the change to B seen below
  // is made by the writer.
  EXPECT_EQ(10, inat[0][0].OrtepType);
  EXPECT_NEAR(0.02, inat[0][0].IsoValue, 1e-12);
  EXPECT_EQ(-1, inat[0][1].OrtepType);
  ModelState.ExportOptions.ConvertMode = 1;  // isotropic stays isotropic
  const std::string file = Write();
  // U iso as type 6 B; no temperature factor as 1.0 of type 0, on the last
  // atom's card flagged in column 1.
  EXPECT_NE(std::string::npos, file.find("\n 1.579137 0.000000 0.000000 0.000000 0.000000 0.000000        6\n"))
      << file;
  // The line starts with the flag 1 followed by 1.000000, not with the number eleven.
  EXPECT_NE(std::string::npos, file.find("\n11.000000 0.000000 0.000000 0.000000 0.000000 0.000000        0\n"))
      << file;
  // The one operator is also the last, so its card begins with the flag.
  EXPECT_EQ(0u, file.find("t\n  5.00000  6.00000  7.00000  90.0000  90.0000  90.0000\n1    0.00000000  1  0  0"))
      << file;
}

TEST_F(OrtepWriterTest, ValuesFitTheirFields) {
  // Decimals are given up until the number fits: -12.345678 would need ten columns for six
  // decimals and gets four in eight, and 123.4567891 gets five in nine. The two then touch without
  // a blank, which a reader by columns can still split.
  const std::string line = FixedColumns(-12.345678, 8, 6) + FixedColumns(123.4567891, 9, 6);
  EXPECT_EQ("-12.3457123.45679", line);
  // A number that is shorter than its field keeps its six decimals and is filled with blanks on
  // the left.
  EXPECT_EQ(" 1.500000", FixedColumns(1.5, 9, 6));
}

}  // namespace
