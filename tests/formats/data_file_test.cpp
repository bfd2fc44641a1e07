/*
 * Checks the writer and the reader of the KELVRIX data file by round trips, by the exact text of a
 * small file, and by files with faults. BuildSample fills the global records, Keep copies them
 * aside, and after a read ExpectModelLike compares the globals with the copy within the printed
 * precision, while ExpectUnchanged asks for equal bytes after a read that failed. The model lives
 * in globals, so the tests clear or reset it between writing and reading where old values could
 * pass for values read. Messages are announced to seam before the call that raises them.
 */
#include "formats/data_file.h"

#include "app/base/text_utils.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"
#include "model/pattern_settings.h"

namespace {

using kxtest::KxTest;
using kxtest::ReadWholeFile;
using kxtest::TempDir;

constexpr double kRightAngle = 90 * 3.1415927 / 180;  // the program's right angle
constexpr double kPrinted = 5e-7;         // half the last decimal of "%f"

// Zeroes the whole field first, so no old bytes stay behind the text where a comparison of bytes
// would see them. At most N - 1 characters are copied and the last byte stays zero; longer text is
// cut. N comes from the array type, so a plain pointer does not compile.
template <std::size_t N>
void Put(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::strncpy(field, text, N - 1);
}

// Returns the next free atom, zeroed, and grows the array by 20 places when it is full. Growing
// may move the array, so a reference from an earlier call must not be used after the next one.
InputAtom* AddAtom() {
  if (ModelState.InputAtomCount >= ModelState.InputAtomCapacity) {
    inat[0] = static_cast<InputAtom*>(malgen(inat[0], sizeof(InputAtom),
                                             ModelState.InputAtomCapacity,
                                             ModelState.InputAtomCapacity + 20));
  }
  InputAtom* atom = &inat[0][ModelState.InputAtomCount++];
  std::memset(static_cast<void*>(atom), 0, sizeof *atom);
  return atom;
}

// Fills occupant i but leaves OccupantCount to the caller. ScatteringNumber is i + 2, which
// differs from the atom numbers the sample passes (occupant 0 of Fe1 has 1 and 2), so two
// exchanged columns would be noticed.
void PutOccupant(InputAtom& atom, int i, const char* label, int number, double occupancy,
                 double charge, const char* element, int type) {
  SiteOccupant& o = atom.Occupants[i];
  Put(o.Label, label);
  o.AtomNumber = number;
  o.ScatteringNumber = i + 2;
  o.Occupancy = occupancy;
  o.Charge = charge;
  Put(o.Element, element);
  o.TypeNumber = type;
}

// A monoclinic structure with custom symmetry, an anisotropic (U) site of
// three occupants, an isotropic site and an unlabelled site with a vector;
// every field the file carries holds a value of its own.
void BuildSample() {
  // Operator lines and atoms are appended to the present counts, so the globals must be in their
  // reset state; a second call would add to the first.
  StructureRecord& s = Structures[0];
  Put(ModelState.Title, "Sample: mixed site (Fe,Mn,Co)O4");
  // Lengths, then angles in radians; 1.745329 is the monoclinic angle of 100 degrees.
  const double cell[6] = {5.4321, 7.25, 9.875, kRightAngle, 1.745329, kRightAngle};
  std::memcpy(s.Cell, cell, sizeof cell);
  Put(s.HMSymbol, "P 1 21/c 1");
  Put(s.HallSymbol, "-P 2ybc");
  Put(s.NumberText, "14");
  Put(s.PointGroupSchoenflies, "C2h");
  Put(s.PointGroupHM, "2/m");
  Put(s.LatticeLetter, "P");
  const char* lines[] = {"X,Y,Z; ", "-X,1/2+Y,1/2-Z; ", "1/4-X,-Y,3/4+Z; "};
  for (const char* l : lines) Put(s.OperatorLines[s.LineCount++], l);
  s.ITNumber = 14;
  s.CrystalSystem = 2;
  s.CentreOption = 0;
  s.LatticeCentring = 1;
  s.SymbolKind = 1;
  s.NonPeriodic[2] = 1;
  s.PointGroupCode = 5;
  s.SymmetryOption = 4;
  s.TablesVolume = 1;
  s.HeaderCode = 3;
  s.DefaultP1 = 1;

  // Numbers and flags mostly differ from those of record 0, so a line read into the wrong record
  // shows. NumberText stays empty: that is the case in which the reader gives "*" back.
  StructureRecord& t = Structures[1];
  Put(t.HMSymbol, "R -3 m :H");
  Put(t.HallSymbol, "-R 3 2\"");
  Put(t.PointGroupSchoenflies, "D3d");
  Put(t.PointGroupHM, "-3m");
  // No lattice letter: written as "*", read back blank (not as a letter "*").
  Put(t.OperatorLines[t.LineCount++], "X,Y,Z; ");
  Put(t.OperatorLines[t.LineCount++], "2/3+X,1/3+Y,1/3+Z; ");
  t.ITNumber = 166;
  t.CrystalSystem = 4;
  t.CentreOption = 1;
  t.RhombohedralAxes = 1;
  t.LatticeCentring = 7;
  t.SymbolKind = 2;
  t.CartesianFlag = 1;
  t.NonPeriodic[0] = 1;
  t.PointGroupCode = 9;
  t.OffOriginInversion = 1;
  t.SymmetryOption = 1;
  t.UniqueAxis = 2;
  t.HeaderCode = 7;
  Put(ModelState.CartesianAxesText, "x along a, z along c*");

  ModelStateRecord& m = ModelState;
  PowderSettingsRecord& pw = PowderSettings;
  PrecessionSettingsRecord& pr = PrecessionSettings;
  PatternSettingsRecord& pt = PatternSettings;
  const double matrix[3][3] = {{0.5, -0.5, 0}, {0.5, 0.5, 0}, {0, 0, 1}};
  std::memcpy(m.TransformMatrix, matrix, sizeof matrix);
  // Nine values for three shifts of three: the first three go before the symmetry, the next three
  // before the matrix, the last three after it.
  const double shifts[9] = {0.25, 0, -0.125, 0.5, 0.5, 0, 0.125, 0.375, 0.625};
  std::memcpy(m.PreSymmetryShift, shifts, 3 * sizeof(double));
  std::memcpy(m.PreMatrixShift, shifts + 3, 3 * sizeof(double));
  std::memcpy(m.PostMatrixShift, shifts + 6, 3 * sizeof(double));
  m.ListUnitCell = 1;
  // This code and InputAnisoKind have to fit the atoms added below, because the round trip test
  // derives both again from the atoms and expects the same values. Change them together with the
  // atoms' types.
  m.TempFactorContent = 3;
  m.InputAnisoKind = 1;
  m.DrawingFieldsCode = 10;
  m.ApplyTo = 1;
  m.TransformTolerance = 0.4;
  m.NewCellSymmetry = 2;
  m.FindsymTolerance = 2e-05;
  m.ReflectionThetaMax = 45;
  pw.PowderVerticalScale = 1.5;
  pw.PowderFwhm = 0.12;
  pw.PowderLineWidth = 0.01;
  pw.PowderTwoThetaMax = 90;
  pw.PowderTwoThetaMin = 5;
  pr.PrecessionAngle = 25;
  pr.PrecessionIntensityFactor = 3.5;
  pw.PowderXrayWavelength = 1.540598;
  pw.PowderMaxIntensity = 12345.678;
  pw.PowderBetaIntensity = 0.2;
  pt.DefaultTemperatureFactor = 1.25;
  pr.PrecessionFixedFactor = 0.75;
  pr.PrecessionFilmDistance = 60;
  pr.PrecessionWavelength = 0.7107;
  pw.PowderOutputType = 1;
  pw.PowderGraphType = 1;
  pw.PowderRadiation = 4;
  pw.PowderRadiationMode = 2;
  pr.PrecessionShowGrid = 1;
  pr.PrecessionHorizontalAxis = 2;
  pr.PrecessionOtherAxis = 1;
  pr.PrecessionThirdAxis = 0;
  pr.PrecessionLevel = -1;
  pr.PrecessionFitInWindow = 1;
  pt.LastPatternType = 1;
  pr.PrecessionRadiation = 5;

  InputAtom& fe = *AddAtom();
  Put(fe.Label, "Fe1");
  Put(fe.ElementText, "Fe");
  fe.TypeNumber = 26;
  fe.OrtepType = 8;
  fe.Position[0] = 0.125;
  fe.Position[1] = 0.333333;
  fe.Position[2] = -0.0625;
  // Six different terms, one of them negative, so that a changed order or a lost sign shows; none
  // has more than six decimals.
  const double u[6] = {0.011, 0.0125, 0.0098, 0.001, -0.0021, 0.000305};
  std::memcpy(fe.Aniso, u, sizeof u);
  fe.OccupantCount = 3;
  // Three occupants that fill the site, 0.5 + 0.3 + 0.2 = 1, with a fractional charge on the last.
  PutOccupant(fe, 0, "Fe1", 1, 0.5, 3, "Fe", 26);
  PutOccupant(fe, 1, "Mn1", 2, 0.3, 2, "Mn", 25);
  PutOccupant(fe, 2, "Co1", 3, 0.2, 2.5, "Co", 27);

  InputAtom& o = *AddAtom();
  Put(o.Label, "O1");
  Put(o.ElementText, "O");
  o.TypeNumber = 8;
  o.OrtepType = 6;
  o.IsoValue = 0.85;
  o.Position[0] = 0.4;
  o.Position[1] = 0.25;
  o.Position[2] = 0.875;
  o.OccupantCount = 1;
  PutOccupant(o, 0, "O1", 4, 1, -2, "O", 8);

  InputAtom& v = *AddAtom();  // no label, with a vector
  Put(v.ElementText, "Co");
  v.TypeNumber = 27;
  v.OrtepType = -1;
  v.VectorFlag = 1;
  v.Position[0] = 0.5;
  v.Vector[0] = 1.5;
  v.Vector[2] = -0.5;
  v.VectorLength = 2.345678;
  v.OccupantCount = 1;
  PutOccupant(v, 0, "", 5, 1, 0, "Co", 27);
}

// A copy of everything the data file carries.
struct Model {
  StructureRecord structures[2];
  ModelStateRecord state;
  PowderSettingsRecord powder;
  PrecessionSettingsRecord precession;
  PatternSettingsRecord pattern;
  std::vector<InputAtom> atoms;
};

// The structures are copied as raw bytes, padding included, which the comparison of bytes in
// ExpectUnchanged relies on. An empty model has no atom array; the list of atoms then stays empty.
std::unique_ptr<Model> Keep() {
  auto m = std::make_unique<Model>();
  std::memcpy(static_cast<void*>(m->structures), Structures, sizeof Structures);
  m->state = ModelState;
  m->powder = PowderSettings;
  m->precession = PrecessionSettings;
  m->pattern = PatternSettings;
  if (inat[0]) m->atoms.assign(inat[0], inat[0] + ModelState.InputAtomCount);
  return m;
}

// Rounding to six decimals moves a value by at most half a unit of the last: 0.3333333 is printed
// as 0.333333, off by 0.0000003, and passes.
void ExpectNear(const double* a, const double* b, int n, const char* what) {
  for (int i = 0; i < n; ++i) EXPECT_NEAR(a[i], b[i], kPrinted) << what << " " << i;
}

// The records' fields as the file prints them; a blank label reads back "*".
void ExpectModelLike(const Model& want) {
  for (int s = 0; s < 2; ++s) {
    SCOPED_TRACE(testing::Message() << "record " << s);
    const StructureRecord& w = want.structures[s];
    const StructureRecord& r = Structures[s];
    EXPECT_STREQ(w.HMSymbol, r.HMSymbol);
    EXPECT_STREQ(w.HallSymbol, r.HallSymbol);
    EXPECT_STREQ(w.PointGroupSchoenflies, r.PointGroupSchoenflies);
    EXPECT_STREQ(w.PointGroupHM, r.PointGroupHM);
    // An empty word is written as "*" to hold its place in the line. For this field the star stays
    // after reading, while the lattice letter in the next line comes back empty.
    EXPECT_STREQ(w.NumberText[0] ? w.NumberText : "*", r.NumberText);
    EXPECT_STREQ(w.LatticeLetter, r.LatticeLetter);
    ASSERT_EQ(w.LineCount, r.LineCount);
    for (int i = 0; i < w.LineCount; ++i) {
      // Blanks at the end are not kept by the file: "X,Y,Z; " is compared as "X,Y,Z;". For a line
      // of nothing but blanks npos + 1 is 0, and the whole text goes.
      std::string line = w.OperatorLines[i];
      line.erase(line.find_last_not_of(' ') + 1);
      EXPECT_EQ(line, r.OperatorLines[i]);
    }
    // The two lists are compared by position, and a failure shows the index. A field added to one
    // must be added at the same place in the other.
    const int32_t wi[] = {w.ITNumber, w.CrystalSystem, w.CentreOption, w.RhombohedralAxes,
                          w.LatticeCentring, w.SymbolKind, w.CartesianFlag, w.PointGroupCode,
                          w.OffOriginInversion, w.SymmetryOption, w.UniqueAxis, w.TablesVolume,
                          w.HeaderCode, w.DefaultP1, w.NonPeriodic[0], w.NonPeriodic[1],
                          w.NonPeriodic[2]};
    const int32_t ri[] = {r.ITNumber, r.CrystalSystem, r.CentreOption, r.RhombohedralAxes,
                          r.LatticeCentring, r.SymbolKind, r.CartesianFlag, r.PointGroupCode,
                          r.OffOriginInversion, r.SymmetryOption, r.UniqueAxis, r.TablesVolume,
                          r.HeaderCode, r.DefaultP1, r.NonPeriodic[0], r.NonPeriodic[1],
                          r.NonPeriodic[2]};
    for (std::size_t i = 0; i < sizeof wi / sizeof wi[0]; ++i) EXPECT_EQ(wi[i], ri[i]) << i;
    // The lines have just been replaced, so matrices built from earlier ones must not count as
    // built.
    EXPECT_EQ(0, r.MatricesBuilt);
  }
  // Record 0 alone is compared: the file has one CELL line, and it belongs to that record.
  ExpectNear(want.structures[0].Cell, Structures[0].Cell, 6, "cell");

  const ModelStateRecord& w = want.state;
  const PowderSettingsRecord& wpw = want.powder;
  const PrecessionSettingsRecord& wpr = want.precession;
  const PatternSettingsRecord& wpt = want.pattern;
  const ModelStateRecord& m = ModelState;
  const PowderSettingsRecord& pw = PowderSettings;
  const PrecessionSettingsRecord& pr = PrecessionSettings;
  const PatternSettingsRecord& pt = PatternSettings;
  EXPECT_STREQ(w.Title, m.Title);
  EXPECT_STREQ(w.CartesianAxesText, m.CartesianAxesText);
  ExpectNear(&w.TransformMatrix[0][0], &m.TransformMatrix[0][0], 9, "matrix");
  ExpectNear(w.PreSymmetryShift, m.PreSymmetryShift, 3, "pre-symmetry shift");
  ExpectNear(w.PreMatrixShift, m.PreMatrixShift, 3, "pre-matrix shift");
  ExpectNear(w.PostMatrixShift, m.PostMatrixShift, 3, "post-matrix shift");
  // Paired by position with the list below, as are the two lists of real numbers further down.
  const int32_t wi[] = {w.InputAtomCount,     w.ListUnitCell,        w.TempFactorContent,
                        w.InputAnisoKind,     w.DrawingFieldsCode,   w.ApplyTo,
                        w.NewCellSymmetry,    wpw.PowderOutputType,    wpw.PowderGraphType,
                        wpw.PowderRadiation,    wpw.PowderRadiationMode, wpr.PrecessionShowGrid,
                        wpr.PrecessionHorizontalAxis, wpr.PrecessionOtherAxis,
                        wpr.PrecessionThirdAxis, wpr.PrecessionLevel,    wpr.PrecessionFitInWindow,
                        wpt.LastPatternType,    wpr.PrecessionRadiation};
  const int32_t mi[] = {m.InputAtomCount,     m.ListUnitCell,        m.TempFactorContent,
                        m.InputAnisoKind,     m.DrawingFieldsCode,   m.ApplyTo,
                        m.NewCellSymmetry,    pw.PowderOutputType,    pw.PowderGraphType,
                        pw.PowderRadiation,    pw.PowderRadiationMode, pr.PrecessionShowGrid,
                        pr.PrecessionHorizontalAxis, pr.PrecessionOtherAxis,
                        pr.PrecessionThirdAxis, pr.PrecessionLevel,    pr.PrecessionFitInWindow,
                        pt.LastPatternType,    pr.PrecessionRadiation};
  for (std::size_t i = 0; i < sizeof wi / sizeof wi[0]; ++i) EXPECT_EQ(wi[i], mi[i]) << i;
  const double wd[] = {w.TransformTolerance,    w.ReflectionThetaMax,  wpw.PowderVerticalScale,
                       wpw.PowderFwhm,            wpw.PowderLineWidth,     wpw.PowderTwoThetaMax,
                       wpw.PowderTwoThetaMin,     wpr.PrecessionAngle,     wpr.PrecessionIntensityFactor,
                       wpw.PowderXrayWavelength,  wpw.PowderMaxIntensity,  wpw.PowderBetaIntensity,
                       wpt.DefaultTemperatureFactor, wpr.PrecessionFixedFactor,
                       wpr.PrecessionFilmDistance, wpr.PrecessionWavelength};
  const double md[] = {m.TransformTolerance,    m.ReflectionThetaMax,  pw.PowderVerticalScale,
                       pw.PowderFwhm,            pw.PowderLineWidth,     pw.PowderTwoThetaMax,
                       pw.PowderTwoThetaMin,     pr.PrecessionAngle,     pr.PrecessionIntensityFactor,
                       pw.PowderXrayWavelength,  pw.PowderMaxIntensity,  pw.PowderBetaIntensity,
                       pt.DefaultTemperatureFactor, pr.PrecessionFixedFactor,
                       pr.PrecessionFilmDistance, pr.PrecessionWavelength};
  ExpectNear(wd, md, sizeof wd / sizeof wd[0], "settings");
  EXPECT_DOUBLE_EQ(w.FindsymTolerance, m.FindsymTolerance);  // "%g" keeps it whole

  // The loop indexes inat[0] with the size of the copy, so a different count has to end the check
  // here.
  ASSERT_EQ(static_cast<int32_t>(want.atoms.size()), m.InputAtomCount);
  for (std::size_t i = 0; i < want.atoms.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "atom " << i);
    const InputAtom& a = want.atoms[i];
    const InputAtom& b = inat[0][i];
    // As with the number text, an empty label comes back as "*"; the occupants' labels follow the
    // same rule.
    EXPECT_STREQ(a.Label[0] ? a.Label : "*", b.Label);
    EXPECT_STREQ(a.ElementText, b.ElementText);
    EXPECT_EQ(a.TypeNumber, b.TypeNumber);
    EXPECT_EQ(a.OrtepType, b.OrtepType);
    EXPECT_EQ(a.VectorFlag, b.VectorFlag);
    ExpectNear(a.Position, b.Position, 3, "position");
    ExpectNear(&a.IsoValue, &b.IsoValue, 1, "iso");
    ExpectNear(a.Aniso, b.Aniso, 6, "aniso");
    ExpectNear(a.Vector, b.Vector, 3, "vector");
    ExpectNear(&a.VectorLength, &b.VectorLength, 1, "vector length");
    ASSERT_EQ(a.OccupantCount, b.OccupantCount);
    for (int k = 0; k < a.OccupantCount; ++k) {
      const SiteOccupant& p = a.Occupants[k];
      const SiteOccupant& q = b.Occupants[k];
      EXPECT_STREQ(p.Label[0] ? p.Label : "*", q.Label) << k;
      EXPECT_STREQ(p.Element, q.Element) << k;
      EXPECT_EQ(p.AtomNumber, q.AtomNumber) << k;
      EXPECT_EQ(p.ScatteringNumber, q.ScatteringNumber) << k;
      EXPECT_EQ(p.TypeNumber, q.TypeNumber) << k;
      EXPECT_NEAR(p.Occupancy, q.Occupancy, kPrinted) << k;
      EXPECT_NEAR(p.Charge, q.Charge, kPrinted) << k;
    }
  }
}

