#pragma once
// The host of the main loop: SDL events become lifecycle notifications, the
// World runs one frame per rendered frame, and the loop paces itself to the
// target frame rate (vsync off). Headless runs use a fixed 1/60 s step and
// run as fast as they can. They make a GL context (offscreen) only when a
// screenshot is asked for, and then draw only the frame that is captured.
//
// In the background (a minimised window, an app the phone sent away) no
// frame runs: the game clock stands still and the time away is the game's to
// count once, when it comes back. A phone may suspend the process before the
// event queue is read again, so going to the background (and being ended) is
// told to components as OnApplicationPause(true) the moment SDL reports it,
// from an event watch, possibly on another thread (watchEvent).

#include "engine/core/Color.h"
#include "engine/scene/World.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

union SDL_Event;

namespace eng {

class GLContext;
class Renderer;

struct AppConfig {
    // Who the application is. Its per-user data folder is the system's place
    // for organisation/name (unless dataDir is given); the window shows title,
    // or the name when there is no title.
    std::string organisation;
    std::string name;
    std::string title;
    // Shows wherever no camera draws.
    Color screenColor = Color::black();

    bool headless = false;
    std::optional<long long> frames;
    std::filesystem::path dataDir;
    std::filesystem::path assetDir;
    std::string firstScene;
    std::uint64_t seed = 0;
    int windowWidth = 540;
    int windowHeight = 960;
    // PNG of the last frame, written when the run ends; empty for none.
    std::filesystem::path screenshotFile;
    // PNGs of given frames (the frame that starts after that many have run,
    // from 0). One the run ends before is reported and fails the run.
    std::vector<std::pair<long long, std::filesystem::path>> screenshotsAt;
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
    // How long the loop sleeps between looks at the queue in the background,
    // so that a signal still ends a minimised run promptly.
    static constexpr int kBackgroundWaitMs = 100;

private:
    bool openWindow();
    void pumpEvents();
    void handleEvent(const SDL_Event& e, int windowWidth, int windowHeight);
    void setPaused(bool paused);
    static int watchEvent(void* self, SDL_Event* e);
    // Draws the frame; each file in shots gets a PNG of it.
    void render(const std::vector<std::filesystem::path>& shots);
    void captureScreenshot(const std::filesystem::path& file, int width, int height);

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
    // Held while the loop touches the world (a frame, the events it reads);
    // the event watch takes it before it tells components anything. Recursive
    // because SDL calls the watch on the loop's own thread too, from inside a
    // frame that pushes an event. SDL runs watches under its own lock, so a
    // frame that pushes an event while the system's thread waits here would
    // wait for ever: nothing in the engine or the game pushes one from a frame.
    std::recursive_mutex m_loopMutex;
    bool m_looping = false; // the watch may notify; guarded by m_loopMutex
};

} // namespace eng
