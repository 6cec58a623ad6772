#include "engine/render/GLContext.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"

#include <SDL.h>
#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
#define SW_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SW_LEAK_CHECKED 1
#endif
#endif
#ifdef SW_LEAK_CHECKED
#include <dlfcn.h>
#include <link.h>
#endif

namespace eng {
namespace gl {
namespace {
bool g_live = false;
std::uint32_t g_epoch = 0;

// The GL driver keeps allocations for the whole process behind its own
// globals and is unloaded when the video subsystem stops. The leak checker
// then finds those blocks with nothing pointing at them and no module to name
// in their stacks, so tools/lsan.supp could not tell them from ours. Under
// the sanitizers every library loaded by then stays loaded until exit.
void keepLibrariesLoaded() {
#ifdef SW_LEAK_CHECKED
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
} // namespace

bool live() {
    return g_live;
}
std::uint32_t epoch() {
    return g_epoch;
}

bool checkErrors(const char* where) {
    if (!g_live) return false;
    bool clean = true;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        clean = false;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(e));
        log::error(std::string("GL error ") + code + " in " + where);
    }
    return clean;
}
} // namespace gl

std::unique_ptr<GLContext> GLContext::create(const GLContextDef& def, std::string& error) {
    if (gl::g_live) {
        error = "a GL context already exists";
        return nullptr;
    }
    std::unique_ptr<GLContext> ctx(new GLContext());
    ctx->m_offscreen = def.offscreen;
    if (def.offscreen) {
        // The offscreen driver is never picked on its own; it must be asked
        // for, and only for this initialisation.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (def.offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (started != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    ctx->m_videoStarted = true;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.offscreen)
        flags |= SDL_WINDOW_HIDDEN;
    else if (def.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    ctx->m_window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (!ctx->m_window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    ctx->m_context = SDL_GL_CreateContext(ctx->m_window);
    if (!ctx->m_context) {
        error = std::string("no GL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    if (epoxy_is_desktop_gl() || epoxy_gl_version() < 30) {
        error = "the context is not GL ES 3.0 or later";
        return nullptr;
    }
    gl::keepLibrariesLoaded();
    gl::g_live = true;
    ++gl::g_epoch;
    ctx->setSwapInterval(def.vsync ? 1 : 0);
    const auto str = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    ctx->m_description = str(GL_VERSION) + " / " + str(GL_RENDERER);
    return ctx;
}

GLContext::~GLContext() {
    if (m_context) {
        // Whatever still holds GL names now holds dead ones; they are made
        // again if another context comes.
        gl::g_live = false;
        SDL_GL_DeleteContext(m_context);
    }
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GLContext::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void GLContext::setSwapInterval(int interval) {
    // Offscreen there is nothing to wait for.
    if (!m_offscreen) SDL_GL_SetSwapInterval(interval);
}

void GLContext::swap() {
    SDL_GL_SwapWindow(m_window);
}

void GLContext::finish() {
    glFinish();
}

} // namespace eng
