/*
 * Supplies the agreement and privacy addresses, starting from defaults and replacing them with
 * those of a JSON resource. Load reads the resource once, and Apply checks and takes over each
 * address on its own.
 */
#include "ui/screens/URLConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Resources.h"
#include "engine/platform/Application.h"

void URLConfig::Load() {
    if (loaded_) return;
    engine::OnProcessReset(&ResetToDefaults);
    // Set before the read, so a missing or malformed resource is not tried again on every call;
    // ResetToDefaults clears it.
    loaded_ = true;
    if (!engine::Resources::Resolve(kConfigPath)) return;
    if (auto text = engine::Resources::LoadText(kConfigPath)) Apply(*text);
}

bool URLConfig::Apply(const std::string& jsonText) {
    // With exceptions turned off, broken JSON gives a discarded value, which also fails the
    // is_object test.
    const nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning(std::string("URLConfig: ") + kConfigPath + " is not a JSON object; the placeholder addresses stay");
        return false;
    }
    // An absent key keeps the field silently, while a value of the wrong kind keeps it with a
    // warning.
    auto take = [&j](const char* key, std::string& field) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_string() || !engine::Application::IsOpenableUrl(it->get<std::string>())) {
            engine::Log::Warning(std::string("URLConfig: ") + key + " is not an http(s) address; it is not used");
            return;
        }
        field = it->get<std::string>();
    };
    take("userAgreement", userAgreement);
    take("userPrivacy", userPrivacy);
    return true;
}

void URLConfig::ResetToDefaults() {
    userAgreement = kDefaultAgreement;
    userPrivacy = kDefaultPrivacy;
    gameName = "Orvello";
    colorId = 0;
    loaded_ = false;
}
