/*
 * Starts web requests and turns their responses into what the caller asked for. The public
 * operations go through Run, which refuses unsuitable addresses, starts the request and hands it
 * to WebContent::Await together with a finishing callback. That callback logs a failure first and
 * then passes the response on, so the decoding wrappers need no failure logging of their own.
 * DownloadFile adds a check of the target path before it gets that far.
 */
#include "platform/C_WebRequest.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Texture.h"
#include "platform/AssetBundle.h"

namespace fs = std::filesystem;
using engine::HttpResponse;

namespace {

// A function-local static is built on first use, so the setting can be reached during the start-up
// of other statics. An empty path means that no folder was set.
fs::path& FolderSetting() {
    static fs::path folder;
    return folder;
}

void LogFailure(const char* what, const HttpResponse& r) {
    engine::Log::Warning(std::string("C_WebRequest: ") + what + " " + WebContent::LogAddress(r.url) +
                         " failed: " + r.error);
}

// Network and HTTP errors; a body the client could not keep (over the cap, file not writable)
// counts as a failure too, as nothing usable arrived.
bool Failed(const HttpResponse& r) { return !r.Ok(); }

}  // namespace

C_WebRequest* C_WebRequest::Instance() {
    // A component already being destroyed counts as gone, so a call during a scene change gets a
    // fresh object rather than one about to vanish.
    if (C_WebRequest* w = instance.Get(); w && !w->IsDestroying()) return w;
    auto* go = engine::GameObject::Create("C_WebRequest");
    instance = go->AddComponent<C_WebRequest>();
    return instance.Get();
}

fs::path C_WebRequest::DownloadFolder() {
    if (!FolderSetting().empty()) return FolderSetting();
    // Beside the saved data, wherever --data-dir put it.
    const fs::path data = engine::Prefs::Folder();
    return (data.empty() ? engine::Prefs::DefaultFolder() : data) / "downloads";
}

void C_WebRequest::SetDownloadFolder(fs::path folder) { FolderSetting() = std::move(folder); }

void C_WebRequest::Awake() {
    // The client moves on only while the platform system pumps it each frame.
    engine::Engine::Get().System<engine::PlatformSystem>();
}

// The start function is called at most once, and not at all for a refused address, so it may give
// its captured data away. The what text is kept as a bare pointer until the request finishes, so
// it must be a string literal or live as long.
void C_WebRequest::Run(const char* what, std::string url, std::function<engine::HttpHandle()> start,
                       ActionResult finish) {
    if (!WebContent::IsWebAddress(url)) {
        const std::string error = "only http: and https: addresses are fetched";
        engine::Log::Warning(std::string("C_WebRequest: refused ") + what + " \"" + WebContent::LogAddress(url) +
                             "\": " + error);
        // A refusal is handed to the same finish callback as a ConnectionError, so callers handle
        // it like any failed request.
        WebContent::Refuse(*this, std::move(url), engine::HttpResult::ConnectionError, error, std::move(finish));
        return;
    }
    WebContent::Await(*this, start(), [what, finish = std::move(finish)](const HttpResponse& r) {
        if (Failed(r)) LogFailure(what, r);
        if (finish) finish(r);
    });
}

void C_WebRequest::Get(std::string url, ActionResult actionResult) {
    Run("GET", url, [url] { return engine::Http::Get(url); }, std::move(actionResult));
}

void C_WebRequest::DownloadFile(std::string url, std::string downloadFilePathAndName, ActionResult actionResult) {
    std::string why;
    // The path is settled before the address is looked at, so with both of them bad the caller
    // hears about the file, as a DataProcessingError.
    const auto file = WebContent::ResolveDownloadPath(DownloadFolder(), downloadFilePathAndName, &why);
    if (!file) {
        engine::Log::Warning("C_WebRequest: refused download to \"" + WebContent::LogAddress(downloadFilePathAndName) +
                             "\": " + why);
        WebContent::Refuse(*this, std::move(url), engine::HttpResult::DataProcessingError,
                           "refused file " + downloadFilePathAndName + ": " + why, std::move(actionResult));
        return;
    }
    Run("download", url,
        [url, path = *file, root = DownloadFolder()] {
            // The folder is passed on in canonical form, so the client can confine the write
            // itself as well, not just rely on the check made above.
            engine::HttpOptions options;
            std::error_code ec;  // the same folder the path was checked against
            options.confineTo = fs::weakly_canonical(fs::absolute(root, ec), ec);
            return engine::Http::Download(url, path, {}, options);
        },
        std::move(actionResult));
}

void C_WebRequest::GetTexture(std::string url, std::function<void(std::shared_ptr<engine::Texture>)> actionResult) {
    Run("picture", url, [url] { return engine::Http::Get(url); },
        [actionResult = std::move(actionResult)](const HttpResponse& r) {
            std::shared_ptr<engine::Texture> texture;
            // The texture stays null after a failed request, and the callback still runs, so the
            // caller gets an answer either way.
            if (!Failed(r)) texture = WebContent::DecodePicture(r.body, WebContent::LogAddress(r.url));
            if (actionResult) actionResult(std::move(texture));
        });
}

void C_WebRequest::GetAssetBundle(std::string url, std::function<void(std::shared_ptr<AssetBundle>)> actionResult) {
    Run("asset bundle", url, [url] { return engine::Http::Get(url); },
        [actionResult = std::move(actionResult)](const HttpResponse& r) {
            std::shared_ptr<AssetBundle> bundle;
            // FromMemory copies what it needs, so the bundle outlives the response body. A damaged
            // body gives null here, just like a failed request.
            if (!Failed(r)) bundle = AssetBundle::FromMemory(r.body, WebContent::LogAddress(r.url));
            if (actionResult) actionResult(std::move(bundle));
        });
}

void C_WebRequest::GetAudioClip(std::string url, std::function<void(std::shared_ptr<engine::AudioClip>)> actionResult,
                                AudioType audioType) {
    Run("sound", url, [url] { return engine::Http::Get(url); },
        [actionResult = std::move(actionResult), audioType](const HttpResponse& r) {
            // Unlike the picture and bundle requests, a failure ends here without a call, so a
            // caller must not wait for the callback to learn of it. Run has already logged the
            // failure by then.
            if (Failed(r)) return;
            auto clip = WebContent::DecodeSound(r.body, WebContent::LogAddress(r.url), audioType);
            if (actionResult) actionResult(std::move(clip));
        });
}

void C_WebRequest::Post(std::string serverURL, std::vector<engine::HttpFormSection> lstformData,
                        ActionResult actionResult) {
    Run("POST", serverURL,
        [serverURL, form = std::move(lstformData)]() mutable { return engine::Http::PostForm(serverURL, std::move(form)); },
        std::move(actionResult));
}

void C_WebRequest::UploadByPut(std::string url, std::vector<std::uint8_t> contentBytes,
                               std::function<void(bool)> actionResult) {
    // The bytes are copied by range into a string, which keeps zero bytes and the full length. An
    // empty vector gives an empty body.
    std::string body(contentBytes.begin(), contentBytes.end());
    Run("PUT", url, [url, body = std::move(body)]() mutable { return engine::Http::Put(url, std::move(body), ""); },
        [actionResult = std::move(actionResult)](const HttpResponse& r) {
            if (actionResult) actionResult(!Failed(r));
        });
}
