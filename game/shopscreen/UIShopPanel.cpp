/*
 * Builds the shop's three tabs of rows from the Config catalogues and runs the panel from opening
 * to closing. Closing merely moves the panel away, so the object lives on, and the two keyed loops
 * (the top panel's read-out and the video check) have to be stopped by close or OnDestroy. Rows
 * work through their panel pointer: they fetch the rules here and ask for the award dialog, a new
 * layout and the targets of their flights. Opening and closing must pair up, since both change the
 * main screen's count of open windows.
 */
#include "game/shopscreen/UIShopPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/core/LogicScheduler.h"
#include "game/data/GameDataMgr.h"
#include "game/data/Localization.h"
#include "game/events/EventUI.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/shopscreen/ShopItem.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"

#include <array>

namespace {

constexpr int kTitle = 143;
// Indexed like kTabs, as are the other arrays of three here: the order Bonus, Diamond, Boost has
// to stay the same in all of them.
constexpr std::array<int, 3> kTabCaptions{144, 145, 146};
// Room between rows: the gift boxes sit closer than the other two tabs.
constexpr std::array<float, 3> kRowGap{20.0f, 40.0f, 40.0f};
constexpr std::array<const char*, 3> kRowNames{"BonusItem", "DiamondItem", "BoostItem"};
constexpr float kPunchScale = 1.3f;

int languageId() {
    const GameDataMgr* data = GameDataMgr::getInst();
    return data ? data->languageID() : 1;
}

// Boost leaves the switch for the last return, so a value outside the enum gets the boost
// catalogue as well. rowsOf and scrollOf work the same way.
const std::vector<ShopBonusAndBoostAndDiamondInfo>& catalogue(ShopItemType tab) {
    switch (tab) {
    case ShopItemType::Bonus:
        return Config::BonusInfo;
    case ShopItemType::Diamond:
        return Config::DiamondInfo;
    case ShopItemType::Boost:
        break;
    }
    return Config::BoostInfo;
}

constexpr std::array<ShopItemType, 3> kTabs{ShopItemType::Bonus, ShopItemType::Diamond,
                                            ShopItemType::Boost};

} // namespace

void UIShopPanel::Awake() {
    bind();
    // The rows must exist before UpdateText, which writes their descriptions and prices;
    // InitItemInfo sets just their pictures and colours.
    InitShopItemInfo();
    UpdateText();
}

// Called from each method that may run before Awake has. The flag keeps the listeners from being
// added again, which would make one toggle or click act twice.
void UIShopPanel::bind() {
    if (m_bound) return;
    m_bound = true;
    using dialog_parts::find;
    using dialog_parts::findObject;
    eng::GameObject& root = gameObject();
    moneyText = find<eng::ui::Text>(root, "TopPanel/MoneyInfo/Text");
    diamondText = find<eng::ui::Text>(root, "TopPanel/DiamondInfo/Text");
    profitText = find<eng::ui::Text>(root, "TopPanel/ProfitInfo/Text");
    moneyTrans = findObject(root, "TopPanel/MoneyInfo/Image (1)");
    diamondTrans = findObject(root, "TopPanel/DiamondInfo/Image (1)");
    profitTrans = findObject(root, "TopPanel/ProfitInfo/Image (1)");
    BonusToggle = find<eng::ui::Toggle>(root, "ShopInfo/ToggleInfo/Bonus");
    DiamondToggle = find<eng::ui::Toggle>(root, "ShopInfo/ToggleInfo/Diamond");
    BoostToggle = find<eng::ui::Toggle>(root, "ShopInfo/ToggleInfo/Boost");
    toggleText1 = find<eng::ui::Text>(root, "ShopInfo/ToggleInfo/Bonus/Text");
    toggleText2 = find<eng::ui::Text>(root, "ShopInfo/ToggleInfo/Diamond/Text");
    toggleText3 = find<eng::ui::Text>(root, "ShopInfo/ToggleInfo/Boost/Text");
    bonusScroll = find<eng::ui::ScrollRect>(root, "ShopInfo/ContentView/BonusScroll");
    diamondScroll = find<eng::ui::ScrollRect>(root, "ShopInfo/ContentView/DiamondScroll");
    boostScroll = find<eng::ui::ScrollRect>(root, "ShopInfo/ContentView/BoostScroll");
    bonusContent = find<eng::ui::RectTransform>(
        root, "ShopInfo/ContentView/BonusScroll/Viewport/BonusContent");
    diamondContent = find<eng::ui::RectTransform>(
        root, "ShopInfo/ContentView/DiamondScroll/Viewport/DiamondContent");
    boostContent = find<eng::ui::RectTransform>(
        root, "ShopInfo/ContentView/BoostScroll/Viewport/BoostContent");
    closeButton = find<eng::ui::Button>(root, "ShopInfo/CloseButton");
    titleText = find<eng::ui::Text>(root, "ShopInfo/TitleText");

    const std::array<eng::ui::Toggle*, 3> toggles{BonusToggle, DiamondToggle, BoostToggle};
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i])
            toggles[i]->onValueChanged.addListener([this, tab = kTabs[i]](bool on) {
                // A toggle going off reports as well; only the one going on may bring its tab
                // forward.
                if (on) showTab(tab);
            });
    if (closeButton) closeButton->onClick.addListener([this] { close(); });
}

