/*
 * Runs the timed event offers on the main screen, the tiles of the buffs in force, the super
 * acceleration and the small dashboard gauge. A wait coroutine picks an event, the offer button
 * shows with a bar that runs down, and the end of that bar starts the next wait. A click leads, at
 * times through a rewarded video, to the offers panel, which can hand the award back through the
 * hooks set in Start. addEventAward then applies the effect, and removeBuffItem ends the ones that
 * have a tile. The gauge is separate: it reads Config::dashboardInfo on each frame.
 */
#include "game/events/EventUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/LogicScheduler.h"
#include "game/data/GameDataMgr.h"
#include "game/data/Localization.h"
#include "game/effects/PostEffects.h"
#include "game/events/BuffItem.h"
#include "game/framework/BaseUI.h"
#include "game/guide/Guide.h"
#include "game/lines/BeltScroll.h"
#include "game/platform/MusicControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/UITipPanel.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTextPrice = 59;
constexpr int kTextShop = 143;
constexpr int kTutorialWait = 15;
constexpr int kOfferLevel = 5;
constexpr float kRestoreDelay = 0.5f;
constexpr float kDashboardFirstCheck = 0.5f;
constexpr eng::Vec2 kTileOrigin{34.0f, 17.0f};
constexpr float kTileStep = 221.0f;

PlatformHelper* platform() {
    return PlatformHelper::getInst();
}

void buffEvent(gameEventType type, int state) {
    if (auto* p = platform()) p->GABuffEvent(type, state);
}

std::string tableText(int id) {
    const GameDataMgr* data = GameDataMgr::getInst();
    return data ? data->getLanguageTxt(id) : std::string();
}

// The multiple as the table's ladder writes it: 1.5, 2, 2.25.
std::string multipleText(float m) {
    char buf[32];
    // %.7g drops trailing zeros, so 2.0 prints as 2, and its seven digits hide float noise: 1.1f,
    // stored as about 1.10000002, prints as 1.1.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(m));
    return buf;
}

// The event step of the tutorial: the first offer, pointed at.
Guide* eventStep() {
    const GameMgr* game = GameMgr::getInst();
    if (!game || game->guideIndex != Guide::kStepUnlock) return nullptr;
    return Guide::find();
}
bool tutorialStepShowing() {
    const Guide* guide = eventStep();
    return guide && guide->isGuiding();
}
void removeTutorialStep() {
    if (Guide* guide = eventStep()) guide->removeGuide();
}

// The offered event's picture: the sale boost is never offered, so it has
// none of its own.
std::string eventIcon(gameEventType type) {
    const int t = static_cast<int>(type);
    return t >= 1 && t <= 5 ? BuffItem::iconFor(t) : std::string("emoji");
}

// The factory-wide changes, on every line and both belts.
void setAcceleratedSpeeds(BeltScroll& bs) {
    bs.setTmpSpeed(Config::virusAccelerate_SpeedScale, Config::gearSpeed, Config::createIceSpeed,
                   Config::bottomMoveSpeed, 0, true);
}

} // namespace

EventUI::~EventUI() {
    if (inst == this) inst = nullptr;
}

void EventUI::Deserialize(eng::FieldReader& f) {
    // gapStartEventTime is the wait before the first offer once the tutorial is finished, and
    // gapEventTime the wait between later ones, both in seconds. waitEventTime is overwritten by
    // each restartTimer.
    f.read("waitEventTime", waitEventTime);
    f.read("gapEventTime", gapEventTime);
    f.read("gapStartEventTime", gapStartEventTime);
    f.read("buffItemTr", buffItemTr);
    eng::readRef(f, "eventBuffTrLst", eventBuffTrLst);
}

void EventUI::Awake() {
    inst = this;
    bind();
}