// The model is exactly as it was: records, settings and atoms byte for byte.
void ExpectUnchanged(const Model& before) {
  // Equal bytes, not equal fields: a reader that touched a record and put back just the fields it
  // knows could still fail here.
  EXPECT_EQ(0, std::memcmp(before.structures, Structures, sizeof Structures));
  EXPECT_EQ(0, std::memcmp(&before.state, &ModelState, sizeof ModelState));
  EXPECT_EQ(0, std::memcmp(&before.powder, &PowderSettings, sizeof PowderSettings));
  EXPECT_EQ(0, std::memcmp(&before.precession, &PrecessionSettings, sizeof PrecessionSettings));
  EXPECT_EQ(0, std::memcmp(&before.pattern, &PatternSettings, sizeof PatternSettings));
  // Guards the comparison below, which reads as many atoms from the array as the copy holds.
  ASSERT_EQ(static_cast<int32_t>(before.atoms.size()), ModelState.InputAtomCount);
  // An empty vector may hand out a null pointer, and memcmp must not be given one even for zero
  // bytes.
  if (!before.atoms.empty()) {
    EXPECT_EQ(0, std::memcmp(before.atoms.data(), inat[0], before.atoms.size() * sizeof(InputAtom)));
  }
}

class DataFileTest : public KxTest {
 protected:
  // WriteDataFile takes its target from ProgramState.DataFilePath, so the path is set there first
  // and stays set afterwards. A path longer than the field would be cut.
  int32_t Write(const std::string& path) {
    Put(ProgramState.DataFilePath, path.c_str());
    return WriteDataFile() ? 1 : 0;
  }
  // A model that has been read is written, read again without a message and
  // written once more: both files are the same.
  void ExpectStableRewrite() {
    const std::string once = dir.File("once.kxo");
    const std::string twice = dir.File("twice.kxo");
    // A failed ASSERT ends this helper alone; the calling test goes on with its next statement.
    ASSERT_EQ(1, Write(once));
    ASSERT_EQ(1, rdfile(once.c_str()));
    ASSERT_EQ(1, Write(twice));
    EXPECT_EQ(ReadWholeFile(once), ReadWholeFile(twice));
  }
  TempDir dir;
};

