/*
 * Rewrites a reflection file for a new cell, line by line. TransformHklFile asks for both files
 * and joins long lines from their pieces; TransformHklLine multiplies the three indices by the
 * matrix and scales them to integers.
 */
#include "transform/hkl_transform.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "app/base/file_dialogs.h"
#include "app/base/line_reader.h"
#include "app/base/user_seam.h"
#include "model/structure.h"

namespace {

constexpr int kMaxFields = 20;
constexpr int kMaxScalings = 6;

// Accepts a field that begins with a number, so "12a" gives 12, but refuses infinity and NaN,
// which strtod also reads.
bool Number(const std::string& field, double* value) {
  char* end = nullptr;
  *value = std::strtod(field.c_str(), &end);
  return end != field.c_str() && std::isfinite(*value);
}

std::string WithoutTrailingBlanks(std::string line) {
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

long Rounded(double x) { return static_cast<long>(x >= 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5)); }

}  // namespace

std::string TransformHklLine(const std::string& line, const double (&m)[3][3], const int (&columns)[3]) {
  std::vector<std::string> fields;
  std::istringstream words(line);
  std::string word;
  while (fields.size() < kMaxFields && words >> word) fields.push_back(word);
  const int n = static_cast<int>(fields.size());
  int largest = 0;
  for (int c : columns) {
    if (c < 1 || c > kMaxFields) return WithoutTrailingBlanks(line);
    if (c > largest) largest = c;
  }
  double hkl[3];
  if (n < largest) return WithoutTrailingBlanks(line);
  for (int k = 0; k < 3; ++k)
    if (!Number(fields[columns[k] - 1], &hkl[k])) return WithoutTrailingBlanks(line);

  double x[3];
  for (int i = 0; i < 3; ++i) x[i] = m[i][0] * hkl[0] + m[i][1] * hkl[1] + m[i][2] * hkl[2];
  long out[3] = {0, 0, 0};
  for (int scalings = 0;; ++scalings) {
    const double largestIndex = std::fmax(std::fabs(x[0]), std::fmax(std::fabs(x[1]), std::fabs(x[2])));
    // Written as a negation so that the loop also ends when the three values are NaN.
    if (!(largestIndex <= 500)) break;   // 0 0 0
    int fractional = -1;
    double f = 0.0;
    for (int i = 0; i < 3 && fractional < 0; ++i) {
      f = std::fabs(x[i] - std::trunc(x[i]));
      if (f > 0.01) fractional = i;
    }
    if (fractional < 0) {
      for (int i = 0; i < 3; ++i) out[i] = Rounded(x[i]);
      break;
    }
    if (scalings == kMaxScalings) break;   // no integers: 0 0 0
    // Dividing by the first fraction found makes that fraction 1. (0.75, 0, 1) becomes (1, 0,
    // 1.333), then (3, 0, 4), which is written.
    for (double& v : x) v *= 1.0 / f;
  }
  std::string written;
  for (int i = 0; i < n; ++i) {
    const int column = i + 1;
    if (column == columns[0]) written += std::to_string(out[0]) + " ";
    else if (column == columns[1]) written += std::to_string(out[1]) + " ";
    else if (column == columns[2]) written += std::to_string(out[2]) + " ";
    else written += fields[i] + " ";
  }
  return written;
}

void TransformHklFile() {
  std::string inputPath, outputPath;
  if (!ChooseFileName(0, "Input HKL File", "hkl", "HKL Files", inputPath)) return;
  // Binary mode leaves a carriage return at the line end; it counts as white space and so drops
  // out in TransformHklLine.
  std::FILE* in = std::fopen(inputPath.c_str(), "rb");
  if (!in) {
    kx::Message("Input file open failed", "Message");
    return;
  }
  if (!ChooseFileName(1, "Output HKL File", "hkl", "HKL Files", outputPath)) {
    std::fclose(in);
    return;
  }
  std::FILE* out = std::fopen(outputPath.c_str(), "w");
  if (!out) {
    kx::Message("File open failed", "Message");
    std::fclose(in);
    return;
  }
  const int columns[3] = {ModelState.HklColumns[0], ModelState.HklColumns[1], ModelState.HklColumns[2]};
  // Lines are read whole: a long line comes in pieces without a line feed.
  char buffer[4096];
  std::string line;
  while (ReadTextLine(buffer, sizeof buffer, in)) {
    line += buffer;
    if (line.empty() || line.back() != '\n') {
      // A piece without a line feed is continued by the next read, except at the end of the file,
      // where it is the last line.
      if (!std::feof(in)) continue;
    } else {
      line.pop_back();
    }
    std::fprintf(out, "%s\n", TransformHklLine(line, ModelState.TransformMatrix, columns).c_str());
    line.clear();
  }
  // Reached when the last piece ended before the end of the file was noticed, so the loop went on
  // and the next read found nothing.
  if (!line.empty())
    std::fprintf(out, "%s\n", TransformHklLine(line, ModelState.TransformMatrix, columns).c_str());
  std::fclose(out);
  std::fclose(in);
}
