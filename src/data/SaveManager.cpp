/*
 * Helps SaveManager load records: LogHead shortens a text for the log, and KeepUnreadable copies a
 * text that did not load fully to a backup key, out of reach of the next save.
 */
#include "data/SaveManager.h"

#include "engine/platform/Clock.h"

std::int64_t SaveManager::GetTimeStamp() { return engine::Clock::ToLocalMs(engine::Clock::NowUtcMs()); }

std::string SaveManager::LogHead(const std::string& text) {
    constexpr std::size_t kHead = 200;
    if (text.size() <= kHead) return text;
    // If bytes 199 to 201 form one character, the cut moves back from 200 to 199.
    std::size_t cut = kHead;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole UTF-8 characters
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string SaveManager::KeepUnreadable(const std::string& storeKey, const std::string& text, const std::string& what) {
    for (int n = 1;; ++n) {
        const std::string backup = storeKey + ".unreadable" + (n > 1 ? std::to_string(n) : "");
        const std::string held = engine::Prefs::GetString(backup, "");
        // Finding the same text ends the search without a write, so a bad record loaded repeatedly
        // takes one key. The limit ends the loop: the hundredth key is overwritten if it holds
        // another text.
        if (held.empty() || held == text || n >= 100) {
            if (held != text) engine::Prefs::SetString(backup, text);
            engine::Log::Error("SaveManager: the record under " + storeKey + " " + what + "; the text is kept under " +
                               backup);
            return backup;
        }
    }
}
