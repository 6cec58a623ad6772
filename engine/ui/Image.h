#pragma once
// A sprite (or a flat colour) on a UI rectangle.
//
//   Simple   the sprite stretched over the rectangle.
//   Sliced   9-slice: the sprite's borders keep their size, the edges and
//            the centre stretch; rounded panels and buttons of any size from
//            one small sprite. Borders shrink evenly when the rectangle is
//            smaller than the two borders together.
//   Filled   part of the sprite, by fillAmount 0..1: a horizontal or
//            vertical bar growing from one side, or a pie (radial 360)
//            growing from the bottom, right, top or left, clockwise or not:
//            experience bars and cool-down dials.
//
// Sprites come from the atlases by name ("UI/btn_green" or a bare name).
// One canvas unit is one sprite pixel at 100 pixels per unit.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin values by method.
    enum OriginHorizontal { Left = 0, Right = 1 };
    enum OriginVertical { Bottom = 0, Top = 1 };
    enum Origin360 { RadialBottom = 0, RadialRight = 1, RadialTop = 2, RadialLeft = 3 };

    const Sprite* sprite() const;
    void setSprite(const Sprite* sprite);
    // Looks the sprite up in the atlases; an unknown name leaves no sprite
    // (and a warning from the atlas).
    void setSprite(const std::string& name);
    void setAnimatedSprite(std::string_view name) override { setSprite(std::string(name)); }

    Type type = Type::Simple;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Scales 9-slice borders: 2 draws them half as large.
    float pixelsPerUnitMultiplier = 1.0f;

    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0..1.
    void setFillAmount(float amount);

    // The sprite's size in canvas units; (0, 0) without a sprite.
    Vec2 nativeSize() const;
    // Gives the node the sprite's size.
    void setNativeSize();

    void buildMesh(UIMesh& out) const override;
    void Deserialize(FieldReader& fields) override;

private:
    void simple(UIMesh& out) const;
    void sliced(UIMesh& out) const;
    void filled(UIMesh& out) const;
    Rect drawRect() const;

    mutable const Sprite* m_sprite = nullptr;
    mutable std::string m_spriteName; // resolved on first use
    float m_fillAmount = 1.0f;
};

} // namespace eng::ui
