/*
 * Sends each log line to the registered captures and then, if level and switch allow, to the
 * console. One process-wide state holds the captures, the per-level counts and the console
 * settings, all guarded by a single mutex. A capture adds itself on construction and removes
 * itself on destruction, and guards its own entries with a second mutex. Write takes the state
 * mutex first and the capture's second; code holding a capture's mutex must therefore not log.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<LogCapture*> captures;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    // Indexed by the numeric value of LogLevel, so a new level needs a larger array.
    std::uint64_t counts[3] = {0, 0, 0};
};

LogState& State() {
    // Built on first use, so logging also works from the constructors of other static objects.
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    ++s.counts[static_cast<int>(level)];
    // Captures and counts come before the console filter, so a line hidden from the console is
    // still recorded and counted.
    for (LogCapture* c : s.captures) c->Add(level, text);
    if (!s.consoleEnabled || level < s.consoleLevel) return;
    switch (level) {
        case LogLevel::Info:
            // A string_view need not end in a zero byte, so the length is passed explicitly.
            std::fprintf(stdout, "%.*s\n", static_cast<int>(text.size()), text.data());
            std::fflush(stdout);
            break;
        case LogLevel::Warning:
            std::fprintf(stderr, "warning: %.*s\n", static_cast<int>(text.size()), text.data());
            break;
        case LogLevel::Error:
            std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
            break;
    }
}

std::uint64_t Log::Count(LogLevel level) {
    std::lock_guard lock(State().mutex);
    return State().counts[static_cast<int>(level)];
}

void Log::SetConsoleLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().consoleLevel = level;
}

void Log::SetConsoleEnabled(bool enabled) {
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    // Taking the state mutex makes destruction wait for a Write in progress, which could otherwise
    // add to a dead capture.
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

void LogCapture::Add(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back({level, std::string(text)});
}

std::vector<LogEntry> LogCapture::Entries() const {
    // Returns a copy made under the lock, so the caller can walk it while other threads keep
    // logging.
    std::lock_guard lock(mutex_);
    return entries_;
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.text == text; }));
}

int LogCapture::Count(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text == text;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    // An empty fragment matches any entry, but the result is still false when nothing was
    // recorded.
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(fragment) != std::string::npos;
    });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace engine
