// The table of formats: the program's rows hold together, and a new format
// is one row and its reader.
#include "formats/format_table.h"

#include <cstring>
#include <set>
#include <string>

#include "app/base/program_state.h"
#include "app/base/text_utils.h"
#include "app/factory_defaults.h"
#include "formats/export_framework.h"
#include "formats/import_dispatch.h"
#include "formats/import_framework.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "tests/support/test_format.h"

namespace {

using kxtest::KxTest;

// Gives each test a temporary data folder. RunDefaults() is left to the tests, because a row has
// to be in the table before the defaults are built from it.
class FormatTableTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    kx::CopyToField(ProgramState.DataFolder, dir.path());
  }
  void RunDefaults() {
    InitImportFormats();
    SetWindowAndOutputDefaults();
    SetFactoryDefaults();
  }
  kxtest::TempDir dir;
};

// Positions 0, 1, 2, ... each once, as a menu shows them.
void ExpectPositionsFromZero(const std::multiset<int32_t>& positions, const char* where) {
  int32_t expected = 0;
  // The multiset iterates in ascending order, so both a gap and a repeat break the count: 0, 1, 1
  // fails at the third value, where 2 is expected. An empty set passes, which is why the callers
  // check the size as well.
  for (int32_t p : positions) EXPECT_EQ(expected++, p) << where;
}

TEST_F(FormatTableTest, TheProgramsRowsHoldTogether) {
  std::set<int32_t> codes;
  std::set<int32_t> ids;
  // Multisets keep repeated positions; a plain set would hide two rows that claim the same place.
  std::multiset<int32_t> list, imports, exports;
  for (const FormatRow& row : FormatTable()) {
    SCOPED_TRACE(row.code);
    // insert() reports false in `second` when the code is already in the set.
    EXPECT_TRUE(codes.insert(row.code).second) << "one row per code";
    EXPECT_GE(row.code, 0);
    EXPECT_LT(row.code, kImportCodeCapacity);
    // ASSERT ends the test here, since strlen on a null name would crash.
    ASSERT_NE(nullptr, row.name);
    // The length must be strictly smaller than the field to leave room for the terminating null.
    EXPECT_LT(std::strlen(row.name), sizeof ProgramState.ImportFormatNames[0]);
    ASSERT_NE(nullptr, row.extension);
    EXPECT_EQ('.', row.extension[0]);
    EXPECT_LT(std::strlen(row.extension), sizeof ProgramState.ImportFormatExtensions[0]);
    // The two support texts come as a pair: a row has both or neither.
    EXPECT_EQ(row.isoSupport == nullptr, row.anisoSupport == nullptr);
    if (row.listPosition >= 0) {
      list.insert(row.listPosition);
      EXPECT_NE(nullptr, row.listLabel);
    }
    for (const FormatPlace* item : {&row.importItem, &row.exportItem}) {
      // A negative position means the row has no entry in that submenu, so its label and id don't
      // matter.
      if (item->position < 0) continue;
      EXPECT_NE(nullptr, row.menuLabel);
      // Import and Export ids share one set, so an id may not serve in both submenus either.
      EXPECT_TRUE(ids.insert(item->id).second) << "menu id " << item->id << " used twice";
    }
    if (row.importItem.position >= 0) {
      imports.insert(row.importItem.position);
      EXPECT_GE(row.importItem.id, 18825);
      EXPECT_LE(row.importItem.id, 18847);
    }
    if (row.exportItem.position >= 0) {
      // The id range checked here holds 14 values and the table must have 14 Export items with
      // distinct ids, so each id in the range is taken.
      exports.insert(row.exportItem.position);
      EXPECT_GE(row.exportItem.id, 18869);
      EXPECT_LE(row.exportItem.id, 18882);
    } else {
      EXPECT_EQ(nullptr, row.writer) << "a writer without an Export item";
      EXPECT_EQ(0u, row.flags) << "export flags without an Export item";
    }
  }
  EXPECT_EQ(static_cast<size_t>(kImportMenuEntries), list.size());
  ExpectPositionsFromZero(list, "start window's list");
  EXPECT_EQ(21u, imports.size());
  ExpectPositionsFromZero(imports, "Import submenu");
  EXPECT_EQ(14u, exports.size());
  ExpectPositionsFromZero(exports, "Export submenu");
}

TEST_F(FormatTableTest, TheWritersAndReadersAreThoseOfTheirRows) {
  for (const FormatRow& row : FormatTable()) {
    EXPECT_EQ(row.writer, ExportWriterFor(row.code)) << row.code;
    EXPECT_EQ(row.reader, GetImportReader(row.code)) << row.code;
  }
  // Codes below zero, without a row and at the capacity must give null instead of reaching outside
  // a table.
  for (int32_t code : {-1, 26, 27, kImportCodeCapacity}) {
    EXPECT_EQ(nullptr, FindFormat(code)) << code;
    EXPECT_EQ(nullptr, ExportWriterFor(code)) << code;
  }
  EXPECT_EQ(kImportIcsdFindit, ImportCodeOfMenuItem(18843));
  EXPECT_EQ(kImportCcdcFdat, ExportCodeOfMenuItem(18877));  // greyed: no writer
  EXPECT_EQ(-1, ImportCodeOfMenuItem(18869));                // an Export item
  EXPECT_EQ(-1, ExportCodeOfMenuItem(18825));                // an Import item
}

