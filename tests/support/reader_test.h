// The fixture of a reader's tests and the parse step run alone.
#pragma once

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/base/dialog_registry.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/import_framework.h"
#include "formats/reader_protocol.h"
#include "formats/structure_file_dialogs.h"
#include "formats/writer_protocol.h"
#include "model/import_build.h"
#include "model/sg_seitz.h"
#include "model/sg_xyz.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"

namespace kxtest {

// The import formats and factory defaults set, and a temporary folder for
// the files read.
class ReaderTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
  }

  // The entry chooser answers with `choice` (0: Cancel) and keeps the
  // lines it offered.
  void Choose(int choice) {
    offered.clear();
    kx::RegisterDialog(kx::kDataSetDialog, [this, choice](kx::DataSetChooserMembers& m, kx::WindowHandle) {
      offered = m.Lines;
      m.Chosen = choice;
      return choice > 0 ? 1 : 0;
    });
  }

  TempDir dir;
  std::vector<std::string> offered;  // the lines the chooser offered
};

// Runs the parse step `parse` alone on the file at `path`, over a structure
// reset for the import (ResetStructureForImport(`reset`), room for 20 atoms)
// and a header of CentreOption `centreOption`, and expects it to return
// `result`. The context it leaves, its file closed.
inline ReaderContext ParseAlone(const std::string& path, int32_t (*parse)(ReaderContext&), int32_t result = 1,
                                int32_t reset = 0, int32_t centreOption = 0) {
  ResetStructureForImport(reset);
  EXPECT_EQ(1, GrowAtomArray(20));
  ReaderContext context;
  context.header.CentreOption = centreOption;
  context.file = std::fopen(path.c_str(), "r");
  EXPECT_NE(nullptr, context.file);
  if (!context.file) return context;
  EXPECT_EQ(result, parse(context));
  std::fclose(context.file);
  context.file = nullptr;
  return context;
}

// The bytes of both structure records, ModelState and the input atoms: the
// user's structure, which a failed import leaves as it was.
inline std::string UsersStructure() {
  std::string bytes(reinterpret_cast<const char*>(Structures), sizeof Structures);
  bytes.append(reinterpret_cast<const char*>(&ModelState), sizeof ModelState);
  if (inat[0])
    bytes.append(reinterpret_cast<const char*>(inat[0]), sizeof(InputAtom) * ModelState.InputAtomCount);
  return bytes;
}

// The operators of record 0 as a group: every operator line with its
// centring and inverted copies.
inline std::set<OperatorKey> Record0Operators() {
  const StructureRecord& s = Structures[0];
  std::set<OperatorKey> keys;
  for (int32_t i = 0; i < s.LineCount; ++i) {
    std::string text = FieldText(s.OperatorLines[i], kOperatorLineSize);
    for (char& c : text)
      if (c == ';') c = ' ';
    SeitzMx op{};
    if (ParseSymXYZ(text.c_str(), op, STBF) == 0) AddCentredCopies(op, s.LatticeCentring, s.CentreOption == 0, keys);
  }
  return keys;
}

}  // namespace kxtest
