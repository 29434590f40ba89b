#include "data/SaveManager.h"

#include "engine/platform/Clock.h"

std::int64_t SaveManager::GetTimeStamp() { return engine::Clock::ToLocalMs(engine::Clock::NowUtcMs()); }

std::string SaveManager::KeepUnreadable(const std::string& storeKey, const std::string& text) {
    for (int n = 1;; ++n) {
        const std::string backup = storeKey + ".unreadable" + (n > 1 ? std::to_string(n) : "");
        const std::string held = engine::Prefs::GetString(backup, "");
        if (held.empty() || held == text || n >= 100) {
            if (held != text) engine::Prefs::SetString(backup, text);
            engine::Log::Error("SaveManager: the record under " + storeKey +
                               " cannot be read; starting from defaults, the text is kept under " + backup);
            return backup;
        }
    }
}
