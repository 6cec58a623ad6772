#pragma once
// Shared pieces of the render suites: one offscreen GL context per suite
// (tests skip, saying why, when the machine cannot make one), pixel probes,
// solid-colour textures and a warning capture.

#include "engine/core/Log.h"
#include "engine/render/GLContext.h"
#include "engine/render/Renderer.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

using Rgba = std::array<int, 4>;

// Pixel (x, y) of top-down RGBA rows, y = 0 at the top.
inline Rgba at(const std::vector<std::uint8_t>& px, int width, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}

inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << ", " << got[3]
                   << "), want (" << want[0] << ", " << want[1] << ", " << want[2] << ", "
                   << want[3] << ")";
    return ::testing::AssertionSuccess();
}

inline std::shared_ptr<eng::Texture> solid(std::uint8_t r, std::uint8_t g, std::uint8_t b,
                                           std::uint8_t a = 255, int w = 1, int h = 1) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = a;
    }
    return eng::Texture::fromPixels(w, h, px.data(), eng::Texture::Filter::Nearest);
}

// Corners of the axis-aligned world rectangle [x0, x1] x [y0, y1].
inline std::array<eng::Vec2, 4> box(float x0, float y0, float x1, float y1) {
    return {eng::Vec2{x0, y0}, eng::Vec2{x1, y0}, eng::Vec2{x1, y1}, eng::Vec2{x0, y1}};
}

// A camera that shows world [-5, 5] x [-5, 5] on a square target.
inline eng::CameraView squareCamera(eng::RenderTarget* target, eng::Color background) {
    eng::CameraView v;
    v.orthographicSize = 5.0f;
    v.background = background;
    v.target = target;
    return v;
}

// Every test of a suite shares one context: making one costs a few tenths
// of a second on the software rasteriser.
class GLTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        eng::GLContextDef def;
        def.width = 64;
        def.height = 64;
        def.offscreen = true;
        s_context = eng::GLContext::create(def, error);
        if (!s_context) s_skipReason = "no offscreen GL ES 3.0 context (" + error + ")";
    }
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override {
        if (!s_context) GTEST_SKIP() << s_skipReason;
        renderer = std::make_unique<eng::Renderer>();
    }
    void TearDown() override { renderer.reset(); }

    // Draws what fill submits through one square camera into a size x size
    // target and returns its pixels.
    template <class Fill>
    std::vector<std::uint8_t> drawSquare(int size, eng::Color background, Fill fill) {
        auto target = eng::RenderTarget::create(size, size);
        renderer->beginFrame(64, 64);
        renderer->addCamera(squareCamera(target.get(), background));
        fill(*renderer);
        renderer->endFrame();
        return target->readPixels();
    }

    static inline std::unique_ptr<eng::GLContext> s_context;
    static inline std::string s_skipReason;
    std::unique_ptr<eng::Renderer> renderer;
};

// Warnings and errors reported while it lives.
class LogCapture {
public:
    LogCapture() {
        m_old = eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            if (level != eng::log::Level::Info) messages.emplace_back(m);
        });
    }
    ~LogCapture() { eng::log::setSink(std::move(m_old)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool saw(std::string_view part) const {
        for (const auto& m : messages)
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> messages;

private:
    eng::log::Sink m_old;
};

// sw_atlaspack sits beside the test binary.
inline std::filesystem::path atlasTool() {
    std::error_code ec;
    return std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "sw_atlaspack";
}

inline int runTool(const std::string& args) {
    const std::string cmd = atlasTool().string() + " " + args + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace rendertest
