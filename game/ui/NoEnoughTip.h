#pragma once
// The short sliding notice that diamonds are short. It rests far below the
// screen and slides in above the bottom edge for a moment.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace eng::ui {
class Text;
}

class NoEnoughTip : public eng::Component {
public:
    static constexpr eng::Vec2 kRestPos{0.0f, -5000.0f};
    static constexpr eng::Vec2 kShownPos{0.0f, -830.0f};
    static constexpr float kSlideSeconds = 0.35f;

    void Awake() override;
    void OnDisable() override;
    void OnShow(bool ignored);

    // Whether the slide animation is playing (a request meanwhile is ignored).
    bool sliding() const { return TipAnimation.isPlaying(); }

    eng::ui::Text* TipText = nullptr;
    eng::Tween TipAnimation;
    float TipTimer = 1.0f;

private:
    void bind();
    void place(eng::Vec2 p);
    bool m_bound = false;
    // Each showing numbers itself, so the end of an earlier one does not
    // take a later one off the screen early.
    int m_showing = 0;
};
