// Shared pieces of the ICSD reader and writer tests.
#pragma once

#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/base/dialog_registry.h"
#include "app/factory_defaults.h"
#include "formats/icsd_import.h"
#include "formats/import_framework.h"
#include "formats/structure_file_dialogs.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"

namespace icsdtest {

inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\n";
  return out;
}

class IcsdTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    InitImportFormats();
    SetFactoryDefaults();
    kx::RegisterDialog(kx::kDataSetDialog, [this](kx::DataSetChooserMembers& m, kx::WindowHandle) {
      offered = m.Lines;
      m.Chosen = choose;
      return choose > 0 ? 1 : 0;
    });
  }

  // Imports `content` through import type `code` (the RETRIEVE type unless
  // said otherwise).
  int32_t Import(const std::string& content, int32_t code = kImportIcsdRetrieve,
                 const std::string& name = "test.ret") {
    offered.clear();
    return ImportIcsdFile(dir.Write(name, content).c_str(), code);
  }

  static const InputAtom* Atom(const char* label) {
    for (int i = 0; i < ModelState.InputAtomCount; ++i)
      if (std::strcmp(inat[0][i].Label, label) == 0) return &inat[0][i];
    return nullptr;
  }

  static double Degrees(double radians) { return radians / ProgramState.MathConstants.DegToRad; }

  kxtest::TempDir dir;
  int choose = 1;                    // the entry the chooser picks; 0 cancels
  std::vector<std::string> offered;  // the chooser's lines
};

}  // namespace icsdtest

#include <cstdio>

#include "formats/reader_protocol.h"
#include "model/structure_ops.h"

namespace icsdtest {

// Runs one layout's reader on `text` (the whole file, no entry chosen) into
// a fresh input structure and returns the header it filled.
template <typename Reader>
ImportHeader ReadWith(Reader reader, const std::string& text, IcsdEntryChoice choice = {}) {
  ResetStructureForImport(0);
  ReaderContext context;
  context.file = std::tmpfile();
  std::fputs(text.c_str(), context.file);
  std::rewind(context.file);
  context.header.CentreOption = 1;
  reader(context, choice);
  std::fclose(context.file);
  return context.header;
}

}  // namespace icsdtest
