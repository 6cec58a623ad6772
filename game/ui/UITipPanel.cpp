/*
 * Shows one dialog for two kinds of offer and routes the answer: gameEventType::none is a line
 * upgrade handed to BeltScroll, other types go out through the two event-bar hooks. OnShow stores
 * the type, dresses the buttons and moves the panel to kShownPos; the video and diamond handlers
 * act only while it stands there, and hide moves it away. For a line upgrade, a scheduler entry
 * under kLoopKey checks the video again each second until hide, OnDisable or an event offer
 * removes it. myType and infoID carry the offer from OnShow to the handlers.
 */
#include "game/ui/UITipPanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/LogicScheduler.h"
#include "game/data/Localization.h"
#include "game/framework/Adaptation.h"
#include "game/framework/BaseUI.h"
#include "game/lines/BeltScroll.h"
#include "game/platform/MusicControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/NoEnoughTip.h"

#include <string>

namespace {

constexpr const char* kLoopKey = "LoopADSVedio";
constexpr int kTextClaim = 12;
constexpr int kTextVideoReady = 131;
constexpr int kTextVideoLoading = 148;
// Captions on the video button's face and on the kit's disabled face.
constexpr eng::Color kCaptionOnVideo{0.29f, 0.165f, 0.071f, 1.0f};
constexpr eng::Color kCaptionDisabled{0.294f, 0.294f, 0.294f, 1.0f};

struct Offer {
    int descriptionId; // 0: unchanged
    const char* icon;
};

// An id of 0 makes OnShow keep the m_descriptionId of an earlier showing: mysteriousGift sets 129,
// and a virusAccelerate after it leaves 129 in place. Types not listed fall to the default icon,
// so OnShow has a sprite name in each case.
Offer offerFor(gameEventType type) {
    switch (type) {
    case gameEventType::none:
        return {130, "Icon/tips_award"};
    case gameEventType::virusAccelerate:
        return {0, "Icon/bouns_01"};
    case gameEventType::productivityAccelerate:
        return {0, "Icon/bouns_02"};
    case gameEventType::mysteriousGift:
        return {129, "Icon/bouns_03"};
    case gameEventType::superAccelerate:
        return {128, "Icon/bouns_04"};
    default:
        return {0, "Icon/emoji"};
    }
}

PlatformHelper* platform() {
    return PlatformHelper::getInst();
}

void showNotice() {
    if (GameUIMgr* main = dialog_parts::mainScreen())
        if (NoEnoughTip* tip = main->noEnoughTup.get()) tip->OnShow(false);
}

} // namespace

// The template places it off the screen, where answered offers leave it too.
void UITipPanel::Awake() {
    bind();
}

// Runs from Awake and again from OnShow, so a dialog shown before its Awake still has its widgets.
// m_bound keeps the click listeners from being added twice, which would run a handler twice for
// one tap.
void UITipPanel::bind() {
    if (m_bound) return;
    m_bound = true;
    eng::GameObject& root = gameObject();
    using dialog_parts::find;
    closeButton = find<eng::ui::Button>(root, "PanelInfo/CloseButton");
    sureButton = find<eng::ui::Button>(root, "PanelInfo/SureButton");
    descripts = find<eng::ui::Text>(root, "PanelInfo/Descript");
    icon = find<eng::ui::Image>(root, "PanelInfo/Icon");
    diamondParent = dialog_parts::findObject(root, "PanelInfo/ADSAndDiamondButton");
    if (diamondParent) {
        diamondButton = find<eng::ui::Button>(*diamondParent, "DiamondButton");
        adsButton = find<eng::ui::Button>(*diamondParent, "ADSButton");
        if (eng::GameObject* ads = diamondParent->Find("ADSButton")) {
            adsButtonImage = find<eng::ui::Image>(*ads, "Image");
            adsButtonText = find<eng::ui::Text>(*ads, "Text");
            NoADSText = find<eng::ui::Text>(*ads, "NoADSText");
        }
    }
    if (closeButton) closeButton->onClick.addListener([this] { OnCloseButtonClick(); });
    if (diamondButton) diamondButton->onClick.addListener([this] { OnDiamondButtonClick(); });
    if (adsButton) adsButton->onClick.addListener([this] { OnAdsButtonClick(); });
    // The resting scale is read here, before OnShow first plays the opening animation on this
    // panel, so that OnShow can restore it.
    if (eng::GameObject* panel = root.Find("PanelInfo"))
        m_panelScale = panel->transform().localScale().x;
}

