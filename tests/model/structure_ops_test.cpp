/*
 * Exercises how record arrays grow and how structure data is reset. Growth goes through malgen,
 * which picks a new capacity, provides a block zeroed past the old records, carries those over and
 * updates the caller's count; GrowRecordArray follows its own, larger steps. The allocator is a
 * replaceable function pointer, so the tests can record its requests or make it fail. Later groups
 * fill the shared Structures, ModelState and inat globals with marker values, run one reset, and
 * check both what changed and what stayed.
 */
#include "model/structure_ops.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/base/program_state.h"
#include "app/base/window_handles.h"
#include "model/record_arrays.h"
#include "model/structure.h"
#include "tests/support/kx_test.h"
#include "model/pattern_settings.h"

namespace {

using kxtest::KxTest;

struct Record {
  int32_t a, b, c;
};

std::vector<std::size_t> requests;
void* RecordingAllocator(std::size_t bytes) {
  requests.push_back(bytes);
  return std::malloc(bytes);
}
void* FailingAllocator(std::size_t) { return nullptr; }

bool AllZero(const void* block, std::size_t bytes) {
  const unsigned char* p = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < bytes; ++i)
    if (p[i]) return false;
  return true;
}

class MalgenTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    requests.clear();
  }
};

// A wanted count above the capacity is taken as it is, otherwise the capacity rises by 20: 20 with
// 50 wanted gives 50, while 40 with 10 wanted gives 60.
TEST_F(MalgenTest, GrowsToTheWantedSizeOrByTwentyWhenAlreadyLargeEnough) {
  struct Case {
    int32_t capacity, wanted, grown;
  } cases[] = {{0, 5, 5}, {20, 20, 40}, {20, 50, 50}, {40, 10, 60}, {3, 0, 23}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " wanted " << c.wanted);
    int32_t capacity = 0;
    Record* array = nullptr;
    if (c.capacity > 0) {
      array = static_cast<Record*>(malgen(nullptr, sizeof(Record), capacity, c.capacity));
      ASSERT_NE(nullptr, array);
      for (int32_t i = 0; i < c.capacity; ++i) array[i] = Record{i + 1, 2 * i, -i};
    }
    kx::MalgenAllocator = &RecordingAllocator;
    // Emptied after the starting array is built, so that the one entry found later belongs to the
    // growth under test.
    requests.clear();
    Record* grown = static_cast<Record*>(malgen(array, sizeof(Record), capacity, c.wanted));
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(c.grown, capacity);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(c.grown * sizeof(Record), requests[0]);
    for (int32_t i = 0; i < c.capacity; ++i) {
      EXPECT_EQ(i + 1, grown[i].a);
      EXPECT_EQ(2 * i, grown[i].b);
      EXPECT_EQ(-i, grown[i].c);
    }
    EXPECT_TRUE(AllZero(grown + c.capacity, (c.grown - c.capacity) * sizeof(Record)));
    // malgen has already taken over the old block, so just the new pointer is freed; freeing array
    // as well would release memory twice.
    std::free(grown);
    kx::MalgenAllocator = &std::malloc;
  }
}

// Nothing happens while needed fits. Otherwise the capacity rises by the larger of 20 and half of
// itself, or goes straight to needed when that is more: 20 becomes 40, 100 becomes 150, and 10
// with 500 needed becomes 500.
TEST_F(MalgenTest, GrowRecordArrayGrowsByHalfAtLeastTwentyAndOnlyWhenNeeded) {
  struct Case {
    int32_t capacity, needed, grown;
    bool allocates;
  } cases[] = {{0, 1, 20, true},      {20, 21, 40, true},   {100, 101, 150, true},
               {100, 60, 100, false}, {10, 500, 500, true}, {30, 30, 30, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " needed " << c.needed);
    int32_t capacity = 0;
    Record* array = nullptr;
    if (c.capacity > 0) {
      array = static_cast<Record*>(malgen(nullptr, sizeof(Record), capacity, c.capacity));
      ASSERT_NE(nullptr, array);
      array[c.capacity - 1] = Record{7, 8, 9};
    }
    kx::MalgenAllocator = &RecordingAllocator;
    requests.clear();
    Record* grown = static_cast<Record*>(GrowRecordArray(array, sizeof(Record), capacity, c.needed));
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(c.grown, capacity);
    EXPECT_EQ(c.allocates ? 1u : 0u, requests.size());
    if (!c.allocates) {
      EXPECT_EQ(array, grown);
    }
    if (c.capacity > 0) {
      EXPECT_EQ(8, grown[c.capacity - 1].b);
    }
    std::free(grown);
    kx::MalgenAllocator = &std::malloc;
  }
}

