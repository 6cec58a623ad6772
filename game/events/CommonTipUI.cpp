/*
 * Shows one event tip at a time and runs it from opening to payout. openTip restores the laid-out
 * parts, stores the callback, lets fillTip write the texts and choose the button, and plays the
 * opening animation. onlyTip decides which of the two buttons may answer, and m_open drops at the
 * first accepted press. A press starts a short delayed close and then tells the callback, which
 * may open another tip; openTip cancels the pending close in that case.
 */
#include "game/events/CommonTipUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/base/UnitFormat.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/framework/BaseUI.h"
#include "game/ui/DialogParts.h"
#include "game/ui/GameUIMgr.h"
#include "game/ui/TipObject.h"

#include <array>

namespace {

struct TipContent {
    int msgId;
    const char* icon;
};

// By tip type 0..4: the four events explained, then the statue's award.
constexpr std::array<TipContent, 5> kTips{{
    {23, "bouns_01"},
    {25, "bouns_02"},
    {22, "bouns_03"},
    {24, "bouns_04"},
    {28, "bouns_05"},
}};
constexpr int kCollectText = 8;
constexpr const char* kSureCaption = "Sure";
constexpr const char* kTipParts[] = {"titleTxt", "msgTxt",     "earnTxt",
                                     "icon",     "sureButton", "sureButtonVIP"};

// The game's number formats; a preview without the game state uses the
// same formats on the unit table.
std::string spaceString(const BigInteger& n, int units) {
    if (GameMgr* gm = GameMgr::getInst()) return gm->getUnitSpaceString(n, units);
    const GameDataMgr* data = GameDataMgr::getInst();
    return unitformat::getUnitSpaceString(
        n, units, data ? data->unitData.unitAllData : std::vector<std::string>{});
}

std::string onePointString(const BigInteger& n) {
    if (GameMgr* gm = GameMgr::getInst()) return gm->getUnitOnePointString(n);
    const GameDataMgr* data = GameDataMgr::getInst();
    return unitformat::getUnitOnePointString(n, data ? data->unitData.unitAllData
                                                     : std::vector<std::string>{});
}

} // namespace

void CommonTipUI::Awake() {
    bind();
}

void CommonTipUI::bind() {
    // Runs once, because a second pass would add the click listeners again.
    if (m_bound) return;
    m_bound = true;
    using dialog_parts::find;
    eng::GameObject& root = gameObject();
    m_tip = dialog_parts::findObject(root, "tip");
    // Read before playOpening has touched the panel, so that every opening can start from the
    // laid-out size.
    if (m_tip) m_panelScale = m_tip->transform().localScale().x;
    m_title = find<eng::ui::Text>(root, "tip/titleTxt");
    m_msg = find<eng::ui::Text>(root, "tip/msgTxt");
    m_earn = find<eng::ui::Text>(root, "tip/earnTxt");
    m_icon = find<eng::ui::Image>(root, "tip/icon");
    m_sure = find<eng::ui::Button>(root, "tip/sureButton");
    m_sureText = find<eng::ui::Text>(root, "tip/sureButton/Text");
    m_vip = find<eng::ui::Button>(root, "tip/sureButtonVIP");
    m_vipText = find<eng::ui::Text>(root, "tip/sureButtonVIP/Text");
    m_vipEarn = find<eng::ui::Text>(root, "tip/sureButtonVIP/earnbg/earnTxt");
    if (m_sure) m_sure->onClick.addListener([this] { onSureClick(); });
    if (m_vip) m_vip->onClick.addListener([this] { onVipClick(); });
}

bool CommonTipUI::havaTip() const {
    // Turns false at the press, before the panel is hidden, so a second tap during the closing
    // delay is ignored.
    return m_open && gameObject().activeInHierarchy();
}

void CommonTipUI::openTip(TipType tipType, CommonWorkFlow::Callback<int> call, int seconds,
                          const std::string& /*tipStr*/) {
    bind();
    // fillTip reads onlyTip, so it is cleared here and, for an information tip, set again before
    // fillTip runs.
    onlyTip = false;
    curTipType = tipType;
    // A tip opened while one closes replaces it; the earlier close must not
    // take the new one away.
    if (m_closing) StopCoroutine(m_closing);
    m_closing = 0;
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    // fillTip hides a button and oneButtonLayout moves the sure button; parts with a TipObject are
    // put back here, so this has to come before both.
    resetTipObjects();
    tipInt = seconds;
    // The previous tip's callback is dropped unheard.
    callBack = std::move(call);
    m_open = true;
    const int type = static_cast<int>(tipType);
    // The range test keeps the index inside kTips. These types get the sure button alone, while
    // the statue leaves onlyTip false and gets the VIP button.
    if (type >= 0 && type <= static_cast<int>(TipType::superAccelerate)) {
        onlyTip = true;
        GameMgr* gm = GameMgr::getInst();
        fillTip(kTips[type].msgId, kTips[type].icon,
                gm ? gm->getOffLineGold(tipInt) : BigInteger(0));
        oneButtonLayout();
    } else if (tipType == TipType::eventStatueTip) {
        GameMgr* gm = GameMgr::getInst();
        fillTip(kTips[type].msgId, kTips[type].icon,
                gm ? gm->getOffLineGold(tipInt) : BigInteger(0));
    }
    playOpening();
}