TEST_F(DataFileTest, WrittenStructureReadsBackAndWritesTheSameBytes) {
  BuildSample();
  const std::string first = dir.File("first.kxo");
  ASSERT_EQ(1, Write(first));
  const std::unique_ptr<Model> written = Keep();

  // Structure and settings are emptied, so what is compared below has come from the file.
  // CurrentSet is set to 1 to make the 0 expected after reading a real change.
  ClearStructureData();
  std::memset(static_cast<void*>(&ModelState), 0, sizeof ModelState);
  ModelState.CurrentSet = 1;
  ASSERT_EQ(1, rdfile(first.c_str()));
  EXPECT_EQ(0, ModelState.CurrentSet);
  ExpectModelLike(*written);
  // FLG1 carries the temperature-factor codes as an import derives them.
  DeriveTempFactorContent();
  EXPECT_EQ(written->state.TempFactorContent, ModelState.TempFactorContent);
  EXPECT_EQ(written->state.InputAnisoKind, ModelState.InputAnisoKind);

  // Operator lines are written without their blanks ("X,Y,Z; " as
  // "X,Y,Z;") and symbols without outer blanks, as the reader keeps them:
  // the first rewrite of the file is the file.
  const std::string second = dir.File("second.kxo");
  ASSERT_EQ(1, Write(second));
  EXPECT_EQ(ReadWholeFile(first), ReadWholeFile(second));
  // The sample's lines end in "; " in memory; no line of the file may keep that blank.
  EXPECT_EQ(std::string::npos, ReadWholeFile(first).find("; \n"));

  // One more round, starting from the rewritten file, shows that the text has settled and does not
  // drift from one writing to the next.
  ClearStructureData();
  ASSERT_EQ(1, rdfile(second.c_str()));
  const std::string third = dir.File("third.kxo");
  ASSERT_EQ(1, Write(third));
  EXPECT_EQ(ReadWholeFile(second), ReadWholeFile(third));
}

