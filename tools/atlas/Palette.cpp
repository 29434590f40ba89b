/*
 * Builds a palette image from two RGBA images of equal size and turns it into PNG bytes. Repalette
 * takes visible colours from the quantised image, gathers the master's colours on the ring found
 * by EdgeRing, and has Cluster reduce those to the number allowed. The resulting IndexedImage must
 * keep every index byte inside its palette, because Expand looks colours up without a check.
 * EncodePalettePng filters and deflates the rows in two ways and wraps the smaller stream in
 * chunks. Colours travel through the hash maps as packed keys and are sorted wherever their order
 * would affect the output.
 */
#include "atlas/Palette.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <unordered_map>

namespace atlas {
namespace {

using Rgba = std::array<std::uint8_t, 4>;

// Red sits in the lowest byte and alpha in the highest. Repalette unpacks keys by hand, so its
// shifts must match this layout.
std::uint32_t Key(const Rgba& c) {
    return std::uint32_t{c[0]} | std::uint32_t{c[1]} << 8 | std::uint32_t{c[2]} << 16 | std::uint32_t{c[3]} << 24;
}

Rgba PixelAt(const Image& img, std::size_t i) {
    const std::uint8_t* p = &img.rgba[i * 4];
    return {p[0], p[1], p[2], p[3]};
}

// The count is a weight rather than a number of pixels: Repalette fills it with summed neighbour
// alphas. The channels are ints so that differences can go negative.
struct Weighted {
    std::array<int, 3> rgb;
    std::uint64_t count;
};

int Distance2(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int d = 0;
    for (int c = 0; c < 3; ++c) d += (a[c] - b[c]) * (a[c] - b[c]);
    return d;
}

// Needs at least one centre. On equal distances the lowest index wins, which keeps the choice
// repeatable.
std::size_t Nearest(const std::vector<std::array<int, 3>>& centres, const std::array<int, 3>& rgb) {
    std::size_t best = 0;
    int bestD = Distance2(centres[0], rgb);
    for (std::size_t i = 1; i < centres.size(); ++i)
        if (const int d = Distance2(centres[i], rgb); d < bestD) {
            best = i;
            bestD = d;
        }
    return best;
}

// Median cut into k boxes, then a few rounds of k-means; deterministic for the same input.
std::vector<std::array<int, 3>> Cluster(std::vector<Weighted> colours, std::size_t k) {
    std::vector<std::vector<Weighted>> boxes{std::move(colours)};
    // Returns the widest channel spread in the box and sets channel to match. Starting from -1
    // means even a box of one flat colour sets the channel; on a tie the earlier channel wins.
    auto range = [](const std::vector<Weighted>& box, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            auto [lo, hi] = std::minmax_element(box.begin(), box.end(),
                                                [c](const Weighted& a, const Weighted& b) { return a.rgb[c] < b.rgb[c]; });
            if (hi->rgb[c] - lo->rgb[c] > best) {
                best = hi->rgb[c] - lo->rgb[c];
                channel = c;
            }
        }
        return best;
    };
    // Splits the box with the widest spread, however much weight it holds. When no box has two
    // differing colours left, pick keeps its end value and the loop stops with fewer than k boxes.
    while (boxes.size() < k) {
        std::size_t pick = boxes.size();
        int pickRange = 0, pickChannel = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            int channel = 0;
            if (boxes[i].size() < 2) continue;
            if (const int r = range(boxes[i], channel); r > pickRange) {
                pick = i;
                pickRange = r;
                pickChannel = channel;
            }
        }
        if (pick == boxes.size()) break;
        std::vector<Weighted>& box = boxes[pick];
        // The full rgb comparison settles ties in the chosen channel, so the cut doesn't depend on
        // how the sort orders equal elements.
        std::sort(box.begin(), box.end(), [c = pickChannel](const Weighted& a, const Weighted& b) {
            return a.rgb[c] != b.rgb[c] ? a.rgb[c] < b.rgb[c] : a.rgb < b.rgb;
        });
        // The cut falls where the running weight reaches half the total. Weights 1, 1, 6 give cut
        // 1, so two colours stay and one moves out; weights 5, 1, 1, 1 give cut 0, so the heavy
        // colour stands alone.
        std::uint64_t total = 0, half = 0;
        for (const Weighted& w : box) total += w.count;
        std::size_t cut = 0;
        // Both halves keep at least one colour.
        while (cut + 2 < box.size() && (half += box[cut].count) * 2 < total) ++cut;
        std::vector<Weighted> upper(box.begin() + static_cast<std::ptrdiff_t>(cut) + 1, box.end());
        // This has to come before the push_back, which may reallocate boxes and leave the box
        // reference dangling.
        box.resize(cut + 1);
        boxes.push_back(std::move(upper));
    }
    std::vector<std::array<int, 3>> centres;
    std::vector<Weighted> all;
    for (const auto& box : boxes) {
        std::array<std::uint64_t, 3> sum{};
        std::uint64_t n = 0;
        for (const Weighted& w : box) {
            for (int c = 0; c < 3; ++c) sum[c] += static_cast<std::uint64_t>(w.rgb[c]) * w.count;
            n += w.count;
            all.push_back(w);
        }
        if (n == 0) continue;
        // Adding n / 2 rounds the weighted mean to the nearest integer: a sum of 5 over a weight
        // of 2 gives 3, not 2.
        centres.push_back({static_cast<int>((sum[0] + n / 2) / n), static_cast<int>((sum[1] + n / 2) / n),
                           static_cast<int>((sum[2] + n / 2) / n)});
    }
    // Each round assigns all the colours against fixed centres and only then moves them, with the
    // fourth slot of acc holding the weight. A centre that attracts no colour stays where it was,
    // which also avoids a division by zero.
    for (int round = 0; round < 8; ++round) {
        std::vector<std::array<std::uint64_t, 4>> acc(centres.size());
        for (const Weighted& w : all) {
            auto& a = acc[Nearest(centres, w.rgb)];
            for (int c = 0; c < 3; ++c) a[c] += static_cast<std::uint64_t>(w.rgb[c]) * w.count;
            a[3] += w.count;
        }
        for (std::size_t i = 0; i < centres.size(); ++i)
            if (const std::uint64_t n = acc[i][3]; n > 0)
                for (int c = 0; c < 3; ++c) centres[i][c] = static_cast<int>((acc[i][c] + n / 2) / n);
    }
    return centres;
}

