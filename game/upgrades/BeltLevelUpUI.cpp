// Template of the panel (paths from its root):
//   bg                         the animated body
//     titleText, icon, lvText, closeButton
//     upButton/goldText        one level
//     upButtonMore/goldText, upButtonMore/Text (1)   up to five levels
//     maxButton                the inert maximum marker
//     item0..item2/fromLvText, toLvText   price, productivity, nozzles
//     canNotRebirthTip/resetTips
//     rebirthBG/rebirthButton (with a Pai), rebirthBG/DiamondButton,
//     rebirthBG/msgTxt, rebirthBG/msgTxt (1)
//   TopPanel/MoneyInfo/Text, TopPanel/DiamondInfo/Text, TopPanel/ProfitInfo/Text
#include "game/upgrades/BeltLevelUpUI.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/framework/BaseUI.h"
#include "game/guide/Guide.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/EngineUI.h"
#include "game/lines/Pai.h"
#include "game/platform/PlatformHelper.h"
#include "game/save/Config.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/NoEnoughTip.h"
#include "game/upgrades/OpenNewBeltEffectUI.h"

#include <algorithm>

namespace {

constexpr int kRebirthsMax = GameMgr::kRebirthsMax;

PlatformHelper* platform() {
    return PlatformHelper::getInst();
}

void designEvent(const std::string& name) {
    Ports::analytics().designEvent(name);
}

std::string languageTxt(int id) {
    const GameDataMgr* data = GameDataMgr::getInst();
    return data ? data->getLanguageTxt(id) : std::string();
}

} // namespace

// Paths start at the panel's root, as in the template list above. The helpers built on this return
// null for a missing child or component, so callers test before use.
eng::GameObject* BeltLevelUpUI::find(const char* path) const {
    return gameObject().Find(path);
}

eng::ui::Text* BeltLevelUpUI::text(const char* path) const {
    eng::GameObject* o = find(path);
    return o ? o->GetComponent<eng::ui::Text>() : nullptr;
}

eng::ui::Button* BeltLevelUpUI::button(const char* path) const {
    eng::GameObject* o = find(path);
    return o ? o->GetComponent<eng::ui::Button>() : nullptr;
}

// Switches only on a real change, because updateUI calls this every second and would otherwise set
// the same state again and again.
void BeltLevelUpUI::show(const char* path, bool on) const {
    if (eng::GameObject* o = find(path); o && o->activeSelf() != on) o->SetActive(on);
}

// Listeners are added once here and call the same methods for whichever line is open; the methods
// read engineId and info at the time of the click. A missing button is logged and the others still
// work.
void BeltLevelUpUI::Awake() {
    auto bind = [this](const char* path, void (BeltLevelUpUI::*fn)()) {
        if (eng::ui::Button* b = button(path))
            b->onClick.addListener([this, fn] { (this->*fn)(); });
        else
            eng::log::error(std::string("line level-up panel: no button ") + path);
    };
    bind("bg/upButton", &BeltLevelUpUI::upOne);
    bind("bg/upButtonMore", &BeltLevelUpUI::upMore);
    bind("bg/closeButton", &BeltLevelUpUI::close);
    bind("bg/rebirthBG/rebirthButton", &BeltLevelUpUI::rebirthByVideo);
    bind("bg/rebirthBG/DiamondButton", &BeltLevelUpUI::rebirthByDiamond);
}

void BeltLevelUpUI::OnDisable() {
    // However the panel went away, its read-out loop goes with it.
    if (GameMgr* gm = GameMgr::getInst()) gm->mLogicScheduler.UnSchedule(kReadOutKey);
    // Set again so that the next opening can report its rebirth offer once. The zeroed ids tell
    // initUI that there is no routine left to stop.
    canUploadResetWinAppear = true;
    m_loop = 0;
    m_stepDelay = 0;
}

