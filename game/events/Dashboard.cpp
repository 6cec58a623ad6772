/*
 * Runs the profit boost panel: it shows the current multiplier, the time left and a needle gauge,
 * and gives a further level for a rewarded video or for diamonds. InitNeedleState fills the panel
 * from Config::dashboardInfo, and Update watches that record for the moment its time runs out.
 * Both ways of paying call AddDashboardBuff on the main screen, raise mlevel and, while the panel
 * is open, go on to afterBoost, which redraws and turns the needle. A scheduled loop keeps the
 * video button in step with whether a video is ready, and OnDisable ends it.
 */
#include "game/events/Dashboard.h"

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/core/LogicScheduler.h"
#include "game/data/GameDataMgr.h"
#include "game/framework/FactoryControl.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/NoEnoughTip.h"

#include <algorithm>
#include <sstream>

namespace {

constexpr int kTitleText = 126;
constexpr int kDescriptText = 127;
constexpr int kMinutesText = 7;
constexpr int kLoadingText = 148;
constexpr const char* kVideoFace = "UITextureGroups/btn_video_normal";
constexpr const char* kVideoFaceOff = "UITextureGroups/btn_video_disabled";

std::string languageTxt(int id) {
    const GameDataMgr* data = GameDataMgr::getInst();
    return data ? data->getLanguageTxt(id) : std::string();
}

using dialog_parts::report;

// The video boost's reports: the click names the boost it asks for, the
// reward the level it reached; from ten on one name serves them all.
std::string videoClickName(int mlevel) {
    return mlevel < 10 ? "PricePanel_Click" + std::to_string(mlevel + 1) : "PricePanel_Click10+";
}
// Called after the level was raised, so a click at level 2 reports PricePanel_Click3 and its
// reward PricePanel_Click3_ADS.
std::string videoRewardName(int mlevel) {
    return mlevel < 10 ? "PricePanel_Click" + std::to_string(mlevel) + "_ADS"
                       : "PricePanel_Click10+_ADS";
}

bool tableUsable() {
    // setVideoButton falls back to the table's last row, and back() on an empty vector is
    // undefined, so the button stays off without a table.
    return !Config::dashboardJSONDataList.empty();
}

} // namespace

using dialog_parts::setText;

float Dashboard::needleAngle(int mlevel) {
    // Levels past the last mark keep the needle on it, and a negative level reads the first angle.
    const int last = static_cast<int>(angleArrays.size()) - 1;
    return angleArrays[static_cast<std::size_t>(std::clamp(mlevel, 0, last))];
}

std::string Dashboard::multipleText(float multiple) {
    // General format, up to seven significant digits: 2, 2.5, 0.7.
    std::ostringstream s;
    // Seven digits hide float rounding: 0.7f is stored as about 0.699999988 and still prints as
    // 0.7.
    s.precision(7);
    s << multiple;
    return " x" + s.str();
}

std::string Dashboard::contentFor(float multiple) const {
    return languageTxt(kTitleText) + multipleText(multiple);
}

void Dashboard::Awake() {
    bind();
}

void Dashboard::bind() {
    // InitNeedleState calls this too, and the flag keeps the click listeners from being added
    // twice.
    if (m_bound) return;
    m_bound = true;
    using dialog_parts::find;
    eng::GameObject& root = gameObject();
    moneyText = find<eng::ui::Text>(root, "TopPanel/MoneyInfo/Text");
    diamondText = find<eng::ui::Text>(root, "TopPanel/DiamondInfo/Text");
    profitText = find<eng::ui::Text>(root, "TopPanel/ProfitInfo/Text");
    _lebel = find<eng::ui::Text>(root, "Panel/Title");
    _btContent = find<eng::ui::Text>(root, "Panel/Descript");
    contentText = find<eng::ui::Text>(root, "Panel/ContentText");
    profitTimeText = find<eng::ui::Text>(root, "Panel/TimeText");
    needleImage = dialog_parts::findObject(root, "Panel/NeedleParent");
    _needleAnimation = find<eng::Animator>(root, "Panel/NeedleParent/Needle");
    ADSPlayButton = find<eng::ui::Button>(root, "Panel/Button");
    adsButtonText = find<eng::ui::Text>(root, "Panel/Button/com/Text");
    adsImage = find<eng::ui::Image>(root, "Panel/Button/com/Image");
    adsButtonImage = find<eng::ui::Image>(root, "Panel/Button");
    diamondButton = find<eng::ui::Button>(root, "Panel/DiamondButton");
    closeButton = find<eng::ui::Button>(root, "Panel/CloseButton");
    if (ADSPlayButton) ADSPlayButton->onClick.addListener([this] { onVideoClick(); });
    if (diamondButton) diamondButton->onClick.addListener([this] { onDiamondClick(); });
    if (closeButton) closeButton->onClick.addListener([this] { onClose(); });
}

