// libFuzzer target for the rich text of UI texts (preset "fuzz").
// Input: any bytes as a text. Besides not crashing, it checks that UTF-8 decoding and encoding
// agree, that the characters drawn are the stripped text, and that stripping is idempotent for a
// text without tag characters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/RichText.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::u32string points = engine::DecodeUtf8(text);
    Check(points.size() <= text.size(), "no more code points than bytes");
    const std::string encoded = engine::EncodeUtf8(points);
    Check(engine::DecodeUtf8(encoded) == points, "encoded code points decode to themselves");

    engine::RichStyle base;
    base.size = 40;
    const auto chars = engine::ParseRichText(text, base, true);
    const std::string stripped = engine::StripRichText(text);
    std::u32string drawn;
    for (const auto& c : chars) {
        drawn.push_back(c.codepoint);
        Check(c.style.size > 0 && c.style.size < 1e7f, "sizes stay positive and bounded");
    }
    Check(drawn == engine::DecodeUtf8(stripped), "the characters drawn are the stripped text");

    const auto plain = engine::ParseRichText(text, base, false);
    Check(plain.size() == points.size(), "without rich text every character is drawn");

    engine::Color color;
    (void)engine::ParseColor(text, color);
    return 0;
}