void EventUI::bind() {
    // A second pass would add the click listeners again, and each click would then run twice.
    if (m_bound) return;
    m_bound = true;
    eng::GameObject& root = gameObject();
    using dialog_parts::find;
    using dialog_parts::findObject;
    m_eventBtn = findObject(root, "eventBtn");
    if (m_eventBtn) {
        m_eventBar = find<eng::ui::Image>(*m_eventBtn, "eventBar");
        m_eventIcon = find<eng::ui::Image>(*m_eventBtn, "buffIcon");
        m_videoBadge = findObject(*m_eventBtn, "Image");
        if (auto* b = find<eng::ui::Button>(*m_eventBtn, ""))
            b->onClick.addListener([this] { onEventClick(); });
        m_eventBtn->SetActive(false);
    }
    m_window1 = findObject(root, "Dashboard/Window1");
    m_window2 = findObject(root, "Dashboard/Window2");
    if (m_window1) m_window1Text = find<eng::ui::Text>(*m_window1, "Text");
    if (m_window2) {
        m_window2Text = find<eng::ui::Text>(*m_window2, "Text");
        m_window2Time = find<eng::ui::Text>(*m_window2, "status0/Text");
    }
    m_needle = findObject(root, "Dashboard/BG/NeedleParent");
    if (m_needle) m_needleAnimation = find<eng::Animator>(*m_needle, "Needle");
    m_dashboardBtn = findObject(root, "DashboardBtn");
    if (m_dashboardBtn) {
        if (auto* b = find<eng::ui::Button>(*m_dashboardBtn, ""))
            b->onClick.addListener([this] { onDashboardClick(); });
        m_dashboardBtn->SetActive(false);
    }
    if (eng::GameObject* shop = findObject(root, "ShopBtn")) {
        m_shopText = find<eng::ui::Text>(*shop, "Text");
        if (auto* b = find<eng::ui::Button>(*shop, ""))
            b->onClick.addListener([this] {
                if (onShopClick) onShopClick();
            });
    }
}

void EventUI::Start() {
    if (auto* event = Localization::languageEvent())
        *event += CommonWorkFlow::Callback<std::string>(this, &EventUI::UpdateText);
    UpdateText();
    if (GameUIMgr* main = dialog_parts::mainScreen())
        if (UITipPanel* offers = main->uiTipPanel.get()) {
            // The offers panel calls back into this bar through these two hooks. They capture
            // this, so OnDestroy has to empty them before the bar goes.
            offers->addEventAward = [this](gameEventType type, std::shared_ptr<EventBuffInfo> info,
                                           bool isStart) {
                addEventAward(type, std::move(info), isStart);
            };
            offers->BuffEventListener = [this] { BuffEventListener(); };
        }
    if (GameMgr* game = GameMgr::getInst()) {
        // At any other tutorial step no wait begins here, and the offer cycle stays idle until
        // startEventTime or createEvent is called.
        if (game->guideIndex == Guide::kFinished)
            startEventTime(gapStartEventTime);
        else if (game->guideIndex == Guide::kStepUnlock)
            startEventTime(kTutorialWait);
        game->mLogicScheduler.Schedule([this] { LoopShowDashboard(); }, kDashboardFirstCheck,
                                       kDashboardLoopKey);
    }
    Invoke([this] { initDelay(); }, kRestoreDelay);
}

void EventUI::OnDestroy() {
    if (auto* event = Localization::languageEvent())
        *event -= CommonWorkFlow::Callback<std::string>(this, &EventUI::UpdateText);
    // The scheduler belongs to the game and not to this bar, so a pending LoopShowDashboard, which
    // captures this, has to be cancelled by its key.
    if (auto* s = dialog_parts::scheduler()) s->UnSchedule(kDashboardLoopKey);
    if (GameUIMgr* main = dialog_parts::mainScreen())
        if (UITipPanel* offers = main->uiTipPanel.get()) {
            offers->addEventAward = nullptr;
            offers->BuffEventListener = nullptr;
        }
    m_offerBar.kill();
    m_superEnd.kill();
    if (inst == this) inst = nullptr;
}

void EventUI::UpdateText(const std::string&) {
    dialog_parts::setTableText(m_shopText, kTextShop);
    m_gaugeKnown = false; // the gauge's caption is rewritten on the next frame
}

// ---- the offer cycle ----

void EventUI::startEventTime(int waitTime) {
    restartTimer(waitTime);
}

void EventUI::restartTimer(int wait) {
    waitEventTime = wait;
    // Only one wait runs at a time: a new one replaces the pending one, whose offer then never
    // comes.
    if (m_timer) StopCoroutine(m_timer);
    m_timer = StartCoroutine(eventTimer());
}

