#pragma once
// What the web request front ends share: running a request as a timed sequence on a host
// component, the checks applied to addresses and download paths that come from outside, and the
// decoding of downloaded pictures and sounds.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Http.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioClip;
class Component;
}  // namespace engine

// The kind of sound a download is expected to be; Unknown takes whichever the bytes are.
enum class AudioType { Unknown, Wav, Ogg };

class WebContent {
public:
    using Finish = std::function<void(const engine::HttpResponse&)>;

    // Hands the finished request to finish from a routine hosted by host, on the main thread.
    // The transfer is cancelled, and finish never runs, if the host goes before the answer.
    static void Await(engine::Component& host, engine::HttpHandle request, Finish finish);
    // A request refused before it was sent: answered in the next frame like any other failure.
    static void Refuse(engine::Component& host, std::string url, engine::HttpResult result, std::string error,
                       Finish finish);

    // http: and https: addresses only (no blanks or control characters).
    static bool IsWebAddress(std::string_view url);
    // The address without its query and fragment, which may carry tokens, for log lines.
    static std::string LogAddress(std::string_view url);

    // The file a download may write: requested relative to root, or an absolute path inside it.
    // Anything that would land outside root (.., absolute paths elsewhere, symbolic links out)
    // is refused with the reason in why.
    static std::optional<std::filesystem::path> ResolveDownloadPath(const std::filesystem::path& root,
                                                                    std::string_view requested, std::string* why);

    // Largest picture a download may decode to, so a small compressed body cannot claim
    // gigabytes of pixels.
    static constexpr int kMaxPictureSide = engine::Texture::kMaxSide;
    static constexpr std::size_t kMaxPicturePixels = engine::Texture::kMaxPixels;
    // A PNG or JPEG picture within the limits above; nullptr and a log line otherwise.
    static std::shared_ptr<engine::Texture> DecodePicture(std::string_view bytes, std::string name);
    // A WAV or OGG sound of the expected type; nullptr and a log line otherwise.
    static std::shared_ptr<engine::AudioClip> DecodeSound(std::string_view bytes, std::string name, AudioType type);
};
