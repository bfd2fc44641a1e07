/*
 * Repairs font records in place so that size and face name can be used.
 */
#include "app/base/font_record.h"

#include <climits>

#include "app/base/text_utils.h"

void DefaultFaceName(char* face, std::size_t size, int flag) {
  if (!face || size == 0) return;
  face[size - 1] = '\0';
  if (face[0] == '\0') kx::CopyToField(face, size, flag ? "Monaco" : "Times");
}

void FixFontRecord(FontRecord& font, int flag) {
  // Negating INT32_MIN would overflow, hence the special case. A size of -12 becomes 12; -3
  // becomes 3, then 6.
  if (font.Size < 0) font.Size = font.Size == INT32_MIN ? INT32_MAX : -font.Size;
  if (font.Size < 6) font.Size = 6;
  DefaultFaceName(font.FaceName, flag);
}