eng::Routine EventUI::eventTimer() {
    co_await eng::WaitForSeconds{static_cast<float>(waitEventTime)};
    // The handle is cleared first, because restartTimer below would otherwise stop the very
    // coroutine that is calling it.
    m_timer = {};
    GameMgr* game = GameMgr::getInst();
    // Below level 5, or during super acceleration, nothing is offered and the check comes round
    // again after gapEventTime seconds.
    if (!game || game->level < kOfferLevel || isSupperAccelerate) {
        restartTimer(gapEventTime);
        co_return;
    }
    gameEventType type = gameEventType::superAccelerate;
    // In the tutorial's unlock step the offer is fixed to superAccelerate. At other steps a 1 or a
    // 2 is drawn again: the draws 2, 1, 4 end at 4.
    if (game->guideIndex != Guide::kStepUnlock) {
        int draw = 0;
        do {
            draw = eng::Random::Range(1, 6);
        } while (draw == 1 || draw == 2);
        type = static_cast<gameEventType>(draw);
    }
    createEvent(type);
}

void EventUI::createEvent(gameEventType type) {
    curEventType = type;
    showEventBar();
}

void EventUI::showEventBar() {
    GameMgr* game = GameMgr::getInst();
    GameUIMgr* main = dialog_parts::mainScreen();
    eng::ui::Button* vipBoost = main ? main->subscribeBuffButton.get() : nullptr;
    const bool vipBoostShown = vipBoost && vipBoost->gameObject().activeInHierarchy();
    // Without a video two offers may be taken; with useBuffNum at 2 the third waits until a video
    // is ready.
    const bool noVideoAfterTwo = !RewardedVideo::ready() && game && game->useBuffNum >= 2;
    // Any one of these only puts the offer off: the wait starts over, and the next round picks an
    // event afresh.
    if (!game || !m_eventBtn || vipBoostShown || isSupperAccelerate ||
        Config::subscribedCount > 0 || noVideoAfterTwo) {
        restartTimer(gapEventTime);
        return;
    }
    if (m_eventIcon) m_eventIcon->setSprite("Icon/" + eventIcon(curEventType));
    m_eventBtn->SetActive(true);
    dialog_parts::show(m_videoBadge, showAdsEventBar());
    if (m_eventBar) m_eventBar->setFillAmount(1.0f);
    // isGuiding keeps a step already showing from being created twice. isInGuide is set to false
    // afterwards, and LoopShowDashboard reads it to decide whether the dashboard button may
    // appear.
    if (Guide* guide = eventStep(); guide && !guide->isGuiding()) {
        guide->createGuide(Guide::kStepEvent, &m_eventBtn->transform());
        Config::isInGuide = false;
    }
    // A countdown left from an earlier offer would empty the same bar and, at its end, hide this
    // new offer.
    m_offerBar.kill();
    eng::ui::Image* bar = m_eventBar;
    auto value = std::make_shared<float>(1.0f);
    m_offerBar = eng::Tween::to([value] { return *value; }, [value](float v) { *value = v; }, 0.0f,
                                kOfferSeconds)
                     .from(1.0f)
                     .unscaled()
                     .link(*this)
                     .onUpdate([bar, value] {
                         if (bar) bar->setFillAmount(*value);
                     })
                     .onComplete([this] {
                         // Untouched, the step is dropped, not done: the
                         // next offer points again.
                         if (Guide* guide = eventStep(); guide && guide->isGuiding())
                             guide->clear();
                         if (m_eventBtn) m_eventBtn->SetActive(false);
                         restartTimer(gapEventTime);
                     });
    // Reported only once the offer is on screen, so one put off above sends nothing. The states
    // sent are 0 for shown, 1 for clicked and 3 after the video.
    buffEvent(curEventType, 0);
}

bool EventUI::havaNoUseBuff() const {
    return m_eventBtn && m_eventBtn->activeSelf();
}

bool EventUI::showAdsEventBar() const {
    const GameMgr* game = GameMgr::getInst();
    // Up to an engine ID of 3 an offer needs no video; from 4 on it plays one if one is ready, and
    // the badge on the button shows.
    return game && game->maxUnlockEngineID > 3;
}

