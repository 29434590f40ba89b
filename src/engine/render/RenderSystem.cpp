/*
 * Runs the engine's frame from registered cameras and renderables to the presented picture.
 * BuildFrame draws everything into a recording, and RenderFrame replays that on the real backend
 * only when its fingerprint differs from the one last drawn or something forces a redraw. OnInput
 * pumps window events and reports size changes; OnRender uploads finished preloads before building
 * the frame. Cameras and renderables are kept as raw pointers, so they must be unregistered before
 * they are destroyed. The Screen functions at the end forward to this system.
 */
#include "engine/render/RenderSystem.h"

#include <SDL_image.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StartTimeline.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

RenderSystem::~RenderSystem() {
    backend_.reset();  // before the window its renderer draws into
    window_.reset();
    // The flag is static and outlives this object, so it goes back to its default instead of
    // carrying an unwatched run over to the next system.
    motionWatched_ = true;
}

void RenderSystem::SetUnwatched(bool value) {
    unwatched_ = value;
    NoteWatchers();
}

bool RenderSystem::OpenWindow(const WindowOptions& options) {
    backend_.reset();
    window_.reset();
    // Done before the early returns below, so the watch flag is right even when opening fails and
    // no backend is left.
    NoteWatchers();
    window_ = Window::Open(options);
    if (!window_) return false;
    backend_ = SdlBackend::ForWindow(window_->sdl(), options.vsync);
    if (!backend_) {
        window_.reset();
        return false;
    }
    StartTimeline::Mark("renderer");
    NoteFirstSize();
    NoteWatchers();
    invalid_ = true;
    // Exposure, resizing and focus changes can leave the window without its picture.
    window_->AddEventListener([this](const SDL_Event& e) {
        if (e.type == SDL_WINDOWEVENT) invalid_ = true;
    });
    Log::Info("Render: window " + std::to_string(window_->width()) + "x" + std::to_string(window_->height()) +
              ", drawable " + std::to_string(backend_->width()) + "x" + std::to_string(backend_->height()));
    return true;
}

bool RenderSystem::UseOffscreen(int width, int height) {
    auto b = SdlBackend::Offscreen(width, height);
    // Nothing has been replaced yet, so on failure the previous backend and window stay in use,
    // unlike in OpenWindow, which drops them first.
    if (!b) return false;
    // Replacing the backend destroys the old one while its window still exists; the window goes
    // only afterwards.
    backend_ = std::move(b);
    window_.reset();
    NoteFirstSize();
    NoteWatchers();
    invalid_ = true;
    return true;
}

RecordingBackend& RenderSystem::UseRecorder(int width, int height, bool keepDraws) {
    // Sizes below 1 are raised to 1. The returned reference is valid only until the backend is
    // replaced or released.
    auto b = std::make_unique<RecordingBackend>(std::max(width, 1), std::max(height, 1), keepDraws);
    RecordingBackend& ref = *b;
    backend_ = std::move(b);
    window_.reset();
    NoteFirstSize();
    NoteWatchers();
    invalid_ = true;
    return ref;
}

void RenderSystem::ReleaseBackend() {
    backend_.reset();
    window_.reset();
    NoteWatchers();
}

// Null and repeated registrations are ignored. The sequence number breaks ties when sorting, so
// something unregistered and registered again moves behind its equals.
void RenderSystem::Register(IRenderable* r) {
    if (!r) return;
    for (const Entry& e : renderables_) {
        if (e.renderable == r) return;
    }
    renderables_.push_back({r, seq_++});
}

void RenderSystem::Unregister(IRenderable* r) {
    auto it = std::find_if(renderables_.begin(), renderables_.end(), [r](const Entry& e) { return e.renderable == r; });
    if (it != renderables_.end()) renderables_.erase(it);
}

void RenderSystem::RegisterCamera(Camera* c) {
    if (!c) return;
    for (const auto& [cam, s] : cameras_) {
        if (cam == c) return;
    }
    cameras_.emplace_back(c, seq_++);
}

