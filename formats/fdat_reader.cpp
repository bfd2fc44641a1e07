/*
 * Imports one entry of a CCDC FDAT file. ReadFdatFile first scans the whole file for "#" records
 * and notes where each starts, lets the user choose when there are several, then seeks back and
 * reads the entry from the top. The counts in the entry record tell how many text, operator,
 * radius and atom records follow, and since all reads share one unit position, blocks that are not
 * used are still read past in file order. Failed is asked after the reads, and Fail reports the
 * block and closes the unit. ImportFdatFile hands this parse step to the common reader protocol.
 */
#include "formats/fdat_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/fortran_input.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/structure.h"

namespace {

constexpr int kUnit = 4;
constexpr std::size_t kListLength = 80;

std::string WithoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  return out;
}

bool HasText(const char* field, std::size_t size) {
  for (std::size_t i = 0; i < size && field[i]; ++i)
    if (field[i] != ' ') return true;
  return false;
}

// Only a status above 0 counts as an error here; the stream's own error flag is looked at as well.
bool Failed() {
  std::FILE* file = FortranUnitFile();
  return FortranUnitStatus() > 0 || !file || std::ferror(file);
}

// The number names the block that failed: 1 entry, 2 cell, 3 text, 4 operators, 5 radii, 6 atoms.
// The result is 0, so a caller can close the unit and leave with one return.
int32_t Fail(int group) {
  char text[64];
  std::snprintf(text, sizeof text, "Read failed for FDAT file (%d)", group);
  kx::Message(text, group == 6 ? "Message" : "Error");
  CloseFortranUnit(kUnit);
  return 0;
}

// Division rounded up: 10 entries at 3 a record give (10 + 2) / 3 = 4 records. A zero or negative
// count gives none.
int32_t Records(int32_t count, int32_t per) { return count > 0 ? (count + per - 1) / per : 0; }

// The monoclinic unique axis from the symbol without its blanks and lattice
// letter: "1121/b" is c (2), "21/b11" a (1), any other b (0).
int32_t UniqueAxisOf(const std::string& symbol) {
  const std::string s = WithoutBlanks(symbol);
  const std::string rest = s.empty() ? s : s.substr(1);
  if (rest.compare(0, 2, "11") == 0) return 2;
  // The size test comes first because size() - 2 would wrap round for a one-character rest.
  if (rest.size() > 2 && rest.compare(rest.size() - 2, 2, "11") == 0) return 1;
  return 0;
}

}  // namespace

void FdatCrystalSystem(int32_t code, const char* symbol, int32_t& system, int32_t& rhombohedral) {
  const std::string s = WithoutBlanks(symbol ? symbol : "");
  rhombohedral = 1;
  switch (code) {
    case 1: case 2: case 3: system = code; break;
    case 4: system = 5; break;
    case 6: system = 7; break;
    // Code 5 covers both trigonal and hexagonal, so the symbol decides: "P-31m" skips the "-" and
    // finds 3, giving 4, while "P63/mmc" finds 6, giving 6. Any other character gives 0.
    case 5: {
      // The first digit after the lattice letter and an optional "-".
      std::size_t i = 1;
      if (i < s.size() && s[i] == '-') ++i;
      const char digit = i < s.size() ? s[i] : '\0';
      system = digit == '3' ? 4 : digit == '6' ? 6 : 0;
      break;
    }
    case 7:
      system = 4;
      if (!s.empty() && (s.back() == 'r' || s.back() == 'R')) rhombohedral = 2;
      break;
    default: system = 0; break;
  }
}

