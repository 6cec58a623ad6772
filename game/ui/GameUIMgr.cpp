/*
 * Runs the main screen: it holds references to the panels and opens, fills or closes them on
 * request. Deserialize fills the references, Awake registers the screen, and Start leads through
 * startUp to the offline earnings, either directly or once the consent panel is answered.
 * References can be empty and are tested before use. Two things outlast a single call: the
 * dashboard countdown, which schedules itself again each second under one key, and the flag of a
 * rating prompt that came too early. The countdown and the consent callback hold a Handle to the
 * screen, so they do nothing to it once it is destroyed.
 */
#include "game/ui/GameUIMgr.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "game/core/GameController.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataUtils.h"
#include "game/lines/GatherAnimation.h"
#include "game/platform/MusicControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"
#include "game/ui/LinePanels.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/MyLanguageUI.h"
#include "game/ui/NoEnoughTip.h"
#include "game/ui/SettingsPanels.h"
#include "game/ui/TopPanelUI.h"
#include "game/ui/UILevelUpPanel.h"
#include "game/ui/UIOfflinePanel.h"
#include "game/ui/UITipPanel.h"

#include <limits>

namespace {

void designEvent(const std::string& name) {
    if (auto* platform = PlatformHelper::getInst())
        platform->GADesignEvent(name);
    else
        Ports::analytics().designEvent(name);
}

void show(eng::Component* panel) {
    if (panel && !panel->gameObject().activeSelf()) panel->gameObject().SetActive(true);
}

// The callback runs when the animation reports back. Without an animation object it is not called
// at all.
void playGather(GatherAnimationController* animation, eng::Vec2 end,
                CommonWorkFlow::Callback<> callback) {
    if (!animation) return;
    animation->PlayAnimation({end.x, end.y, 0.0f}, 0, [callback] {
        if (!callback.empty()) callback.invoke();
    });
}

} // namespace

// Unregisters only its own registration, so a screen that has since taken the port keeps it.
GameUIMgr::~GameUIMgr() {
    // A world torn down as a whole destroys without OnDestroy.
    if (Ports::mainScreen() == this) Ports::setMainScreen(nullptr);
}

// The strings are the keys looked up in the stored fields and must keep their spelling,
// "noEnoughTup" included. A member can be named differently, as guide_ is.
void GameUIMgr::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "beltLevelUpUI", beltLevelUpUI);
    eng::readRef(f, "uiTipPanel", uiTipPanel);
    eng::readRef(f, "uiTopPanel", uiTopPanel);
    eng::readRef(f, "loadingAdsPanel", loadingAdsPanel);
    eng::readRef(f, "DiamondAnimation", DiamondAnimation);
    eng::readRef(f, "MoneyAnimation", MoneyAnimation);
    eng::readRef(f, "profitAnimation", profitAnimation);
    eng::readRef(f, "noEnoughTup", noEnoughTup);
    f.read("openNewBeltEffectPre", openNewBeltEffectPre);
    eng::readRef(f, "uIOfflinePanel", uIOfflinePanel);
    eng::readRef(f, "uILevelUpPanel", uILevelUpPanel);
    eng::readRef(f, "eventUI", eventUI);
    eng::readRef(f, "uidashboard", uidashboard);
    eng::readRef(f, "commonTipUI", commonTipUI);
    eng::readRef(f, "subscribeBuffButton", subscribeBuffButton);
    eng::readRef(f, "subscribeBuffText", subscribeBuffText);
    eng::readRef(f, "vipItem", vipItem);
    eng::readRef(f, "pestUI", pestUI);
    eng::readRef(f, "uiShopPanel", uiShopPanel);
    eng::readRef(f, "uiAwardTipPanel", uiAwardTipPanel);
    eng::readRef(f, "guide", guide_);
    f.read("pestSprites", pestSprites);
    f.read("boostSprite", boostSprite);
}

void GameUIMgr::Awake() {
    inst = this;
    Ports::setMainScreen(this);
    bindVipBoostButton();
}

void GameUIMgr::Start() {
    bindVipBoostButton();
    startUp();
}

