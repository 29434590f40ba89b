/*
 * Turns document settings into addresses that can be opened. Load first converts the built-in
 * paths, then hands the JSON text to Apply, which replaces single addresses; both go through
 * ToAddress, where an empty string means refused. The results live in static fields, and
 * ResetToDefaults puts the paths back so that Load can run again.
 */
#include "data/URLConfig.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"

namespace {

const char* const kKeys[] = {"userAgreement", "userPrivacy", "privacyWindowAgreement", "privacyWindowPrivacy"};

// Both loops over kKeys dereference the result unchecked, so each key in the table needs a branch
// here.
std::string* Field(const std::string& key) {
    if (key == kKeys[0]) return &URLConfig::userAgreement;
    if (key == kKeys[1]) return &URLConfig::userPrivacy;
    if (key == kKeys[2]) return &URLConfig::privacyWindowAgreement;
    if (key == kKeys[3]) return &URLConfig::privacyWindowPrivacy;
    return nullptr;
}

}  // namespace

std::string URLConfig::ToAddress(const std::string& value) {
    if (engine::Application::IsOpenableUrl(value)) return value;
    const std::string prefix = std::string(kDocsFolder) + "/";
    // Something must follow the folder: "docs/a.html" passes, while "docs/" and "docsx/a.html"
    // give an empty string.
    if (value.compare(0, prefix.size(), prefix) != 0 || value.size() == prefix.size()) return {};
    // Resolve refuses absolute paths and "..", so the document stays inside the assets.
    const auto file = engine::Resources::Resolve(value);
    if (!file) return {};
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::canonical(*file, ec);
    return ec ? std::string() : engine::Application::FileUrl(absolute);
}

void URLConfig::Load() {
    if (loaded_) return;
    engine::OnProcessReset(&ResetToDefaults);
    loaded_ = true;
    engine::Application::SetDocumentsFolder(engine::Resources::AssetRoot() / kDocsFolder);
    for (const char* key : kKeys) {
        std::string* field = Field(key);
        const std::string address = ToAddress(*field);
        // Logged before the assignment below, while the field still holds the path; a missing
        // document leaves the field empty.
        if (address.empty()) engine::Log::Warning(std::string("URLConfig: the document ") + *field + " is missing");
        *field = address;
    }
    if (!engine::Resources::Resolve(kConfigPath)) return;
    if (auto text = engine::Resources::LoadText(kConfigPath)) Apply(*text);
}

bool URLConfig::Apply(const std::string& jsonText) {
    // With exceptions turned off, malformed text gives a discarded value, which is no object and
    // so ends in the branch below.
    const nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning(std::string("URLConfig: ") + kConfigPath + " is not a JSON object; the default addresses stay");
        return false;
    }
    for (const char* key : kKeys) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        const std::string address = it->is_string() ? ToAddress(it->get<std::string>()) : std::string();
        if (address.empty()) {
            engine::Log::Warning(std::string("URLConfig: ") + key +
                                 " is neither an http(s) address nor one of the game's documents; it is not used");
            // The field keeps the address Load gave it, and the remaining keys are still read.
            continue;
        }
        *Field(key) = address;
    }
    return true;
}

void URLConfig::ResetToDefaults() {
    userAgreement = kDefaultAgreement;
    userPrivacy = kDefaultPrivacy;
    privacyWindowAgreement = kDefaultAgreement;
    privacyWindowPrivacy = kDefaultPrivacy;
    gameName = "Orvello";
    colorId = 0;
    loaded_ = false;
}