TEST_F(DataFileTest, WritesEveryLineInItsFormat) {
  Put(ModelState.Title, "Tiny");
  const double degToRad = 3.1415927 / 180.0;
  // The angles are printed with ten decimals: 90 * 3.1415927 / 180 gives 1.5707963500, and 120
  // degrees give 2.0943951333.
  const double cell[6] = {3, 4, 5, 90 * degToRad, 90 * degToRad, 120 * degToRad};
  std::memcpy(Structures[0].Cell, cell, sizeof cell);
  // Outer blanks of a symbol are dropped and the inner one stays, as the symbol is the last thing
  // on its line. A label is one word among several, so its blank turns into an underscore.
  Put(Structures[0].HMSymbol, " P 1 ");
  Put(Structures[0].OperatorLines[0], "X,Y,Z; ");
  Structures[0].LineCount = 1;
  Structures[0].CrystalSystem = 1;
  // The flag is set for record 1 alone, so the text expects a CART1 line and no CART0 line.
  Structures[1].CartesianFlag = 1;
  Put(ModelState.CartesianAxesText, "a b c");
  for (int i = 0; i < 3; ++i) ModelState.TransformMatrix[i][i] = 1;
  ModelState.TransformTolerance = 0.4;
  ModelState.FindsymTolerance = 2e-05;
  // These two values close the FLG1 line, as "-1 2"; the line opens with the number of atoms.
  ModelState.DrawingFieldsCode = -1;
  ModelState.ApplyTo = 2;
  InputAtom& a = *AddAtom();
  Put(a.Label, "Si 1");  // a blank inside would split the word
  a.TypeNumber = 14;
  a.OccupantCount = 1;
  a.OrtepType = 6;
  a.IsoValue = 0.5;
  PutOccupant(a, 0, "Si 1", 1, 1, 0, "", 14);

  const std::string path = dir.File("tiny.kxo");
  ASSERT_EQ(1, Write(path));
  // Blanks at the ends of lines belong to the format, and some lines have one while others do not.
  // "*" holds the place of an empty word, whereas an empty symbol leaves its keyword with nothing
  // after it. Record 1 has no operators and so no XYZL1 line.
  const char* expected =
      "KELVRIX\n"
      "Tiny\n"
      "VERS 0.900000 \n"
      "CELL 3.000000 4.000000 5.000000 1.5707963500 1.5707963500 2.0943951333 \n"
      "XMAT 1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000\n"
      "TRNS 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
      "TRNX 0.000000 0.000000 0.000000\n"
      "FLG1 1 0 0 0 -1 2\n"
      "FLT1 0.400000 \n"
      "SYMA0 1 0 1 0 0 0 0 0 \n"
      "SYMB0 0 0 0 0 0 0 0\n"
      "SSTR0 * * * *\n"
      "INTN0 P 1\n"
      "HALL0 \n"
      "XYZL0 X,Y,Z;\n"
      "TRAN0 0 0 0\n"
      "SYMA1 0 0 0 0 0 0 0 1 \n"
      "SYMB1 0 0 0 0 0 0 0\n"
      "SSTR1 * * * *\n"
      "INTN1 \n"
      "HALL1 \n"
      "CART1 a b c\n"
      "TRAN1 0 0 0\n"
      "ATOM Si_1 14 1 6 * 0\n"
      "     0.000000 0.000000 0.000000 0.500000 0.000000\n"
      "     0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
      "     0.000000 0.000000 0.000000 \n"
      "     SUBA Si_1 1 2 1.000000 0.000000 * 14\n"
      "SPCA 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 \n"
      "SPCB 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000\n"
      "SPCC 0 0 0 0 0 0 0 0 0 0 \n"
      "SPCD 0 0 0\n"
      "FNDS 0 2e-05 \n";
  EXPECT_EQ(expected, ReadWholeFile(path));
}

