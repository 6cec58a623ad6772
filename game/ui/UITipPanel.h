#pragma once
// The offer dialog: a line upgrade for a video or diamonds, or the claim of
// a random event. It is never switched off: it is shown by moving it onto
// the screen and hidden by moving it far away.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/base/GameTypes.h"

#include <functional>
#include <memory>

namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui
struct EventBuffInfo;

class UITipPanel : public eng::Component {
public:
    static constexpr eng::Vec2 kShownPos{0.0f, 0.0f};
    static constexpr eng::Vec2 kHiddenPos{5000.0f, 5000.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnShow(gameEventType _type, int id);
    // The once-a-second refresh of the video button of a line upgrade offer.
    void LoopADSVedio();
    void OnAdsButtonClick();
    void OnDiamondButtonClick();
    void OnCloseButtonClick();
    bool isShown() const;

    // Hooks into the event bar, which sets them when it comes up: the claim
    // of an event (kind, its new buff, whether it was bought) and the event
    // bar's claim step run again. Unset, event offers answer nothing.
    std::function<void(gameEventType, std::shared_ptr<EventBuffInfo>, bool)> addEventAward;
    std::function<void()> BuffEventListener;

    eng::ui::Button* closeButton = nullptr;
    eng::ui::Button* sureButton = nullptr;
    eng::ui::Text* descripts = nullptr;
    eng::ui::Image* icon = nullptr;
    gameEventType myType = gameEventType::none;
    int infoID = 0;
    eng::GameObject* diamondParent = nullptr;
    eng::ui::Button* diamondButton = nullptr;
    eng::ui::Button* adsButton = nullptr;
    eng::ui::Image* adsButtonImage = nullptr;
    eng::ui::Text* adsButtonText = nullptr;
    eng::ui::Text* NoADSText = nullptr;
    int costCount = 5;

private:
    void bind();
    void hide();
    void place(eng::Vec2 p);
    void refreshTexts(const std::string& = {});
    void setVideoLook(bool ready);
    bool m_bound = false;
    float m_panelScale = 1.0f;
    int m_descriptionId = 0; // 0: the dialog leaves the description as it is
};
