#pragma once
// Draws the frame in the engine's render phase: for each enabled camera (by depth) its clear and
// the World renderables it sees, sorted; then the Overlay renderables (UI canvases); then
// presents. Owns the backend (window, offscreen software image, or null recorder) and, when
// there is one, the window. Without a backend it draws nothing.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderable.h"
#include "engine/render/Window.h"

namespace engine {

class Camera;

struct FrameStats {
    int cameras = 0;
    int renderables = 0;  // renderables drawn (a World one counts once per camera)
    int batches = 0;      // draw calls sent to the backend
    int quads = 0;
};

class RenderSystem : public EngineSystem {
public:
    // Late in the render phase, so other systems can prepare what is drawn first.
    static constexpr int kOrder = 1000;
    static RenderSystem& Get() { return Engine::Get().System<RenderSystem>(); }
    // nullptr when no render system exists (nothing was ever drawn or registered).
    static RenderSystem* Find() { return Engine::Get().FindSystem<RenderSystem>(); }
    ~RenderSystem() override;

    // ---- backends (each replaces the previous one) ----
    bool OpenWindow(const WindowOptions& options = {});
    bool UseOffscreen(int width, int height);
    RecordingBackend& UseRecorder(int width, int height, bool keepDraws = true);
    void ReleaseBackend();
    RenderBackend* backend() const { return backend_.get(); }
    Window* window() const { return window_.get(); }

    // ---- what is drawn ----
    void Register(IRenderable* renderable);
    void Unregister(IRenderable* renderable);
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    // Enabled cameras in draw order (depth, then first registered first).
    std::vector<Camera*> cameras() const;
    std::size_t renderableCount() const { return renderables_.size(); }

    // ---- the frame ----
    void OnInput() override;
    void OnRender() override;
    // Tells the screen's size listeners when the target's size differs from the last one seen.
    void CheckScreenSize();
    int AddSizeListener(std::function<void(int, int)> listener);
    void RemoveSizeListener(int id);
    // Draws (and presents, if asked) one frame now; used by OnRender, benchmarks and tools.
    void RenderFrame(bool present = true);
    const FrameStats& lastFrame() const { return stats_; }

    // Saves the next frame drawn to a PNG file (read back before it is presented).
    void RequestScreenshot(std::string file);
    bool screenshotPending() const { return !screenshotFile_.empty(); }
    // The file of the last screenshot written, empty if none or if it failed.
    const std::string& lastScreenshot() const { return lastScreenshot_; }
    // A copy of the pixels drawn so far this frame (RGBA32, caller frees); nullptr without pixels.
    SDL_Surface* ReadPixels();
    static bool SavePng(SDL_Surface* surface, const std::string& file);

private:
    struct Entry {
        IRenderable* renderable;
        std::uint64_t seq;
    };
    std::unique_ptr<Window> window_;
    std::unique_ptr<RenderBackend> backend_;
    std::vector<Entry> renderables_;
    std::vector<std::pair<Camera*, std::uint64_t>> cameras_;
    std::uint64_t seq_ = 0;
    FrameStats stats_;
    void NoteFirstSize();
    std::vector<std::pair<int, std::function<void(int, int)>>> sizeListeners_;
    int nextSizeListener_ = 1;
    int seenWidth_ = 0, seenHeight_ = 0;
    std::string screenshotFile_;
    std::string lastScreenshot_;
    // Scratch lists reused every frame.
    struct Sorted {
        IRenderable* r;
        int order;
        float depth;
        std::uint64_t seq;
    };
    std::vector<Sorted> scratch_;
};

}  // namespace engine
