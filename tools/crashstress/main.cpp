// velvane_crashstress: kills writers of the stores with SIGKILL at random moments and checks
// what each kill left behind, as a restart of the game would find it.
//   velvane_crashstress [--kills N] [--seed S] [--max-delay-us U] [--folder DIR]
// For each store (settings, credentials, level file) a forked child writes numbered records in
// a loop, noting in shared memory the number it is writing and the last one that returned; the
// parent kills it after a random delay of 0..U µs (default 30000), reopens the store and checks:
// it opens without a complaint, and every record read is whole and one that was written, either
// the last one that returned or the one in flight. Prints one line of figures per store and
// exits 1 when any kill left an unreadable store or a mixed record.
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "builder/levelfile/LevelFile.h"
#include "platform/core/Log.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/SettingsStore.h"

namespace fs = std::filesystem;
namespace levelfile = velvane::builder::levelfile;
using velvane::common::CustomLevel;

namespace {

// Written by the child, read by the parent after the kill.
struct Progress {
    std::atomic<long> writing{0};  // the record being written
    std::atomic<long> returned{0}; // the last record whose write returned
};

// Record n as text: "n:" then a run of one letter whose length depends on n, then ":n", so a
// torn or mixed value cannot pass for a whole one. Lengths reach 6 KB to span several pages.
std::string record(long n) {
    const auto length = static_cast<size_t>((n * 7919) % 6000);
    return std::to_string(n) + ":" + std::string(length, static_cast<char>('a' + n % 26)) + ":" + std::to_string(n);
}

// The number of a whole record, or nothing for a torn, mixed or foreign text.
std::optional<long> recordNumber(const std::string& text) {
    const size_t first = text.find(':');
    if (first == std::string::npos || first == 0) return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + first || n <= 0) return std::nullopt;
    if (text != record(n)) return std::nullopt;
    return n;
}

enum class Outcome { Empty, Old, New, Unreadable, Mixed };

struct Check {
    Outcome outcome;
    std::string detail; // what was wrong, for Unreadable and Mixed
    long record = 0;    // the record read, when it was whole
};

// Where a read record stands against what the writer reported.
Check place(std::optional<long> n, const Progress& progress) {
    const long writing = progress.writing, returned = progress.returned;
    if (!n) return {Outcome::Mixed, "a record that is not whole"};
    if (*n == returned) return {returned == 0 ? Outcome::Empty : Outcome::Old, "", *n};
    if (*n == writing) return {Outcome::New, "", *n};
    return {Outcome::Mixed, "record " + std::to_string(*n) + " read; last returned " + std::to_string(returned) +
                                ", in flight " + std::to_string(writing)};
}

// Each writer starts from what the store holds, as a restarted game does, and writes a record
// in two steps; a kill between them leaves the first step ahead by one, which the next writer
// writes again.
struct Store {
    const char* name;
    std::function<void(const fs::path&, Progress&)> writeForever; // runs in the child
    std::function<Check(const fs::path&, const Progress&)> check;  // runs in the parent
};

[[noreturn]] void stop(int code) { ::_exit(code); }

// Settings: the record and a counter, each its own commit, the record first; now and then a flush.
void writeSettings(const fs::path& folder, Progress& progress) {
    auto opened = vv::SettingsStore::open(folder);
    if (!opened) stop(3);
    vv::SettingsStore& store = *opened.store;
    for (long n = store.getInt("counter");;) {
        progress.writing = ++n;
        if (!store.setString("record", record(n)) || !store.setInt("counter", static_cast<int>(n))) stop(4);
        if (n % 25 == 0 && !store.flush()) stop(5);
        progress.returned = n;
    }
}

Check checkSettings(const fs::path& folder, const Progress& progress) {
    auto opened = vv::SettingsStore::open(folder);
    if (!opened) return {Outcome::Unreadable, opened.error};
    const long counter = opened.store->getInt("counter");
    const std::string text = opened.store->getString("record");
    if (counter == 0 && text.empty()) return place(0, progress);
    const std::optional<long> n = recordNumber(text);
    // The record is committed before the counter: it is the counter's or the next one.
    if (n && *n != counter && *n != counter + 1)
        return {Outcome::Mixed, "record " + std::to_string(*n) + " beside counter " + std::to_string(counter)};
    return place(n, progress);
}

// Credentials: two secrets, each set rewrites the whole encrypted file.
void writeCredentials(const fs::path& folder, Progress& progress) {
    auto opened = vv::CredentialStore::open(folder / "data", folder / "keys");
    if (!opened) stop(3);
    vv::CredentialStore& store = *opened.store;
    for (long n = recordNumber(store.get("token").value_or("")).value_or(0);;) {
        progress.writing = ++n;
        if (!store.set("password", record(n)) || !store.set("token", record(n))) stop(4);
        progress.returned = n;
    }
}

Check checkCredentials(const fs::path& folder, const Progress& progress) {
    auto opened = vv::CredentialStore::open(folder / "data", folder / "keys");
    if (!opened) return {Outcome::Unreadable, opened.error};
    const auto password = opened.store->get("password");
    const auto token = opened.store->get("token");
    if (!password && !token) return place(0, progress);
    const std::optional<long> n = recordNumber(password.value_or(""));
    const std::optional<long> t = recordNumber(token.value_or(""));
    // The token follows the password: it is the password's record or the one before.
    const bool tokenFits = token ? t && (*t == *n || *t == *n - 1) : *n == 1;
    if (n && !tokenFits) return {Outcome::Mixed, "token beside password " + std::to_string(*n)};
    return place(n, progress);
}

