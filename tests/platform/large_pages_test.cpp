#include "platform/large_pages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/kx_test.h"

namespace {

using kxtest::KxTest;

class LargePagesTest : public KxTest {};

TEST_F(LargePagesTest, TheAdviceLeavesEveryByteOfTheBlockAndItsNeighboursAsItWas) {
  // Blocks below and above the size that is advised, a block that does not
  // start on a page, and none at all; each is still released as usual.
  struct Case {
    std::size_t bytes, offset;
  } cases[] = {{4096, 0}, {kx::kLargePageBlockBytes - 1, 0}, {kx::kLargePageBlockBytes, 0},
               {kx::kLargePageBlockBytes + 12345, 8}, {3 * kx::kLargePageBlockBytes, 40}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::size_t total = c.bytes + c.offset + 64;
    unsigned char* raw = static_cast<unsigned char*>(std::malloc(total));
    ASSERT_NE(nullptr, raw);
    for (std::size_t i = 0; i < total; ++i) raw[i] = static_cast<unsigned char>(i * 7 + 3);
    kx::AdviseLargePages(raw + c.offset, c.bytes);
    bool same = true;
    for (std::size_t i = 0; i < total; ++i) same = same && raw[i] == static_cast<unsigned char>(i * 7 + 3);
    EXPECT_TRUE(same);
    std::free(raw);
  }
  kx::AdviseLargePages(nullptr, kx::kLargePageBlockBytes);
}

}  // namespace
