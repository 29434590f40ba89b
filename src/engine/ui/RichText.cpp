/*
 * Turns marked-up UTF-8 text into a list of code points that each carry a style. ParseRichText
 * works in three passes: it cuts the source into text runs and known tags, pairs closing tags with
 * opening ones, then walks the tokens with a stack of styles. Tags that are unknown, malformed or
 * unpaired are not errors; they come out as ordinary characters. StripRichText runs the same
 * parser and keeps only the characters, so both agree on what counts as a tag.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

struct NamedColor {
    const char* name;
    std::uint32_t rgb;
};
// Names are lower case because ParseColor lowers its input before comparing; an entry with
// capitals would never match.
constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffff},   {"black", 0x000000},   {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},   {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},  {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500}, {"purple", 0x800080},  {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"teal", 0x008080},   {"white", 0xffffff},   {"yellow", 0xffff00},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Removes one pair of quotes, and only when both ends carry the same kind; a lone or mixed quote
// stays and makes the value fail later.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

enum class TagKind { Bold, Italic, Color, Size };

// A piece of the source, either plain text or one tag. Tags start out unmatched, and ParseRichText
// prints those that stay so by their byte range, which is why the range includes the angle
// brackets.
struct Token {
    std::size_t begin = 0, end = 0;  // bytes of the source
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Bold;
    Color color;
    float size = 0;
    bool matched = false;
};

Token TextRun(std::size_t begin, std::size_t end) {
    Token t;
    t.begin = begin;
    t.end = end;
    return t;
}

// Reads "<...>" at text[pos]; false when it is not a tag this parser knows.
bool ReadTag(std::string_view text, std::size_t pos, Token& t) {
    // On failure t may be partly filled in, so the caller has to discard it and use a fresh token
    // for the next attempt.
    const std::size_t close = text.find('>', pos + 1);
    if (close == std::string_view::npos) return false;
    std::string_view body = text.substr(pos + 1, close - pos - 1);
    // A second '<' before the '>' means this one was plain text. In "a < b <b>" the first '<' is
    // refused here, and the scan then finds the real tag.
    if (body.find('<') != std::string_view::npos || body.empty()) return false;
    t.begin = pos;
    t.end = close + 1;
    t.isTag = true;
    t.closing = body.front() == '/';
    if (t.closing) body.remove_prefix(1);
    const std::size_t eq = body.find('=');
    const std::string name = Lower(body.substr(0, eq));
    const std::string_view value = eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
    // Closing tags carry no value: "</color>" is a tag, "</color=red>" stays text.
    if (t.closing && eq != std::string_view::npos) return false;
    if (name == "b" || name == "i") {
        if (eq != std::string_view::npos) return false;
        t.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return true;
    }
    if (name == "color") {
        t.kind = TagKind::Color;
        return t.closing || ParseColor(value, t.color);
    }
    if (name == "size") {
        t.kind = TagKind::Size;
        if (t.closing) return true;
        float v = 0;
        const auto r = std::from_chars(value.data(), value.data() + value.size(), v);
        t.size = v;
        // The whole value has to be a positive, finite number. For "20px" the conversion stops at
        // 'p', before the end, so the tag is refused.
        return r.ec == std::errc() && r.ptr == value.data() + value.size() && std::isfinite(v) && v > 0;
    }
    return false;
}

}  // namespace

// Accepts '#' with 3, 4, 6 or 8 hex digits, or a name from the table in either case. On failure
// out is left unchanged.
bool ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Digits are checked before any are combined, so the -1 of HexDigit never enters the
        // arithmetic below.
        for (char c : hex) {
            if (HexDigit(c) < 0) return false;
        }
        auto byteAt = [&](std::size_t i) { return HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]); };
        if (hex.size() == 6 || hex.size() == 8) {
            const int a = hex.size() == 8 ? byteAt(6) : 255;
            out = Color::FromBytes(static_cast<uint8_t>(byteAt(0)), static_cast<uint8_t>(byteAt(2)),
                                   static_cast<uint8_t>(byteAt(4)), static_cast<uint8_t>(a));
            return true;
        }
        if (hex.size() == 3 || hex.size() == 4) {
            // Multiplying by 17 repeats the digit: f gives 255 and 8 gives 136, so "#fa0" equals
            // "#ffaa00". Without a fourth digit the colour is opaque.
            auto nib = [&](std::size_t i) { return static_cast<uint8_t>(HexDigit(hex[i]) * 17); };
            out = Color::FromBytes(nib(0), nib(1), nib(2), hex.size() == 4 ? nib(3) : 255);
            return true;
        }
        return false;
    }
    const std::string name = Lower(value);
    for (const NamedColor& n : kNamedColors) {
        if (name == n.name) {
            out = Color::FromBytes(static_cast<uint8_t>(n.rgb >> 16), static_cast<uint8_t>((n.rgb >> 8) & 0xff),
                                   static_cast<uint8_t>(n.rgb & 0xff));
            return true;
        }
    }
    return false;
}

// Never fails: a byte that starts no valid sequence becomes U+FFFD and decoding resumes at the
// very next byte, so one bad byte cannot swallow the good characters after it.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // The lead byte gives its low bits, and each following byte adds six. C3 A9 gives 3, then
        // (3 << 6) | 0x29 = 0xE9.
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not characters.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // kMin is indexed by sequence length. C0 AF would decode to 0x2F, below the two-byte
        // minimum of 0x80, so C0 is replaced, and the leftover AF is then replaced as a stray
        // byte.
        if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// The inverse of DecodeUtf8 for valid code points; it does not check its input. U+20AC falls in
// the three-byte range and becomes E2 82 AC.
std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) {
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

// One entry per code point, not per byte. With richText off, or without any '<', the text passes
// through whole in the base style.
std::vector<RichChar> ParseRichText(std::string_view text, const RichStyle& base, bool richText) {
    std::vector<RichChar> out;
    auto emit = [&](std::string_view part, const RichStyle& style) {
        for (char32_t cp : DecodeUtf8(part)) out.push_back({cp, style});
    };
    if (!richText || text.find('<') == std::string_view::npos) {
        emit(text, base);
        return out;
    }
    // Split into text runs and known tags.
    std::vector<Token> tokens;
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        Token t;
        if (!ReadTag(text, i, t)) continue;
        if (i > runStart) tokens.push_back(TextRun(runStart, i));
        tokens.push_back(t);
        // The loop's own increment then lands on the first byte after the tag.
        i = t.end - 1;
        runStart = t.end;
    }
    if (runStart < text.size()) tokens.push_back(TextRun(runStart, text.size()));

    // Pair each closing tag with the nearest open tag of its kind; opens crossed by it, and
    // anything left unpaired, stay text.
    std::vector<std::size_t> open;
    // The open list acts as a stack of tag indices. In "<b>x<i>y</b>z</i>" the "</b>" pairs with
    // "<b>" and drops the crossed "<i>"; the later "</i>" finds no partner. The result is a bold
    // "x<i>y" followed by a plain "z</i>".
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(k);
            continue;
        }
        auto it = std::find_if(open.rbegin(), open.rend(), [&](std::size_t o) { return tokens[o].kind == t.kind; });
        if (it == open.rend()) continue;
        // Converts the reverse iterator to a forward index: with three open tags and a match on
        // the middle one, rend - it is 2, so pos is 1.
        const std::size_t pos = static_cast<std::size_t>(open.rend() - it) - 1;
        t.matched = true;
        tokens[open[pos]].matched = true;
        for (std::size_t q = pos + 1; q < open.size(); ++q) tokens[open[q]].matched = false;
        // Removes the paired tag together with everything opened after it, so the remaining pairs
        // can only nest and never overlap.
        open.resize(pos);
    }

    std::vector<RichStyle> styles{base};
    for (const Token& t : tokens) {
        const std::string_view raw = text.substr(t.begin, t.end - t.begin);
        if (!t.isTag || !t.matched) {
            emit(raw, styles.back());
            continue;
        }
        if (t.closing) {
            // Because pairs nest, the top style belongs to the tag being closed. The base style at
            // the bottom is never popped.
            if (styles.size() > 1) styles.pop_back();
            continue;
        }
        // Starts from the enclosing style, so nested tags add up, while an inner colour or size
        // replaces the outer one until its closing tag.
        RichStyle s = styles.back();
        switch (t.kind) {
            case TagKind::Bold: s.bold = true; break;
            case TagKind::Italic: s.italic = true; break;
            case TagKind::Color:
                s.color = t.color;
                s.hasColor = true;
                break;
            case TagKind::Size: s.size = t.size; break;
        }
        styles.push_back(s);
    }
    return out;
}

// Unmatched tags survive, since the parser treats them as text: "<b>Hi</b> <x>" becomes "Hi <x>".
// Invalid bytes come back as an encoded U+FFFD.
std::string StripRichText(std::string_view text) {
    std::u32string plain;
    for (const RichChar& c : ParseRichText(text, {})) plain.push_back(c.codepoint);
    return EncodeUtf8(plain);
}

}  // namespace engine
