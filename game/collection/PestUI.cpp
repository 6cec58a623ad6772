/*
 * Runs the pest screen: the tile grid, the card of one pest, the list of fragments found while
 * away, and the short show of a new catch. Init binds the objects and fills the pools' tiles and
 * rows into fixed arrays, which the panels then reuse. OpenFirstPanel is the hub that the card and
 * the fragment list return to, and it opens that list while GetOfflineId is above 0. The flag
 * m_open keeps the shared window count and the factory controls in step with the screen; the catch
 * show does not touch it.
 */
#include "game/collection/PestUI.h"

#include "engine/pool/ObjectPool.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/base/Ports.h"
#include "game/collection/PestIntroduceUI.h"
#include "game/collection/PestItems.h"
#include "game/core/GameMgr.h"
#include "game/core/LogicScheduler.h"
#include "game/framework/DoTweener.h"
#include "game/framework/FactoryControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/ArchiveMgr.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"

#include <algorithm>

using dialog_parts::find;
using dialog_parts::findObject;
using dialog_parts::show;

namespace {

using dialog_parts::report;

// Without an ArchiveMgr the feature counts as on.
bool featureOn() {
    const ArchiveMgr* archives = ArchiveMgr::getInst();
    return !archives || archives->isNewFunction;
}

} // namespace

// Three tiles to a row, centred on x = 0: tile 5 is column 2 of row 1, at (maxX, maxY - 2 * minY).
eng::Vec2 PestUI::tilePosition(int n) {
    const int column = n % 3;
    const int row = n / 3;
    return {static_cast<float>(-maxX + maxX * column), static_cast<float>(maxY - 2 * minY * row)};
}

namespace {
// The first row's centre above the middle of an unscrolled view, and the distance between row
// centres.
constexpr float kFirstRowY = 470.0f, kRowPitch = 150.0f;
}

float PestUI::listHeight(int rowCount, float viewHeight) {
    // The first row's margin to the top again below the last row's centre.
    const float margin = viewHeight / 2.0f - kFirstRowY;
    // In a view 1200 high the margin is 130: 12 rows need 260 + 11 * 150 = 1910, while 3 rows need
    // only 560 and get the view's 1200.
    return std::max(viewHeight, 2.0f * margin + kRowPitch * static_cast<float>(rowCount - 1));
}

eng::Vec2 PestUI::rowPosition(int k, int rowCount, float viewHeight) {
    // Measured from the middle of the list, so the rows move up as it grows. In a view 1200 high
    // the first of 3 rows sits at 470; with 12 rows the first sits at 825 and the last at -825.
    const float top = listHeight(rowCount, viewHeight) / 2.0f;
    const float margin = viewHeight / 2.0f - kFirstRowY;
    return {0.0f, top - margin - kRowPitch * static_cast<float>(k)};
}

void PestUI::Init() {
    // A second pass would take another set of tiles and rows from the pools and add every click
    // listener again.
    if (m_inited) return;
    m_inited = true;
    eng::GameObject& root = gameObject();
    bg = findObject(root, "bg");
    topPanel = findObject(root, "TopPanel");
    FirstPanel = findObject(root, "FirstPanel");
    secondPanel = findObject(root, "secondPanel");
    ThirdPanel = findObject(root, "ThirdPanel");
    ScrollbarRoot = findObject(root, "ThirdPanel/Scroll View/Viewport/Content");
    if (eng::GameObject* view = findObject(root, "ThirdPanel/Scroll View"))
        m_rowScroll = view->GetComponent<eng::ui::ScrollRect>();
    Show = findObject(root, "Show");
    Icon = findObject(root, "Show/Icon");
    firstExit = find<eng::ui::Button>(root, "FirstPanel/exit");
    collect = find<eng::ui::Button>(root, "ThirdPanel/collectBtn");
    doubleCollect = find<eng::ui::Button>(root, "ThirdPanel/doubleCollectBtn");
    card = secondPanel ? secondPanel->GetComponent<PestIntroduceUI>() : nullptr;
    ShowRoationBg = find<CommonWorkFlow::HCTweenLocalRotation>(root, "Show/bg");
    ShowScaleIcon = find<CommonWorkFlow::HCTweenScale>(root, "Show/Icon");
    CloseShowScaleIcon = find<CommonWorkFlow::HCTweenScale>(root, "Show");
    showPosition = find<CommonWorkFlow::HCTweenLocalPosition>(root, "Show");
    // The closing move ends the catch show: its completion is what hides Show.
    if (showPosition) showPosition->OnComplete = [this] { show(Show, false); };

    // The two entry buttons belong to the main screen's event bar, not to this template; without
    // that bar they stay null and the rest still works.
    if (GameUIMgr* main = dialog_parts::mainScreen())
        if (EventBarPanel* bar = main->eventUI.get()) {
            pestBtn = findObject(bar->gameObject(), "pestBtn");
            shopBtn = findObject(bar->gameObject(), "ShopBtn");
        }
    if (pestBtn)
        if (auto* b = find<eng::ui::Button>(*pestBtn, ""))
            b->onClick.addListener([this] { onPestClick(); });
    if (firstExit) firstExit->onClick.addListener([this] { exit(); });
    if (collect) collect->onClick.addListener([this] { Collect(); });
    if (doubleCollect) doubleCollect->onClick.addListener([this] { DoubleCollect(); });
    if (card) {
        card->onLevelUp = [this] { UpdateTopPanelInfo(); };
        card->onClose = [this] { OpenFirstPanel(); };
    }

    auto& pools = eng::PoolManager::instance();
    // Registered every time: hasPool may still answer for an earlier World's
    // pools, and registering the same template again keeps what is parked.
    pools.registerPool(kItemPool, kItemTemplate);
    pools.registerPool(kRowPool, kRowTemplate);
    // Each tile stands for the pest id equal to its index, while rows are handed out in order when
    // the fragment list opens. A missing parent panel skips the take, leaving a null entry that
    // later code has to check for.
    for (int i = 0; i < pesetItemNum; ++i) {
        if (eng::GameObject* tile = FirstPanel ? pools.take(kItemPool, FirstPanel) : nullptr) {
            tile->setName("PestItem" + std::to_string(i));
            const eng::Vec2 at = tilePosition(i);
            tile->transform().setLocalPosition({at.x, at.y, 0.0f});
            tile->transform().setLocalScale({1, 1, 1});
            items[static_cast<std::size_t>(i)] = tile->GetComponent<PestItems>();
            auto* button = tile->GetComponent<eng::ui::Button>();
            pestItemBtn[static_cast<std::size_t>(i)] = button;
            if (button) button->onClick.addListener([this, i] { OpenSecondPanel(i); });
        }
        if (eng::GameObject* row = ScrollbarRoot ? pools.take(kRowPool, ScrollbarRoot) : nullptr) {
            row->setName("outLinePriceItem" + std::to_string(i));
            auto* r = row->GetComponent<PestOutLinePriceUI>();
            if (r) r->Init();
            outItem[static_cast<std::size_t>(i)] = r;
            row->SetActive(false);
        }
    }
    fillTiles();
    if (GameMgr* gm = GameMgr::getInst()) PestIsCanOpen(gm->maxUnlockEngineID);
}

