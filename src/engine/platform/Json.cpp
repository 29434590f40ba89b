#include "engine/platform/Json.h"

namespace engine::Json::detail {

std::optional<nlohmann::json> ParseObject(std::string_view text) {
    // An empty text is how a missing record reads; it is not worth a warning.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::nullopt;
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        Log::Warning("Json: text is not valid JSON: " + std::string(text.substr(0, 120)));
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        Log::Warning("Json: a record must be a JSON object: " + std::string(text.substr(0, 120)));
        return std::nullopt;
    }
    return parsed;
}

}  // namespace engine::Json::detail