void RenderSystem::UnregisterCamera(Camera* c) {
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(), [c](const auto& p) { return p.first == c; }),
                   cameras_.end());
}

std::vector<Camera*> RenderSystem::cameras() const {
    // Sorts a copy, so cameras_ keeps its registration order.
    auto list = cameras_;
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a.first->depth != b.first->depth) return a.first->depth < b.first->depth;
        return a.second < b.second;
    });
    std::vector<Camera*> out;
    out.reserve(list.size());
    for (const auto& p : list) out.push_back(p.first);
    return out;
}

void RenderSystem::OnInput() {
    // Events come first so that a resize they bring is seen by the size check in the same step.
    if (window_) window_->PumpEvents();
    CheckScreenSize();
}

// The first target's size is the one the scene is made for; later ones are changes.
void RenderSystem::NoteFirstSize() {
    // A seen width of 0 means that no target has been noted yet.
    if (seenWidth_ == 0 && backend_) {
        seenWidth_ = backend_->width();
        seenHeight_ = backend_->height();
    }
}

void RenderSystem::CheckScreenSize() {
    if (!backend_) return;
    const int w = backend_->width(), h = backend_->height();
    // An empty target is ignored and the last real size kept, so coming back at that same size is
    // not reported as a change.
    if (w <= 0 || h <= 0 || (w == seenWidth_ && h == seenHeight_)) return;
    const bool first = seenWidth_ == 0;
    seenWidth_ = w;
    seenHeight_ = h;
    if (first) return;
    Log::Info("Screen: " + std::to_string(w) + "x" + std::to_string(h));
    // Iterates over a copy so that a listener may add or remove listeners; one removed during the
    // round is still called this time. The seen size is already stored, so a nested check returns
    // at once unless the size changed again.
    const auto listeners = sizeListeners_;
    for (const auto& [id, fn] : listeners) fn(w, h);
}

int RenderSystem::AddSizeListener(std::function<void(int, int)> listener) {
    const int id = nextSizeListener_++;
    sizeListeners_.emplace_back(id, std::move(listener));
    return id;
}

void RenderSystem::RemoveSizeListener(int id) {
    sizeListeners_.erase(std::remove_if(sizeListeners_.begin(), sizeListeners_.end(),
                                        [id](const auto& p) { return p.first == id; }),
                         sizeListeners_.end());
}

void RenderSystem::Preload(const std::shared_ptr<Texture>& texture) {
    // Without a backend that draws pixels there is nothing to upload to, so the decode is not even
    // started.
    if (!texture || !backend_ || !backend_->hasPixels()) return;
    texture->Prefetch();
    preloads_.push_back(texture);
}

void RenderSystem::UploadPreloads() {
    // Waiting entries are forgotten when the backend is gone; the textures themselves are not
    // touched.
    if (!backend_) {
        preloads_.clear();
        return;
    }
    std::erase_if(preloads_, [this](const std::weak_ptr<Texture>& weak) {
        auto tex = weak.lock();
        // Gone, or already drawn (decoded, uploaded and dropped on the way).
        if (!tex || (!tex->decodePending() && !tex->pixelsResident())) return true;
        // Still decoding: the entry stays for a later frame. Once the pixels are ready, it is
        // uploaded and removed.
        if (!tex->pixelsReady()) return false;
        backend_->Prepare(*tex);
        return true;
    });
}

bool RenderSystem::Animating() const {
    // Uploads happen only in OnRender, so a waiting preload counts as animation although nothing
    // on screen moves.
    if (!preloads_.empty() && backend_) return true;
    for (const Entry& e : renderables_) {
        if (e.renderable->animating()) return true;
    }
    return false;
}

void RenderSystem::OnRender() {
    if (!preloads_.empty()) UploadPreloads();
    if (backend_) RenderFrame(true);
}

