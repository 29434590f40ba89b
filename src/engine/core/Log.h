#pragma once
// One logger for the whole process: console sink plus any number of capture sinks (tests).
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Lines written at this level since the process started (a run's exit status can rest on it).
    static std::uint64_t Count(LogLevel level);

    // Console output below this level is dropped (captures still see everything).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
};

// Records every line written while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Lines equal to text (any level unless one is given).
    int Count(std::string_view text) const;
    int Count(std::string_view text, LogLevel level) const;
    // Lines containing the fragment.
    bool Contains(std::string_view fragment) const;
    bool Contains(std::string_view fragment, LogLevel level) const;
    void Clear();

private:
    friend class Log;
    void Add(LogLevel level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace engine
