/*
 * Converts colours to and from hex text one channel at a time, through whole bytes.
 */
#include "services/ColorExtend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace VellUtils {
namespace {

// NaN is caught before the cast, as clamp would let it through and its conversion to int is
// undefined. 0.5 gives 127.5, which rounds to 128.
int Channel(float v) {
    const float r = std::nearbyint(v * 255.f);
    return std::isnan(r) ? 0 : static_cast<int>(std::clamp(r, 0.f, 255.f));
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string ColorExtend::ToHex(const engine::Color& color) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b),
                  Channel(color.a));
    return buf;
}

engine::Color ColorExtend::FromHex(const engine::Color& color, std::string_view hex) {
    // Short text gets its missing digits as F, so "FF8000" becomes "FF8000FF", the bytes 255, 128,
    // 0, 255, with full alpha. Characters after the eighth are ignored.
    std::string text(hex.substr(0, std::min<std::size_t>(hex.size(), 8)));
    text.resize(8, 'F');
    int bytes[4];
    for (int i = 0; i < 4; ++i) {
        const int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            engine::Log::Error("ColorExtend.FromHex: \"" + std::string(hex) + "\" is not a hex colour");
            return color;
        }
        bytes[i] = hi * 16 + lo;
    }
    return {bytes[0] / 255.f, bytes[1] / 255.f, bytes[2] / 255.f, bytes[3] / 255.f};
}

}  // namespace VellUtils
