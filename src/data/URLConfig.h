#pragma once
// Build settings shared by the settings window, the consent screens and the companion quiz app.
// The document addresses are deployment settings read by Load() from the shipped asset
// "config/URLConfig.json". Each value is either an http(s) address or the path of one of the
// game's own documents under the assets' "docs" folder ("docs/user-agreement.html"), which
// becomes the file: address of the installed file. Without the setting the game's own pages are
// used.
#include <cstdint>
#include <string>

#include "engine/core/Fields.h"

struct URLConfig {
    static constexpr const char* kConfigPath = "config/URLConfig.json";
    static constexpr const char* kDocsFolder = "docs";
    static constexpr const char* kDefaultAgreement = "docs/user-agreement.html";
    static constexpr const char* kDefaultPrivacy = "docs/privacy-policy.html";

    // Addresses; they hold the document paths above until Load() has run.
    static inline std::string userAgreement = kDefaultAgreement;
    static inline std::string userPrivacy = kDefaultPrivacy;
    // The second consent window's two (UIPopPrivacyWindow).
    static inline std::string privacyWindowAgreement = kDefaultAgreement;
    static inline std::string privacyWindowPrivacy = kDefaultPrivacy;
    static inline std::string gameName = "Orvello";
    static inline std::int32_t colorId = 0;

    // Reads the deployment's addresses once (later calls do nothing) and lets the opener take the
    // game's own documents folder. A value that is neither form keeps the default, with a log line.
    static void Load();
    // Applies a settings text (for Load and tests); returns whether it was a JSON object.
    static bool Apply(const std::string& jsonText);
    // The address for a setting's value; empty when it is neither an http(s) address nor an
    // existing document under "docs".
    static std::string ToAddress(const std::string& value);
    static void ResetToDefaults();

private:
    static inline bool loaded_ = false;
};
