#pragma once
// Camera and mesh effects. The bloom and the radial blur sit on the factory
// camera, switched off; the event bar switches them on for a super
// acceleration. An effect that is switched on joins its camera's chain (in
// the order the components sit on the camera's object) and leaves it when
// switched off, so an effect that is off costs nothing at all.
//
// Shaders are assets under Resources/Shaders, one file per pass (see
// engine/render/Shader.h). A shader that is missing or does not compile
// leaves the effect without a material: it then passes the picture through
// unchanged and says so once.
//
// Fields in scene files (all optional; the defaults are the ones below):
//   BloomEffect: "bloomShader", "intensity", "iterations", "threshold",
//     "softThreshold", "debug"
//   RadialBlurEffect2: "shader", "blurFactor", "lerpFactor",
//     "downSampleFactor", "blurCenter"
//   RadialBlurEffect: "shader", "blurFactor", "blurCenter"
//   FastDOFPostEffect: "shader", "blurSize", "target" (object to keep sharp)
//   WaterWave: "scale", "speed", "isMultiply", and its carrier: "sprite",
//     "columns", "rows", "color", "sortingLayer", "orderInLayer", "layer"

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectRef.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Joins the chain of the camera on its own object while switched on.
class CameraEffectComponent : public eng::Component, public eng::CameraEffect {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~CameraEffectComponent() override;

protected:
    // A material of its own from shaderName, made on the first call; stays
    // empty (and the reason is logged once) when the shader is missing or
    // does not compile on this device.
    eng::Material* materialFrom(const std::string& shaderName, std::unique_ptr<eng::Material>& slot,
                                bool& tried);

private:
    eng::Camera* m_camera = nullptr;
};

// Base of the two radial blurs.
class PostEffectBase : public CameraEffectComponent {
public:
    std::string shader;
    // Made from shader on first use; nullptr when it cannot be.
    eng::Material* _Material() { return materialFrom(shader, _material, m_tried); }

    void Deserialize(eng::FieldReader& fields) override;

protected:
    std::unique_ptr<eng::Material> _material;

private:
    bool m_tried = false;
};

class BloomEffect : public CameraEffectComponent {
public:
    static constexpr int BoxDownPrefilterPass = 0;
    static constexpr int BoxDownPass = 1;
    static constexpr int BoxUpPass = 2;
    static constexpr int ApplyBloomPass = 3;
    static constexpr int DebugBloomPass = 4;

    std::string bloomShader = "BloomEffect";
    float intensity = 1.0f;
    std::int32_t iterations = 4;
    float threshold = 1.0f;
    float softThreshold = 0.5f;
    bool debug = false;
    std::array<std::shared_ptr<eng::RenderTarget>, 16> textures;

    // "_Filter" for a threshold and its soft knee.
    static std::array<float, 4> filter(float threshold, float softThreshold);
    static float gammaToLinear(float value);
    eng::Material* material() { return materialFrom(bloomShader, bloom, m_tried); }

    void renderImage(eng::Renderer& renderer, eng::RenderTarget& source,
                     eng::RenderTarget& destination) override;
    void Deserialize(eng::FieldReader& fields) override;

private:
    std::unique_ptr<eng::Material> bloom;
    bool m_tried = false;
};

class RadialBlurEffect2 : public PostEffectBase {
public:
    RadialBlurEffect2() { shader = "RadialBlurEffect2"; }
    float blurFactor = 1.0f;
    float lerpFactor = 0.5f;
    std::int32_t downSampleFactor = 2;
    eng::Vec2 blurCenter{0.5f, 0.5f};

    void renderImage(eng::Renderer& renderer, eng::RenderTarget& source,
                     eng::RenderTarget& destination) override;
    void Deserialize(eng::FieldReader& fields) override;
};

class RadialBlurEffect : public PostEffectBase {
public:
    RadialBlurEffect() { shader = "RadialBlurEffect"; }
    float blurFactor = 1.0f;
    eng::Vec2 blurCenter{0.5f, 0.5f};

    void renderImage(eng::Renderer& renderer, eng::RenderTarget& source,
                     eng::RenderTarget& destination) override;
    void Deserialize(eng::FieldReader& fields) override;
};

// Blurs the camera's picture and draws `target` sharp over it. The target's
// sprites and waving meshes move to a culling layer of their own while the
// effect is on: the camera stops drawing that layer, and the effect draws
// it, after the blur, with the camera's view.
class FastDOFPostEffect : public CameraEffectComponent {
public:
    static constexpr int kSharpLayer = 30;

    std::string shader = "Hidden/SeparableBlur";
    std::unique_ptr<eng::Material> mat; // made each time the effect is switched on
    float blurSize = 1.0f;
    eng::ObjectRef<eng::GameObject> target;

    void OnEnable() override;
    void OnDisable() override;
    void renderImage(eng::Renderer& renderer, eng::RenderTarget& source,
                     eng::RenderTarget& destination) override;
    void Deserialize(eng::FieldReader& fields) override;

private:
    struct Moved {
        eng::Handle<eng::Component> drawable; // may go while the effect is on
        int layer;
    };
    // The recorded commands: which drawables were taken off their layers.
    std::vector<Moved> m_buffer;
    bool m_recorded = false;
    bool m_maskChanged = false; // the camera drew the sharp layer before
    static void setLayer(eng::Component* drawable, int layer);
};

// A sprite cut into a grid whose rows wave with time.
class WaterWave : public eng::Component, public eng::Drawable {
public:
    float scale = 0.5f;
    float speed = 1.0f;
    bool isMultiply = false;
    std::vector<eng::Vertex> mesh; // what is drawn: nowVertex with colour and uv
    std::vector<eng::Vec3> baseVertex;
    std::vector<eng::Vec3> nowVertex;

    // The wave at time t (already multiplied by speed), vertex by vertex.
    static void wave(const std::vector<eng::Vec3>& base, std::vector<eng::Vec3>& out, float t,
                     float scale, bool isMultiply);

    // Cuts the sprite into columns x rows cells about its pivot and takes
    // the vertices as they are now.
    void build(const eng::Sprite& sprite, int columns, int rows);
    int layer() const { return m_layer; }
    void setLayer(int layer) { m_layer = layer; }

    void Start() override;
    void Update() override;
    void submit(eng::Renderer& renderer) override;
    void Deserialize(eng::FieldReader& fields) override;

private:
    const eng::Sprite* m_sprite = nullptr;
    int m_columns = 16;
    int m_rows = 4;
    eng::Color m_color = eng::Color::white();
    int m_sortingLayer = 0;
    int m_orderInLayer = 0;
    int m_layer = 0;
    std::vector<std::uint16_t> m_indices;
};