// Growth by half keeps the number of copies logarithmic: 20, 40, 60, 90, 135 and so on pass 200000
// after about 24 requests, ending just under 298000 records. Steps of 20 would need 10000
// requests. The bounds of 30 and 300000 are close, so a changed growth factor is likely to break
// them.
TEST_F(MalgenTest, FillingAnArrayOneRecordAtATimeCopiesItOnlyAFewTimes) {
  int32_t capacity = 0;
  Record* array = nullptr;
  kx::MalgenAllocator = &RecordingAllocator;
  for (int32_t n = 1; n <= 200000; ++n) {
    array = static_cast<Record*>(GrowRecordArray(array, sizeof(Record), capacity, n));
    ASSERT_NE(nullptr, array);
    array[n - 1].a = n;
  }
  EXPECT_LT(requests.size(), 30u);
  EXPECT_LT(capacity, 300000);
  EXPECT_EQ(1, array[0].a);
  EXPECT_EQ(200000, array[199999].a);
  std::free(array);
}

TEST_F(MalgenTest, SystemBlocksKeepTheirRecordsAndComeZeroedPastThemWhateverWayTheyGrow) {
  // The system's blocks grow in place, by remapping, or anew: small steps
  // and large, from a few records to many, and past the size at which huge
  // pages are asked for.
  struct Case {
    // The wanted counts exceed the capacities, so they are taken exactly. With 12-byte records the
    // blocks run from 36 bytes to about 12 MB.
    int32_t capacity, wanted;
  } cases[] = {{3, 4}, {20, 40}, {1000, 1500}, {20, 500000}, {400000, 600000}, {700000, 1000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.capacity << " wanted " << c.wanted);
    int32_t capacity = 0;
    Record* array = static_cast<Record*>(malgen(nullptr, sizeof(Record), capacity, c.capacity));
    ASSERT_NE(nullptr, array);
    for (int32_t i = 0; i < c.capacity; ++i) array[i] = Record{i + 1, -i, 7};
    Record* grown = static_cast<Record*>(malgen(array, sizeof(Record), capacity, c.wanted));
    ASSERT_NE(nullptr, grown);
    EXPECT_EQ(c.wanted, capacity);
    bool kept = true;
    for (int32_t i = 0; i < c.capacity; ++i)
      kept = kept && grown[i].a == i + 1 && grown[i].b == -i && grown[i].c == 7;
    EXPECT_TRUE(kept);
    EXPECT_TRUE(AllZero(grown + c.capacity, (c.wanted - c.capacity) * sizeof(Record)));
    std::free(grown);
  }
}

TEST_F(MalgenTest, GrowsTheInputAtomsByTwentyAndKeepsThem) {
  // A reference to the shared count: both malgen calls update the model's own capacity, first from
  // 0 to 20, then to 40 because 20 wanted is not above 20.
  int32_t& capacity = ModelState.InputAtomCapacity;
  inat[0] = static_cast<InputAtom*>(malgen(inat[0], sizeof(InputAtom), capacity, 20));
  ASSERT_NE(nullptr, inat[0]);
  std::strcpy(inat[0][19].Label, "O19");
  InputAtom* grown = static_cast<InputAtom*>(malgen(inat[0], sizeof(InputAtom), capacity, 20));
  ASSERT_NE(nullptr, grown);
  // After a successful growth the old pointer is no longer valid, so the global has to take the
  // new one before it is read again.
  inat[0] = grown;
  EXPECT_EQ(40, capacity);
  EXPECT_STREQ("O19", inat[0][19].Label);
  EXPECT_TRUE(AllZero(&inat[0][20], 20 * sizeof(InputAtom)));
}

// On failure malgen returns null and leaves capacity and array as they were. A caller therefore
// has to check the result before storing it; assigning it straight to its own pointer would lose
// the old block.
TEST_F(MalgenTest, AFailedGrowthTellsTheUserAndLeavesTheOldArray) {
  int32_t capacity = 0;
  Record* array = static_cast<Record*>(malgen(nullptr, sizeof(Record), capacity, 2));
  ASSERT_NE(nullptr, array);
  array[1].b = 77;

  kx::MalgenAllocator = &FailingAllocator;
  seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
  EXPECT_EQ(nullptr, malgen(array, sizeof(Record), capacity, 10));
  EXPECT_EQ(2, capacity);
  EXPECT_EQ(77, array[1].b);
  ASSERT_EQ(1u, seam.messages.size());
  EXPECT_EQ(kx::MessageStyle::Ok, seam.messages[0].style);
  EXPECT_TRUE(seam.messages[0].centred);
  std::free(array);
}

