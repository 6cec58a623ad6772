#include "game/lines/EngineUI.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/framework/Adaptation.h"
#include "game/guide/Guide.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/Engine.h"
#include "game/lines/Mechanism.h"
#include "game/lines/Pai.h"
#include "game/platform/PlatformHelper.h"

#include <algorithm>

// ============================================================================
// rewarded videos
// ============================================================================

namespace LineVideo {
namespace {
StandIn& standIn() {
    static StandIn s;
    return s;
}
} // namespace

bool ready() {
    if (standIn().ready) return standIn().ready();
    PlatformHelper* p = PlatformHelper::getInst();
    return p && p->jhIsReady(2);
}

void show(CommonWorkFlow::Callback<> isFinish) {
    if (standIn().show) return standIn().show(std::move(isFinish));
    if (PlatformHelper* p = PlatformHelper::getInst()) p->jhShow(2, std::move(isFinish));
}

void setStandIn(StandIn s) {
    standIn() = std::move(s);
}

bool rebirthOn() {
    const PlatformHelper* p = PlatformHelper::getInst();
    return p && p->havaRebirth;
}

bool specialVersion() {
    const PlatformHelper* p = PlatformHelper::getInst();
    return p && p->isSpecialVersion;
}
} // namespace LineVideo

namespace LinePanelLook {

namespace {
// The kit sprite of the other state, or "" when the sprite has none.
std::string otherState(const std::string& name, bool grey) {
    const std::string from = grey ? "_normal" : "_disabled";
    const std::string to = grey ? "_disabled" : "_normal";
    if (name.size() < from.size() ||
        name.compare(name.size() - from.size(), from.size(), from) != 0)
        return {};
    std::string other = name.substr(0, name.size() - from.size()) + to;
    if (other.find('/') == std::string::npos) other = "UITextureGroups/" + other;
    return other;
}
} // namespace

void greyImage(eng::GameObject* o, bool grey) {
    eng::ui::Image* image = o ? o->GetComponent<eng::ui::Image>() : nullptr;
    if (!image) return;
    if (const eng::Sprite* sprite = image->sprite()) {
        const std::string swapped = otherState(sprite->name, grey);
        if (!swapped.empty()) {
            image->setSprite(swapped);
            if (image->sprite()) return;
            image->setSprite(sprite); // no such sprite: the shader does it
        } else if (!otherState(sprite->name, !grey).empty()) {
            return; // already in the wanted state
        }
    }
    if (grey)
        CommonWorkFlow::ImageGrey::OnImageGrey(image);
    else
        image->setMaterial(nullptr);
}

void greyText(eng::ui::Text* t, bool grey) {
    if (!t) return;
    eng::Color c = t->color();
    const float v = grey ? EngineUI::kGrey : 1.0f;
    c.r = c.g = c.b = v;
    t->setColor(c);
    t->outlineColor.a = grey ? 0.0f : 1.0f;
}

} // namespace LinePanelLook

// ============================================================================
// the panel
// ============================================================================

namespace {

constexpr int kUnlocked = 2;
constexpr int kMaxLv = 100;

void setActive(eng::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}
void setActive(const eng::ObjectRef<eng::GameObject>& ref, bool on) {
    setActive(ref.get(), on);
}

eng::ui::Text* textOf(eng::GameObject* o) {
    return o ? o->GetComponent<eng::ui::Text>() : nullptr;
}
eng::ui::Text* childText(eng::GameObject* o, const char* path) {
    return o ? textOf(o->Find(path)) : nullptr;
}

void setText(eng::ui::Text* t, const std::string& text) {
    if (t) t->setText(text);
}
void setText(const eng::ObjectRef<eng::GameObject>& ref, const std::string& text) {
    setText(textOf(ref.get()), text);
}

void setTextGrey(eng::ui::Text* t, bool grey) {
    LinePanelLook::greyText(t, grey);
}
void setImageGrey(eng::GameObject* o, bool grey) {
    LinePanelLook::greyImage(o, grey);
}

// Plain design events go through the analytics door, as the rest of the
// game sends them; only the ad bridge takes a value.
void designEvent(const std::string& name, int value = -1) {
    if (PlatformHelper* p = PlatformHelper::getInst(); p && value >= 0)
        p->GADesignEvent(name, value);
    else
        Ports::analytics().designEvent(name);
}

// An unset reference falls back to the child of the conventional name.
void fallBack(eng::ObjectRef<eng::GameObject>& ref, eng::GameObject& root, const char* path) {
    if (!ref.isSet()) ref.set(root.Find(path));
}
void fallBack(eng::ObjectRef<Pai>& ref, eng::GameObject& root, const char* path) {
    if (ref.isSet()) return;
    if (eng::GameObject* o = root.Find(path)) ref.set(o->GetComponent<Pai>());
}

} // namespace

