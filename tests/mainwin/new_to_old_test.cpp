// New to Old: the transformed structure and atoms over the input ones, with
// the command's questions, the save before it and the growth of the array.
#include "mainwin/new_to_old.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/program_state.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "model/structure_symmetry.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;

// Runs ConvertNewToOld with the user's answers prepared in advance and checks what it leaves in
// the global model and program state. The fixture gives record 0 two input atoms in room for 20;
// MakeTransformed then fills record 1 and its atoms, without which the command stops at a message.
// Each test queues the questions and messages it expects on the seam before the call, and passes
// Save() in place of the real save. The outcomes covered are a stop at each step, growth of the
// input array, and a full conversion with its effect on the document's name.
constexpr const char* kConvert =
    "Do you want to convert the New (transformed) atoms and parameters to Input (or Old, "
    "original)?";
constexpr const char* kSaveFirst =
    "Do you want to save the file quartz.kxo and create a file with a new name?";

class NewToOldTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    ProgramState.MathConstants.DegToRad = 3.1415927 / 180.0;
    std::strcpy(ProgramState.DataFileName, "quartz.kxo");
    std::strcpy(ProgramState.DataFilePath, "/data/quartz.kxo");
    MakeAtoms(0, 2, 20, "In");
    Structures[0].CrystalSystem = 7;
    std::strcpy(Structures[0].HMSymbol, "P 1");
  }

  // `count` atoms named prefix1.. in array `set` of room `capacity`.
  static void MakeAtoms(int set, int count, int capacity, const char* prefix) {
    // Called again for a set, this replaces the earlier array, so inat[set] must be null or come
    // from the malloc family. calloc leaves the atoms behind `count` zeroed, and that also ends
    // the labels, which strncpy fills to one byte less than the field.
    std::free(inat[set]);
    inat[set] = static_cast<InputAtom*>(std::calloc(capacity, sizeof(InputAtom)));
    for (int i = 0; i < count; ++i) {
      const std::string label = prefix + std::to_string(i + 1);
      std::strncpy(inat[set][i].Label, label.c_str(), sizeof inat[set][i].Label - 1);
      inat[set][i].Position[0] = 0.01 * i;
      inat[set][i].OccupantCount = 1;
    }
    // Each array has its own count and capacity, and the capacity must be the number of atoms
    // allocated above, because the growth check relies on it.
    if (set == 0) {
      ModelState.InputAtomCount = count;
      ModelState.InputAtomCapacity = capacity;
    } else {
      ModelState.TransformedAtomCount = count;
      ModelState.TransformedAtomCapacity = capacity;
    }
  }

  // Record 1 in P 21/c (by number), with `count` atoms.
  void MakeTransformed(int count) {
    // The count serves as capacity too, so the transformed array has no spare room; only the input
    // array is tested for growth.
    MakeAtoms(1, count, count, "Tr");
    ModelState.CurrentSet = 1;
    StructureRecord& s = Structures[1];
    s.Cell[0] = 5;
    s.Cell[1] = 6;
    s.Cell[2] = 7;
    s.Cell[3] = s.Cell[5] = 90 * ProgramState.MathConstants.DegToRad;
    s.Cell[4] = 100 * ProgramState.MathConstants.DegToRad;
    s.CrystalSystem = 2;
    // The system and the cell, with its 100 degree angle in Cell[4], are set before the group is
    // assigned. The group goes to the current set, hence CurrentSet = 1 above.
    ASSERT_EQ(0, SetSpaceGroupFromSymbol("14", 2, 0, 1));
    std::strcpy(s.NumberText, "14");
    s.SymbolKind = 2;
    // The command starts with the transformed structure current, so a later CurrentSet of 0 is a
    // change it made.
    ModelState.CurrentSet = 1;
  }

  // Save() counts its calls and returns the preset result; false plays a save that failed, which
  // must stop the conversion.
  int saves = 0;
  bool saveWorks = true;
  bool Save() {
    ++saves;
    return saveWorks;
  }
};

TEST_F(NewToOldTest, WithoutTransformedAtomsOnlyTheMessage) {
  seam.ExpectMessage("There are no Transformed (New) atoms", "Message");
  EXPECT_FALSE(ConvertNewToOld([this] { return Save(); }));
  EXPECT_STREQ("In1", inat[0][0].Label);
  EXPECT_EQ(0, ProgramState.ModifiedFlag);
}

