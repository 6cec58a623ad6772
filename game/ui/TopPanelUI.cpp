/*
 * Drives the top bar from two repeating refreshes: a scheduler callback rewrites diamonds and
 * profit every second, and a coroutine updates gold, the experience bar and the buttons every
 * tenth of a second. The coroutine compares the bar's fill with 1 and with a random threshold to
 * choose between the level-up button and the free-experience button. Taps change the experience or
 * level in GameMgr, and the next refresh shows the result. References are resolved in Awake,
 * before Start attaches listeners and starts the coroutine.
 */
#include "game/ui/TopPanelUI.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/core/Rewards.h"
#include "game/framework/Adaptation.h"
#include "game/guide/Guide.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/ui/GameUIMgr.h"

#include <cstdint>
#include <random>

namespace {

constexpr eng::Color kUsableCaption{1.0f, 1.0f, 1.0f, 1.0f};
constexpr eng::Color kGreyCaption{0.29411766f, 0.29411766f, 0.29411766f, 1.0f};
constexpr const char* kUpNormal = "UITextureGroups/btn_confirm_normal";
constexpr const char* kUpDisabled = "UITextureGroups/btn_confirm_disabled";

// Events go to the platform helper when one exists and otherwise to the analytics port, so callers
// need not check.
void designEvent(const std::string& name) {
    if (auto* platform = PlatformHelper::getInst())
        platform->GADesignEvent(name);
    else
        Ports::analytics().designEvent(name);
}

// Without a platform helper the call is recorded as text, with the value cut to a whole number.
void socialEvent(const std::string& json, float value) {
    if (auto* platform = PlatformHelper::getInst())
        platform->faceBookEvent(json, value);
    else
        Ports::record("faceBookEvent(" + json + ", " + std::to_string(static_cast<int>(value)) +
                      ")");
}

// Fills a reference only if deserialization left it unset. If the path or the component is missing
// it stays unset, which is why the code below tests get() before use.
template <class T>
void fallBack(eng::ObjectRef<T>& ref, const eng::GameObject& root, const char* path) {
    if (ref.isSet()) return;
    if (eng::GameObject* o = root.Find(path))
        if (T* c = o->GetComponent<T>()) ref.set(c);
}

// Accepts null and skips objects already in the wanted state, so the ten calls a second from
// updateGold cause no repeated activation.
void setActive(eng::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void setText(const eng::ObjectRef<eng::ui::Text>& ref, const std::string& text) {
    if (eng::ui::Text* t = ref.get()) t->setText(text);
}

// Drawn from a stream of its own, seeded like the game's: the bar's threshold
// stays reproducible in a seeded run without shifting the factory's draws,
// so a factory replays the same with or without the top bar.
float randomThreshold() {
    // Starting from the complement of the current seed guarantees a mismatch on the first call, so
    // the stream is seeded before its first draw. Later calls reseed only when the game's seed has
    // changed.
    static std::uint64_t seededWith = ~eng::Random::currentSeed();
    static std::mt19937 stream;
    if (seededWith != eng::Random::currentSeed()) {
        seededWith = eng::Random::currentSeed();
        stream.seed(static_cast<std::mt19937::result_type>(seededWith ^ 0x70b4a7u));
    }
    // The result is a share of the bar: 0.35 means the free-experience button can appear once the
    // bar is more than 35 percent full.
    return std::uniform_real_distribution<float>(0.2f, 0.5f)(stream);
}

} // namespace

// The scheduled refresh captures this, so its key must also be removed when the component is
// destroyed without an earlier OnDestroy.
TopPanelUI::~TopPanelUI() {
    OnDestroy();
}

void TopPanelUI::Deserialize(eng::FieldReader& f) {
    eng::readRef(f, "goldTxt", goldTxt);
    eng::readRef(f, "goldUnitTxt", goldUnitTxt);
    eng::readRef(f, "upBtn", upBtn);
    eng::readRef(f, "adsUpBtn", adsUpBtn);
    eng::readRef(f, "setBtn", setBtn);
    eng::readRef(f, "lvTxt", lvTxt);
    eng::readRef(f, "bar", bar);
    eng::readRef(f, "expTxt", expTxt);
}

void TopPanelUI::Awake() {
    const eng::GameObject& root = gameObject();
    fallBack(goldUnitTxt, root, "TopBG/TopPanelInfo/GoldInfo/Text");
    fallBack(upBtn, root, "TopBG/UpBtn");
    fallBack(adsUpBtn, root, "TopBG/AdsUpBtn");
    fallBack(setBtn, root, "TopBG/SetBtn");
    fallBack(lvTxt, root, "TopBG/LevelInfo/Text");
    fallBack(bar, root, "TopBG/ExpBar/Fill");
    fallBack(expTxt, root, "TopBG/ExpBar/Text");
    fallBack(DiamondText, root, "TopBG/TopPanelInfo/DiamondInfo/Text");
    fallBack(ProfitText, root, "TopBG/TopPanelInfo/ProfitInfo/Text");
    // Fills the texts at once and books the first repeat, so it has to follow the lookups above.
    LoopUpdateTopTextInfo();
}

void TopPanelUI::Start() {
    if (auto* b = setBtn.get())
        b->onClick.addListener([] {
            if (auto* ui = GameUIMgr::getInst()) ui->openSetUI();
        });
    // Drawn before goldLoop starts, because updateGold compares the fill with it.
    canAdsBarCount = randomThreshold();
    // The button starts usable, so this first greying sends no event.
    setUpbtnInteractable(false);
    showShine(false);
    if (auto* b = upBtn.get()) b->onClick.addListener([this] { onLevelUpClick(); });
    if (auto* b = adsUpBtn.get()) {
        b->onClick.addListener([this] { onFreeExpClick(); });
        setActive(&b->gameObject(), false);
    }
    if (GameMgr* game = GameMgr::getInst()) setText(lvTxt, std::to_string(game->level));
    // Started last, so the first refresh finds listeners, threshold and the greyed button in
    // place.
    StartCoroutine(goldLoop());
}

void TopPanelUI::OnDestroy() {
    if (GameMgr* game = GameMgr::getInst()) game->mLogicScheduler.UnSchedule(kTextLoopKey);
}

// Each run books the next one a second later under the same key, which OnDestroy uses to stop the
// chain. Without a GameMgr only the diamonds are written and no repeat is booked.
void TopPanelUI::LoopUpdateTopTextInfo() {
    setText(DiamondText, std::to_string(Config::CurrentDiamond));
    GameMgr* game = GameMgr::getInst();
    if (!game) return;
    setText(ProfitText, game->getProfitPercentText());
    game->mLogicScheduler.Schedule([this] { LoopUpdateTopTextInfo(); }, 1.0f, kTextLoopKey);
}

eng::GameObject* TopPanelUI::upChild(const char* name) const {
    eng::ui::Button* b = upBtn.get();
    return b ? b->gameObject().Find(name) : nullptr;
}

void TopPanelUI::setUpbtnInteractable(bool b) {
    eng::ui::Button* button = upBtn.get();
    if (!button) return;
    // The event marks the change from greyed to usable, so this test must come before
    // setInteractable overwrites the old state.
    if (!button->interactable() && b) designEvent("PlayerLvUp_btn_Appear");
    button->setInteractable(b);
    if (auto* face = button->GetComponent<eng::ui::Image>())
        face->setSprite(b ? kUpNormal : kUpDisabled);
    if (eng::GameObject* label = upChild("Text"))
        if (auto* t = label->GetComponent<eng::ui::Text>())
            t->setColor(b ? kUsableCaption : kGreyCaption);
    if (eng::GameObject* icon = upChild("Image"))
        if (auto* img = icon->GetComponent<eng::ui::Image>()) {
            // Clearing the material undoes the grey one, and the icon returns to its normal
            // drawing.
            if (b)
                img->setMaterial(nullptr);
            else
                CommonWorkFlow::ImageGrey::OnImageGrey(img);
        }
}

void TopPanelUI::showShine(bool on) {
    eng::GameObject* shine = upChild("saoguang_01");
    // Returning when the state already matches keeps a running pulse from being restarted.
    if (!shine || shine->activeSelf() == on) return;
    shine->SetActive(on);
    // The endless tween is stopped before anything else touches the glow; otherwise an old pulse
    // would go on fading it beside the new one.
    if (m_pulse) m_pulse.kill();
    m_pulse = {};
    if (!on) return;
    // A slow glow that draws the eye to a level-up waiting to be taken.
    if (auto* img = shine->GetComponent<eng::ui::Image>()) {
        // A pulse killed midway leaves the image partly faded, so the alpha goes back to full
        // before the next one starts.
        eng::Color c = img->color();
        c.a = 1.0f;
        img->setColor(c);
    }
    m_pulse = eng::Tween::fade(*shine, 0.3f, 0.7f)
                  .ease(eng::Ease::InOutSine)
                  .loops(-1, eng::LoopType::Yoyo);
}

bool TopPanelUI::upButtonUsable() const {
    eng::ui::Button* b = upBtn.get();
    return b && b->interactable();
}
bool TopPanelUI::upButtonShown() const {
    eng::ui::Button* b = upBtn.get();
    return b && b->gameObject().activeSelf();
}
bool TopPanelUI::freeExpShown() const {
    eng::ui::Button* b = adsUpBtn.get();
    return b && b->gameObject().activeSelf();
}
bool TopPanelUI::shineShown() const {
    eng::GameObject* shine = upChild("saoguang_01");
    return shine && shine->activeSelf();
}

// Acts only while the free-experience button is shown, so updateGold calls it after activating the
// button.
void TopPanelUI::updateSubscription() {
    eng::ui::Button* b = adsUpBtn.get();
    if (!b || !b->gameObject().activeSelf()) return;
    setActive(b->gameObject().Find("Image"), false);
    if (eng::GameObject* label = b->gameObject().Find("Text"))
        if (auto* t = label->GetComponent<eng::ui::Text>()) t->setText("Free EXP VIP");
}

std::string TopPanelUI::goldText() {
    GameMgr* game = GameMgr::getInst();
    return game ? "$" + game->getUnitMorePointString(game->gold(), 3) : "$0";
}

void TopPanelUI::refreshExpText() {
    GameMgr* game = GameMgr::getInst();
    if (!game || !expTxt.get()) return;
    // The last level shows "MAX" only once nothing more is needed; until then it shows numbers
    // like the other levels.
    if (game->level >= game->maxLevel && game->needExp() <= BigInteger(0)) {
        setText(expTxt, "MAX");
        return;
    }
    // Progress is the level's total minus what is still needed: with maxExp 200 and needExp 50 the
    // label starts with 150. If more is needed than the total, it is held at zero.
    BigInteger got = game->maxExp - game->needExp();
    if (got < BigInteger(0)) got = BigInteger(0);
    setText(expTxt,
            game->getUnitOnePointString(got) + " / " + game->getUnitOnePointString(game->maxExp));
}

void TopPanelUI::updateGold() {
    GameMgr* game = GameMgr::getInst();
    if (!game) return;
    setText(goldUnitTxt, goldText());
    const float fill = game->getUpLevelBarValue();
    if (auto* img = bar.get()) img->setFillAmount(fill);
    refreshExpText();
    // Adds the length of one goldLoop wait. Changing the interval there, or calling updateGold
    // from elsewhere, would make this count drift from real time.
    game->lvOnlineTime += 0.1f;

    eng::GameObject* up = upBtn.get() ? &upBtn.get()->gameObject() : nullptr;
    eng::GameObject* ads = adsUpBtn.get() ? &adsUpBtn.get()->gameObject() : nullptr;
    if (fill >= 1.0f) {
        setActive(ads, false);
        setActive(up, true);
        // Once the button is usable, later ticks skip this block, so the event, the shine and the
        // guide step belong to the tick on which the bar is first seen full.
        if (!upButtonUsable()) {
            if (game->level < game->maxLevel) {
                setUpbtnInteractable(true);
                showShine(true);
            }
            // The guide step is offered only at level 1, at the stored step kStepPanelClose, and
            // while no other guide is running; onLevelUpClick removes it.
            if (game->level == 1 && game->guideIndex == Guide::kStepPanelClose)
                if (Guide* guide = Guide::find(); guide && !guide->isGuiding())
                    guide->createGuide(Guide::kStepPlayerLevel, &transform());
        }
    } else if (!adsUping) {
        // While fillLoop runs, adsUping keeps this branch out, so the tapped button does not
        // reappear as the bar climbs. Otherwise a threshold of 0.35 and a fill of 0.4 swap the
        // buttons, provided canAdsUpLevel agrees.
        if (fill > canAdsBarCount && game->canAdsUpLevel()) {
            if (ads && !ads->activeSelf()) {
                setActive(ads, true);
                designEvent("FreeExp_IconAppear");
                updateSubscription();
            }
            setActive(up, false);
        } else {
            setActive(up, true);
            // Greys the button only if it was usable, for instance when the bar is no longer full,
            // rather than resetting its sprite and material on each tick.
            if (upButtonUsable()) {
                setUpbtnInteractable(false);
                showShine(false);
            }
            setActive(ads, false);
        }
    }
}

eng::Routine TopPanelUI::goldLoop() {
    for (;;) {
        updateGold();
        co_await eng::WaitForSeconds{0.1f};
    }
}

// Puts the greyed level-up button back in place of the tapped one, then lets the bar fill step by
// step; updateGold makes the button usable when the bar is full.
void TopPanelUI::onFreeExpClick() {
    setActive(adsUpBtn.get() ? &adsUpBtn.get()->gameObject() : nullptr, false);
    setUpbtnInteractable(false);
    setActive(upBtn.get() ? &upBtn.get()->gameObject() : nullptr, true);
    barTween();
    designEvent("FreeExp_IsVIP_Click");
}

void TopPanelUI::barTween() {
    // A fill still in progress is stopped first, or two loops would add experience at the same
    // time.
    if (m_fill) StopCoroutine(m_fill);
    m_fill = StartCoroutine(fillLoop());
}

eng::Routine TopPanelUI::fillLoop() {
    GameMgr* game = GameMgr::getInst();
    if (!game) co_return;
    adsUping = true;
    // The step is fixed at the start as a fiftieth of the need. A need of 1000 gives steps of 20
    // and ends after 50 of them, about half a second at the least; a need of 30 divides to 0, is
    // raised to 1 and takes 30 steps.
    BigInteger gap = game->needExp() / BigInteger(50);
    // Below 50 missing the fiftieth is nothing: one a step still ends full.
    if (gap < BigInteger(1)) gap = BigInteger(1);
    // The need is read again each round, so experience gained elsewhere shortens the loop. With a
    // remainder the last step may overshoot: 1030 takes 52 steps of 20.
    while (game->needExp() > BigInteger(0)) {
        co_await eng::WaitForSeconds{0.01f};
        game->addExp(-gap);
    }
    adsUping = false;
    // Clears the id so a later barTween does not try to stop a routine that has ended.
    m_fill = {};
}

int TopPanelUI::levelUpAwardSeconds(int newLevel) {
    return rewards::levelUpAwardSeconds(newLevel);
}

void TopPanelUI::onLevelUpClick() {
    GameMgr* game = GameMgr::getInst();
    // A refused upgrade leaves threshold, button and texts untouched and opens no reward dialog.
    if (!game || !game->upGradeLevel()) return;
    // Each new level gets its own threshold and its time count starts from zero.
    canAdsBarCount = randomThreshold();
    game->lvOnlineTime = 0.0f;
    if (Guide* guide = Guide::find();
        guide && guide->isGuiding() && game->guideIndex == Guide::kStepPanelClose) {
        guide->removeGuide();
        designEvent("Guide_PlayerLvUp");
    }
    setUpbtnInteractable(false);
    showShine(false);
    // Read after upGradeLevel, so the label, the events and the award below all use the level just
    // reached.
    const int level = game->level;
    setText(lvTxt, std::to_string(level));
    designEvent("PlayerLvUp_IsVIP_Appear");
    socialEvent("{\"type\":level,\"level\":" + std::to_string(level) + "}",
                static_cast<float>(level));
    if (auto* ui = GameUIMgr::getInst())
        ui->openTip(TipType::lvUpTip, {}, levelUpAwardSeconds(level), "");
}
