#pragma once
// A shader with its uniform values. The batcher joins consecutive draws
// that share a texture and a material object, so share materials (the
// named ones below) rather than making one per sprite.

#include "engine/core/Color.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);

    // Default for sprites and UI.
    static const Material& sprite();
    // Desaturated, for greyed-out UI.
    static const Material& grey();
    // One shared material per shader name; nullptr (and a warning) when the
    // shader is unknown.
    static const Material* shared(std::string_view shaderName);

    const Shader* shader() const { return m_shader.get(); }
    const std::string& name() const;

    void setFloat(std::string_view uniform, float value);
    void setVector(std::string_view uniform, float x, float y, float z, float w);
    void setColor(std::string_view uniform, Color c) { setVector(uniform, c.r, c.g, c.b, c.a); }

    // Renderer internals: sets the uniforms on the bound program.
    void applyUniforms() const;

private:
    struct Param {
        std::string name;
        float value[4] = {0, 0, 0, 0};
        int components = 1;
        mutable int location = -2; // -2: not looked up yet
        mutable unsigned epoch = 0;
    };
    Param& param(std::string_view uniform);

    std::shared_ptr<Shader> m_shader;
    std::vector<Param> m_params;
};

} // namespace eng