// Every way of stopping leaves the input structure, its atoms, the name and
// the flag as they were.
TEST_F(NewToOldTest, CancelOrAFailedSaveOrGrowthChangesNothing) {
  struct Case {
    const char* name;
    Answer convert;
    Answer save;        // Ok: not asked
    bool saveWorks;
    bool growthFails;
    int saves;
  };
  // The rows follow the order of the steps, each getting one step further: conversion question,
  // save question, save, growth. The growth row answers No, so no save is made and the failed
  // allocation is what stops it.
  const Case cases[] = {
      {"cancel the conversion", Answer::Cancel, Answer::Ok, true, false, 0},
      {"cancel the save question", Answer::Ok, Answer::Cancel, true, false, 0},
      {"save fails", Answer::Ok, Answer::Yes, false, false, 1},
      {"growth fails", Answer::Ok, Answer::No, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // 25 atoms do not fit the room of 20, so the last row has to allocate. Only the transformed
    // side is rebuilt in each round; the input side must have survived the round before.
    MakeTransformed(25);
    saves = 0;
    saveWorks = c.saveWorks;
    ProgramState.ModifiedFlag = 0;
    seam.ExpectQuestion(kConvert, "", MessageStyle::OkCancel, c.convert);
    if (c.save != Answer::Ok) seam.ExpectQuestion(kSaveFirst, "", MessageStyle::YesNoCancel, c.save);
    if (c.growthFails) {
      kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
      seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
    }
    EXPECT_FALSE(ConvertNewToOld([this] { return Save(); }));
    // The allocator is global, so it is put back straight after the call, before a check can fail
    // or another test can allocate through it.
    kx::MalgenAllocator = &std::malloc;
    seam.VerifyDone();
    seam.Clear();
    EXPECT_EQ(c.saves, saves);
    EXPECT_EQ(2, ModelState.InputAtomCount);
    EXPECT_EQ(20, ModelState.InputAtomCapacity);
    EXPECT_STREQ("In1", inat[0][0].Label);
    EXPECT_EQ(7, Structures[0].CrystalSystem);
    // A completed conversion sets this to 1, so the 2 shows that record 1 was not touched before
    // the stop.
    EXPECT_EQ(2, Structures[1].CrystalSystem);
    EXPECT_EQ(0, ProgramState.ModifiedFlag);
    EXPECT_STREQ("quartz.kxo", ProgramState.DataFileName);
    EXPECT_STREQ("/data/quartz.kxo", ProgramState.DataFilePath);
    EXPECT_EQ(0, ProgramState.DataFileNeverSaved);
  }
}

TEST_F(NewToOldTest, TwentyFiveAtomsIntoRoomForTwentyGrowToThirtyFive) {
  MakeTransformed(25);
  seam.ExpectQuestion(kConvert, "", MessageStyle::OkCancel, Answer::Ok);
  seam.ExpectQuestion(kSaveFirst, "", MessageStyle::YesNoCancel, Answer::No);
  // The record comes over with triclinic axes, which the monoclinic group
  // does not fit: the engine says so and the group is assigned all the same.
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  ASSERT_TRUE(ConvertNewToOld([this] { return Save(); }));
  EXPECT_EQ(0, saves);
  // 25 atoms exceed the 20 places, and the new capacity is 35, ten more than the atoms copied.
  EXPECT_EQ(35, ModelState.InputAtomCapacity);
  EXPECT_EQ(25, ModelState.InputAtomCount);
  EXPECT_STREQ("Tr25", inat[0][24].Label);
  // Index 25 is the first place behind the copied atoms. Memory from malloc is not zeroed, so the
  // growth has to clear it.
  EXPECT_EQ(0, inat[0][25].Label[0]) << "the grown part is empty";
  EXPECT_EQ(0, ModelState.CurrentSet);
  EXPECT_EQ(1, ProgramState.ModifiedFlag);
  // No keeps the document's name and path.
  EXPECT_STREQ("quartz.kxo", ProgramState.DataFileName);
  EXPECT_STREQ("/data/quartz.kxo", ProgramState.DataFilePath);
  // The transformed atoms stay.
  EXPECT_EQ(25, ModelState.TransformedAtomCount);
  EXPECT_STREQ("Tr1", inat[1][0].Label);
}

TEST_F(NewToOldTest, RecordOneBecomesRecordZeroWithItsGroupAssignedAgain) {
  MakeTransformed(4);
  MakeAtoms(0, 2, 50, "In");
  // A copy, not a reference: the conversion changes record 1 itself, so its state before the call
  // has to be kept for the comparisons below.
  const StructureRecord transformed = Structures[1];
  seam.ExpectQuestion(kConvert, "", MessageStyle::OkCancel, Answer::Ok);
  seam.ExpectQuestion(kSaveFirst, "", MessageStyle::YesNoCancel, Answer::Yes);
  seam.ExpectMessage("Warning: space group does not match axis type", "Message");
  ASSERT_TRUE(ConvertNewToOld([this] { return Save(); }));
  EXPECT_EQ(1, saves);
  EXPECT_EQ(50, ModelState.InputAtomCapacity) << "room enough: no growth";
  EXPECT_EQ(4, ModelState.InputAtomCount);
  const StructureRecord& s = Structures[0];
  // Both records end as system 1 although record 1 started as 2; this is why the monoclinic group
  // draws the axis warning.
  EXPECT_EQ(1, s.CrystalSystem);
  EXPECT_EQ(1, Structures[1].CrystalSystem);
  EXPECT_EQ(14, s.ITNumber);
  EXPECT_EQ(1, s.SymmetryOption);
  EXPECT_STREQ(transformed.HMSymbol, s.HMSymbol);
  // The counts must agree before the loop, which uses one count to index the lines of both
  // records.
  ASSERT_EQ(transformed.LineCount, s.LineCount);
  for (int k = 0; k < s.LineCount; ++k) {
    EXPECT_STREQ(transformed.OperatorLines[k], s.OperatorLines[k]) << "line " << k;
  }
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(transformed.Cell[k], s.Cell[k]);
  // Yes: the saved file is left behind; the document is untitled beside it.
  EXPECT_STREQ("untitled.kxo", ProgramState.DataFileName);
  EXPECT_STREQ("/data/untitled.kxo", ProgramState.DataFilePath);
  EXPECT_EQ(1, ProgramState.DataFileNeverSaved);
}

// Everything up to the last slash is kept, so "/x.kxo" keeps its root slash and a bare name gets
// no folder at all.
TEST_F(NewToOldTest, UntitledStandsInTheSavedFilesFolder) {
  EXPECT_EQ("/a/b/untitled.kxo", UntitledBeside("/a/b/x.kxo"));
  EXPECT_EQ("/untitled.kxo", UntitledBeside("/x.kxo"));
  EXPECT_EQ("untitled.kxo", UntitledBeside("x.kxo"));
}

}  // namespace
