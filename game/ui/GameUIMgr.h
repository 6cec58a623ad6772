#pragma once
// The single controller of the main screen. It sits on the main UI root and
// is the one place through which the rest of the game reaches the panels
// there: the top bar, the event bar, the dashboard, the line level-up panel,
// the dialogs and the reward animations. It also runs the main screen's
// start-up sequence, counts the open windows, routes tip requests, keeps the
// dashboard's countdown and runs the daily VIP boost button.
//
// It decides when the rating prompt is offered: after two minutes of play
// at the earliest, at most once a day and once a run, only online, and no
// more once the player has rated or declined it six times.

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"
#include "engine/scene/ObjectRef.h"
#include "game/base/Ports.h"
#include "game/framework/Callback.h"
#include "game/guide/Guide.h"
#include "game/ui/EventPanels.h"
#include "game/ui/PestShopPanels.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace eng::ui {
class Button;
class Text;
} // namespace eng::ui
class BeltLevelUpPanel;
class ConsentPanel;
class GatherAnimationController;
class LoadingADSPanel;
class NoEnoughTip;
class TopPanelUI;
class UILevelUpPanel;
class UIOfflinePanel;
class UITipPanel;

class GameUIMgr : public eng::Component, public MainScreenPort {
public:
    // Empty before the main screen exists and after it is gone.
    static GameUIMgr* getInst() { return inst; }

    ~GameUIMgr() override;
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- operations ----
    // With isStart the panel is made and destroyed in the same step: only its
    // first-start language choice runs.
    void openLanguageUI(bool isStart);
    void openSecret(bool isGameStart);
    // The consent panel on its data page: what is collected, and the
    // deletion of the saved data. Agreeing there records the consent.
    void openDataMgr();
    void openSetUI();
    void openTip(TipType type, CommonWorkFlow::Callback<int> callBack, int tipInt,
                 const std::string& tipStr);
    bool havaTip() const;
    void openBeltLevelUpUI(CommonWorkFlow::Callback<int> ation, int beltId);
    void PlayDiamondAnimation(eng::Vec2 endposition, CommonWorkFlow::Callback<> callback = {});
    void PlayMoneyAnimation(eng::Vec2 endposition, CommonWorkFlow::Callback<> callback = {});
    void PlayProfitAnimation(eng::Vec2 endposition, CommonWorkFlow::Callback<> callback = {});

    // Non-zero shows the dashboard panel (one more open window), zero hides it.
    void OpenDashboard(int index);
    // The next level of the dashboard table: its time is added, its
    // multiplier taken. The caller raises the level afterwards.
    void AddDashboardBuff();
    // One second of the dashboard countdown; re-arms itself while time is left.
    void LoopDashboardTime();
    // The daily VIP boost button: shown with the boosts left while there are
    // some and no super acceleration runs.
    void UpdateRandomBuffText();
    // The daily VIP boost button was pressed: a 60 s super acceleration.
    void onVipBoostClick();
    static constexpr const char* kDashboardLoopKey = "LoopDashboardTime";
    static constexpr float kVipBoostSeconds = 60.0f;
    // "hours:minutes:seconds" without leading zeros; days count as 24 hours.
    static std::string dashboardTimeText(std::int64_t seconds);

    // A request for the rating prompt: opened now after two minutes of
    // play, else left waiting for the 120th second.
    void autoOpenEvaluateUI();
    // Opens the prompt if a request is waiting.
    void autoOpenEvaluateUIWait();
    // Opens the prompt unless one is up, one was shown today or this run, or
    // the device is offline. Every call ends the wait.
    void createEvaluate();

    // The seconds the offline dialog pays for an absence, or none below a
    // minute away.
    static std::optional<int> offlineSecondsToPay(int offLineSecond, int offLineBuffSecond,
                                                  int limit);

    // ---- MainScreenPort ----
    void haveWaitEvaluate() override;
    void autoOpenEvaluate() override;
    void showOfflineEarn(bool isGameStart) override;
    int openWindowCount() const override { return m_openWindowCount; }
    void setOpenWindowCount(int count) override;
    void showGuide(bool show) override;
    Guide* guide() override { return guide_.get(); }
    void openBeltLevelUpUI(std::function<void(int)> ation, int beltId) override;
    void showLineUpgradeOffer(int beltId) override;
    void createNewBeltEffect(int id) override;
    void PestIsCanOpen(int maxUnlockEngineID) override;
    void OpenGetNewItem(int pestId) override;

    // ---- design-time references (paths under the main UI root) ----
    eng::ObjectRef<BeltLevelUpPanel> beltLevelUpUI;
    eng::ObjectRef<UITipPanel> uiTipPanel;
    eng::ObjectRef<TopPanelUI> uiTopPanel;
    eng::ObjectRef<LoadingADSPanel> loadingAdsPanel;
    eng::ObjectRef<GatherAnimationController> DiamondAnimation;
    eng::ObjectRef<GatherAnimationController> MoneyAnimation;
    eng::ObjectRef<GatherAnimationController> profitAnimation;
    eng::ObjectRef<NoEnoughTip> noEnoughTup;
    std::string openNewBeltEffectPre = "Prefabs/UI/openNewBeltEffect";
    eng::ObjectRef<UIOfflinePanel> uIOfflinePanel;
    eng::ObjectRef<UILevelUpPanel> uILevelUpPanel;
    eng::ObjectRef<EventBarPanel> eventUI;
    eng::ObjectRef<DashboardPanel> uidashboard;
    eng::ObjectRef<EventTipDialog> commonTipUI;
    eng::ObjectRef<eng::ui::Button> subscribeBuffButton;
    eng::ObjectRef<eng::ui::Text> subscribeBuffText;
    eng::ObjectRef<eng::GameObject> vipItem;
    eng::ObjectRef<PestPanel> pestUI;
    eng::ObjectRef<ShopPanel> uiShopPanel;
    eng::ObjectRef<AwardTipPanel> uiAwardTipPanel;
    // The tutorial pointer ("guide" in the scene).
    eng::ObjectRef<Guide> guide_;
    // Pictures of the shop's award dialog: the twelve pests and the boost.
    std::vector<std::string> pestSprites;
    std::string boostSprite;

    // Templates made on demand.
    static constexpr const char* kSecretPath = "Prefabs/UI/secretUI";
    static constexpr const char* kSetPath = "Prefabs/UI/setUI";
    static constexpr const char* kEvaluatePath = "Prefabs/UI/EvaluatePanel";

    // ---- state ----
    bool haveWaitEvaluateFlag = true;
    // The rating prompt while it exists; it destroys itself, and this then
    // reads empty.
    eng::Handle<eng::GameObject> evaluatePanelUIClone;
    bool isInOfflinePanel = false;
    std::string dashboardTimeString;

private:
    // A template of the main UI root made under it; nullptr when the
    // template does not exist (yet), logged once as information.
    eng::GameObject* createPanel(const char* path);
    // The consent panel on its first page; its acceptance records the
    // agreement (and at the start offers the earnings). nullptr, logged,
    // without the template.
    ConsentPanel* createConsentPanel(bool isGameStart);
    void startUp();
    void bindVipBoostButton();

    // Whether the player may still be asked to rate at all.
    static bool mayAskForRating();

    static inline GameUIMgr* inst = nullptr;
    // A run that passes midnight must still not ask twice.
    bool m_evaluateShownThisRun = false;
    int m_openWindowCount = 0;
    bool m_vipBound = false;
    eng::Handle<eng::GameObject> m_setPanel; // the settings panel while it exists
};
