// The FORMAT input: the first line of the input is a FORMAT text, the rest
// the file read under it. Every record is converted item by item, with the
// conversion of its kind and with the others; no text field is overrun,
// the item lists stay within their limits and the column within reach.
// fuzz-seeds: fortran/format_samples.txt blocks
// fuzz-dict: fortran.dict
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "formats/fortran_input.h"
#include "tests/fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kxfuzz::Input input(data, size);
  const std::string& bytes = input.Bytes();
  const size_t split = bytes.find('\n');
  const std::string format = bytes.substr(0, split);
  const std::string path = input.File("records.txt");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return 0;
  // The records start after the FORMAT line.
  if (split != std::string::npos) std::fseek(file, static_cast<long>(split + 1), SEEK_SET);
  OpenImportUnit(4, file);
  for (int record = 0; record < 64; ++record) {
    const int32_t items = ReadFortranRecord(4, format.c_str(), "");
    if (FortranUnitStatus() == kFortranEndOfFile) break;
    kxfuzz::Check(TheFortranUnit.RecordLength >= 0 && TheFortranUnit.RecordLength < kFortranRecordSize,
                  "the record fits its buffer");
    for (int level = 0; level < kFortranLevels; ++level)
      kxfuzz::Check(TheFortranUnit.ItemCounts[level] >= 0 &&
                        TheFortranUnit.ItemCounts[level] <= kFortranItemsPerLevel,
                    "the item lists keep their limit");
    for (int32_t i = 0; i < items + 2; ++i) {
      char field[6];
      std::memset(field, 'x', sizeof field);
      std::string text;
      int v = 0;
      double r = 0;
      switch ((record + i) % 4) {
        case 0: ConvertFortranFields(4, "%S", kx::Field(field, 5)); break;
        case 1: ConvertFortranFields(4, "%d", &v); break;
        case 2: ConvertFortranFields(4, "%f", &r); break;
        default: ConvertFortranFields(4, "%S %d %f", &text, &v, &r); break;
      }
      kxfuzz::Check(field[5] == 'x', "a text field is not overrun");
      kxfuzz::Check(text.size() <= kFortranRecordSize, "a text is no longer than the record");
      kxfuzz::Check(TheFortranUnit.Column >= 0, "the column stays in reach");
    }
    // The same record set again, as a reader sets an atom card.
    const std::string kept(TheFortranUnit.Record, static_cast<size_t>(TheFortranUnit.RecordLength));
    SetFortranRecord(kept.c_str(), 80, format.c_str());
    double r = 0;
    ConvertFortranFields(4, "%f", &r);
  }
  CloseFortranUnit(4);
  std::fclose(file);
  return 0;
}
