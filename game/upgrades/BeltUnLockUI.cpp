/*
 * Drives the view a locked line shows until it opens, either by the player's level or by watched
 * videos. init hands in the line's record, its Engine and the opening level, and updateUI then
 * repaints the view every half second while it is enabled. Both buttons end in openLine, which
 * marks the shared record unlocked and has BeltScroll rebuild the line, replacing this view. Code
 * that runs after a video or after that rebuild therefore works from handles, the record and local
 * copies.
 */
#include "game/upgrades/BeltUnLockUI.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/guide/Guide.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/Engine.h"
#include "game/lines/Mechanism.h"
#include "game/platform/PlatformHelper.h"
#include "game/ui/EventPanels.h"
#include "game/ui/GameUIMgr.h"

namespace {

// The EngineInfo state openLine writes; once it is set, both unlock methods return without doing
// anything.
constexpr int kUnlocked = 2;
constexpr float kRefresh = 0.5f;
// The first event offer follows the tutorial's line unlock this soon.
constexpr int kEventWait = 15;
// Where the level button sits with the video offer beside it, and alone.
constexpr eng::Vec2 kMoneyBtnBeside{-230.0f, 20.0f};
constexpr eng::Vec2 kMoneyBtnAlone{0.0f, 20.0f};
// The line's name sits under the level button.
constexpr float kNameBelow = -125.0f;

eng::ui::Text* textAt(eng::GameObject* root, const char* path) {
    eng::GameObject* o = root ? root->Find(path) : nullptr;
    return o ? o->GetComponent<eng::ui::Text>() : nullptr;
}

void grey(eng::GameObject* o, bool on) {
    LinePanelLook::greyImage(o, on);
}

// Keeps the text's own alpha, so the colours passed in change only the hue and not how transparent
// the text is.
void tint(eng::ui::Text* t, eng::Color c) {
    if (!t) return;
    c.a = t->color().a;
    t->setColor(c);
}

void setActive(eng::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

int playerLevel() {
    const GameMgr* gm = GameMgr::getInst();
    return gm ? gm->level : 0;
}

// Progression and plain design events go through the analytics door, as
// the rest of the game sends them; only the ad bridge takes a value.
void umengLevel(int state, int id) {
    Ports::analytics().umengLevel(state, id);
}

// A negative value means no value. A call with one, such as LineUnlock_Ads with 2, goes to the ad
// bridge; if there is no PlatformHelper, the name alone goes to analytics.
void designEvent(const std::string& name, int value = -1) {
    if (PlatformHelper* p = PlatformHelper::getInst(); p && value >= 0)
        p->GADesignEvent(name, value);
    else
        Ports::analytics().designEvent(name);
}

} // namespace

void BeltUnLockUI::Awake() {
    eng::GameObject& me = gameObject();
    if (eng::GameObject* b = me.Find("moneyBtn")) {
        moneyLockBtn = b->GetComponent<eng::ui::Button>();
        if (auto* button = moneyLockBtn.get())
            button->onClick.addListener([this] { unlockByLevel(); });
    }
    if (eng::GameObject* b = me.Find("adsBtn")) {
        adsBtn = b->GetComponent<eng::ui::Button>();
        adsTxt = textAt(b, "Text");
        if (auto* button = adsBtn.get()) button->onClick.addListener([this] { unlockByVideo(); });
    }
}

void BeltUnLockUI::OnEnable() {
    listenToLanguage(true);
    // Before init has given a line id there is nothing to refresh, and init starts the loop itself
    // if the view is already enabled. Whichever comes last starts it, and m_loop prevents a second
    // one.
    if (beltId > 0 && !m_loop) m_loop = StartCoroutine(refreshLoop());
}

void BeltUnLockUI::OnDisable() {
    listenToLanguage(false);
    m_loop = 0; // a component's coroutines end with it
}

void BeltUnLockUI::OnDestroy() {
    listenToLanguage(false);
}

// m_listening makes repeated calls harmless, so OnDisable followed by OnDestroy removes the
// callback once. Without a GameMgr the flag stays as it was and a later call can still do the
// work.
void BeltUnLockUI::listenToLanguage(bool on) {
    const CommonWorkFlow::Callback<std::string> me(this, &BeltUnLockUI::switchLanguage);
    GameMgr* gm = GameMgr::getInst();
    if (!gm || on == m_listening) return;
    if (on)
        gm->languageEvent += me;
    else
        gm->languageEvent -= me;
    m_listening = on;
}

// The fields are stored first because switchLanguage writes openLv and the line's name into the
// texts. Both buttons start inert and updateUI enables what is on offer; with a null record it
// returns at once and they stay inert.
void BeltUnLockUI::init(int id, std::shared_ptr<EngineInfo> i, Engine* line, int lv) {
    beltId = id;
    info = std::move(i);
    engine = line;
    openLv = lv;
    switchLanguage();
    if (auto* b = moneyLockBtn.get()) b->setInteractable(false);
    if (auto* b = adsBtn.get()) b->setInteractable(false);
    updateUI();
    if (isActiveAndEnabled() && !m_loop) m_loop = StartCoroutine(refreshLoop());
}

eng::Routine BeltUnLockUI::refreshLoop() {
    for (;;) {
        co_await eng::WaitForSeconds{kRefresh};
        updateUI();
    }
}

void BeltUnLockUI::switchLanguage(const std::string&) {
    const GameDataMgr* data = GameDataMgr::getInst();
    if (!data) return;
    eng::GameObject& me = gameObject();
    if (auto* t = textAt(&me, "moneyBtn/Text"))
        t->setText(data->getLanguageTxt(1) + " " + std::to_string(openLv));
    if (auto* t = textAt(&me, "Name"))
        t->setText(data->getLanguageTxt(EngineUI::lineNameTextId(beltId)));
    if (auto* t = textAt(&me, "unlock1")) t->setText(data->getLanguageTxt(62));
    if (auto* t = textAt(&me, "unlock2")) t->setText(data->getLanguageTxt(63));
}

void BeltUnLockUI::updateUI() {
    if (!info) return;
    eng::GameObject& me = gameObject();
    eng::GameObject* money = moneyLockBtn ? &moneyLockBtn->gameObject() : nullptr;
    eng::GameObject* ads = adsBtn ? &adsBtn->gameObject() : nullptr;
    eng::GameObject* labels[] = {me.Find("unlock1"), me.Find("unlock2")};
    const int level = playerLevel();
    const bool reached = level >= openLv;
    const bool videos = !reached && beltId != 2;

    setActive(ads, videos);
    for (eng::GameObject* l : labels)
        setActive(l, videos);
    // The name moves with the level button: beside a video offer it sits at x -230 and y 20 - 125
    // = -105, and alone at x 0 with the same y.
    const eng::Vec2 at = videos ? kMoneyBtnBeside : kMoneyBtnAlone;
    if (money)
        if (auto* rt = money->GetComponent<eng::ui::RectTransform>()) rt->setAnchoredPosition(at);
    if (eng::GameObject* name = me.Find("Name"))
        if (auto* rt = name->GetComponent<eng::ui::RectTransform>())
            rt->setAnchoredPosition({at.x, at.y + kNameBelow});

    if (auto* b = moneyLockBtn.get()) b->setInteractable(reached);
    // Reached on every refresh; pointAtUnlock itself returns while a pointer is up or the tutorial
    // is finished.
    if (reached && beltId == 2) pointAtUnlock();
    LinePanelLook::greyText(textAt(money, "Text"), !reached);
    grey(money, !reached);
    grey(money ? money->Find("icon") : nullptr, !reached);
    // The video button is hidden in this case and is made inert as well, and the video texts below
    // need no update.
    if (!videos) {
        if (auto* b = adsBtn.get()) b->setInteractable(false);
        return;
    }

    const bool ready = LineVideo::ready();
    if (auto* b = adsBtn.get()) b->setInteractable(ready);
    tint(adsTxt.get(),
         ready ? eng::Color{0.29f, 0.16f, 0.07f} : eng::Color{0.278f, 0.306f, 0.314f});
    for (eng::GameObject* part : {ads, ads->Find("icon"), ads->Find("adsIcon")})
        grey(part, !ready);
    needAdsNum = level <= openLv - 2 ? 2 : 1;
    if (auto* t = adsTxt.get())
        t->setText(std::to_string(info->unlockAdsNum) + "/" + std::to_string(needAdsNum));
}

void BeltUnLockUI::pointAtUnlock() {
    Guide* guide = Guide::find();
    const GameMgr* gm = GameMgr::getInst();
    // A finished tutorial is not taken back to its last steps.
    if (!guide || !gm || guide->isGuiding() || Guide::finished(gm->guideIndex)) return;
    // On the line rather than this view: the view goes when the line opens.
    eng::Transform* parent = transform().parent();
    eng::Transform* line = parent ? parent->parent() : nullptr;
    guide->createGuide(Guide::kStepUnlock, line ? line : parent);
}

// Tests the level again instead of relying on the button's state, which may be up to one refresh
// old.
void BeltUnLockUI::unlockByLevel() {
    if (!info || info->state == kUnlocked || playerLevel() < openLv) return;
    openLine();
}

void BeltUnLockUI::unlockByVideo() {
    // Sent before the checks, so taps that lead to no video are counted too.
    designEvent("LineUnlock_Click");
    if (!info || info->state == kUnlocked || beltId == 2 || !LineVideo::ready()) return;
    eng::Handle<BeltUnLockUI> self(this);
    // The callback shares ownership of the record, so the count has somewhere to go even after the
    // view is destroyed.
    std::shared_ptr<EngineInfo> record = info;
    LineVideo::show([self, record] {
        // The record counts the video even if the view went in the meantime.
        ++record->unlockAdsNum;
        BeltUnLockUI* me = self.get();
        // The state test covers a line that was opened by level while the video played: the video
        // is still counted, but the line is not opened a second time.
        if (me && record->state != kUnlocked && record->unlockAdsNum >= me->openLv - playerLevel())
            me->openLine();
        designEvent("LineUnlock_Ads", 2);
    });
}

void BeltUnLockUI::openLine() {
    // Copied to a local because the rebuild below replaces this view, and the steps after it still
    // need the id.
    const int id = beltId;
    info->state = kUnlocked;
    umengLevel(1, id - 1);
    umengLevel(2, id);
    if (id == 6 || id == 12 || id == 20)
        if (PlatformHelper* p = PlatformHelper::getInst())
            p->faceBookEvent("{\"type\":unlock,\"line\":" + std::to_string(id) + "}", 0.0f);
    // Rebuilds the line, which replaces this view by the line's controls.
    eng::Handle<Engine> line = engine;
    if (BeltScroll* lines = BeltScroll::getInst()) lines->unlockEngine(id, openLv);
    if (Guide* guide = Guide::find(); id == 2 && guide && guide->isGuiding()) {
        guide->removeGuide();
        if (GameUIMgr* screen = GameUIMgr::getInst())
            if (EventBarPanel* events = screen->eventUI.get()) events->startEventTime(kEventWait);
        designEvent("Guide_Unlock");
    } else if (id == 5 || id == 12) {
        if (MainScreenPort* screen = Ports::mainScreen()) screen->autoOpenEvaluate();
    }
    // The handle was taken before the rebuild and is asked again here, so a line that did not
    // survive it is skipped. The machine is looked up only now, after the rebuild.
    if (Engine* e = line.get())
        if (BeltEngine* belt = e->out())
            if (Mechanism* machine = belt->cream()) machine->upGrade();
}
