/*
 * Fetches texts and pictures over the web and turns Base64 into text. Both loaders first wrap the
 * caller's callback in a response handler, then check the address: an accepted one is requested
 * and awaited on the shared instance, a refused one is answered by WebContent::Refuse. Either way
 * the answer ends in the same handler. The Base64 decoder works on its argument alone and sends no
 * request.
 */
#include "platform/DownloadManager.h"

#include <cstdint>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/RichText.h"
#include "platform/WebContent.h"

using engine::HttpResponse;

namespace {

// Gives -1 for whatever lies outside the alphabet, '=' included, so the decoder has to deal with
// blanks and padding before it asks.
int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

void DownloadManager::Awake() { engine::Engine::Get().System<engine::PlatformSystem>(); }

void DownloadManager::LoadText(std::string url, std::function<void(bool, std::string)> callback) {
    auto finish = [callback = std::move(callback)](const HttpResponse& r) {
        if (!r.Ok()) {
            engine::Log::Error(r.error);
            if (callback) callback(false, std::string());
            return;
        }
        if (callback) callback(true, r.body);
    };
    DownloadManager* self = Instance();
    if (!WebContent::IsWebAddress(url)) {
        // finish logs the error text it receives, so the refusal is logged there and needs no log
        // line here.
        WebContent::Refuse(*self, url, engine::HttpResult::ConnectionError,
                           "DownloadManager: refused address \"" + WebContent::LogAddress(url) +
                               "\" (only http: and https: are fetched)",
                           std::move(finish));
        return;
    }
    engine::HttpOptions options;
    options.timeoutSeconds = kTextTimeoutSeconds;
    WebContent::Await(*self, engine::Http::Get(url, {}, options), std::move(finish));
}

void DownloadManager::LoadTexture(std::string url,
                                  std::function<void(bool, std::shared_ptr<engine::Texture>)> callback) {
    auto finish = [callback = std::move(callback)](const HttpResponse& r) {
        std::shared_ptr<engine::Texture> texture;
        if (r.Ok()) {
            texture = WebContent::DecodePicture(r.body, WebContent::LogAddress(r.url));
        } else {
            engine::Log::Warning("DownloadManager: picture " + WebContent::LogAddress(r.url) + " failed: " + r.error);
        }
        // Taken before the call because the move empties texture, and the order in which arguments
        // are evaluated is not fixed.
        const bool success = texture != nullptr;
        if (callback) callback(success, std::move(texture));
    };
    DownloadManager* self = Instance();
    if (!WebContent::IsWebAddress(url)) {
        WebContent::Refuse(*self, url, engine::HttpResult::ConnectionError, "only http: and https: are fetched",
                           std::move(finish));
        return;
    }
    WebContent::Await(*self, engine::Http::Get(url), std::move(finish));
}

// Collects four 6-bit symbols into a 24-bit group and writes it out as up to three bytes. "TWE="
// gives 19, 22, 4 and a zero for the padding, so the group is 0x4D6100; with one '=' only 0x4D and
// 0x61 are written: "Ma".
std::string DownloadManager::ConvertBase64String(std::string_view base64Str) {
    std::string bytes;
    bytes.reserve(base64Str.size() / 4 * 3);
    std::uint32_t group = 0;
    int filled = 0, padding = 0;
    bool bad = false;
    for (char c : base64Str) {
        if (IsBlank(c)) continue;
        if (c == '=') {
            // Padding only closes the last group, after at least two symbols.
            if (filled < 2) bad = true;
            ++padding;
            group <<= 6;
            ++filled;
        } else {
            const int v = Base64Value(c);
            // padding is not reset with the group, so a symbol after any '=' makes the whole text
            // invalid, even at the start of a new group.
            if (v < 0 || padding > 0) bad = true;
            group = (group << 6) | static_cast<std::uint32_t>(v < 0 ? 0 : v);
            ++filled;
        }
        if (bad) break;
        if (filled == 4) {
            bytes.push_back(static_cast<char>((group >> 16) & 0xff));
            if (padding < 2) bytes.push_back(static_cast<char>((group >> 8) & 0xff));
            if (padding < 1) bytes.push_back(static_cast<char>(group & 0xff));
            group = 0;
            filled = 0;
        }
    }
    // A leftover group means the length was wrong: "TWE" without its '=' ends with filled at 3 and
    // is refused. Empty or all-blank input passes and gives "" without a log line.
    if (bad || filled != 0) {
        engine::Log::Warning("DownloadManager: text is not Base64 (" + std::to_string(base64Str.size()) +
                             " characters)");
        return {};
    }
    // Text in the platform's encoding, UTF-8: what is not UTF-8 is replaced, never passed on raw.
    return engine::EncodeUtf8(engine::DecodeUtf8(bytes));
}
