#pragma once
// One production line: a row of the factory that turns material into ice
// creams and sells them without any player action. It owns its two belts,
// the machines on them, its panel and its flying gold texts; it holds the
// speeds and the price its level gives, creates every item put on its belts
// and performs every sale.
//
// Template fields: "beltOut", "beltIn", "engineUI" (paths),
// "switchSprites": [paths of up to 7 SpriteRenderers].
//
// Sections of Engine.cpp:
//   1. set-up (init, runStart, loadTexture, names)
//   2. level and speeds (upGrade, updateMechanism, speed events, scales)
//   3. items (limits, creation on both belts)
//   4. sales and flying texts

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ObjectRef.h"
#include "game/base/BigInteger.h"
#include "game/base/GameTypes.h"
#include "game/lines/LineTypes.h"
#include "game/lines/Mechanism.h"
#include "game/save/Archive.h"

class BeltEngine;
class EngineUI;
class FlyGold;
namespace CommonWorkFlow {
class ControlAnimation;
}
namespace eng {
class SpriteRenderer;
}

class Engine : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- set-up ----
    void init(int id, int openLv);
    void runStart();
    void loadTexture();
    void upGrade();
    void updateMechanism(BeltUpType type);
    void updateUI();
    bool isUnlock() const;
    bool isLoading() const;
    std::shared_ptr<EngineInfo> getInfo() const { return info; }
    // The tutorial state: line 1 at level 1 without rebirth stands still.
    bool isTutorialRest() const;

    // ---- factory-wide events (positive magnitudes) ----
    void setTmpSpeed(float beltSpeedNum, float gearSpeedNum, float creamAniSpeed,
                     float bottomMoveSpeed, bool twoBelt);
    void stopTmpSpeed(bool twoBelt);
    void setProductivityScale(float scale);
    void setSellScale(float scale);

    // ---- items ----
    int getTotalItemNum() const;
    bool canCreateItem() const;
    bool reachedMaxCount() const;
    // Positions are world positions (the caller's own point on the belt).
    Mechanism* createInItemToBeltIn(eng::Vec2 pos);
    bool IsCanPest(int num) const;
    void createOutItemToBeltOut(eng::Vec2 pos, int num, int type);
    const std::vector<Mechanism*>& createOutItemToBeltOut(int num, int type);
    Mechanism* createSpecialItemBeltIn(eng::Vec2 pos);
    Mechanism* createOutItemToBeltIn(eng::Vec2 pos);

    // ---- sales ----
    void sellItem(int scale, int times);
    void sellItemDefualtColor(int scale);
    void createFlyGold(const std::string& priceStr);
    FlyGold* getPoolFlyGold();
    void addPoolFlyGold(FlyGold& gd);

    // ---- machine-building animation ----
    void createMakeAni();
    void playMakeAni();

    // The create-animation state of line id: "creamAni" + k.
    static std::string creamAniStateName(int id);
    // The sprite for type, colour and part; empty when that part keeps its look.
    static const std::string& switchSpriteName(int type, int colour, int part);

    BeltEngine* in() const;  // beltIn.get()
    BeltEngine* out() const; // beltOut.get()
    // Tallies for tests, reports and the balance notes (never saved).
    struct Tally {
        long long materialCreated = 0, creamCreated = 0, pestCreated = 0;
        long long piecesCreated = 0, fallLost = 0;
        long long piecesLost = 0; // pieces that fell past the output belt
        long long leftBelt = 0; // items that left the input belt without a grinder (pests)
        long long unitsTakenIn = 0;  // pieces the machine took in, one unit each
        long long unitsConsumed = 0; // units its batches used
        long long sales = 0, iceCreams = 0;
        long long flyTexts = 0, highlightTexts = 0; // flying texts shown, in the highlight colour
        BigInteger goldPaid{0};
    };
    Tally tally;

    // ---- fields, in declaration order ----
    int id = 0;
    eng::ObjectRef<BeltEngine> beltOut;
    eng::ObjectRef<BeltEngine> beltIn;
    eng::ObjectRef<EngineUI> engineUI;
    int openLv = 1;
    std::shared_ptr<EngineInfo> info;
    BigInteger sellPrice{10};
    int sellScale = 1;
    int productivity = 1;
    float productivityScale = 0.0f;
    float beltSpeedNum = 0.0f;
    float gearSpeedNum = 0.0f;
    float creamAniSpeedNum = 0.0f;
    float bottomMoveSpeedNum = 0.0f;
    float tmpbeltSpeedNum = 0.0f;
    float tmpGearSpeedNum = 0.0f;
    float tmpCreamAniSpeedNum = 0.0f;
    float tmpBottomMoveSpeedNum = 0.0f;
    std::string itemInName, itemOutName, itemInCreamName, itemOutCreamName, itemPestName,
        creamAniName;
    int alreadyCreateNum = 0;
    int pestCreatTime = 0;
    eng::Handle<CommonWorkFlow::ControlAnimation> ani;
    std::string aniName;
    eng::Handle<eng::GameObject> engineTR;
    std::vector<eng::Handle<FlyGold>> poolFlyGold;
    std::vector<Mechanism*> tmplst; // valid until the next call that fills it
    BigInteger sellgold{0};
    EngineType engineType = EngineType::twoGear;
    std::vector<eng::ObjectRef<eng::SpriteRenderer>> switchSprites;
    int sellCount = 0;
    static constexpr std::array<int, 12> pestId{4, 6, 9, 12, 15, 18, 20, 24, 26, 30, 33, 39};

private:
    eng::Routine loadTextureLater();
    eng::Routine flyLater(float delay, std::string priceStr, bool highlight);
    void showFlyGold(const std::string& priceStr, bool highlight);
    void recolour();
    // Piece index of an item of the given kind, put riding the output belt;
    // scattered round the point when one is given (else the caller places it).
    Mechanism* takeOutPiece(int index, int type, const eng::Vec2* scatterAround);
    bool m_texturePending = false; // loadTexture asked while the line was inactive
    bool m_flyGoldMissing = false; // said once; no text is shown after that
};
