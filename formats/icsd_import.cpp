/*
 * Imports an ICSD file in two passes. EntryScan first runs through the file, recognises the layout
 * from the entry headers and lists each entry with its code and, where found, a name. If there are
 * several entries the user picks one; then the file is rewound and the reader for that layout
 * takes the entry. The public import functions differ only in the code they hand to the protocol.
 */
#include "formats/icsd_import.h"

#include <string>

#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "formats/icsd_cansnd_reader.h"
#include "formats/icsd_dated_reader.h"
#include "formats/icsd_findit_reader.h"
#include "formats/icsd_original_reader.h"
#include "formats/icsd_retrieve_reader.h"
#include "formats/icsd_values.h"
#include "formats/import_framework.h"
#include "model/import_build.h"

namespace {

constexpr std::size_t kShortNameLength = 24;
constexpr std::size_t kCansndNameLength = 22;

// Gives an empty string for a line that ends before `from`, where substr alone would throw.
std::string Cut(const std::string& line, std::size_t from, std::size_t length) {
  return line.size() > from ? line.substr(from, length) : std::string();
}

class EntryScan {
 public:
  explicit EntryScan(std::FILE* file) : file_(file) {}

  // Scans the whole file; false when the entry list was cut short by the
  // data-set table's limit (the rest of the file is not scanned).
  void Run();

  int32_t layout = kIcsdNone;
  int32_t entries = 0;

 private:
  // The next line; a line that is an entry header is kept back for the scan
  // and ends the name search.
  bool NameLine(std::string& line);
  bool Header(const std::string& line, int32_t layout);
  void SearchColumnName();
  void SearchCansndName();
  void SearchFinditName();
  void Name(const std::string& text, std::size_t length);

  std::FILE* file_;
  int32_t code_ = 0;
  // One line of look-ahead: a header met during a name search waits here until Run takes it as the
  // start of the next entry.
  std::string pending_;
  bool hasPending_ = false;
  bool end_ = false;
  bool full_ = false;
};

bool EntryScan::NameLine(std::string& line) {
  // A waiting header blocks further reads, so a name search cannot run on into the next entry.
  if (end_ || hasPending_) return false;
  if (!ReadIcsdLine(file_, line)) {
    end_ = true;
    return false;
  }
  if (IcsdHeaderLayout(line) != kIcsdNone) {
    pending_ = line;
    hasPending_ = true;
    return false;
  }
  return true;
}

void EntryScan::Run() {
  std::string line;
  while (!full_) {
    if (hasPending_) {
      line = pending_;
      hasPending_ = false;
    } else if (end_ || !ReadIcsdLine(file_, line)) {
      break;
    }
    const int32_t found = IcsdHeaderLayout(line);
    if (found != kIcsdNone) Header(line, found);
  }
}

bool EntryScan::Header(const std::string& line, int32_t found) {
  // A mixed file is reported but not refused: the layout of the last header wins, and the whole
  // file is then read by that reader.
  if (layout != kIcsdNone && found != layout) kx::Message("Conflicting file types", "Error");
  layout = found;
  code_ = IcsdCollectionCode(line, found);
  // The entry is listed by its code until a name line names it.
  if (!AddDataSetLabel(std::to_string(code_).c_str(), entries + 1)) {
    full_ = true;
    return false;
  }
  ++entries;
  switch (found) {
    case kIcsdCansnd: SearchCansndName(); break;
    case kIcsdFindit: SearchFinditName(); break;
    default: SearchColumnName(); break;
  }
  return true;
}

void EntryScan::Name(const std::string& text, std::size_t length) {
  const std::string name = std::to_string(code_) + " " + Cut(text, 0, length);
  // Writes over the label of the current entry: code 1234 with the name Quartz becomes "1234
  // Quartz". A second call for the same entry replaces the first name.
  AddDataSetLabel(name.c_str(), entries);
}

void EntryScan::SearchColumnName() {
  std::string line;
  // Looks at no more than six lines. NAME is taken but the search goes on, because a MINR record
  // replaces it and ends the search. The tag is tested on the shifted line, while the name is cut
  // from the line as read.
  for (int i = 0; i < 6 && NameLine(line); ++i) {
    const std::string shifted = ShiftIcsdLine(line);
    if (IcsdStartsWith(shifted, "NAME")) {
      Name(Cut(line, 6, kShortNameLength), kShortNameLength);
    } else if (IcsdStartsWith(shifted, "MINR")) {
      Name(Cut(line, 6, kShortNameLength), kShortNameLength);
      return;
    }
  }
}

void EntryScan::SearchCansndName() {
  std::string first;
  std::string second;
  if (!NameLine(first)) return;
  if (!NameLine(second)) second.clear();
  // An optional "TV:" line may stand between the first line and the mineral name, so it is
  // skipped. Without "MN:" the first line after the header supplies the name, whatever its tag.
  if (IcsdStartsWith(second, "TV:") && !NameLine(second)) second.clear();
  if (IcsdStartsWith(second, "MN:"))
    Name(Cut(second, 4, kCansndNameLength), kCansndNameLength);
  else
    Name(Cut(first, 4, kCansndNameLength), kCansndNameLength);
}

void EntryScan::SearchFinditName() {
  std::string line;
  // Looks at no more than 30 lines. Here Chem Name ends the search and replaces a Min Name found
  // before it.
  for (int i = 0; i < 30 && NameLine(line); ++i) {
    if (IcsdStartsWith(line, "Min Name")) {
      Name(Cut(line, 12, kShortNameLength), kShortNameLength);
    } else if (IcsdStartsWith(line, "Chem Name")) {
      Name(Cut(line, 12, kShortNameLength), kShortNameLength);
      return;
    }
  }
}

}  // namespace