// Called from both Awake and Start, so a button that is not there the first time still gets its
// listener. m_vipBound prevents a second listener, with which one tap would spend two boosts.
void GameUIMgr::bindVipBoostButton() {
    if (m_vipBound) return;
    if (eng::ui::Button* b = subscribeBuffButton.get()) {
        b->onClick.addListener([this] { onVipBoostClick(); });
        m_vipBound = true;
    }
}

void GameUIMgr::OnDestroy() {
    // inst stays: callers test that the object behind it still lives.
    if (Ports::mainScreen() == this) Ports::setMainScreen(nullptr);
}

void GameUIMgr::startUp() {
    if (!eng::PlayerPrefs::HasKey("languageID")) openLanguageUI(true);

    // Players in the EU are asked before anything else; the earnings wait
    // for their answer. Without the platform there is nobody to ask.
    GameMgr* game = GameMgr::getInst();
    PlatformHelper* platform = PlatformHelper::getInst();
    const bool agreed = game && game->secretAgree;
    if (!platform || !platform->isEU() || agreed) {
        showOfflineEarn(true);
    } else {
        // The screen is passed as a parameter, not captured: parameters are copied into the
        // coroutine's frame, while captures stay in the lambda object, which is gone by the time
        // the wait ends.
        StartCoroutine([](GameUIMgr* self) -> eng::Routine {
            co_await eng::WaitForSeconds{0.1f};
            self->openSecret(true);
        }(this));
    }

    if (PestPanel* pests = pestUI.get()) pests->Init();
    // A saved countdown resumes here: this first tick takes its second at once.
    LoopDashboardTime();
    UpdateRandomBuffText();
}

eng::GameObject* GameUIMgr::createPanel(const char* path) {
    std::string why;
    // Loading first yields the reason for a failure, which goes to the log; callers get null and
    // have to cope with it.
    if (!eng::Prefabs::load(path, why)) {
        eng::log::info(std::string("main screen: no panel ") + path + " (" + why + ")");
        return nullptr;
    }
    return eng::Prefabs::Instantiate(path, &gameObject());
}

void GameUIMgr::openLanguageUI(bool isStart) {
    MyLanguageUI::open(&gameObject(), isStart);
}

void GameUIMgr::openSecret(bool isGameStart) {
    createConsentPanel(isGameStart);
}

void GameUIMgr::openDataMgr() {
    if (ConsentPanel* panel = createConsentPanel(false)) panel->showDataMgr();
}

ConsentPanel* GameUIMgr::createConsentPanel(bool isGameStart) {
    eng::GameObject* made = createPanel(kSecretPath);
    ConsentPanel* panel = made ? made->GetComponent<ConsentPanel>() : nullptr;
    if (!panel) {
        // Nobody can agree without the panel: the game goes on, unasked,
        // and the agreement stays unrecorded so the next start asks again.
        eng::log::error(std::string("main screen: ") + kSecretPath +
                        " has no consent panel; the player was not asked");
        if (isGameStart) showOfflineEarn(true);
        return nullptr;
    }
    // The answer may come much later, so neither the screen nor the panel can be assumed to exist
    // by then. The agreement is recorded even if the screen has gone.
    eng::Handle<GameUIMgr> self(this);
    eng::Handle<eng::GameObject> panelObject(made);
    panel->showStart([self, panelObject, isGameStart] {
        if (GameMgr* game = GameMgr::getInst()) game->secretAgree = true;
        // After the agreement: the earnings dialog sends its analytics.
        if (GameUIMgr* me = self.get(); me && isGameStart) me->showOfflineEarn(true);
        if (eng::GameObject* o = panelObject.get())
            if (auto* world = eng::World::current()) world->Destroy(*o);
    });
    return panel;
}

void GameUIMgr::openSetUI() {
    // A second tap that lands before the panel covers the button would
    // stack a second panel; one is enough.
    if (m_setPanel.get()) return;
    // The handle reads as empty once the panel is destroyed, which lets the button open a new one.
    m_setPanel = eng::Handle<eng::GameObject>(createPanel(kSetPath));
}

