/*
 * Filters a camera's picture in several ways and draws a sprite as a waving grid. A camera effect
 * joins its camera in OnEnable and leaves it in OnDisable; in between, renderImage reads source
 * and must fill destination, so without a usable material it copies the picture across.
 * Intermediate pictures come from the renderer's temporaries and are handed back after the last
 * draw that reads them. FastDOFPostEffect also moves its target's drawables, WaterWave among them,
 * to a separate layer, which it draws over the blurred picture. WaterWave moves its vertices in
 * Update and submits them in world space.
 */
#include "game/effects/PostEffects.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/RenderJson.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace {
// Describes the texture about to be read, not the one drawn into, so it is called again when the
// next blit reads another size. A 200 x 100 texture gives (0.005, 0.01, 200, 100).
void texelSize(eng::Material& m, const eng::RenderTarget& t) {
    const auto w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
    m.setVector("_MainTex_TexelSize", 1.0f / w, 1.0f / h, w, h);
}

// Where the component sits on its object: effects on one camera apply in
// that order.
int componentIndex(const eng::Component& c) {
    const auto& all = c.gameObject().components();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].get() == &c) return static_cast<int>(i);
    return static_cast<int>(all.size());
}
} // namespace

// ---- the chain ---------------------------------------------------------------

CameraEffectComponent::~CameraEffectComponent() = default;

void CameraEffectComponent::OnEnable() {
    m_camera = GetComponent<eng::Camera>();
    if (m_camera)
        m_camera->addEffect(this, componentIndex(*this));
    else
        eng::log::warn("camera effect on \"" + gameObject().name() + "\", which has no camera");
}

void CameraEffectComponent::OnDisable() {
    if (m_camera) m_camera->removeEffect(this);
    // Cleared so that a second call, as when OnDestroy follows OnDisable, removes nothing.
    m_camera = nullptr;
}

void CameraEffectComponent::OnDestroy() {
    // A virtual call: a subclass that overrides OnDisable gets its own cleanup run as well, so an
    // override must bear being called twice.
    OnDisable();
}

eng::Material* CameraEffectComponent::materialFrom(const std::string& shaderName,
                                                   std::unique_ptr<eng::Material>& slot,
                                                   bool& tried) {
    // tried makes this a single attempt. After a failure the slot stays empty and later calls
    // return null at once, without loading and warning again on each frame.
    if (slot || tried) return slot.get();
    tried = true;
    auto m = eng::Material::load(shaderName);
    if (m && !m->supported()) {
        eng::log::warn("shader \"" + shaderName + "\" is not supported here; \"" +
                       gameObject().name() + "\" shows the plain picture");
        m.reset();
    }
    slot = std::move(m);
    return slot.get();
}

void PostEffectBase::Deserialize(eng::FieldReader& f) {
    f.read("shader", shader);
}

// ---- bloom -------------------------------------------------------------------

std::array<float, 4> BloomEffect::filter(float threshold, float softThreshold) {
    // Numbers for a soft-edged threshold: the threshold, the start of the soft range, its width
    // and a scale for the curve in it. Threshold 1 with softThreshold 0.5 gives knee 0.5 and {1,
    // 0.5, 1, about 0.5}. The small constant keeps the division finite when knee is 0.
    const float knee = threshold * softThreshold;
    return {threshold, threshold - knee, 2.0f * knee, 0.25f / (knee + 0.00001f)};
}

