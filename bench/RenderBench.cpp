// The CPU cost of one frame of 5,000 sprites from 4 atlases, the busiest
// screen the factory should ever show (40 lines of machines, belts and ice
// creams): sorting, batching, building the vertex and index data, and, with
// a context, uploading it and issuing the draw calls.
//
//   BM_RenderFrameNull/<grouped>   submit + sort + batch, no GL
//   BM_RenderFrameGL/<grouped>     the same plus upload and draw calls
//   BM_RenderWorldNull             5,000 SpriteRenderer objects walked from the world
//
// grouped = 1: each atlas at its own orderInLayer, submitted interleaved, so
// every frame needs a real sort and ends in 4 draw calls. grouped = 0: one
// order for all, atlases interleaved: the worst case, no sort and a call for
// almost every sprite.

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {
constexpr int kSprites = 5000;
constexpr int kAtlases = 4;

struct Scene {
    std::array<std::shared_ptr<eng::Texture>, kAtlases> atlases;
    std::vector<eng::QuadDef> quads;
};

Scene makeScene(bool grouped) {
    Scene s;
    std::vector<std::uint8_t> px(64 * 64 * 4, 255);
    for (auto& a : s.atlases)
        a = eng::Texture::fromPixels(64, 64, px.data());
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-5.4f, 5.2f), y(-9.6f, 9.4f);
    s.quads.resize(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        eng::QuadDef& q = s.quads[static_cast<std::size_t>(i)];
        const int atlas = i % kAtlases;
        q.texture = s.atlases[static_cast<std::size_t>(atlas)].get();
        q.uv = {0.25f * atlas, 0.25f, 0.25f * atlas + 0.25f, 0.0f};
        q.orderInLayer = grouped ? atlas : 0;
        const float x0 = x(rng), y0 = y(rng);
        q.corners = {eng::Vec2{x0, y0}, eng::Vec2{x0 + 0.2f, y0}, eng::Vec2{x0 + 0.2f, y0 + 0.2f},
                     eng::Vec2{x0, y0 + 0.2f}};
        q.color = {1, 1, 1, 0.9f};
    }
    return s;
}

void frame(eng::Renderer& r, const Scene& s, eng::RenderTarget* target) {
    r.beginFrame(16, 16);
    eng::CameraView cam;
    cam.target = target;
    r.addCamera(cam);
    for (const auto& q : s.quads)
        r.submit(q);
    r.endFrame();
}

void report(benchmark::State& state, const eng::Renderer& r) {
    state.counters["sprites"] = r.stats().submissions;
    state.counters["draw_calls"] = r.stats().drawCalls;
}

void BM_RenderFrameNull(benchmark::State& state) {
    const Scene s = makeScene(state.range(0) != 0);
    eng::Renderer r(eng::Renderer::Backend::Null);
    for (auto _ : state)
        frame(r, s, nullptr);
    report(state, r);
}
BENCHMARK(BM_RenderFrameNull)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RenderFrameGL(benchmark::State& state) {
    auto oldSink = eng::log::setSink([](eng::log::Level, std::string_view) {});
    std::string error;
    eng::GLContextDef def;
    def.width = 16;
    def.height = 16;
    def.offscreen = true;
    auto ctx = eng::GLContext::create(def, error);
    eng::log::setSink(std::move(oldSink));
    if (!ctx) {
        state.SkipWithError(("no offscreen GL: " + error).c_str());
        return;
    }
    const Scene s = makeScene(state.range(0) != 0);
    // A tiny target: the software rasteriser's fill is not what is measured.
    auto target = eng::RenderTarget::create(16, 16);
    {
        eng::Renderer r;
        for (auto _ : state)
            frame(r, s, target.get());
        report(state, r);
        state.SetLabel(ctx->description());
    }
}
BENCHMARK(BM_RenderFrameGL)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_RenderWorldNull(benchmark::State& state) {
    auto oldSink = eng::log::setSink([](eng::log::Level, std::string_view) {});
    eng::World world;
    std::vector<std::uint8_t> px(64 * 64 * 4, 255);
    std::array<eng::Sprite, kAtlases> sprites;
    for (int a = 0; a < kAtlases; ++a) {
        auto& sp = sprites[static_cast<std::size_t>(a)];
        sp.texture = eng::Texture::fromPixels(64, 64, px.data());
        sp.width = sp.height = 20;
    }
    world.CreateObject("Camera").AddComponent<eng::Camera>();
    // Forty lines of 125 sprites, each line a parent the sprites move with.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-5.0f, 5.0f);
    for (int line = 0; line < 40; ++line) {
        auto& parent = world.CreateObject("Line" + std::to_string(line));
        parent.transform().setLocalPosition({0, -9.0f + 0.45f * line, 0});
        for (int i = 0; i < kSprites / 40; ++i) {
            auto& o = parent.CreateChild("S");
            o.transform().setLocalPosition({x(rng), 0, 0});
            auto& sr = o.AddComponent<eng::SpriteRenderer>();
            const int atlas = i % kAtlases;
            sr.setSprite(&sprites[static_cast<std::size_t>(atlas)]);
            sr.setOrderInLayer(atlas);
        }
    }
    eng::Renderer r(eng::Renderer::Backend::Null);
    for (auto _ : state)
        r.renderWorld(world, 540, 960);
    report(state, r);
    eng::log::setSink(std::move(oldSink));
}
BENCHMARK(BM_RenderWorldNull)->Unit(benchmark::kMicrosecond);

} // namespace