// PNG's Paeth predictor, from the left, upper and upper-left bytes. The tie order a, b, c must
// match the decoder's or the rows come back wrong. For 100, 50, 60 the estimate is 90, and the
// nearest input is 100.
std::uint8_t Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<std::uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Filtered scanlines (one filter byte, then the row) for one byte a pixel.
std::vector<std::uint8_t> Filter(const IndexedImage& img, bool adaptive) {
    const std::size_t w = static_cast<std::size_t>(img.width);
    std::vector<std::uint8_t> out;
    out.reserve((w + 1) * static_cast<std::size_t>(img.height));
    std::vector<std::uint8_t> zero(w, 0), candidate(w), best(w);
    for (int y = 0; y < img.height; ++y) {
        const std::uint8_t* row = &img.index[static_cast<std::size_t>(y) * w];
        // PNG takes the row above the image as zeros, so the first row gets a zero row to predict
        // from.
        const std::uint8_t* up = y > 0 ? row - w : zero.data();
        std::uint8_t bestType = 0;
        std::copy(row, row + w, best.begin());
        if (adaptive) {
            auto cost = [&](const std::vector<std::uint8_t>& r) {
                std::uint64_t s = 0;
                for (std::uint8_t v : r) s += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(v)));
                return s;
            };
            std::uint64_t bestCost = cost(best);
            for (std::uint8_t type = 1; type <= 4; ++type) {
                // Predicts from the original bytes, not the filtered ones, since the decoder has
                // already rebuilt those neighbours when it needs them.
                for (std::size_t x = 0; x < w; ++x) {
                    const int a = x > 0 ? row[x - 1] : 0, b = up[x], c = x > 0 ? up[x - 1] : 0;
                    const int predicted = type == 1 ? a : type == 2 ? b : type == 3 ? (a + b) / 2 : Paeth(a, b, c);
                    // The difference wraps modulo 256 and the decoder's addition wraps back: 3
                    // predicted as 5 is stored as 254.
                    candidate[x] = static_cast<std::uint8_t>(row[x] - predicted);
                }
                if (const std::uint64_t c = cost(candidate); c < bestCost) {
                    bestCost = c;
                    bestType = type;
                    // The swap keeps the winner in best and hands back a buffer that the next type
                    // overwrites completely. Ties keep the earlier type.
                    best.swap(candidate);
                }
            }
        }
        out.push_back(bestType);
        out.insert(out.end(), best.begin(), best.end());
    }
    return out;
}

