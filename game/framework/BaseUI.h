#pragma once
// The base of the main screen's windows (settings, privacy, rating, language,
// event tips, line level-up). While a window is visible it counts in the main
// screen's window count, the tutorial pointer is hidden and the factory
// ignores touches; closing it undoes all three.
//
// Derived windows that override OnEnable, OnDisable or OnDestroy call the
// BaseUI step as well.

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace eng {
class Transform;
}

namespace CommonWorkFlow {

class BaseUI : public eng::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The dialog pop-in: from 0.35 of the current size back to it in 0.4 s
    // with an overshoot, on unscaled time so a paused game still animates.
    static eng::Sequence playAtion(eng::Transform& tr);

private:
    eng::Routine blockFactory();
};

} // namespace CommonWorkFlow
