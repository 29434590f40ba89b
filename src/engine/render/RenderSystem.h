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
#include "engine/render/FrameRecord.h"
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
    // Nothing will look at this run's picture (a headless run without a screenshot). Until a
    // backend comes, renderables may then keep only what decides their lifetime and leave out
    // what they would only draw.
    void SetUnwatched(bool value);
    // Whether motion must be kept as it would be drawn; read every step by every emitter, so cheap.
    static bool MotionWatched() { return motionWatched_; }

    // ---- what is drawn ----
    void Register(IRenderable* renderable);
    void Unregister(IRenderable* renderable);
    void RegisterCamera(Camera* camera);
    void UnregisterCamera(Camera* camera);
    // Enabled cameras in draw order (depth, then first registered first).
    std::vector<Camera*> cameras() const;
    std::size_t renderableCount() const { return renderables_.size(); }

    // Decodes the texture on a worker thread and uploads it in the first frame after its pixels
    // are ready, when the backend draws pixels (nothing otherwise). Not held: a texture dropped
    // meanwhile is forgotten.
    void Preload(const std::shared_ptr<Texture>& texture);
    std::size_t pendingPreloads() const { return preloads_.size(); }

    // ---- the frame ----
    void OnInput() override;
    void OnRender() override;
    // Tells the screen's size listeners when the target's size differs from the last one seen.
    void CheckScreenSize();
    int AddSizeListener(std::function<void(int, int)> listener);
    void RemoveSizeListener(int id);
    // A registered renderable animates itself, or a preload waits for its upload.
    bool Animating() const override;
    // Builds one frame now and, when presenting, sends it to the backend only if its picture
    // differs from the one on screen (or the screen was invalidated); without presenting it is
    // always drawn (benchmarks and tools read the pixels back). Used by OnRender.
    void RenderFrame(bool present = true);
    const FrameStats& lastFrame() const { return stats_; }
    // The next frame is drawn and presented even if its picture is unchanged: the window was
    // exposed, resized or refocused, or its contents are otherwise lost.
    void Invalidate() { invalid_ = true; }
    // Frames built (render queue sorted and every renderable asked to draw) and frames sent to
    // the backend and presented, since the render system was made.
    std::uint64_t framesBuilt() const { return framesBuilt_; }
    std::uint64_t framesPresented() const { return framesPresented_; }
    // Whether the last frame built differed from the picture before it.
    bool lastFrameChanged() const { return lastChanged_; }

    // Saves the next frame drawn to a PNG file (read back before it is presented).
    void RequestScreenshot(std::string file);
    bool screenshotPending() const { return !screenshotFile_.empty(); }
    // The file of the last screenshot written, empty if none or if it failed.
    const std::string& lastScreenshot() const { return lastScreenshot_; }
    // A copy of the pixels drawn so far this frame (RGBA32, caller frees); nullptr without pixels.
    SDL_Surface* ReadPixels();
    static bool SavePng(SDL_Surface* surface, const std::string& file);

private:
    void NoteWatchers() { motionWatched_ = !unwatched_ || backend_ != nullptr; }
    static inline bool motionWatched_ = true;
    bool unwatched_ = false;
    // Sorts the render queue and has every renderable draw into b.
    void BuildFrame(RenderBackend& b);
    void UploadPreloads();
    std::vector<std::weak_ptr<Texture>> preloads_;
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
    FrameRecord record_;
    std::uint64_t shownFingerprint_ = 0;
    bool invalid_ = true;
    bool lastChanged_ = true;
    std::uint64_t framesBuilt_ = 0, framesPresented_ = 0;
};

}  // namespace engine
