/*
 * Chooses where each sprite goes in an atlas, and prepares and copies the pixels. Pack tries image
 * sizes from small to large, filling a fresh MaxRectsBin for each until one takes all the sprites.
 * The bin's only state is its list of free rectangles, which may overlap; a successful Insert
 * splits that list and then prunes it. The two pixel functions share nothing with the bin.
 * BleedTransparent has to run on a sprite before BlitExtruded copies it if the repeated edges are
 * to carry the bled colours.
 */
#include "atlas/AtlasPacker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <tuple>

namespace atlas {

// A bin with a zero or negative side starts with no free space, so every Insert into it comes back
// empty.
MaxRectsBin::MaxRectsBin(int width, int height) {
    if (width > 0 && height > 0) free_.push_back({0, 0, width, height});
}

std::optional<PackRect> MaxRectsBin::Insert(int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    const PackRect* best = nullptr;
    // Best short side fit, then long side, then top-left first so equal inputs give equal atlases.
    std::tuple<int, int, int, int> bestKey{};
    for (const PackRect& f : free_) {
        if (w > f.w || h > f.h) continue;
        const int dw = f.w - w, dh = f.h - h;
        std::tuple<int, int, int, int> key{std::min(dw, dh), std::max(dw, dh), f.y, f.x};
        // The test on best is needed because bestKey starts as all zeros, which no real key can
        // beat.
        if (!best || key < bestKey) {
            best = &f;
            bestKey = key;
        }
    }
    if (!best) return std::nullopt;
    // Copied out before the split, since best points into free_ and SplitFree replaces that
    // vector.
    PackRect used{best->x, best->y, w, h};
    SplitFree(used);
    PruneFree();
    return used;
}

// Every free rectangle the box touches is cut, not just the chosen one, or a later Insert could
// hand out the same pixels again. The pieces span the full height or width of f and so overlap
// each other: a 20x10 box in the corner of a 64x64 bin leaves {20, 0, 44, 64} and {0, 10, 64, 54}.
void MaxRectsBin::SplitFree(const PackRect& used) {
    std::vector<PackRect> next;
    next.reserve(free_.size() + 4);
    for (const PackRect& f : free_) {
        if (!f.Intersects(used)) {
            next.push_back(f);
            continue;
        }
        // Up to four maximal pieces of f around the used rect.
        if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
        if (used.right() < f.right()) next.push_back({used.right(), f.y, f.right() - used.right(), f.h});
        if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
        if (used.bottom() < f.bottom()) next.push_back({f.x, used.bottom(), f.w, f.bottom() - used.bottom()});
    }
    free_ = std::move(next);
}

// Removes free rectangles that lie inside another one. A dropped rectangle can't drop others, so
// of two equal ones the first goes and the second stays.
void MaxRectsBin::PruneFree() {
    std::vector<bool> drop(free_.size(), false);
    for (std::size_t i = 0; i < free_.size(); ++i) {
        if (drop[i]) continue;
        for (std::size_t j = 0; j < free_.size(); ++j) {
            if (i == j || drop[j]) continue;
            if (free_[j].Contains(free_[i])) {
                drop[i] = true;
                break;
            }
        }
    }
    std::vector<PackRect> kept;
    kept.reserve(free_.size());
    for (std::size_t i = 0; i < free_.size(); ++i)
        if (!drop[i]) kept.push_back(free_[i]);
    free_ = std::move(kept);
}

PackResult Pack(const std::vector<PackRect>& sizes, int padding, int maxSize) {
    PackResult result;
    // Bad input and a failed packing look the same to the caller: ok is false and rects is empty.
    if (sizes.empty() || padding < 0 || maxSize <= 0) return result;
    long long needArea = 0;
    for (const PackRect& s : sizes) {
        if (s.w <= 0 || s.h <= 0) return result;
        needArea += static_cast<long long>(s.w + padding) * (s.h + padding);
    }

    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Large sprites go first, while the free space is still whole. The stable sort keeps input
    // order on ties.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PackRect &ra = sizes[a], &rb = sizes[b];
        const int ma = std::max(ra.w, ra.h), mb = std::max(rb.w, rb.h);
        if (ma != mb) return ma > mb;
        return ra.w * ra.h > rb.w * rb.h;
    });

    struct Candidate {
        int w, h;
    };
    std::vector<Candidate> candidates;
    // Sides start at 16, so a smaller maxSize gives no candidates and the packing fails.
    for (int w = 16; w <= maxSize; w *= 2)
        for (int h = 16; h <= maxSize; h *= 2) candidates.push_back({w, h});
    // Among sizes of 1024 pixels the order is 32x32, 64x16, 16x64.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        const long long aa = static_cast<long long>(a.w) * a.h, ab = static_cast<long long>(b.w) * b.h;
        if (aa != ab) return aa < ab;
        const int sa = std::abs(a.w - a.h), sb = std::abs(b.w - b.h);
        if (sa != sb) return sa < sb;
        return a.w > b.w;
    });

    // The padding is reserved as part of each box and split around the sprite. With padding 2, a
    // 10x10 sprite takes a 12x12 box, and a box at (0, 0) puts the sprite at (1, 1).
    const int lead = padding / 2;
    for (const Candidate& c : candidates) {
        // The area is only a quick lower bound; a size that passes can still fail in the bin.
        if (static_cast<long long>(c.w) * c.h < needArea) continue;
        MaxRectsBin bin(c.w, c.h);
        std::vector<PackRect> rects(sizes.size());
        bool fits = true;
        for (std::size_t i : order) {
            auto placed = bin.Insert(sizes[i].w + padding, sizes[i].h + padding);
            if (!placed) {
                fits = false;
                break;
            }
            rects[i] = {placed->x + lead, placed->y + lead, sizes[i].w, sizes[i].h};
        }
        if (!fits) continue;
        result.ok = true;
        result.width = c.w;
        result.height = c.h;
        result.rects = std::move(rects);
        return result;
    }
    return result;
}