// The factory under the panel holds still while it is up (the panel counts
// itself as a window through the main screen, not through BaseUI).
void Dashboard::OnEnable() {
    if (auto* factory = CommonWorkFlow::FactoryControl::current()) factory->blockControl();
}

void Dashboard::OnDisable() {
    // Control goes back only when no other window is counted; without a main screen there is no
    // count to wait for, so it goes back then too.
    MainScreenPort* main = Ports::mainScreen();
    if (!main || main->openWindowCount() <= 0)
        if (auto* factory = CommonWorkFlow::FactoryControl::current()) factory->delayControl();
    // However the panel went away, its loops go with it.
    if (CommonWorkFlow::LogicScheduler* s = dialog_parts::scheduler()) {
        s->UnSchedule(kVideoLoopKey);
        s->UnSchedule(kReadOutKey);
    }
    if (m_turn) m_turn.kill();
}

void Dashboard::InitNeedleState() {
    bind();
    dialog_parts::runTopPanelReadOut(*this, kReadOutKey);
    setText(_lebel, languageTxt(kTitleText));
    setText(_btContent, languageTxt(kDescriptText));
    // Must be set before the loop starts, because setVideoButton writes loadstr on the button when
    // no video is ready.
    loadstr = languageTxt(kLoadingText);
    loopCheckDashboardADSButton();
    if (diamondButton) diamondButton->setInteractable(tableUsable());

    const UiDashboardInfo& dash = Config::dashboardInfo;
    // Once the level reaches the number of marks, that number is shown as the multiplier in place
    // of the record's own value. Below that, a multiple of 0 reads as x1.
    const bool top = dash.mlevel >= static_cast<int>(angleArrays.size());
    if (top)
        setText(contentText, contentFor(static_cast<float>(angleArrays.size())));
    else
        setText(contentText, contentFor(dash.multiple == 0.0f ? 1.0f : dash.multiple));
    // A turn still running would go on writing its rotation over the one set here.
    if (m_turn) m_turn.kill();
    if (needleImage) needleImage->transform().setLocalRotation(needleAngle(dash.mlevel));
    playNeedle();

    const GameUIMgr* main = dialog_parts::mainScreen();
    setText(profitTimeText,
            dash.mlevel == 0 || !main ? std::string("00:00:00") : main->dashboardTimeString);
    // Seeds the check in Update, so a panel opened with no boost running does not act out an
    // expiry.
    m_wasRunning = dash.duration > 0;
}

void Dashboard::Update() {
    const UiDashboardInfo& dash = Config::dashboardInfo;
    if (dash.duration > 0) {
        if (const GameUIMgr* main = dialog_parts::mainScreen())
            setText(profitTimeText, main->dashboardTimeString);
        // The flag makes the branch below run once per expiry and not on every frame after it.
        m_wasRunning = true;
    } else if (m_wasRunning) {
        // The time ran out with the panel open: the gauge falls back to rest.
        m_wasRunning = false;
        setText(profitTimeText, "00:00:00");
        setText(contentText, contentFor(1.0f));
        turnNeedle(needleAngle(0));
    }
}

void Dashboard::loopCheckDashboardADSButton() {
    setVideoButton(tableUsable() && RewardedVideo::ready());
    CommonWorkFlow::LogicScheduler* s = dialog_parts::scheduler();
    if (!s) return;
    // The scheduled call may come after the panel is destroyed, so it goes through a handle; a
    // disabled panel does not schedule the next round.
    eng::Handle<Dashboard> self(this);
    s->Schedule(
        [self] {
            if (Dashboard* me = self.get(); me && me->isActiveAndEnabled())
                me->loopCheckDashboardADSButton();
        },
        0.5f, kVideoLoopKey);
}

