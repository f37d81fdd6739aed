/*
 * Passes each log line to standard output and to the registered sinks. One process-wide state
 * holds the sink list, the id counter and the echo switch, and a mutex guards every access to it.
 * LogCapture is built on the same calls: it adds a sink on construction and removes it on
 * destruction.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace vv {
namespace {

struct SinkEntry {
    int id;
    log::Sink sink;
};

// Engines on several threads log at once: the state is read and changed under the lock, the
// sinks are called outside it.
struct LogState {
    std::mutex lock;
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
};

LogState& state() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState s;
    return s;
}

} // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    LogLine line{level, std::string(text)};
    std::vector<SinkEntry> sinks;
    {
        const std::lock_guard hold(s.lock);
        if (s.echo) {
            std::fwrite(line.text.data(), 1, line.text.size(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
        }
        // A sink may remove itself while being called; iterate over a copy.
        sinks = s.sinks;
    }
    for (const SinkEntry& entry : sinks) entry.sink(line);
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

int addSink(Sink sink) {
    LogState& s = state();
    const std::lock_guard hold(s.lock);
    const int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeSink(int id) {
    const std::lock_guard hold(state().lock);
    auto& sinks = state().sinks;
    // An unknown or already removed id matches nothing and is ignored.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                sinks.end());
}

void setEchoToStdout(bool echo) {
    const std::lock_guard hold(state().lock);
    state().echo = echo;
}

} // namespace log

// The sink keeps this, so a capture must stay at one address.
LogCapture::LogCapture() : m_sinkId(log::addSink([this](const LogLine& line) { m_lines.push_back(line); })) {}

LogCapture::~LogCapture() { log::removeSink(m_sinkId); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines, not occurrences: "aa" counts once for "a". An empty fragment matches every line.
int LogCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [fragment](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

} // namespace vv
