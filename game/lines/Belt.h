#pragma once
// One segment of a belt. Its surface is a row of cleat sprites (the
// children of its child "Cleats") that the segment slides along with the
// belt speed and wraps round at its ends, so the surface seems to run with
// the items. The segment's box collider, on the belt layer, is what items
// ride on: they take the segment's speed when they touch it.
//
// Template fields: "nomalMaterial", "accelerateMaterial" (sprite names of a
// cleat, normal and accelerated look), "offsetDir", "offsetX", "length"
// (world length the cleats wrap over; default: the collider's width).

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/lines/Mechanism.h"

namespace eng {
class SpriteRenderer;
}

class Belt : public Mechanism {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;

    void Drive() override;
    void setOffset() override;
    void changeState(int state) override;

    // The speed factor of the surface for a line level.
    static float offsetForLevel(int lv);
    // How far the surface has moved, in world units (wraps at length).
    float offset() const { return m_offset; }
    const std::string& currentMaterial() const { return m_material; }

    std::vector<eng::Handle<eng::SpriteRenderer>> beltRenderer; // the cleats
    std::string nomalMaterial = "engine/belt_cleat";
    std::string accelerateMaterial = "engine/belt_cleat_fast";
    float offsetDir = 0.8f;
    float offsetX = 1.6f;
    float length = 0.0f;

private:
    void showMaterial(const std::string& name);
    void placeCleats();

    std::vector<float> m_homeX; // cleat positions at offset 0
    float m_offset = 0.0f;
    std::string m_material;
};
