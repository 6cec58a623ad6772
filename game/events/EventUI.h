#pragma once
// The event bar of the main screen. (Placeholder while it is written.)

#include "game/ui/EventPanels.h"

class EventUI : public EventBarPanel {
public:
    static EventUI* getInst() { return inst; }
    void Awake() override { inst = this; }
    void OnDestroy() override {
        if (inst == this) inst = nullptr;
    }
    void setSuperAccelerate(float /*seconds*/) override {}
    bool superAccelerating() const override { return isSupperAccelerate; }
    void startEventTime(int /*waitTime*/) override {}
    bool havaNoUseBuff() const override { return false; }

    bool isSupperAccelerate = false;

private:
    static inline EventUI* inst = nullptr;
};
