#pragma once
// The geometry a UI graphic draws: vertices in the graphic's local units (relative to its
// pivot, y up), triangles, and runs of triangles by texture. Text marks each character's quad
// so mesh effects can move characters (letter spacing, reveals).
#include <initializer_list>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Texture;

struct UIVertex {
    Vector2 position;
    Color color = Color::White();
    Vector2 uv{0, 0};  // 0..1 over the texture, v down from the top
};

// One character's quad: 4 vertices from firstVertex (bottom-left, top-left, top-right,
// bottom-right). line / indexInLine / lineLength count characters of the text split at its
// line breaks (spaces included), which is what per-character effects lay out by.
struct UIQuadInfo {
    int firstVertex = 0;
    int charIndex = 0;
    int line = 0;
    int indexInLine = 0;
    int lineLength = 0;
};

struct UISubMesh {
    const Texture* texture = nullptr;  // nullptr: untextured (solid colour)
    int firstIndex = 0;
    int indexCount = 0;
};

struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<int> indices;
    std::vector<UISubMesh> subMeshes;
    std::vector<UIQuadInfo> quads;

    void Clear() {
        vertices.clear();
        indices.clear();
        subMeshes.clear();
        quads.clear();
    }
    bool empty() const { return indices.empty(); }

    // Later triangles join the last run when they use the same texture.
    void UseTexture(const Texture* texture) {
        if (!subMeshes.empty() && subMeshes.back().texture == texture) return;
        subMeshes.push_back({texture, static_cast<int>(indices.size()), 0});
    }
    int AddVertex(const UIVertex& v) {
        vertices.push_back(v);
        return static_cast<int>(vertices.size()) - 1;
    }
    void AddTriangle(int a, int b, int c) {
        if (subMeshes.empty()) UseTexture(nullptr);
        indices.insert(indices.end(), {a, b, c});
        subMeshes.back().indexCount += 3;
    }
    // Corners bottom-left, top-left, top-right, bottom-right; returns the first vertex.
    int AddQuad(const UIVertex corners[4]) {
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back(corners[i]);
        AddTriangle(base, base + 1, base + 2);
        AddTriangle(base, base + 2, base + 3);
        return base;
    }
    // An axis-aligned quad with the uv rectangle's corners (uv.y = top v, v grows downward).
    int AddRect(const Rect& r, const Rect& uv, const Color& c) {
        const UIVertex q[4] = {{{r.xMin(), r.yMin()}, c, {uv.xMin(), uv.yMax()}},
                               {{r.xMin(), r.yMax()}, c, {uv.xMin(), uv.yMin()}},
                               {{r.xMax(), r.yMax()}, c, {uv.xMax(), uv.yMin()}},
                               {{r.xMax(), r.yMin()}, c, {uv.xMax(), uv.yMax()}}};
        return AddQuad(q);
    }

    // Copies every vertex once per offset (moved by it, in the colour given) and draws the
    // copies before the original: what shadows and outlines are made of. With useAlpha a copy
    // keeps each vertex's alpha times the colour's alpha.
    void AddCopiesBehind(std::initializer_list<Vector2> offsets, const Color& color, bool useAlpha) {
        const std::size_t n = vertices.size();
        const std::size_t quadCount = quads.size();
        const std::vector<int> original = indices;
        const std::vector<UISubMesh> originalSubs = subMeshes;
        indices.clear();
        subMeshes.clear();
        auto appendRuns = [&](int shift) {
            for (const UISubMesh& s : originalSubs) {
                subMeshes.push_back({s.texture, static_cast<int>(indices.size()), s.indexCount});
                for (int k = 0; k < s.indexCount; ++k) {
                    indices.push_back(original[static_cast<std::size_t>(s.firstIndex + k)] + shift);
                }
            }
        };
        for (const Vector2 offset : offsets) {
            const int base = static_cast<int>(vertices.size());
            for (std::size_t i = 0; i < n; ++i) {
                UIVertex v = vertices[i];
                v.position += offset;
                v.color = {color.r, color.g, color.b, useAlpha ? color.a * v.color.a : color.a};
                vertices.push_back(v);
            }
            for (std::size_t q = 0; q < quadCount; ++q) {
                UIQuadInfo info = quads[q];
                info.firstVertex += base;
                quads.push_back(info);
            }
            appendRuns(base);
        }
        appendRuns(0);
    }
};

}  // namespace engine
