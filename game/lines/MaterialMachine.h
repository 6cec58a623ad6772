#pragma once
// The machine at the start of the input belt: it makes one material item
// every 60 / createCountMinute seconds, when its line allows one.
//
// Template fields: "moreItemClone" (path of an optional marker object).

#include <string>

#include "engine/scene/ObjectRef.h"
#include "game/framework/AnimationHelpers.h"
#include "game/lines/Mechanism.h"

class MaterialMachine : public Mechanism {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    int createCountMinute() const { return _createCountMinute; }
    // Items per minute; also sets oneTime = 60 / value.
    void createCountMinute(int value);
    // 0: normal look, the loop keeps its rhythm; 1: the event look
    // ("materialMachine_red"), the loop restarts at once.
    void setAnimationIndex(int i);
    // One item when the line allows it (also the release bonus of a flick).
    void createItem();
    void play() override;
    // Whether the creation loop runs (tests).
    bool looping() const { return m_loop != 0; }
    // Ticks of the creation loop so far, item or not (tests, balance notes).
    long long loopTicks = 0;

    int _createCountMinute = 60;
    eng::ObjectRef<eng::GameObject> moreItemClone;
    float oneTime = 0.2f;
    eng::Handle<CommonWorkFlow::ControlAnimation> ani; // on the same object, when there is one
    int aniIndex = 0;
    std::string aniName = "materialMachine";

private:
    eng::Routine creationLoop();
    eng::RoutineId m_loop = 0;
};