// Produces a zlib stream, the form an IDAT chunk needs. An empty result means failure, as a valid
// stream has at least its header. The size variable goes in as the capacity and comes back as the
// length used.
std::vector<std::uint8_t> Deflate(const std::vector<std::uint8_t>& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return {};
    out.resize(size);
    return out;
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data) {
    auto be32 = [&](std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(v >> s));
    };
    be32(static_cast<std::uint32_t>(data.size()));
    // Kept as an index because the inserts below may move the buffer. The CRC covers the type and
    // the data but not the length field, so it starts here.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    be32(static_cast<std::uint32_t>(crc32(0, &png[start], static_cast<uInt>(png.size() - start))));
}

}  // namespace

std::vector<std::uint8_t> EdgeRing(const Image& img) {
    const int w = img.width, h = img.height;
    std::vector<std::uint8_t> ring(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Visible pixels keep 0, so a nonzero ring value also tells Repalette that the pixel
            // is clear in the master.
            if (img.At(x, y)[3] != 0) continue;
            std::uint8_t most = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < h) most = std::max(most, img.At(nx, ny)[3]);
                }
            ring[static_cast<std::size_t>(y) * w + x] = most;
        }
    return ring;
}

IndexedImage Repalette(const Image& master, const Image& quantised, int ringColours, std::string& error) {
    IndexedImage out;
    if (master.width != quantised.width || master.height != quantised.height ||
        master.rgba.size() != quantised.rgba.size()) {
        error = "the quantised image is " + std::to_string(quantised.width) + "x" + std::to_string(quantised.height) +
                ", the atlas " + std::to_string(master.width) + "x" + std::to_string(master.height);
        return out;
    }
    const std::size_t n = static_cast<std::size_t>(master.width) * master.height;
    const std::vector<std::uint8_t> ring = EdgeRing(master);
    const Rgba clear{0, 0, 0, 0};

    // Every pixel's colour as shipped; ring pixels get theirs once the ring entries are known.
    std::vector<Rgba> colour(n, clear);
    std::unordered_map<std::uint32_t, std::uint64_t> ringCounts;
    for (std::size_t i = 0; i < n; ++i) {
        // The master's alpha decides what counts as visible. A visible pixel that the quantiser
        // made fully transparent takes the shared clear colour, so leftover colours under zero
        // alpha don't use up entries.
        if (master.rgba[i * 4 + 3] != 0) {
            const Rgba q = PixelAt(quantised, i);
            colour[i] = q[3] == 0 ? clear : q;
        } else if (ring[i]) {
            Rgba m = PixelAt(master, i);
            m[3] = 0;
            // Beside an opaque pixel the colour shows at full strength, beside a faint one hardly.
            ringCounts[Key(m)] += ring[i];
        }
    }
    std::unordered_map<std::uint32_t, std::uint64_t> used;
    for (std::size_t i = 0; i < n; ++i)
        if (master.rgba[i * 4 + 3] != 0) ++used[Key(colour[i])];
    // Reserves a place for the clear colour even if no visible pixel maps to it; an existing count
    // is left alone. With 223 opaque colours this makes 224, leaving room for 32 edge colours.
    used.emplace(Key(clear), 0);
    // The test for more than 256 comes first because the unsigned subtraction would wrap round.
    const std::size_t room = used.size() > 256 ? 0 : 256 - used.size();
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max(ringColours, 0)), ringCounts.size());
    if (used.size() > 256 || wanted > room) {
        error = "the quantised image has " + std::to_string(used.size() - 1) + " visible colours: no room for " +
                std::to_string(wanted) + " edge colours in 256 entries";
        return out;
    }
    // With no edge colours wanted, the ring pixels stay the plain clear colour they were given at
    // the start.
    if (wanted > 0) {
        std::vector<Weighted> weighted;
        weighted.reserve(ringCounts.size());
        for (const auto& [key, count] : ringCounts)
            weighted.push_back({{static_cast<int>(key & 0xFF), static_cast<int>(key >> 8 & 0xFF),
                                 static_cast<int>(key >> 16 & 0xFF)},
                                count});
        // The map's order is not fixed: sort so the same atlas always gives the same file.
        std::sort(weighted.begin(), weighted.end(), [](const Weighted& a, const Weighted& b) { return a.rgb < b.rgb; });
        const auto centres = Cluster(std::move(weighted), wanted);
        for (std::size_t i = 0; i < n; ++i) {
            if (!ring[i]) continue;
            const std::uint8_t* m = &master.rgba[i * 4];
            const auto& c = centres[Nearest(centres, {m[0], m[1], m[2]})];
            colour[i] = {static_cast<std::uint8_t>(c[0]), static_cast<std::uint8_t>(c[1]), static_cast<std::uint8_t>(c[2]),
                         0};
        }
    }

    // Transparent entries first (a short tRNS chunk), then by use, then by value.
    std::unordered_map<std::uint32_t, std::uint64_t> counts;
    // Counted again from the final pixels, so a reserved or clustered colour that no pixel ended
    // up with gets no entry, and an edge colour equal to the clear one shares its entry.
    for (const Rgba& c : colour) ++counts[Key(c)];
    std::vector<std::pair<std::uint32_t, std::uint64_t>> order(counts.begin(), counts.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        const bool ta = (a.first >> 24) != 255, tb = (b.first >> 24) != 255;
        if (ta != tb) return ta;
        if (a.second != b.second) return a.second > b.second;
        // Keys are unique, so this last comparison fixes the order completely, whatever order the
        // map gave.
        return a.first < b.first;
    });
    if (order.size() > 256) {
        error = std::to_string(order.size()) + " colours do not fit in 256 entries";
        return out;
    }
    std::unordered_map<std::uint32_t, std::uint8_t> slot;
    for (const auto& [key, count] : order) {
        slot[key] = static_cast<std::uint8_t>(out.palette.size());
        out.palette.push_back({static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8),
                               static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 24)});
    }
    out.width = master.width;
    out.height = master.height;
    out.index.resize(n);
    for (std::size_t i = 0; i < n; ++i) out.index[i] = slot[Key(colour[i])];
    return out;
}

