#pragma once
// Packing sprite rectangles into one atlas image (MaxRects, best short side fit, no rotation).
// Kept apart from the command-line tool so the placement rules can be tested on their own.
#include <cstdint>
#include <optional>
#include <vector>

namespace atlas {

struct PackRect {
    int x = 0, y = 0, w = 0, h = 0;
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    bool Contains(const PackRect& o) const {
        return o.x >= x && o.y >= y && o.right() <= right() && o.bottom() <= bottom();
    }
    bool Intersects(const PackRect& o) const {
        return o.x < right() && x < o.right() && o.y < bottom() && y < o.bottom();
    }
};

// One fixed-size bin. Free space is kept as the maximal free rectangles left after each insert.
class MaxRectsBin {
public:
    MaxRectsBin(int width, int height);
    // Place a w x h box; empty when it fits nowhere.
    std::optional<PackRect> Insert(int w, int h);

private:
    void SplitFree(const PackRect& used);
    void PruneFree();

    std::vector<PackRect> free_;
};

struct PackResult {
    bool ok = false;
    int width = 0, height = 0;
    // Sprite rects in input order, each with `padding` pixels between it and any other rect and
    // at least padding/2 to the image edge (room for edge extrusion).
    std::vector<PackRect> rects;
};

// Packs sprites of the given sizes into the smallest power-of-two image (area first, then the
// squarer one) no larger than maxSize on either side. Deterministic for the same input.
PackResult Pack(const std::vector<PackRect>& sizes, int padding, int maxSize);

// Straight-alpha RGBA8 image, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint8_t* At(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
};

// Gives fully transparent pixels of `img` the colour of their opaque neighbours (alpha stays 0),
// growing outwards `passes` pixels, so linear filtering at sprite edges does not pull in black.
void BleedTransparent(Image& img, int passes);

// Copies src into dst at (x, y) and repeats its outermost rows and columns `extrude` pixels
// outwards, so sampling just outside the sprite reads its own edge instead of a neighbour.
void BlitExtruded(const Image& src, Image& dst, int x, int y, int extrude);

}  // namespace atlas