void CommonTipUI::fillTip(int msgId, const std::string& iconName, const BigInteger& base) {
    dialog_parts::setTableText(m_msg, msgId);
    dialog_parts::setTableText(m_sureText, kCollectText);
    // Kept for onVipClick, which pays this amount times kVipTimes; an information tip stores it
    // too but neither shows nor pays it.
    goldNum = base;
    if (onlyTip) {
        dialog_parts::setText(m_sureText, kSureCaption);
        dialog_parts::setText(m_earn, "");
        if (m_vip) m_vip->gameObject().SetActive(false);
    } else {
        dialog_parts::setText(m_earn, "$" + spaceString(goldNum, 5));
        if (m_sure) m_sure->gameObject().SetActive(false);
        if (m_vip) m_vip->gameObject().SetActive(true);
        dialog_parts::setText(m_vipText, "VIP " + std::to_string(kVipTimes) + "x");
        dialog_parts::setText(m_vipEarn, onePointString(goldNum * BigInteger(kVipTimes)));
    }
    // A missing sprite leaves the icon empty (not a blank square).
    if (m_icon) {
        m_icon->setSprite("Icon/" + iconName);
        m_icon->setEnabled(m_icon->sprite() != nullptr);
    }
}

void CommonTipUI::resetTipObjects() {
    if (!m_tip) return;
    for (const char* name : kTipParts)
        if (eng::GameObject* o = m_tip->Find(name))
            if (auto* marker = o->GetComponent<TipObject>()) marker->reset();
}

void CommonTipUI::oneButtonLayout() {
    if (!m_sure) return;
    if (auto* rt = m_sure->GetComponent<eng::ui::RectTransform>()) {
        // Only x changes: a button laid out at (-120, -200) goes to (0, -200).
        const eng::Vec2 p = rt->anchoredPosition();
        rt->setAnchoredPosition({0.0f, p.y});
    }
}

void CommonTipUI::playOpening() {
    if (!m_tip) return;
    // From the laid-out size, whatever a tip cut short left it at.
    m_tip->transform().setLocalScale({m_panelScale, m_panelScale, 1.0f});
    CommonWorkFlow::BaseUI::playAtion(m_tip->transform());
}

void CommonTipUI::onSureClick() {
    if (!havaTip() || !onlyTip) return;
    // Dropped before the callback runs, because a tip opened from there sets the flag to true
    // again.
    m_open = false;
    // Closing first lets the callback open the next tip without this close
    // taking it away.
    close();
    // Invoked from a copy, since a callback that opens the next tip replaces callBack while it is
    // still running.
    CommonWorkFlow::Callback<int> told = callBack;
    if (!told.empty()) told.invoke(kSure);
}

void CommonTipUI::onVipClick() {
    if (!havaTip() || onlyTip) return;
    m_open = false;
    // Worked out before the callback, since a tip opened from there overwrites goldNum. If
    // kVipTimes were 2, a goldNum of 500 would pay 1000.
    const BigInteger paid = goldNum * BigInteger(kVipTimes);
    close();
    CommonWorkFlow::Callback<int> told = callBack;
    if (!told.empty()) told.invoke(kCollectedVip);
    // Award gold does not count towards the player level.
    if (GameMgr* gm = GameMgr::getInst()) gm->addGold(paid, false);
}

void CommonTipUI::close() {
    // Restarts the delay if a close is already pending, so that only one closeLater is waiting.
    if (m_closing) StopCoroutine(m_closing);
    m_closing = StartCoroutine(closeLater());
}

eng::Routine CommonTipUI::closeLater() {
    // During this wait openTip can still stop the routine through m_closing; after it the id is
    // cleared and the panel goes.
    co_await eng::WaitForSeconds{kCloseSeconds};
    m_closing = 0;
    if (GameUIMgr* main = dialog_parts::mainScreen()) main->isInOfflinePanel = false;
    gameObject().SetActive(false);
}
