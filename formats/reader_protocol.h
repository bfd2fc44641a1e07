// The fixed sequence of steps that every import reader follows. A reader
// supplies only its parse step; the protocol runs everything around it:
//
//   R1 the import type is set;
//   R2 the import options dialog (only when no file was given);
//   R3 the import file is chosen and opened (ImportFile);
//   R4 record 0 is reset for the import (ResetStructureForImport);
//   R5 room for the first atoms is reserved;
//   R6 the busy cursor goes on;
//   R7 the reader's parse step reads ImportFile into a zeroed header and the
//      add steps; for a file of several data sets it collects their names in
//      a first pass and calls ChooseDataSet (R8), then reads the chosen one;
//   R9 FinishImport builds the structure from the header;
//   R10 the file is closed and the busy cursor goes off.
//
// A cancel or a failure anywhere ends the import with 0, and the model as
// the user had it is put back: both structure records, the atoms, the model
// settings, the import path and the data file's name are restored.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "model/import_build.h"

struct ReaderSteps {
  int32_t Code = 0;                // import type code (R1)
  int32_t ResetMode = 0;           // mode of ResetStructureForImport (R4)
  int32_t ReserveAtoms = 20;       // records reserved in inat[0] (R5)
  int32_t HeaderCentreOption = 1;  // CentreOption of the fresh header (R7)
  // Caption of "File open failed" (R3): "Error" for the readers of the
  // Fortran FORMAT input.
  const char* OpenFailureCaption = "Message";
};

// What the parse step works with.
struct ReaderContext {
  std::FILE* file = nullptr;       // the open import file (also ImportFile)
  ImportHeader header{};           // zeroed, CentreOption preset
  bool forceOperators = false;     // handed to FinishImport
  int32_t dataSet = 0;             // data set chosen by ChooseDataSet

  // R8, after a first pass that collected the names with AddDataSetLabel:
  // with more than one name the user chooses one (the busy cursor is off
  // while the chooser is shown). Returns the 1-based number to read (1 when
  // there is at most one name), 0 when the user cancelled.
  int32_t ChooseDataSet();
  // Back to the start of the file for the next pass; false on failure.
  bool Rewind();

  bool busy = false;               // the busy cursor is on
};

// The reader's own part: 1 when the file was read and the structure is to be
// finished, 0 when the import fails (the reader has said why).
using ReaderParse = std::function<int32_t(ReaderContext&)>;

// Runs a reader. With `fileName` null (always from DispatchImport) the user
// is asked for the options and the file; with a name the file is opened at
// once and becomes the import path. Returns 1 imported, 0 cancelled or
// failed.
int32_t RunReaderProtocol(const ReaderSteps& steps, const char* fileName, const ReaderParse& parse);
