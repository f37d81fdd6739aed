// The crash note reaches standard error however the process dies, and a cleared note says
// nothing. Under the sanitizer build the fault goes on to the sanitizer's own report.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include "app/CrashNote.h"

namespace note = velvane::app::crashnote;

namespace {

void fault() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
}

[[noreturn]] void throwSomething() { throw std::runtime_error("nobody catches this"); }
// The test framework would catch it on the way out.
void uncaught() noexcept { throwSomething(); }

void sendSegv() { std::raise(SIGSEGV); }

TEST(CrashNoteDeathTest, TheNoteIsWrittenBeforeTheProcessDies) {
    struct Case {
        const char* note;
        void (*die)();
        const char* said;
    };
    for (const Case c : {Case{"monkey: died at action 12 of seed 7", fault, "monkey: died at action 12 of seed 7"},
                         Case{"aborted at step 3", std::abort, "aborted at step 3"},
                         Case{"threw at step 4", uncaught, "nobody catches this(.|\n)*threw at step 4"},
                         Case{"killed at step 5", sendSegv, "killed at step 5"}}) {
        EXPECT_DEATH(
            {
                note::set("an older note");
                note::set(c.note);
                c.die();
            },
            c.said);
    }
}

TEST(CrashNoteDeathTest, ACrashAfterTheNoteWasClearedSaysNothingOfIt) {
    EXPECT_DEATH(
        {
            note::set("stale");
            note::clear();
            std::abort();
        },
        "^$");
}

} // namespace
