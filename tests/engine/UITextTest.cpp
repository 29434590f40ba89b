/*
 * Follows text from markup to drawn vertices: rich-text parsing, colours and UTF-8, line layout,
 * glyph rasterising, mesh effects and the dissolve animation. The parser tests call free functions
 * without a fixture; the others share one that puts a canvas on the test screen and creates texts
 * at its centre. Those tests often change a setting and then ask for layout() or BuildMesh()
 * again, so they rely on the change showing up in the next result. The glyph test goes further and
 * counts vertices in recorded draw calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextDissolve.h"
#include "engine/UITestSupport.h"

using namespace engine;

namespace {

// ---------------------------------------------------------------- rich text

std::string Shown(const std::vector<RichChar>& chars) {
    // Joins the code points that survive parsing, so a tag taken as markup is absent and a
    // rejected one appears literally.
    std::u32string s;
    for (const RichChar& c : chars) s.push_back(c.codepoint);
    return EncodeUtf8(s);
}

TEST(UIRichText, NestedTagsStyleTheirSpans) {
    RichStyle base;
    base.size = 30;
    // Indices follow the visible letters, a = 0 to f = 5. The d takes its size from the innermost
    // tag but keeps the outer bold and red, and f is back to the base style with size 30.
    const auto chars = ParseRichText("a<color=red>b<b>c<size=50>d</size></b><i>e</i></color>f", base);
    ASSERT_EQ(Shown(chars), "abcdef");
    EXPECT_FALSE(chars[0].style.hasColor);
    EXPECT_TRUE(chars[1].style.hasColor);
    EXPECT_EQ(chars[1].style.color, Color::Red());
    EXPECT_FALSE(chars[1].style.bold);
    EXPECT_TRUE(chars[2].style.bold);
    EXPECT_FLOAT_EQ(chars[2].style.size, 30);
    EXPECT_FLOAT_EQ(chars[3].style.size, 50);
    EXPECT_TRUE(chars[3].style.bold);
    EXPECT_TRUE(chars[3].style.hasColor);
    EXPECT_TRUE(chars[4].style.italic);
    EXPECT_FALSE(chars[4].style.bold);
    EXPECT_TRUE(chars[4].style.hasColor);
    EXPECT_FALSE(chars[5].style.hasColor);
    EXPECT_FLOAT_EQ(chars[5].style.size, 30);
}

TEST(UIRichText, TagsWithoutPartnerOrWithBadValuesAreShownAsText) {
    struct Case {
        const char* in;
        const char* shown;
    };
    // A tag counts as markup only when it has a partner and a valid value; otherwise its
    // characters stay in the output. The last two rows show that eight-digit colours, upper-case
    // tag names and quoted values are accepted.
    const Case cases[] = {
        {"<b>bold", "<b>bold"},                              // never closed
        {"plain</color>", "plain</color>"},                  // closed, never opened
        {"<b>x<i>y</b>z</i>", "x<i>yz</i>"},                 // crossed: the inner pair breaks
        {"<color=nosuch>x</color>", "<color=nosuch>x</color>"},
        {"<size=-3>x</size>", "<size=-3>x</size>"},
        {"<size=big>x</size>", "<size=big>x</size>"},
        {"a < b > c", "a < b > c"},
        {"<<b>x</b>", "<x"},
        {"<", "<"},
        {"<b>", "<b>"},
        {"</b><b>", "</b><b>"},
        {"<color=#00ff0080>x</color>", "x"},
        {"<COLOR=\"blue\">x</color>", "x"},
    };
    for (const Case& c : cases) EXPECT_EQ(StripRichText(c.in), c.shown) << c.in;
    // The broken italic tags stay as characters and take up indices: x is 0, the opening tag fills
    // 1 to 3, y is 4 and z is 5.
    const auto crossed = ParseRichText("<b>x<i>y</b>z</i>", {});
    EXPECT_TRUE(crossed[0].style.bold);   // x
    EXPECT_TRUE(crossed[4].style.bold);   // y, still in the bold pair
    EXPECT_FALSE(crossed[5].style.bold);  // z
    EXPECT_FALSE(crossed[5].style.italic);
    // Rich text off: every character is text.
    EXPECT_EQ(Shown(ParseRichText("<b>x</b>", {}, false)), "<b>x</b>");
}

TEST(UIRichText, ColoursAndUtf8) {
    Color c;
    EXPECT_TRUE(ParseColor("#FF000080", c));
    EXPECT_EQ(c, Color::FromBytes(255, 0, 0, 128));
    EXPECT_TRUE(ParseColor("#0f0", c));
    EXPECT_EQ(c, Color::Green());
    EXPECT_TRUE(ParseColor("orange", c));
    EXPECT_EQ(c, Color::FromBytes(255, 165, 0));
    // Set to a known colour first, so the last check can show that a failed parse leaves the
    // output untouched.
    c = Color::White();
    EXPECT_FALSE(ParseColor("#12345", c));
    EXPECT_FALSE(ParseColor("#gg0000", c));
    EXPECT_FALSE(ParseColor("", c));
    EXPECT_EQ(c, Color::White());

    EXPECT_EQ(DecodeUtf8("中a"), std::u32string(U"中a"));
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // a is one. The cut three-byte sequence gives one replacement character for each of its two
    // bytes.
    EXPECT_EQ(DecodeUtf8("\xff" "a\xe4\xb8"), std::u32string(U"\uFFFDa\uFFFD\uFFFD"));  // bad and cut bytes
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), std::u32string(U"\uFFFD\uFFFD"));               // overlong "/"
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("道具次数已用完，明日刷新")), "道具次数已用完，明日刷新");
}

// ---------------------------------------------------------------- layout and drawing

class UITextTest : public jjtest::UITest {
protected:
    void SetUp() override {
        // The base sets the screen to 1080 x 1920, so it runs before the canvas is created.
        UITest::SetUp();
        canvas = UIFactory::CreateCanvas("Canvas");
    }
    Text* MakeText(const std::string& s, Vector2 size, int fontSize = 40) {
        return UIFactory::CreateText("Text", canvas->transform(), s, {0, 0}, size, fontSize);
    }
    Canvas* canvas = nullptr;
};

TEST_F(UITextTest, ChineseWrapsWithinTheWidthAndKeepsPunctuationOffLineStarts) {
    Text* t = MakeText("您当前为未成年账号，已被纳入防沉迷系统。根据国家相关规定，可以进行游戏", {400, 600});
    const TextLayout& l = t->layout();
    ASSERT_NE(Font::Default(), nullptr) << "the bundled font is missing";
    ASSERT_GT(l.lines.size(), 2u);
    for (const auto& line : l.lines) {
        EXPECT_LE(line.width, 400.f + 0.01f);
        const char32_t first = l.characters[static_cast<std::size_t>(line.firstChar)];
        EXPECT_NE(first, U'，');
        EXPECT_NE(first, U'。');
    }
    // Every character of the text is drawn, once.
    EXPECT_EQ(l.glyphs.size(), l.characters.size());
    // Latin words wrap between words.
    Text* latin = MakeText("hello wonderful world", {260, 400});
    const TextLayout& ll = latin->layout();
    ASSERT_GE(ll.lines.size(), 2u);
    // The second line starts with the word itself, so the space at the break does not lead it.
    EXPECT_EQ(ll.characters[static_cast<std::size_t>(ll.lines[1].firstChar)], U'w');
    // Without wrapping one line per line break.
    latin->horizontalOverflow = HorizontalWrapMode::Overflow;
    // With horizontal overflow the 260-unit box no longer breaks lines, so only the newline does,
    // and the preferred width may exceed the box.
    latin->SetText("one\ntwo three four five");
    EXPECT_EQ(latin->layout().lines.size(), 2u);
    EXPECT_GT(latin->preferredWidth(), 260.f);
}

TEST_F(UITextTest, NineAnchorsPlaceTheBlock) {
    Text* t = MakeText("测试", {600, 300});
    const Rect r = t->rectTransform()->rect();
    for (int a = 0; a < 9; ++a) {
        t->alignment = static_cast<TextAnchor>(a);
        const TextLayout& l = t->layout();
        ASSERT_EQ(l.lines.size(), 1u);
        const auto& line = l.lines[0];
        // The nine values run row by row from the upper left: a = 5 gives h = 2 and v = 1, which
        // is right-aligned at middle height.
        const int h = a % 3, v = a / 3;
        const float left = h == 0 ? r.xMin() : h == 1 ? r.center().x - line.width / 2 : r.xMax() - line.width;
        EXPECT_NEAR(line.x, left, 0.01f) << a;
        const float blockTop = v == 0 ? r.yMax() : v == 1 ? r.center().y + l.height / 2 : r.yMin() + l.height;
        // The characters' ink lies inside the block the anchor puts there.
        for (const auto& g : l.glyphs) {
            EXPECT_LE(g.quad.yMax(), blockTop + 0.5f) << a;
            EXPECT_GE(g.quad.yMin(), blockTop - l.height - 0.5f) << a;
        }
    }
}

TEST_F(UITextTest, TruncateDropsLinesThatDoNotFit) {
    Text* t = MakeText("一\n二\n三\n四", {300, 100});
    const TextLayout& l = t->layout();
    // Lines that were dropped are counted in linesCut, so kept and cut lines together must give
    // back all four.
    EXPECT_EQ(l.lines.size() + static_cast<std::size_t>(l.linesCut), 4u);
    EXPECT_LT(l.lines.size(), 4u);
    EXPECT_LE(l.height, 100.5f);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(t->layout().lines.size(), 4u);
}

TEST_F(UITextTest, GlyphsAreRasterisedOnceAndDrawnWithSpanColours) {
    Text* t = MakeText("健康<color=red>保护</color>时段", {600, 200});
    auto& rec = RenderSystem::Get().UseRecorder(1080, 1920, true);
    Frames(1);
    auto font = Font::Default();
    ASSERT_TRUE(font);
    const std::size_t rasterised = font->rasterisedGlyphs();
    // The text has six different characters. The default font is shared and may already hold other
    // glyphs, hence at least six; what matters below is that the count stops growing.
    EXPECT_GE(rasterised, 6u);
    Frames(5);
    t->SetColor(Color::Blue());  // colour changes cost no rasterising either
    Frames(1);
    EXPECT_EQ(font->rasterisedGlyphs(), rasterised);

    int red = 0, blue = 0;
    // Seven frames have run by now, so the exact counts below also require that draws() holds a
    // single frame and does not pile up.
    for (const auto& d : rec.draws()) {
        for (const SDL_Vertex& v : d.vertices) {
            if (v.color.r == 255 && v.color.g == 0 && v.color.b == 0) ++red;
            if (v.color.r == 0 && v.color.g == 0 && v.color.b == 255) ++blue;
        }
    }
    EXPECT_EQ(red, 2 * 6);   // two characters, two triangles each
    EXPECT_EQ(blue, 4 * 6);
    // A second size is a second set of glyphs.
    t->fontSize = 60;
    Frames(1);
    EXPECT_GT(font->rasterisedGlyphs(), rasterised);
}

// A mesh effect that spreads characters apart the way a letter-spacing widget does.
class Spread : public BaseMeshEffect {
public:
    float spacing = 10;
    void ModifyMesh(UIMesh& mesh, const Graphic&) override {
        for (const UIQuadInfo& q : mesh.quads) {
            // A quad owns four consecutive vertices, and all four move by the same amount so the
            // character keeps its shape. The first character of a line has index 0 and stays put.
            for (int i = 0; i < 4; ++i) mesh.vertices[static_cast<std::size_t>(q.firstVertex + i)].position.x += spacing * q.indexInLine;
        }
    }
};

TEST_F(UITextTest, MeshEffectsSeeEachCharacterAndShadowsDrawBehind) {
    Text* t = MakeText("ab c\nde", {600, 300});
    UIMesh plain;
    t->BuildMesh(plain);
    ASSERT_EQ(plain.quads.size(), 5u);  // the space draws nothing but counts in its line
    EXPECT_EQ(plain.quads[2].indexInLine, 3);   // "c"
    EXPECT_EQ(plain.quads[2].lineLength, 4);
    EXPECT_EQ(plain.quads[3].line, 1);          // "d"
    EXPECT_EQ(plain.quads[3].indexInLine, 0);
    EXPECT_EQ(plain.quads[3].lineLength, 2);

    t->gameObject()->AddComponent<Spread>();
    UIMesh spread;
    t->BuildMesh(spread);
    // Vertex 8 is the first corner of "c", the third quad. Its index in the line is 3, so it moves
    // 3 * 10 = 30.
    EXPECT_NEAR(spread.vertices[8].position.x - plain.vertices[8].position.x, 30, 1e-4f);

    auto* outline = t->gameObject()->AddComponent<Outline>();
    outline->effectDistance = {2, -2};
    UIMesh outlined;
    t->BuildMesh(outlined);
    // Four offset copies plus the original: five quads have 20 vertices, so the outlined mesh has
    // 100.
    EXPECT_EQ(outlined.vertices.size(), plain.vertices.size() * 5);
    // The original characters are drawn last, over their outline.
    const UISubMesh& last = outlined.subMeshes.back();
    // Originals keep the first places in the vertex array while the copies are appended, so
    // drawing order comes from the submeshes and indices, not from vertex order.
    EXPECT_LT(outlined.indices[static_cast<std::size_t>(last.firstIndex)], static_cast<int>(plain.vertices.size()));
    EXPECT_EQ(outlined.vertices.back().color, (Color{0, 0, 0, 0.5f}));
}

TEST_F(UITextTest, DissolveRevealsCharactersInTurn) {
    Text* t = MakeText("X0123", {600, 200});
    auto* d = t->gameObject()->AddComponent<TextDissolve>();
    int done = 0;
    d->onComplete.AddListener([&done] { ++done; });
    d->duration = 0.5f;
    d->characterTime = 0.2f;
    d->Play();
    Frames(1);
    UIMesh m;
    t->BuildMesh(m);
    // Captures the mesh by reference, so after the second BuildMesh it reads the new alphas.
    auto alphaOf = [&](int q) { return m.vertices[static_cast<std::size_t>(m.quads[static_cast<std::size_t>(q)].firstVertex)].color.a; };
    EXPECT_GT(alphaOf(0), 0.f);
    EXPECT_LT(alphaOf(0), 1.f);
    EXPECT_EQ(alphaOf(4), 0.f);
    // Longer than the 0.5 duration, so the last character is fully opaque and the completion event
    // has fired exactly once.
    RunFor(0.6);
    t->BuildMesh(m);
    EXPECT_EQ(alphaOf(4), 1.f);
    EXPECT_FALSE(d->isPlaying());
    EXPECT_EQ(done, 1);
}

TEST_F(UITextTest, AMissingFontIsLoggedAndTheDefaultTakesOver) {
    // Has to exist before the font is loaded, since the error is logged during that call.
    LogCapture log;
    Text* t = MakeText("文字", {300, 100});
    t->font = Font::Load("fonts/none");
    EXPECT_TRUE(log.Contains("Font: no font at fonts/none", LogLevel::Error));
    // The null font falls back to the default one.
    EXPECT_FALSE(t->layout().glyphs.empty());
}

}  // namespace
