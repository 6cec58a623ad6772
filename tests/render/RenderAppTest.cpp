// Screenshots of headless runs: a GL context only when pixels are wanted,
// and only the captured frame drawn.

#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/render/RenderTestSupport.h"

#include <fstream>
#include <stb/stb_image.h>

namespace {
using namespace rendertest;

// Counts the frames that were drawn and draws a red square over the middle.
class CountingDrawable : public eng::Component, public eng::Drawable {
public:
    // Keeps a reference, so the counter must outlive the component.
    explicit CountingDrawable(int& count) : m_count(count) {}
    void submit(eng::Renderer& r) override {
        ++m_count;
        r.submitQuad(nullptr, {}, box(-1, -1, 1, 1), {1, 0, 0, 1});
    }

private:
    int& m_count;
};

struct RunResult {
    int status = -1;
    int drawn = 0;
    bool hadRenderer = false;
};

// The result is declared before the application, so it is destroyed after it: the drawable, the
// scene builder and the frame hook all hold references into it.
RunResult runHeadless(const std::filesystem::path& screenshot, long long frames) {
    RunResult out;
    eng::AppConfig config;
    config.headless = true;
    config.frames = frames;
    config.windowWidth = 90;
    config.windowHeight = 160;
    config.screenshotFile = screenshot;
    config.firstScene = "Shot";
    eng::Application app(config);
    app.world().registerScene("Shot", [&out](eng::Scene& scene) {
        auto& cam = scene.CreateRoot("Camera").AddComponent<eng::Camera>();
        cam.setOrthographicSize(8);
        cam.setBackgroundColor({0, 0, 1, 1});
        scene.CreateRoot("Square").AddComponent<CountingDrawable>(out.drawn);
    });
    // Looks on every frame and remembers a hit, because the application is gone by the time a test
    // can ask whether it had a renderer.
    app.world().addFrameHook([&] { out.hadRenderer = out.hadRenderer || app.renderer(); });
    out.status = app.run();
    return out;
}

TEST(RenderScreenshot, HeadlessRunDrawsOnlyTheCapturedFrame) {
    engtest::TempDir dir;
    // The shots folder does not exist yet, so the run has to create it before it can write the
    // image.
    const auto file = dir / "shots" / "last.png";
    const RunResult run = runHeadless(file, 5);
    // Skips only when there was no renderer and the run failed. A failure with a renderer, or
    // success without one, goes on to the checks and fails there.
    if (!run.hadRenderer && run.status != 0)
        GTEST_SKIP() << "no offscreen GL ES 3.0 context on this machine";
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.drawn, 1);

    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr) << "no PNG at " << file;
    // Copied so that the decoder's buffer can be freed before any check. The cast makes the whole
    // product a size_t.
    const std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 160);
    // Half height 8 on 160 rows: the 2-unit square is 20 px about the middle.
    EXPECT_TRUE(near(at(px, w, 45, 80), {255, 0, 0, 255}));
    // Row 60 is 20 px above the middle and the square reaches only 10, so the camera's background
    // shows.
    EXPECT_TRUE(near(at(px, w, 45, 60), {0, 0, 255, 255}));
}

TEST(RenderScreenshot, PureLogicRunHasNoRenderer) {
    // With no screenshot path nobody wants pixels, so all five frames must run without a renderer
    // or a single draw.
    const RunResult run = runHeadless({}, 5);
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(run.hadRenderer);
    EXPECT_EQ(run.drawn, 0);
}

TEST(RenderScreenshot, UnwritableFileFailsTheRun) {
    engtest::TempDir dir;
    // The temporary stream closes at the end of the statement, so the file exists before the run
    // tries to use its name as a folder.
    std::ofstream(dir / "file") << "x"; // a file where a folder should be
    LogCapture logs;
    const RunResult run = runHeadless(dir / "file" / "shot.png", 2);
    // Comes before the status check because a machine without a context fails the run too, for a
    // reason this test is not about.
    if (!run.hadRenderer) GTEST_SKIP() << "no offscreen GL ES 3.0 context on this machine";
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(logs.saw("screenshot"));
}

TEST(RenderScreenshot, WhereNoCameraDrawsTheApplicationsColourShows) {
    engtest::TempDir dir;
    const auto file = dir / "bare.png";
    // No first scene and no camera are set, so nothing but the application's own clear colour can
    // reach the image.
    eng::AppConfig config;
    config.headless = true;
    config.frames = 1;
    config.windowWidth = 16;
    config.windowHeight = 16;
    config.screenshotFile = file;
    config.screenColor = eng::Color::bytes(0x20, 0x80, 0x40);
    eng::Application app(config);
    const int status = app.run();
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &n, 4);
    // A missing image excuses the test only when the run also reported failure; a run that claims
    // success without a file fails at the next check.
    if (!data && status != 0) GTEST_SKIP() << "no offscreen GL ES 3.0 context on this machine";
    ASSERT_NE(data, nullptr) << "no PNG at " << file;
    const std::vector<std::uint8_t> px(data, data + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(data);
    EXPECT_TRUE(near(at(px, w, 8, 8), {0x20, 0x80, 0x40, 255}));
}

} // namespace
