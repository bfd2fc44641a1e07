/*
 * Keeps the program's file formats in a constant table and answers all questions about them from a
 * working copy. Rows() makes that copy on first use; AddFormatRow changes it, and
 * ResetFormatTable, also handed to the global resets, restores it from the constant rows. The
 * import list and the two submenus are built by taking the rows that have a position there and
 * sorting them by it, so row order in the table does not set menu order. When a menu item is
 * picked, its id is turned back into a format code, and the code finds the row with its reader and
 * writer.
 */
#include "formats/format_table.h"

#include <algorithm>
#include <iterator>

#include "app/base/global_resets.h"
#include "app/base/program_state.h"
#include "formats/am_mineral_reader.h"
#include "formats/cif_reader.h"
#include "formats/cif_writer.h"
#include "formats/dbws_lhpm_reader.h"
#include "formats/dbws_lhpm_writer.h"
#include "formats/dormek_reader.h"
#include "formats/fdat_reader.h"
#include "formats/freeform_reader.h"
#include "formats/freeform_writer.h"
#include "formats/fullprof_reader.h"
#include "formats/fullprof_writer.h"
#include "formats/gsas_reader.h"
#include "formats/gsas_writer.h"
#include "formats/icsd_cansnd_writer.h"
#include "formats/icsd_import.h"
#include "formats/icsd_original_writer.h"
#include "formats/icsd_retrieve_writer.h"
#include "formats/import_framework.h"
#include "formats/keyword_list_reader.h"
#include "formats/keyword_list_writer.h"
#include "formats/ortep_reader.h"
#include "formats/ortep_writer.h"
#include "formats/pdb_reader.h"
#include "formats/quilm_reader.h"
#include "formats/rietan_reader.h"
#include "formats/rietan_writer.h"
#include "formats/shelx_reader.h"
#include "formats/shelx_writer.h"
#include "formats/wien2k_reader.h"
#include "formats/xtlview_reader.h"
#include "formats/zeolite_reader.h"