CustomLevel level(long n) {
    CustomLevel result("stress", record(n), "24/12/2026", static_cast<float>(n), static_cast<int>(n % 7), 0, {});
    for (long i = 0; i < n % 40 + 1; ++i)
        result.modules.emplace_back("m" + std::to_string(n), vv::Vector3{static_cast<float>(i), 0, 0},
                                    vv::Vector3{0, 90, 0}, vv::Vector3{1, 1, 1});
    result.AmountModules = static_cast<int>(result.modules.size());
    return result;
}

void writeLevels(const fs::path& folder, Progress& progress) {
    const fs::path path = levelfile::slotFile(folder, 1);
    const auto stored = levelfile::readFile(path);
    for (long n = stored ? recordNumber(stored->LevelName).value_or(0) : 0;;) {
        progress.writing = ++n;
        if (!levelfile::writeFile(path, level(n))) stop(4);
        progress.returned = n;
    }
}

Check checkLevels(const fs::path& folder, const Progress& progress) {
    const fs::path path = levelfile::slotFile(folder, 1);
    std::error_code ec;
    if (!fs::exists(path, ec)) return place(0, progress);
    const auto read = levelfile::readFile(path);
    if (!read) return {Outcome::Unreadable, read.reason()};
    const std::optional<long> n = recordNumber(read->LevelName);
    if (n && levelfile::toJson(*read) != levelfile::toJson(level(*n)))
        return {Outcome::Mixed, "level " + std::to_string(*n) + " with modules of another"};
    return place(n, progress);
}

struct Options {
    int kills = 1000;
    unsigned seed = static_cast<unsigned>(std::random_device{}());
    int maxDelayMicros = 30000;
    fs::path folder;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const char* value = argv[i + 1];
        if (flag == "--kills") options.kills = std::atoi(value);
        else if (flag == "--seed") options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        else if (flag == "--max-delay-us") options.maxDelayMicros = std::atoi(value);
        else if (flag == "--folder") options.folder = value;
        else return false;
    }
    return argc % 2 == 1 && options.kills > 0 && options.maxDelayMicros >= 0;
}

// A store its opener found unusable and moved aside.
bool movedAside(const fs::path& file) { return file.filename().string().find(".corrupt") != std::string::npos; }

struct Tally {
    int counts[5] = {};
    std::vector<std::string> findings;
    double seconds = 0;
};

Tally stress(const Store& store, const Options& options, Progress& progress, std::mt19937& random) {
    Tally tally;
    const fs::path folder = options.folder / store.name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    progress.writing = progress.returned = 0;
    std::uniform_int_distribution<int> delay(0, options.maxDelayMicros);
    const auto start = std::chrono::steady_clock::now();
    for (int kill = 0; kill < options.kills; ++kill) {
        const pid_t child = ::fork();
        if (child < 0) {
            tally.findings.push_back("fork failed");
            break;
        }
        if (child == 0) {
            store.writeForever(folder, progress);
            stop(6);
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (!WIFSIGNALED(status)) tally.findings.push_back("kill " + std::to_string(kill) + ": the writer stopped on its own, code " + std::to_string(WEXITSTATUS(status)));

        vv::LogCapture capture;
        const Check check = store.check(folder, progress);
        ++tally.counts[static_cast<int>(check.outcome)];
        // What was read is what the next writer starts from.
        progress.writing = progress.returned = check.record;
        if (!check.detail.empty()) tally.findings.push_back("kill " + std::to_string(kill) + ": " + check.detail);
        for (const vv::LogLine& line : capture.lines()) tally.findings.push_back("kill " + std::to_string(kill) + " logged: " + line.text);
    }
    tally.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (movedAside(entry.path())) tally.findings.push_back("moved aside: " + entry.path().string());
    if (progress.returned < options.kills / 10)
        tally.findings.push_back("only " + std::to_string(progress.returned.load()) + " records returned; the kills came too early");
    return tally;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: velvane_crashstress [--kills N] [--seed S] [--max-delay-us U] [--folder DIR]\n");
        return 2;
    }
    const bool ownFolder = options.folder.empty();
    if (ownFolder) {
        std::string pattern = (fs::temp_directory_path() / "velvane-crashstress-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return 2;
        options.folder = pattern;
    }
    vv::log::setEchoToStdout(false);
    void* shared = ::mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) return 2;
    Progress* progress = new (shared) Progress;
    std::mt19937 random(options.seed);

    const Store stores[] = {{"settings", writeSettings, checkSettings},
                            {"credentials", writeCredentials, checkCredentials},
                            {"levelfile", writeLevels, checkLevels}};
    std::printf("seed %u, %d kills per store, delays 0..%d us\n", options.seed, options.kills, options.maxDelayMicros);
    std::printf("%-12s %6s %6s %6s %6s %10s %6s %9s %8s\n", "store", "kills", "empty", "old", "new", "unreadable",
                "mixed", "records", "seconds");
    bool clean = true;
    for (const Store& store : stores) {
        const Tally tally = stress(store, options, *progress, random);
        const int* c = tally.counts;
        std::printf("%-12s %6d %6d %6d %6d %10d %6d %9ld %8.1f\n", store.name, options.kills, c[0], c[1], c[2], c[3],
                    c[4], progress->returned.load(), tally.seconds);
        for (const std::string& finding : tally.findings) std::printf("  %s: %s\n", store.name, finding.c_str());
        clean = clean && tally.findings.empty() && c[3] == 0 && c[4] == 0;
        std::fflush(stdout);
    }
    if (ownFolder) fs::remove_all(options.folder);
    std::printf("%s\n", clean ? "every store readable, every record whole" : "FAILED");
    return clean ? 0 : 1;
}