float BloomEffect::gammaToLinear(float v) {
    // The sRGB decoding curve, linear near black; 0.5 becomes about 0.214.
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

void BloomEffect::renderImage(eng::Renderer& r, eng::RenderTarget& source,
                              eng::RenderTarget& destination) {
    eng::Material* m = material();
    if (!m) {
        r.blit(*source.texture(), &destination);
        return;
    }
    const auto f = filter(threshold, softThreshold);
    m->setVector("_Filter", f[0], f[1], f[2], f[3]);
    m->setFloat("_Intensity", gammaToLinear(intensity));

    int w = source.width() / 2, h = source.height() / 2;
    const int slots = static_cast<int>(textures.size());
    // At least one level is made, and no more than the array has slots.
    const int count = std::clamp(iterations, 1, slots);
    textures[0] = r.temporary(std::max(w, 1), std::max(h, 1));
    texelSize(*m, source);
    r.blit(*source.texture(), textures[0].get(), m, BoxDownPrefilterPass);
    eng::RenderTarget* current = textures[0].get();
    int filled = 1;
    for (int i = 1; i < count; ++i) {
        // Given enough iterations, a source height of 64 makes levels 32, 16, 8, 4 and 2 high and
        // then stops. Only the height is tested, so a narrow picture relies on max to keep a width
        // of 1.
        if (h < 4) break;
        w /= 2;
        h /= 2;
        textures[i] = r.temporary(std::max(w, 1), std::max(h, 1));
        texelSize(*m, *current);
        r.blit(*current->texture(), textures[i].get(), m, BoxDownPass);
        current = textures[i].get();
        filled = i + 1;
    }
    // Back up the chain, each level added onto the larger one.
    std::shared_ptr<eng::RenderTarget> smaller = textures[filled - 1];
    // smaller now holds the last level. Each slot is emptied as its level is taken, so the array
    // keeps no level after the frame.
    textures[filled - 1].reset();
    for (int i = filled - 2; i >= 0; --i) {
        texelSize(*m, *smaller);
        // Add keeps what the way down left in the larger level. With three levels, level 2 goes
        // onto 1, then 1 onto 0; with a single level the loop does not run.
        r.blit(*smaller->texture(), textures[i].get(), m, BoxUpPass, eng::Renderer::Blend::Add);
        r.releaseTemporary(smaller);
        smaller = std::move(textures[i]);
    }
    texelSize(*m, *smaller);
    if (debug) {
        r.blit(*smaller->texture(), &destination, m, DebugBloomPass);
    } else {
        m->setTexture("_SourceTex", source.texture().get());
        r.blit(*smaller->texture(), &destination, m, ApplyBloomPass);
    }
    r.releaseTemporary(smaller);
}

void BloomEffect::Deserialize(eng::FieldReader& f) {
    f.read("bloomShader", bloomShader);
    f.read("intensity", intensity);
    f.read("iterations", iterations);
    f.read("threshold", threshold);
    f.read("softThreshold", softThreshold);
    f.read("debug", debug);
}

// ---- radial blurs --------------------------------------------------------------

void RadialBlurEffect2::renderImage(eng::Renderer& r, eng::RenderTarget& source,
                                    eng::RenderTarget& destination) {
    eng::Material* m = _Material();
    if (!m) {
        r.blit(*source.texture(), &destination);
        return;
    }
    // Each step halves both sides: 2 turns 1920 x 1080 into 480 x 270. The limits keep the shift
    // count valid, and max keeps a side that shifts down to 0 at one pixel.
    const int shift = std::clamp(downSampleFactor, 0, 12);
    const int w = std::max(source.width() >> shift, 1);
    const int h = std::max(source.height() >> shift, 1);
    auto a = r.temporary(w, h);
    auto b = r.temporary(w, h);
    r.blit(*source.texture(), a.get());
    m->setFloat("_BlurFactor", blurFactor);
    m->setVector("_BlurCenter", blurCenter.x, blurCenter.y, 0, 0);
    texelSize(*m, *a);
    // Pass 0 blurs the small copy into b. Pass 1 then gets the full-size source together with b,
    // so the texel size is set again for the source.
    r.blit(*a->texture(), b.get(), m, 0);
    m->setTexture("_BlurTex", b->texture().get());
    m->setFloat("_LerpFactor", lerpFactor);
    texelSize(*m, source);
    r.blit(*source.texture(), &destination, m, 1);
    r.releaseTemporary(a);
    r.releaseTemporary(b);
}

void RadialBlurEffect2::Deserialize(eng::FieldReader& f) {
    PostEffectBase::Deserialize(f);
    f.read("blurFactor", blurFactor);
    f.read("lerpFactor", lerpFactor);
    f.read("downSampleFactor", downSampleFactor);
    f.read("blurCenter", blurCenter);
}

void RadialBlurEffect::renderImage(eng::Renderer& r, eng::RenderTarget& source,
                                   eng::RenderTarget& destination) {
    eng::Material* m = _Material();
    if (!m) {
        r.blit(*source.texture(), &destination);
        return;
    }
    m->setFloat("_BlurFactor", blurFactor);
    m->setVector("_BlurCenter", blurCenter.x, blurCenter.y, 0, 0);
    texelSize(*m, source);
    r.blit(*source.texture(), &destination, m, 0);
}

void RadialBlurEffect::Deserialize(eng::FieldReader& f) {
    PostEffectBase::Deserialize(f);
    f.read("blurFactor", blurFactor);
    f.read("blurCenter", blurCenter);
}

// ---- depth of field --------------------------------------------------------------

namespace {
template <class Fn> void forDrawables(eng::GameObject& o, Fn&& fn) {
    for (const auto& c : o.components())
        fn(*c);
    for (const auto& child : o.children())
        forDrawables(*child, fn);
}
} // namespace

void FastDOFPostEffect::setLayer(eng::Component* drawable, int layer) {
    if (auto* s = dynamic_cast<eng::SpriteRenderer*>(drawable)) s->setLayer(layer);
    if (auto* w = dynamic_cast<WaterWave*>(drawable)) w->setLayer(layer);
}

void FastDOFPostEffect::OnEnable() {
    mat = eng::Material::load(shader);
    if (mat && !mat->supported()) mat.reset();
    eng::GameObject* sharp = target.get();
    if (!sharp) return;
    // Guards the saved layers: recording again while the drawables are already on kSharpLayer
    // would store that as their own layer.
    if (!m_recorded) {
        m_recorded = true;
        forDrawables(*sharp, [this](eng::Component& c) {
            if (auto* s = dynamic_cast<eng::SpriteRenderer*>(&c))
                m_buffer.push_back({&c, s->layer()});
            else if (auto* w = dynamic_cast<WaterWave*>(&c))
                m_buffer.push_back({&c, w->layer()});
        });
    }
    for (const Moved& m : m_buffer)
        setLayer(m.drawable.get(), kSharpLayer);
    CameraEffectComponent::OnEnable();
    auto* cam = GetComponent<eng::Camera>();
    const std::uint32_t bit = eng::layerBit(kSharpLayer);
    // Remembers whether the camera drew this layer before, so OnDisable does not switch on a layer
    // that was off. With the bit cleared, the camera's own picture leaves the target out, and the
    // blur does not touch it.
    m_maskChanged = cam && (cam->cullingMask() & bit);
    if (m_maskChanged) cam->setCullingMask(cam->cullingMask() & ~bit);
}

void FastDOFPostEffect::OnDisable() {
    CameraEffectComponent::OnDisable();
    auto* cam = GetComponent<eng::Camera>();
    if (cam && m_maskChanged) cam->setCullingMask(cam->cullingMask() | eng::layerBit(kSharpLayer));
    m_maskChanged = false;
    for (const Moved& m : m_buffer)
        setLayer(m.drawable.get(), m.layer);
    // Emptied so that the next enable records afresh and picks up drawables added since.
    m_buffer.clear();
    m_recorded = false;
}

void FastDOFPostEffect::renderImage(eng::Renderer& r, eng::RenderTarget& source,
                                    eng::RenderTarget& destination) {
    if (!mat || !target.get()) {
        r.blit(*source.texture(), &destination);
        return;
    }
    const int w = std::max(source.width() / 2, 1), h = std::max(source.height() / 2, 1);
    auto temp1 = r.temporary(w, h);
    auto temp2 = r.temporary(w, h);
    r.blit(*source.texture(), temp1.get());
    mat->setFloat("_BlurSize", blurSize);
    texelSize(*mat, *temp1);
    // Two rounds of a horizontal and a vertical blur, passing the picture from temp1 to temp2 and
    // back, so the result ends in temp1. Both have the same size, so the texel size set above fits
    // both.
    for (int i = 0; i < 2; ++i) {
        mat->setVector("offsets", 1, 0, 0, 0);
        r.blit(*temp1->texture(), temp2.get(), mat.get(), 0);
        mat->setVector("offsets", 0, 1, 0, 0);
        r.blit(*temp2->texture(), temp1.get(), mat.get(), 0);
    }
    r.blit(*temp1->texture(), &destination);
    r.releaseTemporary(temp1);
    r.releaseTemporary(temp2);
    if (auto* cam = GetComponent<eng::Camera>()) {
        // A changed copy of the camera's view: only the sharp layer, over the full destination and
        // with no post effect of its own. It is drawn after the blit, which would otherwise cover
        // it.
        eng::CameraView sharp = cam->view();
        sharp.postEffect = {};
        sharp.cullingMask = eng::layerBit(kSharpLayer);
        sharp.viewport = {0, 0, 1, 1};
        r.drawOver(sharp, destination);
    }
}

void FastDOFPostEffect::Deserialize(eng::FieldReader& f) {
    f.read("shader", shader);
    f.read("blurSize", blurSize);
    eng::readRef(f, "target", target);
}

// ---- waving mesh -------------------------------------------------------------------

void WaterWave::wave(const std::vector<eng::Vec3>& base, std::vector<eng::Vec3>& out, float t,
                     float scale, bool isMultiply) {
    // Starts from base on each call, so movement does not add up from frame to frame. With scale
    // 0.1 the single sine moves a point by up to 0.1, the two sines by up to 0.2. On build's flat
    // grid z is 0, so the second sine lifts the whole mesh alike.
    out.resize(base.size());
    for (std::size_t i = 0; i < base.size(); ++i) {
        const eng::Vec3 v = base[i];
        const float dy = isMultiply ? scale * std::sin(t + v.x + v.z)
                                    : scale * std::sin(t + v.x) + scale * std::sin(t + v.z);
        out[i] = {v.x, v.y + dy, v.z};
    }
}

void WaterWave::build(const eng::Sprite& sprite, int columns, int rows) {
    m_sprite = &sprite;
    // 200 is low enough for 16-bit indices: 201 x 201 corners make 40401 vertices, below 65536.
    m_columns = std::clamp(columns, 1, 200);
    m_rows = std::clamp(rows, 1, 200);
    const eng::Vec2 size = sprite.size();
    const float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
    baseVertex.clear();
    mesh.clear();
    for (int j = 0; j <= m_rows; ++j)
        for (int i = 0; i <= m_columns; ++i) {
            const float fx = static_cast<float>(i) / m_columns;
            const float fy = static_cast<float>(j) / m_rows;
            baseVertex.push_back({x0 + fx * size.x, y0 + fy * size.y, 0.0f});
            const eng::UvRect& uv = sprite.uv;
            mesh.push_back(
                {{}, {uv.u0 + fx * (uv.u1 - uv.u0), uv.v0 + fy * (uv.v1 - uv.v0)}, m_color});
        }
    m_indices.clear();
    const int stride = m_columns + 1;
    for (int j = 0; j < m_rows; ++j)
        for (int i = 0; i < m_columns; ++i) {
            // Corners are stored row by row and shared by neighbouring cells. With 2 columns
            // stride is 3, and the first cell has a = 0, b = 1, c = 4, d = 3, giving triangles 0 1
            // 4 and 4 3 0.
            const auto a = static_cast<std::uint16_t>(j * stride + i);
            const auto b = static_cast<std::uint16_t>(a + 1);
            const auto c = static_cast<std::uint16_t>(a + stride + 1);
            const auto d = static_cast<std::uint16_t>(a + stride);
            m_indices.insert(m_indices.end(), {a, b, c, c, d, a});
        }
    // Gives submit something to draw before the first Update.
    nowVertex = baseVertex;
}

void WaterWave::Start() {
    if (m_sprite && baseVertex.empty()) build(*m_sprite, m_columns, m_rows);
}

void WaterWave::Update() {
    wave(baseVertex, nowVertex, static_cast<float>(eng::Time::time()) * speed, scale, isMultiply);
}

void WaterWave::submit(eng::Renderer& r) {
    if (!m_sprite || !m_sprite->texture || nowVertex.empty()) return;
    const eng::Affine2D m = transform().localToWorld();
    for (std::size_t i = 0; i < nowVertex.size(); ++i) {
        const eng::Vec3 v = nowVertex[i];
        // z is dropped here; the depth of the whole mesh comes from the transform's tz.
        mesh[i].position = {m.a * v.x + m.c * v.y + m.tx, m.b * v.x + m.d * v.y + m.ty};
        mesh[i].color = m_color;
    }
    eng::MeshDef d;
    d.texture = m_sprite->texture.get();
    d.vertices = mesh.data();
    d.vertexCount = mesh.size();
    d.indices = m_indices.data();
    d.indexCount = m_indices.size();
    d.sortingLayer = m_sortingLayer;
    d.orderInLayer = m_orderInLayer;
    d.depth = m.tz;
    d.layer = m_layer;
    r.submitMesh(d);
}

void WaterWave::Deserialize(eng::FieldReader& f) {
    f.read("scale", scale);
    f.read("speed", speed);
    f.read("isMultiply", isMultiply);
    std::string name;
    if (f.read("sprite", name)) m_sprite = eng::SpriteAtlas::findSprite(name);
    // Only stored here: Start builds the grid from these counts, and build clamps them.
    f.read("columns", m_columns);
    f.read("rows", m_rows);
    f.read("color", m_color);
    eng::readSortingLayer(f, "sortingLayer", m_sortingLayer);
    f.read("orderInLayer", m_orderInLayer);
    f.read("layer", m_layer);
}
