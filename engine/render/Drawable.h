#pragma once
// What the renderer asks for each drawn frame. A component that draws also
// derives from Drawable; Renderer::collect calls submit on every enabled one
// of an active object, in tree order, and that order breaks ties between
// equal sorting keys. Submitting happens here and only here, so update
// never draws and frames that are not drawn cost nothing.

namespace eng {

class Renderer;

class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void submit(Renderer& renderer) = 0;
};

} // namespace eng
