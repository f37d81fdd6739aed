/*
 * Starts real programs and checks their output, exit code and end by kill; start only launches,
 * and output and exit code are read after poll has returned true.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <string>

#include "platform/core/ChildProcess.h"

namespace vv {
namespace {

// Spins without a pause until poll reports the end, so a child that never exits would hang the
// test.
std::string runToEnd(ChildProcess& child) {
    while (!child.poll()) {
    }
    return child.output();
}

TEST(ChildProcess, GathersTheOutputAndTheExitCodeOfAnArgumentList) {
    auto echo = ChildProcess::start({"/bin/echo", "one line; $HOME is not expanded"});
    ASSERT_TRUE(echo) << echo.reason();
    EXPECT_EQ(runToEnd(*echo), "one line; $HOME is not expanded\n");
    EXPECT_EQ(echo->exitCode(), 0);
    auto failing = ChildProcess::start({"/bin/sh", "-c", "exit 3"});
    ASSERT_TRUE(failing);
    runToEnd(*failing);
    EXPECT_EQ(failing->exitCode(), 3);
    // start succeeds even so; the failure shows up only as exit code 127, the shell's code for a
    // command not found.
    auto missing = ChildProcess::start({"/no/such/program"});
    ASSERT_TRUE(missing);
    runToEnd(*missing);
    EXPECT_EQ(missing->exitCode(), 127);
    EXPECT_FALSE(ChildProcess::start({}));
}

TEST(ChildProcess, KillEndsARunningChildByItsPid) {
    auto sleeper = ChildProcess::start({"/bin/sleep", "30"});
    ASSERT_TRUE(sleeper);
    const int pid = sleeper->pid();
    EXPECT_FALSE(sleeper->poll());
    sleeper->kill();
    EXPECT_TRUE(sleeper->poll());
    // Signal 0 only probes the pid, and an unreaped child would still answer it.
    EXPECT_NE(::kill(pid, 0), 0) << "the child is gone and reaped";
}

} // namespace
} // namespace vv
