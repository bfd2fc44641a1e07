/*
 * Runs a reader's parse step between a fixed setup and a shared way out. RunReaderProtocol takes a
 * snapshot once the options are settled, opens the file and passes it on in a context. The parse
 * step can call ChooseDataSet and Rewind on that context to read the file in two passes.
 */
#include "formats/reader_protocol.h"

#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "formats/import_framework.h"
#include "formats/text_lines.h"
#include "model/model_snapshot.h"
#include "model/structure_ops.h"

int32_t ReaderContext::ChooseDataSet() {
  if (ProgramState.DataSets.LastIndex <= 1) {
    dataSet = 1;
    return dataSet;
  }
  if (busy) BusyCursorOff();
  dataSet = SelectDataSet();
  // A cancel leaves busy false with the cursor already off, so the failure path does not switch it
  // off a second time.
  busy = busy && dataSet != 0;
  if (busy) BusyCursorOn();
  return dataSet;
}

bool ReaderContext::Rewind() {
  if (!file) return false;
  // A first pass may have left the error flag set, which fseek alone does not clear.
  std::clearerr(file);
  return std::fseek(file, 0, SEEK_SET) == 0;
}

namespace {

std::FILE* OpenGivenFile(const char* fileName, const char* failureCaption) {
  if (!StorePathInField(ProgramState.DataSets.ImportPath, sizeof ProgramState.DataSets.ImportPath,
                        fileName))
    return nullptr;
  return OpenImportPath(failureCaption);
}

}  // namespace

int32_t RunReaderProtocol(const ReaderSteps& steps, const char* fileName, const ReaderParse& parse) {
  SetImportType(steps.Code);                                      // R1
  if (!fileName && !ShowImportOptionsDialog()) return 0;          // R2

  // From here on the model may change: keep what the user had.
  const ModelSnapshot before = TakeModelSnapshot();
  ReaderContext context;
  // Captures by reference, so it sees busy as it stands when called; it also serves when no file
  // was opened.
  auto fail = [&before, &context]() {
    if (ImportFile) std::fclose(ImportFile);
    ImportFile = nullptr;
    if (context.busy) BusyCursorOff();
    RestoreModelSnapshot(before);
    return 0;
  };

  ImportFile = fileName ? OpenGivenFile(fileName, steps.OpenFailureCaption)
                        : ChooseImportFile(steps.OpenFailureCaption);  // R3
  if (!ImportFile) return fail();

  ResetStructureForImport(steps.ResetMode);                       // R4
  // Names counted for an earlier import must not make ChooseDataSet ask.
  ProgramState.DataSets.LastIndex = 0;
  if (!GrowAtomArray(steps.ReserveAtoms > 0 ? steps.ReserveAtoms : 20)) return fail();  // R5
  BusyCursorOn();                                                 // R6
  context.busy = true;

  context.file = ImportFile;                                      // R7, R8
  context.header.CentreOption = steps.HeaderCentreOption;
  if (!parse || !parse(context)) return fail();

  FinishImport(context.forceOperators, context.header);          // R9

  std::fclose(ImportFile);                                        // R10
  ImportFile = nullptr;
  BusyCursorOff();
  return 1;
}