// The text names malloc here because the old pointer is null; with an old block it names
// reallocation.
TEST_F(MalgenTest, AFailedFirstAllocationTellsTheUserAndLeavesTheCapacity) {
  kx::MalgenAllocator = &FailingAllocator;
  int32_t capacity = 0;
  seam.ExpectMessage("** Failure of malloc in malgen()", "Message");
  EXPECT_EQ(nullptr, malgen(nullptr, sizeof(Record), capacity, 5));
  EXPECT_EQ(0, capacity);
}

TEST_F(MalgenTest, ASizeBeyondMemoryFailsWithTheMessageInsteadOfWrapping) {
  int32_t capacity = 0;
  seam.ExpectMessage("** Failure of malloc in malgen()", "Message");
  // Three times SIZE_MAX / 2 does not fit size_t. A wrapped product would ask for fewer bytes than
  // the records need, so the call has to fail instead.
  EXPECT_EQ(nullptr, malgen(nullptr, SIZE_MAX / 2, capacity, 3));
  EXPECT_EQ(0, capacity);

  // Twenty more than the largest count cannot be counted.
  int32_t full = INT32_MAX;
  Record one{};
  seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
  // INT32_MAX + 20 would overflow the count. The record lies on the stack, so the call has to fail
  // before it tries to free or remap the block.
  EXPECT_EQ(nullptr, malgen(&one, sizeof(Record), full, 1));
  EXPECT_EQ(INT32_MAX, full);
}

TEST_F(MalgenTest, AnEmptyOldBlockIsReplaced) {
  // The old block has no records; it is released with the new one in place
  // (the leak check at exit fails the test otherwise).
  int32_t capacity = 0;
  void* empty = std::malloc(16);
  void* block = malgen(empty, sizeof(Record), capacity, 4);
  ASSERT_NE(nullptr, block);
  EXPECT_EQ(4, capacity);
  std::free(block);
}

class StructureResetTest : public KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180;
  }
};

// Modes 2 and 3 put in the identity as one operator line; modes 0 and 1 set the count to 0 and
// leave the old text in place, which is why -X,Y,Z is still expected there. Mode 0 sets the
// symmetry option to 0, the other three to 4.
TEST_F(StructureResetTest, ImportResetPresetsRecordZeroForEachMode) {
  struct Case {
    int mode;
    int32_t symmetryOption;
    int32_t lineCount;
    const char* firstLine;
  } cases[] = {{0, 0, 0, "-X,Y,Z"}, {1, 4, 0, "-X,Y,Z"}, {2, 4, 1, "X,Y,Z; "}, {3, 4, 1, "X,Y,Z; "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    StructureRecord& s = Structures[0];
    // 0x5A marks the bytes, so an int that the reset leaves alone reads back as 0x5A5A5A5A.
    std::memset(static_cast<void*>(Structures), 0x5A, sizeof Structures);
    std::strcpy(s.HMSymbol, "P 21/c");
    std::strcpy(s.OperatorLines[0], "-X,Y,Z");
    std::strcpy(s.OperatorLines[1], "Z,X,Y");
    std::strcpy(s.LatticeLetter, "IJK");
    StructureRecord other = Structures[1];
    ModelState.CurrentSet = 1;
    ModelState.InputAtomCount = 7;
    // Without this the capacity of 20 left by the previous case would make malgen grow to 40.
    ModelState.InputAtomCapacity = 0;
    std::free(inat[0]);
    inat[0] = static_cast<InputAtom*>(
        malgen(nullptr, sizeof(InputAtom), ModelState.InputAtomCapacity, 20));
    InputAtom* atoms = inat[0];
    MoleculeImportFlag = 1;

    ResetStructureForImport(c.mode);

    EXPECT_EQ(0, MoleculeImportFlag);
    EXPECT_EQ(0, ModelState.CurrentSet);
    EXPECT_EQ(c.symmetryOption, s.SymmetryOption);
    EXPECT_EQ(1, s.CentreOption);
    // Four bytes are compared because a plain copy of "P" over "IJK" would leave the K behind the
    // terminator, where a string compare would not see it.
    EXPECT_EQ(0, std::memcmp(s.LatticeLetter, "P\0\0\0", 4));
    EXPECT_EQ(1, s.LatticeCentring);
    EXPECT_EQ(0, s.RhombohedralAxes);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(1.0, s.Cell[i]);
      EXPECT_DOUBLE_EQ(90 * 3.1415927 / 180, s.Cell[i + 3]);
    }
    EXPECT_EQ(0, s.CrystalSystem);
    EXPECT_EQ(0, s.UniqueAxis);
    EXPECT_EQ(0, s.SymbolKind);
    EXPECT_EQ(c.lineCount, s.LineCount);
    EXPECT_STREQ(c.firstLine, s.OperatorLines[0]);
    // What the reset does not name stays.
    EXPECT_STREQ("Z,X,Y", s.OperatorLines[1]);
    EXPECT_STREQ("P 21/c", s.HMSymbol);
    EXPECT_EQ(0x5A5A5A5A, s.ITNumber);
    EXPECT_EQ(0, std::memcmp(&other, &Structures[1], sizeof other));
    // The atoms are gone, their room is kept.
    EXPECT_EQ(0, ModelState.InputAtomCount);
    EXPECT_EQ(20, ModelState.InputAtomCapacity);
    EXPECT_EQ(atoms, inat[0]);
  }
}

