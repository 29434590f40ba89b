#pragma once
// Data assets: engine-stored objects with fields, loaded by resource path. On disk a data asset
// is a JSON object whose keys are the field names of a record declared with JJ_FIELDS:
//
//   assets/CSVRoot/CSVRoot.json   {"textAssets": ["CSVRoot/CSVLevel", "CSVRoot/CSVQuesion"]}
//
// A TextAsset field is written as the resource path of a text file (its name is the file's stem,
// as a text asset's name is its file name) or inline as {"name": ..., "text": ...}. Numbers,
// booleans, strings, published enumerations (by member name or number), lists and nested records
// are read as such. A key that is missing keeps the field's default; a value of the wrong kind is
// logged and keeps the default.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace engine {

struct TextAsset {
    std::string name;
    std::string text;
};

// Loads the text asset at a resource path; a UTF-8 byte-order mark is dropped, as text assets
// hold decoded text. Missing: nullopt and a log line.
std::optional<TextAsset> LoadTextAsset(std::string_view path);

// Reads the JSON file of a data asset ("<path>.json" or the path as given); nullopt when there is
// no such file (no log line: callers probe optional variants) or it is not a JSON object (logged).
std::optional<nlohmann::json> LoadDataAssetJson(std::string_view path);

namespace data_asset_detail {

template <class V>
bool ReadValue(const nlohmann::json& j, V& out, const std::string& where);

template <class V>
void Mismatch(const std::string& where) {
    Log::Warning("DataAsset " + where + ": expected " + KindName<V>());
}

template <class V>
bool ReadValue(const nlohmann::json& j, V& out, const std::string& where) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!j.is_boolean()) return Mismatch<V>(where), false;
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        if (!j.is_number_integer()) return Mismatch<V>(where), false;
        out = j.get<V>();
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) return Mismatch<V>(where), false;
        out = j.get<V>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) return Mismatch<V>(where), false;
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<V, TextAsset>) {
        if (j.is_string()) {
            auto asset = LoadTextAsset(j.get<std::string>());
            if (!asset) return false;
            out = std::move(*asset);
        } else if (j.is_object() && j.contains("name") && j["name"].is_string() && j.contains("text") &&
                   j["text"].is_string()) {
            out = TextAsset{j["name"].get<std::string>(), j["text"].get<std::string>()};
        } else {
            return Mismatch<V>(where), false;
        }
    } else if constexpr (HasEnumEntries<V>) {
        if (j.is_string()) {
            for (const auto& [name, member] : EnumMembers<V>()) {
                if (name == j.get<std::string>()) {
                    out = member;
                    return true;
                }
            }
            return Mismatch<V>(where), false;
        }
        if (!j.is_number_integer()) return Mismatch<V>(where), false;
        out = static_cast<V>(j.get<std::underlying_type_t<V>>());
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) return Mismatch<V>(where), false;
        V list;
        for (std::size_t i = 0; i < j.size(); ++i) {
            typename V::value_type element{};
            // An element that cannot be read (a missing text asset, say) is left out.
            if (ReadValue(j[i], element, where + "[" + std::to_string(i) + "]")) list.push_back(std::move(element));
        }
        out = std::move(list);
    } else if constexpr (HasFields<V>) {
        if (!j.is_object()) return Mismatch<V>(where), false;
        std::apply(
            [&](const auto&... field) {
                ((j.contains(field.name) ? (void)ReadValue(j[std::string(field.name)], out.*(field.ptr),
                                                           where + "." + std::string(field.name))
                                         : (void)0),
                 ...);
            },
            V::JJFieldList());
    } else {
        static_assert(sizeof(V) == 0, "this field kind cannot be read from a data asset");
    }
    return true;
}

}  // namespace data_asset_detail

// The data asset at a resource path read into T; nullopt when there is none.
template <HasFields T>
std::optional<T> LoadDataAsset(std::string_view path) {
    const auto json = LoadDataAssetJson(path);
    if (!json) return std::nullopt;
    T asset{};
    data_asset_detail::ReadValue(*json, asset, std::string(path));
    return asset;
}

}  // namespace engine
