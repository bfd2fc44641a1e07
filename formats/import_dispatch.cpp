#include "formats/import_dispatch.h"

#include "formats/cif_reader.h"
#include "formats/freeform_reader.h"
#include "formats/import_framework.h"
#include "formats/rietan_reader.h"
#include "formats/shelx_reader.h"

namespace {

constexpr int kReaderSlots = kImportNoEntry + 1;

// The readers built into the program, by import type code: one case per
// reader ("case kImportCif: return &ImportCifFile;"). The ICSD front end
// serves codes 6, 7, 8 and 19 and the DBWS/LHPM reader codes 4 and 5; codes
// 17, 23, 24, 25 and 26 have no reader.
ImportReaderEntry ProgramReader(int32_t code) {
  switch (code) {
    case kImportFreeForm: return &ImportFreeFormFile;
    case kImportShelx: return &ImportShelxFile;
    case kImportCif: return &ImportCifFile;
    case kImportRietan: return &ImportRietanFile;
    default:
      return nullptr;
  }
}

ImportReaderEntry readers[kReaderSlots] = {};
bool readersSet = false;

void EnsureReaders() {
  if (readersSet) return;
  for (int i = 0; i < kReaderSlots; ++i) readers[i] = ProgramReader(i);
  readersSet = true;
}

}  // namespace

void ResetImportReaders() {
  readersSet = false;
  EnsureReaders();
}

void SetImportReader(int32_t code, ImportReaderEntry entry) {
  EnsureReaders();
  if (code >= 0 && code < kReaderSlots) readers[code] = entry;
}

ImportReaderEntry GetImportReader(int32_t code) {
  EnsureReaders();
  return code >= 0 && code < kReaderSlots ? readers[code] : nullptr;
}

int32_t DispatchImport(int32_t code) {
  ImportReaderEntry entry = GetImportReader(code);
  return entry ? entry(nullptr) : 0;
}