void RenderSystem::RenderFrame(bool present) {
    stats_ = {};
    if (!backend_) return;
    ++framesBuilt_;
    // The recording takes the real target's size, because cameras and renderables lay themselves
    // out by it.
    record_.Begin(backend_->width(), backend_->height());
    BuildFrame(record_);

    // Compares with the last picture drawn, whether or not it was presented; invalid_ covers the
    // case where it was not. After RenderFrame(false), an identical RenderFrame(true) has
    // lastChanged_ false but still draws.
    lastChanged_ = record_.fingerprint() != shownFingerprint_;
    // An unchanged picture is already on screen: nothing to draw, nothing to present.
    if (present && !lastChanged_ && !invalid_ && screenshotFile_.empty()) return;
    backend_->BeginFrame();
    record_.Replay(*backend_);
    shownFingerprint_ = record_.fingerprint();
    // Drawn but not shown: the next presented frame must draw again.
    invalid_ = !present;

    if (!screenshotFile_.empty()) {
        // The request is used up before the read, so a failure is not retried each frame. The
        // explicit clear is needed because a moved-from string may hold anything, and
        // lastScreenshot_ stays empty unless the save succeeds.
        const std::string file = std::move(screenshotFile_);
        screenshotFile_.clear();
        lastScreenshot_.clear();
        // Read before Present, since a renderer's back buffer is not guaranteed to keep its
        // contents afterwards.
        SDL_Surface* s = backend_->ReadPixels();
        if (!s) {
            Log::Warning("Render: screenshot " + file + " skipped: this backend has no pixels");
        } else {
            if (SavePng(s, file)) lastScreenshot_ = file;
            SDL_FreeSurface(s);
        }
    }
    if (present) {
        StartTimeline::Mark("draw");
        backend_->Present();
        ++framesPresented_;
        StartTimeline::Presented();
    }
}

void RenderSystem::BuildFrame(RenderBackend& b) {
    RenderContext ctx(b);
    const int w = b.width(), h = b.height();
    const std::vector<Camera*> cams = cameras();
    // Cameras are sorted by depth, so only the first one matters here: if it does not clear, black
    // keeps the previous frame from showing through.
    if (cams.empty() || cams.front()->clearFlags == Camera::ClearFlags::Nothing) b.Clear(Color::Black());

    for (Camera* cam : cams) {
        ++stats_.cameras;
        // Camera rects count y upward and the target counts it downward: on a target 720 high, a
        // rect with y 100 and height 200 has yMax 300, so its view starts at 720 - 300 = 420.
        const Rect pr = cam->pixelRect();
        // Camera rect in target pixels (top-left origin), clipped to the target.
        SDL_Rect view{static_cast<int>(std::floor(pr.x)), static_cast<int>(std::floor(h - pr.yMax())),
                      static_cast<int>(std::ceil(pr.width)), static_cast<int>(std::ceil(pr.height))};
        // A camera that covers the target needs no clip and clears everything.
        const bool fullView = view.x <= 0 && view.y <= 0 && view.x + view.w >= w && view.y + view.h >= h;
        if (cam->clearFlags == Camera::ClearFlags::SolidColor) b.Clear(cam->backgroundColor, fullView ? nullptr : &view);
        if (!fullView) ctx.PushClip(view);
        ctx.SetCamera(cam, cam->WorldToTargetPixels(w, h));

        const Matrix4 view2cam = cam->worldToCameraMatrix();
        scratch_.clear();
        for (const Entry& e : renderables_) {
            IRenderable* r = e.renderable;
            if (r->renderQueue() != RenderQueue::World) continue;
            const int layer = r->renderLayer();
            // Layer 3 tests bit 8 of the mask. Layers outside 0 to 31 have no bit, so no camera
            // can hide them; the range check also keeps the shift valid.
            if (layer >= 0 && layer < 32 && !(cam->cullingMask & (1u << layer))) continue;
            // Distance along the camera's view axis, taken from the position alone: a large
            // renderable disappears as a whole once its position leaves the near to far range.
            const float dist = (view2cam * Vector4(r->renderPosition(), 1)).z;
            if (dist < cam->nearClipPlane || dist > cam->farClipPlane) continue;
            scratch_.push_back({r, r->renderSortingOrder(), dist, e.seq});
        }
        // std::sort is not stable, so the unique sequence number settles ties. Without it, equal
        // items could swap between frames and change the fingerprint of an unchanged scene.
        std::sort(scratch_.begin(), scratch_.end(), [](const Sorted& a, const Sorted& c) {
            if (a.order != c.order) return a.order < c.order;
            if (a.depth != c.depth) return a.depth > c.depth;  // farther first
            return a.seq < c.seq;
        });
        for (const Sorted& s : scratch_) {
            s.r->Render(ctx);
            ++stats_.renderables;
        }
        // The next camera's Clear goes straight to the target and not through ctx, so what is
        // still batched must be sent now or it would be drawn over that clear.
        ctx.Flush();
        if (!fullView) ctx.PopClip();
    }

    // Overlays draw in target pixels after every camera.
    ctx.SetCamera(nullptr, Matrix4(1.f));
    scratch_.clear();
    for (const Entry& e : renderables_) {
        if (e.renderable->renderQueue() == RenderQueue::Overlay) {
            scratch_.push_back({e.renderable, e.renderable->renderSortingOrder(), 0.f, e.seq});
        }
    }
    // Overlays have no depth; equal orders are drawn in registration order, the later one on top.
    std::sort(scratch_.begin(), scratch_.end(), [](const Sorted& a, const Sorted& c) {
        return a.order != c.order ? a.order < c.order : a.seq < c.seq;
    });
    for (const Sorted& s : scratch_) {
        s.r->Render(ctx);
        ++stats_.renderables;
    }
    ctx.Flush();
    while (ctx.currentClip()) ctx.PopClip();  // an overlay that forgot to pop
    // Read only after the last flush, because a batch is counted when it is sent.
    stats_.batches = ctx.batches();
    stats_.quads = ctx.quads();
}

