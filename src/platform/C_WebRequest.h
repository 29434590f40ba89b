#pragma once
// The general web request front end: text, files, pictures, sounds and asset bundles by GET,
// multipart forms by POST and raw uploads by PUT. Every operation starts its request and returns
// at once; the request then runs as a timed sequence of this component and its callback runs on
// the main thread once it has finished. A callback that is empty is skipped. Failures are written
// to the log as warnings as well as reported as each callback describes.
//
// Downloads to a file only write inside DownloadFolder(); addresses are http: or https: only.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Http.h"
#include "platform/WebContent.h"

class AssetBundle;
namespace engine {
class AudioClip;
class Texture;
}  // namespace engine

class C_WebRequest : public engine::Component {
public:
    using ActionResult = std::function<void(const engine::HttpResponse&)>;

    // Made on first use as a scene object named "C_WebRequest" in the current scene (so a scene
    // load ends it, and the requests still running with it).
    static C_WebRequest* Instance();
    static inline engine::InstanceSlot<C_WebRequest> instance;

    // Where DownloadFile writes: the user's data folder's "downloads" unless set (empty: default).
    static std::filesystem::path DownloadFolder();
    static void SetDownloadFolder(std::filesystem::path folder);

    void Awake() override;

    // The finished request, whatever the outcome.
    void Get(std::string url, ActionResult actionResult);
    // The body goes to downloadFilePathAndName (relative to DownloadFolder(), or an absolute path
    // inside it) through a ".part" file, so a failure leaves any earlier file as it was.
    void DownloadFile(std::string url, std::string downloadFilePathAndName, ActionResult actionResult);
    // The picture (PNG or JPEG, its pixels readable), or nullptr after any failure.
    void GetTexture(std::string url, std::function<void(std::shared_ptr<engine::Texture>)> actionResult);
    void GetAssetBundle(std::string url, std::function<void(std::shared_ptr<AssetBundle>)> actionResult);
    // The sound once the answer came; no call at all after a network or HTTP error. A body that
    // is not a sound of audioType gives nullptr.
    void GetAudioClip(std::string url, std::function<void(std::shared_ptr<engine::AudioClip>)> actionResult,
                      AudioType audioType = AudioType::Unknown);
    // The finished request, whatever the outcome.
    void Post(std::string serverURL, std::vector<engine::HttpFormSection> lstformData, ActionResult actionResult);
    // PUT of contentBytes as a raw body with no content type; true when it arrived.
    void UploadByPut(std::string url, std::vector<std::uint8_t> contentBytes, std::function<void(bool)> actionResult);

private:
    // Starts a request unless the address is refused (answered as a failure next frame).
    void Run(const char* what, std::string url, std::function<engine::HttpHandle()> start, ActionResult finish);
};