namespace {

constexpr uint32_t kCheck = kChecksSymbol;
constexpr uint32_t kNote = kRefinementNote;
// Its position of -1 is what keeps a row out of a submenu: EntriesAt drops the row and CodeOfItem
// passes over its id.
constexpr FormatPlace kNo = kNotOffered;

// The program's formats, by code. Columns: code, table name, extension;
// start window's list label and position; submenu label, Import item
// (position, id), Export item (position, id); reader, writer; support
// forms iso and aniso; export flags. The ICSD front end serves codes 6, 7,
// 8 and 19, the DBWS/LHPM reader codes 4 and 5 (a small entry per code in
// the reader's file). Code 26 has no row.
constexpr FormatRow kProgramFormats[] = {
    {kImportFreeForm, "FreeForm (.INP)", ".inp", "Free-Form .INP", 0, "Free-Form .INP",
     {0, 18825}, {0, 18869}, &ImportFreeFormFile, &WriteFreeFormFile, "U/B", "U/beta", kCheck},
    {kImportCcdcFdat, "CCDC FDAT", ".fdt", "CCDC FDAT", 1, "CCDC FDAT",
     {1, 18826}, {1, 18877}, &ImportFdatFile, nullptr, "no", "no", kNoFlags},
    {kImportShelx, "SHELX-93", ".ins", "SHELX .INS", 2, "SHELX .INS",
     {2, 18827}, {2, 18871}, &ImportShelxFile, &WriteShelxFile, "U", "U", kCheck | kNote},
    {kImportCif, "CIF", ".cif", "CIF", 3, "CIF",
     {3, 18828}, {3, 18872}, &ImportCifFile, &WriteCifFile, "U", "U", kCheck},
    {kImportDbws, "DBWS", ".dbw", "DBWS", 4, "DBWS",
     {4, 18829}, {4, 18874}, &ImportDbwsFile, &WriteDbwsFile, "B", "beta", kCheck | kNote},
    {kImportLhpm, "LHPM", ".lhp", "LHPM", 5, "LHPM",
     {5, 18830}, {5, 18873}, &ImportLhpmFile, &WriteLhpmFile, "B", "beta", kCheck | kNote},
    {kImportIcsdRetrieve, "ICSD-RETRIEVE", ".ret", "ICSD - RETRIEVE", 6, "ICSD - RETRIEVE",
     {6, 18831}, {6, 18870}, &ImportIcsdRetrieveFile, &WriteIcsdRetrieveFile, "U/B", "U/beta", kCheck},
    {kImportIcsdCansnd, "ICSD-CAN/SND", ".cry", "ICSD - CANSND", 7, "ICSD - CANSND",
     {7, 18832}, {7, 18876}, &ImportIcsdCansndFile, &WriteIcsdCansndFile, "U/B", "U/beta", kCheck},
    {kImportIcsdOriginal, "ICSD-Original", ".ret", "ICSD - Original", 8, "ICSD - Original",
     {8, 18833}, {8, 18878}, &ImportIcsdOriginalFile, &WriteIcsdOriginalFile, "U/B", "U/beta", kCheck},
    {kImportOrtep, "ORTEP", ".ort", "ORTEP", 10, "ORTEP",
     {10, 18834}, {9, 18879}, &ImportOrtepFile, &WriteOrtepFile, "U/B", "U/beta", kNoFlags},
    {kImportXtlview, "XTLVIEW", ".xtl", "XTLVIEW", 11, "XTLVIEW",
     {11, 18839}, kNo, &ImportXtlviewFile, nullptr, "U/B", "U/B", kNoFlags},
    {kImportRietan, "RIETAN", ".xyz", "RIETAN", 12, "RIETAN",
     {12, 18835}, {10, 18880}, &ImportRietanFile, &WriteRietanFile, "B", "beta", kNote},
    {kImportGsas, "GSAS", ".exp", "GSAS", 13, "GSAS",
     {13, 18836}, {11, 18875}, ImportGsasFile, WriteGsasFile, "U", "U", kCheck | kNote},
    {kImportAmMineral, "Am Mineral", ".amc", "AM MINERAL", 14, "AM MINERAL",
     {14, 18837}, kNo, &ImportAmMineralFile, nullptr, "U/B", "U/beta", kNoFlags},
    {kImportFullProf, "FULLPROF", ".pcr", "FULLPROF", 15, "FULLPROF",
     {15, 18838}, {12, 18881}, ImportFullprofFile, WriteFullprofFile, "B", "beta", kNote},
    {kImportPdb, "PDB", ".pdb", "PDB", 16, "PDB",
     {16, 18840}, kNo, &ReadPdbFile, nullptr, "U/B", "U/B", kNoFlags},
    {kImportQuilm, "QUILM", ".str", "QUILM", 17, "QUILM",
     {17, 18841}, kNo, &ImportQuilmFile, nullptr, "U/B", "U/B", kNoFlags},
    {kImportDormekMot, "DORMEKZ (.MOT)", ".mot", nullptr, -1, nullptr,
     kNo, kNo, nullptr, nullptr, "no", "no", kNoFlags},
    {kImportDormekDmk, "DORMEKZ (.DMK)", ".dmk", "DORMEKZ .DMK", 18, "DORMEK .DMK",
     {18, 18845}, kNo, &ImportDormekFile, nullptr, "no", "no", kNoFlags},
    {kImportIcsdFindit, "ICSD-FINDIT", ".fnd", "ICSD - FINDIT", 9, "ICSD - FINDIT",
     {9, 18843}, kNo, &ImportIcsdFinditFile, nullptr, "U/B", "U/beta", kNoFlags},
    {kImportKeywordAtoms, "Kestovarnik", ".inp", "Kestovarnik", 19, "Kestovarnik",
     {19, 18846}, {13, 18882}, &ImportKeywordListFile, &WriteKeywordListFile, "no", "no", kNoFlags},
    {kImportWien2k, "WIEN2K", ".stw", "WIEN2K", 20, "WIEN2K",
     {20, 18847}, kNo, &ImportWien2kFile, nullptr, nullptr, nullptr, kNoFlags},
    {kImportZeolite, "IZA (zeolites)", ".iza", "IZA zeolites", 21, nullptr,
     kNo, kNo, &ImportZeoliteSheet, nullptr, nullptr, nullptr, kNoFlags},
    {kImportGaussianFchk, "GAUSSIAN .FCHK", ".fch", nullptr, -1, nullptr,
     kNo, kNo, nullptr, nullptr, nullptr, nullptr, kNoFlags},
    {kImportGaussianLog, "GAUSSIAN .LOG", ".log", nullptr, -1, nullptr,
     kNo, kNo, nullptr, nullptr, nullptr, nullptr, kNoFlags},
    {kImportAdf, "ADF .ADF", ".adf", nullptr, -1, nullptr,
     kNo, kNo, nullptr, nullptr, nullptr, nullptr, kNoFlags},
};

// Counts at compile time the rows with a place in the start window's list. Four of the 26 rows
// have position -1 (DORMEKZ .MOT, the two GAUSSIAN ones and ADF), which leaves 22.
constexpr int CountListed() {
  int n = 0;
  for (const FormatRow& row : kProgramFormats) n += row.listPosition >= 0 ? 1 : 0;
  return n;
}
// Adding or removing a listed row stops the build until kImportMenuEntries is changed with it.
// Rows added at run time by AddFormatRow are not counted.
static_assert(CountListed() == kImportMenuEntries,
              "the start window's list has kImportMenuEntries formats of the program");

// The vector is a local static, so it is filled on the first call, even when that call comes from
// another file's static initialisation. The reference is not const because AddFormatRow and
// ResetFormatTable change the rows through it.
std::vector<FormatRow>& Rows() {
  static std::vector<FormatRow> rows(std::begin(kProgramFormats), std::end(kProgramFormats));
  return rows;
}

// Carries the sort position next to the entry, since FormatMenuEntry itself has no position and
// callers get only the entries.
struct Placed {
  int32_t position;  // -1: not offered
  FormatMenuEntry entry;
};

// The entries of the rows that `place` offers, sorted by position.
template <typename Place>
std::vector<FormatMenuEntry> EntriesAt(Place place) {
  std::vector<Placed> placed;
  for (const FormatRow& row : Rows()) {
    const Placed p = place(row);
    // Negative positions are dropped here, so the null labels of rows that are not offered do not
    // reach a menu.
    if (p.position >= 0) placed.push_back(p);
  }
  // The sort puts ICSD-FINDIT, which stands late in the table, at position 9 between ICSD-Original
  // (8) and ORTEP (10). Being stable, it keeps table order for rows that share a position, so a
  // row appended at a taken position comes after the older one.
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.position < b.position; });
  std::vector<FormatMenuEntry> entries;
  entries.reserve(placed.size());
  for (const Placed& p : placed) entries.push_back(p.entry);
  return entries;
}

