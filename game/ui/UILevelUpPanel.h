#pragma once
// The player level-up reward dialog: a few seconds of the factory's income,
// doubled on collect (VIP) or ten times after a rewarded video. Opened only
// through GameUIMgr::openTip(lvUpTip, ..., seconds, ...), which shows it and
// calls OnShow; its reward is fixed when it opens.
//
// Children by convention: "PanelInfo" (the part that pops in) with
// "CollectButton", "AdsButton", "MoneyText", "DescriptsText", and under each
// button "BG/MoneyText" (its amount), "Text" (its caption) and "VIP".

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "game/base/BigInteger.h"
#include "game/core/Rewards.h"

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui

class UILevelUpPanel : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    // Fills the dialog with ticks seconds of income.
    void OnShow(int ticks);
    void OnCollectButtonClick();
    void OnAdsButtonClick();
    // What a watched video pays: ten times the reward, then the dialog closes.
    void OnAdsWatched();

    static constexpr int kCollectFactor = rewards::kLevelUpCollectTimes;
    static constexpr int kVideoFactor = rewards::kLevelUpVideoTimes;

    eng::ObjectRef<eng::ui::Button> collectButton;
    eng::ObjectRef<eng::ui::Button> adsButton;
    eng::ObjectRef<eng::ui::Text> moneyText;
    eng::ObjectRef<eng::ui::Text> collectButtonText;
    eng::ObjectRef<eng::ui::Text> adsButtonText;
    eng::ObjectRef<eng::ui::Text> descriptsText;
    eng::ObjectRef<eng::ui::Text> buttonText1;
    eng::ObjectRef<eng::ui::Text> buttonText2;
    eng::ObjectRef<eng::GameObject> VIPObj1;
    eng::ObjectRef<eng::GameObject> VIPObj2;
    BigInteger goldNum;
    bool isVip = false;

private:
    void hide();
    // The video button usable and lit exactly while a video is ready.
    void showVideoReady();
    bool m_videoLookSet = false;
    // A video started for this opening pays at most once, and only while
    // the dialog it was started from is still up.
    bool m_videoPending = false;
    bool m_listening = false;
};
