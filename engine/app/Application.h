#pragma once
// The host of the main loop: SDL events become lifecycle notifications, the
// World runs one frame per rendered frame, and the loop paces itself to the
// target frame rate (vsync off). Headless runs use a fixed 1/60 s step and
// run as fast as they can. They make a GL context (offscreen) only when a
// screenshot is asked for, and then draw only the frame that is captured.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/scene/World.h"

namespace eng {

class GLContext;
class Renderer;

struct AppConfig {
    bool headless = false;
    std::optional<long long> frames;
    std::filesystem::path dataDir;
    std::filesystem::path assetDir;
    std::string firstScene;
    std::uint64_t seed = 0;
    int windowWidth = 540;
    int windowHeight = 960;
    std::string title = "Scoopworks";
    // PNG of the last frame, written when the run ends; empty for none.
    std::filesystem::path screenshotFile;
};

class Application {
public:
    explicit Application(AppConfig config);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* current();

    // Runs until the player closes the game, a signal asks it to stop, or the
    // frame budget is spent. Returns the process exit status.
    int run();
    // Closes at the end of the frame as a player would; the status is the
    // process exit status.
    void requestQuit(int status = 0) {
        m_quitRequested = true;
        if (status != 0) m_exitStatus = status;
    }
    int exitStatus() const { return m_exitStatus; }

    World& world() { return *m_world; }
    const AppConfig& config() const { return m_config; }
    bool headless() const { return m_config.headless; }
    long long framesRun() const { return m_framesRun; }

    static void setTargetFrameRate(int fps);
    static int targetFrameRate();
    static void setVSyncCount(int count);
    static int vSyncCount();
    static void setMultiTouchEnabled(bool enabled);
    static bool multiTouchEnabled();

    // Draws instead of the world's cameras (tools); the context is current.
    void setRenderHook(std::function<void()> hook) { m_renderHook = std::move(hook); }
    // nullptr in pure logic runs.
    Renderer* renderer() const { return m_renderer.get(); }

    // Fixed step of headless runs.
    static constexpr float kHeadlessStep = 1.0f / 60.0f;

private:
    bool openWindow();
    void pumpEvents();
    void setPaused(bool paused);
    void render(bool capture);
    void captureScreenshot(int width, int height);

    AppConfig m_config;
    std::unique_ptr<World> m_world;
    std::unique_ptr<GLContext> m_gl;
    std::unique_ptr<Renderer> m_renderer;
    bool m_captured = false;
    std::function<void()> m_renderHook;
    bool m_quitRequested = false;
    int m_exitStatus = 0;
    bool m_paused = false;
    long long m_framesRun = 0;
    bool m_sdlStarted = false;
};

} // namespace eng