void BleedTransparent(Image& img, int passes) {
    const int w = img.width, h = img.height;
    std::vector<std::uint8_t> filled(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) filled[static_cast<std::size_t>(y) * w + x] = img.At(x, y)[3] > 0;
    for (int pass = 0; pass < passes; ++pass) {
        // Pixels coloured in this pass are marked in next only, so they don't feed their
        // neighbours until the following pass. Otherwise the colour would run along the scan
        // direction instead of growing one pixel a pass.
        std::vector<std::uint8_t> next = filled;
        bool changed = false;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (filled[static_cast<std::size_t>(y) * w + x]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (!filled[static_cast<std::size_t>(ny) * w + nx]) continue;
                        const std::uint8_t* p = img.At(nx, ny);
                        sum[0] += p[0];
                        sum[1] += p[1];
                        sum[2] += p[2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                std::uint8_t* p = img.At(x, y);
                for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(sum[c] / n);
                next[static_cast<std::size_t>(y) * w + x] = 1;
                changed = true;
            }
        }
        filled = std::move(next);
        if (!changed) break;
    }
}

void BlitExtruded(const Image& src, Image& dst, int x, int y, int extrude) {
    if (src.width <= 0 || src.height <= 0) return;
    auto put = [&](int dx, int dy, const std::uint8_t* px) {
        if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) return;
        std::memcpy(dst.At(dx, dy), px, 4);
    };
    for (int sy = -extrude; sy < src.height + extrude; ++sy) {
        // Clamping repeats the nearest edge pixel, corners included: for a width of 4 and extrude
        // 1, sx runs -1..4 and reads columns 0, 0, 1, 2, 3, 3.
        const int cy = std::clamp(sy, 0, src.height - 1);
        for (int sx = -extrude; sx < src.width + extrude; ++sx) {
            const int cx = std::clamp(sx, 0, src.width - 1);
            put(x + sx, y + sy, src.At(cx, cy));
        }
    }
}

}  // namespace atlas
