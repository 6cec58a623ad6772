#include "engine/app/Application.h"

#include "engine/audio/Audio.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/GLContext.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/res/Resources.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace eng {
namespace {
Application* g_app = nullptr;
std::atomic<bool> g_signalled{false};
int g_targetFps = -1;
int g_vsync = 1;
bool g_multiTouch = true;

extern "C" void onTerminationSignal(int) {
    g_signalled.store(true);
}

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
    Device::setApplicationName(m_config.organisation, m_config.name);
    if (!m_config.dataDir.empty()) Device::setPersistentDataPath(m_config.dataDir);
    registerRenderComponents();
    m_world = std::make_unique<World>();
}

Application::~Application() {
    m_world.reset();
    m_renderer.reset();
    m_gl.reset();
    if (m_sdlStarted) SDL_Quit();
    if (g_app == this) g_app = nullptr;
}

Application* Application::current() {
    return g_app;
}

void Application::setTargetFrameRate(int fps) {
    g_targetFps = fps;
}
int Application::targetFrameRate() {
    return g_targetFps;
}
void Application::setVSyncCount(int count) {
    g_vsync = count;
    if (g_app && g_app->m_gl) g_app->m_gl->setSwapInterval(count > 0 ? 1 : 0);
}
int Application::vSyncCount() {
    return g_vsync;
}
void Application::setMultiTouchEnabled(bool enabled) {
    g_multiTouch = enabled;
}
bool Application::multiTouchEnabled() {
    return g_multiTouch;
}

bool Application::openWindow() {
    GLContextDef def;
    def.width = m_config.windowWidth;
    def.height = m_config.windowHeight;
    def.title = m_config.title.empty() ? m_config.name : m_config.title;
    def.offscreen = m_config.headless;
    def.vsync = g_vsync > 0;
    std::string error;
    m_gl = GLContext::create(def, error);
    if (!m_gl) {
        log::error((m_config.headless ? "no offscreen GL for the screenshot: "
                                      : "could not open the window: ") +
                   error);
        return false;
    }
    log::info("GL: " + m_gl->description());
    m_renderer = std::make_unique<Renderer>();
    m_renderer->setScreenColor(m_config.screenColor);
    return true;
}

void Application::setPaused(bool paused) {
    if (m_paused == paused) return;
    m_paused = paused;
    Audio::setPaused(paused);
    m_world->broadcastPause(paused);
}

void Application::pumpEvents() {
    int w = m_config.windowWidth, h = m_config.windowHeight;
    if (m_gl && !m_gl->offscreen()) SDL_GetWindowSize(m_gl->window(), &w, &h);
    SDL_Event e;
    // Polling runs SDL's pump, which takes SDL's watch lock to report what
    // it finds; a watch waiting for m_loopMutex holds that lock. So the loop
    // polls with m_loopMutex free and takes it only to act on each event.
    while (SDL_PollEvent(&e)) {
        std::lock_guard lock(m_loopMutex);
        handleEvent(e, w, h);
    }
}

