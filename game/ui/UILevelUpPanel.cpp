/*
 * Shows the reward for a player level-up and pays it with one of two factors. OnShow turns the
 * given seconds into a gold amount and keeps it in goldNum; the collect button and the watched
 * video multiply that same amount, add it to the player's gold and hide the dialog. Enabling the
 * object blocks the factory's control and disabling it may release it again. The video button is
 * checked every frame because a video can become ready or unavailable while the dialog is open.
 */
#include "game/ui/UILevelUpPanel.h"

#include "engine/core/FieldReader.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/framework/BaseUI.h"
#include "game/framework/FactoryControl.h"
#include "game/platform/MusicControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/ui/LoadingADSPanel.h"

#include <optional>

namespace {

// The optional value reaches only the platform helper; the analytics port gets the name alone.
void designEvent(const std::string& name, std::optional<int> value = std::nullopt) {
    if (auto* platform = PlatformHelper::getInst()) {
        if (value)
            platform->GADesignEvent(name, *value);
        else
            platform->GADesignEvent(name);
    } else {
        Ports::analytics().designEvent(name);
    }
}

// References set in the template win; the conventional path serves only those left unset.
template <class T>
void fallBack(eng::ObjectRef<T>& ref, const eng::GameObject& root, const char* path) {
    if (ref.isSet()) return;
    if (eng::GameObject* o = root.Find(path))
        if (T* c = o->GetComponent<T>()) ref.set(c);
}

void fallBackObject(eng::ObjectRef<eng::GameObject>& ref, const eng::GameObject& root,
                    const char* path) {
    if (!ref.isSet()) ref.set(root.Find(path));
}

void setText(const eng::ObjectRef<eng::ui::Text>& ref, const std::string& text) {
    if (eng::ui::Text* t = ref.get()) t->setText(text);
}

// Without a platform helper no video counts as ready, which leaves the video button greyed.
bool videoReady() {
    PlatformHelper* platform = PlatformHelper::getInst();
    return platform && platform->jhIsReady(2);
}

} // namespace

void UILevelUpPanel::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "collectButton", collectButton);
    eng::readRef(f, "adsButton", adsButton);
    eng::readRef(f, "moneyText", moneyText);
    eng::readRef(f, "collectButtonText", collectButtonText);
    eng::readRef(f, "adsButtonText", adsButtonText);
    eng::readRef(f, "descriptsText", descriptsText);
    eng::readRef(f, "buttonText1", buttonText1);
    eng::readRef(f, "buttonText2", buttonText2);
    eng::readRef(f, "VIPObj1", VIPObj1);
    eng::readRef(f, "VIPObj2", VIPObj2);
}

void UILevelUpPanel::Awake() {
    const eng::GameObject& root = gameObject();
    fallBack(collectButton, root, "PanelInfo/CollectButton");
    fallBack(adsButton, root, "PanelInfo/AdsButton");
    fallBack(moneyText, root, "PanelInfo/MoneyText");
    fallBack(collectButtonText, root, "PanelInfo/CollectButton/BG/MoneyText");
    fallBack(adsButtonText, root, "PanelInfo/AdsButton/BG/MoneyText");
    fallBack(descriptsText, root, "PanelInfo/DescriptsText");
    fallBack(buttonText1, root, "PanelInfo/CollectButton/Text");
    fallBack(buttonText2, root, "PanelInfo/AdsButton/Text");
    fallBackObject(VIPObj1, root, "PanelInfo/CollectButton/VIP");
    fallBackObject(VIPObj2, root, "PanelInfo/AdsButton/VIP");
    // Listeners are added once per component. A second set would run each click handler twice, and
    // OnCollectButtonClick has no paid flag to stop a second payment.
    if (m_listening) return;
    m_listening = true;
    if (auto* b = collectButton.get()) b->onClick.addListener([this] { OnCollectButtonClick(); });
    if (auto* b = adsButton.get()) b->onClick.addListener([this] { OnAdsButtonClick(); });
}

// Not a counted window, but the factory under the dialog holds still while
// it is up, and moves again only if no counted window remains.
void UILevelUpPanel::OnEnable() {
    if (auto* factory = CommonWorkFlow::FactoryControl::current()) factory->blockControl();
}

