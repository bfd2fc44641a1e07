// The space group of a transformed cell found by the outside program
// FINDSYM: its input file, its log and the step of a full-unit-cell cycle
// that runs it.
#pragma once

#include <cstdint>
#include <cstdio>

struct InputAtom;
struct StructureRecord;
struct UnitCellAtom;

// What the step works on: the new cell's atoms, the source atoms they came
// from (an entry's InputAtom numbers them from 1), and the result array with
// its room and count.
struct FindsymCycle {
  StructureRecord* record = nullptr;      // the transformed structure, CurrentSet's
  const UnitCellAtom* cellAtoms = nullptr;
  int32_t cellCount = 0;
  const InputAtom* sources = nullptr;
  int32_t sourceCount = 0;
  InputAtom* unique = nullptr;            // receives the atoms of the log
  int32_t uniqueCapacity = 0;
  int32_t* uniqueCount = nullptr;
  std::FILE* listing = nullptr;           // may be null
  double tolerance = 2e-05;
  double timeLimitSeconds = 120.0;
};

// Writes "findsym.in" for the cycle's record and new-cell atoms.
void WriteFindsymInput(std::FILE* file, const FindsymCycle& cycle);

// Reads "findsym.log": every line goes to the listing; the space group,
// origin shift, cell and one atom per Wyckoff position go into the record
// and the result array. Unreadable lines are reported and passed over.
void ReadFindsymLog(std::FILE* log, const FindsymCycle& cycle);

// The whole step: writes "findsym.in" in a private temporary folder, runs
// "findsym" (found on PATH) there on it, reads "findsym.log" and builds the
// space group it names. False when the transformation must end ("File open
// failed", "Execution of FINDSYM failed", "findsym.log file not found").
bool RunFindsymStep(const FindsymCycle& cycle);