// Both hooks hold a plain pointer to this panel, so OnDestroy has to undo them, or a later shop
// click or language change would call into a destroyed object.
void UIShopPanel::Start() {
    if (EventUI* bar = EventUI::getInst()) bar->onShopClick = [this] { openFromBar(); };
    if (auto* event = Localization::languageEvent())
        *event += CommonWorkFlow::Callback<std::string>(this, &UIShopPanel::UpdateText);
}

void UIShopPanel::OnDestroy() {
    // The removal must name the same object and method as Start did, or it finds no handler to
    // remove.
    if (auto* event = Localization::languageEvent())
        *event -= CommonWorkFlow::Callback<std::string>(this, &UIShopPanel::UpdateText);
    if (EventUI* bar = EventUI::getInst()) bar->onShopClick = nullptr;
    stopLoops();
    // The flag is cleared only if this panel was the open one; destroying a hidden panel leaves it
    // alone.
    if (isShown()) Config::isInShopPanel = false;
}

std::vector<ShopItem*>& UIShopPanel::rowsOf(ShopItemType tab) {
    switch (tab) {
    case ShopItemType::Bonus:
        return BonusItemList;
    case ShopItemType::Diamond:
        return DiamondItemList;
    case ShopItemType::Boost:
        break;
    }
    return BoostItemList;
}

eng::ui::ScrollRect* UIShopPanel::scrollOf(ShopItemType tab) const {
    switch (tab) {
    case ShopItemType::Bonus:
        return bonusScroll;
    case ShopItemType::Diamond:
        return diamondScroll;
    case ShopItemType::Boost:
        break;
    }
    return boostScroll;
}

// May run again at any time: the old row objects are destroyed and their list cleared before new
// ones are made, because the list holds plain pointers that would otherwise dangle.
void UIShopPanel::InitShopItemInfo() {
    bind();
    const std::array<eng::ui::RectTransform*, 3> contents{bonusContent, diamondContent,
                                                          boostContent};
    for (std::size_t t = 0; t < kTabs.size(); ++t) {
        std::vector<ShopItem*>& rows = rowsOf(kTabs[t]);
        for (ShopItem* row : rows)
            eng::World::current()->Destroy(row->gameObject());
        rows.clear();
        eng::ui::RectTransform* content = contents[t];
        if (!content) continue;
        const auto& records = catalogue(kTabs[t]);
        float rowHeight = 0.0f;
        for (std::size_t i = 0; i < records.size(); ++i) {
            eng::GameObject* o = eng::Prefabs::Instantiate(shopItemPrefab, &content->gameObject());
            ShopItem* row = o ? o->GetComponent<ShopItem>() : nullptr;
            if (!row) {
                eng::log::warn("shop: the row template " + shopItemPrefab + " has no ShopItem");
                if (o) eng::World::current()->Destroy(*o);
                // The same template serves every record, so after one failure the rest of the tab
                // is given up instead of repeating the warning.
                break;
            }
            o->setName(kRowNames[t]);
            row->panel = this;
            row->shoptype = kTabs[t];
            // The catalogue position becomes the ID that captions and rules go by, so reordering
            // the records changes what a row stands for.
            row->ItemID = static_cast<int>(i);
            row->InitItemInfo(records[i], languageId());
            if (auto* rt = o->GetComponent<eng::ui::RectTransform>()) rowHeight = rt->sizeDelta().y;
            rows.push_back(row);
        }
        // The rows share one template, so the last height read stands for all. Five records 100
        // high with a gap of 40 need (100 + 40) * 5 = 700; rows that are hidden count too.
        const eng::Vec2 size = content->sizeDelta();
        content->setSizeDelta(
            {size.x, (rowHeight + kRowGap[t]) * static_cast<float>(records.size())});
    }
    // Placing comes after all rows are made, because InitItemInfo may have hidden some of them.
    layoutRows();
}