void UILevelUpPanel::OnDisable() {
    // An open counted window keeps the factory held after this dialog goes. With no main screen to
    // ask, control is released.
    MainScreenPort* main = Ports::mainScreen();
    if (main && main->openWindowCount() > 0) return;
    if (auto* factory = CommonWorkFlow::FactoryControl::current()) factory->delayControl();
}

void UILevelUpPanel::OnShow(int ticks) {
    MusicControl::play(soundType::scoreRoll);
    // Each opening starts without a pending request, so a video left unfinished in an earlier one
    // does not block the button.
    m_videoPending = false;
    if (const GameDataMgr* data = GameDataMgr::getInst()) {
        if (auto* t = descriptsText.get()) data->setLanguageTxt(*t, 10);
        if (auto* t = buttonText1.get()) data->setLanguageTxt(*t, 8);
    }
    isVip = true;
    GameMgr* game = GameMgr::getInst();
    // The amount is fixed here. Both labels and both payments use goldNum, so income changing
    // while the dialog is open cannot make the payment differ from what was shown.
    goldNum = game ? game->getOffLineGold(ticks) : BigInteger(0);
    if (game) setText(moneyText, "$" + game->getUnitSpaceString(goldNum, 5));
    if (eng::GameObject* v = VIPObj1.get()) v->SetActive(isVip);
    if (eng::GameObject* v = VIPObj2.get()) v->SetActive(isVip);
    setText(buttonText2, "x" + std::to_string(kVideoFactor));
    if (game) {
        setText(collectButtonText,
                game->getUnitOnePointString(goldNum * BigInteger(kCollectFactor)));
        setText(adsButtonText, game->getUnitOnePointString(goldNum * BigInteger(kVideoFactor)));
    }
    showVideoReady();
    if (eng::GameObject* panel = gameObject().Find("PanelInfo"))
        CommonWorkFlow::BaseUI::playAtion(panel->transform());
}

void UILevelUpPanel::Update() { showVideoReady(); }

void UILevelUpPanel::showVideoReady() {
    eng::ui::Button* b = adsButton.get();
    if (!b) return;
    const bool ready = videoReady();
    // Skips the work when nothing changed. The flag forces the first pass through, since
    // interactable may already match while sprite and caption colour have not been set.
    if (b->interactable() == ready && m_videoLookSet) return;
    m_videoLookSet = true;
    b->setInteractable(ready);
    if (auto* face = b->GetComponent<eng::ui::Image>())
        face->setSprite(ready ? "UITextureGroups/btn_video_normal" : "UITextureGroups/btn_video_disabled");
    if (eng::GameObject* label = b->gameObject().Find("Text"))
        if (auto* t = label->GetComponent<eng::ui::Text>())
            t->setColor(ready ? eng::Color{0.29f, 0.165f, 0.07f, 1.0f} : eng::Color{0.294f, 0.294f, 0.294f, 1.0f});
}

void UILevelUpPanel::OnCollectButtonClick() {
    designEvent("PlayerLvUp_IsVIP_1Click");
    // Pays the base amount times the factor: with a goldNum of 500 and a factor of 2, 1000 is
    // added.
    if (GameMgr* game = GameMgr::getInst())
        game->addGold(goldNum * BigInteger(kCollectFactor), true);
    hide();
}

void UILevelUpPanel::OnAdsButtonClick() {
    // Sent before the checks, so it counts taps, including those that start no video.
    designEvent("PlayerLvUp_IsVIP_2Click");
    if (!videoReady() || m_videoPending) return;
    // Set before the video is requested, so further taps are ignored until OnAdsWatched, hide or a
    // new OnShow clears it.
    m_videoPending = true;
    playRewardedVideo([this] { OnAdsWatched(); });
}

void UILevelUpPanel::OnAdsWatched() {
    // A late answer after the dialog closed (or a second one) pays nothing.
    if (!gameObject().activeSelf()) return;
    m_videoPending = false;
    if (GameMgr* game = GameMgr::getInst()) game->addGold(goldNum * BigInteger(kVideoFactor), true);
    designEvent("PlayerLvUpe_NotVIP_2Click_Ads", 2);
    hide();
}

// Deactivating the object also runs OnDisable, which decides whether the factory may move again.
void UILevelUpPanel::hide() {
    m_videoPending = false;
    if (gameObject().activeSelf()) gameObject().SetActive(false);
}
