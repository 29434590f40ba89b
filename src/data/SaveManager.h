#pragma once
// Records kept in the preference store as compact JSON, one record per key: the key is the
// caller's key followed by the record type's full name ("GAME" + "DataSave" = "GAMEDataSave").
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "services/Singleton.h"
#include "services/TypeName.h"

class SaveManager : public VellUtils::Singleton<SaveManager> {
public:
    template <class T>
    static std::string StoreKey(std::string_view key) {
        return std::string(key) + std::string(VellUtils::FullTypeName<T>());
    }

    // Writes data's JSON under key + T's name; the store flushes by itself.
    template <engine::HasFields T>
    void Save(std::string_view key, const T& data) {
        engine::Prefs::SetString(StoreKey<T>(key), SaveAsJson(data));
    }

    // Replaces data with the record stored under key + T's name, if one is stored. A stored text that
    // cannot be read leaves data as it is; one with members that cannot be read loads the rest. In
    // both cases the text is kept under a backup key, so the next save loses nothing.
    template <engine::HasFields T>
    void Load(std::string_view key, T& data) {
        const std::string storeKey = StoreKey<T>(key);
        const std::string text = engine::Prefs::GetString(storeKey, "");
        engine::Log::Info("LOAD JSON:" + storeKey + ":" + LogHead(text));
        if (text.empty()) return;
        int unread = 0;
        if (auto record = engine::Json::FromJson<T>(text, &unread)) {
            data = std::move(*record);
            if (unread > 0) {
                KeepUnreadable(storeKey, text,
                               std::to_string(unread) + " of its values cannot be read and take their defaults");
            }
        } else {
            KeepUnreadable(storeKey, text);
        }
    }

    // A stored text as the load line shows it: whole when short, else its head and its size, so one
    // huge record cannot swell the log at every start.
    static std::string LogHead(const std::string& text);

    template <class T>
    bool HasSave(std::string_view key) const {
        return !engine::Prefs::GetString(StoreKey<T>(key), "").empty();
    }

    template <engine::HasFields T>
    std::string SaveAsJson(const T& data) const {
        return engine::Json::ToJson(data);
    }

    // key is not used; kept for the callers that pass one.
    template <engine::HasFields T>
    void LoadFromJson(std::string_view /*key*/, T& data, std::string_view jsonData) {
        if (auto record = engine::Json::FromJson<T>(jsonData)) data = std::move(*record);
    }

    void DeleteAll() { engine::Prefs::DeleteAll(); }

    // The local wall-clock reading in milliseconds, counted as if local time were the epoch's zone.
    static std::int64_t GetTimeStamp();
    static std::int64_t GetTimeStampOffsetNow(std::int64_t timeStamp) { return GetTimeStamp() - timeStamp; }

    // The key an unreadable text under storeKey was copied to (the first backup key free or already
    // holding the same text); public so tools and tests can find it.
    static std::string KeepUnreadable(const std::string& storeKey, const std::string& text,
                                      const std::string& what = "cannot be read; starting from defaults");
};