// The clear separates data from settings inside the same ModelState: atom counts and capacities go
// to 0 while limits, window rectangles, title, number format and current set survive. Zeroing the
// struct as a whole would fail here.
TEST_F(StructureResetTest, ClearStructureDataReleasesTheAtomsAndZeroesTheRecordsButKeepsSettings) {
  for (int k = 0; k < 3; ++k) inat[k] = static_cast<InputAtom*>(std::calloc(5, sizeof(InputAtom)));
  ModelState.InputAtomCapacity = 5;
  ModelState.InputAtomCount = 4;
  ModelState.TransformedAtomCapacity = 5;
  ModelState.TransformedAtomCount = 3;
  ModelState.UnitCellAtomCount = 9;
  ModelState.UnitCellAtomCapacity = 60;
  ModelState.NewCellAtomCount = 8;
  ModelState.NewCellAtomCapacity = 70;
  std::memset(static_cast<void*>(Structures), 0x33, sizeof Structures);
  ModelState.MaxOperatorLines = 192;
  ModelState.MaxDataSets = 100;
  PowderSettings.PowderFwhm = 0.12;
  ModelState.ChildWindowRects[4][2] = 640;
  ModelState.CurrentSet = 1;
  std::strcpy(ModelState.Title, "quartz");
  std::strcpy(ModelState.NumberFormat, "%10.6f");

  ClearStructureData();

  for (InputAtom* atoms : inat) EXPECT_EQ(nullptr, atoms);
  EXPECT_EQ(0, ModelState.InputAtomCapacity);
  EXPECT_EQ(0, ModelState.InputAtomCount);
  EXPECT_EQ(0, ModelState.TransformedAtomCapacity);
  EXPECT_EQ(0, ModelState.TransformedAtomCount);
  EXPECT_EQ(0, ModelState.UnitCellAtomCount);
  EXPECT_EQ(0, ModelState.UnitCellAtomCapacity);
  EXPECT_EQ(0, ModelState.NewCellAtomCount);
  EXPECT_EQ(0, ModelState.NewCellAtomCapacity);
  EXPECT_TRUE(AllZero(Structures, sizeof Structures));
  EXPECT_EQ(192, ModelState.MaxOperatorLines);
  EXPECT_EQ(100, ModelState.MaxDataSets);
  EXPECT_EQ(0.12, PowderSettings.PowderFwhm);
  EXPECT_EQ(640, ModelState.ChildWindowRects[4][2]);
  EXPECT_EQ(1, ModelState.CurrentSet);
  EXPECT_STREQ("quartz", ModelState.Title);
  EXPECT_STREQ("%10.6f", ModelState.NumberFormat);
}

// Values other than 1 fall back to record 0, so a stray 2 or -1 does not index outside the
// records.
TEST_F(StructureResetTest, TheCurrentRecordIsTheTransformedOneOnlyForSetOne) {
  const struct {
    int32_t set;
    int32_t index;
  } cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
  for (const auto& c : cases) {
    ModelState.CurrentSet = c.set;
    EXPECT_EQ(c.index, CurrentSetIndex()) << c.set;
    EXPECT_EQ(&Structures[c.index], &CurrentStructureRecord()) << c.set;
  }
}

class BusyCursorTest : public KxTest {};

TEST_F(BusyCursorTest, ActsOnlyWhileTheMainWindowExists) {
  BusyCursorOn();
  BusyCursorOff();
  EXPECT_EQ(0, seam.busyOn);
  EXPECT_EQ(0, seam.busyOff);

  int window = 0;
  MainWindow = &window;
  BusyCursorOn();
  BusyCursorOn();
  BusyCursorOff();
  // Calls are not paired or nested: two on and one off reach the seam as 2 and 1.
  EXPECT_EQ(2, seam.busyOn);
  EXPECT_EQ(1, seam.busyOff);
}

}  // namespace
