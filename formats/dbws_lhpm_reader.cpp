/*
 * Reads a refinement input file, a fixed sequence of Fortran-formatted cards in a DBWS or an LHPM
 * variant, into the import header and the atom array. Run opens the unit and calls ReadFile, which
 * makes one Pass over the cards; Pass calls Phase, and Phase calls Atom. When that pass finds
 * several phases, the user picks one and a second pass from the start keeps the atoms of that
 * phase. Cards are found by position alone, so those of no interest must still be read in order. A
 * failed card ends the pass with its number in failedLine_, which Run reports.
 */
#include "formats/dbws_lhpm_reader.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"
#include "formats/fortran_input.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/import_build.h"
#include "model/structure.h"
#include "model/structure_ops.h"

namespace {

constexpr int kUnit = 4;
// Also the size of phaseNames_, which Phase indexes by the phase number less one, so Pass cuts the
// file's count to it.
constexpr int32_t kMaxPhases = 10;
constexpr int32_t kAtomLineLength = 80;

// Both formats put the five numbers in columns 17 to 56; only the first 16 columns differ.
const char* const kOldAtomFormat = "(2A4,8X,5F8.0)";
const char* const kAtomFormat = "(A4,1X,I4,1X,A4,2X,5F8.0)";

// A position past the end counts as not blank, so a text of fewer than 14 characters gets the
// newer atom format.
bool IsBlankAt(const std::string& text, std::size_t i) { return i < text.size() && text[i] == ' '; }

class DbwsLhpmReader {
 public:
  DbwsLhpmReader(ReaderContext& context, bool lhpm) : context_(context), lhpm_(lhpm) {}

  int32_t Run();

 private:
  // Failed leads to a message in Run and perhaps a second try; Stopped ends the import there
  // without one, after a cancelled choice or when the atom array cannot grow.
  enum class Outcome { Read, Failed, Stopped };

  Outcome ReadFile();
  Outcome Pass();
  Outcome Phase(int32_t number, bool taken);
  bool Atom(bool taken);

  // Reads one card; false (and the card's number kept) when it fails.
  template <class... Targets>
  bool Card(double line, const char* format, const char* list, Targets&&... targets) {
    ReadFortranRecord(kUnit, format, list, targets...);
    return Check(line);
  }
  // `line` is the card's number in the format, not a count of lines: the first atom card is 11.41,
  // which the message shows as 11.410000.
  bool Check(double line) {
    std::FILE* file = FortranUnitFile();
    if (FortranUnitStatus() > 0 || !file || std::ferror(file)) {
      failedLine_ = line;
      return false;
    }
    return true;
  }
  // A card whose values are dropped.
  bool Drop(double line, const char* format) {
    double value = 0;
    // One target is enough whatever the format holds, because the card is read only to move on to
    // the next one.
    return Card(line, format, "%f ", &value);
  }

  void BusyOff() {
    // The flag keeps the cursor calls paired: a second call does nothing until StartAgain has set
    // it again.
    if (context_.busy) BusyCursorOff();
    context_.busy = false;
  }
  void StartAgain();

