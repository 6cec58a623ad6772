#include "engine/app/Application.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "engine/app/Input.h"
#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/app/Time.h"
#include "engine/platform/Device.h"
#include "engine/res/Resources.h"

namespace eng {
namespace {
Application* g_app = nullptr;
std::atomic<bool> g_signalled{false};
int g_targetFps = -1;
int g_vsync = 1;
bool g_multiTouch = true;

extern "C" void onTerminationSignal(int) { g_signalled.store(true); }

void installSignalHandlers() {
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}
} // namespace

Application::Application(AppConfig config) : m_config(std::move(config)) {
    g_app = this;
    Random::seed(m_config.seed);
    Time::reset();
    if (!m_config.assetDir.empty()) Resources::setRoot(m_config.assetDir);
    if (!m_config.dataDir.empty()) Device::setPersistentDataPath(m_config.dataDir);
    m_world = std::make_unique<World>();
}

Application::~Application() {
    m_world.reset();
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_sdlStarted) SDL_Quit();
    if (g_app == this) g_app = nullptr;
}

Application* Application::current() { return g_app; }

void Application::setTargetFrameRate(int fps) { g_targetFps = fps; }
int Application::targetFrameRate() { return g_targetFps; }
void Application::setVSyncCount(int count) {
    g_vsync = count;
    if (g_app && g_app->m_window) SDL_GL_SetSwapInterval(count > 0 ? 1 : 0);
}
int Application::vSyncCount() { return g_vsync; }
void Application::setMultiTouchEnabled(bool enabled) { g_multiTouch = enabled; }
bool Application::multiTouchEnabled() { return g_multiTouch; }

bool Application::openWindow() {
    m_window = SDL_CreateWindow(m_config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                SDL_WINDOWPOS_CENTERED, m_config.windowWidth,
                                m_config.windowHeight, SDL_WINDOW_RESIZABLE);
    if (!m_window) {
        log::error(std::string("could not open the window: ") + SDL_GetError());
        return false;
    }
    m_renderer = SDL_CreateRenderer(m_window, -1, 0);
    if (!m_renderer) log::warn(std::string("no renderer for the window: ") + SDL_GetError());
    return true;
}

void Application::setPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    m_world->broadcastPause(paused);
}

void Application::pumpEvents() {
    SDL_Event e;
    int w = m_config.windowWidth, h = m_config.windowHeight;
    if (m_window) SDL_GetWindowSize(m_window, &w, &h);
    while (SDL_PollEvent(&e)) {
        Input::feed(e, w, h);
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            m_quitRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            // On the desktop, minimising is what going to the background is on a phone.
            case SDL_WINDOWEVENT_MINIMIZED:
                setPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                setPaused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                m_world->broadcastFocus(true);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                m_world->broadcastFocus(false);
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
}

void Application::render() {
    if (m_renderHook) {
        m_renderHook();
        return;
    }
    if (!m_renderer) return;
    // Cream, the factory's background colour, until the renderer draws.
    SDL_SetRenderDrawColor(m_renderer, 0xFB, 0xF3, 0xE4, 0xFF);
    SDL_RenderClear(m_renderer);
    SDL_RenderPresent(m_renderer);
}

int Application::run() {
    installSignalHandlers();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const Uint32 systems = m_config.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(systems) != 0) {
        log::error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    m_sdlStarted = true;
    if (!m_config.headless && !openWindow()) return 1;

    if (!m_config.firstScene.empty()) m_world->LoadScene(m_config.firstScene);

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto nextFrame = last;
    while (!m_quitRequested) {
        pumpEvents();
        if (g_signalled.load()) m_quitRequested = true;
        if (m_quitRequested) break;
        // Also here, not only after a frame, so that a budget of none runs none.
        if (m_config.frames && m_framesRun >= *m_config.frames) break;

        float dt = kHeadlessStep;
        if (!m_config.headless) {
            const auto now = clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
            // A long stall (debugger, suspended laptop) must not jump timers.
            if (dt > 1.0f / 3.0f) dt = 1.0f / 3.0f;
        }
        m_world->frame(dt, [this] { render(); });
        Input::endFrame();
        ++m_framesRun;
        if (m_config.frames && m_framesRun >= *m_config.frames) break;

        if (!m_config.headless && g_targetFps > 0) {
            nextFrame += std::chrono::nanoseconds(1'000'000'000LL / g_targetFps);
            const auto now = clock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else
                nextFrame = now; // behind: no catch-up
        }
    }
    // Closing is a lifecycle event like any other: the game saves here.
    m_world->broadcastQuit();
    return m_exitStatus;
}

} // namespace eng
