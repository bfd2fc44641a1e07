// The program's scanf-style scanners over a text and over an open file.
//
// A format is applied item by item ("%d", "%f", "%s", "%c", "%n", with
// optional width and literal text after the conversion); "%f" and "%lf"
// read doubles, every integer conversion ("%d", "%ld", "%i", "%x" ...)
// reads an int. The scanners return how many values they converted and
// stop at the first item that converts nothing.
//
// Each target says what it can take: an int*, a double*, a std::string*, or
// a text field of known size (a char array, or kx::Field(pointer, size)).
// A text conversion reads the whole word and keeps what fits in the field
// (size - 1 characters and the terminator), so no field can be overrun. A
// target whose kind does not suit its item ends the scan like a failed
// conversion. Numbers are read with a '.' decimal point in any locale.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace kx {

struct CharField {
  char* text;
  std::size_t size;
};

// A text field of `size` bytes starting at `text`.
inline CharField Field(char* text, std::size_t size) { return CharField{text, size}; }

class ScanTarget {
 public:
  enum class Kind { None, Int, Double, Text, String };

  ScanTarget() = default;
  ScanTarget(int* value) : kind_(value ? Kind::Int : Kind::None), pointer_(value) {}
  ScanTarget(double* value) : kind_(value ? Kind::Double : Kind::None), pointer_(value) {}
  ScanTarget(std::string* text) : kind_(text ? Kind::String : Kind::None), pointer_(text) {}
  ScanTarget(CharField field)
      : kind_(field.text ? Kind::Text : Kind::None), pointer_(field.text), size_(field.size) {}
  template <std::size_t N>
  ScanTarget(char (&field)[N]) : kind_(Kind::Text), pointer_(field), size_(N) {}

  Kind kind() const { return kind_; }
  void* pointer() const { return pointer_; }
  std::size_t size() const { return size_; }

 private:
  Kind kind_ = Kind::None;
  void* pointer_ = nullptr;
  std::size_t size_ = 0;
};

int ScanStringTargets(const char* text, const char* format, const ScanTarget* targets,
                      std::size_t count);
int ScanFileTargets(std::FILE* file, const char* format, const ScanTarget* targets,
                    std::size_t count);

}  // namespace kx

// Scans `text`. The format is split into items at blanks, tabs, line ends
// and "%"; each conversion skips the blanks before its value (except "%c").
// "%n" stores the number of characters consumed so far and counts nothing.
// Returns the number of values converted (0 when the first fails).
template <class... Targets>
int ScanString(const char* text, const char* format, Targets&&... targets) {
  const kx::ScanTarget list[] = {kx::ScanTarget(targets)..., kx::ScanTarget()};
  return kx::ScanStringTargets(text, format, list, sizeof...(Targets));
}

// Scans the open `file`. The format is split into items at "%" only, so the
// text after a conversion stays with it: in " %d\n" the item is "%d\n",
// whose blank-class tail swallows the blanks and line ends after the number.
// Returns the number of values converted, or -1 when the first item fails.
template <class... Targets>
int ScanFile(std::FILE* file, const char* format, Targets&&... targets) {
  const kx::ScanTarget list[] = {kx::ScanTarget(targets)..., kx::ScanTarget()};
  return kx::ScanFileTargets(file, format, list, sizeof...(Targets));
}
