// Glyph pages grow with what is shown: a small first page, larger ones as text needs them, and
// every glyph's uv rectangle measured on its own page.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class FontPagesTest : public jjtest::EngineTest {
protected:
    void TearDown() override {
        Font::ClearCache();
        EngineTest::TearDown();
    }
};

TEST_F(FontPagesTest, PagesStartSmallAndGrowAsGlyphsArrive) {
    auto font = Font::Default();
    ASSERT_TRUE(font);
    font->GetGlyph(U'A', 24, false);
    ASSERT_EQ(font->pageCount(), 1);
    EXPECT_EQ(font->page(0)->width(), Font::kFirstPageSize);

    std::vector<std::pair<char32_t, int>> drawn;
    for (char32_t c = U'一'; font->pageCount() < 4 && c < U'一' + 2000; ++c) {
        if (font->GetGlyph(c, 96, false).page >= 0) drawn.emplace_back(c, 96);
    }
    ASSERT_GE(font->pageCount(), 4);
    for (int i = 1; i < font->pageCount(); ++i) {
        EXPECT_GE(font->page(i)->width(), font->page(i - 1)->width());
        EXPECT_LE(font->page(i)->width(), Font::kPageSize);
    }
    EXPECT_EQ(font->page(font->pageCount() - 1)->width(), Font::kPageSize);
    // Each glyph's uv covers exactly its ink on its own page.
    for (const auto& [c, size] : drawn) {
        const Font::Glyph& g = font->GetGlyph(c, size, false);
        const float w = static_cast<float>(font->page(g.page)->width());
        EXPECT_NEAR(g.uv.width * w, g.quad.width, 1e-2f) << static_cast<unsigned>(c);
        EXPECT_NEAR(g.uv.height * w, g.quad.height, 1e-2f) << static_cast<unsigned>(c);
        EXPECT_LE((g.uv.x + g.uv.width) * w, w + 1e-3f);
        EXPECT_LE((g.uv.y + g.uv.height) * w, w + 1e-3f);
    }
    // A glyph larger than the first page sizes still finds a page big enough.
    const Font::Glyph& big = font->GetGlyph(U'国', 380, false);
    EXPECT_GE(big.page, 0);
}

}  // namespace
