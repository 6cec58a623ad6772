#include "engine/render/Material.h"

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

Material::Material(std::shared_ptr<Shader> shader) : m_shader(std::move(shader)) {}

const Material* Material::shared(std::string_view shaderName) {
    auto& m = sharedMaterials();
    if (auto it = m.find(shaderName); it != m.end()) return it->second.get();
    auto shader = Shader::find(shaderName);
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
    return m_shader ? m_shader->name() : none;
}

Material::Param& Material::param(std::string_view uniform) {
    for (auto& p : m_params)
        if (p.name == uniform) return p;
    m_params.push_back(Param{std::string(uniform)});
    return m_params.back();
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

void Material::applyUniforms() const {
    if (!m_shader) return;
    for (const auto& p : m_params) {
        if (p.location == -2 || p.epoch != gl::epoch()) {
            p.location = m_shader->uniformLocation(p.name.c_str());
            p.epoch = gl::epoch();
        }
        if (p.location < 0) continue;
        if (p.components == 1)
            glUniform1f(p.location, p.value[0]);
        else
            glUniform4fv(p.location, 1, p.value);
    }
}

} // namespace eng
