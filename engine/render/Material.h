#pragma once
// A shader with its uniform values. The batcher joins consecutive draws
// that share a texture and a material object, so share materials (the
// named ones below) rather than making one per sprite.
//
// A material may have several passes (post effects pick one per blit; see
// Shader.h for how they are named on disk). Uniforms are set once and reach
// every pass that declares them. Texture uniforms take units 1, 2, ... in
// the order they were first set; unit 0 is the drawn texture (uTexture).

#include "engine/core/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <array>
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

    // A material of its own (post effects keep their uniforms apart): the
    // shader <name>, or the passes <name>.pass0, .pass1, ... ; nullptr and
    // one warning when there is neither.
    static std::unique_ptr<Material> load(std::string_view shaderName);
    // Passes in order; the first is the single-pass constructor's shader.
    explicit Material(std::vector<std::shared_ptr<Shader>> passes);

    const Shader* shader(int pass = 0) const;
    int passCount() const { return static_cast<int>(m_passes.size()); }
    // Every pass compiles and links here (true without a context, where
    // nothing can be tried yet).
    bool supported() const;
    const std::string& name() const;

    void setFloat(std::string_view uniform, float value);
    void setVector(std::string_view uniform, float x, float y, float z, float w);
    void setColor(std::string_view uniform, Color c) { setVector(uniform, c.r, c.g, c.b, c.a); }
    // The texture must outlive the draws that use it; nullptr unbinds.
    void setTexture(std::string_view uniform, const Texture* texture);
    float floatValue(std::string_view uniform) const;
    // x, y, z, w of a vector (or the float in x); zeros when never set.
    std::array<float, 4> vectorValue(std::string_view uniform) const;

    // Renderer internals: sets the uniforms on the bound program of pass.
    void applyUniforms(int pass = 0) const;

private:
    struct Param {
        std::string name;
        float value[4] = {0, 0, 0, 0};
        int components = 1; // 0: a texture
        const Texture* texture = nullptr;
        int unit = 0;
        mutable std::vector<int> location; // per pass; -2: not looked up yet
        mutable unsigned epoch = 0;
    };
    Param& param(std::string_view uniform);
    const Param* findParam(std::string_view uniform) const;

    std::vector<std::shared_ptr<Shader>> m_passes;
    int m_textureUnits = 0;
    std::vector<Param> m_params;
};

} // namespace eng