void EngineUI::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "lockPlate", lockPlate);
    eng::readRef(f, "levelButton", levelButton);
    eng::readRef(f, "lockText", lockText);
    eng::readRef(f, "nameText", nameText);
    eng::readRef(f, "beltUpBtn", beltUpBtn);
    eng::readRef(f, "adsUpBtn", adsUpBtn);
    eng::readRef(f, "curPai", curPai);
    eng::readRef(f, "nextPar", nextPar);
    f.read("canLockPre", canLockPre);
}

void EngineUI::Awake() {
    fallBack(lockPlate, gameObject(), "LockPlate");
    fallBack(levelButton, gameObject(), "LevelButton");
    fallBack(lockText, gameObject(), "LockPlate/Text");
    fallBack(nameText, gameObject(), "LockPlate/Name");
    fallBack(beltUpBtn, gameObject(), "LevelButton/BeltUpBtn");
    fallBack(adsUpBtn, gameObject(), "LevelButton/AdsUpBtn");
    fallBack(curPai, gameObject(), "LevelButton/CurPai");
    fallBack(nextPar, gameObject(), "LevelButton/NextPai");
}

void EngineUI::OnEnable() {
    if (lineId <= 0) return; // not built for a line yet
    listenToLanguage(true);
    switchLanguage();
}

void EngineUI::OnDisable() {
    listenToLanguage(false);
    // The bounce is a tween of its own; it starts again with the next refresh.
    if (eng::GameObject* b = beltUpBtn.get(); b && m_bouncing) {
        eng::tweens::killTarget(*b);
        b->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    }
    m_bouncing = false;
}

void EngineUI::OnDestroy() {
    listenToLanguage(false);
}

int EngineUI::lineNameTextId(int id) {
    return id <= 19 ? 39 + id : 47 + id;
}

bool EngineUI::isUnlocked() const {
    return info && info->state == kUnlocked;
}

void EngineUI::initUI(std::shared_ptr<EngineInfo> i, int lv, Engine* line) {
    info = std::move(i);
    openLv = lv;
    engine = line;
    lineId = info ? info->id : (line ? line->id : lineId);
    showState();
    listenToLanguage(true);
    if (isUnlocked()) {
        bindButtons();
        updateAdsBtn();
        updateUI();
    }
    switchLanguage();
}

void EngineUI::showState() {
    const GameMgr* gm = GameMgr::getInst();
    const bool open = isUnlocked();
    const bool reachable = !open && info && gm && gm->isCanUnlockEngine(info->id);
    setActive(lockPlate, !open && !reachable);
    setActive(levelButton, open);
    if (reachable) {
        showUnlockOffer();
    } else if (eng::GameObject* offer = canlockTr.get()) {
        // The offer goes once the line is open; its place is the buttons'.
        if (auto* w = eng::World::current()) w->Destroy(*offer);
        canlockTr.reset();
    }
}

void EngineUI::showUnlockOffer() {
    eng::GameObject* offer = canlockTr.get();
    if (!offer) {
        offer = eng::Prefabs::Instantiate(canLockPre, &gameObject());
        if (!offer) return; // the loader said why; the plate stays away
        canlockTr = offer;
    }
    if (auto* view = offer->GetComponent<LineUnlockOffer>())
        view->init(lineId, info, engine.get(), openLv);
    else
        eng::log::error(canLockPre + ": no unlock offer (BeltUnLockUI) on it");
}

