#pragma once
// Build settings shared by the settings window and the companion quiz app. The two document
// addresses depend on where the game is deployed: they start as our placeholder addresses and
// are replaced from the optional asset "config/URLConfig.json"
// ({"userAgreement": "https://...", "userPrivacy": "https://..."}) by Load().
#include <cstdint>
#include <string>

#include "engine/core/Fields.h"

struct URLConfig {
    static constexpr const char* kConfigPath = "config/URLConfig.json";
    static constexpr const char* kDefaultAgreement = "https://juicejar.example.org/legal/user-agreement.html";
    static constexpr const char* kDefaultPrivacy = "https://juicejar.example.org/legal/privacy-policy.html";

    static inline std::string userAgreement = kDefaultAgreement;
    static inline std::string userPrivacy = kDefaultPrivacy;
    static inline std::string gameName = "Orvello";
    static inline std::int32_t colorId = 0;

    // Reads the deployment's addresses once (later calls do nothing); an address that is not an
    // http(s) one keeps the placeholder, with a log line.
    static void Load();
    // Applies a settings text (for Load and tests); returns whether it was a JSON object.
    static bool Apply(const std::string& jsonText);
    static void ResetToDefaults();

private:
    static inline bool loaded_ = false;
};
