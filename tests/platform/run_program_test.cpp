/*
 * Runs small shell scripts through kx::RunProgram and checks the result it returns and the files
 * the scripts leave behind. Each test writes its script into one temporary folder, which the
 * fixture has put at the front of PATH, and runs it in a second one. The scripts write to relative
 * names, so finding their output in the second folder also shows where they ran. PATH is put back
 * after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/run_program.h"
#include "tests/support/kx_test.h"

namespace {

// Stand-in programs in a folder put first on PATH.
class RunProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (bin.path() + ":" + savedPath_).c_str(), 1);
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    before_ = here;
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    EXPECT_EQ(before_, here);  // the caller's working folder never changes
  }
  // Written files are not executable by themselves, so the mode is set here; the first line lets
  // the system start the script by its bare name.
  void StandIn(const std::string& name, const std::string& script) {
    const std::string path = bin.Write(name, "#!/bin/sh\n" + script);
    chmod(path.c_str(), 0755);
  }
  kxtest::TempDir bin;
  kxtest::TempDir work;

 private:
  std::string savedPath_;
  std::string before_;
};

TEST_F(RunProgramTest, TheProgramRunsInTheFolderWithTheFileAsItsInput) {
  StandIn("copier", "cat > copied.txt\npwd > where.txt\n");
  // A shell that expanded this text would create the file "injected", which the last check looks
  // for.
  work.Write("in.txt", "line one\n$(touch injected)\n");
  const kx::RunResult r = kx::RunProgram("copier", {}, work.path(), "in.txt", 10);
  EXPECT_TRUE(r.Succeeded());
  EXPECT_EQ("line one\n$(touch injected)\n", kxtest::ReadWholeFile(work.File("copied.txt")));
  EXPECT_EQ(work.path() + "\n", kxtest::ReadWholeFile(work.File("where.txt")));
  EXPECT_NE(0, access(work.File("injected").c_str(), F_OK));
}

TEST_F(RunProgramTest, ArgumentsReachTheProgramUntouched) {
  // printf repeats its format for each argument, so every argument ends in one bar. Splitting "a
  // b" or expanding the star would change the text.
  StandIn("echoer", "printf '%s|' \"$@\" > args.txt\n");
  EXPECT_TRUE(kx::RunProgram("echoer", {"a b", ";rm -rf x", "*"}, work.path(), "", 10).Succeeded());
  EXPECT_EQ("a b|;rm -rf x|*|", kxtest::ReadWholeFile(work.File("args.txt")));
}

TEST_F(RunProgramTest, ExitStatusMissingProgramsAndMissingInputAreTold) {
  StandIn("fails", "exit 3\n");
  work.Write("in.txt", "");
  kx::RunResult r = kx::RunProgram("fails", {}, work.path(), "in.txt", 10);
  EXPECT_EQ(kx::RunOutcome::Finished, r.outcome);
  EXPECT_EQ(3, r.exitStatus);
  EXPECT_FALSE(r.Succeeded());
  r = kx::RunProgram("no-such-program-kx", {}, work.path(), "in.txt", 10);
  EXPECT_EQ(kx::RunOutcome::NotStarted, r.outcome);
  // The program exists here and would exit with 3, so NotStarted can only come from the missing
  // input file.
  r = kx::RunProgram("fails", {}, work.path(), "missing.txt", 10);
  EXPECT_EQ(kx::RunOutcome::NotStarted, r.outcome);
}

TEST_F(RunProgramTest, AProgramThatNeverEndsIsEndedAtTheLimit) {
  // The background sleep outlives the half-second limit by far; a call that waited for it would
  // break the 5 second bound below, which otherwise leaves room for a slow machine.
  StandIn("forever", "sleep 60 &\nwhile true; do sleep 1; done\n");
  const auto start = std::chrono::steady_clock::now();
  const kx::RunResult r = kx::RunProgram("forever", {}, work.path(), "", 0.5);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(kx::RunOutcome::TimedOut, r.outcome);
  EXPECT_LT(seconds, 5.0);
}

}  // namespace
