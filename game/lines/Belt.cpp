/*
 * Slides a row of cleat sprites along a belt segment by one running offset. Awake records where
 * each cleat starts, Drive advances the offset by the current speed, and placeCleats works out
 * every position from those two, so rounding does not build up in the sprites. setOffset reads the
 * line's level only when called, so a level change reaches the surface with the next call.
 */
#include "game/lines/Belt.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/lines/Engine.h"

void Belt::Deserialize(eng::FieldReader& f) {
    Mechanism::Deserialize(f);
    f.read("nomalMaterial", nomalMaterial);
    f.read("accelerateMaterial", accelerateMaterial);
    f.read("offsetDir", offsetDir);
    f.read("offsetX", offsetX);
    f.read("length", length);
}

void Belt::Awake() {
    if (length <= 0.0f)
        if (auto* box = GetComponent<eng::BoxCollider2D>()) length = box->size().x;
    if (auto* cleats = gameObject().Find("Cleats")) {
        for (auto& child : cleats->children())
            if (auto* sr = child->GetComponent<eng::SpriteRenderer>()) {
                // Both vectors grow together, because placeCleats pairs a sprite with its home
                // position by index.
                beltRenderer.emplace_back(sr);
                m_homeX.push_back(child->transform().localPosition().x);
            }
    }
    showMaterial(nomalMaterial);
}

void Belt::Start() { getEngine(); }

void Belt::Drive() {
    if (length <= 0.0f) return;
    // A texture offset moves the picture the other way: a negative (running)
    // speed carries the surface towards +x, like the items on the input belt.
    m_offset -= velocity * offsetDir * offsetX * eng::Time::deltaTime();
    // fmod keeps the sign, so the offset stays between -length and length.
    m_offset = std::fmod(m_offset, length);
    placeCleats();
}

void Belt::placeCleats() {
    const float half = length * 0.5f;
    for (std::size_t i = 0; i < beltRenderer.size(); ++i) {
        auto* sr = beltRenderer[i].get();
        if (!sr) continue;
        // Wrap into [-half, half): a cleat leaving one end comes in at the other.
        float x = std::fmod(m_homeX[i] + m_offset + half, length);
        // With length 2, home -0.9 and offset -0.3 the sum is -0.2; adding 2 gives 1.8, and the
        // cleat lands at 0.8.
        if (x < 0.0f) x += length;
        auto& t = sr->transform();
        eng::Vec3 p = t.localPosition();
        p.x = x - half;
        t.setLocalPosition(p);
    }
}

// Each band multiplies the whole level, not the levels past its start: level 10 gives 1.265, level
// 11 gives 1.24. Level 45 reaches 1.7, where the constant takes over.
float Belt::offsetForLevel(int lv) {
    if (lv < 3) return 0.8f;
    if (lv <= 10) return 0.8f + 0.0465f * static_cast<float>(lv);
    if (lv <= 20) return 0.8f + 0.04f * static_cast<float>(lv);
    if (lv <= 30) return 0.8f + 0.028f * static_cast<float>(lv);
    if (lv <= 45) return 0.8f + 0.02f * static_cast<float>(lv);
    return 1.7f;
}

void Belt::setOffset() {
    if (!engine) getEngine();
    const Engine* line = engine.get();
    // Without a line or its info the previous factor stays.
    if (!line) return;
    const auto info = line->getInfo();
    if (!info) return;
    offsetX = offsetForLevel(info->lv);
}

void Belt::changeState(int state) { showMaterial(state == 1 ? accelerateMaterial : nomalMaterial); }

void Belt::showMaterial(const std::string& name) {
    m_material = name;
    for (auto& h : beltRenderer)
        if (auto* sr = h.get()) sr->setAnimatedSprite(name);
}
