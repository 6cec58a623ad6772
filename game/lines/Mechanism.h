#pragma once
// The base of every moving part and item of a line: belt segments, gears,
// grinders, the material machine, the ice-cream machines and the belt items.
// A line and its belts drive their parts only through the virtual operations
// below; each part overrides what means something for it.
//
// The operations keep the names the rest of the game calls them by. Two
// overload sets (setVelocity, setPreVelocity) mix one- and two-argument
// forms; a class that overrides one form writes `using
// Mechanism::setVelocity;` so the other stays visible.

#include <string>
#include <vector>

#include "engine/physics/Physics2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"
#include "game/lines/LineTypes.h"

class Engine;

class Mechanism : public eng::Component {
public:
    // Template field: "itemType" (items; the other parts leave it at 0).
    void Deserialize(eng::FieldReader& fields) override;

    // ---- virtual operations, in the order the game defines them ----
    // Every frame, from the belt, for its parts and its grinder.
    virtual void Drive() {}
    virtual void init(const std::vector<std::string>& /*args*/) {}
    virtual void addMaterialNum(int /*num*/) {}
    virtual void setVelocity(float /*aniSpeed*/, float /*bottomSpeed*/) {}
    virtual void setPreVelocity(float /*creamAniSpeed*/, float /*bottomSpeed*/) {}
    virtual void setOffset() {}
    virtual void upGrade() {}
    virtual void reBirth() {}
    virtual void removeItem(Mechanism& /*item*/) {}
    virtual void stop() { isRun = false; }
    virtual void pause() { isRun = false; }
    virtual void play() { isRun = true; }
    virtual void setEngine(Engine* line);
    virtual void accelerateSpeed(float /*num*/) {}
    // 1 = accelerated look, 0 = normal look.
    virtual void changeState(int /*state*/) {}
    virtual void powVelocity(float /*v*/) {}
    virtual void setPreVelocity() {}
    virtual void setVelocity(float v) { velocity = v; }
    // Pushes the body by (forceNum, a random whole number 0..49).
    virtual void AddForceX(float forceNum);
    virtual void startSlowDownTween() {}
    virtual float getVelocity() const { return velocity; }
    virtual void setPreVelocity(float /*v*/) {}
    virtual void startEvent() {}
    virtual void sell() {}

    // ---- plain operations ----
    // engine = the line two levels up (part -> belt -> line); engineId = its id.
    void getEngine();
    // The nozzle lights: child "lights" holds "lightSp0".."lightSp3"; light i
    // shows when i < n.
    void setLight(int n);
    Engine* line() const; // engine.get()
    bool _isRun() const { return isRun; }
    void _isRun(bool value) { isRun = value; }

    // ---- fields, in declaration order ----
    int itemType = 0;
    std::string poolName; // the pool that made this object
    beltPosType postype = beltPosType::beltOne;
    eng::Handle<eng::Rigidbody2D> thisRigidbody2D;
    float accelerateNum = 1.0f;
    float velocity = 0.0f;
    float preVelocity = 0.0f;
    eng::Handle<Engine> engine;
    bool isRun = false;
    bool isStay = false;
    int engineId = 0;
    int curCout = 0;
    eng::Tween slowDownTween;
    int smashNum = 0;
    int materialNum = 0;
};