std::optional<int> GameUIMgr::offlineSecondsToPay(int offLineSecond, int offLineBuffSecond,
                                                  int limit) {
    // The simulator's goAway uses the same rule, so a change to it shifts both the real payout and
    // the simulated one.
    return OfflineAccounting::secondsToPay(offLineSecond, offLineBuffSecond, limit);
}

void GameUIMgr::showOfflineEarn(bool /*isGameStart*/) {
    GameMgr* game = GameMgr::getInst();
    if (!game) return;
    const ArchiveMgr* archives = ArchiveMgr::getInst();
    // Without an archive manager the largest int stands in as the limit, so in effect the time
    // away is not capped.
    const int limit = archives ? archives->MoneyOfflineLimiteTime : std::numeric_limits<int>::max();
    const std::optional<int> seconds =
        offlineSecondsToPay(game->offLineSecond, game->offLineBuffSecond, limit);
    if (!seconds) return;
    designEvent("OffLine_IsVIP_Appear");
    // In the log of --report, so a run shows what it offered for the time away.
    Ports::record("offlineEarnings(" + std::to_string(*seconds) + ")");
    isInOfflinePanel = true;
    openTip(TipType::offLineTip, {}, *seconds, "");
    // Cleared once handed to the dialog, so the same absence is not counted again by a later call.
    game->offLineSecond = 0;
    game->offLineBuffSecond = 0;
}

// Only the common tip dialog receives the callback; the level-up and offline panels get just the
// number, and a callback passed with those types is dropped. The text is not passed on for any
// type.
void GameUIMgr::openTip(TipType type, CommonWorkFlow::Callback<int> callBack, int tipInt,
                        const std::string& /*tipStr*/) {
    switch (type) {
    case TipType::lvUpTip:
        if (auto* p = uILevelUpPanel.get()) {
            show(p);
            p->OnShow(tipInt);
        }
        break;
    case TipType::offLineTip:
        if (auto* p = uIOfflinePanel.get()) {
            show(p);
            p->OnShow(tipInt);
        }
        break;
    default:
        if (auto* p = commonTipUI.get()) p->openTip(type, std::move(callBack), tipInt, "");
        break;
    }
}

// Looks at the common tip dialog only: an open offline or level-up panel does not count as a tip
// here.
bool GameUIMgr::havaTip() const {
    const EventTipDialog* p = commonTipUI.get();
    return p && p->gameObject().activeSelf();
}

void GameUIMgr::openBeltLevelUpUI(CommonWorkFlow::Callback<int> ation, int beltId) {
    if (auto* p = beltLevelUpUI.get()) {
        show(p);
        p->initUI(std::move(ation), beltId);
    }
}

void GameUIMgr::PlayDiamondAnimation(eng::Vec2 endposition, CommonWorkFlow::Callback<> callback) {
    playGather(DiamondAnimation.get(), endposition, std::move(callback));
}
void GameUIMgr::PlayMoneyAnimation(eng::Vec2 endposition, CommonWorkFlow::Callback<> callback) {
    playGather(MoneyAnimation.get(), endposition, std::move(callback));
}
void GameUIMgr::PlayProfitAnimation(eng::Vec2 endposition, CommonWorkFlow::Callback<> callback) {
    playGather(profitAnimation.get(), endposition, std::move(callback));
}

// ---- dashboard ----
void GameUIMgr::OpenDashboard(int index) {
    DashboardPanel* panel = uidashboard.get();
    // Zero closes the dashboard, any other index opens it. The window count and the guide change
    // only when the panel really changes state, so repeated calls in either direction leave the
    // count balanced.
    if (index != 0) {
        if (!panel) return;
        // Opened again while up, it is still one window.
        if (!panel->gameObject().activeSelf()) {
            setOpenWindowCount(m_openWindowCount + 1);
            showGuide(false);
            show(panel);
        }
        // Runs on each opening call, even when the window is already up.
        panel->InitNeedleState();
    } else {
        // Closing a panel that is not open must not unbalance the count.
        if (!panel || !panel->gameObject().activeSelf()) return;
        setOpenWindowCount(m_openWindowCount - 1);
        showGuide(true);
        panel->gameObject().SetActive(false);
    }
}

