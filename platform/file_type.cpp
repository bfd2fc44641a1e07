/*
 * Writes each non-null code as an extended attribute of at most four bytes, without its
 * terminator, replacing any value already there.
 */
#include "platform/file_type.h"

#include <sys/xattr.h>

#include <cstring>

namespace {

void SetCode(const char* path, const char* attribute, const char* code) {
  if (!code) return;
  setxattr(path, attribute, code, strnlen(code, 4), 0);
}

}  // namespace

void SetFileTypeCreator(int, const char* type, const char* creator, const char* path) {
  if (!path || !*path) return;
  SetCode(path, "user.kelvrix.type", type);
  SetCode(path, "user.kelvrix.creator", creator);
}
