#pragma once
// The line manager: builds every line the level table names, keeps them by
// id, applies the factory-wide event effects to the unlocked lines, switches
// lines on and off by the camera's view (with a warm-up for lines that have
// not run yet), and turns sideways flicks into belt acceleration.
//
// It registers as the game's line manager (Ports::setLineManager) while it
// lives, so the game state's level-ups reach it.
//
// Template fields: "engineTr": [3 template paths, by EngineType],
// "shadowTr", "touchEffectTr", "gapH", "startY", "startShadowY",
// "cameraViewMinY", "cameraViewMaxY", "maxLoadingCount", "flyGoldTr".

#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/ObjectRef.h"
#include "game/base/BigInteger.h"
#include "game/base/Ports.h"
#include "game/lines/LineTypes.h"

class Engine;
class GameMgr;
class Mechanism;
class ScrollMove;
struct LevelInfo;

class BeltScroll : public eng::Component, public LineManagerPort {
public:
    ~BeltScroll() override;
    static BeltScroll* getInst() { return inst; }

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- LineManagerPort ----
    void unlockEngine(int id, int lv) override;
    void upGradeEngine(int id) override;

    void updateAllEngineSellPrice();
    void ADSUpgrade(int id);
    void DiamondUpgrade(int id);
    void setTmpSpeed(float belt, float gear, float creamAni, float bottom, int id, bool twoBelt);
    void stopTmpSpeed(int id, bool twoBelt);
    void setProductivityScale(float scale, int id);
    void setSellPriceScale(float scale, int id, bool twoBelt);
    void hideByLoaded(Engine& line);
    void checkInCameraView(float cameraY);
    void touchAccelerate(float deltaX, eng::Vec2 touchPos);
    void dragAccelerateMouseUp();
    void updateShadowPos();
    void loadNext();
    // The special item waiting to be put on a belt (none yet: pests come
    // with their own subsystem).
    Mechanism* getSpecialItem() const { return nullptr; }

    Engine* engine(int id) const;
    const std::map<int, eng::Handle<Engine>>& engines() const { return allEngines; }
    std::string flyGoldTemplate() const { return flyGoldTr; }

    // Builds the object of one line under parent in place of its template
    // (tests and tools that make lines in code); empty: the templates.
    std::function<eng::GameObject*(EngineType, eng::GameObject& parent)> makeLineObject;

    // ---- fields, in declaration order ----
    std::string engineTr[3];
    eng::ObjectRef<eng::GameObject> shadowTr;
    float dragMinY = 0.0f, dragMaxY = 0.0f;
    float startY = -2.0f;
    float startShadowY = 53.33f;
    float gapH = 4.5f;
    bool havaGiffBuff = false;
    std::map<int, eng::Handle<Engine>> allEngines;
    std::string flyGoldTr = "Prefabs/UI/flyGold";
    float cameraViewMinY = -5.0f, cameraViewMaxY = 7.0f;
    float screenScale = 1.0f;
    int engineCount = 0;
    eng::Handle<ScrollMove> scrollMove;
    bool loadFinish = false;
    int maxLoadingCount = 3;
    int curLoadingCount = 0;
    int cameraViewMaxEngineID = 0, cameraViewMinEngineID = 999;
    int sellScale = 1;
    float productivityScale = 0.0f;
    float tmpbeltSpeedNum = 0.0f, tmpGearSpeedNum = 0.0f, tmpCreamAniSpeedNum = 0.0f,
          tmpBottomMoveSpeedNum = 0.0f;
    bool allAccelerate = false;
    std::map<int, eng::Handle<eng::GameObject>> touchEffectDir;
    std::string touchEffectTr = "Prefabs/Effect/touchEffect";
    float touchPosY = 0.0f;
    bool accelerating = false;
    eng::Handle<Engine> curAccelerEngine, preAccelerEngine;

private:
    std::string where() const;
    GameMgr* game() const;
    Engine* makeLine(const LevelInfo& row);
    Engine* unlockedEngine(int id) const;
    template <class Fn> void eachUnlocked(Fn&& fn) const;
    float cameraHeight() const;
    bool inViewBand(float y, float cameraY) const;
    void showTouchEffect(int lineId, eng::Vec3 at);
    void clearTouchEffects();

    std::set<std::string> m_brokenTemplates;
    static inline BeltScroll* inst = nullptr;
};