void PestUI::fillTiles() {
    GameMgr* gm = GameMgr::getInst();
    for (int i = 0; i < pesetItemNum; ++i) {
        PestItems* tile = items[static_cast<std::size_t>(i)];
        if (!tile) continue;
        // Tiles are bound here rather than in Init, so they have their widgets even when there is
        // no GameMgr to fill them from.
        tile->Init();
        auto pest = gm ? gm->getPestInfo(i) : nullptr;
        if (!pest) continue;
        tile->SetItemInfo(pest_art::picture(i), i, pest->Fragment, gm->GetLvUpNeedfragment(i),
                          pest->level);
    }
}

void PestUI::PestIsCanOpen(int num) {
    // Both buttons share one gate: the feature switch and a num of at least 4.
    const bool on = featureOn() && num >= 4;
    show(pestBtn, on);
    show(shopBtn, on);
}

void PestUI::onPestClick() {
    report("Quality_Click");
    report("Quality_Appear");
    OpenFirstPanel();
}

void PestUI::setOpen(bool open) {
    // Repeated calls change nothing, so the window count moves once per opening and once per
    // closing. OpenFirstPanel runs again on each return from the card, and OnDisable may follow
    // exit.
    if (open == m_open) return;
    m_open = open;
    MainScreenPort* main = Ports::mainScreen();
    if (main) {
        main->setOpenWindowCount(main->openWindowCount() + (open ? 1 : -1));
        main->showGuide(!open);
    }
    auto* factory = CommonWorkFlow::FactoryControl::current();
    if (!factory) return;
    if (open)
        factory->blockControl();
    else if (!main || main->openWindowCount() <= 0)
        factory->delayControl();
}

// Also run after a level-up on the card. The read-out is tied to kReadOutKey, the key that exit
// unschedules.
void PestUI::UpdateTopPanelInfo() {
    dialog_parts::runTopPanelReadOut(*this, kReadOutKey);
}

void PestUI::OpenFirstPanel() {
    setOpen(true);
    show(topPanel, true);
    UpdateTopPanelInfo();
    show(bg, true);
    show(FirstPanel, true);
    // Refills the tiles on each visit, since a level-up or collected fragments may have changed
    // them.
    fillTiles();
    show(secondPanel, false);
    for (PestItems* tile : items)
        if (tile) tile->gameObject().SetActive(true);
    GameMgr* gm = GameMgr::getInst();
    // The fragment list opens over the grid, which is therefore already in place when the list
    // closes.
    if (gm && gm->GetOfflineId() > 0) OpenThirdPanel();
}

void PestUI::exit() {
    if (CommonWorkFlow::LogicScheduler* s = dialog_parts::scheduler()) s->UnSchedule(kReadOutKey);
    show(topPanel, false);
    show(bg, false);
    show(FirstPanel, false);
    show(secondPanel, false);
    show(ThirdPanel, false);
    // The tiles stay with the screen and are only switched off; OpenFirstPanel switches them on
    // again.
    for (PestItems* tile : items)
        if (tile) tile->gameObject().SetActive(false);
    setOpen(false);
}