void UITipPanel::OnEnable() {
    if (auto* event = Localization::languageEvent())
        *event += CommonWorkFlow::Callback<std::string>(this, &UITipPanel::refreshTexts);
}

// The removal must name the same object and method as OnEnable, or the language event would go on
// calling a disabled dialog. OnEnable does not restart the video loop; the next line offer does.
void UITipPanel::OnDisable() {
    if (auto* s = dialog_parts::scheduler()) s->UnSchedule(kLoopKey);
    if (auto* event = Localization::languageEvent())
        *event -= CommonWorkFlow::Callback<std::string>(this, &UITipPanel::refreshTexts);
}

void UITipPanel::place(eng::Vec2 p) {
    if (auto* rt = GetComponent<eng::ui::RectTransform>()) rt->setAnchoredPosition(p);
}

// The position is the only record of being shown. Exact comparison works because place writes the
// same kShownPos constant. Without a RectTransform the panel counts as hidden.
bool UITipPanel::isShown() const {
    const auto* rt = GetComponent<eng::ui::RectTransform>();
    return rt && rt->anchoredPosition() == kShownPos;
}

void UITipPanel::OnShow(gameEventType _type, int id) {
    MusicControl::play(soundType::fashe);
    bind();
    myType = _type;
    const bool lineOffer = _type == gameEventType::none;
    // All three are set on each showing, since the one before may have been of the other kind:
    // icon and caption for a video, the claim text for an event.
    if (adsButtonImage) adsButtonImage->gameObject().SetActive(lineOffer);
    if (adsButtonText) adsButtonText->gameObject().SetActive(lineOffer);
    if (NoADSText) NoADSText->gameObject().SetActive(!lineOffer);
    if (lineOffer) {
        LoopADSVedio();
    } else {
        // An event may replace a line offer still on screen, whose loop would go on repainting the
        // button. The ready look also clears the grey left by an offer that was waiting for a
        // video.
        if (auto* s = dialog_parts::scheduler()) s->UnSchedule(kLoopKey);
        setVideoLook(true);
    }
    place(kShownPos);
    const Offer offer = offerFor(_type);
    if (offer.descriptionId != 0) m_descriptionId = offer.descriptionId;
    if (icon) icon->setSprite(std::string(offer.icon));
    refreshTexts();
    dialog_parts::show(sureButton ? &sureButton->gameObject() : nullptr, false);
    dialog_parts::show(diamondParent, true);
    // Events leave infoID alone; the handlers read it only for line offers.
    if (lineOffer) infoID = id;
    if (eng::GameObject* panel = gameObject().Find("PanelInfo")) {
        // Back to the resting scale first, so an opening animation cut short by a new showing does
        // not pass its scale on.
        panel->transform().setLocalScale({m_panelScale, m_panelScale, 1.0f});
        CommonWorkFlow::BaseUI::playAtion(panel->transform());
    }
}

// The argument from the language event is not used: the texts are looked up again by id, which is
// why the description id is remembered.
void UITipPanel::refreshTexts(const std::string&) {
    if (m_descriptionId != 0) dialog_parts::setTableText(descripts, m_descriptionId);
    dialog_parts::setTableText(NoADSText, kTextClaim);
    if (myType == gameEventType::none)
        dialog_parts::setTableText(adsButtonText,
                                   RewardedVideo::ready() ? kTextVideoReady : kTextVideoLoading);
}

