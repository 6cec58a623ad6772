#pragma once
// The game's one GL ES 3.0 context on an SDL window.
//
// On the desktop it is a normal window. Offscreen it uses SDL's "offscreen"
// video driver, which makes an EGL pbuffer on Mesa's software rasteriser
// (llvmpipe): no display server is needed, so screenshots and render tests
// run on a bare CI machine. Only runs that need pixels make one; pure logic
// runs have no context at all.

#include <memory>
#include <string>

struct SDL_Window;

namespace eng {

struct GLContextDef {
    int width = 540;
    int height = 960;
    std::string title;
    bool offscreen = false;
    bool resizable = true;
    bool vsync = true;
};

class GLContext {
public:
    // nullptr with a one-line reason when no context can be made.
    static std::unique_ptr<GLContext> create(const GLContextDef& def, std::string& error);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    SDL_Window* window() const { return m_window; }
    bool offscreen() const { return m_offscreen; }
    // Pixels of the default framebuffer (differs from the window size on
    // high-density screens).
    void drawableSize(int& width, int& height) const;
    void setSwapInterval(int interval);
    void swap();
    // Waits until the GPU has done everything asked of it so far: a timing
    // that ends here counts the drawing, not just the handing over.
    void finish();
    // "OpenGL ES 3.2 Mesa 22.3.6 / llvmpipe (...)", for logs and test output.
    const std::string& description() const { return m_description; }

private:
    GLContext() = default;

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_offscreen = false;
    bool m_videoStarted = false;
    std::string m_description;
};

} // namespace eng