  ReaderContext& context_;
  const bool lhpm_;
  // Set only by StartAgain, and kept through both passes of the new try.
  bool oldLayout_ = false;
  // True during the second pass, when phasesToRead_ holds the user's choice and no longer the
  // file's count.
  bool chosen_ = false;
  // Not reset between passes or tries, so the message about too many phases comes once.
  bool excessTold_ = false;
  int32_t phasesToRead_ = 0;
  int32_t phasesRead_ = 0;
  int32_t jobType_ = 0;
  int32_t profileCode_ = 0;
  std::string phaseNames_[kMaxPhases];
  // Each phase overwrites it; as a pass ends at the chosen phase, that phase's symbol is the one
  // left.
  std::string symbol_;
  std::string title_;
  double failedLine_ = 0;
  long fileBytes_ = 0;
};

int32_t DbwsLhpmReader::Run() {
  if (!OpenImportUnit(kUnit, context_.file)) return 0;
  // The atom count of a phase is believed only as far as the file can hold
  // that many atom cards.
  fileBytes_ = FileBytes(context_.file);
  bool asked = false;
  // Goes round at most twice: `asked` allows one new try in the old layout, and a failure in that
  // one gets the plain error message.
  for (;;) {
    const Outcome outcome = ReadFile();
    if (outcome == Outcome::Read) break;
    if (outcome == Outcome::Failed) {
      char text[160];
      // The busy cursor goes before a message waits for the user; StartAgain puts it back.
      BusyOff();
      if (!lhpm_ && !asked) {
        asked = true;
        std::snprintf(text, sizeof text,
                      "Error reading file - line: %f - do you want to try again assuming old (9002) "
                      "format?",
                      failedLine_);
        if (kx::Message(text, "", kx::MessageStyle::OkCancel) == kx::Answer::Ok) {
          StartAgain();
          continue;
        }
      } else {
        std::snprintf(text, sizeof text, "Error reading file - line: %f", failedLine_);
        kx::Message(text, "Error");
      }
    }
    CloseFortranUnit(kUnit);
    return 0;
  }
  CloseFortranUnit(kUnit);

  ImportHeader& h = context_.header;
  kx::CopyToField(h.HMSymbol, TrimmedString(symbol_));
  kx::CopyToField(h.Title, title_);
  return 1;
}

// A fresh read in the old layout: the structure, header and data-set
// names of the failed one go.
void DbwsLhpmReader::StartAgain() {
  BusyCursorOn();
  context_.busy = true;
  RewindFortranUnit(kUnit);
  oldLayout_ = true;
  ResetStructureForImport(0);
  ProgramState.DataSets.LastIndex = 0;
  GrowAtomArray(20);
  // Nothing in this reader sets the centre option, so the value that came with the context has to
  // outlive the header's reset.
  const int32_t centre = context_.header.CentreOption;
  context_.header = ImportHeader{};
  context_.header.CentreOption = centre;
  symbol_.clear();
  title_.clear();
}

DbwsLhpmReader::Outcome DbwsLhpmReader::ReadFile() {
  chosen_ = false;
  Outcome outcome = Pass();
  if (outcome != Outcome::Read) return outcome;
  // A single phase was already taken in the first pass and needs neither a choice nor a second
  // pass.
  if (!chosen_ && phasesRead_ > 1) {
    const int32_t choice = context_.ChooseDataSet();
    if (choice < 1) return Outcome::Stopped;
    phasesToRead_ = std::min(choice, phasesRead_);
    chosen_ = true;
    RewindFortranUnit(kUnit);
    outcome = Pass();
  }
  return outcome;
}

DbwsLhpmReader::Outcome DbwsLhpmReader::Pass() {
  std::string text;
  int32_t dropped = 0;
  int32_t phases = 0, background = 0, regions = 0, sets = 0;
  phasesRead_ = 0;
  if (!Card(1, "(A80)", "%S ", &text)) return Outcome::Failed;
  if (!Card(2.1, "(6I4)", "%ld %ld %ld %ld %ld %ld ", &jobType_, &profileCode_, &phases, &background,
            &regions, &sets))
    return Outcome::Failed;
  // The background number decides which cards exist: -1 adds this one, 2 or more adds that many
  // cards 6, 0 adds the two cards 10.2, and 1 adds none. A wrong test here would shift every card
  // after it.
  if (background == -1 && !Card(2.1, "(I1)", "%ld ", &dropped)) return Outcome::Failed;
  if (phases > kMaxPhases) {
    if (!excessTold_) {
      char message[80];
      std::snprintf(message, sizeof message, " Number of phases larger than %d - excess ignored",
                    static_cast<int>(kMaxPhases));
      kx::Message(message, "Error");
      excessTold_ = true;
    }
    phases = kMaxPhases;
  }
  // In the second pass the file's count must not replace the choice.
  if (!chosen_) phasesToRead_ = phases;

  if (!Card(3, "(I1)", "%ld ", &dropped)) return Outcome::Failed;
  if (!Drop(4, "(F8.0)")) return Outcome::Failed;
  if (!Card(5, "(I4)", "%ld ", &dropped)) return Outcome::Failed;
  // Counted cards: a count past the end of the file ends at the end of the
  // file, with the card's message.
  if (background > 1)
    for (int32_t i = 0; i < background; ++i)
      if (!Drop(6, "(F8.2)")) return Outcome::Failed;
  for (int32_t i = 0; i < regions; ++i)
    if (!Drop(7, "(F8.2)")) return Outcome::Failed;
  for (int32_t i = 0; i < sets; ++i) {
    if (!Card(8.1, "(A4)", "%S ", &text)) return Outcome::Failed;
    if (jobType_ == 0 || jobType_ == 2) {
      // The list has no count: it ends with the first card whose third number is not 0 or whose
      // first is -100. A list without such a card runs on until a read fails.
      for (;;) {
        double v[3] = {0, 0, 0};
        if (!Card(8.2, "(3F8.0)", "%f %f %f ", &v[0], &v[1], &v[2])) return Outcome::Failed;
        if (v[2] != 0 || v[0] == -100) break;
      }
    }
  }
  if (!Card(9, "(I8)", "%ld ", &dropped)) return Outcome::Failed;
  if (!Card(10.1, "(A32)", "%S ", &text)) return Outcome::Failed;
  if (!lhpm_) {
    // Anything but white space in columns 17 to 32 of this card means that one more card of the
    // same kind follows.
    bool more = false;
    for (std::size_t i = 16; i < 32 && i < text.size(); ++i)
      if (text[i] != ' ' && text[i] != '\n' && text[i] != '\r' && text[i] != '\t') more = true;
    if (more && !Card(10.1, "(A32)", "%S ", &text)) return Outcome::Failed;
  }
  if (background == 0) {
    if (!Drop(10.2, "(G12.6)")) return Outcome::Failed;
    if (!Drop(10.2, "(G12.2)")) return Outcome::Failed;
  }

  for (int32_t j = 1; j <= phasesToRead_; ++j) {
    // With three phases and choice 2, the first pass takes none; the second reads past phase 1,
    // takes phase 2 and ends there, leaving phase 3 unread.
    const bool taken = phasesToRead_ == 1 || (chosen_ && j == phasesToRead_);
    const Outcome outcome = Phase(j, taken);
    if (outcome != Outcome::Read) return outcome;
    phasesRead_ = j;
  }
  return Outcome::Read;
}

DbwsLhpmReader::Outcome DbwsLhpmReader::Phase(int32_t number, bool taken) {
  std::string name;
  int32_t atoms = 0;
  if (!Card(11.1, "(A60)", "%S ", &name)) return Outcome::Failed;
  name = TrimmedString(name);
  phaseNames_[number - 1] = name;
  AddDataSetLabel(name.c_str(), number);
  if (!Card(11.2, "(I4)", "%ld ", &atoms)) return Outcome::Failed;
  if (taken) {
    // A count of 9999 in a file of 4000 bytes makes room for 2000 + 10 atoms; a negative count
    // makes room for 10.
    const long room = std::min<long>(std::max(atoms, 0), fileBytes_ / 2);
    if (!GrowAtomArray(static_cast<int32_t>(room) + 10)) return Outcome::Stopped;
    title_ = name;
  }
  if (!Card(11.3, "(A20)", "%S ", &symbol_)) return Outcome::Failed;

  for (int32_t i = 0; i < atoms; ++i)
    if (!Atom(taken)) return Outcome::Failed;

  double cell[6] = {0, 0, 0, 0, 0, 0};
  // In the DBWS variant a second card, numbered with a final 2, follows each card of values from
  // here to 11.91; the LHPM variant has none of these.
  if (!Drop(11.51, "(2F8.0)")) return Outcome::Failed;
  if (!lhpm_ && !Drop(11.52, "(2F8.0)")) return Outcome::Failed;
  if (!Drop(11.61, "(6F8.0)")) return Outcome::Failed;
  if (!lhpm_ && !Drop(11.62, "(6F8.0)")) return Outcome::Failed;
  if (!Card(11.71, "(6F8.0)", "%f %f %f %f %f %f ", &cell[0], &cell[1], &cell[2], &cell[3], &cell[4],
            &cell[5]))
    return Outcome::Failed;
  ImportHeader& h = context_.header;
  // Done for phases not taken as well; the last phase read is the chosen one, so its cell is what
  // remains.
  std::copy(cell, cell + 6, h.Cell);
  h.CellGiven = 1;
  if (!lhpm_ && !Drop(11.72, "(6F8.0)")) return Outcome::Failed;
  if (!Drop(11.81, "(3F8.0)")) return Outcome::Failed;
  if (!lhpm_ && !Drop(11.82, "(3F8.0)")) return Outcome::Failed;
  if (!Drop(11.91, "(3F8.0)")) return Outcome::Failed;
  if (!lhpm_) {
    if (!Drop(11.92, "(3F8.0)")) return Outcome::Failed;
    // The newer layout always has these four cards, the old one only with a negative profile code.
    // This is the one place where the user's answer about the old format changes the reading.
    if (!oldLayout_ || profileCode_ < 0) {
      const double lines[4] = {11.93, 11.94, 11.95, 11.96};
      for (double line : lines)
        if (!Drop(line, "(3F8.0)")) return Outcome::Failed;
    }
  } else if (jobType_ <= 2) {
    for (int32_t i = 0; i < atoms; ++i) {
      if (!Drop(111.11, "(5F8.0)")) return Outcome::Failed;
      if (!Drop(111.12, "(6F8.0)")) return Outcome::Failed;
    }
    if (!Drop(111.11, "(F8.0)")) return Outcome::Failed;
    if (!Drop(111.12, "(F8.0)")) return Outcome::Failed;
    if (!Drop(111.13, "(6F8.0)")) return Outcome::Failed;
    if (!Drop(111.14, "(3F8.0)")) return Outcome::Failed;
    if (!Drop(111.15, "(3F8.0)")) return Outcome::Failed;
  }
  return Outcome::Read;
}

// One atom: its card, in the old layout when column 9 and columns 11 to 14
// are blank, and the cards after it.
bool DbwsLhpmReader::Atom(bool taken) {
  std::string line;
  if (!Card(11.41, "(A80)", "%S ", &line)) return false;
  // The newer format has a number in columns 6 to 9 and the type in 11 to 14, where the old one
  // skips columns 9 to 16. The test is made for each atom card and does not depend on oldLayout_.
  const bool old = IsBlankAt(line, 8) && IsBlankAt(line, 10) && IsBlankAt(line, 11) &&
                   IsBlankAt(line, 12) && IsBlankAt(line, 13);
  std::string label, type;
  double x = 0, y = 0, z = 0, b = 0, occupancy = 0;
  int32_t dropped = 0;
  // The card was read as plain text because its format depends on its content; the same text is
  // now converted without reading another card.
  SetFortranRecord(line.c_str(), kAtomLineLength, old ? kOldAtomFormat : kAtomFormat);
  if (old)
    ConvertFortranFields(kUnit, "%S %S %f %f %f %f %f ", &label, &type, &x, &y, &z, &b, &occupancy);
  else
    ConvertFortranFields(kUnit, "%S %d %S %f %f %f %f %f ", &label, &dropped, &type, &x, &y, &z, &b,
                         &occupancy);
  // The conversion can fail where the reading did not, so the status is checked again under the
  // same card number.
  if (!Check(11.41)) return false;
  if (!lhpm_ && !Drop(11.42, "(16X,5F8.0)")) return false;
  double beta[6] = {0, 0, 0, 0, 0, 0};
  if (!Card(11.43, "(6F8.0)", " %f %f %f %f %f %f ", &beta[0], &beta[1], &beta[2], &beta[3], &beta[4],
            &beta[5]))
    return false;
  if (!lhpm_ && !Drop(11.44, "(6F8.0)")) return false;
  // Only here, after the atom's last card, may an atom of another phase be dropped; an earlier
  // return would leave its remaining cards to be read as the next atom.
  if (!taken) return true;

  InputAtom atom{};
  atom.Position[0] = x;
  atom.Position[1] = y;
  atom.Position[2] = z;
  const std::string name = Squeezed(label, 6);
  const std::string element = Squeezed(type, 4);
  kx::CopyToField(atom.Label, name);
  kx::CopyToField(atom.Occupants[0].Label, name);
  kx::CopyToField(atom.Occupants[0].Element, element);
  atom.OccupantCount = 1;
  atom.Occupants[0].Occupancy = occupancy;
  atom.OrtepType = 6;
  atom.IsoValue = b;
  // The first two numbers decide. With 0.5 and 0, the 0.5 replaces the atom card's value in
  // IsoValue and the type stays 6; with 0.01 and 0.02, the type becomes 0 and IsoValue keeps the
  // card's value. When the first is 0, all six are ignored.
  if (beta[0] != 0) {
    std::copy(beta, beta + 6, atom.Aniso);
    if (beta[1] == 0) {
      atom.OrtepType = 6;
      atom.IsoValue = beta[0];
    } else {
      atom.OrtepType = 0;
    }
  }
  return AddImportedAtom(atom, element.c_str(), element.c_str()) != 0;
}

}  // namespace

int32_t ReadDbwsLhpmFile(ReaderContext& context, bool lhpm) {
  return DbwsLhpmReader(context, lhpm).Run();
}

int32_t ImportDbwsLhpmFile(int32_t lhpm, const char* fileName) {
  ReaderSteps steps;
  steps.Code = lhpm ? kImportLhpm : kImportDbws;
  steps.OpenFailureCaption = "Error";
  const bool isLhpm = lhpm != 0;
  // The protocol supplies the context, with the open file and the header, and the lambda adds the
  // variant to it.
  return RunReaderProtocol(steps, fileName,
                           [isLhpm](ReaderContext& context) { return ReadDbwsLhpmFile(context, isLhpm); });
}

int32_t ImportDbwsFile(const char* fileName) { return ImportDbwsLhpmFile(0, fileName); }
int32_t ImportLhpmFile(const char* fileName) { return ImportDbwsLhpmFile(1, fileName); }
