#include "tests/support/kx_test.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/base/app_config.h"
#include "app/base/dialog_registry.h"
#include "app/base/file_dialogs.h"
#include "app/base/program_state.h"
#include "app/base/user_seam.h"
#include "model/sg_complete.h"
#include "model/sg_error.h"
#include "app/base/window_handles.h"
#include "model/import_build.h"
#include "model/reflections.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/unit_cell_atoms.h"
#include "platform/window_documents.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"

namespace kxtest {

void ResetAllGlobals() {
  for (auto*& array : inat) {
    std::free(array);
    array = nullptr;
  }
  ReleaseUnitCellAtoms();
  OldCellListedCount = 0;
  std::memset(static_cast<void*>(Structures), 0, sizeof Structures);
  std::memset(static_cast<void*>(&ModelState), 0, sizeof ModelState);
  ProgramState = ProgramStateRecord{};
  SgLastError = nullptr;
  delete AppConfig;
  AppConfig = nullptr;
  MoleculeImportFlag = 0;
  ScaleMatrix = ScaleMatrixRecord{};
  std::memset(static_cast<void*>(PowderReflections), 0, sizeof PowderReflections);
  MainWindow = nullptr;
  kx::MalgenAllocator = &std::malloc;
  NavFilterChoice = 0;
  FreeCurrentSpaceGroup();
  ResetSpaceGroupRecord(CurrentSpaceGroup);
  ClearWindowDocuments();
  kx::ClearDialogRegistry();
  ResetImportReaders();
  if (ImportFile) std::fclose(ImportFile);
  ImportFile = nullptr;
}

std::string Fixture(const std::string& name) { return std::string(KX_FIXTURES) + "/" + name; }

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kxtest-XXXXXX").string();
  char* made = mkdtemp(tmpl.data());
  path_ = made ? made : tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& content) const {
  std::string p = File(name);
  std::ofstream(p, std::ios::binary) << content;
  return p;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void KxTest::SetUp() {
  ResetAllGlobals();
  kx::SetUserSeam(&seam);
}

void KxTest::TearDown() {
  seam.VerifyDone();
  kx::SetUserSeam(nullptr);
  ResetAllGlobals();
}

}  // namespace kxtest
