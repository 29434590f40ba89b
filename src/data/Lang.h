#pragma once
// The player's language and the string tables that give every text a player sees in it: one CSV
// table per language under "strings/" (header "key,text"), the language chosen from the system
// locale at the first start (Chinese for zh*, else English) and kept in the preference store once
// the player or the first start has chosen it. Screens show texts through Tr and redraw when
// the language changes (Subscribe).
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/Singleton.h"

class Lang : public VellUtils::Singleton<Lang> {
public:
    static constexpr const char* kLanguageKey = "_language";
    static constexpr const char* kChinese = "zh";
    static constexpr const char* kEnglish = "en";
    static constexpr std::string_view kLanguages[] = {"zh", "en"};

    // The current language: the stored choice, else the system's (stored from then on).
    const std::string& Language();
    bool IsChinese() { return Language() == kChinese; }
    // Switches, stores the choice and tells every subscriber; an unknown code is refused with a log line.
    bool SetLanguage(std::string_view code);

    // The text of key in the current language with "{0}", "{1}", ... replaced by args. A missing
    // key logs an error once and reads as the key itself, so the gap shows on screen and in tests.
    std::string Tr(std::string_view key, const std::vector<std::string>& args = {});
    // The same in a given language.
    std::string TrIn(std::string_view code, std::string_view key, const std::vector<std::string>& args = {});
    bool Has(std::string_view code, std::string_view key);
    // Every key of one language's table, in table order.
    std::vector<std::string> Keys(std::string_view code);

    // Called after every language change until unsubscribed; returns the id to unsubscribe with.
    int Subscribe(std::function<void()> onChanged);
    void Unsubscribe(int id);

    // "zh" for a locale name beginning with zh (zh_CN.UTF-8, zh-Hant), else "en".
    static std::string LanguageOfLocale(std::string_view locale);
    // The locale of the environment (LC_ALL, LC_MESSAGES, LANG, then the system's preferred one).
    static std::string SystemLocale();

private:
    friend class VellUtils::Singleton<Lang>;
    Lang() = default;
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table& TableOf(std::string_view code);

    std::string language_;
    std::map<std::string, Table, std::less<>> tables_;
    std::map<std::string, std::vector<std::string>, std::less<>> order_;
    std::set<std::string, std::less<>> reported_;
    std::map<int, std::function<void()>> subscribers_;
    int nextId_ = 1;
};
