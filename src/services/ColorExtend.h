#pragma once
// Colour <-> "RRGGBBAA" hex text.
#include <string>
#include <string_view>

#include "engine/math/Math.h"

namespace VellUtils {

class ColorExtend {
public:
    // Eight upper-case hex digits, R G B A; each channel * 255 rounded (halves to even), clamped to 0..255.
    static std::string ToHex(const engine::Color& color);
    // The colour of hex: padded with 'F' to 8 characters, the first 8 read as R G B A bytes.
    // color is not used for the result, except that a text that is not hex logs an error and
    // gives color back unchanged.
    static engine::Color FromHex(const engine::Color& color, std::string_view hex);
};

}  // namespace VellUtils