// What the hand-written minimal file holds.
void ExpectMinimalFileRead() {
  EXPECT_STREQ("Rutile, a minimal file", ModelState.Title);
  const StructureRecord& s = Structures[0];
  // The angles in this file have seven decimals, and the comparison allows half a unit of the
  // sixth.
  const double cell[6] = {4.5937, 4.5937, 2.9581, 1.5707963, 1.5707963, 1.5707963};
  ExpectNear(cell, s.Cell, 6, "cell");
  EXPECT_EQ(5, s.CrystalSystem);  // tetragonal, from the cell
  EXPECT_EQ(136, s.ITNumber);
  EXPECT_EQ(4, s.SymmetryOption);
  EXPECT_STREQ("D4h", s.PointGroupSchoenflies);
  EXPECT_STREQ("4/mmm", s.PointGroupHM);
  EXPECT_STREQ("136", s.NumberText);
  EXPECT_STREQ("P", s.LatticeLetter);
  EXPECT_STREQ("P 42/m n m", s.HMSymbol);
  ASSERT_EQ(3, s.LineCount);
  EXPECT_STREQ("X,Y,Z;", s.OperatorLines[0]);
  EXPECT_STREQ("-X,-Y,Z;", s.OperatorLines[1]);
  // A line without the closing semicolon is kept as it stands; none is added.
  EXPECT_STREQ("1/2+X,1/2-Y,1/2-Z", s.OperatorLines[2]);
  EXPECT_EQ(1, ModelState.TempFactorContent);
  EXPECT_EQ(0, ModelState.DrawingFieldsCode);
  EXPECT_EQ(1, ModelState.ApplyTo);
  EXPECT_EQ(1, ModelState.NewCellSymmetry);
  EXPECT_DOUBLE_EQ(0.0001, ModelState.FindsymTolerance);
  EXPECT_STREQ("Times", PatternSettings.DiffractionFont.FaceName);  // repaired
  EXPECT_EQ(6, PatternSettings.DiffractionFont.Size);

  ASSERT_EQ(2, ModelState.InputAtomCount);
  const InputAtom& ti = inat[0][0];
  EXPECT_STREQ("Ti1", ti.Label);
  EXPECT_EQ(22, ti.TypeNumber);
  EXPECT_EQ(6, ti.OrtepType);
  EXPECT_DOUBLE_EQ(0.42, ti.IsoValue);
  ASSERT_EQ(1, ti.OccupantCount);
  EXPECT_DOUBLE_EQ(4.0, ti.Occupants[0].Charge);

  const InputAtom& o = inat[0][1];
  // The star that stands for an empty label stays in the model as text, here and for the first
  // occupant.
  EXPECT_STREQ("*", o.Label);
  EXPECT_STREQ("O", o.ElementText);
  EXPECT_DOUBLE_EQ(0.3048, o.Position[0]);
  EXPECT_DOUBLE_EQ(0.60, o.IsoValue);
  // A shared site: both occupants are read with their own type, occupancy and charge.
  ASSERT_EQ(2, o.OccupantCount);
  EXPECT_STREQ("*", o.Occupants[0].Label);
  EXPECT_EQ(8, o.Occupants[0].TypeNumber);
  EXPECT_DOUBLE_EQ(0.75, o.Occupants[0].Occupancy);
  EXPECT_STREQ("F", o.Occupants[1].Label);
  EXPECT_EQ(9, o.Occupants[1].TypeNumber);
  EXPECT_DOUBLE_EQ(-1.0, o.Occupants[1].Charge);
}

TEST_F(DataFileTest, HandWrittenMinimalFileReads) {
  // As written, and with the CR LF line ends of another system.
  const std::string fixture = ReadWholeFile(kxtest::Fixture("kxo/minimal.kxo"));
  std::string crlf;
  // Puts a carriage return before each line break and leaves the other characters alone.
  for (char c : fixture) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  for (const std::string& content : {fixture, crlf}) {
    SCOPED_TRACE(content.size());
    // Without the reset the second reading could pass on values that the first one left behind.
    kxtest::ResetAllGlobals();
    ASSERT_EQ(1, rdfile(dir.Write("minimal.kxo", content).c_str()));
    ExpectMinimalFileRead();
  }
}


// The body of a valid file with `atoms` atom blocks (one occupant each) and
// `lines` operator lines of record 0, with the counts that FLG1 and SYMA0
// announce.
std::string Body(int atoms, int announcedAtoms, int lines, int announcedLines) {
  // The announced counts are arguments of their own, so a test can let them differ from what the
  // body holds; Body(2, 2, 2, 2) is a consistent file. The atoms are labelled C1, C2 and so on,
  // and have 0.2 as their second coordinate.
  std::string text = "KELVRIX\nT\nVERS 0.900000 \nCELL 5 5 5 1.5707963 1.5707963 1.5707963 \n";
  text += "FLG1 " + std::to_string(announcedAtoms) + " 0 1 0 -1 2\n";
  text += "SYMA0 " + std::to_string(announcedLines) + " 1 7 1 0 1 0 0 \n";
  text += "SYMA1 0 1 1 1 0 1 0 0 \n";
  for (int i = 0; i < lines; ++i) text += "XYZL0 X,Y,Z; \n";
  for (int i = 0; i < atoms; ++i) {
    text += "ATOM C" + std::to_string(i + 1) + " 6 1 6 C 0\n     0.1 0.2 0.3 1.0 0\n";
    text += "     0 0 0 0 0 0\n     0 0 0 \n     SUBA C 1 0 1 0 C 6\n";
  }
  // The closing FNDS line also serves the tests as the place to insert lines or to cut the text;
  // they search for it word for word.
  return text + "FNDS 0 2e-05 \n";
}

