/*
 * Offers the income earned during an absence and pays it once, through the collect button or a
 * rewarded video. OnShow stores the seconds, computes the gold and opens a new showing; both
 * buttons end in pay, which marks the showing paid, adds the gold and hides the panel. If the
 * player returns while an offer is still open, the new absence is added to it. The paid flag and
 * the showing counter together decide whether a late video answer still counts.
 */
#include "game/ui/UIOfflinePanel.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/data/Localization.h"
#include "game/framework/BaseUI.h"
#include "game/platform/MusicControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/ArchiveMgr.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {
constexpr int kTextCollect = 8;
constexpr int kTextExplanation = 27;
} // namespace

void UIOfflinePanel::Awake() {
    bind();
}

// Called from Awake and from OnShow, so the parts are found whichever comes first. The flag keeps
// the second call from adding the click listeners again.
void UIOfflinePanel::bind() {
    if (m_bound) return;
    m_bound = true;
    eng::GameObject& root = gameObject();
    using dialog_parts::find;
    collectButton = find<eng::ui::Button>(root, "PanelInfo/CollectButton");
    adsButton = find<eng::ui::Button>(root, "PanelInfo/AdsButton");
    moneyText = find<eng::ui::Text>(root, "PanelInfo/MoneyText");
    descriptsText = find<eng::ui::Text>(root, "PanelInfo/DescriptsText");
    collectButtonText = find<eng::ui::Text>(root, "PanelInfo/CollectButton/BG/MoneyText");
    adsButtonText = find<eng::ui::Text>(root, "PanelInfo/AdsButton/BG/MoneyText");
    buttonText1 = find<eng::ui::Text>(root, "PanelInfo/CollectButton/Text");
    buttonText2 = find<eng::ui::Text>(root, "PanelInfo/AdsButton/Text");
    VIPObj1 = dialog_parts::findObject(root, "PanelInfo/CollectButton/VIP");
    VIPObj2 = dialog_parts::findObject(root, "PanelInfo/AdsButton/VIP");
    if (collectButton) collectButton->onClick.addListener([this] { OnCollectButtonClick(); });
    if (adsButton) adsButton->onClick.addListener([this] { OnAdsButtonClick(); });
    if (eng::GameObject* panel = root.Find("PanelInfo"))
        m_panelScale = panel->transform().localScale().x;
}

void UIOfflinePanel::OnEnable() {
    // Subscribed only while enabled. OnDisable must name the same object and method for the
    // removal to match.
    if (auto* event = Localization::languageEvent())
        *event += CommonWorkFlow::Callback<std::string>(this, &UIOfflinePanel::refreshTexts);
}

void UIOfflinePanel::OnDisable() {
    if (auto* event = Localization::languageEvent())
        *event -= CommonWorkFlow::Callback<std::string>(this, &UIOfflinePanel::refreshTexts);
}

void UIOfflinePanel::refreshTexts(const std::string&) {
    dialog_parts::setTableText(descriptsText, kTextExplanation);
    dialog_parts::setTableText(buttonText1, kTextCollect);
}

void UIOfflinePanel::OnShow(int ticks) {
    bind();
    // Back again before collecting: the earlier absence stays on offer with
    // the new one rather than being lost, up to the most ever paid for.
    if (!m_paid && gameObject().activeInHierarchy()) {
        const std::int64_t limit = ArchiveMgr::getInst()
                                       ? ArchiveMgr::getInst()->MoneyOfflineLimiteTime
                                       : std::int64_t{86400};
        // The sum is made in 64 bits, so it cannot overflow before the limit applies. With a limit
        // of 86400, an open 3600 plus a new 7200 gives 10800, while 80000 plus 10000 is cut to
        // 86400.
        ticks = static_cast<int>(
            std::min<std::int64_t>(limit, static_cast<std::int64_t>(m_seconds) + ticks));
    }
    gameObject().SetActive(true);
    // A new number for each call, merged absences included; a video requested before this point no
    // longer matches and pays nothing.
    ++m_showing;
    m_paid = false;
    m_seconds = ticks;
    refreshTexts();
    GameMgr* game = GameMgr::getInst();
    // Computed from the merged seconds, so it replaces the earlier amount instead of adding to it.
    goldNum = game ? game->getOffLineGold(ticks) : BigInteger(0);
    if (game) {
        dialog_parts::setText(moneyText, "$" + game->getUnitSpaceString(goldNum, 5));
        dialog_parts::setText(collectButtonText,
                              game->getUnitOnePointString(goldNum * BigInteger(kCollectTimes)));
        dialog_parts::setText(adsButtonText,
                              game->getUnitOnePointString(goldNum * BigInteger(kVideoTimes)));
    }
    dialog_parts::setText(buttonText2, "x" + std::to_string(kVideoTimes));
    dialog_parts::show(VIPObj1, isVip);
    dialog_parts::show(VIPObj2, isVip);
    if (eng::GameObject* panel = gameObject().Find("PanelInfo")) {
        // Restores the scale first, so a pop-in cut short last time does not leave the panel at a
        // partial size.
        panel->transform().setLocalScale({m_panelScale, m_panelScale, 1.0f});
        CommonWorkFlow::BaseUI::playAtion(panel->transform());
    }
}

// Empty once paid or hidden; otherwise the amounts are derived with the same factors that pay
// uses.
std::optional<UIOfflinePanel::Offer> UIOfflinePanel::offer() const {
    if (m_paid || !gameObject().activeInHierarchy()) return std::nullopt;
    return Offer{m_seconds, goldNum, goldNum * BigInteger(kCollectTimes),
                 goldNum * BigInteger(kVideoTimes)};
}

void UIOfflinePanel::pay(int times) {
    // Set before anything else, so a further click or video answer finds the showing settled.
    m_paid = true;
    if (GameMgr* game = GameMgr::getInst()) game->addGold(goldNum * BigInteger(times), true);
    MusicControl::play(soundType::getGold);
    if (GameUIMgr* main = dialog_parts::mainScreen()) main->isInOfflinePanel = false;
    gameObject().SetActive(false);
}

void UIOfflinePanel::OnCollectButtonClick() {
    if (m_paid) return;
    dialog_parts::designEvent("OffLine_IsVIP_Click");
    pay(kCollectTimes);
}

void UIOfflinePanel::OnAdsButtonClick() {
    if (m_paid) return;
    dialog_parts::designEvent("OffLine_IsVIP_2Click");
    // The answer can arrive after the panel is gone, so the callback holds a handle and looks the
    // panel up again instead of keeping this.
    eng::Handle<UIOfflinePanel> me(this);
    const int showing = m_showing;
    // Paid only for the showing the video was asked in, and only if that
    // showing was not collected meanwhile.
    playRewardedVideo([me, showing] {
        UIOfflinePanel* panel = me.get();
        // If showing 3 asked for the video and OnShow has since made it 4, the answer is dropped
        // even though the new offer is unpaid.
        if (!panel || panel->m_paid || panel->m_showing != showing) return;
        panel->pay(kVideoTimes);
        if (PlatformHelper* p = PlatformHelper::getInst())
            p->GADesignEvent("OffLine_NotVIP_2Click_Ads", 2);
    });
}