void EngineUI::bindButtons() {
    if (m_bound) return;
    m_bound = true;
    if (eng::GameObject* b = adsUpBtn.get())
        if (auto* button = b->GetComponent<eng::ui::Button>())
            button->onClick.addListener([this] {
                designEvent("LineLvUp_IconClick");
                designEvent("LineLvUp_PanelAppear");
                if (MainScreenPort* screen = Ports::mainScreen())
                    screen->showLineUpgradeOffer(lineId);
            });
    if (eng::GameObject* b = beltUpBtn.get())
        if (auto* button = b->GetComponent<eng::ui::Button>())
            button->onClick.addListener([this] {
                MainScreenPort* screen = Ports::mainScreen();
                if (!screen) return;
                eng::Handle<EngineUI> self(this);
                screen->openBeltLevelUpUI(
                    [self](int state) {
                        if (EngineUI* me = self.get(); me && state == 1) me->upgradeMachine();
                    },
                    lineId);
            });
}

void EngineUI::upGrade() {
    updateUI();
    switchLanguage();
    if (eng::GameObject* b = beltUpBtn.get(); b && info)
        setText(childText(b, "lvNum"), std::to_string(info->lv));
}

bool EngineUI::rebirthOffered() const {
    const GameMgr* gm = GameMgr::getInst();
    if (!info || !gm || info->lv < kMaxLv) return false;
    if (!LineVideo::rebirthOn() || info->rebirthLv > 2) return false;
    return gm->maxUnlockEngineID - info->id >= 2 || gm->maxUnlockEngineID == gm->MaxMechanismId;
}

void EngineUI::updateUI() {
    // The record is shared with the game state: an unlock shows here at the
    // next refresh, whoever made it.
    showState();
    eng::GameObject* button = beltUpBtn.get();
    GameMgr* gm = GameMgr::getInst();
    if (!button || !isUnlocked() || !gm) return;
    if (Pai* plates = curPai.get(); plates && LineVideo::rebirthOn())
        plates->initUI(info->rebirthLv);
    if (info->lv >= kMaxLv) {
        // Its caption follows the rebirth switch, which the host app may
        // deliver after the panel was built.
        switchLanguage();
        if (rebirthOffered()) {
            if (eng::GameObject* n = nextPar.get() ? &nextPar.get()->gameObject() : nullptr) {
                setActive(n, true);
                nextPar.get()->initUI(info->rebirthLv + 1);
            }
            lightLevelButton(true, LineVideo::specialVersion());
        } else {
            closeBeltLevelUpUI();
        }
    } else {
        oneUpGold = gm->getBeltUpNeedGold(lineId, BeltUpType::beltSpeed, info->lv);
        if (Pai* n = nextPar.get()) setActive(&n->gameObject(), false);
        const bool affordable = gm->canBuy(oneUpGold);
        if (affordable && gm->level == 1 && gm->guideIndex == Guide::kStepSell && lineId == 1)
            if (Guide* guide = Guide::find(); guide && !guide->isGuiding())
                guide->createGuide(Guide::kStepUpgrade, transform().parent());
        lightLevelButton(affordable, true);
    }
    updateAdsBtn();
}

void EngineUI::lightLevelButton(bool lit, bool bounce) {
    eng::GameObject* button = beltUpBtn.get();
    if (!button) return;
    m_lit = lit;
    setImageGrey(button, !lit);
    // The level reads grey with the caption, or it would glare white on grey.
    for (const char* part : {"Text", "lvTxt", "lvNum"})
        setTextGrey(childText(button, part), !lit);
    const bool wantBounce = lit && bounce && button->activeInHierarchy();
    if (wantBounce == m_bouncing) return;
    m_bouncing = wantBounce;
    eng::tweens::killTarget(*button);
    button->transform().setLocalScale({1.0f, 1.0f, 1.0f});
    if (wantBounce)
        eng::Tween::scale(*button, {1.08f, 1.08f, 1.0f}, 0.45f)
            .ease(eng::Ease::InOutSine)
            .loops(-1, eng::LoopType::Yoyo);
}

