#include "engine/render/RenderBackend.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

std::vector<SdlBackend*>& LiveBackends() {
    static std::vector<SdlBackend*> live;
    return live;
}

SDL_BlendMode ToSdl(BlendMode mode) {
    switch (mode) {
        case BlendMode::Alpha: return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace

namespace detail {
void TextureDestroyed(std::uint64_t id) {
    for (SdlBackend* b : LiveBackends()) b->Forget(id);
}
}  // namespace detail

// ---------------------------------------------------------------- recording

void RecordingBackend::BeginFrame() {
    draws_.clear();
    clears_.clear();
    drawCalls_ = triangles_ = 0;
}

void RecordingBackend::Clear(const Color& color, const SDL_Rect*) {
    if (keep_) clears_.push_back(color);
}

void RecordingBackend::SetClip(const SDL_Rect* rect) {
    if (rect) clip_ = *rect;
    else clip_.reset();
}

void RecordingBackend::Draw(const DrawBatch& batch) {
    ++drawCalls_;
    const int n = batch.indices ? batch.indexCount : batch.vertexCount;
    triangles_ += n / 3;
    if (!keep_) return;
    RecordedDraw d{batch.texture, batch.blend, clip_, {}};
    d.vertices.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const int v = batch.indices ? batch.indices[i] : i;
        if (v >= 0 && v < batch.vertexCount) d.vertices.push_back(batch.vertices[v]);
    }
    draws_.push_back(std::move(d));
}

bool RecordingBackend::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    width_ = width;
    height_ = height;
    return true;
}

// ---------------------------------------------------------------- SDL

std::unique_ptr<SdlBackend> SdlBackend::ForWindow(SDL_Window* window, bool vsync) {
    if (!window) return nullptr;
    const Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        Log::Warning(std::string("Render: no accelerated renderer (") + SDL_GetError() + "), using software");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Error(std::string("Render: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    auto b = std::unique_ptr<SdlBackend>(new SdlBackend());
    b->renderer_ = r;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) {
        b->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info(std::string("Render: renderer ") + info.name);
    }
    LiveBackends().push_back(b.get());
    return b;
}

std::unique_ptr<SdlBackend> SdlBackend::Offscreen(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Error("Render: bad offscreen size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        Log::Error(std::string("Render: cannot allocate the offscreen target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) {
        Log::Error(std::string("Render: cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(target);
        return nullptr;
    }
    auto b = std::unique_ptr<SdlBackend>(new SdlBackend());
    b->renderer_ = r;
    b->target_ = target;
    b->software_ = true;
    LiveBackends().push_back(b.get());
    return b;
}

SdlBackend::~SdlBackend() {
    auto& live = LiveBackends();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    for (auto& [id, up] : uploads_) SDL_DestroyTexture(up.texture);
    uploads_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

int SdlBackend::width() const {
    if (target_) return target_->w;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlBackend::height() const {
    if (target_) return target_->h;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlBackend::BeginFrame() {
    clip_.reset();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::Clear(const Color& c, const SDL_Rect* rect) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b),
                           Color::ToByte(c.a));
    if (rect) SDL_RenderFillRect(renderer_, rect);
    else SDL_RenderClear(renderer_);
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
}

void SdlBackend::SetClip(const SDL_Rect* rect) {
    if (rect) clip_ = *rect;
    else clip_.reset();
    SDL_RenderSetClipRect(renderer_, rect);
}

SDL_Texture* SdlBackend::Upload(const Texture& tex) {
    auto& up = uploads_[tex.id()];
    if (up.texture && up.version == tex.version()) return up.texture;
    if (up.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(up.texture, nullptr, nullptr, &w, &h);
        if (w != tex.width() || h != tex.height()) {
            SDL_DestroyTexture(up.texture);
            up.texture = nullptr;
        }
    }
    SDL_Surface* s = tex.surface();
    if (!up.texture) {
        up.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        if (!up.texture) {
            Log::Warning("Render: cannot upload texture " + tex.name() + ": " + SDL_GetError());
            uploads_.erase(tex.id());
            return nullptr;
        }
    }
    SDL_UpdateTexture(up.texture, nullptr, s->pixels, s->pitch);
    SDL_SetTextureScaleMode(up.texture, tex.filterMode == FilterMode::Point ? SDL_ScaleModeNearest
                                                                            : SDL_ScaleModeLinear);
    up.version = tex.version();
    return up.texture;
}

void SdlBackend::Forget(std::uint64_t id) {
    auto it = uploads_.find(id);
    if (it == uploads_.end()) return;
    SDL_DestroyTexture(it->second.texture);
    uploads_.erase(it);
}

void SdlBackend::Draw(const DrawBatch& batch) {
    if (batch.vertexCount <= 0) return;
    SDL_Texture* tex = nullptr;
    if (batch.texture) {
        tex = Upload(*batch.texture);
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, ToSdl(batch.blend));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(batch.blend));
    }
    if (SDL_RenderGeometry(renderer_, tex, batch.vertices, batch.vertexCount, batch.indices,
                           batch.indices ? batch.indexCount : 0) != 0) {
        static bool told = false;
        if (!told) {
            told = true;
            Log::Warning(std::string("Render: geometry refused: ") + SDL_GetError());
        }
    }
}

void SdlBackend::Present() {
    if (!target_) SDL_RenderPresent(renderer_);
    else SDL_RenderFlush(renderer_);
}

SDL_Surface* SdlBackend::ReadPixels() {
    SDL_RenderFlush(renderer_);
    if (target_) return SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_RGBA32, 0);
    const int w = width(), h = height();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        Log::Warning(std::string("Render: cannot read pixels: ") + SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlBackend::Resize(int width, int height) {
    if (!target_) return false;
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return false;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) return false;
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    if (!r) {
        SDL_FreeSurface(target);
        return false;
    }
    // Uploads belong to the old renderer.
    for (auto& [id, up] : uploads_) SDL_DestroyTexture(up.texture);
    uploads_.clear();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    renderer_ = r;
    target_ = target;
    return true;
}

}  // namespace engine
