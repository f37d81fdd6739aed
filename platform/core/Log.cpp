#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace vv {
namespace {

struct SinkEntry {
    int id;
    log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool echo = true;
};

LogState& state() {
    static LogState s;
    return s;
}

} // namespace

namespace log {

void write(LogLevel level, std::string_view text) {
    LogState& s = state();
    LogLine line{level, std::string(text)};
    if (s.echo) {
        std::fwrite(line.text.data(), 1, line.text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    // A sink may remove itself while being called; iterate over a copy.
    const std::vector<SinkEntry> sinks = s.sinks;
    for (const SinkEntry& entry : sinks) entry.sink(line);
}

void info(std::string_view text) { write(LogLevel::Info, text); }
void warning(std::string_view text) { write(LogLevel::Warning, text); }
void error(std::string_view text) { write(LogLevel::Error, text); }

int addSink(Sink sink) {
    LogState& s = state();
    const int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void removeSink(int id) {
    auto& sinks = state().sinks;
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                sinks.end());
}

void setEchoToStdout(bool echo) { state().echo = echo; }

} // namespace log

LogCapture::LogCapture() : m_sinkId(log::addSink([this](const LogLine& line) { m_lines.push_back(line); })) {}

LogCapture::~LogCapture() { log::removeSink(m_sinkId); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

int LogCapture::count(std::string_view fragment) const {
    return static_cast<int>(std::count_if(m_lines.begin(), m_lines.end(), [fragment](const LogLine& line) {
        return line.text.find(fragment) != std::string::npos;
    }));
}

} // namespace vv