// Time adds up while the multiple is replaced. With 100 seconds left, a step of 60 makes 160, and
// the call to LoopDashboardTime takes one second at once, leaving 159.
void GameUIMgr::AddDashboardBuff() {
    const auto& table = Config::dashboardJSONDataList;
    // A refused table leaves the dashboard off (the start-up log says why).
    if (table.empty()) return;
    UiDashboardInfo& dash = Config::dashboardInfo;
    // A negative level must become 0 before the cast: as an unsigned number it would be huge and
    // pick the last row. Levels past the end of the table do use the last row.
    const std::size_t level = dash.mlevel < 0 ? 0 : static_cast<std::size_t>(dash.mlevel);
    const UiDashboardInfo& step = level < table.size() ? table[level] : table.back();
    dash.duration += step.duration;
    dash.multiple = step.multiple;
    LoopDashboardTime();
}

// Parts are not padded with zeros: 3725 seconds gives "1:2:5".
std::string GameUIMgr::dashboardTimeText(std::int64_t seconds) {
    const std::int64_t h = seconds / 3600;
    const std::int64_t m = seconds / 60 % 60;
    const std::int64_t s = seconds % 60;
    return std::to_string(h) + ":" + std::to_string(m) + ":" + std::to_string(s);
}

void GameUIMgr::LoopDashboardTime() {
    UiDashboardInfo& dash = Config::dashboardInfo;
    dash.duration -= 1;
    GameMgr* game = GameMgr::getInst();
    // Also reached at start-up when no countdown was saved: 0 becomes -1 and the whole record goes
    // back to its defaults, multiple and level included. The pending tick is cancelled with it.
    if (dash.duration <= 0) {
        dash = UiDashboardInfo{};
        if (game) game->mLogicScheduler.UnSchedule(kDashboardLoopKey);
        return;
    }
    dashboardTimeString = dashboardTimeText(dash.duration);
    // Without a game state there is no scheduler, so this call takes its one second and nothing
    // follows.
    if (!game) return;
    // The same key re-arms the pending tick, so a boost never starts a second loop.
    eng::Handle<GameUIMgr> self(this);
    game->mLogicScheduler.Schedule(
        [self] {
            if (GameUIMgr* me = self.get()) me->LoopDashboardTime();
        },
        1.0f, kDashboardLoopKey);
}

// ---- daily VIP boost ----
void GameUIMgr::UpdateRandomBuffText() {
    if (eng::GameObject* badge = vipItem.get(); badge && !badge->activeSelf())
        badge->SetActive(true);
    const EventBarPanel* bar = eventUI.get();
    const bool accelerating = bar && bar->superAccelerating();
    eng::ui::Button* button = subscribeBuffButton.get();
    eng::ui::Text* count = subscribeBuffText.get();
    // The button needs both a boost left and no super acceleration running. The appear event is
    // sent on each update that finds this so, not just when the button turns from hidden to
    // visible.
    if (Config::subscribedCount > 0 && !accelerating) {
        if (count) count->setText(std::to_string(Config::subscribedCount));
        if (button && !button->gameObject().activeSelf()) button->gameObject().SetActive(true);
        designEvent("VIPbuff_Appear");
    } else {
        if (count) count->setText("");
        if (button && button->gameObject().activeSelf()) button->gameObject().SetActive(false);
    }
}

void GameUIMgr::onVipBoostClick() {
    EventBarPanel* bar = eventUI.get();
    // A tap that races the button's hiding changes nothing: no boost left,
    // or one already running.
    if (Config::subscribedCount <= 0 || (bar && bar->superAccelerating())) return;
    Config::subscribedCount -= 1;
    if (GameMgr* game = GameMgr::getInst()) {
        game->vipAccelerateTime = GameDataUtils::getCurDayString();
        game->superAccelerateNum += 1;
    }
    if (bar) bar->setSuperAccelerate(kVipBoostSeconds);
    // Hidden directly, even if boosts remain; the next UpdateRandomBuffText decides whether it
    // comes back.
    if (eng::ui::Button* button = subscribeBuffButton.get()) button->gameObject().SetActive(false);
    designEvent("VIPbuff_Click");
}

