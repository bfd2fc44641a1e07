/*
 * Reads and writes a Z-matrix as text, one element per line followed by an orientation block, and
 * writes a report with the converted coordinates. The stream functions do the formatting and
 * parsing on a given store; the file functions around them choose or build the path, open and
 * close the file, and use ZmatrixStore. ReadZmatrixStream passes over its file twice, first to
 * size the arrays and then to fill them, so the stream must allow rewinding.
 */
#include "transform/zmatrix_file.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "app/base/file_dialogs.h"
#include "app/base/line_reader.h"
#include "app/base/scan.h"
#include "app/base/text_utils.h"
#include "app/base/user_seam.h"

namespace {

constexpr char kOrientationHeader[] = "ORIENTATION DATA";
constexpr int kLineSize = 256;

// Opens `path` or tells the user.
std::FILE* OpenOrSay(const std::string& path, const char* mode) {
  std::FILE* file = std::fopen(path.c_str(), mode);
  if (!file) kx::Message("File open failed", "Error");
  return file;
}

}  // namespace

void WriteZmatrixStream(std::FILE* file, const ZmatrixStoreRecord& store) {
  const int count = std::min<int>(store.Count, static_cast<int>(store.Elements.size()));
  for (int i = 0; i < count; ++i) {
    const ZmatrixElement& e = store.Elements[i];
    // The field order, bond before angle before dihedral with the type last, must match the scan
    // in ReadZmatrixStream; the struct orders its members differently. Values keep five decimals.
    std::fprintf(file, " %-6s %d %10.5f %d %10.5f %d %10.5f   %d\n",
                 FieldText(e.Label).c_str(), e.BondAtom, e.Distance, e.AngleAtom, e.Angle,
                 e.DihedralAtom, e.Dihedral, e.Type);
  }
  // The blank line is harmless on reading, since it yields no label and is not counted. The header
  // line ends the element list.
  std::fprintf(file, "\n%s\n", kOrientationHeader);
  for (const double* v : {store.Orientation.Position, store.Orientation.Vector,
                          store.Orientation.Normal})
    std::fprintf(file, " %10.5f %10.5f %10.5f\n", v[0], v[1], v[2]);
}

bool ReadZmatrixStream(std::FILE* file, ZmatrixStoreRecord& store) {
  char line[kLineSize];
  int lines = 0;
  while (true) {
    // The failed last read is counted too, and blank and orientation lines are included, so the
    // capacity comes out generous: three atoms written by WriteZmatrixStream make 8 lines, a count
    // of 9 and room for 11.
    ++lines;
    if (!ReadTextLine(line, kLineSize, file)) break;
  }
  std::rewind(file);
  const int capacity = std::max(lines + 2, 10);
  std::vector<ZmatrixElement> elements;
  std::vector<ZmatrixAtom> atoms;
  try {
    // The new arrays are complete before the store changes, so running out of memory leaves the
    // old Z-matrix in place.
    elements.assign(capacity, ZmatrixElement{});
    atoms.assign(capacity, ZmatrixAtom{});
  } catch (const std::bad_alloc&) {
    kx::Message("Increased allocation of memory for Z-matrix FAILED", "Error");
    return false;
  }
  store.Elements.swap(elements);
  store.Atoms.swap(atoms);
  store.Capacity = capacity;
  store.Count = 0;
  while (ReadTextLine(line, kLineSize, file)) {
    if (std::strncmp(line, kOrientationHeader, 16) == 0) {
      for (double* v : {store.Orientation.Position, store.Orientation.Vector,
                        store.Orientation.Normal}) {
        double triple[3];
        // A vector is copied once all three numbers are read. An incomplete one ends the block,
        // and it and those after it keep the store's previous values, as they do in a file without
        // the header.
        if (ScanFile(file, " %lf %lf %lf", &triple[0], &triple[1], &triple[2]) != 3) break;
        std::copy(triple, triple + 3, v);
      }
      break;
    }
    // Commas and semicolons become blanks, so "C2,1,1.54" reads as label C2, bond atom 1 and
    // distance 1.54.
    for (char* c = line; *c; ++c)
      if (*c == ',' || *c == ';') *c = ' ';
    // One line more than the room can only come from a file that grew while
    // it was read; it is not taken.
    if (store.Count >= store.Capacity) break;
    ZmatrixElement& e = store.Elements[store.Count];
    // Cleared first, so fields missing at the end of a short line are zero. The first atom may
    // consist of a label alone.
    e = ZmatrixElement{};
    const int read = ScanString(line, " %s %d %lf %d %lf %d %lf %d", e.Label, &e.BondAtom,
                                &e.Distance, &e.AngleAtom, &e.Angle, &e.DihedralAtom,
                                &e.Dihedral, &e.Type);
    if (read >= 1) ++store.Count;
  }
  return true;
}

void WriteZmatAtdStream(std::FILE* file, const ZmatrixStoreRecord& store) {
  const int count = std::min<int>(store.Count, static_cast<int>(store.Elements.size()));
  std::fprintf(file, "Z-matrix:\n\n");
  for (int i = 0; i < count; ++i) {
    const ZmatrixElement& e = store.Elements[i];
    std::fprintf(file, " %-6s %d %10.5f %d %10.5f %d %10.5f  %d\n", FieldText(e.Label).c_str(),
                 e.BondAtom, e.Distance, e.AngleAtom, e.Angle, e.DihedralAtom, e.Dihedral, e.Type);
  }
  std::fprintf(file, "\nConverted Cartesian coordinates:\n\n");
  // The coordinates are printed as they stand in the store, so ZmatrixToCartesian has to run
  // first, as WriteZmatAtdFile does.
  for (int i = 0; i < count && i < static_cast<int>(store.Atoms.size()); ++i) {
    const ZmatrixAtom& a = store.Atoms[i];
    std::fprintf(file, " %-6s %10.5f %10.5f %10.5f  %d\n", FieldText(a.Label).c_str(), a.x, a.y,
                 a.z, a.Type);
  }
}

bool WriteZmatrixFile() {
  std::string path;
  if (!ChooseFileName(1, "Write a Z-Matrix File", "zmt", "Z-Matrix files", path)) return false;
  std::FILE* file = OpenOrSay(path, "w");
  if (!file) return false;
  WriteZmatrixStream(file, ZmatrixStore);
  std::fclose(file);
  return true;
}

bool ReadZmatrixFile() {
  std::string path;
  if (!ChooseFileName(0, "Read a Z-Matrix File", "zmt", "Z-Matrix files", path)) return false;
  std::FILE* file = OpenOrSay(path, "r");
  if (!file) return false;
  const bool read = ReadZmatrixStream(file, ZmatrixStore);
  std::fclose(file);
  return read;
}

bool WriteZmatAtdFile(std::string& path) {
  // Converting before the file is opened keeps an existing ZMAT.ATD from being overwritten when
  // the Z-matrix is refused; the conversion has then already told the user.
  if (!ZmatrixToCartesian()) return false;
  path = ProgramFilePath("ZMAT.ATD");
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    kx::Message("Error opening ZMAT.ATD file", "Error");
    return false;
  }
  WriteZmatAtdStream(file, ZmatrixStore);
  std::fclose(file);
  return true;
}
