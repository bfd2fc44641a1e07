// What the tests of the refinement formats (GSAS, FULLPROF, RIETAN) share:
// a fixture over fresh globals, a writer's core run alone on a file, and a
// writer's file request and failed open.
#pragma once

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "app/base/user_seam.h"
#include "app/factory_defaults.h"
#include "formats/cif_reader.h"
#include "formats/import_framework.h"
#include "formats/writer_protocol.h"
#include "tests/support/answering_seam.h"
#include "tests/support/kx_test.h"

namespace kxtest {

// Every global reset, the import formats and factory defaults set; a
// temporary folder.
class RefinementFormatTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    Fresh();
  }
  static void Fresh() {
    ResetAllGlobals();
    InitImportFormats();
    SetFactoryDefaults();
  }

  TempDir dir;
};

// Runs the writer core `lines` through the export steps (reciprocal cell
// and unit-cell atoms made first) on a new file at `path`; returns the path.
inline std::string WriteCoreTo(const std::string& path, const WriterCore& lines) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  EXPECT_NE(nullptr, out);
  WriterSteps steps;
  steps.NeedsReciprocalCell = true;
  steps.NeedsUnitCellAtoms = true;
  if (out) {
    WriteExportToStream(steps, lines, out);
    std::fclose(out);
  }
  return path;
}

// The file a writer is told to write. `name` is the file in `dir`, `begins`
// what it starts with, `title` and `filterLabel` the save dialog's title and
// the start of its filter.
struct WriterFileCase {
  void (*write)();
  std::string name;
  std::string begins;
  std::string title;
  std::string filterLabel;
};

// Rock salt written: the file asked for and written, then a folder that does
// not exist ("File open failed"), then the request cancelled (nothing said).
inline void ExpectFileAskedAndFailedOpenReported(ScriptedSeam& seam, TempDir& dir, const WriterFileCase& c) {
  AnsweringSeam answering;
  kx::SetUserSeam(&answering);
  ASSERT_EQ(1, ImportCifFile((std::string(KX_SOURCE_DIR) + "/data/samples/rocksalt.cif").c_str()));
  kx::SetUserSeam(&seam);
  seam.ExpectSaveFile(dir.File(c.name));
  c.write();
  seam.VerifyDone();
  EXPECT_EQ(0u, ReadWholeFile(dir.File(c.name)).find(c.begins));
  ASSERT_FALSE(seam.fileRequests.empty());
  EXPECT_EQ(c.title, seam.fileRequests.back().title);
  EXPECT_EQ(0u, seam.fileRequests.back().filter.find(c.filterLabel)) << seam.fileRequests.back().filter;

  seam.ExpectSaveFile(dir.File("no/such/folder/" + c.name));
  seam.ExpectMessage("File open failed", "Message");
  c.write();
  seam.ExpectSaveFile("");  // cancelled: nothing written, nothing said
  c.write();
  seam.VerifyDone();
}

}  // namespace kxtest