// ---- rating prompt ----
bool GameUIMgr::mayAskForRating() {
    const GameMgr* game = GameMgr::getInst();
    // Five refusals still allow another prompt; the sixth ends it for good, as does a rating
    // already given.
    return game && !game->isEvaluate && game->rejectEvaluateNum <= 5;
}

void GameUIMgr::autoOpenEvaluateUI() {
    if (!mayAskForRating() || evaluatePanelUIClone.get()) return;
    // The game state is not null here, because mayAskForRating has just tested it. A request that
    // comes before enough play time is kept as a flag, which autoOpenEvaluateUIWait picks up
    // later.
    if (GameMgr::getInst()->playTime >= Config::startEvaluateTime)
        createEvaluate();
    else
        haveWaitEvaluateFlag = true;
}

void GameUIMgr::autoOpenEvaluateUIWait() {
    // The waiting request of every run is set before anyone asked, so it
    // must not bring the prompt back to a player who rated or refused it.
    if (!mayAskForRating()) {
        haveWaitEvaluateFlag = false;
        return;
    }
    if (haveWaitEvaluateFlag) createEvaluate();
}

// The last gate for both ways in: at most one prompt per run and one per day, and none without a
// network. The waiting flag is cleared before the checks, so a request they turn down is not tried
// again by itself.
void GameUIMgr::createEvaluate() {
    haveWaitEvaluateFlag = false;
    GameMgr* game = GameMgr::getInst();
    if (!game || evaluatePanelUIClone.get() || m_evaluateShownThisRun) return;
    const std::string today = GameDataUtils::getCurDayString();
    if (game->preAutoOpenEvaluateTime == today || GameController::NotNetWork()) return;
    eng::GameObject* made = createPanel(kEvaluatePath);
    // The run and day marks are set only after this point, so a panel that fails to load does not
    // use up the day's prompt.
    if (!made) return;
    evaluatePanelUIClone = eng::Handle<eng::GameObject>(made);
    m_evaluateShownThisRun = true;
    game->preAutoOpenEvaluateTime = today;
    // In the log of --report, so a scripted run shows when the prompt came.
    Ports::record("ratingPrompt()");
}

// The play timer's 120th and 600th seconds.
void GameUIMgr::haveWaitEvaluate() {
    autoOpenEvaluateUIWait();
}
void GameUIMgr::autoOpenEvaluate() {
    autoOpenEvaluateUI();
}

void GameUIMgr::showGuide(bool show) {
    if (Guide* g = guide_.get()) g->showHide(show);
}

// ---- MainScreenPort ----
void GameUIMgr::setOpenWindowCount(int count) {
    m_openWindowCount = count;
}

void GameUIMgr::openBeltLevelUpUI(std::function<void(int)> ation, int beltId) {
    // The explicit Callback selects the other overload; passing the std::function on as it is
    // would make this method call itself without end.
    openBeltLevelUpUI(CommonWorkFlow::Callback<int>(std::move(ation)), beltId);
}

void GameUIMgr::showLineUpgradeOffer(int beltId) {
    if (auto* p = uiTipPanel.get()) p->OnShow(gameEventType::none, beltId);
}

void GameUIMgr::createNewBeltEffect(int id) {
    // The effect becomes a child of the main screen. A prefab that cannot be created, or one
    // without the effect component, passes without an error.
    eng::GameObject* obj = eng::Prefabs::Instantiate(openNewBeltEffectPre, &gameObject());
    if (!obj) return;
    if (auto* effect = obj->GetComponent<NewBeltEffect>()) effect->init(id);
}

void GameUIMgr::PestIsCanOpen(int maxUnlockEngineID) {
    if (PestPanel* pests = pestUI.get()) pests->PestIsCanOpen(maxUnlockEngineID);
}

void GameUIMgr::OpenGetNewItem(int pestId) {
    // The sound plays whether or not there is a pest panel to show the item.
    MusicControl::play(soundType::dogEat);
    if (PestPanel* pests = pestUI.get()) pests->OpenGetNewItem(pestId);
}