std::string Repeat(const std::string& line, int n) {
  std::string text;
  for (int i = 0; i < n; ++i) text += line;
  return text;
}

struct Message {
  const char* text;
  const char* caption;
};

// One file, the messages it must raise and what must hold after it. With result 0 the model has to
// be unchanged and the counts are not looked at; with result 1 the counts apply.
struct BadFileCase {
  const char* name;
  std::string content;
  std::vector<Message> messages;
  int32_t result;
  int32_t atoms;       // input atoms after a successful read
  int32_t lines;       // operator lines of record 0 after it
  int32_t occupants = 1;  // occupants of the first atom after it
};

TEST_F(DataFileTest, ASymbolEndsAtANulByteSoItWritesBackTheSame) {
  std::string content = Body(1, 1, 1, 1);
  // The length has to be given, because a string made from the bare literal would end at the first
  // zero byte: 15 characters, three zero bytes, the byte 2, a blank and the line end make 21.
  content.insert(content.find("XYZL0"), std::string("INTN0   P 42/m \0\0\0\x02 \n", 21));
  ASSERT_EQ(1, rdfile(dir.Write("nul.kxo", content).c_str()));
  // The symbol stops at the first zero byte and then loses its outer blanks; the byte behind the
  // zeros does not come back.
  EXPECT_STREQ("P 42/m", Structures[0].HMSymbol);
  ProgramState.DataFilePath[0] = '\0';
  kx::CopyToField(ProgramState.DataFilePath, dir.File("once.kxo"));
  ASSERT_TRUE(WriteDataFile());
  const std::string once = ReadWholeFile(dir.File("once.kxo"));
  ASSERT_EQ(1, rdfile(dir.File("once.kxo").c_str()));
  kx::CopyToField(ProgramState.DataFilePath, dir.File("twice.kxo"));
  ASSERT_TRUE(WriteDataFile());
  EXPECT_EQ(once, ReadWholeFile(dir.File("twice.kxo")));
}

TEST_F(DataFileTest, AFileWithoutSymmetryLinesKeepsNothingOfTheStructureBefore) {
  // Leftovers in both records that the file below does not mention. They have to be gone after the
  // read and not survive beside the new cell.
  kx::CopyToField(Structures[0].HMSymbol, "P m m m");
  kx::CopyToField(Structures[0].OperatorLines[0], "X,Y,Z;");
  Structures[0].LineCount = 1;
  Structures[1].Cell[0] = 9.0;
  // The empty second line is the title. There are no counts and no symmetry lines, and the read
  // still succeeds without a message.
  ASSERT_EQ(1, rdfile(dir.Write("cell.kxo", "KELVRIX\n\nVERS 0.900000 \n"
                                            "CELL 5 6 7 1.5707963 1.5707963 1.5707963 \n")
                          .c_str()));
  EXPECT_STREQ("", Structures[0].HMSymbol);
  EXPECT_EQ(0, Structures[0].LineCount);
  EXPECT_EQ(0.0, Structures[1].Cell[0]);
  EXPECT_EQ(6.0, Structures[0].Cell[1]);
}

TEST_F(DataFileTest, FaultyFilesGiveTheirMessagesAndFailedReadsChangeNothing) {
  // An atom block that breaks off after its first line of numbers. What follows it decides the
  // error: the end of the file, or a line that holds no numbers.
  const std::string cutAtom = "ATOM Fe1 26 1 6 Fe 0\n     0.1 0.2 0.3 1.0 0\n";
  // Fifty occupants where ten are kept. The reader has to pass over the other forty, or the atom
  // after this one would be read out of step.
  const std::string crowdedSite =
      "ATOM M1 26 50 6 Fe 0\n     0.5 0.5 0.5 1.0 0\n     0 0 0 0 0 0\n     0 0 0 \n" +
      Repeat("     SUBA Fe 1 0 0.02 0 Fe 26\n", 50);
  const std::string valid = Body(2, 2, 2, 2);
  // Twenty-five atoms are read before the fault, far more than the three in memory, so a failed
  // read must also drop atoms that it has taken in already.
  const std::string many = Body(25, 26, 0, 0);
  const std::string tail = "FNDS 0 2e-05 \n";
  std::string crowded = valid;
  // The extra site makes three atoms while FLG1 still announces two, hence the second message of
  // that case.
  crowded.insert(crowded.find("ATOM"), crowdedSite);
  // Takes out the first occurrence. The text must be present: erase throws when find answers npos,
  // and the same holds for the insertion in beforeTail.
  auto without = [&](const std::string& line) {
    std::string text = valid;
    text.erase(text.find(line), line.size());
    return text;
  };
  auto beforeTail = [&](const std::string& text, const std::string& inserted) {
    std::string t = text;
    t.insert(t.find(tail), inserted);
    return t;
  };
  const Message notValid{"Not a valid KELVRIX file", "Message"};
  // A read error names the line it stopped at, and nothing when the file ended instead. With an
  // occupant too few, the next ATOM line is taken for the occupant and reported. The case with
  // pattern settings shows that values already read are dropped as well. Wrong counts are
  // reported, yet the file is accepted with what it really holds; a list cut at its limit, 192 of
  // 300 lines, raises the warning without a message about the count. The number 8 skips the word
  // KELVRIX and its line end.
  const BadFileCase cases[] = {
      {"missing VERS", without("VERS 0.900000 \n"), {notValid}, 0, 0, 0},
      {"wrong product word", "KELVRAX\n" + valid.substr(8), {notValid}, 0, 0, 0},
      {"empty file", "", {notValid}, 0, 0, 0},
      {"cut inside an atom", valid.substr(0, valid.find(tail)) + cutAtom,
       {{"File read error: ", "Message"}}, 0, 0, 0},
      {"number line without numbers", beforeTail(valid, cutAtom + "     x y z\n"),
       {{"File read error:      x y z", "Message"}}, 0, 0, 0},
      {"fewer occupant lines than announced",
       beforeTail(valid, "ATOM Fe1 26 2 6 Fe 0\n     0 0 0 1 0\n     0 0\n     0 0\n"
                         "     SUBA Fe 1 0 1 0 Fe 26\nATOM O1 8 1 6 O 0\n"),
       {{"File read error: ATOM O1 8 1 6 O 0", "Message"}}, 0, 0, 0},
      {"cell without numbers", beforeTail(valid, "CELL a b c\n"),
       {{"File read error: CELL a b c", "Message"}}, 0, 0, 0},
      {"one FNDS value", beforeTail(valid, "FNDS 2\n"),
       {{"File read error: FNDS 2", "Message"}}, 0, 0, 0},
      {"pattern settings read, then a faulty line",
       beforeTail(valid, "SPCA 10 2 0.3 0.1 80 4 20 2\nSPCB 1.1 99 0.4 3 0.5 70 0.71\n"
                         "SPCC 2 2 3 1 0 1 2 0 1 0\nSPCD 2 3 0\nCELL a b c\n"),
       {{"File read error: CELL a b c", "Message"}}, 0, 0, 0},
      {"many atoms, then cut", many.substr(0, many.find(tail)) + cutAtom,
       {{"File read error: ", "Message"}}, 0, 0, 0},
      {"more atoms announced than given", Body(2, 3, 2, 2),
       {{"Discrepancy in number of input atoms", "Message"}}, 1, 2, 2},
      {"fewer operator lines than announced", Body(2, 2, 2, 4) + "SYMA1 1 1 1 1 0 1 0 0\n",
       {{"Discrepancy in number of symmetry operators - old crystal", "Message"},
        {"Discrepancy in number of symmetry operators - new crystal", "Message"}},
       1, 2, 2},
      {"50 occupants", crowded,
       {{"Limit reached for site occupants: 10", "Warning"},
        {"Discrepancy in number of input atoms", "Message"}},
       1, 3, 2, 10},
      {"300 operator lines", Body(2, 2, 300, 300),
       {{"Limit reached for symmetry lines: 192", "Warning"}}, 1, 2, 192},
      {"FLT1 without its number", beforeTail(valid, "FLT1\n"), {}, 1, 2, 2},
  };
  for (const BadFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    kxtest::ResetAllGlobals();
    // A full model in memory gives a failed read something to spoil, and a successful one
    // something to replace.
    BuildSample();
    const std::unique_ptr<Model> before = Keep();
    for (const Message& m : c.messages) seam.ExpectMessage(m.text, m.caption);
    const std::string path = dir.Write("case.kxo", c.content);
    ASSERT_EQ(c.result, rdfile(path.c_str()));
    // Checked inside the loop, so an expected message that did not come is charged to its own
    // case.
    seam.VerifyDone();
    if (c.result == 0) {
      // The model was kept before the file was read; nothing of a rejected file may show in it.
      ExpectUnchanged(*before);
      continue;
    }
    EXPECT_EQ(c.atoms, ModelState.InputAtomCount);
    EXPECT_EQ(c.lines, Structures[0].LineCount);
    // The atoms after a crowded site are read in step.
    const InputAtom& last = inat[0][ModelState.InputAtomCount - 1];
    // Holds for the successful cases because their bodies end with the two atoms of Body; a new
    // case with another number of atoms would need its own label.
    EXPECT_STREQ("C2", last.Label);
    EXPECT_DOUBLE_EQ(0.2, last.Position[1]);
    EXPECT_EQ(c.occupants, inat[0][0].OccupantCount);
    for (int32_t i = 1; i < ModelState.InputAtomCount; ++i) EXPECT_EQ(1, inat[0][i].OccupantCount);
    // What was read is written so that it reads back the same.
    ExpectStableRewrite();
  }
}