int32_t ReadIcsdFile(ReaderContext& context) {
  EntryScan scan(context.file);
  scan.Run();
  if (scan.entries == 0) {
    kx::Message("ICSD file type not identified", "Error");
    return 0;
  }
  IcsdEntryChoice choice;
  // A single entry needs no question: `choice` keeps its defaults and the readers get no position.
  if (scan.entries > 1) {
    const int32_t chosen = context.ChooseDataSet();
    // 0 means that no entry was chosen and ends the import; other values are the label numbers
    // given out by the scan.
    if (chosen == 0) return 0;
    choice.chosen = true;
    choice.position = chosen;
  }
  // The scan has moved through the file, and the readers expect it at its start.
  if (!context.Rewind()) return 0;
  switch (scan.layout) {
    case kIcsdRetrieve: return ReadIcsdRetrieve(context, choice);
    case kIcsdOriginal: return ReadIcsdOriginal(context, choice);
    case kIcsdCansnd: return ReadIcsdCansnd(context, choice);
    case kIcsdDated: return ReadIcsdDated(context, choice);
    // At least one header was found, so this is the FINDIT layout and not an unknown one.
    default: return ReadIcsdFindit(context, choice);
  }
}

int32_t ImportIcsdFile(const char* fileName, int32_t code) {
  ReaderSteps steps;
  steps.Code = code;
  steps.ResetMode = 0;
  steps.ReserveAtoms = 20;
  steps.HeaderCentreOption = 1;
  // The code does not select the reader; the scan does. A CANSND file opened through
  // ImportIcsdRetrieveFile is still read by ReadIcsdCansnd, and dated files are reached the same
  // way.
  return RunReaderProtocol(steps, fileName, ReadIcsdFile);
}

int32_t ImportIcsdRetrieveFile(const char* fileName) { return ImportIcsdFile(fileName, kImportIcsdRetrieve); }
int32_t ImportIcsdCansndFile(const char* fileName) { return ImportIcsdFile(fileName, kImportIcsdCansnd); }
int32_t ImportIcsdOriginalFile(const char* fileName) { return ImportIcsdFile(fileName, kImportIcsdOriginal); }
int32_t ImportIcsdFinditFile(const char* fileName) { return ImportIcsdFile(fileName, kImportIcsdFindit); }
