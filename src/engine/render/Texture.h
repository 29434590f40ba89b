#pragma once
// Pixel images that sprites and UI graphics draw from, in RGBA32. Backends upload lazily and
// re-upload when the version changes. A texture loaded from a PNG file knows its size from the
// file's header and decodes its pixels only when they are first asked for (a headless run never
// does); once a backend holds them it drops the CPU copy, which is decoded again from the file
// if another backend asks. Generated and changed pixels stay in memory.
#include <cstddef>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine {

struct Color;

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A PNG (or any SDL_image format) by resource path, ".png" tried when the path has none.
    // Loads are shared: the same file gives the same texture while someone holds it.
    // Missing or unreadable files give nullptr and a log line.
    static std::shared_ptr<Texture> Load(std::string_view path);
    // From a file on disk (no resource lookup, no sharing).
    static std::shared_ptr<Texture> LoadFile(const std::string& file);
    // Decodes an image file held in memory (a download); nullptr and a log line when it is not one.
    static std::shared_ptr<Texture> FromMemory(const void* data, std::size_t size, std::string name = {});
    // Takes a copy of the surface's pixels (any format).
    static std::shared_ptr<Texture> FromSurface(const SDL_Surface* surface, std::string name = {});
    // A blank (transparent) texture of the given size, e.g. for text or generated images.
    static std::shared_ptr<Texture> Create(int width, int height, std::string name = {});
    // A single solid colour, 1 x 1 unless given.
    static std::shared_ptr<Texture> Solid(const Color& color, int width = 1, int height = 1);

    // The largest image any texture is made from (shipped or downloaded): a small compressed file
    // must not claim gigabytes of pixels.
    static constexpr int kMaxSide = 16384;
    static constexpr std::size_t kMaxPixels = 4096u * 4096u;
    static bool WithinLimits(std::uint64_t width, std::uint64_t height) {
        return width <= static_cast<std::uint64_t>(kMaxSide) && height <= static_cast<std::uint64_t>(kMaxSide) &&
               width * height <= kMaxPixels;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& name() const { return name_; }
    // Unique for the process: backends key their uploads by it.
    std::uint64_t id() const { return id_; }
    // Bumped by MarkDirty after the pixels change.
    std::uint64_t version() const { return version_; }
    FilterMode filterMode = FilterMode::Bilinear;

    // RGBA32 pixels (decoded now if they are not held); call MarkDirty after changing them.
    SDL_Surface* surface() const;
    // Pixels changed through surface(): they are the texture's own from now on.
    void MarkDirty() {
        ++version_;
        file_.clear();
    }
    // Whether the pixels are held on the CPU now.
    bool pixelsResident() const { return surface_ != nullptr; }
    // Drops the CPU pixels when the file can give them again (a backend holds its upload).
    void ReleasePixels() const;
    // Starts decoding the file's pixels on a worker thread; surface() then waits for them. Used
    // when a backend that draws pixels exists, so textures of one scene decode side by side.
    void Prefetch() const;
    // Whether surface() would return without decoding or waiting.
    bool pixelsReady() const;
    // A Prefetch's decoding not yet taken by surface().
    bool decodePending() const { return decoding_.valid(); }
    // Replaces the pixels with a copy of the given surface (size may change).
    bool SetPixels(const SDL_Surface* surface);

private:
    Texture(SDL_Surface* rgba, std::string name);
    Texture(int width, int height, std::string file, std::string name);
    mutable SDL_Surface* surface_ = nullptr;
    mutable std::future<SDL_Surface*> decoding_;
    std::string file_;  // where the pixels come from again; empty when they are our own
    int width_ = 0, height_ = 0;
    std::string name_;
    std::uint64_t id_ = 0;
    std::uint64_t version_ = 1;
};

}  // namespace engine