TEST_F(DataFileTest, OverlongLinesAreCutAndTheirRestIsNoLineOfItsOwn) {
  // The line is cut at 79 characters and then loses its two leading blanks, which leaves the 77
  // letters. The rest looks like an ATOM line on purpose: taken for a line of its own, it would
  // add an atom or raise an error.
  const std::string title = "  " + std::string(77, 'T') + "ATOM x 1 1 1 x 0";
  const std::string cart = "CART1" + std::string(100, 'c') + "\n";
  const std::string symbol = "INTN0 " + std::string(60, 'P') + "\n";
  std::string body = Body(1, 1, 1, 1);
  // The first "T" with a line end is the title line, right after the product word.
  body.replace(body.find("T\n"), 1, title);
  // A cut that ends at a blank leaves no blank at the symbol's end.
  const std::string hall = "HALL0" + std::string(38, 'H') + " Q\n";
  // The extra operator lines are not announced: record 0 then has two lines instead of one, and
  // record 1 has one instead of none. That gives the two messages below. The 9000 letters end in
  // ATOM, again as bait for a reader that takes the rest for a new line.
  body.insert(body.find("FNDS"), cart + symbol + hall + "XYZL0 " + std::string(40, 'X') + "\n" +
                                     "XYZL1 " + std::string(9000, 'Y') + "ATOM\n");
  const std::string path = dir.Write("long.kxo", body);
  seam.ExpectMessage("Discrepancy in number of symmetry operators - old crystal", "Message");
  seam.ExpectMessage("Discrepancy in number of symmetry operators - new crystal", "Message");
  ASSERT_EQ(1, rdfile(path.c_str()));
  EXPECT_EQ(std::string(77, 'T'), ModelState.Title);
  // The room differs by field: 79 characters for this text, 39 for a symbol, 31 for an operator
  // line.
  EXPECT_EQ(std::string(79, 'c'), ModelState.CartesianAxesText);
  EXPECT_EQ(std::string(39, 'P'), Structures[0].HMSymbol);
  // The cut at 39 falls behind the blank, and the blank is then dropped, so 38 letters remain.
  EXPECT_EQ(std::string(38, 'H'), Structures[0].HallSymbol);
  EXPECT_EQ(std::string(31, 'X'), Structures[0].OperatorLines[1]);
  EXPECT_EQ(std::string(31, 'Y'), Structures[1].OperatorLines[0]);
  EXPECT_EQ(1, ModelState.InputAtomCount);
}

TEST_F(DataFileTest, ALongLineOfAnyLengthLeavesTheLineAfterItAlone) {
  // Lengths around the room the reader keeps of a line: the VERS line after
  // the long one is read whatever its length.
  for (std::size_t length : {4094u, 4095u, 4096u, 8190u, 8191u}) {
    SCOPED_TRACE(length);
    kxtest::ResetAllGlobals();
    std::string body = Body(1, 1, 1, 1);
    // "NOTE" is four characters, so the line is exactly `length` long without its line end. A
    // swallowed VERS line would make the read fail, as a file without it is not accepted.
    body.insert(body.find("VERS"), "NOTE" + std::string(length - 4, 'n') + "\n");
    ASSERT_EQ(1, rdfile(dir.Write("long.kxo", body).c_str()));
    EXPECT_EQ(1, ModelState.InputAtomCount);
  }
}

TEST_F(DataFileTest, NumbersOfAnySizeComeBack) {
  BuildSample();
  const double huge = std::numeric_limits<double>::max();
  Structures[0].Cell[0] = 1e300;
  // With six decimals each of these takes 317 characters: the sign, 309 digits, the point and six
  // zeros. The line buffers have to hold several such numbers side by side.
  for (double* v : {&ModelState.ReflectionThetaMax, &PowderSettings.PowderVerticalScale,
                    &PowderSettings.PowderFwhm, &PowderSettings.PowderLineWidth,
                    &PowderSettings.PowderTwoThetaMax, &PowderSettings.PowderTwoThetaMin,
                    &PrecessionSettings.PrecessionAngle, &PrecessionSettings.PrecessionIntensityFactor})
    *v = -huge;
  inat[0][0].Position[2] = huge;
  inat[0][1].IsoValue = std::numeric_limits<double>::quiet_NaN();
  const std::string path = dir.File("huge.kxo");
  ASSERT_EQ(1, Write(path));
  ClearStructureData();
  ASSERT_EQ(1, rdfile(path.c_str()));
  // Compared exactly: numbers of this size are whole, so printing their digits in full loses
  // nothing.
  EXPECT_EQ(1e300, Structures[0].Cell[0]);
  EXPECT_EQ(-huge, PrecessionSettings.PrecessionIntensityFactor);
  EXPECT_EQ(huge, inat[0][0].Position[2]);
  // A NaN is unequal even to itself, so this value cannot be compared like the others.
  EXPECT_TRUE(std::isnan(inat[0][1].IsoValue));
  EXPECT_EQ(3, ModelState.InputAtomCount);
  ExpectStableRewrite();
}