TEST_F(FormatTableTest, ANewFormatIsOneRowAndItsReader) {
  // The row goes in before the defaults run, because they copy names, extensions and the start
  // window's list into ProgramState.
  AddFormatRow(kxtest::NewFormatRow());
  RunDefaults();

  // The factory defaults: its name and extension, and the end of the start
  // window's list.
  EXPECT_EQ(kxtest::kNewFormatName, ImportFormatName(kxtest::kNewFormatCode));
  EXPECT_EQ(".tfz", ImportFormatExtension(kxtest::kNewFormatCode));
  ASSERT_EQ(kImportMenuEntries + 1, ProgramState.ImportMenuCount);
  // Indices start at 0, so kImportMenuEntries is the first place after the program's own entries;
  // the entry before it must still be the program's last one.
  EXPECT_EQ("Test format", ProgramState.ImportMenuNames[kImportMenuEntries]);
  EXPECT_EQ(kxtest::kNewFormatCode, ProgramState.ImportMenuCodes[kImportMenuEntries]);
  EXPECT_EQ("IZA zeolites", ProgramState.ImportMenuNames[kImportMenuEntries - 1]);

  // The submenus, at the end of each.
  const std::vector<FormatMenuEntry> imports = ImportMenuEntries();
  // The program's 21 Import items and the new one; the Export submenu likewise grows from 14 to
  // 15.
  ASSERT_EQ(22u, imports.size());
  EXPECT_EQ(kxtest::kNewImportItemId, imports.back().id);
  EXPECT_STREQ("TEST FORMAT", imports.back().label);
  EXPECT_EQ(kxtest::kNewFormatCode, ImportCodeOfMenuItem(kxtest::kNewImportItemId));
  const std::vector<FormatMenuEntry> exports = ExportMenuEntries();
  ASSERT_EQ(15u, exports.size());
  EXPECT_EQ(kxtest::kNewExportItemId, exports.back().id);
  EXPECT_EQ(kxtest::kNewFormatCode, ExportCodeOfMenuItem(kxtest::kNewExportItemId));

  // The writer dispatch and the export dialog's text and flags.
  EXPECT_EQ(&kxtest::WriteNewFormatFile, ExportWriterFor(kxtest::kNewFormatCode));
  EXPECT_EQ("TestFormat files support U/B iso and beta aniso",
            ExportSupportText(kxtest::kNewFormatCode));
  EXPECT_TRUE(IsRefinementExport(kxtest::kNewFormatCode));
  EXPECT_FALSE(ExportChecksSymbol(kxtest::kNewFormatCode));

  // The dispatcher runs its reader, which the framework serves with the
  // row's name and extension.
  const std::string path =
      dir.Write("salt.tfz", "cell 5.64 5.64 5.64 90 90 90\natom Na1 0 0 0\natom Cl1 .5 .5 .5\n");
  // The answers are queued in the order the import asks for them: the options dialog first, then
  // the file.
  seam.ExpectDialog("IMPGEN", 1);
  seam.ExpectOpenFile(path);
  EXPECT_EQ(1, DispatchImport(kxtest::kNewFormatCode));
  ASSERT_EQ(1u, seam.fileRequests.size());
  EXPECT_EQ("Import TestFormat File", seam.fileRequests[0].title);
  // find() returning 0 means that the filter begins with this text; what follows it is left open.
  EXPECT_EQ(0u, seam.fileRequests[0].filter.find("TestFormat files (*.tfz)|*.tfz;"))
      << seam.fileRequests[0].filter;
  EXPECT_EQ(kxtest::kNewFormatCode, ProgramState.FormatCode);
  ASSERT_EQ(2, ModelState.InputAtomCount);
  EXPECT_STREQ("Na1", inat[0][0].Label);
  EXPECT_STREQ("Cl1", inat[0][1].Label);
  EXPECT_DOUBLE_EQ(5.64, Structures[0].Cell[0]);

  // The program's table again: the format is gone everywhere.
  ResetFormatTable();
  // Forgets the dialogs of the import above, so that the empty list below proves that the
  // dispatcher turned the code away before it asked anything.
  seam.Clear();
  EXPECT_EQ(nullptr, FindFormat(kxtest::kNewFormatCode));
  EXPECT_EQ(0, DispatchImport(kxtest::kNewFormatCode));
  EXPECT_TRUE(seam.dialogs.empty());
  EXPECT_EQ(21u, ImportMenuEntries().size());
  EXPECT_EQ(14u, ExportMenuEntries().size());
  EXPECT_EQ(22u, ImportListEntries().size());
}

TEST_F(FormatTableTest, AReaderOrWriterForAnExistingFormatFillsItsRow) {
  const size_t rows = FormatTable().size();
  // This is a copy, so the table stays as it is until AddFormatRow() puts the row back. The copy
  // still holds the earlier reader, which is why SetImportReader() comes after it.
  FormatRow gsas = *FindFormat(kImportGsas);
  gsas.writer = &kxtest::WriteNewFormatFile;
  AddFormatRow(gsas);
  SetImportReader(kImportGsas, &kxtest::ImportNewFormatFile);
  // A row whose code is already in the table takes the place of the old one, so the number of rows
  // doesn't change.
  EXPECT_EQ(rows, FormatTable().size());
  EXPECT_EQ(&kxtest::WriteNewFormatFile, ExportWriterFor(kExportGsas));
  EXPECT_EQ(&kxtest::ImportNewFormatFile, GetImportReader(kImportGsas));
  // The label, position and flags survive because the new row began as a copy; a row built from
  // nothing would have lost them.
  EXPECT_STREQ("GSAS", FindFormat(kImportGsas)->menuLabel);
  EXPECT_EQ(13, FindFormat(kImportGsas)->importItem.position);
  EXPECT_TRUE(ExportChecksSymbol(kExportGsas));
  EXPECT_TRUE(IsRefinementExport(kExportGsas));
}

}  // namespace