void EventUI::onEventClick() {
    buffEvent(curEventType, 1);
    GameMgr* game = GameMgr::getInst();
    if (tutorialStepShowing()) {
        removeTutorialStep();
        if (auto* p = platform()) {
            p->faceBookEvent("{\"type\":trutorial,\"success\":" + std::to_string(1) + "}", 1.0f);
            p->GADesignEvent("Guide_Buff");
        }
    }
    if (auto* p = platform()) p->umengEventByName("buffClick");
    // Only the button is hidden. The countdown in m_offerBar runs on, and its end starts the wait
    // for the next offer, so a taken offer and an ignored one follow the same schedule.
    if (m_eventBtn) m_eventBtn->SetActive(false);
    // The statue skips the offers panel and the video and is granted at once, so useBuffNum is
    // raised here; on the other path BuffEventListener raises it.
    if (curEventType == gameEventType::mysteriousStatue) {
        addEventAward(gameEventType::mysteriousStatue,
                      game ? game->createBuff(gameEventType::mysteriousStatue) : nullptr, false);
        if (game) game->useBuffNum += 1;
    } else {
        BuffEventListener();
    }
}

void EventUI::BuffEventListener() {
    GameUIMgr* main = dialog_parts::mainScreen();
    UITipPanel* offers = main ? main->uiTipPanel.get() : nullptr;
    // With no video ready the panel opens straight away, even where a video would be due. The
    // offers panel can call this method too, through its hook.
    if (showAdsEventBar() && RewardedVideo::ready()) {
        const gameEventType type = curEventType;
        // The video may end after the main screen is gone.
        RewardedVideo::show([type] {
            buffEvent(type, 3);
            GameUIMgr* m = dialog_parts::mainScreen();
            UITipPanel* o = m ? m->uiTipPanel.get() : nullptr;
            if (EventUI* self = getInst(); self && o) o->OnShow(self->curEventType, -1);
        });
    } else if (offers) {
        offers->OnShow(curEventType, -1);
    }
    if (GameMgr* game = GameMgr::getInst()) {
        // Counted when the offer is taken up, not when a video ends; showEventBar compares this
        // number with 2.
        game->useBuffNum += 1;
        removeTutorialStep();
    }
}

// ---- awards and buffs ----

void EventUI::addEventAward(gameEventType type, std::shared_ptr<EventBuffInfo> info, bool isStart) {
    GameMgr* game = GameMgr::getInst();
    // isStart marks a record restored by initDelay: its effect is applied again, but it is not
    // counted a second time.
    if (!isStart && game) game->addBuffNum(type);
    BeltScroll* bs = BeltScroll::getInst();
    switch (type) {
    case gameEventType::virusAccelerate:
        createBuffItem(info);
        if (bs) setAcceleratedSpeeds(*bs);
        break;
    case gameEventType::productivityAccelerate:
        createBuffItem(info);
        if (bs) bs->setProductivityScale(Config::productivityAccelerate_speedScale, 0);
        break;
    case gameEventType::mysteriousGift:
        createBuffItem(info);
        if (bs) bs->havaGiffBuff = true;
        break;
    case gameEventType::superAccelerate:
        // No tile is made here and info is left unused; the end is timed by m_superEnd instead of
        // a BuffItem. The statue below makes no tile either and only opens its tip.
        setSuperAccelerate(static_cast<float>(Config::superAccelerate_time));
        break;
    case gameEventType::mysteriousStatue:
        if (GameUIMgr* main = dialog_parts::mainScreen())
            main->openTip(
                TipType::eventStatueTip,
                [](int state) {
                    if (state == 5) dialog_parts::designEvent("OffLine_IsVIP_Click");
                },
                Config::mysteriousStatue_awardTime, "");
        break;
    case gameEventType::ads:
        createBuffItem(info);
        if (bs) bs->setSellPriceScale(static_cast<float>(Config::bottomAds_priceScale), 0, true);
        break;
    default:
        break;
    }
}

void EventUI::createBuffItem(const std::shared_ptr<EventBuffInfo>& info) {
    if (!info) return;
    eng::GameObject* parent = eventBuffTrLst.get();
    eng::GameObject* tile = eng::Prefabs::Instantiate(buffItemTr, parent ? parent : &gameObject());
    BuffItem* item = tile ? tile->GetComponent<BuffItem>() : nullptr;
    if (!item) {
        eng::log::warn("event bar: the tile template " + buffItemTr + " has no BuffItem");
        // The tile is destroyed, as nothing in buffLstTr would ever lay it out or remove it.
        if (tile) eng::World::current()->Destroy(*tile);
        return;
    }
    item->init(info);
    buffLstTr.push_back(item);
    layoutTiles();
}