// Opens the panel for a line, or switches an open panel to another one. The record is checked
// before any field changes, so an unknown id leaves the panel as it was.
void BeltLevelUpUI::initUI(CommonWorkFlow::Callback<int> ation, int id) {
    GameMgr* gm = GameMgr::getInst();
    std::shared_ptr<EngineInfo> record = gm ? gm->getEngineInfo(id) : nullptr;
    if (!record) {
        eng::log::error("line level-up panel: line " + std::to_string(id) + " has no record");
        return;
    }
    engineId = beltId = id;
    callBack = std::move(ation);
    info = std::move(record);
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    updateTopPanel();
    if (eng::GameObject* bg = find("bg")) CommonWorkFlow::BaseUI::playAtion(bg->transform());
    show("bg/canNotRebirthTip", false);
    if (eng::GameObject* icon = find("bg/icon"))
        if (auto* img = icon->GetComponent<eng::ui::Image>())
            img->setSprite(OpenNewBeltEffectUI::creamSprite(engineId));
    if (auto* t = text("bg/titleText")) t->setText(languageTxt(EngineUI::lineNameTextId(engineId)));
    if (auto* t = text("bg/rebirthBG/msgTxt")) t->setText(languageTxt(65));
    if (auto* t = text("bg/rebirthBG/msgTxt (1)")) t->setText(languageTxt(66));
    // Opening the panel is what the line's pointer asked for.
    if (Guide* guide = Guide::find();
        guide && guide->isGuiding() && gm->guideIndex == Guide::kStepSell)
        guide->removeGuide();
    // A panel reopened within kStepDelay would otherwise run the tutorial step twice, the first
    // time on the timing of the earlier opening.
    if (m_stepDelay) StopCoroutine(m_stepDelay);
    m_stepDelay = Invoke([this] { startBuyStep(); }, kStepDelay);
    updateUI();
    // Without this stop, switching lines while the panel is open would leave two loops refreshing
    // it.
    if (m_loop) StopCoroutine(m_loop);
    m_loop = StartCoroutine(refreshLoop());
}

// Waits before it refreshes, so initUI calls updateUI itself to fill the panel at once. The loop
// has no end of its own: initUI stops it before starting another, and disabling the panel ends it.
eng::Routine BeltLevelUpUI::refreshLoop() {
    for (;;) {
        co_await eng::WaitForSeconds{1.0f};
        updateUI();
    }
}

void BeltLevelUpUI::updateTopPanel() {
    dialog_parts::runTopPanelReadOut(*this, kReadOutKey);
}

// Redraws the panel from the record and also works out lv, oneUpGold, moreUpGold and upMoveLv,
// which the buy methods then use. That is why they call it before they test or spend anything.
// Below maxLv it offers levels, at maxLv a rebirth, the maximum marker or the tip.
void BeltLevelUpUI::updateUI() {
    GameMgr* gm = GameMgr::getInst();
    if (!gm || !info) return;
    lv = info->lv;
    const int id = engineId;
    if (auto* t = text("bg/lvText")) t->setText("LV " + std::to_string(lv));

    if (lv < maxLv) {
        show("bg/upButton", true);
        show("bg/upButtonMore", true);
        show("bg/rebirthBG", false);
        show("bg/maxButton", false);
        show("bg/canNotRebirthTip", false);
        oneUpGold = gm->getBeltUpNeedGold(id, BeltUpType::beltSpeed, lv);
        if (auto* t = text("bg/upButton/goldText"))
            t->setText("$" + gm->getUnitOnePointString(oneUpGold));
        const bool affordable = gm->canBuy(oneUpGold);
        if (auto* b = button("bg/upButton")) b->setInteractable(affordable);
        if (affordable && gm->guideIndex == Guide::kStepSell && id == 1)
            if (Guide* guide = Guide::find(); guide && !guide->isGuiding())
                guide->createGuide(Guide::kStepUpgrade, &transform());

        // willUpGold is the running total, myUpGold the part of it the player can pay, and
        // moreUpGold the price of all levels looked at. With prices 10, 11, 12, 13, 14 and 35 gold
        // the total goes 10, 21, 33, 46, 60, so upMoveLv is 3, myUpGold 33 and moreUpGold 60.
        moreUpGold = willUpGold = myUpGold = BigInteger(0);
        upMoveLv = 0;
        for (int i = 0; i < 5 && lv + i < maxLv; ++i) {
            const BigInteger p = gm->getBeltUpNeedGold(id, BeltUpType::beltSpeed, lv + i);
            willUpGold = willUpGold + p;
            if (gm->canBuy(willUpGold)) {
                myUpGold = myUpGold + p;
                ++upMoveLv;
            }
            moreUpGold = moreUpGold + p;
        }
        bool moreOk = false;
        int shown = 5;
        // Below level 96 the button sells five levels or nothing. From 96 on fewer than five
        // remain under a maxLv of 100, so a smaller count is sold: at 97 the loop looks at 97, 98
        // and 99, and if two are affordable the button reads +2. moreUpGold is then cut to
        // myUpGold, so that price and count agree when upMore passes them on.
        if (upMoveLv == 5) {
            moreOk = true;
        } else if (info->lv >= 96 && upMoveLv >= 1) {
            moreUpGold = myUpGold;
            shown = upMoveLv;
            moreOk = true;
        }
        if (auto* t = text("bg/upButtonMore/Text (1)")) t->setText("+" + std::to_string(shown));
        if (auto* t = text("bg/upButtonMore/goldText"))
            t->setText("$" + gm->getUnitOnePointString(moreUpGold));
        if (auto* b = button("bg/upButtonMore")) b->setInteractable(moreOk);
    } else {
        show("bg/upButton", false);
        show("bg/upButtonMore", false);
        // The three results exclude each other: no rebirth left shows the maximum marker, one left
        // on a line that is far enough shows the rebirth buttons, and one left too early shows the
        // tip.
        const bool rebirthLeft = info->rebirthLv < kRebirthsMax && LineVideo::rebirthOn();
        const bool farEnough = gm->rebirthFarEnough(id);
        show("bg/rebirthBG", rebirthLeft && farEnough);
        show("bg/maxButton", !rebirthLeft);
        show("bg/canNotRebirthTip", rebirthLeft && !farEnough);
        if (rebirthLeft && !farEnough)
            if (auto* t = text("bg/canNotRebirthTip/resetTips"))
                t->setText(languageTxt(88) + std::to_string(5 * id + 5));
        if (auto* b = button("bg/maxButton")) b->setInteractable(false);
        if (auto* t = text("bg/maxButton/Text")) t->setText(languageTxt(4));
        if (rebirthLeft && farEnough) {
            if (eng::GameObject* r = find("bg/rebirthBG/rebirthButton"))
                if (Pai* plates = r->GetComponentInChildren<Pai>())
                    plates->initUI(info->rebirthLv + 1);
            if (auto* b = button("bg/rebirthBG/rebirthButton"))
                b->setInteractable(LineVideo::ready());
            // This code runs on every refresh, so the flag limits the report to one per opening;
            // close and OnDisable raise it again.
            if (canUploadResetWinAppear) {
                canUploadResetWinAppear = false;
                designEvent("reset_win_appear");
            }
        }
    }

    // What the next level brings; at the top both sides are the same.
    const int next = std::min(lv + 1, maxLv);
    // Fills the from and to texts of one row and skips a text the template lacks.
    auto row = [this](const char* item, const std::string& from, const std::string& to) {
        const std::string base = std::string("bg/") + item;
        if (auto* t = text((base + "/fromLvText").c_str())) t->setText(from);
        if (auto* t = text((base + "/toLvText").c_str())) t->setText(to);
    };
    // Only the price depends on the rebirth count; productivity and nozzles follow the level
    // alone.
    row("item0", gm->getUnitMorePointString(gm->getSellPrice(id, lv, info->rebirthLv), 2),
        gm->getUnitMorePointString(gm->getSellPrice(id, next, info->rebirthLv), 2));
    row("item1", std::to_string(gm->getProductivity(lv)),
        std::to_string(gm->getProductivity(next)));
    row("item2", std::to_string(gm->getPenZuiNum(lv)), std::to_string(gm->getPenZuiNum(next)));
}

