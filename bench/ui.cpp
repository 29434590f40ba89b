// One UI frame: a canvas of 200 graphics (images of every kind) and 20 texts (Chinese and
// Latin, some rich), laid out and drawn. Three variants: a steady frame (layouts cached), a
// frame where the panel is resized (every rectangle and text laid out again), and the steady
// frame drawn in pixels by the SDL software renderer at 1080 x 1920.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"

using namespace engine;

namespace {

RectTransform* BuildCanvas() {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    Canvas* canvas = UIFactory::CreateCanvas("Canvas");
    Image* panel = UIFactory::CreateImage("Panel", canvas->transform(), {0, 0}, {1000, 1800}, Color(0.95f, 0.95f, 0.9f));
    auto sheet = Texture::Solid(Color::White(), 64, 64);
    auto sprite = Sprite::Create(sheet, Rect{0, 0, 64, 64}, {0.5f, 0.5f}, 100.f, {16, 16, 16, 16});
    // 199 more graphics in a 10 x 20 grid with stretched cells, plus the panel: 200.
    for (int i = 0; i < 199; ++i) {
        Image* img = UIFactory::CreateImage("Cell", panel->transform(), {0, 0}, {90, 75},
                                            Color(0.2f + 0.003f * i, 0.5f, 0.8f), i % 3 ? sprite : nullptr);
        // Anchored across the panel, so a resize of the panel moves every cell.
        const Vector2 a{(static_cast<float>(i % 10) + 0.5f) / 10.f, 1.f - (static_cast<float>(i / 10) + 0.5f) / 20.f};
        img->rectTransform()->SetAnchors(a, a);
        if (i % 4 == 1) {
            img->type = Image::Type::Filled;
            img->fillMethod = Image::FillMethod::Radial360;
            img->SetFillAmount(0.6f);
        }
    }
    const char* lines[] = {"道具次数已用完，明日刷新", "<color=red>健康保护时段</color> 20:00", "Score <b>12345</b>",
                           "第3题 苹果 apple", "请合理安排时间。"};
    for (int i = 0; i < 20; ++i) {
        Text* t = UIFactory::CreateText("Label", panel->transform(), lines[i % 5], {0, 0}, {-100, 80}, 40);
        // Spanning the panel's width: a resize lays each text out again.
        const float y = 1.f - (static_cast<float>(i) + 0.5f) / 20.f;
        t->rectTransform()->SetAnchors({0, y}, {1, y});
        t->alignment = static_cast<TextAnchor>(i % 9);
    }
    return panel->rectTransform();
}

void BM_UIFrame(benchmark::State& state) {
    RectTransform* panel = BuildCanvas();
    RenderSystem& rs = RenderSystem::Get();
    RecordingBackend& rec = rs.UseRecorder(1080, 1920, false);
    rs.RenderFrame(false);  // glyphs rasterised once, before timing
    const bool relayout = state.range(0) != 0;
    int frame = 0;
    for (auto _ : state) {
        if (relayout) panel->SetSizeDelta({1000.f - static_cast<float>(++frame % 2) * 20.f, 1800});
        rs.RenderFrame(false);
        benchmark::DoNotOptimize(rs.lastFrame().quads);
    }
    state.counters["batches"] = rs.lastFrame().batches;
    state.counters["triangles"] = rec.triangles();
    Engine::Reset();
}
BENCHMARK(BM_UIFrame)->Arg(0)->Arg(1)->ArgNames({"relayout"})->Unit(benchmark::kMicrosecond);

void BM_UIFrameSoftware(benchmark::State& state) {
    BuildCanvas();
    RenderSystem& rs = RenderSystem::Get();
    if (!rs.UseOffscreen(1080, 1920)) {
        state.SkipWithError("no software renderer");
        return;
    }
    rs.RenderFrame(false);
    for (auto _ : state) {
        rs.RenderFrame(false);
        benchmark::DoNotOptimize(rs.lastFrame().quads);
    }
    state.counters["batches"] = rs.lastFrame().batches;
    Engine::Reset();
}
BENCHMARK(BM_UIFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