void Dashboard::setVideoButton(bool clickable) {
    if (ADSPlayButton) ADSPlayButton->setInteractable(clickable);
    if (adsButtonImage) adsButtonImage->setSprite(clickable ? kVideoFace : kVideoFaceOff);
    if (!clickable) {
        setText(adsButtonText, loadstr);
        return;
    }
    const auto& table = Config::dashboardJSONDataList;
    const int level = Config::dashboardInfo.mlevel;
    // Levels 0 to 3 take their own row while the table has one; the rest take the last row. With
    // five rows, level 2 reads row 2 and level 6 reads row 4. A duration of 1800 seconds shows as
    // +30.
    const UiDashboardInfo& next = level >= 0 && level < 4 && level < static_cast<int>(table.size())
                                      ? table[level]
                                      : table.back();
    setText(adsButtonText, "+" + std::to_string(next.duration / 60) + languageTxt(kMinutesText));
}

void Dashboard::onVideoClick() {
    if (!tableUsable() || (ADSPlayButton && !ADSPlayButton->interactable())) return;
    // Blocks a second tap; the loop turns the button on again at a later check if a video is
    // ready.
    setVideoButton(false);
    report(videoClickName(Config::dashboardInfo.mlevel));
    eng::Handle<Dashboard> self(this);
    playRewardedVideo([self] {
        // The video was watched: the boost is the player's even if the panel
        // closed meanwhile.
        GameUIMgr* main = dialog_parts::mainScreen();
        if (!main || !tableUsable()) return;
        main->AddDashboardBuff();
        Config::dashboardInfo.mlevel += 1;
        report(videoRewardName(Config::dashboardInfo.mlevel), 2);
        if (Dashboard* me = self.get(); me && me->isActiveAndEnabled()) me->afterBoost();
    });
}

void Dashboard::onDiamondClick() {
    GameUIMgr* main = dialog_parts::mainScreen();
    if (!tableUsable() || !main) return;
    report("PricePanel_DiamondClick");
    // A balance equal to the cost is enough. This check and the guards above return before
    // anything is deducted.
    if (Config::CurrentDiamond < costCount) {
        if (NoEnoughTip* tip = main->noEnoughTup.get()) tip->OnShow(false);
        return;
    }
    report("PricePanel_DiamondBuy");
    Config::CurrentDiamond -= costCount;
    main->AddDashboardBuff();
    Config::dashboardInfo.mlevel += 1;
    afterBoost();
}

void Dashboard::afterBoost() {
    const UiDashboardInfo& dash = Config::dashboardInfo;
    setText(contentText, contentFor(dash.multiple));
    if (const GameUIMgr* main = dialog_parts::mainScreen())
        setText(profitTimeText, main->dashboardTimeString);
    m_wasRunning = dash.duration > 0;
    // Past the last mark there is no angle left to turn to, so the needle stays where it is.
    if (dash.mlevel < static_cast<int>(angleArrays.size())) turnNeedle(needleAngle(dash.mlevel));
}

void Dashboard::turnNeedle(float angle) {
    if (!needleImage) return;
    // Two turns on the same object would pull it towards different angles.
    if (m_turn) m_turn.kill();
    eng::Handle<Dashboard> self(this);
    m_turn = eng::Tween::rotateLocal(*needleImage, angle, kTurnSeconds)
                 .ease(eng::Ease::InOutCubic)
                 .rotateMode(eng::RotateMode::Shortest)
                 .link(*this)
                 .onComplete([self] {
                     if (Dashboard* me = self.get()) me->playNeedle();
                 });
}

void Dashboard::playNeedle() {
    if (_needleAnimation && _needleAnimation->hasState(kNeedleState))
        _needleAnimation->Play(kNeedleState);
}

void Dashboard::onClose() {
    if (CommonWorkFlow::LogicScheduler* s = dialog_parts::scheduler()) {
        // OnDisable removes the same keys, but only once the panel is disabled; here they go at
        // the press, whatever OpenDashboard does.
        s->UnSchedule(kVideoLoopKey);
        s->UnSchedule(kReadOutKey);
    }
    if (GameUIMgr* main = dialog_parts::mainScreen())
        main->OpenDashboard(0);
    else
        gameObject().SetActive(false);
}
