/*
 * Supplies printf-style text building and the test that decides whether a pattern drawing writes
 * PostScript.
 */
#include "diffraction/pattern_target.h"

#include "app/base/output_settings.h"
#include "diffraction/powder_drawing.h"

namespace pattern {

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures, and consumes its argument list, hence the copy. A negative
  // length, meaning a format error, yields an empty string.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(&out[0], out.size() + 1, format, args);
  va_end(args);
  return out;
}

bool PostScriptMode(int postscript, const PostScriptEmitter* emitter) {
  return postscript != 0 && emitter != nullptr &&
         (OutputSettings.OutputPath == 2 || OutputSettings.OutputPath == kPathPrintStreamPostScript);
}

}  // namespace pattern
