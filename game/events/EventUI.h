#pragma once
// The event bar of the main screen: the timer that offers a random event for
// ten seconds now and then, the running buffs as tiles with a countdown, the
// super acceleration, the small dashboard gauge with its button and the shop
// button.
//
// Children by convention: "eventBtn" (the offer; "eventBar", "buffIcon",
// "Image"), "Dashboard" (the gauge: "Window1", "Window2", "BG/NeedleParent"),
// "DashboardBtn", "ShopBtn" (caption "Text"). The tile template and the tile
// container come from the scene (buffItemTr, eventBuffTrLst).

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Routine.h"
#include "engine/tween/Tween.h"
#include "game/base/GameTypes.h"
#include "game/ui/EventPanels.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Animator;
}
namespace eng::ui {
class Button;
class Image;
class Text;
} // namespace eng::ui
struct EventBuffInfo;
class BuffItem;

class EventUI : public EventBarPanel {
public:
    static EventUI* getInst() { return inst; }

    ~EventUI() override;
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- EventBarPanel ----
    void setSuperAccelerate(float seconds) override;
    bool superAccelerating() const override { return isSupperAccelerate; }
    void startEventTime(int waitTime) override;
    bool havaNoUseBuff() const override;

    void createEvent(gameEventType type);
    void addEventAward(gameEventType type, std::shared_ptr<EventBuffInfo> info, bool isStart);
    void BuffEventListener();
    void updateBuffItem(const std::shared_ptr<EventBuffInfo>& info);
    void removeBuffItem(BuffItem& item);
    bool showAdsEventBar() const;
    // What a tap on the offered event does.
    void onEventClick();
    // One check of the dashboard button's loop; it stops once the button shows.
    void LoopShowDashboard();
    void onDashboardClick();
    void UpdateText(const std::string& = {});

    // The shop is not built yet: its button calls this when set.
    std::function<void()> onShopClick;

    // ---- design-time fields ----
    int waitEventTime = 30;
    int gapEventTime = 90;
    int gapStartEventTime = 30;
    std::string buffItemTr = "Prefabs/UI/buffItem";
    eng::ObjectRef<eng::GameObject> eventBuffTrLst;

    // ---- state ----
    gameEventType curEventType = gameEventType::none;
    bool isSupperAccelerate = false;
    std::vector<BuffItem*> buffLstTr;
    std::array<float, 5> needleAngleArrays{78.0f, 42.5f, 0.0f, -42.5f, -78.0f};

    static constexpr const char* kDashboardLoopKey = "LoopShowDashboard";
    static constexpr float kOfferSeconds = 10.0f;

private:
    void bind();
    eng::Routine eventTimer();
    void showEventBar();
    void restartTimer(int wait);
    void createBuffItem(const std::shared_ptr<EventBuffInfo>& info);
    void layoutTiles();
    void initDelay();
    void switchEffects(bool on);
    void endSuperAccelerate();
    void updateGauge();

    static inline EventUI* inst = nullptr;
    bool m_bound = false;
    eng::RoutineId m_timer{};
    eng::TweenHandle m_offerBar;
    eng::Sequence m_superEnd;
    eng::GameObject* m_eventBtn = nullptr;
    eng::ui::Image* m_eventBar = nullptr;
    eng::ui::Image* m_eventIcon = nullptr;
    eng::GameObject* m_videoBadge = nullptr;
    eng::GameObject* m_window1 = nullptr;
    eng::GameObject* m_window2 = nullptr;
    eng::ui::Text* m_window1Text = nullptr;
    eng::ui::Text* m_window2Text = nullptr;
    eng::ui::Text* m_window2Time = nullptr;
    eng::GameObject* m_needle = nullptr;
    eng::GameObject* m_dashboardBtn = nullptr;
    eng::ui::Text* m_shopText = nullptr;
    eng::Animator* m_needleAnimation = nullptr;
    int m_gaugeLevel = 0;
    bool m_gaugeRunning = false;
    bool m_gaugeKnown = false;
};
