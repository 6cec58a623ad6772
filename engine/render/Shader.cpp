/*
 * Keeps a process-wide table of shaders by name and turns their sources into GL programs on
 * demand. find answers from the table first and otherwise reads the source files and registers
 * them, so later lookups skip the disk. Registration needs no context, because compiling waits for
 * glProgram. That result, good or bad, is remembered per context epoch, so a new context leads to
 * a fresh compile from the kept sources.
 */
#include "engine/render/Shader.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/res/Resources.h"

#include <map>
#include <mutex>

namespace eng {
namespace {

const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform mat3 uViewProjection;
out vec2 vTexCoord;
out vec4 vColor;
void main() {
    vec3 p = uViewProjection * vec3(aPosition, 1.0);
    gl_Position = vec4(p.xy, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// With both inputs premultiplied the product is premultiplied too: texel (0.5, 0, 0, 0.5) times
// colour (0.5, 0.5, 0.5, 0.5) gives (0.25, 0, 0, 0.25), which is red at a quarter alpha.
const char* const kSpriteFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vTexCoord) * vColor;
}
)";

// Luminance is linear in the colour channels, so taking it from a
// premultiplied texel gives the premultiplied grey.
const char* const kGreyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vTexCoord;
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vTexCoord);
    float g = dot(t.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(g, g, g, t.a) * vColor;
}
)";

struct Registry {
    // std::less<> lets find look up a string_view without building a string.
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    bool builtIns = false;
    std::uint64_t generation = 0;
};

Registry& registry() {
    static Registry r;
    // Shaders read from Resources/Shaders go when the root moves; built-in
    // and code-made ones stay.
    if (r.generation != Resources::generation()) {
        // This drops only the table's reference; a shader still held elsewhere lives on with its
        // old source.
        std::erase_if(r.shaders, [](const auto& e) { return e.second->fromResources(); });
        r.generation = Resources::generation();
    }
    return r;
}

// Returns 0 after logging the driver's message, with the failed shader object already deleted, so
// the caller has only successful stages to free.
GLuint compile(GLenum stage, const std::string& source, const std::string& name) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(s, sizeof info, nullptr, info);
        log::error("shader " + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " does not compile: " + info);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

const char* Shader::standardVertexSource() {
    return kVertex;
}

Shader::Shader(std::string name, std::string vertex, std::string fragment)
    : m_name(std::move(name)), m_vertex(std::move(vertex)), m_fragment(std::move(fragment)) {
    if (m_vertex.empty()) m_vertex = kVertex;
}

Shader::~Shader() {
    // A program id means something only in the context that made it. After a context change the
    // same number may belong to another program, so the id is dropped without a GL call.
    if (m_program && gl::live() && m_epoch == gl::epoch()) glDeleteProgram(m_program);
}

void Shader::registerSource(std::string name, std::string vertexSource,
                            std::string fragmentSource) {
    auto& r = registry();
    // The constructor is private, so make_shared cannot reach it. name is copied here because it
    // is still needed as the key below.
    auto shader = std::shared_ptr<Shader>(
        new Shader(name, std::move(vertexSource), std::move(fragmentSource)));
    r.shaders[std::move(name)] = std::move(shader);
}

std::shared_ptr<Shader> Shader::find(std::string_view name, bool warnWhenMissing) {
    auto& r = registry();
    if (!r.builtIns) {
        // Built-ins are added on the first lookup, and only under names not yet taken, so code
        // that registered its own "Sprite" earlier keeps it.
        r.builtIns = true;
        for (auto [n, fs] : {std::pair{"Sprite", kSpriteFragment}, std::pair{"Grey", kGreyFragment},
                             std::pair{"Blit", kSpriteFragment}})
            if (!r.shaders.count(n)) registerSource(n, kVertex, fs);
    }
    if (auto it = r.shaders.find(name); it != r.shaders.end()) return it->second;

    const auto dir = Resources::root() / "Resources" / "Shaders";
    const std::string base(name);
    auto fragment = Resources::readFile(dir / (base + ".frag"));
    if (!fragment) {
        if (warnWhenMissing) log::warn("no shader named \"" + base + "\"");
        return nullptr;
    }
    // The vertex file is optional: an empty string makes the constructor use the standard vertex
    // source.
    auto vertex = Resources::readFile(dir / (base + ".vert"));
    registerSource(base, vertex ? *vertex : std::string(), *fragment);
    auto& shader = r.shaders.find(name)->second;
    // Set after registering, since registerSource also serves code-made shaders. Without the flag,
    // registry() would keep this shader when the asset root moves.
    shader->m_fromResources = true;
    return shader;
}

unsigned Shader::glProgram() const {
    if (!gl::live()) return 0;
    if (m_program && m_epoch == gl::epoch()) return m_program;
    // A program that failed is tried again in a new context, which may be
    // another driver's, and reports its error there too.
    if (m_failedEpoch == gl::epoch()) return 0;
    const GLuint vs = compile(GL_VERTEX_SHADER, m_vertex, m_name);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, m_fragment, m_name) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        m_failedEpoch = gl::epoch();
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so both the linked and the failed path are covered here.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(p, sizeof info, nullptr, info);
        log::error("shader " + m_name + " does not link: " + info);
        glDeleteProgram(p);
        m_failedEpoch = gl::epoch();
        return 0;
    }
    // glUniform1i acts on the program in use, so it must be bound first. It stays bound
    // afterwards, which replaces whatever program the caller had in use.
    glUseProgram(p);
    if (GLint tex = glGetUniformLocation(p, "uTexture"); tex >= 0) glUniform1i(tex, 0);
    // viewProjectionLocation() returns this stored value without compiling, so glProgram() has to
    // succeed in the current context before it is asked.
    m_viewProjection = glGetUniformLocation(p, "uViewProjection");
    m_program = p;
    m_epoch = gl::epoch();
    return m_program;
}

int Shader::uniformLocation(const char* uniform) const {
    const unsigned p = glProgram();
    return p ? glGetUniformLocation(p, uniform) : -1;
}

} // namespace eng