TEST_F(DataFileTest, FailedAllocationKeepsAnEmptyModelEmpty) {
  // Replaces the allocator with one that gives no memory, to reach the path on which the atom
  // array cannot be made.
  kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
  const std::string path = dir.Write("one.kxo", Body(1, 1, 1, 1));
  // Two messages in a row, the first from malgen and the second from the reader that called it.
  seam.ExpectMessage("** Failure of malloc in malgen()", "Message");
  seam.ExpectMessage("New allocation for input atoms failed", "Message");
  EXPECT_EQ(0, rdfile(path.c_str()));
  // Nothing of the file may be taken over: no array, no capacity, and not the operator line that
  // the file holds either.
  EXPECT_EQ(nullptr, inat[0]);
  EXPECT_EQ(0, ModelState.InputAtomCapacity);
  EXPECT_EQ(0, Structures[0].LineCount);
}

TEST_F(DataFileTest, WriterAndReaderReportFilesTheyCannotUse) {
  seam.ExpectMessage("File open failed", "Message");
  EXPECT_EQ(0, rdfile(dir.File("missing.kxo").c_str()));
  // Neither name leads to a regular file: one is a device that yields zero bytes without end, the
  // other the folder itself. The reader has to refuse both as if the open had failed, and must not
  // start reading.
  for (const std::string& odd : {std::string("/dev/zero"), dir.File("")}) {
    seam.ExpectMessage("File open failed", "Message");
    EXPECT_EQ(0, rdfile(odd.c_str())) << odd;
  }
  seam.ExpectMessage("File open for write failed", "Message");
  EXPECT_EQ(0, Write(dir.File("no/such/folder.kxo")));
  seam.ExpectMessage("File write failed", "Message");
  BuildSample();
  // This device can be opened but reports a full disk once data reaches it, so the failure comes
  // from the writing and not from the open.
  EXPECT_EQ(0, Write("/dev/full"));
}

class CommaLocaleDataFileTest : public DataFileTest {
 protected:
  // The locale belongs to the whole process. Putting it back here also covers a test that was
  // skipped or ended early by an ASSERT; later tests would otherwise print commas.
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    DataFileTest::TearDown();
  }
};

TEST_F(CommaLocaleDataFileTest, WritesPointsUnderACommaLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  // Makes sure that the locale really prints a comma; without that the test would pass and show
  // nothing.
  char probe[16];
  std::snprintf(probe, sizeof probe, "%f", 0.5);
  ASSERT_STREQ("0,500000", probe);

  BuildSample();
  const std::string path = dir.File("de.kxo");
  ASSERT_EQ(1, Write(path));
  const std::string text = ReadWholeFile(path);
  EXPECT_NE(std::string::npos, text.find("VERS 0.900000 \n"));
  EXPECT_NE(std::string::npos, text.find("FLT1 0.400000 \n"));
  // A bare comma cannot be searched for, since the title and the operators contain some. A zero
  // printed under this locale, 0,000000, would hold the text sought here.
  EXPECT_EQ(std::string::npos, text.find(',' + std::string("0000")));
  const std::unique_ptr<Model> written = Keep();
  ClearStructureData();
  // Read while the comma locale is still set: a reader that followed it would stop at the point
  // and take 0.5 for 0.
  ASSERT_EQ(1, rdfile(path.c_str()));
  ExpectModelLike(*written);
}

TEST_F(DataFileTest, OpenAsksForTheFileAndKeepsTheOldNamesWhenItFails) {
  BuildSample();
  const std::string good = dir.File("good.kxo");
  ASSERT_EQ(1, Write(good));
  // The second line is taken as the title, so this file ends without its VERS line and is
  // rejected.
  const std::string bad = dir.Write("bad.kxo", "KELVRIX\nno version\n");
  Put(ProgramState.DataFilePath, "/old/place/old.kxo");
  Put(ProgramState.DataFileName, "old.kxo");
  ProgramState.ModifiedFlag = 1;

  // An empty answer means that the user cancelled: no message, no change of the names, and the
  // modified flag stays up.
  seam.ExpectOpenFile("");
  EXPECT_FALSE(OpenDataFile());
  EXPECT_STREQ("old.kxo", ProgramState.DataFileName);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ("Open a KELVRIX Data File", seam.fileRequests[0].title);
  // rfind with start 0 can match at the beginning alone, so this asks whether the filter starts
  // with the text.
  EXPECT_EQ(0u, seam.fileRequests[0].filter.rfind("KELVRIX data files (*.kxo)|*.kxo", 0));

  const std::unique_ptr<Model> before = Keep();
  // The structure in memory plays no part in reading the file: no line
  // count of its own is compared with the file's.
  seam.ExpectOpenFile(bad);
  // The reader reports what is wrong with the file, then OpenDataFile reports that the read
  // failed.
  seam.ExpectMessage("Not a valid KELVRIX file", "Message");
  seam.ExpectMessage("rdfile failed", "Message");
  EXPECT_FALSE(OpenDataFile());
  ExpectUnchanged(*before);
  // Path and name may change after a successful read and not before; otherwise a later save would
  // go to the file that could not be opened.
  EXPECT_STREQ("/old/place/old.kxo", ProgramState.DataFilePath);
  EXPECT_STREQ("old.kxo", ProgramState.DataFileName);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);

  // Emptied so that the comparison at the end rests on the file and not on the sample still in
  // memory.
  ClearStructureData();
  seam.ExpectOpenFile(good);
  EXPECT_TRUE(OpenDataFile());
  // A successful open takes over the full path, the bare name, and the folder for both data and
  // dialogs, and lowers the modified flag, as the model now equals the file.
  EXPECT_EQ(good, ProgramState.DataFilePath);
  EXPECT_STREQ("good.kxo", ProgramState.DataFileName);
  EXPECT_EQ(dir.path(), ProgramState.DataFolder);
  EXPECT_EQ(dir.path(), ProgramState.DialogPath);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
  // The kept copy still fits, because the model had not changed between writing good.kxo and
  // taking the copy.
  ExpectModelLike(*before);
}

}  // namespace
