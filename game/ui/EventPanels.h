#pragma once
// What the main screen needs of the event panels, which sit above it in the
// module graph (game/events): they derive from these, and the main screen
// holds them by these types.

#include "engine/scene/Component.h"
#include "game/framework/Callback.h"

#include <string>

// The kinds of tip the main screen routes: the event tip dialog takes the
// first five, the offline and level-up panels the last two.
enum class TipType : int {
    virusAccelerate = 0,
    productivityAccelerate = 1,
    mysteriousGift = 2,
    superAccelerate = 3,
    eventStatueTip = 4,
    offLineTip = 5,
    lvUpTip = 6,
};

// The event bar: random offers, running buffs, the super acceleration.
class EventBarPanel : public eng::Component {
public:
    virtual void setSuperAccelerate(float seconds) = 0;
    virtual bool superAccelerating() const = 0;
    // Starts the offer timer with its first wait (the tutorial's line unlock).
    virtual void startEventTime(int waitTime) = 0;
    // An offer is on screen and was not taken.
    virtual bool havaNoUseBuff() const = 0;
};

// The dashboard panel: the price-boost gauge with its two ways to pay.
class DashboardPanel : public eng::Component {
public:
    virtual void InitNeedleState() = 0;
};

// The event tip dialog: explains an event or pays the statue's gold.
class EventTipDialog : public eng::Component {
public:
    virtual void openTip(TipType tipType, CommonWorkFlow::Callback<int> callBack, int tipInt,
                         const std::string& tipStr) = 0;
};