void BeltLevelUpUI::upOne() {
    GameMgr* gm = GameMgr::getInst();
    if (!gm || !info) return;
    // Prices follow the line as it is now, not as the last refresh saw it.
    updateUI();
    if (lv >= maxLv || !gm->canBuy(oneUpGold)) return;
    gm->upGradeEngine(engineId, BeltUpType::beltSpeed, 1, oneUpGold);
    updateUI();
    // Invoked after the upgrade and the redraw, so the receiver finds the new level already in
    // place.
    callBack.invoke(1);
    if (Guide* guide = Guide::find(); guide && guide->isGuiding()) {
        if (gm->guideIndex == Guide::kStepSell) {
            designEvent("Guide_LineLvUp");
            guide->removeGuide();
        }
    }
    // Must come before autoClose: close returns at once while the tutorial holds the button, and
    // this call is what lets go of it.
    finishBuyStep();
    autoClose();
}

void BeltLevelUpUI::upMore() {
    GameMgr* gm = GameMgr::getInst();
    if (!gm || !info) return;
    updateUI();
    // Inert means not on offer (fewer than five affordable below level 96),
    // even when the gold would cover the levels it shows.
    const eng::ui::Button* more = button("bg/upButtonMore");
    if (lv >= maxLv || upMoveLv < 1 || !more || !more->interactable() || !gm->canBuy(moreUpGold))
        return;
    // Count and price come from the same updateUI above: five levels at the full sum, or from
    // level 96 on the affordable ones at myUpGold.
    gm->upGradeEngine(engineId, BeltUpType::beltSpeed, upMoveLv, moreUpGold);
    updateUI();
    callBack.invoke(1);
    // Several levels are more than the one the pointer asks for; the close
    // button must not stay dead for the player who took them.
    finishBuyStep();
    autoClose();
}

// Runs kStepDelay seconds after initUI. The id is cleared first because this call has used it up,
// and initUI must not try to stop it later. Then the buy pointer goes up and the close button is
// held, but only if the tutorial stands at kStepUpgrade with no pointer showing.
void BeltLevelUpUI::startBuyStep() {
    m_stepDelay = 0;
    GameMgr* gm = GameMgr::getInst();
    Guide* guide = Guide::find();
    if (!gm || !guide || guide->isGuiding() || gm->guideIndex != Guide::kStepUpgrade) return;
    guide->createGuide(Guide::kStepPanelBuy, &transform());
    holdClose(true);
}

