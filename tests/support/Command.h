#pragma once
// Runs a shell command line to its end: its exit code (-1 when it did not exit) and what it
// wrote to standard output (add 2>&1 for standard error too).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vv::test {

struct Outcome {
    int code = -1;
    std::string output;
};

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
