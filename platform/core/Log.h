#pragma once
// The engine log: plain text lines with a level. Lines the game writes are part of its
// behaviour and tests read them, so each line is kept verbatim. Sinks receive every line:
// standard output and a log file (set up by the app) and captures (tests, the scripted player).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vv {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

void info(std::string_view text);
void warning(std::string_view text);
void error(std::string_view text);
void write(LogLevel level, std::string_view text);

using Sink = std::function<void(const LogLine&)>;
// Returns an id for removeSink. Sinks are called on the thread that logs (the main thread).
int addSink(Sink sink);
void removeSink(int id);
// Echo of each line to standard output; on by default.
void setEchoToStdout(bool echo);

} // namespace log

// Records every line written while it lives; for tests and the scripted player.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return m_lines; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    int m_sinkId;
};

} // namespace vv
