#include "app/CrashNote.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <iterator>

// Declared weak: present only in sanitizer builds, where it runs the callback after a report.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace velvane::app::crashnote {
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr size_t kCapacity = 512;

// Two buffers, so a handler never reads one half written: the live one is switched after a copy.
char g_notes[2][kCapacity];
std::atomic<int> g_live{-1}; // -1: nothing to say
std::atomic<bool> g_written{false};
struct sigaction g_previous[std::size(kFatalSignals)];
bool g_installed = false;

void writeNote() {
    const int live = g_live.load();
    if (live < 0 || g_written.exchange(true)) return;
    const char* note = g_notes[live];
    ssize_t ignored = ::write(STDERR_FILENO, note, std::strlen(note));
    ignored = ::write(STDERR_FILENO, "\n", 1);
    (void)ignored;
}

void onFatalSignal(int signal, siginfo_t* info, void*) {
    writeNote();
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == signal) ::sigaction(signal, &g_previous[i], nullptr);
    // A fault comes back when the instruction runs again, now to the previous handler; a
    // signal that was sent (abort, kill) has to be sent again.
    if (info->si_code <= 0) ::raise(signal);
}

void install() {
    if (g_installed) return;
    g_installed = true;
    // Room to run on when the stack itself overflowed, unless a sanitizer already gave some.
    static char alternate[64 * 1024];
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t stack{};
        stack.ss_sp = alternate;
        stack.ss_size = sizeof alternate;
        ::sigaltstack(&stack, nullptr);
    }
    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < std::size(kFatalSignals); ++i) ::sigaction(kFatalSignals[i], &action, &g_previous[i]);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(writeNote);
    // GCC keeps the undefined-behaviour runtime apart, with its own list of death callbacks.
    if (void* ubsan = ::dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD))
        if (void* setter = ::dlsym(ubsan, "__sanitizer_set_death_callback"))
            reinterpret_cast<void (*)(void (*)(void))>(setter)(writeNote);
}

} // namespace

void set(std::string_view text) {
    install();
    const int next = g_live.load() == 0 ? 1 : 0;
    const size_t length = std::min(text.size(), kCapacity - 1);
    std::memcpy(g_notes[next], text.data(), length);
    g_notes[next][length] = '\0';
    g_live.store(next);
}

void clear() { g_live.store(-1); }

} // namespace velvane::app::crashnote
