#pragma once
// Runs a shell command line to its end: its exit code (-1 when it did not exit) and what it
// wrote to standard output (add 2>&1 for standard error too). startCommand() starts one that
// runs on (a server), its standard output to read as it comes.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace vv::test {

struct Outcome {
    int code = -1;
    std::string output;
};

struct Started {
    pid_t pid = -1;
    FILE* out = nullptr; // null when it could not start
};

inline Started startCommand(const std::string& command) {
    Started s;
    int out[2];
    if (::pipe(out) != 0) return s;
    s.pid = ::fork();
    if (s.pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    s.out = s.pid > 0 ? ::fdopen(out[0], "r") : nullptr;
    return s;
}

inline Outcome runCommand(const std::string& command) {
    Outcome r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) r.output.append(buffer, n);
    const int status = ::pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace vv::test