void EngineUI::closeBeltLevelUpUI() {
    if (Pai* n = nextPar.get()) setActive(&n->gameObject(), false);
    lightLevelButton(false, false);
}

void EngineUI::updateAdsBtn() {
    eng::GameObject* b = adsUpBtn.get();
    if (!b || !info) return;
    // Hidden for good until the next start, also once a rebirth brings the
    // line back below 100: the panel is built anew then.
    if (m_adsHidden || info->lv >= kMaxLv || lineId == 1) {
        m_adsHidden = m_adsHidden || info->lv >= kMaxLv;
        setActive(b, false);
        return;
    }
    setActive(b, true);
    const bool ready = LineVideo::ready();
    if (auto* button = b->GetComponent<eng::ui::Button>()) button->setInteractable(ready);
    setTextGrey(childText(b, "Text"), !ready);
    setImageGrey(b->Find("icon"), !ready);
}

void EngineUI::switchLanguage(const std::string&) {
    setText(lockText, " LV " + std::to_string(openLv));
    const GameDataMgr* data = GameDataMgr::getInst();
    if (!data || lineId <= 0) return;
    setText(nameText, data->getLanguageTxt(lineNameTextId(lineId)));
    eng::GameObject* button = beltUpBtn.get();
    if (!button || !info) return;
    setText(childText(button, "lvTxt"), data->getLanguageTxt(1));
    int caption = 2;
    if (info->lv >= kMaxLv) caption = info->rebirthLv <= 2 && LineVideo::rebirthOn() ? 64 : 4;
    setText(childText(button, "Text"), data->getLanguageTxt(caption));
    setText(childText(button, "lvNum"), std::to_string(info->lv));
    if (eng::GameObject* ads = adsUpBtn.get())
        setText(childText(ads, "Text"), "+" + std::to_string(std::min(10, kMaxLv - info->lv)));
}

void EngineUI::upgradeMachine() {
    Engine* line = engine.get();
    BeltEngine* belt = line ? line->out() : nullptr;
    if (Mechanism* machine = belt ? belt->cream() : nullptr) machine->upGrade();
}

void EngineUI::freeLevels() {
    GameMgr* gm = GameMgr::getInst();
    if (!gm || !isUnlocked() || info->lv >= kMaxLv) return;
    const int n = std::min(10, kMaxLv - info->lv);
    gm->upGradeEngine(lineId, BeltUpType::earn, n, BigInteger(0));
}

void EngineUI::ADSButtonListener() {
    designEvent("LineLvUp_AdsBtnClick");
    if (!LineVideo::ready()) return;
    eng::Handle<EngineUI> self(this);
    LineVideo::show([self] {
        EngineUI* me = self.get();
        if (!me || !me->info || me->info->lv >= kMaxLv) return;
        me->freeLevels();
        designEvent("LineLvUp_AdsShowed", 2);
        me->upgradeMachine();
    });
}

void EngineUI::DiamondButtonListener() {
    if (!info || info->lv >= kMaxLv) return;
    freeLevels();
    upgradeMachine();
}

void EngineUI::listenToLanguage(bool on) {
    const CommonWorkFlow::Callback<std::string> me(this, &EngineUI::switchLanguage);
    // Off: from the state it was added to, if that still exists.
    if (GameMgr* before = m_listenedTo.get()) before->languageEvent -= me;
    m_listenedTo.reset();
    if (!on) return;
    if (GameMgr* game = GameMgr::getInst()) {
        game->languageEvent += me;
        m_listenedTo = game;
    }
}

void EngineUI::autoUpdate() {
    if (m_loop) StopCoroutine(m_loop);
    m_loop = StartCoroutine(refreshLoop());
}

eng::Routine EngineUI::refreshLoop() {
    // Stopped with the panel: a coroutine ends when its component goes off.
    for (;;) {
        updateUI();
        co_await eng::WaitForSeconds{eng::Random::Range(0.2f, 0.32f)};
    }
}
