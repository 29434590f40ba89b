/*
 * Copies a frame's draw calls into flat arrays and folds each one into a running hash as it
 * arrives. Begin has to come first, since it empties the arrays and reseeds the hash. Vertices and
 * indices are copied, so the caller may reuse its buffers after Draw, but textures are held as
 * plain pointers and must outlive the last Replay. Replay rebuilds each batch from the stored
 * ranges and leaves the record unchanged.
 */
#include "engine/render/FrameRecord.h"

#include <cstring>

#include "engine/render/Texture.h"

namespace engine {

void FrameRecord::Begin(int width, int height) {
    width_ = width;
    height_ = height;
    calls_.clear();
    vertices_.clear();
    indices_.clear();
    // The size goes into the hash first, so the same calls at another target size give a different
    // starting state.
    hash_ = 0x9E3779B97F4A7C15ull;
    const int size[2] = {width, height};
    Mix(size, sizeof size);
}

// Eight bytes at a time: a frame holds tens of thousands of vertex bytes and is hashed every frame.
void FrameRecord::Mix(const void* data, std::size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = hash_;
    auto step = [&h](std::uint64_t k) {
        k *= 0xFF51AFD7ED558CCDull;
        k ^= k >> 33;
        h = (h ^ k) * 0xC4CEB9FE1A85EC53ull;
        h ^= h >> 29;
    };
    while (bytes >= 8) {
        std::uint64_t k;
        // memcpy because the data need not be aligned for a 64-bit read.
        std::memcpy(&k, p, 8);
        step(k);
        p += 8;
        bytes -= 8;
    }
    if (bytes) {
        std::uint64_t k = 0;
        std::memcpy(&k, p, bytes);
        // The last 1 to 7 bytes are padded with zeros, and their count goes into the top byte.
        // Without it, the bytes 01 and 01 00 would hash alike. A 4-byte tag takes only this path,
        // with 4 in the top byte.
        step(k ^ (static_cast<std::uint64_t>(bytes) << 56));
    }
    hash_ = h;
}

void FrameRecord::Clear(const Color& color, const SDL_Rect* rect) {
    // The rectangle is copied, as the caller's pointer is only borrowed for the call; an empty
    // optional stands for a null one.
    Call c{Op::Clear, color, rect ? std::optional<SDL_Rect>(*rect) : std::nullopt};
    calls_.push_back(c);
    const int tag = 1;
    Mix(&tag, sizeof tag);
    Mix(&color, sizeof color);
    if (rect) Mix(rect, sizeof *rect);
}

void FrameRecord::SetClip(const SDL_Rect* rect) {
    Call c{Op::Clip, Color::Black(), rect ? std::optional<SDL_Rect>(*rect) : std::nullopt};
    calls_.push_back(c);
    // The tag tells the kinds of call apart in the hash: 1 for a clear, 2 for a clip, 3 for a
    // draw.
    const int tag = 2;
    Mix(&tag, sizeof tag);
    if (rect) Mix(rect, sizeof *rect);
}

void FrameRecord::Draw(const DrawBatch& batch) {
    if (!batch.vertices || batch.vertexCount <= 0) return;
    Call c{Op::Draw, Color::Black(), std::nullopt};
    c.texture = batch.texture;
    c.blend = batch.blend;
    // Ranges are stored as offsets, not pointers, because later draws can make the vectors
    // reallocate.
    c.firstVertex = vertices_.size();
    c.vertexCount = static_cast<std::size_t>(batch.vertexCount);
    vertices_.insert(vertices_.end(), batch.vertices, batch.vertices + batch.vertexCount);
    // Kept apart from indexCount so that Replay can tell a batch with an empty index list from one
    // with no index list at all.
    c.indexed = batch.indices != nullptr;
    if (c.indexed && batch.indexCount > 0) {
        c.firstIndex = indices_.size();
        c.indexCount = static_cast<std::size_t>(batch.indexCount);
        indices_.insert(indices_.end(), batch.indices, batch.indices + batch.indexCount);
    }
    calls_.push_back(c);
    // Every field is 64 bits wide, so the struct has no padding whose stray bytes would make equal
    // frames hash differently.
    struct {
        std::uint64_t tag, texture, version;
        std::int64_t blend, filter;
    } head{3, batch.texture ? batch.texture->id() : 0, batch.texture ? batch.texture->version() : 0,
           static_cast<std::int64_t>(batch.blend),
           batch.texture ? static_cast<std::int64_t>(batch.texture->filterMode) : -1};
    Mix(&head, sizeof head);
    Mix(batch.vertices, sizeof(SDL_Vertex) * c.vertexCount);
    if (c.indexCount) Mix(batch.indices, sizeof(int) * c.indexCount);
}

void FrameRecord::Replay(RenderBackend& target) const {
    for (const Call& c : calls_) {
        switch (c.op) {
            case Op::Clear: target.Clear(c.color, c.rect ? &*c.rect : nullptr); break;
            case Op::Clip: target.SetClip(c.rect ? &*c.rect : nullptr); break;
            case Op::Draw: {
                DrawBatch b;
                b.texture = c.texture;
                b.blend = c.blend;
                // Pointers into the arrays are formed only now, when recording is over; they hold
                // until the next Begin or Draw.
                b.vertices = vertices_.data() + c.firstVertex;
                b.vertexCount = static_cast<int>(c.vertexCount);
                if (c.indexed) {
                    // Null here marks the indexed but empty batch. The break below leaves only the
                    // switch, so replay goes on with the next call.
                    b.indices = c.indexCount ? indices_.data() + c.firstIndex : nullptr;
                    b.indexCount = static_cast<int>(c.indexCount);
                    // An indexed batch with no indices draws nothing; keep it so.
                    if (!b.indices) break;
                }
                target.Draw(b);
                break;
            }
        }
    }
}

}  // namespace engine
