// Running an outside program synchronously, without a shell.
#pragma once

#include <string>
#include <vector>

namespace kx {

enum class RunOutcome {
  Finished,    // the program ended by itself; exitStatus holds its status
  NotStarted,  // not found on PATH, not executable, or the input could not be opened
  Killed,      // ended by a signal
  TimedOut,    // still running at the time limit: it and its children were ended
};

struct RunResult {
  RunOutcome outcome = RunOutcome::NotStarted;
  int exitStatus = -1;
  bool Succeeded() const { return outcome == RunOutcome::Finished && exitStatus == 0; }
};

// Runs `program` (looked up on PATH when it holds no '/') with `arguments`
// in `folder`, with the file `inputPath` (relative to `folder` unless
// absolute) as its standard input and its standard output and error thrown
// away, and waits for it, at most `timeLimitSeconds`. The program gets a
// process group of its own, which is ended at the time limit. No shell sees
// any of the texts, and the caller's working folder never changes.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder, const std::string& inputPath,
                     double timeLimitSeconds);

}  // namespace kx