// Only one request is held: a second one before the next frame replaces the first, and an empty
// name cancels it.
void RenderSystem::RequestScreenshot(std::string file) { screenshotFile_ = std::move(file); }

SDL_Surface* RenderSystem::ReadPixels() { return backend_ ? backend_->ReadPixels() : nullptr; }

// The surface stays the caller's to free, whether or not the save works.
bool RenderSystem::SavePng(SDL_Surface* surface, const std::string& file) {
    if (!surface || file.empty()) return false;
    if (IMG_SavePNG(surface, file.c_str()) != 0) {
        Log::Error("Render: cannot write " + file + ": " + IMG_GetError());
        return false;
    }
    Log::Info("Render: screenshot written to " + file);
    return true;
}

// ---------------------------------------------------------------- Screen

int Screen::width() {
    // Without a render system or a backend the reference size is returned, so layout code can ask
    // at any time.
    RenderSystem* rs = RenderSystem::Find();
    return rs && rs->backend() ? rs->backend()->width() : kReferenceWidth;
}

int Screen::height() {
    RenderSystem* rs = RenderSystem::Find();
    return rs && rs->backend() ? rs->backend()->height() : kReferenceHeight;
}

void Screen::SetResolution(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("Screen: refused resolution " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    RenderSystem& rs = RenderSystem::Get();
    // A window is resized itself. Otherwise the backend is asked to resize, and if there is none
    // or it refuses, a recorder that keeps no draws takes its place. Size listeners learn of the
    // change through CheckScreenSize.
    if (rs.window()) {
        rs.window()->SetSize(width, height);
    } else if (!rs.backend() || !rs.backend()->Resize(width, height)) {
        rs.UseRecorder(width, height, false);
    }
}

int Screen::AddSizeListener(std::function<void(int, int)> listener) {
    return RenderSystem::Get().AddSizeListener(std::move(listener));
}

void Screen::RemoveSizeListener(int id) {
    // Uses Find so that removing a listener after the render system is gone does nothing.
    if (RenderSystem* rs = RenderSystem::Find()) rs->RemoveSizeListener(id);
}

}  // namespace engine
