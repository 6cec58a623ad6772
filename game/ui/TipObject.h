#pragma once
// An element of a dialog that remembers where it was laid out, so a dialog
// that moves or hides its elements during an animation can put them back.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng::ui {
class RectTransform;
}

class TipObject : public eng::Component {
public:
    void Awake() override;
    // Back to the position it had when created, and visible.
    void reset();

    eng::Vec2 oriPos{};
    eng::ui::RectTransform* rectTransform = nullptr;
};
