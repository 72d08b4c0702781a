// RunProgram: the exit status as the program ended, its two outputs apart, and its arguments handed over
// exactly as given, with no shell in between.
#include <gtest/gtest.h>

#include "tests/support/run_program.h"

namespace {

TEST(RunProgram, KeepsStandardOutputAndErrorApartAndReturnsTheExitStatus) {
    const ProgramRun run = RunProgram({"sh", "-c", "printf out; printf err >&2; exit 3"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "out");
    EXPECT_EQ(run.err, "err");
}

TEST(RunProgram, HandsEachArgumentOverWholeWithoutAShell) {
    const ProgramRun run = RunProgram({"printf", "[%s]", "a b;c", "$HOME", "x > y"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "[a b;c][$HOME][x > y]");
    EXPECT_EQ(run.err, "");
}

// Much more than a pipe holds on both outputs at once: neither side may wait for the other.
TEST(RunProgram, CollectsLargeOutputsOnBothStreams) {
    const ProgramRun run =
        RunProgram({"sh", "-c",
                    "i=0; while [ $i -lt 4000 ]; do echo 0123456789abcdef; echo e >&2; i=$((i+1)); "
                    "done"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.size(), 4000u * 17);
    EXPECT_EQ(run.err.size(), 4000u * 2);
}

TEST(RunProgram, DecodesHowTheProgramEnded) {
    EXPECT_EQ(RunProgram({"sh", "-c", "kill -TERM $$"}).status, 128 + 15);
    EXPECT_EQ(RunProgram({"/nonexistent/program"}).status, 127);
    EXPECT_EQ(RunProgram({"cat"}).status, 0) << "standard input is empty, so cat ends at once";
}

// More than a socket buffer holds goes in while as much comes out; a program that reads none of it still ends
// normally and takes no signal to this process with it.
TEST(RunProgram, FeedsTheGivenTextToStandardInput) {
    const std::string text(300000, 'x');
    const ProgramRun echoed = RunProgram({"cat"}, std::chrono::seconds(60), text + "\nlast");
    EXPECT_EQ(echoed.status, 0);
    EXPECT_EQ(echoed.out, text + "\nlast");
    const ProgramRun ignored = RunProgram({"sh", "-c", "exit 4"}, std::chrono::seconds(60), text);
    EXPECT_EQ(ignored.status, 4);
    EXPECT_EQ(RunProgram({"wc", "-c"}, std::chrono::seconds(60), std::string()).out, "0\n");
}

TEST(RunProgram, KillsAProgramThatOutlivesItsTimeLimit) {
    const ProgramRun run =
        RunProgram({"sh", "-c", "echo started; exec sleep 60"}, std::chrono::milliseconds(200));
    EXPECT_TRUE(run.timedOut);
    EXPECT_EQ(run.status, 128 + 9);
    EXPECT_EQ(run.out, "started\n") << "what it wrote before the limit is kept";
    EXPECT_FALSE(RunProgram({"true"}).timedOut);
}

} // namespace
