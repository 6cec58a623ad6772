#pragma once
// The sale-boost button: after a rewarded video the factory sells at twice
// the price for `times` minutes, starting the boost or adding to the one
// running. It hides once used and comes back while no boost runs or the one
// running has a minute or less left, so it can be topped up before it ends.

#include "engine/scene/Component.h"

namespace eng::ui {
class Button;
}

class EventBtnAds : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;

    void onClick();
    // The once-a-second look at whether the button should be back.
    void refreshShown();
    bool shouldShow() const;

    static constexpr int kShowAgainBelow = 60; // seconds left of the running boost
    static constexpr int kFirstBoostSeconds = 300;

    int times = 5; // minutes a video adds
    eng::ui::Button* eventAdsBtn = nullptr;

private:
    void reward();
};
