/*
 * Reads text and JSON files by resource path and returns them as optionals, so a caller tests the
 * result instead of catching parse errors.
 */
#include "engine/core/DataAsset.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

std::optional<TextAsset> LoadTextAsset(std::string_view path) {
    auto text = Resources::LoadText(path);
    if (!text) return std::nullopt;
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    const std::filesystem::path p{std::string(path)};
    return TextAsset{p.stem().string(), std::move(*text)};
}

std::optional<nlohmann::json> LoadDataAssetJson(std::string_view path) {
    const auto file = Resources::Resolve(path, {".json"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Warning("DataAsset: cannot read " + file->string());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json json = nlohmann::json::parse(ss.str(), nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed text parses to a discarded value, which is not an object
    // either, so this one test covers bad syntax as well as a top-level array or number.
    if (!json.is_object()) {
        Log::Error("DataAsset: " + std::string(path) + " is not a JSON object");
        return std::nullopt;
    }
    return json;
}

}  // namespace engine