void EventUI::updateBuffItem(const std::shared_ptr<EventBuffInfo>& info) {
    // Tiles are matched by the record's identity, not its type, so a caller must change the shared
    // record in place and pass that same pointer, as EventBtnAds does for a top-up. A different
    // pointer gets a new tile.
    for (BuffItem* item : buffLstTr)
        if (item->record() == info) {
            item->updateUI();
            return;
        }
    createBuffItem(info);
}

void EventUI::removeBuffItem(BuffItem& item) {
    const std::shared_ptr<EventBuffInfo> info = item.record();
    BeltScroll* bs = BeltScroll::getInst();
    if (info && bs) switch (info->type) {
        case gameEventType::virusAccelerate:
            bs->stopTmpSpeed(0, true);
            break;
        case gameEventType::productivityAccelerate:
            bs->setProductivityScale(0.0f, 0);
            break;
        case gameEventType::mysteriousGift:
            bs->havaGiffBuff = false;
            break;
        case gameEventType::ads:
            // Unlike productivity, which is ended with 0, the price is ended with the reciprocal
            // of its boost: 0.5 after a doubling. It has to stay in step with
            // Config::bottomAds_priceScale.
            bs->setSellPriceScale(0.5f, 0, true);
            break;
        default:
            break;
        }
    // Taken out of the list before Destroy, so layoutTiles below never touches the tile being
    // destroyed.
    buffLstTr.erase(std::remove(buffLstTr.begin(), buffLstTr.end(), &item), buffLstTr.end());
    if (GameMgr* game = GameMgr::getInst()) game->removeBuff(info);
    if (auto* w = eng::World::current()) w->Destroy(item.gameObject());
    layoutTiles();
}

// New tiles are laid out like the ones left after a removal, so they never
// overlap whatever the order of events.
void EventUI::layoutTiles() {
    // The first tile sits at y 17, the second at 238 and the third at 459. When the first is
    // removed, the other two move to 17 and 238.
    for (std::size_t i = 0; i < buffLstTr.size(); ++i)
        if (auto* rt = buffLstTr[i]->GetComponent<eng::ui::RectTransform>())
            rt->setAnchoredPosition(
                {kTileOrigin.x, kTileOrigin.y + kTileStep * static_cast<float>(i)});
}

void EventUI::initDelay() {
    GameMgr* game = GameMgr::getInst();
    if (!game || !game->buffLst) return;
    // A copy: a record that ends while its tile is made must not shift the walk.
    const BuffList saved = *game->buffLst;
    for (const auto& record : saved) {
        // One claimed in the first half second already runs.
        const bool running = std::any_of(buffLstTr.begin(), buffLstTr.end(),
                                         [&](const BuffItem* t) { return t->record() == record; });
        // Restoring goes through addEventAward, so a record with a tile gets back both that tile
        // and its effect on the belts.
        if (record && !running) addEventAward(record->type, record, true);
    }
}

// ---- super acceleration ----

void EventUI::switchEffects(bool on) {
    eng::World* w = eng::World::current();
    eng::GameObject* camera = w ? w->Find("FactoryCamera") : nullptr;
    if (!camera) return;
    if (auto* bloom = camera->GetComponent<BloomEffect>()) bloom->setEnabled(on);
    if (auto* blur = camera->GetComponent<RadialBlurEffect2>()) blur->setEnabled(on);
}

void EventUI::setSuperAccelerate(float seconds) {
    MusicControl::play(soundType::thunder);
    switchEffects(true);
    // While this is set, eventTimer and showEventBar put offers off, so a second super
    // acceleration is not offered on top of this one.
    isSupperAccelerate = true;
    if (BeltScroll* bs = BeltScroll::getInst()) {
        bs->setProductivityScale(Config::superAccelerate_productScale, 0);
        bs->setSellPriceScale(static_cast<float>(Config::supperAccelerate_PriceScale), 0, true);
        setAcceleratedSpeeds(*bs);
    }
    m_superEnd = eng::Sequence::create();
    m_superEnd.appendInterval(seconds).appendCallback([this] { endSuperAccelerate(); });
    m_superEnd.link(*this);
}

