#pragma once
// What draws pixels: the SDL2 renderer (a window or an offscreen software surface) or a null
// backend that only records what it was asked to draw (tests, benchmarks, headless runs).
// Everything reaches a backend as triangles in target pixels (origin top-left, y down).
#include <SDL.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;
namespace detail {
// A texture is gone: backends drop their uploads of it.
void TextureDestroyed(std::uint64_t id);
}  // namespace detail

enum class BlendMode { Alpha, Additive, Multiply, None };

// One batch of triangles sharing a texture (nullptr: untextured), a blend mode and a clip.
struct DrawBatch {
    const Texture* texture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    const SDL_Vertex* vertices = nullptr;
    int vertexCount = 0;
    const int* indices = nullptr;  // nullptr: vertices are consecutive triangles
    int indexCount = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Target size in pixels (the Screen's width and height).
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void BeginFrame() {}
    // Fills the whole target, or the rect, ignoring the clip.
    virtual void Clear(const Color& color, const SDL_Rect* rect = nullptr) = 0;
    // nullptr: no clipping.
    virtual void SetClip(const SDL_Rect* rect) = 0;
    virtual void Draw(const DrawBatch& batch) = 0;
    virtual void Present() = 0;
    // A copy of what has been drawn this frame (RGBA32, caller frees); nullptr when the
    // backend has no pixels.
    virtual SDL_Surface* ReadPixels() { return nullptr; }
    virtual bool hasPixels() const { return false; }
    // Takes the texture's pixels now (an upload), so its first draw costs nothing.
    virtual void Prepare(const Texture& /*texture*/) {}
    // Offscreen and null targets can change size at will; windows resize through the Window.
    virtual bool Resize(int /*width*/, int /*height*/) { return false; }
};

// Records every call; with keepDraws off it only counts (the null backend of headless runs).
class RecordingBackend : public RenderBackend {
public:
    struct RecordedDraw {
        const Texture* texture;
        BlendMode blend;
        std::optional<SDL_Rect> clip;
        std::vector<SDL_Vertex> vertices;  // expanded through the indices: 3 per triangle
    };
    RecordingBackend(int width, int height, bool keepDraws = true)
        : width_(width), height_(height), keep_(keepDraws) {}

    int width() const override { return width_; }
    int height() const override { return height_; }
    void BeginFrame() override;
    void Clear(const Color& color, const SDL_Rect* rect) override;
    void SetClip(const SDL_Rect* rect) override;
    void Draw(const DrawBatch& batch) override;
    void Present() override { ++presents_; }
    bool Resize(int width, int height) override;

    // The last frame's draws (since BeginFrame).
    const std::vector<RecordedDraw>& draws() const { return draws_; }
    const std::vector<Color>& clears() const { return clears_; }
    int drawCalls() const { return drawCalls_; }
    int triangles() const { return triangles_; }
    int presents() const { return presents_; }

private:
    int width_, height_;
    bool keep_;
    std::optional<SDL_Rect> clip_;
    std::vector<RecordedDraw> draws_;
    std::vector<Color> clears_;
    int drawCalls_ = 0, triangles_ = 0, presents_ = 0;
};

// The SDL2 renderer. Owns the SDL_Renderer; for the offscreen form also its surface.
class SdlBackend : public RenderBackend {
public:
    // A renderer for a window (accelerated when possible, software otherwise). nullptr on failure.
    static std::unique_ptr<SdlBackend> ForWindow(SDL_Window* window, bool vsync);
    // A software renderer drawing into memory: works without any video driver.
    static std::unique_ptr<SdlBackend> Offscreen(int width, int height);
    ~SdlBackend() override;

    int width() const override;
    int height() const override;
    void BeginFrame() override;
    void Clear(const Color& color, const SDL_Rect* rect) override;
    void SetClip(const SDL_Rect* rect) override;
    void Draw(const DrawBatch& batch) override;
    void Present() override;
    SDL_Surface* ReadPixels() override;
    bool hasPixels() const override { return true; }
    void Prepare(const Texture& texture) override { Upload(texture); }
    bool Resize(int width, int height) override;

    SDL_Renderer* sdl() const { return renderer_; }
    bool software() const { return software_; }
    std::size_t uploadedTextures() const { return uploads_.size(); }

private:
    SdlBackend() = default;
    friend void detail::TextureDestroyed(std::uint64_t id);
    SDL_Texture* Upload(const Texture& texture);
    void Forget(std::uint64_t textureId);

    struct Uploaded {
        std::uint64_t version = 0;
        SDL_Texture* texture = nullptr;
    };
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only
    bool software_ = false;
    std::optional<SDL_Rect> clip_;
    std::unordered_map<std::uint64_t, Uploaded> uploads_;
    std::vector<SDL_Vertex> split_;  // triangles the software filler takes in pieces
};

}  // namespace engine
