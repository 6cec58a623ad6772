#pragma once
// One belt of a line: its animated parts (belt segments, decorative gears),
// the machines that stand on it and the items lying on it. The belt owns the
// speed: it hands it to every part and item, drives the parts every frame
// and runs the touch acceleration with its slow-down.
//
// Speeds are negative while a belt runs. Items on the input belt move
// towards +x (the grinder, right), pieces on the output belt towards -x (the
// ice-cream machine, left).
//
// Template fields: "velocity", "mechanisms": [paths], "materialMachine",
// "iceCream", "gearGrinder" (paths; each may be absent).

#include <vector>

#include "engine/scene/ObjectRef.h"
#include "game/lines/Mechanism.h"

class MaterialMachine;

class BeltEngine : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Update() override;

    void play();
    void updateVelocity(float v);
    void setPreVelocity(float v) { preAccelerateSpeed = v; }
    void updateOffset();
    void changeState(int state);
    void updateMaterialSpeed(int n);
    void addItemMechanism(Mechanism& item);
    void addItemMechanism(Mechanism& item, float v);
    void removeMechanism(Mechanism& item);
    // true: the finger drags at deltaX (0.08..5); false: released.
    void accelerateSpeed(bool accelerate, float deltaX);

    MaterialMachine* material() const; // materialMachine.get()
    Mechanism* cream() const { return iceCream.get(); }
    Mechanism* grinder() const { return gearGrinder.get(); }
    // Items lying on the belt now (handles: an item may be destroyed by
    // others; the belt drops what is gone when it walks the list).
    std::size_t itemCount() const { return itemMachines.size(); }

    // ---- fields, in declaration order ----
    float velocity = -0.5f;
    std::vector<eng::ObjectRef<Mechanism>> mechanisms;
    eng::ObjectRef<MaterialMachine> materialMachine;
    eng::ObjectRef<Mechanism> iceCream;
    eng::ObjectRef<Mechanism> gearGrinder;
    std::vector<eng::Handle<Mechanism>> itemMachines;
    int mechanismLen = 0;
    int itemMechanismLen = 0;
    bool isRun = false;
    float preAccelerateSpeed = 0.0f;
    eng::Tween slowDownTween;
    bool isAccelerate = false;

private:
    // Drops the items that went without leaving the belt's list (destroyed).
    void pruneItems();
};
