/*
 * Starts a program with its input already open, then polls for its end until a deadline and turns
 * the wait status into a RunResult. Returns made before the spawn succeeds leave the outcome at
 * its default, NotStarted. A child that ends and one that is killed at the limit are both reaped
 * here, so neither stays behind as a zombie.
 */
#include "platform/run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace kx {

namespace {

// The monotonic clock keeps the limit true when the system's time of day is changed during a run.
double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

RunResult ResultOf(int status) {
  RunResult result;
  if (WIFEXITED(status)) {
    result.outcome = RunOutcome::Finished;
    result.exitStatus = WEXITSTATUS(status);
  } else {
    result.outcome = RunOutcome::Killed;
  }
  return result;
}

}  // namespace

RunResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& folder, const std::string& inputPath,
                     double timeLimitSeconds) {
  RunResult result;
  if (program.empty()) return result;
  // The input is opened here, relative to the folder, so that a missing
  // input is told apart from a program that fails.
  const std::string input =
      (inputPath.empty() || inputPath[0] == '/') ? inputPath : folder + "/" + inputPath;
  const int inputFd = input.empty() ? open("/dev/null", O_RDONLY | O_CLOEXEC)
                                    : open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (inputFd < 0) return result;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attributes);
  // The duplicate loses the close-on-exec flag, so the child keeps standard input while the
  // original descriptor closes.
  posix_spawn_file_actions_adddup2(&actions, inputFd, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                            POSIX_SPAWN_SETSIGDEF);
  // Group 0 makes the child the leader of a new group numbered by its own pid; kill(-pid) below
  // depends on that.
  posix_spawnattr_setpgroup(&attributes, 0);
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  // The child starts with no signal blocked and default handling, whatever the caller has set.
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(),
                                   environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  close(inputFd);
  if (spawned != 0) return result;

  const double deadline = Now() + timeLimitSeconds;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return ResultOf(status);
    if (done < 0 && errno != EINTR) return result;
    // Tested after the wait, so a program that ended during the last pause still counts as
    // finished.
    if (Now() >= deadline) {
      kill(-pid, SIGKILL);
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      result.outcome = RunOutcome::TimedOut;
      return result;
    }
    const timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace kx
