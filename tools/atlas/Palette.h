#pragma once
// Turning a packed RGBA atlas into an 8-bit palette PNG, a quarter of its size on disk.
//
// The colours come from an outside quantiser (pngquant), which gives every fully transparent pixel
// one colour. The packer, though, gives the clear pixels around each sprite the colour of its edge,
// because linear filtering at an edge mixes in the colour of those neighbours whatever their alpha:
// a black ring would darken every outline. So the clear pixels that touch a visible one keep their
// edge colour through a few transparent palette entries of their own.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "atlas/AtlasPacker.h"

namespace atlas {

struct IndexedImage {
    int width = 0, height = 0;
    std::vector<std::array<std::uint8_t, 4>> palette;  // RGBA, at most 256
    std::vector<std::uint8_t> index;                   // one entry a pixel, rows top to bottom
};

// For each fully transparent pixel of `img`, the highest alpha among its eight neighbours (0 for
// visible pixels and clear ones away from any edge): a bilinear sample at a sprite's edge mixes
// the clear pixel's colour in with about that weight.
std::vector<std::uint8_t> EdgeRing(const Image& img);

// The shipped image: visible pixels as the quantiser drew them, edge-ring pixels with up to
// `ringColours` transparent entries close to their bled colours (the master's), every other clear
// pixel one transparent entry. Empty palette and a message in `error` when the two images differ
// in size or the colours do not fit in 256 entries.
IndexedImage Repalette(const Image& master, const Image& quantised, int ringColours, std::string& error);

// The image in RGBA, as a decoder reads it back.
Image Expand(const IndexedImage& img);

// An 8-bit palette PNG (PLTE and tRNS), each row's filter chosen for the smaller stream.
std::vector<std::uint8_t> EncodePalettePng(const IndexedImage& img);

}  // namespace atlas
