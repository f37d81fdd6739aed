// The command line: the input is the arguments, split at NUL bytes. Any line is understood
// or refused with a reason, and the options of an understood line, spelled out again as
// flags by commandLineArgs, read as the same options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/Check.h"

using namespace velvane::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    if (size > 0) args.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back().push_back(static_cast<char>(data[i]));
    }
    const ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) return 0;
    const ParseResult again = parseCommandLine(commandLineArgs(parsed.options));
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(again.options == parsed.options);
    return 0;
}