void EventUI::endSuperAccelerate() {
    switchEffects(false);
    isSupperAccelerate = false;
    GameUIMgr* main = dialog_parts::mainScreen();
    if (main) main->UpdateRandomBuffText();
    if (BeltScroll* bs = BeltScroll::getInst()) {
        bs->setProductivityScale(0.0f, 0);
        bs->stopTmpSpeed(0, true);
        // One third is the reciprocal of a tripled price, the counterpart of the factor passed in
        // setSuperAccelerate.
        bs->setSellPriceScale(1.0f / 3.0f, 0, true);
    }
    const GameMgr* game = GameMgr::getInst();
    // The evaluation screen opens after the 3rd, 6th and 9th super acceleration and so on. The
    // test for more than 0 is needed because 0 % 3 is 0 too.
    if (main && game && game->superAccelerateNum > 0 && game->superAccelerateNum % 3 == 0)
        main->autoOpenEvaluateUI();
}

// ---- the dashboard gauge and button ----

void EventUI::LoopShowDashboard() {
    // Once the button shows, no further run is booked and the loop ends.
    if (!m_dashboardBtn || m_dashboardBtn->activeSelf()) return;
    GameMgr* game = GameMgr::getInst();
    GameUIMgr* main = dialog_parts::mainScreen();
    const bool offlineOpen = main && main->isInOfflinePanel;
    // A tutorial in progress holds the button back only up to engine ID 2; from 3 on just the
    // offline panel does.
    if (game && !offlineOpen && (!Config::isInGuide || game->maxUnlockEngineID > 2)) {
        m_dashboardBtn->SetActive(true);
        CommonWorkFlow::BaseUI::playAtion(m_dashboardBtn->transform());
        return;
    }
    if (game)
        game->mLogicScheduler.Schedule([this] { LoopShowDashboard(); }, 1.0f, kDashboardLoopKey);
}

void EventUI::onDashboardClick() {
    dialog_parts::designEvent("PricePanel_Click");
    dialog_parts::designEvent("PricePanel_Appear");
    if (GameUIMgr* main = dialog_parts::mainScreen()) main->OpenDashboard(1);
}

void EventUI::Update() {
    updateGauge();
}

void EventUI::updateGauge() {
    const UiDashboardInfo& d = Config::dashboardInfo;
    const bool running = d.duration > 0;
    // The wobble plays when the gauge changes, not on every frame, where
    // it would start over each time and never show.
    const bool changed = !m_gaugeKnown || running != m_gaugeRunning || d.mlevel != m_gaugeLevel;
    if (changed && m_needleAnimation) {
        const char* state = running ? "Needle" : "ui_Needle";
        if (m_needleAnimation->hasState(state)) m_needleAnimation->Play(state);
    }
    m_gaugeLevel = d.mlevel;
    // The running window is written on each frame, since its time text counts down; the idle one
    // only on the change to it or after a language change.
    if (running) {
        dialog_parts::show(m_window1, false);
        dialog_parts::show(m_window2, true);
        dialog_parts::setText(m_window2Text,
                              tableText(kTextPrice) + "x" + multipleText(d.multiple));
        if (GameUIMgr* main = dialog_parts::mainScreen())
            dialog_parts::setText(m_window2Time, main->dashboardTimeString);
    } else if (!m_gaugeKnown || m_gaugeRunning) {
        dialog_parts::show(m_window2, false);
        dialog_parts::show(m_window1, true);
        dialog_parts::setTableText(m_window1Text, kTextPrice);
    }
    m_gaugeRunning = running;
    m_gaugeKnown = true;
    if (m_needle) {
        const int entries = static_cast<int>(Config::dashboardJSONDataList.size());
        const int last =
            std::min(static_cast<int>(needleAngleArrays.size()), std::max(entries, 1)) - 1;
        // The level is held within both the table and the angles. With 3 table entries and at
        // least 3 angles, last is 2 and level 7 uses index 2; an empty table counts as one entry,
        // giving index 0.
        const int at = std::clamp(d.mlevel, 0, last);
        m_needle->transform().setLocalRotation(needleAngleArrays[static_cast<std::size_t>(at)]);
    }
}
