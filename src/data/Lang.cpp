/*
 * Chooses the game's language, loads its texts from a CSV file on first use and looks them up by
 * key. Tr asks Language for the current code and passes it to TrIn, which gets the cached table
 * from TableOf and fills in the arguments. SetLanguage stores the new choice before it calls the
 * subscribers, so they already read texts in the new language.
 */
#include "data/Lang.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "data/CsvTable.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Prefs.h"

using VellUtils::EasyCSV::CsvTable;

namespace {
bool Known(std::string_view code) {
    return std::find(std::begin(Lang::kLanguages), std::end(Lang::kLanguages), code) != std::end(Lang::kLanguages);
}

// Marks are numbered from 0: "{0} of {1}" with 2 and 5 gives "2 of 5". The search resumes after
// the inserted text, so an argument containing its own mark can't loop for ever. Marks without an
// argument stay visible.
std::string Format(std::string text, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + args[i].size()))
            text.replace(at, mark.size(), args[i]);
    }
    return text;
}
}  // namespace

// Only the first two letters count, in either case: zh_CN.UTF-8 gives Chinese, while an empty
// locale gives English.
std::string Lang::LanguageOfLocale(std::string_view locale) {
    return locale.size() >= 2 && (locale[0] == 'z' || locale[0] == 'Z') && (locale[1] == 'h' || locale[1] == 'H')
               ? kChinese
               : kEnglish;
}

// Variables that are set but empty are skipped, and SDL is asked only when none has a value. The
// result may be empty.
std::string Lang::SystemLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    std::string locale;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // Copied before SDL_free releases the list.
        if (list[0].language) locale = list[0].language;
        SDL_free(list);
    }
    return locale;
}

// Settled once and then cached: the stored choice if it is known, otherwise the system's.
const std::string& Lang::Language() {
    if (!language_.empty()) return language_;
    const std::string stored = engine::Prefs::GetString(kLanguageKey, "");
    if (Known(stored)) {
        language_ = stored;
        return language_;
    }
    if (!stored.empty()) engine::Log::Warning("Lang: stored language \"" + stored + "\" is unknown; the system's is used");
    const std::string locale = SystemLocale();
    language_ = LanguageOfLocale(locale);
    engine::Log::Info("Lang: language " + language_ + " from the system locale \"" + locale + "\"");
    // Storing the detected language makes it stick, so a later change of system locale doesn't
    // switch the game.
    engine::Prefs::SetString(kLanguageKey, language_);
    return language_;
}

bool Lang::SetLanguage(std::string_view code) {
    if (!Known(code)) {
        engine::Log::Warning("Lang: no language \"" + std::string(code) + "\"");
        return false;
    }
    language_ = std::string(code);
    engine::Prefs::SetString(kLanguageKey, language_);
    // Over a copy: a subscriber may unsubscribe itself or others while it redraws.
    const auto subscribers = subscribers_;
    for (const auto& [id, fn] : subscribers) {
        // Skips a subscriber that an earlier one has just removed; one added during the loop is
        // not in the copy and waits for the next change.
        if (subscribers_.count(id)) fn();
    }
    return true;
}

// The result is cached even when the file or its columns are missing, so a failed load leaves an
// empty table and isn't tried again.
const Lang::Table& Lang::TableOf(std::string_view code) {
    auto it = tables_.find(code);
    if (it != tables_.end()) return it->second;
    Table table;
    std::vector<std::string> order;
    const std::string path = "strings/" + std::string(code) + ".csv";
    if (const auto text = engine::Resources::LoadText(path)) {
        // The header row names the columns, and lookup by row ID is off because rows are read by
        // number.
        const CsvTable csv(path, *text, true, false);
        const int keyCol = csv.GetColumnByColumnName("key");
        const int textCol = csv.GetColumnByColumnName("text");
        if (keyCol < 0 || textCol < 0) engine::Log::Error("Lang: " + path + " has no key and text columns");
        // Row 0 is the header, so texts start at row 1.
        for (int row = 1; keyCol >= 0 && textCol >= 0 && row < csv.RowCount(); ++row) {
            const std::string& key = csv.Read(row, keyCol);
            if (key.empty()) continue;
            if (!table.emplace(key, csv.Read(row, textCol)).second) {
                engine::Log::Warning("Lang: " + path + " repeats the key " + key + "; the first one counts");
                continue;
            }
            order.push_back(key);
        }
    } else {
        engine::Log::Error("Lang: no string table " + path);
    }
    order_[std::string(code)] = std::move(order);
    return tables_.emplace(std::string(code), std::move(table)).first->second;
}

// A missing text shows its key instead, and the error is logged once per language and key, not on
// each call.
std::string Lang::TrIn(std::string_view code, std::string_view key, const std::vector<std::string>& args) {
    const Table& table = TableOf(code);
    auto it = table.find(key);
    if (it == table.end()) {
        const std::string what = std::string(code) + ":" + std::string(key);
        if (reported_.insert(what).second) engine::Log::Error("Lang: no text for " + std::string(key) + " in " + std::string(code));
        return Format(std::string(key), args);
    }
    return Format(it->second, args);
}

std::string Lang::Tr(std::string_view key, const std::vector<std::string>& args) { return TrIn(Language(), key, args); }

bool Lang::Has(std::string_view code, std::string_view key) {
    const Table& table = TableOf(code);
    return table.find(key) != table.end();
}

std::vector<std::string> Lang::Keys(std::string_view code) {
    // Loads the table if needed, which also fills the key order taken from the file.
    TableOf(code);
    return order_[std::string(code)];
}

// The new subscriber isn't called at once, only on the next SetLanguage; keep the id for
// Unsubscribe.
int Lang::Subscribe(std::function<void()> onChanged) {
    const int id = nextId_++;
    subscribers_.emplace(id, std::move(onChanged));
    return id;
}

void Lang::Unsubscribe(int id) { subscribers_.erase(id); }
