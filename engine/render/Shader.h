#pragma once
// Shaders by name. Built in: "Sprite" (texture times colour), "Grey" (the
// greyed look of unusable buttons: luminance of the texture, then the
// colour) and "Blit" (a plain copy for render targets and post effects).
// Other names are read from Resources/Shaders/<name>.frag, with an optional
// <name>.vert; both are GLSL ES 3.00 ("#version 300 es").
//
// The interface every shader shares:
//   in  vec2 aPosition (location 0), aTexCoord (1); in vec4 aColor (2,
//       premultiplied);
//   uniform mat3 uViewProjection; uniform sampler2D uTexture (unit 0);
//   fragment output: premultiplied colour.
// Programs are compiled on first use with a live context.
//
// Multi-pass shaders (post effects) are one file per pass:
// <name>.pass0.frag, <name>.pass1.frag, ... (each with an optional .vert);
// Material::load(<name>) gathers them in order, and Renderer::blit picks a
// pass by number. Names may hold folders ("Hidden/SeparableBlur" is
// Resources/Shaders/Hidden/SeparableBlur.frag).

#include <memory>
#include <string>
#include <string_view>

namespace eng {

class Shader {
public:
    // nullptr (and a warning, unless told not to) when the name is unknown.
    static std::shared_ptr<Shader> find(std::string_view name, bool warnWhenMissing = true);
    // Adds or replaces a shader made by code; an empty vertex source uses
    // the standard one.
    static void registerSource(std::string name, std::string vertexSource,
                               std::string fragmentSource);
    // The standard vertex shader, for authors of fragment shaders.
    static const char* standardVertexSource();

    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& name() const { return m_name; }
    // Read from the asset root (rather than built in or made by code).
    bool fromResources() const { return m_fromResources; }

    // Renderer internals: the program (0 when it does not compile) and
    // uniform locations of the current program.
    unsigned glProgram() const;
    int uniformLocation(const char* uniform) const;
    int viewProjectionLocation() const { return m_viewProjection; }

private:
    Shader(std::string name, std::string vertex, std::string fragment);

    std::string m_name;
    std::string m_vertex;
    std::string m_fragment;
    mutable unsigned m_program = 0;
    mutable unsigned m_epoch = 0;
    mutable unsigned m_failedEpoch = 0; // epochs start at 1
    mutable int m_viewProjection = -1;
    bool m_fromResources = false;
};

} // namespace eng
