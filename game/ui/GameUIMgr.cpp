// Placeholder until the main screen lands: it registers as the main screen
// and counts windows; the panels it routes to come with their own work.
#include "game/ui/GameUIMgr.h"

#include "engine/core/FieldReader.h"
#include "game/lines/GatherAnimation.h"
#include "game/ui/LinePanels.h"
#include "game/ui/LoadingADSPanel.h"
#include "game/ui/NoEnoughTip.h"
#include "game/ui/TopPanelUI.h"
#include "game/ui/UILevelUpPanel.h"
#include "game/ui/UIOfflinePanel.h"
#include "game/ui/UITipPanel.h"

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
}

void GameUIMgr::Awake() {
    inst = this;
    Ports::setMainScreen(this);
}
void GameUIMgr::Start() {}
void GameUIMgr::OnDestroy() {
    if (Ports::mainScreen() == this) Ports::setMainScreen(nullptr);
}

void GameUIMgr::openLanguageUI(bool /*isStart*/) {}
void GameUIMgr::openSecret(bool /*isGameStart*/) {}
void GameUIMgr::openSetUI() {}
void GameUIMgr::openTip(TipType /*type*/, CommonWorkFlow::Callback<int> /*callBack*/,
                        int /*tipInt*/, const std::string& /*tipStr*/) {}
bool GameUIMgr::havaTip() const { return false; }
void GameUIMgr::openBeltLevelUpUI(CommonWorkFlow::Callback<int> ation, int beltId) {
    if (auto* p = beltLevelUpUI.get()) p->initUI(std::move(ation), beltId);
}
void GameUIMgr::PlayDiamondAnimation(eng::Vec2, CommonWorkFlow::Callback<>) {}
void GameUIMgr::PlayMoneyAnimation(eng::Vec2, CommonWorkFlow::Callback<>) {}
void GameUIMgr::PlayProfitAnimation(eng::Vec2, CommonWorkFlow::Callback<>) {}

void GameUIMgr::haveWaitEvaluate() {}
void GameUIMgr::autoOpenEvaluate() {}
void GameUIMgr::showOfflineEarn(bool /*isGameStart*/) {}
void GameUIMgr::setOpenWindowCount(int count) { m_openWindowCount = count; }
void GameUIMgr::showGuide(bool /*show*/) {}
void GameUIMgr::openBeltLevelUpUI(std::function<void(int)> ation, int beltId) {
    openBeltLevelUpUI(CommonWorkFlow::Callback<int>(std::move(ation)), beltId);
}
void GameUIMgr::showLineUpgradeOffer(int /*beltId*/) {}
void GameUIMgr::createNewBeltEffect(int /*id*/) {}