void Application::handleEvent(const SDL_Event& e, int w, int h) {
    Input::feed(e, w, h);
    switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        m_quitRequested = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        // Already told from the watch when it was sent; this is a no-op then.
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

int Application::watchEvent(void* self, SDL_Event* e) {
    if (e->type != SDL_APP_WILLENTERBACKGROUND && e->type != SDL_APP_TERMINATING) return 0;
    // On a phone this runs on the system's thread, and the process may be
    // frozen as soon as it returns, before the loop reads the queue: the save
    // has to happen here. Taking m_loopMutex waits for a running frame to end
    // so that components are never told this halfway through one.
    auto* app = static_cast<Application*>(self);
    std::lock_guard lock(app->m_loopMutex);
    if (app->m_looping) app->setPaused(true);
    return 0;
}

void Application::render(const std::vector<std::filesystem::path>& shots) {
    if (!m_gl) return;
    int w = 0, h = 0;
    m_gl->drawableSize(w, h);
    if (m_renderHook)
        m_renderHook();
    else
        m_renderer->renderWorld(*m_world, w, h);
    for (const auto& file : shots)
        captureScreenshot(file, w, h);
    if (!m_gl->offscreen()) m_gl->swap();
}

void Application::captureScreenshot(const std::filesystem::path& file, int width, int height) {
    std::string error;
    if (!writePng(file, width, height, readScreenPixels(width, height), true, error)) {
        log::error("screenshot not taken: " + error);
        if (m_exitStatus == 0) m_exitStatus = 1;
    }
}

int Application::run() {
    installSignalHandlers();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The video subsystem comes with the GL context, and only when pixels are
    // wanted: a pure logic run never loads a GL driver.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        log::error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    m_sdlStarted = true;
    const bool wantsShot = !m_config.screenshotFile.empty();
    const bool wantsFrameShots = !m_config.screenshotsAt.empty();
    if ((!m_config.headless || wantsShot || wantsFrameShots) && !openWindow()) return 1;
    Audio::open(m_config.headless ? Audio::Output::Silent : Audio::Output::Speakers);

    if (!m_config.firstScene.empty()) m_world->LoadScene(m_config.firstScene);

    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    auto nextFrame = last;
    {
        std::lock_guard lock(m_loopMutex);
        m_looping = true;
    }
    SDL_AddEventWatch(&Application::watchEvent, this);
    std::unique_lock lock(m_loopMutex, std::defer_lock);
    for (;;) {
        pumpEvents();
        lock.lock();
        if (g_signalled.load()) m_quitRequested = true;
        if (m_quitRequested) break;
        if (m_paused) {
            // Paused is paused: no frame, so neither the game clock nor its
            // frame-counted schedules move while the app is away. The time
            // away is counted once, by the game, when it comes back.
            lock.unlock();
            SDL_WaitEventTimeout(nullptr, kBackgroundWaitMs);
            last = nextFrame = clock::now();
            continue;
        }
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
        // Headless runs draw only the frame that is captured; the others
        // would be thrown away unseen.
        const bool lastFrame = m_config.frames && m_framesRun + 1 >= *m_config.frames;
        std::vector<std::filesystem::path> shots;
        for (const auto& [frame, file] : m_config.screenshotsAt)
            if (frame == m_framesRun) shots.push_back(file);
        if (wantsShot && lastFrame) {
            shots.push_back(m_config.screenshotFile);
            m_captured = true;
        }
        if (m_gl && (!m_config.headless || !shots.empty()))
            m_world->frame(dt, [this, &shots] { render(shots); });
        else
            m_world->frame(dt);
        Input::endFrame();
        ++m_framesRun;
        if (m_config.frames && m_framesRun >= *m_config.frames) break;
        lock.unlock();

        if (!m_config.headless && g_targetFps > 0) {
            nextFrame += std::chrono::nanoseconds(1'000'000'000LL / g_targetFps);
            const auto now = clock::now();
            if (nextFrame > now)
                std::this_thread::sleep_until(nextFrame);
            else
                nextFrame = now; // behind: no catch-up
        }
    }
    // A run that ends some other way (the game quits, a signal) shows the
    // state it ended in.
    if (wantsShot && !m_captured && m_gl) render({m_config.screenshotFile});
    for (const auto& [frame, file] : m_config.screenshotsAt) {
        if (frame < m_framesRun) continue;
        log::error("screenshot " + file.string() + " at frame " + std::to_string(frame) +
                   " not taken: the run ended after " + std::to_string(m_framesRun) +
                   " frames (give --frames more than " + std::to_string(frame) + ")");
        if (m_exitStatus == 0) m_exitStatus = 1;
    }
    // Closing is a lifecycle event like any other: the game saves here.
    m_world->broadcastQuit();
    m_looping = false;
    lock.unlock();
    // Not under m_loopMutex: removing waits for a watch that may be waiting
    // for it.
    SDL_DelEventWatch(&Application::watchEvent, this);
    Audio::close();
    return m_exitStatus;
}

} // namespace eng
