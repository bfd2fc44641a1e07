#include "platform/file_type.h"

#include <sys/xattr.h>

#include <cerrno>
#include <string>

#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;
using kxtest::TempDir;

class FileTypeTest : public KxTest {};

// The attribute's value, or "" when the file has none; `refused` is set
// when the file system keeps no extended attributes.
std::string Attribute(const std::string& path, const char* name, bool& refused) {
  char value[16] = {};
  ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
  if (n < 0) {
    if (errno == ENOTSUP) refused = true;
    return "";
  }
  return std::string(value, static_cast<std::size_t>(n));
}

TEST_F(FileTypeTest, TypeAndCreatorAreKeptAsExtendedAttributes) {
  TempDir dir;
  std::string path = dir.Write("quartz.kxo", "KELVRIX\n");
  SetFileTypeCreator(0, "TEXT", "KLVX", path.c_str());
  bool refused = false;
  std::string type = Attribute(path, "user.kelvrix.type", refused);
  if (refused) GTEST_SKIP() << "the temporary file system keeps no extended attributes";
  EXPECT_EQ("TEXT", type);
  EXPECT_EQ("KLVX", Attribute(path, "user.kelvrix.creator", refused));

  // Writing again replaces the codes; a code is four characters at most.
  SetFileTypeCreator(0, "PNGf", "ttxtLONG", path.c_str());
  EXPECT_EQ("PNGf", Attribute(path, "user.kelvrix.type", refused));
  EXPECT_EQ("ttxt", Attribute(path, "user.kelvrix.creator", refused));
}

TEST_F(FileTypeTest, AFileThatCannotTakeTheCodesIsPassedOverSilently) {
  TempDir dir;
  SetFileTypeCreator(0, "TEXT", "ttxt", dir.File("missing.txt").c_str());
  SetFileTypeCreator(0, "TEXT", "ttxt", "");
  SetFileTypeCreator(0, nullptr, nullptr, nullptr);
  SUCCEED();  // no message, no crash
}

}  // namespace