void UITipPanel::setVideoLook(bool ready) {
    if (adsButtonImage) {
        if (ready)
            adsButtonImage->setMaterial(nullptr);
        else
            CommonWorkFlow::ImageGrey::OnImageGrey(adsButtonImage);
    }
    // The face turns to the disabled button of the kit with its icon, so the
    // whole button reads as waiting; it stays tappable (the video upgrade
    // waits for a video itself).
    if (auto* face = adsButton ? adsButton->GetComponent<eng::ui::Image>() : nullptr)
        face->setSprite(std::string(ready ? "UITextureGroups/btn_video_normal"
                                          : "UITextureGroups/btn_video_disabled"));
    if (adsButtonText) adsButtonText->setColor(ready ? kCaptionOnVideo : kCaptionDisabled);
}

// Each run schedules the next one a second later, so removing kLoopKey ends the chain. The entry
// holds a handle because it can outlive the panel; once the panel is gone, the call does nothing
// and schedules nothing more.
void UITipPanel::LoopADSVedio() {
    const bool ready = RewardedVideo::ready();
    setVideoLook(ready);
    dialog_parts::setTableText(adsButtonText, ready ? kTextVideoReady : kTextVideoLoading);
    if (auto* s = dialog_parts::scheduler()) {
        eng::Handle<UITipPanel> me(this);
        s->Schedule(
            [me] {
                if (UITipPanel* p = me.get()) p->LoopADSVedio();
            },
            1.0f, kLoopKey);
    }
}

void UITipPanel::hide() {
    place(kHiddenPos);
    if (auto* s = dialog_parts::scheduler()) s->UnSchedule(kLoopKey);
}

// The shown test drops a second tap after hide, so one showing gives one answer. With
// addEventAward unset, an event offer just closes.
void UITipPanel::OnAdsButtonClick() {
    if (!isShown()) return;
    if (myType == gameEventType::none) {
        if (BeltScroll* lines = BeltScroll::getInst()) lines->ADSUpgrade(infoID);
    } else if (addEventAward) {
        // Event-bar hook: the claim of the event on offer.
        GameMgr* game = GameMgr::getInst();
        addEventAward(myType, game ? game->createBuff(myType) : nullptr, false);
    }
    hide();
}

void UITipPanel::OnDiamondButtonClick() {
    if (!isShown()) return;
    if (myType == gameEventType::none) {
        dialog_parts::designEvent("LineLvUp_DiamondClick");
        // The balance is tested before the debit. With costCount at 5, a balance of 4 brings the
        // notice and leaves the dialog open, while 5 buys the upgrade and leaves 0.
        if (Config::CurrentDiamond < costCount) {
            showNotice();
            return;
        }
        dialog_parts::designEvent("LineLvUp_DiamondBuy");
        Config::CurrentDiamond -= costCount;
        if (BeltScroll* lines = BeltScroll::getInst()) lines->DiamondUpgrade(infoID);
    } else {
        // The report with 2 goes out before the balance test and the one with 3 after it, so a tap
        // without enough diamonds sends only the first.
        if (PlatformHelper* p = platform()) p->GABuffDiamondEvent(myType, 2);
        if (Config::CurrentDiamond < costCount) {
            showNotice();
            return;
        }
        if (PlatformHelper* p = platform()) p->GABuffDiamondEvent(myType, 3);
        // Event-bar hook: its claim step, run again.
        if (BuffEventListener) BuffEventListener();
    }
    hide();
}

void UITipPanel::OnCloseButtonClick() {
    if (auto* s = dialog_parts::scheduler()) s->UnSchedule(kLoopKey);
    if (myType == gameEventType::none)
        dialog_parts::designEvent("LineLvUp_CloseClick");
    else if (PlatformHelper* p = platform())
        p->GABuffEvent(myType, 4);
    hide();
}