// Rows stand one under the other; a hidden one (a bought boost) leaves no gap.
void UIShopPanel::layoutRows() {
    for (std::size_t t = 0; t < kTabs.size(); ++t) {
        // Starts half a gap down, which splits one gap between the top and bottom ends. With a gap
        // of 20 and rows 100 high, y runs -10, -130, -250.
        float y = -kRowGap[t] / 2;
        for (ShopItem* row : rowsOf(kTabs[t])) {
            if (!row->gameObject().activeSelf()) continue;
            auto* rt = row->GetComponent<eng::ui::RectTransform>();
            if (!rt) continue;
            rt->setAnchoredPosition({0.0f, y});
            y -= rt->sizeDelta().y + kRowGap[t];
        }
    }
}

// Also serves as the language event's handler. The string is ignored, because the texts are looked
// up again by their ids.
void UIShopPanel::UpdateText(const std::string&) {
    bind();
    dialog_parts::setTableText(titleText, kTitle);
    dialog_parts::setTableText(toggleText1, kTabCaptions[0]);
    dialog_parts::setTableText(toggleText2, kTabCaptions[1]);
    dialog_parts::setTableText(toggleText3, kTabCaptions[2]);
    refreshRows();
}

// Each row gets its own stored record back, so texts are renewed while pictures and tints stay
// untouched.
void UIShopPanel::refreshRows() {
    for (ShopItemType tab : kTabs)
        for (ShopItem* row : rowsOf(tab))
            row->UpdateItemText(row->itemInfo, languageId());
}

void UIShopPanel::place(eng::Vec2 p) {
    if (auto* rt = GetComponent<eng::ui::RectTransform>()) rt->setAnchoredPosition(p);
}

// Opening and closing go by this position, not by Config::isInShopPanel.
bool UIShopPanel::isShown() const {
    const auto* rt = GetComponent<eng::ui::RectTransform>();
    return rt && rt->anchoredPosition() == kShownPos;
}

// The move and the window count depend on the shop being closed, so a second press on the bar does
// not count the window twice. OnShow runs either way and returns to the gift boxes.
void UIShopPanel::openFromBar() {
    if (!isShown()) {
        place(kShownPos);
        if (MainScreenPort* main = Ports::mainScreen()) {
            main->setOpenWindowCount(main->openWindowCount() + 1);
            main->showGuide(false);
        }
    }
    OnShow();
}

void UIShopPanel::OnShow() {
    bind();
    dialog_parts::runTopPanelReadOut(*this, kReadOutKey);
    dialog_parts::designEvent("ShopIcon_Click");
    dialog_parts::designEvent("Shop_Appear");
    Config::isInShopPanel = true;
    LoopADS();
    refreshRows();
    // Called directly rather than left to the toggle, which may already be on and then has no
    // change to report.
    showTab(ShopItemType::Bonus);
    if (BonusToggle) BonusToggle->setIsOn(true);
}

// No tab is switched off; the chosen one becomes the last sibling and so comes in front of the
// others. Its movement is stopped first, so that leftover scrolling cannot carry it away from the
// position set next.
void UIShopPanel::showTab(ShopItemType tab) {
    if (eng::ui::ScrollRect* s = scrollOf(tab)) {
        s->stopMovement();
        s->setVerticalNormalizedPosition(1.0f);
        s->gameObject().SetAsLastSibling();
    }
}

void UIShopPanel::close() {
    // A repeated close ends here, so the count of open windows drops once for each opening.
    if (!isShown()) return;
    if (MainScreenPort* main = Ports::mainScreen()) {
        main->setOpenWindowCount(main->openWindowCount() - 1);
        main->showGuide(true);
    }
    stopLoops();
    Config::isInShopPanel = false;
    place(kHiddenPos);
}

void UIShopPanel::stopLoops() {
    if (CommonWorkFlow::LogicScheduler* s = dialog_parts::scheduler()) {
        s->UnSchedule(kReadOutKey);
        s->UnSchedule(kVideoLoopKey);
    }
}

