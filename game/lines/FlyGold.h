#pragma once
// The "+$" text that rises above a line when it sells. A line keeps a small
// pool of them (Engine::getPoolFlyGold / addPoolFlyGold); a finished text
// calls back so the line can park it again.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace eng::ui {
class Text;
class RectTransform;
} // namespace eng::ui

class FlyGold : public eng::Component {
public:
    void Awake() override;
    // One rising text "+$" + priceStr; ation runs when it has finished. num
    // is not used; colorType picks the highlight colour (1, 0.28, 0.28).
    void fly(const std::string& priceStr, std::function<void()> ation, int num, bool colorType);

    float topY = 100.0f;
    float distance = 70.0f;
    float delayTime = 0.6f;
    float toPos = 0.0f;
    eng::Handle<eng::ui::Text> txt;
    eng::Handle<eng::ui::RectTransform> rectTransform;
    eng::Vec2 oriPos{};
};
