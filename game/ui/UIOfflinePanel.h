#pragma once
// The offline-earnings dialog: the gold the factory made while the player was
// away, collected three times over at once or nine times over after a
// rewarded video. It pays once per showing, whichever way it is answered.

#include "engine/scene/Component.h"
#include "game/base/BigInteger.h"
#include "game/core/Rewards.h"

#include <optional>

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

class UIOfflinePanel : public eng::Component {
public:
    static constexpr int kCollectTimes = rewards::kOfflineCollectTimes;
    static constexpr int kVideoTimes = rewards::kOfflineVideoTimes;

    // What the dialog on screen offers, for reports and tests.
    struct Offer {
        int seconds = 0;
        BigInteger base;
        BigInteger collect;
        BigInteger video;
    };

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnShow(int ticks);
    void OnCollectButtonClick();
    void OnAdsButtonClick();
    // The offer while the dialog is up and unpaid; empty otherwise.
    std::optional<Offer> offer() const;

    eng::ui::Button* collectButton = nullptr;
    eng::ui::Button* adsButton = nullptr;
    eng::ui::Text* moneyText = nullptr;
    eng::ui::Text* collectButtonText = nullptr;
    eng::ui::Text* adsButtonText = nullptr;
    eng::ui::Text* descriptsText = nullptr;
    eng::ui::Text* buttonText1 = nullptr;
    eng::ui::Text* buttonText2 = nullptr;
    eng::GameObject* VIPObj1 = nullptr;
    eng::GameObject* VIPObj2 = nullptr;
    BigInteger goldNum;
    bool isVip = true;

private:
    void bind();
    void refreshTexts(const std::string& = {});
    void pay(int times);
    bool m_bound = false;
    float m_panelScale = 1.0f;
    int m_seconds = 0;
    // Raised by each showing; a payment belongs to the showing it was
    // offered in and happens at most once.
    int m_showing = 0;
    bool m_paid = true;
};
