#pragma once
// One frame's draw calls held back from the real backend: the render system builds each frame
// into a record, compares its fingerprint with the frame on screen, and replays it only when the
// picture differs. Textures count by id and version, so new pixels in the same texture show too.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class FrameRecord : public RenderBackend {
public:
    // Starts an empty record for a target of this size.
    void Begin(int width, int height);

    int width() const override { return width_; }
    int height() const override { return height_; }
    void Clear(const Color& color, const SDL_Rect* rect) override;
    void SetClip(const SDL_Rect* rect) override;
    void Draw(const DrawBatch& batch) override;
    void Present() override {}

    // Sends every recorded call, in order, to the backend (after its BeginFrame).
    void Replay(RenderBackend& target) const;
    // Equal for two records that would draw the same picture.
    std::uint64_t fingerprint() const { return hash_; }
    std::size_t vertexCount() const { return vertices_.size(); }

private:
    enum class Op : std::uint8_t { Clear, Clip, Draw };
    struct Call {
        Op op;
        // Clear: colour (and rect); Clip: rect or none; Draw: the batch's ranges.
        Color color;
        std::optional<SDL_Rect> rect;
        const Texture* texture = nullptr;
        BlendMode blend = BlendMode::Alpha;
        std::size_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
        bool indexed = false;
    };
    void Mix(const void* data, std::size_t bytes);

    int width_ = 0, height_ = 0;
    std::vector<Call> calls_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::uint64_t hash_ = 0;
};

}  // namespace engine
