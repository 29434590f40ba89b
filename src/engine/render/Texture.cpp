/*
 * Turns image files, memory and surfaces into RGBA32 pixels owned by textures. A PNG file with a
 * readable header has only its size read at load; its pixels are decoded when surface() first
 * needs them, or earlier on a worker thread started by Prefetch. ReleasePixels can drop them
 * again, since the file brings them back. Other sources are decoded or copied at once, and such a
 * texture has no file to return to. Load shares live textures by path, while LoadFile makes a new
 * one on each call.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/StartTimeline.h"
#include "engine/math/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

// Ids count up from 1 and are not reused, so the id of a destroyed texture cannot name a later
// one. The counter has no lock, so textures are to be created on one thread.
std::uint64_t NextTextureId() {
    static std::uint64_t next = 1;
    return next++;
}

SDL_Surface* ToRgba(const SDL_Surface* src) {
    if (!src) return nullptr;
    return SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(src), SDL_PIXELFORMAT_RGBA32, 0);
}

// A freshly decoded picture as RGBA32, taking it over: an RGBA PNG already is (the common case,
// so no second picture-sized copy), anything else is converted and the original freed.
SDL_Surface* AdoptAsRgba(SDL_Surface* loaded) {
    if (!loaded) return nullptr;
    // A colour key marks transparency outside the alpha bytes, so such a surface is converted even
    // when its format matches.
    if (loaded->format->format == SDL_PIXELFORMAT_RGBA32 && !SDL_HasColorKey(loaded)) return loaded;
    SDL_Surface* rgba = ToRgba(loaded);
    SDL_FreeSurface(loaded);
    return rgba;
}

void EnsureImageInit() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so a failure is logged once and not retried.
    done = true;
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log::Warning(std::string("Texture: PNG support not initialised: ") + IMG_GetError());
    }
}

// Width and height from a PNG's header; false when the file is not a PNG we can read.
bool PngSize(const std::string& file, int& width, int& height) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    unsigned char head[24];
    const bool read = SDL_RWread(rw, head, 1, sizeof head) == sizeof head;
    SDL_RWclose(rw);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the 8 of the signature, 4 of chunk length, the IHDR tag at 12, then width
    // at 16 and height at 20.
    if (!read || std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) {
        // PNG stores the high byte first: 0, 0, 4, 0 is 1024.
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t w = be32(head + 16), h = be32(head + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// Takes ownership of the surface, which must not be null because its size is read here.
Texture::Texture(SDL_Surface* rgba, std::string name)
    : surface_(rgba), width_(rgba->w), height_(rgba->h), name_(std::move(name)), id_(NextTextureId()) {}

// surface_ stays null until surface() decodes the file, so width and height must already be the
// picture's own.
Texture::Texture(int width, int height, std::string file, std::string name)
    : width_(width), height_(height), name_(std::move(name)), id_(NextTextureId()) {
    file_ = std::move(file);
}

// IMG_Load and the conversion touch nothing shared: safe on a worker thread.
static SDL_Surface* DecodeFile(const std::string& file) {
    SDL_Surface* rgba = AdoptAsRgba(IMG_Load(file.c_str()));
    StartTimeline::Mark("decode", true);
    return rgba;
}

void Texture::Prefetch() const {
    if (surface_ || file_.empty() || decoding_.valid()) return;
#ifdef __EMSCRIPTEN__
    return;  // no threads in the browser: decoded on first use
#endif
    // Called on this thread because its flag has no lock. The worker then gets only a copy of
    // file_ and does not touch the texture.
    EnsureImageInit();
    decoding_ = std::async(std::launch::async, DecodeFile, file_);
}

bool Texture::pixelsReady() const {
    // Without a file there is nothing to wait for. A file texture that was never prefetched
    // reports false until surface() has decoded it.
    if (surface_ || file_.empty()) return true;
    return decoding_.valid() && decoding_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

SDL_Surface* Texture::surface() const {
    if (surface_ || file_.empty()) return surface_;
    EnsureImageInit();
    // get() waits for a worker that is still running and leaves decoding_ invalid, so its result
    // is taken once.
    SDL_Surface* rgba = decoding_.valid() ? decoding_.get() : DecodeFile(file_);
    // Sprite rects were checked against the size read at load, so a picture of another size is
    // refused.
    if (rgba && (rgba->w != width_ || rgba->h != height_)) {
        SDL_FreeSurface(rgba);
        rgba = nullptr;
        SDL_SetError("the file changed size since it was opened");
    }
    if (!rgba) {
        // Transparent rather than nothing: callers draw and blit without checking.
        Log::Warning("Texture: cannot decode " + file_ + ": " + SDL_GetError());
        rgba = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
        if (rgba) SDL_FillRect(rgba, nullptr, 0);
    }
    surface_ = rgba;
    return surface_;
}

void Texture::ReleasePixels() const {
    // A started decode has to be collected even if its pixels were never used, as the future holds
    // a raw surface that would leak. This waits for the worker; afterwards Prefetch or surface()
    // can decode again.
    if (decoding_.valid()) SDL_FreeSurface(decoding_.get());
    // Pixels without a file could not be brought back, so they stay.
    if (file_.empty() || !surface_) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

Texture::~Texture() {
    if (decoding_.valid()) SDL_FreeSurface(decoding_.get());
    detail::TextureDestroyed(id_);
    SDL_FreeSurface(surface_);
}

namespace {
// A PNG's size from its header, read before anything is decoded; false for other files.
bool PngHeaderSize(const std::string& file, std::uint64_t* w, std::uint64_t* h) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    unsigned char b[24];
    const bool read = std::fread(b, 1, sizeof b, f) == sizeof b;
    std::fclose(f);
    if (!read || std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    auto be32 = [](const unsigned char* p) { return std::uint64_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; };
    *w = be32(b + 16);
    *h = be32(b + 20);
    return true;
}
}  // namespace

std::shared_ptr<Texture> Texture::LoadFile(const std::string& file) {
    int w = 0, h = 0;
    // No pixels are read on this route, so a PNG damaged after its header still yields a texture,
    // and the failure appears only in surface().
    if (PngSize(file, w, h)) {
        return std::shared_ptr<Texture>(new Texture(w, h, file, std::filesystem::path(file).stem().string()));
    }
    EnsureImageInit();
    auto tooLarge = [&](std::uint64_t w, std::uint64_t h) {
        Log::Error("Texture: " + file + " is too large a picture (" + std::to_string(w) + "x" + std::to_string(h) + ")");
        return nullptr;
    };
    // A PNG that PngSize refused, say 20000 pixels wide, is measured again here, so that one
    // beyond the limits is turned away before IMG_Load spends memory on it. Other formats are
    // measured after decoding.
    if (std::uint64_t w = 0, h = 0; PngHeaderSize(file, &w, &h) && !WithinLimits(w, h)) return tooLarge(w, h);
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Warning("Texture: cannot load " + file + ": " + IMG_GetError());
        return nullptr;
    }
    if (!WithinLimits(static_cast<std::uint64_t>(loaded->w), static_cast<std::uint64_t>(loaded->h))) {
        const int w = loaded->w, h = loaded->h;
        SDL_FreeSurface(loaded);
        return tooLarge(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h));
    }
    SDL_Surface* rgba = AdoptAsRgba(loaded);
    if (!rgba) {
        Log::Warning("Texture: cannot convert " + file + ": " + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(rgba, std::filesystem::path(file).stem().string()));
}

std::shared_ptr<Texture> Texture::FromMemory(const void* data, std::size_t size, std::string name) {
    EnsureImageInit();
    // SDL takes the size as an int, so a larger buffer is refused rather than cut.
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) {
        Log::Warning("Texture: no image data for " + name);
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes IMG_Load_RW close rw, on failure too. The data is read in place and is not
    // needed after this call.
    SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Warning("Texture: cannot decode " + name + ": " + IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = AdoptAsRgba(loaded);
    if (!rgba) {
        Log::Warning("Texture: cannot convert " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(rgba, std::move(name)));
}

std::shared_ptr<Texture> Texture::Load(std::string_view path) {
    auto file = Resources::Resolve(path, {".png"});
    if (!file) {
        Log::Warning("Texture: no image at " + std::string(path));
        return nullptr;
    }
    // Shared while held: the cache only keeps weak references.
    static std::unordered_map<std::string, std::weak_ptr<Texture>> cache;
    // Normalised so that different spellings of one path share a texture: art/../a.png and a.png
    // give the same key.
    const std::string key = std::filesystem::absolute(*file).lexically_normal().string();
    if (auto it = cache.find(key); it != cache.end()) {
        if (auto alive = it->second.lock()) return alive;
    }
    auto tex = LoadFile(file->string());
    if (tex) cache[key] = tex;
    // A scene's textures decode side by side while it is built, when something will draw them.
    if (tex) {
        if (RenderSystem* rs = RenderSystem::Find()) rs->Preload(tex);
    }
    return tex;
}

std::shared_ptr<Texture> Texture::FromSurface(const SDL_Surface* surface, std::string name) {
    SDL_Surface* rgba = ToRgba(surface);
    if (!rgba) {
        Log::Warning("Texture: cannot copy surface " + name + ": " + SDL_GetError());
        return nullptr;
    }
    return std::shared_ptr<Texture>(new Texture(rgba, std::move(name)));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::Warning("Texture: refused size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Warning(std::string("Texture: cannot allocate: ") + SDL_GetError());
        return nullptr;
    }
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 0, 0, 0));
    return std::shared_ptr<Texture>(new Texture(s, std::move(name)));
}

std::shared_ptr<Texture> Texture::Solid(const Color& c, int width, int height) {
    auto tex = Create(width, height, "solid");
    if (!tex) return nullptr;
    SDL_FillRect(tex->surface_, nullptr,
                 SDL_MapRGBA(tex->surface_->format, Color::ToByte(c.r), Color::ToByte(c.g),
                             Color::ToByte(c.b), Color::ToByte(c.a)));
    return tex;
}

bool Texture::SetPixels(const SDL_Surface* surface) {
    // Converted first, so a failure leaves the old pixels in place.
    SDL_Surface* rgba = ToRgba(surface);
    if (!rgba) {
        Log::Warning("Texture: cannot set pixels of " + name_ + ": " + SDL_GetError());
        return false;
    }
    SDL_FreeSurface(surface_);
    surface_ = rgba;
    // The file no longer matches the pixels. Keeping it would let ReleasePixels drop them and
    // surface() decode the old picture.
    file_.clear();
    width_ = rgba->w;
    height_ = rgba->h;
    MarkDirty();
    return true;
}

}  // namespace engine
