// The input atoms as the atom and occupant dialogs edit them: loading,
// storing, the change test, the occupant list, and moving through the atoms.
#include "mainwin/input_atoms.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/base/program_state.h"
#include "app/factory_defaults.h"
#include "formats/cif_writer.h"
#include "formats/data_file.h"
#include "mainwin/main_panel_text.h"
#include "model/structure.h"
#include "model/structure_ops.h"
#include "tests/support/kx_test.h"

namespace {

using kx::Answer;
using kx::MessageStyle;

// Checks the rules for editing the atoms in inat[0] without showing a dialog. Load functions copy
// an atom or occupant into plain fields, a test alters them as a user would, and Store functions
// write them back, with AtomFieldsChanged as the test for unsaved edits. NextAtom and PreviousAtom
// combine these with an AtomDialogState: they ask before leaving an edited or new atom, and append
// or drop atoms. SetUp refills the shared globals with three atoms before each test, and the last
// test takes an atom through saving, CIF export and reading back.
constexpr const char* kSaveAtom = "Save changes to current atom ?";

class InputAtomsTest : public kxtest::KxTest {
 protected:
  void SetUp() override {
    KxTest::SetUp();
    MakeAtoms(3, 3);
  }

  // `count` atoms O1.. in an array of `capacity`; atom 0 is iso B 1.5 with
  // a different first aniso term, atom 1 has two occupants, atom 2 none.
  static void MakeAtoms(int count, int capacity) {
    // Releasing the old array first lets a test call this again for a fresh start.
    std::free(inat[0]);
    // calloc zeroes what is not set below, and tests count on that: y and z are 0, the vector flag
    // is off and so is each charge.
    inat[0] = static_cast<InputAtom*>(std::calloc(capacity, sizeof(InputAtom)));
    ModelState.InputAtomCount = count;
    ModelState.InputAtomCapacity = capacity;
    for (int i = 0; i < count; ++i) {
      InputAtom& a = inat[0][i];
      // The remainder keeps the number to three digits, so the label fits its six characters for a
      // large count too.
      std::snprintf(a.Label, sizeof a.Label, "O%d", (i + 1) % 1000);
      a.TypeNumber = 8;
      a.Position[0] = 0.125 * i;
      a.OrtepType = 6;
      a.IsoValue = 1.5;
      a.Aniso[0] = 0.7;
      a.OccupantCount = 1;
      a.Occupants[0].Occupancy = 1.0;
      a.Occupants[0].AtomNumber = i + 1;
      a.Occupants[0].TypeNumber = 8;
      std::strcpy(a.Occupants[0].Label, a.Label);
      std::strcpy(a.Occupants[0].Element, "O");
    }
    if (count > 1) {
      InputAtom& b = inat[0][1];
      b.OccupantCount = 2;
      // Copied whole from the first occupant, so the atom number 2 stays the same in both.
      b.Occupants[1] = b.Occupants[0];
      std::strcpy(b.Occupants[1].Label, "F2");
      std::strcpy(b.Occupants[1].Element, "F");
      b.Occupants[1].TypeNumber = 9;
      b.Occupants[1].Occupancy = 0.25;
      b.Occupants[1].Charge = -1;
    }
    // Only the count is cleared. Slot 0 still holds "O3" and "O", so a test that finds "*" there
    // knows that a new occupant was written.
    if (count > 2) inat[0][2].OccupantCount = 0;
  }
};

TEST_F(InputAtomsTest, LoadShowsTheIsotropicValueInTheFirstTermAndNoVectorAsZero) {
  // The vector is set while its flag is off, so the fields must show 0 and not 3.
  inat[0][0].Vector[0] = 3;
  const InputAtomFields f = LoadAtomFields(0);
  EXPECT_EQ("O1", f.label);
  EXPECT_EQ(6, f.ortep);
  EXPECT_DOUBLE_EQ(1.5, f.terms[0]);
  EXPECT_FALSE(f.vector);
  EXPECT_DOUBLE_EQ(0, f.vectorXyz[0]);
  inat[0][0].VectorFlag = 1;
  inat[0][0].VectorLength = 3;
  EXPECT_DOUBLE_EQ(3, LoadAtomFields(0).vectorXyz[0]);
  // Type 6 shows IsoValue in the first term and type 8 shows Aniso[0]; 1.5 and 0.7 differ so that
  // the source can be seen.
  inat[0][0].OrtepType = 8;
  EXPECT_DOUBLE_EQ(0.7, LoadAtomFields(0).terms[0]);
}

TEST_F(InputAtomsTest, ChangeTestComparesWhatTheFieldsWereLoadedFrom) {
  struct Case {
    const char* name;
    void (*edit)(InputAtomFields&);
    bool changed;
  };
  // Each case edits a fresh load of atom 0. A shift in x of 4e-6 is taken as rounding and 6e-6 as
  // an edit, while 1e-5 in a term that was 0 counts. The vector is left out of the comparison, so
  // switching it on expects no change.
  const Case cases[] = {
      {"untouched (iso atom whose first aniso term differs)", [](InputAtomFields&) {}, false},
      {"x within 5e-6", [](InputAtomFields& f) { f.xyz[0] += 4e-6; }, false},
      {"x beyond 5e-6", [](InputAtomFields& f) { f.xyz[0] += 6e-6; }, true},
      {"z", [](InputAtomFields& f) { f.xyz[2] = 0.5; }, true},
      {"iso value", [](InputAtomFields& f) { f.terms[0] = 1.6; }, true},
      {"term 23", [](InputAtomFields& f) { f.terms[5] = 1e-5; }, true},
      {"type", [](InputAtomFields& f) { f.type = 9; }, true},
      {"ORTEP type", [](InputAtomFields& f) { f.ortep = 10; }, true},
      {"label", [](InputAtomFields& f) { f.label = "O1a"; }, true},
      {"label past its field, same six", [](InputAtomFields& f) { f.label = "O1"; }, false},
      {"vector", [](InputAtomFields& f) {
         f.vector = true;
         f.vectorXyz[0] = 1;
       }, false},
  };
  for (const Case& c : cases) {
    InputAtomFields f = LoadAtomFields(0);
    c.edit(f);
    EXPECT_EQ(c.changed, AtomFieldsChanged(0, f)) << c.name;
  }
  std::strcpy(inat[0][0].Label, "Oxygen");
  InputAtomFields f = LoadAtomFields(0);
  // Cut to six characters this is "Oxygen" again, the same as the stored label.
  f.label = "Oxygen7";
  EXPECT_FALSE(AtomFieldsChanged(0, f)) << "stored cut to six";
}

TEST_F(InputAtomsTest, StoringAnAtomWithoutOccupantsMakesItsFirst) {
  // Atom 2 has no occupants, so the store has to create one from the atom's own label and type.
  InputAtomFields f = LoadAtomFields(2);
  f.label = "O3";
  StoreAtomFields(2, f);
  const InputAtom& a = inat[0][2];
  ASSERT_EQ(1, a.OccupantCount);
  EXPECT_STREQ("*", a.Occupants[0].Element);
  EXPECT_DOUBLE_EQ(1.0, a.Occupants[0].Occupancy);
  // Occupants carry the atom number counted from 1, so index 2 gives 3.
  EXPECT_EQ(3, a.Occupants[0].AtomNumber);
  EXPECT_EQ(8, a.Occupants[0].TypeNumber);
  EXPECT_STREQ("O3", a.Occupants[0].Label);
  const std::vector<std::string> rows = SiteOccupantRows(2);
  ASSERT_EQ(1u, rows.size());
  // The row starts with the occupant's place and the atom number, both from 1, then label,
  // element, charge and occupancy.
  EXPECT_EQ("    1     3 O3      *      0.0   1.000     0", rows[0]);
}

TEST_F(InputAtomsTest, StoreWritesTheFieldsAndKeepsTheVectorWhenItsFlagGoes) {
  InputAtom& a = inat[0][1];
  a.VectorFlag = 1;
  a.Vector[2] = 2.5;
  a.VectorLength = 2.5;
  InputAtomFields f = LoadAtomFields(1);
  f.label = "Oxygen2";   // cut to six
  f.type = 26;
  f.xyz[1] = 0.75;
  f.terms[0] = 2.0;      // the iso value of type 6
  // Switching the vector off clears the flag alone; its components remain in the atom.
  f.vector = false;
  StoreAtomFields(1, f);
  EXPECT_STREQ("Oxygen", a.Label);
  EXPECT_EQ(26, a.TypeNumber);
  EXPECT_DOUBLE_EQ(0.75, a.Position[1]);
  EXPECT_DOUBLE_EQ(2.0, a.IsoValue);
  EXPECT_EQ(0, a.VectorFlag);
  EXPECT_DOUBLE_EQ(2.5, a.Vector[2]) << "the stored vector stays";
  // The first occupant follows the atom; the second keeps its own.
  EXPECT_STREQ("Oxygen", a.Occupants[0].Label);
  EXPECT_EQ(26, a.Occupants[0].TypeNumber);
  EXPECT_STREQ("F2", a.Occupants[1].Label);
  EXPECT_EQ(2, a.OccupantCount);
  const std::vector<std::string> rows = SiteOccupantRows(1);
  ASSERT_EQ(2u, rows.size());
  // Second occupant of atom 2, with the charge -1 and occupancy 0.25 that MakeAtoms gave it.
  EXPECT_EQ("    2     2 F2      F     -1.0   0.250     0", rows[1]);
}

TEST_F(InputAtomsTest, TheFirstOccupantNamesTheAtomAndTheOthersDoNot) {
  SiteOccupantFields f = LoadOccupantFields(1, 0);
  f.label = "Fe2";
  f.type = 26;
  f.element = "Fe";
  // Occupant 0 and the atom share label and type, so storing the one also changes the other.
  StoreOccupantFields(1, 0, f);
  EXPECT_STREQ("Fe2", inat[0][1].Label);
  EXPECT_EQ(26, inat[0][1].TypeNumber);

  f = LoadOccupantFields(1, 1);
  f.label = "Mn2long!";
  f.element = "Mn2+long";
  f.type = 25;
  StoreOccupantFields(1, 1, f);
  // Occupant 1 was stored with another label and type, and the atom must not follow it.
  EXPECT_STREQ("Fe2", inat[0][1].Label);
  EXPECT_EQ(26, inat[0][1].TypeNumber);
  EXPECT_STREQ("Mn2long", inat[0][1].Occupants[1].Label) << "cut to seven";
  EXPECT_STREQ("Mn2+lon", inat[0][1].Occupants[1].Element);

  // A seven-character first occupant gives the atom its first six.
  f = LoadOccupantFields(1, 0);
  // An occupant label holds seven characters and an atom label six, so the last one is lost on the
  // way to the atom.
  f.label = "Fe2abcd";
  StoreOccupantFields(1, 0, f);
  EXPECT_STREQ("Fe2abc", inat[0][1].Label);
}

TEST_F(InputAtomsTest, DeletingOccupants) {
  // The first of two: the atom takes the new first one's label and type.
  DeleteSiteOccupant(1, 0);
  // The second occupant moves down into slot 0 and from there names the atom: F2, type 9.
  EXPECT_EQ(1, inat[0][1].OccupantCount);
  EXPECT_STREQ("F2", inat[0][1].Occupants[0].Label);
  EXPECT_STREQ("F2", inat[0][1].Label);
  EXPECT_EQ(9, inat[0][1].TypeNumber);
  // The only one: none left, and the atom keeps its name.
  DeleteSiteOccupant(1, 0);
  EXPECT_EQ(0, inat[0][1].OccupantCount);
  // With no occupant left there is nothing to take a name from, so label and type stay.
  EXPECT_STREQ("F2", inat[0][1].Label);
  EXPECT_EQ(9, inat[0][1].TypeNumber);
  // Storing the atom then makes a new first one.
  StoreAtomFields(1, LoadAtomFields(1));
  EXPECT_EQ(1, inat[0][1].OccupantCount);
  EXPECT_STREQ("*", inat[0][1].Occupants[0].Element);
  // Past the last: nothing.
  DeleteSiteOccupant(1, 3);
  // Index 3 is out of range for an atom with one occupant, and the call must leave the count
  // alone.
  EXPECT_EQ(1, inat[0][1].OccupantCount);
}

TEST_F(InputAtomsTest, AnEleventhOccupantIsRefused) {
  // One below the limit of ten, so the first add still fits and the second is refused.
  inat[0][0].OccupantCount = 9;
  inat[0][0].Occupants[9].Occupancy = 0.5;   // left over from an earlier one
  EXPECT_TRUE(AddSiteOccupant(0));
  EXPECT_EQ(10, inat[0][0].OccupantCount);
  EXPECT_DOUBLE_EQ(0, inat[0][0].Occupants[9].Occupancy) << "the new one starts empty";
  // Queued only now, because the first add must not bring up a message.
  seam.ExpectMessage("Limit reached for site occupants: 10", "Warning");
  EXPECT_FALSE(AddSiteOccupant(0));
  EXPECT_EQ(10, inat[0][0].OccupantCount);
}

TEST_F(InputAtomsTest, AppendingGrowsAFullArrayByTwenty) {
  // The array has to be full at the start: 3 of 3 makes the append grow it to 23, while spare room
  // would leave the capacity alone.
  ASSERT_EQ(ModelState.InputAtomCount, ModelState.InputAtomCapacity);
  ASSERT_TRUE(AppendInputAtom());
  EXPECT_EQ(23, ModelState.InputAtomCapacity);
  EXPECT_EQ(4, ModelState.InputAtomCount);
  EXPECT_EQ(-1, inat[0][3].OrtepType);
  EXPECT_EQ(0, inat[0][3].OccupantCount);
  // The atoms already there must survive the move to the larger array.
  EXPECT_STREQ("O3", inat[0][2].Label);
  ASSERT_TRUE(AppendInputAtom());
  EXPECT_EQ(23, ModelState.InputAtomCapacity) << "room enough";

  // Back to a full array, since with room for 23 the append would not need the allocator at all.
  MakeAtoms(3, 3);
  kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
  seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
  EXPECT_FALSE(AppendInputAtom());
  EXPECT_EQ(3, ModelState.InputAtomCount);
  EXPECT_EQ(3, ModelState.InputAtomCapacity);
  // After a failed growth the old array is still in place and readable, with count and capacity
  // unchanged.
  EXPECT_STREQ("O1", inat[0][0].Label);
}

TEST_F(InputAtomsTest, DeletingAnAtomMovesTheLaterOnesDownWhole) {
  MakeAtoms(5, 5);
  // Copied before the deletion, because slot 3 is then overwritten by the fifth atom.
  const InputAtom fourth = inat[0][3];
  DeleteInputAtom(2);
  EXPECT_EQ(4, ModelState.InputAtomCount);
  EXPECT_EQ(0, std::memcmp(&fourth, &inat[0][2], sizeof fourth));
  EXPECT_STREQ("O5", inat[0][3].Label);
  // Four atoms are left with indices 0 to 3, so 4 is just past the end and nothing is removed.
  DeleteInputAtom(4);   // past the last
  EXPECT_EQ(4, ModelState.InputAtomCount);
}

// ------------------------------------------------------------- navigation

TEST_F(InputAtomsTest, NextWithoutEditsAsksNothingAndNewOnTheLastAppends) {
  // A default state stands on atom 0 with nothing added.
  AtomDialogState state;
  EXPECT_TRUE(NextAtom(state, LoadAtomFields(0)));
  EXPECT_EQ(1, state.atom);
  // The selection in ModelState follows the atom on display.
  EXPECT_EQ(1, ModelState.SelectedItem);
  EXPECT_EQ(0, state.added);
  EXPECT_TRUE(PreviousAtom(state, LoadAtomFields(1)));
  EXPECT_EQ(0, state.atom);
  EXPECT_FALSE(PreviousAtom(state, LoadAtomFields(0))) << "nothing before the first";

  // Index 2 is the last of three atoms, where going on means appending a new one.
  state.atom = 2;
  EXPECT_TRUE(NextAtom(state, LoadAtomFields(2)));   // New
  EXPECT_EQ(4, ModelState.InputAtomCount);
  EXPECT_EQ(3, state.atom);
  EXPECT_EQ(1, state.added);
  // The new atom counts as unsaved from the start, so leaving it asks even when nothing was typed.
  EXPECT_TRUE(state.unsaved);
  EXPECT_EQ(-1, inat[0][3].OrtepType);
  // Titles count atoms from 1, so index 3 reads "no. 4".
  EXPECT_EQ("Add input atom (site) no. 4", AtomTitleLine(state.added != 0, state.atom));
  EXPECT_EQ("Revise input atom (site) no. 2", AtomTitleLine(false, 1));
}

TEST_F(InputAtomsTest, LeavingAnEditedAtomAsksAndStoresOnYesOnly) {
  for (Answer answer : {Answer::Yes, Answer::No}) {
    MakeAtoms(3, 3);
    AtomDialogState state;
    InputAtomFields shown = LoadAtomFields(0);
    // MakeAtoms leaves y at 0, so 0.5 is a clear edit, and 0 after the move shows that nothing was
    // stored.
    shown.xyz[1] = 0.5;
    seam.ExpectQuestion(kSaveAtom, "", MessageStyle::YesNo, answer);
    ASSERT_TRUE(NextAtom(state, shown));
    seam.VerifyDone();
    // The answer decides only about storing; the move to atom 1 takes place either way.
    EXPECT_DOUBLE_EQ(answer == Answer::Yes ? 0.5 : 0.0, inat[0][0].Position[1]);
    EXPECT_EQ(1, state.atom);
  }
}

TEST_F(InputAtomsTest, AnAppendedAtomIsDroppedUnlessStored) {
  struct Case {
    const char* name;
    Answer answer;   // Ok: asked nothing
    int count;
  };
  // Opened as Add on atom 4 (appended, added count 1), then Last.
  const Case cases[] = {{"No drops it", Answer::No, 3}, {"Yes keeps it", Answer::Yes, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeAtoms(3, 3);
    ASSERT_TRUE(AppendInputAtom());
    // The state in order: atom index 3, one atom added, and not saved yet.
    AtomDialogState state{3, 1, true};
    seam.ExpectQuestion(kSaveAtom, "", MessageStyle::YesNo, c.answer);
    // The fields are passed as loaded, so the question comes from the unsaved mark and not from an
    // edit.
    ASSERT_TRUE(PreviousAtom(state, LoadAtomFields(3)));
    seam.VerifyDone();
    EXPECT_EQ(c.count, ModelState.InputAtomCount);
    EXPECT_EQ(2, state.atom);
    // Stored or dropped, the atom is dealt with, and the count of added atoms returns to 0.
    EXPECT_EQ(0, state.added);
    EXPECT_FALSE(state.unsaved);
  }
  // Cancel drops it too.
  MakeAtoms(3, 3);
  ASSERT_TRUE(AppendInputAtom());
  CancelAtomDialog(AtomDialogState{3, 1, true});
  EXPECT_EQ(3, ModelState.InputAtomCount);
  // With nothing added, Cancel must not remove the last atom.
  CancelAtomDialog(AtomDialogState{2, 0, false});
  EXPECT_EQ(3, ModelState.InputAtomCount);
}

TEST_F(InputAtomsTest, AFailedGrowthLeavesTheDialogOnTheLastAtom) {
  AtomDialogState state{2, 0, false};
  kx::MalgenAllocator = [](std::size_t) -> void* { return nullptr; };
  // Two messages in this order: the allocator's own, then that of the step that wanted the new
  // atom.
  seam.ExpectMessage("** Failure of reallocation in malgen()", "Message");
  seam.ExpectMessage("New allocation for input atoms failed", "Message");
  InputAtomFields shown = LoadAtomFields(2);
  // An edit like this would normally bring up the save question. None is queued, so the growth
  // must be tried before asking, and its failure leaves x at 0.125 x 2 = 0.25.
  shown.xyz[0] = 0.9;
  EXPECT_FALSE(NextAtom(state, shown));
  EXPECT_EQ(2, state.atom);
  EXPECT_EQ(0, state.added);
  EXPECT_EQ(3, ModelState.InputAtomCount);
  EXPECT_DOUBLE_EQ(0.25, inat[0][2].Position[0]) << "nothing stored";
}

// ORTEP types 11 to 20 are kept as typed: nothing converts them.
TEST_F(InputAtomsTest, AnAtomOfType15GoesThroughReadoutSaveOpenAndExport) {
  SetFactoryDefaults();
  MakeAtoms(3, 3);
  kxtest::TempDir dir;
  InputAtomFields f = LoadAtomFields(0);
  f.ortep = 15;
  // Six different values, so that a swapped or lost term shows up after reading back.
  for (int k = 0; k < 6; ++k) f.terms[k] = 0.01 * (k + 1);
  StoreAtomFields(0, f);
  EXPECT_EQ("ORTEP 15", TemperatureFactorLine(0));
  EXPECT_FALSE(AtomListLine(0).empty());

  Structures[0].Cell[0] = Structures[0].Cell[1] = Structures[0].Cell[2] = 5;
  // Cell angles are in radians; this is 90 degrees for all three.
  Structures[0].Cell[3] = Structures[0].Cell[4] = Structures[0].Cell[5] = 3.1415927 / 2;
  Structures[0].CrystalSystem = 1;
  std::strcpy(Structures[0].HMSymbol, "P 1");
  std::strcpy(Structures[0].HallSymbol, "P 1");
  Structures[0].SymmetryOption = 1;
  Structures[0].LineCount = 1;
  std::strcpy(Structures[0].OperatorLines[0], "X,Y,Z");
  const std::string path = dir.File("t15.kxo");
  // WriteDataFile takes no path of its own here, so the target has to be set in ProgramState
  // first.
  std::strcpy(ProgramState.DataFilePath, path.c_str());
  ASSERT_TRUE(WriteDataFile());
  // Taken after the save and before the export, to show that writing a CIF leaves the atom as it
  // was.
  const InputAtom before = inat[0][0];
  seam.ExpectSaveFile(dir.File("t15.cif"));
  ModelState.CurrentSet = 0;
  WriteCifFile();
  seam.VerifyDone();
  EXPECT_EQ(0, std::memcmp(&before, &inat[0][0], sizeof before)) << "export changes nothing";
  const std::string cif = kxtest::ReadWholeFile(dir.File("t15.cif"));
  EXPECT_NE(std::string::npos, cif.find("O1"));
  // A question mark is the CIF sign for an unknown value.
  EXPECT_NE(std::string::npos, cif.find(" ? ")) << "no U for a type without a form\n" << cif;

  // Replaces the atoms with a single one of type 6, so the type 15 and the terms found below can
  // only come from the file.
  MakeAtoms(1, 1);
  ASSERT_EQ(1, rdfile(path.c_str()));
  EXPECT_EQ(15, inat[0][0].OrtepType);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(0.01 * (k + 1), inat[0][0].Aniso[k], 1e-6);
}

}  // namespace
