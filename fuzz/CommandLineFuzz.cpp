// The command line: the input is the arguments, split at NUL bytes. Any line is understood
// or refused with a reason, and the options of an understood line, spelled out again as
// flags, read as the same options.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "fuzz/Check.h"

using namespace velvane::app;

namespace {

std::vector<std::string> spell(const CommandLine& o) {
    std::vector<std::string> args;
    if (o.help) args.push_back("--help");
    if (o.headless) args.push_back("--headless");
    const std::pair<const char*, const std::string*> texts[] = {{"--script", &o.script},   {"--data-dir", &o.dataDir},
                                                                {"--cache-dir", &o.cacheDir}, {"--config", &o.config},
                                                                {"--clock", &o.clock},     {"--scene", &o.scene},
                                                                {"--log", &o.logFile}};
    for (const auto& [flag, value] : texts)
        if (!value->empty()) args.insert(args.end(), {flag, *value});
    if (o.seed) args.insert(args.end(), {"--seed", std::to_string(*o.seed)});
    if (o.level) args.insert(args.end(), {"--level", std::to_string(*o.level)});
    args.insert(args.end(), {"--size", std::to_string(o.width) + "x" + std::to_string(o.height)});
    return args;
}

} // namespace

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
    const ParseResult again = parseCommandLine(spell(parsed.options));
    FUZZ_CHECK(again.error.empty());
    FUZZ_CHECK(again.options == parsed.options);
    return 0;
}