int32_t ReadFdatFile(ReaderContext& context) {
  if (!OpenImportUnit(kUnit, context.file)) return 0;
  std::FILE* file = FortranUnitFile();
  ImportHeader& h = context.header;
  WantConnectivity();  // answers 0: the connectivity records are passed over

  // The entries: each "#" record, where it starts.
  std::vector<long> starts;
  {
    std::string line;
    // The position is taken before each read, because the seek below needs the start of the "#"
    // record and not its end.
    long at = std::ftell(file);
    bool collecting = true;
    while (ReadKeptLine(file, line, kListLength)) {
      if (!line.empty() && line[0] == '#' && collecting) {
        std::string label = line.substr(0, 9);
        label[0] = ' ';
        // The label goes in with its number counted from 1, and its position is kept only when it
        // was accepted, so choice n is always starts[n - 1]. After a refusal no further entries
        // are collected.
        if (AddDataSetLabel(label.c_str(), static_cast<int32_t>(starts.size() + 1)))
          starts.push_back(at);
        else
          collecting = false;
      }
      at = std::ftell(file);
    }
  }
  // Without any "#" record the reading starts at the top of the file.
  long start = 0;
  if (starts.size() > 1) {
    const int32_t chosen = context.ChooseDataSet();
    if (chosen < 1 || chosen > static_cast<int32_t>(starts.size())) {
      CloseFortranUnit(kUnit);
      return 0;
    }
    start = starts[chosen - 1];
  } else if (starts.size() == 1) {
    start = starts[0];
  }
  // The scan ran until no more lines came; its stream flags are cleared because Failed tests
  // ferror.
  std::clearerr(file);
  if (std::fseek(file, start, SEEK_SET) != 0) {
    kx::Message("Error reading file - data set not found", "Error");
    CloseFortranUnit(kUnit);
    return 0;
  }

  // The entry record.
  std::string hash, code;
  int v[18] = {};
  // The values fall as v[0] and v[1] from 2i1, v[2] from i6, v[3] to v[13] from 11i3, and v[14] to
  // v[17] from the first four of the 22i1; the rest of the record is not fetched.
  ReadFortranRecord(kUnit, "(1a,a8,2i1,i6,6x,11i3,22i1,i2)",
                    "%S %S %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld ", &hash,
                    &code, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10],
                    &v[11], &v[12], &v[13], &v[14], &v[15], &v[16], &v[17]);
  if (Failed()) return Fail(1);
  const int32_t systemCode = v[0];
  int32_t textLength = 0;
  // Four character counts are added up, negative ones as 0. Counts of 30, 0, 45 and 20 make 95
  // characters, which Records turns into two records of 80.
  for (int k = 4; k <= 7; ++k) textLength += std::max(v[k], 0);
  const int32_t operators = std::max(v[8], 0);
  const int32_t radii = std::max(v[9], 0);
  const int32_t atoms = std::max(v[10], 0);
  const int32_t further = std::max(v[11], 0);
  const bool cellGiven = v[14] != 0;
  const int32_t centreCode = v[17];
  kx::CopyToField(h.Title, TrimmedString(code.substr(0, 8)));
  // Centre code 1 is centric, 2 acentric; anything else keeps the preset.
  if (centreCode == 1 || centreCode == 2) h.CentreOption = centreCode - 1;
  if (!GrowAtomArray(atoms + 10)) {
    CloseFortranUnit(kUnit);
    return 0;
  }

  if (cellGiven) {
    int cell[6] = {}, exponent[6] = {}, dropped[8] = {};
    int number = 0;
    std::string symbol;
    // The empty conversion text only reads the record; the calls below then take its fields one by
    // one, in the order of the format.
    ReadFortranRecord(kUnit, "(6i6,6i1,6i2,2i3,i3,a8)", "");
    for (int k = 0; k < 6; ++k) ConvertFortranFields(kUnit, "%d", &cell[k]);
    for (int k = 0; k < 6; ++k) ConvertFortranFields(kUnit, "%d", &exponent[k]);
    // These eight values (6i2 and 2i3) are not used, but must be converted to reach the number and
    // the symbol behind them.
    for (int k = 0; k < 8; ++k) ConvertFortranFields(kUnit, "%d", &dropped[k]);
    ConvertFortranFields(kUnit, "%d", &number);
    ConvertFortranFields(kUnit, "%S", &symbol);
    if (Failed()) return Fail(2);
    symbol = TrimmedString(symbol.substr(0, 16));
    kx::CopyToField(h.HMSymbol, symbol);
    h.ITNumber = number;
    FdatCrystalSystem(systemCode, symbol.c_str(), h.CrystalSystem, h.RhombohedralCode);
    // Each cell value is an integer with its own count of decimals: 12345 with exponent 3 gives
    // 12.345.
    for (int k = 0; k < 6; ++k) h.Cell[k] = cell[k] / std::pow(10.0, std::clamp(exponent[k], 0, 9));
    h.CellGiven = 1;
  }

  for (int32_t r = 0; r < Records(textLength, 80); ++r) {
    ReadFortranRecord(kUnit, "(80a1)", "");
    if (Failed()) return Fail(3);
  }

  if (h.ITNumber != 0 || HasText(h.HMSymbol, sizeof h.HMSymbol)) {
    for (int32_t r = 0, done = 0; r < Records(operators, 5); ++r) {
      ReadFortranRecord(kUnit, "(5(3i1,i2,3i1,i2,3i1,i2),5x)", "");
      if (Failed()) return Fail(4);
      // The last record may have unused places, so the count of operators ends the loop as well as
      // the five places do.
      for (int n = 0; n < 5 && done < operators; ++n, ++done) {
        double m[3][4];
        for (int i = 0; i < 3; ++i) {
          int c[4] = {0, 0, 0, 0};
          ConvertFortranFields(kUnit, "%d %d %d %d", &c[0], &c[1], &c[2], &c[3]);
          // Matrix elements are stored one too high, so the digits 0, 1, 2 mean -1, 0, 1, and
          // translations are in twelfths. A row read as 2 1 1 6 becomes 1 0 0 and 0.5.
          for (int j = 0; j < 3; ++j) m[i][j] = c[j] - 1;
          m[i][3] = c[3] / 12.0;
        }
        if (Failed()) return Fail(4);
        AppendSymmetryMatrix(m);
        h.OperatorsGiven = 1;
      }
    }
  }

  for (int32_t r = 0; r < Records(radii, 16); ++r) {
    ReadFortranRecord(kUnit, "(16(a2,i3))", "");
    if (Failed()) return Fail(5);
  }

  int32_t added = 0;
  // Further entries follow the atoms without a new record. With 7 atoms and 3 further ones, the
  // third record holds atom 7 and two entries that are read but not added.
  const int32_t entries = atoms + further;
  for (int32_t r = 0, read = 0; r < Records(entries, 3); ++r) {
    ReadFortranRecord(kUnit, "(a5,3i7,1x,a5,3i7,1x,a5,3i7)", "");
    if (Failed()) return Fail(6);
    const int32_t here = std::min(3, entries - read);
    std::string labels[3];
    int x[3][3] = {};
    for (int n = 0; n < here; ++n)
      ConvertFortranFields(kUnit, "%S %d %d %d", &labels[n], &x[n][0], &x[n][1], &x[n][2]);
    if (Failed()) return Fail(6);
    read += here;
    for (int n = 0; n < here && added < atoms; ++n) {
      InputAtom atom{};
      atom.OccupantCount = 1;
      atom.OrtepType = -1;
      atom.Occupants[0].Occupancy = 1.0;
      const std::string name = WithoutBlanks(labels[n].substr(0, 6));
      kx::CopyToField(atom.Label, name);
      kx::CopyToField(atom.Occupants[0].Label, name);
      for (int k = 0; k < 3; ++k) {
        double c = x[n][k] / 100000.0;
        // A coordinate beyond one cell is moved back by one: 123456 is read as 1.23456 and kept as
        // 0.23456. Exactly 1 or -1 stays as it is.
        if (c > 1) c -= 1;
        if (c < -1) c += 1;
        atom.Position[k] = c;
      }
      if (!AddImportedAtom(atom, atom.Label, atom.Occupants[0].Element)) {
        CloseFortranUnit(kUnit);
        return 0;
      }
      ++added;
    }
  }
  CloseFortranUnit(kUnit);

  if (h.CrystalSystem == 2) h.UniqueAxis = UniqueAxisOf(FieldText(h.HMSymbol, sizeof h.HMSymbol));
  // The file's operators hold the centring: a primitive lattice when they
  // are kept; under the symbol the symbol's letter gives the lattice.
  if (ProgramState.DataSets.SymmetrySource == 0 && h.OperatorsGiven) {
    kx::CopyToField(h.LatticeLetter, "P");
    h.LatticeCentring = 1;
  }
  return 1;
}

int32_t ImportFdatFile(const char* fileName) {
  ReaderSteps steps;
  steps.Code = kImportCcdcFdat;
  steps.OpenFailureCaption = "Error";
  return RunReaderProtocol(steps, fileName, ReadFdatFile);
}