Image Expand(const IndexedImage& img) {
    Image out;
    out.width = img.width;
    out.height = img.height;
    out.rgba.resize(img.index.size() * 4);
    for (std::size_t i = 0; i < img.index.size(); ++i) {
        const Rgba& c = img.palette[img.index[i]];
        std::copy(c.begin(), c.end(), &out.rgba[i * 4]);
    }
    return out;
}

// Chunk order matters: PLTE must precede tRNS, and both must come before IDAT. Returns an empty
// vector when compression fails.
std::vector<std::uint8_t> EncodePalettePng(const IndexedImage& img) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    for (std::uint32_t v : {static_cast<std::uint32_t>(img.width), static_cast<std::uint32_t>(img.height)})
        for (int s = 24; s >= 0; s -= 8) header.push_back(static_cast<std::uint8_t>(v >> s));
    header.insert(header.end(), {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, filters, no interlace
    Chunk(png, "IHDR", header);
    // A decoder takes entries beyond the end of tRNS as opaque, so the trailing 255s can go:
    // alphas 0, 128, 255, 255 need two bytes. A fully opaque palette needs no tRNS chunk at all.
    std::vector<std::uint8_t> plte, trns;
    for (const Rgba& c : img.palette) plte.insert(plte.end(), {c[0], c[1], c[2]});
    for (const Rgba& c : img.palette) trns.push_back(c[3]);
    while (!trns.empty() && trns.back() == 255) trns.pop_back();
    Chunk(png, "PLTE", plte);
    if (!trns.empty()) Chunk(png, "tRNS", trns);
    // Palette indices rarely gain from filtering; try both and keep the smaller stream.
    std::vector<std::uint8_t> data = Deflate(Filter(img, false));
    // An empty adaptive stream means that attempt failed, so it must not win by being the
    // smallest.
    if (std::vector<std::uint8_t> adaptive = Deflate(Filter(img, true)); !adaptive.empty() && adaptive.size() < data.size())
        data.swap(adaptive);
    if (data.empty()) return {};
    Chunk(png, "IDAT", data);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace atlas