// Both buy methods call this without a check of their own, since outside the tutorial's buy step
// it returns early. guideIndex is still expected at kStepUpgrade while the buy pointer is up. The
// close button is released before the next pointer asks for it.
void BeltLevelUpUI::finishBuyStep() {
    GameMgr* gm = GameMgr::getInst();
    Guide* guide = Guide::find();
    if (!gm || !guide || !guide->isGuiding() || gm->guideIndex != Guide::kStepUpgrade) return;
    guide->removeGuide();
    holdClose(false);
    guide->createGuide(Guide::kStepPanelClose, &transform());
}

// The inert button stops taps, while m_closeHeld also stops calls to close from code, such as
// autoClose.
void BeltLevelUpUI::holdClose(bool hold) {
    m_closeHeld = hold;
    if (auto* b = button("bg/closeButton")) b->setInteractable(!hold);
}

// A line that reaches maxLv closes the panel only while it has rebirths left; at kRebirthsMax the
// panel stays open.
void BeltLevelUpUI::autoClose() {
    if (info && info->lv >= maxLv && info->rebirthLv < kRebirthsMax) close();
}

void BeltLevelUpUI::rebirthByVideo() {
    if (!info) return;
    updateUI();
    eng::GameObject* bgRebirth = find("bg/rebirthBG");
    // updateUI has just decided whether rebirthBG is visible, so its state stands for all the
    // conditions of the offer: top level, a rebirth left and the line far enough.
    if (!bgRebirth || !bgRebirth->activeSelf() || !LineVideo::ready()) return;
    if (PlatformHelper* p = platform()) p->GARebirthEvent(info->rebirthLv + 1, -1);
    // The video ends later, when the panel may be gone or show another line. The handle tells
    // whether the panel still exists, the shared record stays alive for the comparison, and the
    // old rebirth count shows whether this offer was already used.
    eng::Handle<BeltLevelUpUI> self(this);
    std::shared_ptr<EngineInfo> record = info;
    const int before = info->rebirthLv;
    LineVideo::show([self, record, before] {
        BeltLevelUpUI* me = self.get();
        // A second video for the same offer, or a panel switched to another
        // line meanwhile, must not rebirth anything.
        if (!me || me->info != record || record->rebirthLv != before || record->lv < me->maxLv)
            return;
        if (PlatformHelper* p = platform()) p->GARebirthEvent(before, 2);
        me->ResetEngin();
    });
}

// The offer is checked before any diamond is taken, so a tap on a hidden offer costs nothing. With
// costCount at 5, a balance of 4 only brings the notice. Nothing is waited for here, so the checks
// made for the video's callback are not needed.
void BeltLevelUpUI::rebirthByDiamond() {
    if (!info) return;
    updateUI();
    eng::GameObject* bgRebirth = find("bg/rebirthBG");
    if (!bgRebirth || !bgRebirth->activeSelf()) return;
    designEvent("Reset_DiamondClick");
    if (Config::CurrentDiamond < costCount) {
        if (GameUIMgr* screen = GameUIMgr::getInst())
            if (NoEnoughTip* tip = screen->noEnoughTup.get()) tip->OnShow(false);
        return;
    }
    designEvent("Reset_DiamondBuy");
    Config::CurrentDiamond -= costCount;
    ResetEngin();
}

// The record is reborn first, because the redraw, the line's own update and the selling prices
// that follow all come after that change. The limit is tested again here since both rebirth paths
// end in this method.
void BeltLevelUpUI::ResetEngin() {
    GameMgr* gm = GameMgr::getInst();
    if (!gm || !info || info->rebirthLv >= kRebirthsMax) return;
    gm->rebirthEngine(*info);
    updateUI();
    if (BeltScroll* lines = BeltScroll::getInst()) {
        lines->upGradeEngine(engineId);
        lines->updateAllEngineSellPrice();
    }
    callBack.invoke(1);
    updateTopPanel();
}

// Used by the close button and by autoClose. Switching the object off also leads to OnDisable,
// which repeats the cleanup harmlessly.
void BeltLevelUpUI::close() {
    // The tutorial's buy step keeps the panel open, whoever asks to close it.
    if (m_closeHeld) return;
    GameMgr* gm = GameMgr::getInst();
    if (gm) gm->mLogicScheduler.UnSchedule(kReadOutKey);
    canUploadResetWinAppear = true;
    if (gameObject().activeSelf()) gameObject().SetActive(false);
    // finishBuyStep left a pointer at the close button; closing the panel answers it, so it is
    // taken down here.
    if (Guide* guide = Guide::find();
        gm && guide && guide->isGuiding() && gm->guideIndex == Guide::kStepPanelBuy)
        guide->removeGuide();
}
