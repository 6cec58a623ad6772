/*
 * Keeps the list of enabled cameras, turns a camera's settings into the CameraView it submits for
 * a frame, and converts between pixels and world positions. OnEnable, OnDisable and the destructor
 * maintain the list that main() searches. view() copies the plain settings, but its effect
 * callbacks come back into runEffects on the live camera, so the camera has to outlive the drawing
 * of that view. Both conversions use the same target size, viewport and rotation, which keeps them
 * inverses of each other.
 */
#include "engine/render/Camera.h"

#include "engine/render/RenderJson.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace eng {
namespace {
std::vector<Camera*>& enabledCameras() {
    static std::vector<Camera*> cams;
    return cams;
}

void forget(Camera* c) {
    auto& cams = enabledCameras();
    cams.erase(std::remove(cams.begin(), cams.end(), c), cams.end());
}

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
} // namespace

// Covers a camera destroyed while still enabled, so that main() does not return a dangling
// pointer; forget does nothing when the camera has already left the list.
Camera::~Camera() {
    forget(this);
}

void Camera::OnEnable() {
    // Removing first keeps a camera in the list at most once; a repeated enable only moves it to
    // the end.
    forget(this);
    enabledCameras().push_back(this);
}

void Camera::OnDisable() {
    forget(this);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The strict comparison leaves ties to the camera enabled first: depths 1, 0, 0 give the
    // second entry.
    for (Camera* c : enabledCameras())
        if (!best || c->m_depth < best->m_depth) best = c;
    return best;
}

CameraView Camera::view() const {
    CameraView v;
    const Vec3 p = transform().position();
    v.position = {p.x, p.y};
    v.rotation = transform().rotation();
    v.orthographicSize = m_size;
    v.viewport = m_viewport;
    v.clear = m_clear;
    v.background = m_background;
    v.cullingMask = m_mask;
    v.depth = m_depth;
    v.target = m_target.get();
    if (m_effects.empty()) {
        v.postEffect = m_postEffect;
    } else {
        // The post effect is copied here, but m_effects is read only when the callback runs,
        // through this.
        v.postEffect = [this, first = m_postEffect](RenderTarget& colour) {
            if (first) first(colour);
            runEffects(colour, nullptr);
        };
        v.postEffectToScreen = [this, first = m_postEffect](RenderTarget& colour,
                                                            RenderTarget& screen) {
            if (first) first(colour);
            return runEffects(colour, &screen);
        };
    }
    return v;
}

void Camera::addEffect(CameraEffect* effect, int order) {
    removeEffect(effect);
    // The new entry goes in before the first one of a higher order, so equal orders keep their
    // joining sequence: adding 5 to 0, 5, 9 lands between 5 and 9.
    auto at = std::find_if(m_effects.begin(), m_effects.end(),
                           [order](const ChainEntry& e) { return e.order > order; });
    m_effects.insert(at, ChainEntry{effect, order});
}

void Camera::removeEffect(CameraEffect* effect) {
    std::erase_if(m_effects, [effect](const ChainEntry& e) { return e.effect == effect; });
}

bool Camera::runEffects(RenderTarget& colour, RenderTarget* screen) const {
    Renderer* r = Renderer::current();
    if (!r) return false;
    // Each step draws into a scratch picture that then becomes the colour,
    // so the chain costs no copies of its own; the last one may draw onto
    // the screen directly.
    const auto chain = m_effects; // a step may switch effects on or off
    for (std::size_t i = 0; i < chain.size(); ++i) {
        if (screen && i + 1 == chain.size()) {
            chain[i].effect->renderImage(*r, colour, *screen);
            return true;
        }
        auto scratch = r->temporary(colour.width(), colour.height());
        chain[i].effect->renderImage(*r, colour, *scratch);
        colour.swapContents(*scratch);
        r->releaseTemporary(scratch);
    }
    return false;
}

Vec2 Camera::screenToWorld(Vec2 pixel, int screenWidth, int screenHeight) const {
    const float W = static_cast<float>(m_target ? m_target->width() : screenWidth);
    const float H = static_cast<float>(m_target ? m_target->height() : screenHeight);
    const float vw = m_viewport.width * W, vh = m_viewport.height * H;
    if (vw <= 0 || vh <= 0) return {};
    // Maps the viewport to -1..1 on both axes, flipping y because pixels count from the top. On a
    // 1080 x 1920 screen with default settings, pixel (1080, 0) gives (1, 1), then 5.4 and 9.6
    // units before rotation.
    const float nx = (pixel.x - m_viewport.x * W) / vw * 2.0f - 1.0f;
    const float ny = ((H - pixel.y) - m_viewport.y * H) / vh * 2.0f - 1.0f;
    const float lx = nx * m_size * (vw / vh), ly = ny * m_size;
    const float r = transform().rotation() * kDegToRad;
    const Vec3 p = transform().position();
    return {p.x + std::cos(r) * lx - std::sin(r) * ly, p.y + std::sin(r) * lx + std::cos(r) * ly};
}

Vec2 Camera::worldToScreen(Vec2 world, int screenWidth, int screenHeight) const {
    const float W = static_cast<float>(m_target ? m_target->width() : screenWidth);
    const float H = static_cast<float>(m_target ? m_target->height() : screenHeight);
    const float vw = m_viewport.width * W, vh = m_viewport.height * H;
    if (vw <= 0 || vh <= 0 || m_size <= 0) return {};
    const float r = transform().rotation() * kDegToRad;
    const Vec3 p = transform().position();
    const float dx = world.x - p.x, dy = world.y - p.y;
    // Turns by the opposite angle, undoing the rotation that screenToWorld applies.
    const float lx = std::cos(r) * dx + std::sin(r) * dy;
    const float ly = -std::sin(r) * dx + std::cos(r) * dy;
    const float nx = lx / (m_size * (vw / vh)), ny = ly / m_size;
    return {m_viewport.x * W + (nx + 1.0f) * 0.5f * vw,
            H - (m_viewport.y * H + (ny + 1.0f) * 0.5f * vh)};
}

void Camera::Deserialize(FieldReader& f) {
    f.read("orthographicSize", m_size);
    f.read("depth", m_depth);
    f.read("backgroundColor", m_background);
    f.readEnum("clearFlags", m_clear, {{"SolidColor", true}, {"Nothing", false}}, false);
    if (const nlohmann::json* mask = f.take("cullingMask")) {
        // A number is the mask itself (-1: everything); a list names layers.
        bool ok = true;
        if (mask->is_number_integer()) {
            // Narrowing to 32 bits turns -1 into all bits set.
            m_mask = static_cast<std::uint32_t>(mask->get<long long>());
        } else if (mask->is_array()) {
            std::uint32_t bits = 0;
            for (const auto& layer : *mask) {
                // One bad entry keeps ok false for the rest, so m_mask stays as it was; an empty
                // list is valid and gives mask 0.
                ok = ok && layer.is_number_integer() && layerBit(layer.get<int>()) != 0;
                if (ok) bits |= layerBit(layer.get<int>());
            }
            if (ok) m_mask = bits;
        } else {
            ok = false;
        }
        if (!ok) f.fail("cullingMask", "a mask number or an array of layers 0..31");
    }
    readRect(f, "viewport", m_viewport);
}

} // namespace eng