// Both submenus take the same label and code from the row and differ only in the place passed in:
// ORTEP is at 10 under Import but at 9 under Export.
Placed MenuPlace(const FormatRow& row, const FormatPlace& item) {
  return {item.position, {item.id, row.menuLabel, row.code}};
}

// The member pointer chooses which submenu's ids are searched. Id 18877 looked up through
// exportItem gives the CCDC FDAT code, but through importItem it matches no program row and gives
// -1.
int32_t CodeOfItem(int32_t id, FormatPlace FormatRow::*item) {
  for (const FormatRow& row : Rows()) {
    const FormatPlace& place = row.*item;
    // The position is tested as well as the id, because every place that is not offered carries id
    // 0 and would otherwise match a lookup of 0.
    if (place.position >= 0 && place.id == id) return row.code;
  }
  return -1;
}

}  // namespace

// Callers get the live vector and not a copy, so later changes show through it. Iterators and row
// references must not be kept across AddFormatRow or ResetFormatTable.
const std::vector<FormatRow>& FormatTable() { return Rows(); }

// The pointer leads into the working vector and can dangle once a row is appended or the table is
// reset, so it should be used at once and not stored.
const FormatRow* FindFormat(int32_t code) {
  for (const FormatRow& row : Rows()) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// Replacing in place keeps one row per code, which FindFormat needs because it stops at the first
// match. The row's texts are copied as pointers only, so the strings must live as long as the row
// stays in the table.
void AddFormatRow(const FormatRow& row) {
  std::vector<FormatRow>& rows = Rows();
  for (FormatRow& old : rows) {
    if (old.code == row.code) {
      old = row;
      return;
    }
  }
  rows.push_back(row);
}

void ResetFormatTable() { Rows().assign(std::begin(kProgramFormats), std::end(kProgramFormats)); }

std::vector<FormatMenuEntry> ImportListEntries() {
  return EntriesAt([](const FormatRow& row) {
    // The list position is a plain number in the row, without an item id, so the entry is put
    // together here with id 0 and the list's own label.
    return Placed{row.listPosition, {0, row.listLabel, row.code}};
  });
}

std::vector<FormatMenuEntry> ImportMenuEntries() {
  return EntriesAt([](const FormatRow& row) { return MenuPlace(row, row.importItem); });
}

std::vector<FormatMenuEntry> ExportMenuEntries() {
  return EntriesAt([](const FormatRow& row) { return MenuPlace(row, row.exportItem); });
}

int32_t ImportCodeOfMenuItem(int32_t id) { return CodeOfItem(id, &FormatRow::importItem); }

int32_t ExportCodeOfMenuItem(int32_t id) { return CodeOfItem(id, &FormatRow::exportItem); }

// Null has two causes: no row has the code, or the row has no writer. CCDC FDAT is of the second
// kind, with an Export item at position 1 but a null writer.
ExportWriter ExportWriterFor(int32_t code) {
  const FormatRow* row = FindFormat(code);
  return row ? row->writer : nullptr;
}

namespace {

void ResetFormatTableAtReset() { ResetFormatTable(); }

// Nothing reads this object. It is there for its constructor, which receives the reset function
// while the program loads, so it must not be removed as unused.
const kx::GlobalReset resetFormatTableAtLoad(ResetFormatTableAtReset);

}  // namespace