void PestUI::OpenSecondPanel(int id) {
    GameMgr* gm = GameMgr::getInst();
    auto pest = gm ? gm->getPestInfo(id) : nullptr;
    // A pest with neither level nor fragments has no card to open, the same test by which its tile
    // shows unlockIcon.
    if (!pest || (pest->level <= 0 && pest->Fragment <= 0) || !card) return;
    show(secondPanel, true);
    card->Init();
    card->Open(id);
}

void PestUI::OpenThirdPanel() {
    GameMgr* gm = GameMgr::getInst();
    if (!gm) return;
    show(ThirdPanel, true);
    report("QualityOffline_Appear");
    const int rowCount = gm->GetOfflineId();
    // More rows than the view holds: the list grows and scrolls from its top.
    auto* list = ScrollbarRoot ? ScrollbarRoot->GetComponent<eng::ui::RectTransform>() : nullptr;
    // The height is set before the scroll position, because the normalized position is relative to
    // it; 1 is the top.
    if (list) list->setSizeDelta({list->sizeDelta().x, listHeight(rowCount)});
    if (m_rowScroll) m_rowScroll->setVerticalNormalizedPosition(1.0f);
    int k = 0;
    for (int id = 0; id < pesetItemNum; ++id) {
        auto pest = gm->getPestInfo(id);
        // Pests without new fragments take no row, so the list has no gaps: if only pests 2 and 7
        // have some, they fill rows 0 and 1.
        if (!pest || pest->tempFragment <= 0) continue;
        PestOutLinePriceUI* row = outItem[static_cast<std::size_t>(k)];
        if (!row) continue;
        row->Open(pest->tempFragment, id);
        eng::Transform& tr = row->gameObject().transform();
        const eng::Vec2 at = rowPosition(k, rowCount);
        tr.setLocalPosition({at.x, at.y, 0.0f});
        tr.setLocalScale({1, 1, 1});
        row->gameObject().SetActive(true);
        ++k;
    }
    countPestId = k;
}

void PestUI::Collect() {
    report("QualityOffline_x1Click");
    // The fragments are added before the panel closes, since closing leads to OpenFirstPanel,
    // which checks GetOfflineId again.
    if (GameMgr* gm = GameMgr::getInst()) gm->AddFragment(false);
    closeThirdPanel();
}

void PestUI::DoubleCollect() {
    report("QualityOffline_x2Click");
    // The callback may run after this screen is gone, so it asks the handle for it instead of
    // using this.
    eng::Handle<PestUI> self(this);
    // The fragments are the player's once the video was watched, even if the
    // screen closed meanwhile.
    playRewardedVideo([self] {
        report("QualityOffline_x2Ads", 2);
        if (GameMgr* gm = GameMgr::getInst()) gm->AddFragment(true);
        if (PestUI* me = self.get()) me->closeThirdPanel();
    });
}

void PestUI::closeThirdPanel() {
    show(ThirdPanel, false);
    for (PestOutLinePriceUI* row : outItem)
        if (row) row->gameObject().SetActive(false);
    countPestId = 0;
    // After exit the panel is only tidied up; without this check a video ending late would bring
    // the whole screen back.
    if (m_open) OpenFirstPanel();
}

void PestUI::OpenGetNewItem(int id) {
    if (!Show || id < 0 || id >= pesetItemNum) return;
    // A closing from the previous catch may still be running; left alone it would go on changing
    // the position and scale reset below.
    if (CloseShowScaleIcon) CloseShowScaleIcon->HctStatePause();
    if (showPosition) showPosition->HctStatePause();
    eng::Transform& tr = Show->transform();
    tr.setLocalPosition({0, 0, 0});
    tr.setLocalScale({1, 1, 1});
    Show->SetActive(true);
    if (auto* picture = Icon ? Icon->GetComponent<eng::ui::Image>() : nullptr) {
        picture->setSprite(pest_art::picture(id));
        picture->setNativeSize();
    }
    if (ShowRoationBg) ShowRoationBg->PlayForward();
    if (ShowScaleIcon) ShowScaleIcon->PlayForward();
    // Counted up before the coroutine starts, because closeShowLater reads the number as its own.
    ++m_showRun;
    StartCoroutine(closeShowLater());
}

eng::Routine PestUI::closeShowLater() {
    const int run = m_showRun;
    // Two catches in quick succession leave two waits: the one from run 1 wakes, finds m_showRun
    // at 2 and stops, so the second show gets its full time.
    co_await eng::WaitForSeconds{kShowSeconds};
    // A later catch restarted the show; its own wait closes it.
    if (run != m_showRun) co_return;
    if (CloseShowScaleIcon) CloseShowScaleIcon->PlayForward();
    if (showPosition) showPosition->PlayForward();
}

// Gives back the window count and the factory controls if the object is switched off while the
// screen is open; after exit this does nothing.
void PestUI::OnDisable() {
    setOpen(false);
}