// Updates the two video buttons at once and schedules the next pass one second later. The fixed
// key keeps this to a single loop when OnShow calls it again. The callback holds a handle, and the
// chain ends by itself when the panel is gone or hidden.
void UIShopPanel::LoopADS() {
    const bool ready = RewardedVideo::ready();
    for (ShopItemType tab : {ShopItemType::Bonus, ShopItemType::Diamond}) {
        const auto& rows = rowsOf(tab);
        // Only the first row of a tab is looked at, so the catalogue must list its video item
        // first; one further down would not follow the video's state.
        if (!rows.empty() && rows.front()->isVideoItem()) rows.front()->UpdateADSButtonState(ready);
    }
    CommonWorkFlow::LogicScheduler* s = dialog_parts::scheduler();
    if (!s) return;
    eng::Handle<UIShopPanel> self(this);
    s->Schedule(
        [self] {
            if (UIShopPanel* me = self.get(); me && me->isShown()) me->LoopADS();
        },
        1.0f, kVideoLoopKey);
}

// May run on a closed shop, as a video's reward or a flight can finish after the player has left.
void UIShopPanel::UpdateTopPanelInfo() {
    // The shared read-out re-arms its loop; a closed shop only wants the texts.
    dialog_parts::runTopPanelReadOut(*this, kReadOutKey);
    if (!isShown())
        if (CommonWorkFlow::LogicScheduler* s = dialog_parts::scheduler())
            s->UnSchedule(kReadOutKey);
}

// The names must match those in ShopItem::fly and PlayerTopIconAnimation, case included. An
// unknown name or a missing icon gives a default vector instead of a position.
eng::Vec2 UIShopPanel::ReturnTopPanelVec(const std::string& str) {
    bind();
    eng::GameObject* icon = str == "Money"     ? moneyTrans
                            : str == "Diamond" ? diamondTrans
                            : str == "Profit"  ? profitTrans
                                               : nullptr;
    if (!icon) return {};
    const eng::Vec3 p = icon->transform().position();
    return {p.x, p.y};
}

void UIShopPanel::PlayerTopIconAnimation(const std::string& str) {
    const std::array<eng::GameObject*, 3> icons{moneyTrans, diamondTrans, profitTrans};
    const int i = str == "Money" ? 0 : str == "Diamond" ? 1 : str == "Profit" ? 2 : -1;
    if (i < 0 || !icons[static_cast<std::size_t>(i)]) return;
    eng::GameObject& icon = *icons[static_cast<std::size_t>(i)];
    // Each icon has a sequence of its own, so a punch on one does not cut short a punch on
    // another.
    eng::Sequence& punch = m_iconPunch[i];
    // Coins arrive one after another: each restarts the punch from rest.
    if (punch) punch.kill();
    // A punch killed halfway can leave the icon enlarged, and the next one would then start from
    // that size.
    icon.transform().setLocalScale({1.0f, 1.0f, 1.0f});
    punch = eng::Sequence::create();
    punch.append(eng::Tween::scale(icon, {kPunchScale, kPunchScale, 1.0f}, 0.08f))
        .append(eng::Tween::scale(icon, {1.0f, 1.0f, 1.0f}, 0.14f));
    // Unscaled time keeps the punch at its full pace, 0.08 seconds up and 0.14 back, even when
    // game time is slowed or paused.
    punch.unscaled();
}

// Built on first use, because the game state may not exist yet. Until it does, callers get null
// and must check for it, and the next call tries again. Later calls return the same object, so the
// start and the finish of a free claim reach the same rules.
ShopRules* UIShopPanel::rules() {
    if (!m_rules) {
        GameMgr* game = GameMgr::getInst();
        if (!game) return nullptr;
        m_rules = std::make_unique<ShopRules>(
            *game, [](const std::string& name, std::optional<int> value) {
                // Without the platform helper the event goes to the analytics port, which is given
                // the name alone.
                if (PlatformHelper* p = PlatformHelper::getInst()) {
                    if (value)
                        p->GADesignEvent(name, *value);
                    else
                        p->GADesignEvent(name);
                } else {
                    Ports::analytics().designEvent(name);
                }
            });
    }
    return m_rules.get();
}

bool UIShopPanel::videoPlaying() {
    return Ports::ads().ADSPlaying();
}

// The award is not passed along: UIAwartTipPanel reads Config::shopGiftAwardList, which must be
// filled before this call.
void UIShopPanel::showAward() {
    if (GameUIMgr* main = dialog_parts::mainScreen())
        if (AwardTipPanel* tip = main->uiAwardTipPanel.get()) tip->OnShow();
}
