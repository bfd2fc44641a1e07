// The one list of the resets of the program's global records.
//
// Each file that defines a global record registers, beside the definition,
// the function that puts it back to its state at load:
//
//   namespace { void ResetThings() { ... } const kx::GlobalReset reset(ResetThings); }
//
// A layer registers its own records, so no lower layer names a higher one;
// a program (the tests) that links a record links its reset with it.
// ResetRegisteredGlobals walks the whole list.
#pragma once

namespace kx {

using GlobalResetFunction = void (*)();

// Adds a reset to the list; a function already in the list stays there once.
void RegisterGlobalReset(GlobalResetFunction reset);

// Calls every registered reset, in the order of registration.
void ResetRegisteredGlobals();

// Registers its function when constructed (at load, for a file-scope object).
class GlobalReset {
 public:
  explicit GlobalReset(GlobalResetFunction reset) { RegisterGlobalReset(reset); }
};

}  // namespace kx
