/*
 * Tests how a picture is cut into bands of rows when memory is limited. PlanBands turns the
 * picture size and a memory limit into a row count, AllocateBandWorld asks a factory for a world
 * of that many rows and shrinks the request when it fails, and DrawInBands walks the bands from
 * the top, handing them to a consumer until one refuses. The plan links the steps: allocation
 * leaves the granted count in plan.rows and the loop works from it, so the loop tests set that
 * field by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/base/output_settings.h"
#include "output/band_drawing.h"
#include "tests/support/kx_test.h"
#include "tests/support/recording_port.h"

namespace {

using kxtest::KxTest;

// The limit is in units of 1024 bytes. The expected rows are those of the first attempt, before
// any allocation has failed.
struct PlanCase {
  const char* what;
  double width, height;
  int maximumKB;
  int expectedRows;
  int expectedBands;
};

class BandDrawingTest : public KxTest {
 protected:
  void TearDown() override {
    // The probe outlives a test, so it is put back before the base class tears down; otherwise
    // later tests would plan with this test's invented memory size.
    SetFreeMemoryProbe(nullptr);
    KxTest::TearDown();
  }
};

TEST_F(BandDrawingTest, PlanTable) {
  const PlanCase cases[] = {
      {"fits whole", 200.0, 100.0, 1000, 100, 1},
      // 100 rows of 250 px x 4 bytes = 100000 bytes.
      {"H 301 at E 100", 250.0, 301.0, 98, 100, 4},
      {"1 bit, 5 px wide", 5.0, 10.0, 1, 10, 1},
      {"half up", 9.5, 2.49, 100, 2, 1},
  };
  for (const PlanCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The depth passed is 1, yet a row still costs 4 bytes per pixel: 98 * 1024 = 100352 bytes,
    // divided by 1000 per row, gives 100 rows. Packed bits would have let all 301 rows fit in one
    // band.
    BandPlan plan = PlanBands(c.width, c.height, 1, c.maximumKB);
    EXPECT_EQ(c.expectedRows, plan.firstRows);
    EXPECT_GT(plan.bytesPerRow, 0);
    // A last partial band counts as a band: 301 rows at 100 each make 4.
    EXPECT_EQ(c.expectedBands, BandCount(plan.height, plan.firstRows));
  }
  // Sizes round to the nearest whole pixel, halves upwards: 9.5 becomes 10 and 2.49 becomes 2, and
  // 10 pixels of 4 bytes make a row of 40.
  BandPlan halfUp = PlanBands(9.5, 2.49, 32, 100);
  EXPECT_EQ(10, halfUp.width);
  EXPECT_EQ(2, halfUp.height);
  EXPECT_EQ(40, halfUp.bytesPerRow);
}

TEST_F(BandDrawingTest, FreeMemoryIsFourFifthsCapped) {
  // A limit of 0 means that free memory decides: four fifths of 4000000 bytes is 3200000.
  SetFreeMemoryProbe([] { return int64_t{1000} * 4000; });
  EXPECT_EQ(800, PlanBands(1000, 100000, 32, 0).firstRows);  // 3.2 MB / 4000 bytes
  SetFreeMemoryProbe([] { return int64_t{1} << 40; });
  // A negative limit also falls back to free memory. Four fifths of 2^40 exceeds the cap, so the
  // cap becomes the budget.
  EXPECT_EQ(kBandMemoryCap, PlanBands(1000, 100, 32, -5).budget);
  SetFreeMemoryProbe(nullptr);
  EXPECT_GT(FreeBandMemory(), 0);  // the kernel's MemAvailable
}

// A world that records what the loop asks of it.
class FakeWorld : public BandWorld {
 public:
  // The vector is borrowed and must outlive the world. Null will do only as long as Begin is not
  // called.
  explicit FakeWorld(std::vector<int>* tops) : tops_(tops) {}
  DrawingPort& Begin(int top) override {
    tops_->push_back(top);
    return port_;
  }
  void End() override {}
  void ReadRow(int, uint8_t*) override {}
  kxtest::RecordingPort port_;

 private:
  std::vector<int>* tops_;
};

TEST_F(BandDrawingTest, AllocationRetriesHalveThirdQuarterThenAbort) {
  BandPlan plan = PlanBands(1000, 9, 32, 100000);
  ASSERT_EQ(9, plan.firstRows);
  std::vector<int> attempts;
  // Each retry divides the first row count, not the previous one: 9, 9/2 = 4, 9/3 = 3, 9/4 = 2.
  // The next, 9/5 = 1, is under two rows and ends the attempts. Each failed request has its own
  // message, with 35, 15, 11 and 7 KBytes here.
  for (int rows : {9, 4, 3, 2}) {
    seam.ExpectMessage("Memory allocation failed - try setting Maximum Memory to less than " +
                           std::to_string(rows * 4000 / 1028) + " KBytes",
                       "Error");
  }
  seam.ExpectMessage("Less than two rows in band - process aborted", "Error");
  auto world = AllocateBandWorld(plan, false, [&](int, int rows, bool) {
    attempts.push_back(rows);
    return std::unique_ptr<BandWorld>();
  });
  EXPECT_EQ(nullptr, world);
  EXPECT_EQ((std::vector<int>{9, 4, 3, 2}), attempts);
  // An aborted allocation leaves no rows in the plan.
  EXPECT_EQ(0, plan.rows);
}

TEST_F(BandDrawingTest, AllocationMessagesAndEarlyAborts) {
  // 100 rows of 1000 px at 32 bit: 400000 / 1028 = 389.
  BandPlan plan = PlanBands(1000, 100, 32, 400000 / 1024 + 1);
  // The limit is 391 KB because the division drops a remainder: 390 KB is 399360 bytes and would
  // hold only 99 rows of 4000.
  ASSERT_EQ(100, plan.firstRows);
  seam.ExpectMessage("Memory allocation failed - try setting Maximum Memory to less than 389 KBytes",
                     "Error");
  int calls = 0;
  auto second = AllocateBandWorld(plan, false, [&](int, int, bool) -> std::unique_ptr<BandWorld> {
    // Only the first request fails, so one message appears and the second request, for 100/2 rows,
    // is granted.
    if (++calls == 1) return nullptr;
    return std::make_unique<FakeWorld>(nullptr);
  });
  EXPECT_NE(nullptr, second);
  EXPECT_EQ(50, plan.rows);

  // 3 rows fail with 12000 / 1028 = 11, and 3/2 = 1 is already too few, so the abort follows the
  // first failure.
  BandPlan three = PlanBands(1000, 3, 32, 1000);
  seam.ExpectMessage("Memory allocation failed - try setting Maximum Memory to less than 11 KBytes",
                     "Error");
  seam.ExpectMessage("Less than two rows in band - process aborted", "Error");
  EXPECT_EQ(nullptr, AllocateBandWorld(three, false, [](int, int, bool) {
              return std::unique_ptr<BandWorld>();
            }));

  // A budget below one row: no world of zero rows is ever asked for.
  BandPlan none = PlanBands(1000, 30, 32, 1);
  EXPECT_EQ(0, none.firstRows);
  seam.ExpectMessage("Less than two rows in band - process aborted", "Error");
  EXPECT_EQ(nullptr, AllocateBandWorld(none, false, [](int, int rows, bool) {
              ADD_FAILURE() << "asked for " << rows << " rows";
              return std::unique_ptr<BandWorld>();
            }));
}

TEST_F(BandDrawingTest, LoopHandsOverEveryRowOnceAndRestoresState) {
  BandPlan plan = PlanBands(20, 301, 32, 1);
  // The loop goes by rows rather than firstRows, which a 1 KB limit would have set to 12.
  plan.rows = 100;
  std::vector<int> tops;
  FakeWorld world(&tops);
  // Starts at 0 so that the 1 seen while drawing and the 0 afterwards show both the change and its
  // undoing.
  OutputSettings.PrintBackground = 0;
  std::vector<std::pair<int, int>> bands;
  int drawn = 0;
  EXPECT_TRUE(DrawInBands(plan, world, 1,
                          [&](DrawingPort&, int kind, int w, int h) {
                            EXPECT_EQ(1, OutputSettings.PrintBackground);
                            EXPECT_EQ(4, OutputSettings.OutputPath);
                            EXPECT_EQ(1, kind);
                            EXPECT_EQ(20, w);
                            EXPECT_EQ(301, h);
                            ++drawn;
                          },
                          4, [&](BandWorld&, int top, int bottom) {
                            bands.emplace_back(top, bottom);
                            return true;
                          }));
  // Both ends of a band are inclusive, and the last band holds the one row left over. The drawing
  // is run for each band with the full picture size, not the band's.
  EXPECT_EQ((std::vector<std::pair<int, int>>{{0, 99}, {100, 199}, {200, 299}, {300, 300}}),
            bands);
  EXPECT_EQ((std::vector<int>{0, 100, 200, 300}), tops);
  EXPECT_EQ(4, drawn);
  EXPECT_EQ(0, OutputSettings.PrintBackground);
  EXPECT_EQ(0, OutputSettings.OutputPath);
}

TEST_F(BandDrawingTest, OtherKindsDrawABlankPictureAndAFailingConsumerStops) {
  BandPlan plan = PlanBands(20, 30, 32, 1);
  plan.rows = 10;
  std::vector<int> tops;
  FakeWorld world(&tops);
  int drawn = 0;
  int handed = 0;
  // Kind 0 never reaches the drawing callback, yet its bands are still handed over. The consumer
  // accepts the first and refuses the second, so the third of the three bands is not produced.
  EXPECT_FALSE(DrawInBands(plan, world, 0, [&](DrawingPort&, int, int, int) { ++drawn; }, 4,
                           [&](BandWorld&, int, int) { return ++handed < 2; }));
  EXPECT_EQ(0, drawn);
  EXPECT_EQ(2, handed);
  // The output path is reset on the failing way out too.
  EXPECT_EQ(0, OutputSettings.OutputPath);
  // The band was erased before the (absent) drawing.
  ASSERT_FALSE(world.port_.calls.empty());
  EXPECT_EQ("eraserect", world.port_.calls.front().op);
  EXPECT_EQ(10, world.port_.calls.front().d);
}

}  // namespace
