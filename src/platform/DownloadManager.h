#pragma once
// The simple web request front end for texts and pictures, with success flags. One instance,
// kept across scene loads, hosts every request as a timed sequence; callbacks run on the main
// thread once the request has finished.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "services/SingletonComponent.h"

namespace engine {
class Texture;
}

class DownloadManager : public VellUtils::SingletonComponent<DownloadManager> {
public:
    static constexpr double kTextTimeoutSeconds = 5;

    void Awake() override;

    // (true, body) on success; after any failure the error text is logged as an error and the
    // callback gets (false, "").
    static void LoadText(std::string url, std::function<void(bool, std::string)> callback);
    // (true, picture) for a PNG or JPEG answer; (false, nullptr) after a network or HTTP error or
    // a body that is no picture.
    static void LoadTexture(std::string url, std::function<void(bool, std::shared_ptr<engine::Texture>)> callback);
    // Standard Base64 (blanks and line breaks ignored) decoded to UTF-8 text; a byte sequence that
    // is not UTF-8 becomes U+FFFD. Text that is not Base64 gives "" and a log line.
    static std::string ConvertBase64String(std::string_view base64Str);
};
