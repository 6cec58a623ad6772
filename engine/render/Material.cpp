/*
 * Stores uniform values by name and uploads them to whichever pass is being drawn. The setters
 * only write to m_params and need no GL context; applyUniforms does the GL work, looking locations
 * up once per pass and context. Shared materials live in one process-wide map and are handed out
 * as plain pointers, while load gives the caller a material of its own.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/res/Resources.h"

#include <map>

namespace eng {
namespace {
struct Shared {
    std::map<std::string, std::unique_ptr<Material>, std::less<>> byName;
    // Materials of shaders read under an earlier asset root. Components may
    // still point at them, so they are set aside rather than freed.
    std::vector<std::unique_ptr<Material>> retired;
    std::uint64_t generation = 0;
};

std::map<std::string, std::unique_ptr<Material>, std::less<>>& sharedMaterials() {
    static Shared s;
    if (s.generation != Resources::generation()) {
        for (auto it = s.byName.begin(); it != s.byName.end();) {
            if (it->second->shader() && it->second->shader()->fromResources()) {
                // Moving the unique_ptr leaves the Material at its address, so pointers held
                // elsewhere, such as the statics in sprite() and grey(), stay valid. Materials
                // whose shader is not from resources stay in the map.
                s.retired.push_back(std::move(it->second));
                it = s.byName.erase(it);
            } else {
                ++it;
            }
        }
        s.generation = Resources::generation();
    }
    return s.byName;
}
} // namespace

Material::Material(std::shared_ptr<Shader> shader) {
    if (shader) m_passes.push_back(std::move(shader));
}

Material::Material(std::vector<std::shared_ptr<Shader>> passes) : m_passes(std::move(passes)) {}

std::unique_ptr<Material> Material::load(std::string_view shaderName) {
    const std::string base(shaderName);
    if (auto single = Shader::find(base, false)) return std::make_unique<Material>(single);
    std::vector<std::shared_ptr<Shader>> passes;
    // The count so far is also the next pass number, and the first gap ends the search: with
    // .pass0, .pass1 and .pass3 present, two passes load.
    while (auto pass = Shader::find(base + ".pass" + std::to_string(passes.size()), false))
        passes.push_back(std::move(pass));
    if (passes.empty()) {
        log::warn("no shader named \"" + base + "\" (nor its passes)");
        return nullptr;
    }
    return std::make_unique<Material>(std::move(passes));
}

const Shader* Material::shader(int pass) const {
    if (pass < 0 || pass >= passCount()) return nullptr;
    return m_passes[static_cast<std::size_t>(pass)].get();
}

bool Material::supported() const {
    if (m_passes.empty()) return false;
    if (!gl::live()) return true;
    for (const auto& p : m_passes)
        if (!p->glProgram()) return false;
    return true;
}

const Material* Material::shared(std::string_view shaderName) {
    auto& m = sharedMaterials();
    if (auto it = m.find(shaderName); it != m.end()) return it->second.get();
    auto shader = Shader::find(shaderName);
    // A failed lookup is not stored, so a later call searches again.
    if (!shader) return nullptr;
    auto [it, added] = m.emplace(std::string(shaderName), std::make_unique<Material>(shader));
    return it->second.get();
}

const Material& Material::sprite() {
    static const Material* m = shared("Sprite");
    return *m;
}

const Material& Material::grey() {
    static const Material* m = shared("Grey");
    return *m;
}

const std::string& Material::name() const {
    static const std::string none;
    return m_passes.empty() ? none : m_passes.front()->name();
}

// Finds or adds the entry for a name. The reference points into m_params, so a later call that
// adds an entry can invalidate it.
Material::Param& Material::param(std::string_view uniform) {
    for (auto& p : m_params)
        if (p.name == uniform) return p;
    Param p;
    p.name = std::string(uniform);
    m_params.push_back(std::move(p));
    return m_params.back();
}

const Material::Param* Material::findParam(std::string_view uniform) const {
    for (const auto& p : m_params)
        if (p.name == uniform) return &p;
    return nullptr;
}

void Material::setTexture(std::string_view uniform, const Texture* texture) {
    Param& p = param(uniform);
    // New entries start with components at 1, so the first setTexture takes a unit here and
    // repeated ones keep it: two textures get units 1 and 2.
    if (p.components != 0) {
        p.components = 0;
        p.unit = ++m_textureUnits;
    }
    p.texture = texture;
}

float Material::floatValue(std::string_view uniform) const {
    const Param* p = findParam(uniform);
    return p ? p->value[0] : 0.0f;
}

std::array<float, 4> Material::vectorValue(std::string_view uniform) const {
    const Param* p = findParam(uniform);
    if (!p) return {};
    return {p->value[0], p->value[1], p->value[2], p->value[3]};
}

void Material::setFloat(std::string_view uniform, float value) {
    Param& p = param(uniform);
    p.value[0] = value;
    p.components = 1;
}

void Material::setVector(std::string_view uniform, float x, float y, float z, float w) {
    Param& p = param(uniform);
    p.value[0] = x;
    p.value[1] = y;
    p.value[2] = z;
    p.value[3] = w;
    p.components = 4;
}

void Material::applyUniforms(int pass) const {
    const Shader* shader = this->shader(pass);
    if (!shader) return;
    const auto slot = static_cast<std::size_t>(pass);
    bool boundTextures = false;
    for (const auto& p : m_params) {
        // A location belongs to one linked program, so a new context drops them all. The size test
        // also catches a new entry, whose list is still empty.
        if (p.epoch != gl::epoch() || p.location.size() != m_passes.size()) {
            p.location.assign(m_passes.size(), -2);
            p.epoch = gl::epoch();
        }
        int& location = p.location[slot];
        if (location == -2) location = shader->uniformLocation(p.name.c_str());
        // A negative result means this pass has no such uniform, which is normal when several
        // passes share one set of values.
        if (location < 0) continue;
        if (p.components == 0) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(p.unit));
            glBindTexture(GL_TEXTURE_2D, p.texture ? p.texture->glName() : 0);
            glUniform1i(location, p.unit);
            boundTextures = true;
        } else if (p.components == 1) {
            glUniform1f(location, p.value[0]);
        } else {
            glUniform4fv(location, 1, p.value);
        }
    }
    // Binding acts on the active unit, so later binds that select none would otherwise replace a
    // material texture instead of the drawn one on unit 0.
    if (boundTextures) glActiveTexture(GL_TEXTURE0);
}

} // namespace eng
