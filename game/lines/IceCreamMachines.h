#pragma once
// The ice-cream machines at the end of every output belt. Each collects the
// pieces the belt brings (one piece, one unit of material) and, with six
// units per nozzle, makes a batch of ice creams that it carries to the sale
// point and sells through its line:
//
//   IceCream          (two-gear lines)  a queue of cones slides under the
//                                       nozzles; each ice cream is sold alone
//   IceCreamBlock     (block lines)     up to four nozzles over a plate that
//                                       rides the whole batch out and back
//   IceCreamTwoBlock  (one-gear lines)  the same plate cycle under two heads
//                                       of up to two nozzles each
//
// A change of the nozzle count never cuts into a batch: it is laid out when
// the machine is idle, or with the next queue advance / the plate's return.
//
// The parts are children found by name (a template may name them by path
// instead, under the same keys):
//   IceCream:         "penzuis/penzui0".."penzui3" (nozzles, "penzuis" plays
//                     the nozzle state), "head" (nozzle head), "cone" (the
//                     template of one cone, kept hidden), "lights/lightSp0..3"
//   IceCreamBlock:    "penzuis/penzui0".."penzui3" (each with a child
//                     "penzui"), "moveBottomTr" (the plate), "lights/..."
//   IceCreamTwoBlock: "head0", "head1", each with "engine" (the head's
//                     animation) and "nozzles" (its nozzle animation) holding
//                     "penzui0", "penzui1"; "moveBottomTr" with the plate
//                     parts "part0", "part1"; "lights/..."
// The recolourable parts a line lists in "switchSprites", in its order:
//   IceCream:         body, head, base, cap
//   IceCreamTwoBlock: head0/nozzles/penzui0, head0/nozzles/penzui1,
//                     head1/nozzles/penzui0, head1/nozzles/penzui1,
//                     head0/engine, head1/engine
//   IceCreamBlock:    body, penzuis/penzui0 .. penzuis/penzui3, moveBottomTr/pan
// Template fields (all optional): "gap", "minWaitNum", "bottomSpeed",
// "ani_penzui", "ani_penzui_engine", "ani_childPenzui", "bottomSpeedOffset",
// "bottomOriX", "penzuilst" (paths of the four nozzles), "moveBottomTr",
// "oneIceCreamTr".

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"
#include "game/lines/Mechanism.h"

namespace CommonWorkFlow {
class ControlAnimation;
}

// What the three machines share: the batch size by level, speeds, touch
// acceleration and its slow-down, the sale.
class CreamMachine : public Mechanism {
public:
    using Mechanism::setPreVelocity;
    using Mechanism::setVelocity;

    void Deserialize(eng::FieldReader& fields) override;
    void OnDestroy() override;

    void setPreVelocity(float creamAniSpeed, float bottomSpeed) override;
    void accelerateSpeed(float num) override;
    void startSlowDownTween() override;
    void reBirth() override {}
    // The machines move by their two speeds only.
    void Drive() override {}
    void setVelocity(float /*v*/) override {}

    // The sale point: a sale goes to the line, and to onSale when a test or
    // tool listens.
    std::function<void(int scale, int times)> onSale;

    // A new ice-cream animation object of the line under parent (keeping its
    // world position); nullptr, logged, when none can be made.
    eng::GameObject* newCreamAni(eng::GameObject& parent);

    static constexpr float saleX = -3.8f;      // queue machine
    static constexpr float plateSaleX = -3.96f; // plate machines
    static constexpr float slowDownSeconds = 1.72f;

    // ---- fields ----
    CreamState creamState = CreamState::wait;
    eng::Tween slowDownTween2;
    float preCreamAniVelocity = 0.0f;
    float preBottomMoveVelocity = 0.0f;
    int waitingNewCreamPos = 0;
    int penzuiNum = 0;
    int consumeItemNum = 6;
    std::vector<eng::ObjectRef<eng::GameObject>> penzuilst;
    std::string ani_create;
    std::string ani_daiji;
    std::string ani_penzui_engine = "engine_01";
    std::string ani_penzui = "penzui";
    float aniAddSpeed = 1.0f;
    float bottomSpeed = 0.5f;
    float startX = 0.0f;
    int minWaitNum = 5;
    float gap = 0.35f;
    float scaleGap = 0.32f;
    float screenScale = 1.0f;

    // Material arriving, or the belt starting, begins a batch when the
    // machine waits under its nozzles with enough for one.
    void addMaterialNum(int num) override;
    void play() override;

protected:
    // One batch: takes its material and starts the machine's cycle.
    virtual void producing() = 0;
    // The material of one batch leaves the machine's stock.
    void consumeBatch();
    // Shows nozzles 0..n-1 in a row centred on x = -centre x screen scale at
    // the given local height, hides the rest.
    void layNozzleRow(int n, float centre, float localY);
    // Screen scale, spacing, the line, the nozzles found and hidden.
    void setUpCommon();
    void findNozzles(const char* parentPath);
    // Nozzle count for the line's level; 0 without a line record.
    int nozzlesForLevel() const;
    bool enoughMaterial() const { return materialNum >= consumeItemNum; }
    bool giftRunning() const;
    void sale(int scale, int times);
    eng::GameObject* nozzle(int i) const;
    void killSlowDown();

    float m_slowValue = 0.0f;
};

// One cone of the queue machine: it slides left to a target and carries its
// ice-cream animation object on its holder "bottom".
class OneIceCream : public eng::Component {
public:
    void Awake() override;
    void Update() override;

    void moveTo(float x, std::function<void(int)> arrived);
    // Takes the batch's names and finish report; makes its animation object
    // on first use and shows it empty.
    void createCream(const std::string& create, const std::string& daiji,
                     std::function<void(int)> finished, CreamMachine& machine);
    // The ice cream rises into place, reports 0, then fills.
    void moveUp(std::function<void(int)> risen);
    // Back to an empty cone after a sale.
    void reset();
    void setSuper(bool on);
    bool isSuper() const;
    // The holder shows only once the cone is inside the machine.
    void updateBottom();

    static constexpr float holderHiddenBeyondX = 2.7f;

    float targetX = 0.0f;
    float speed = 5.0f;
    bool isMoving = false;
    eng::Handle<eng::GameObject> bottomTR;
    eng::Handle<eng::GameObject> aniTr;
    std::function<void(int)> moveCallBack;
    std::function<void(int)> aniCallBack;
    eng::Handle<CommonWorkFlow::ControlAnimation> controlAni;
    std::string ani_create;
    std::string ani_daiji;
    float aniSpeed = 1.0f;

private:
    eng::Tween m_rise;
};

class IceCream : public CreamMachine {
public:
    using CreamMachine::setVelocity;
    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;

    void init(const std::vector<std::string>& args) override;
    void upGrade() override;
    void setVelocity(float aniSpeed, float bottomSpeed) override;
    void accelerateSpeed(float num) override;

    void setPenzui();
    void addNewCream();
    void moveIn();
    void producing() override;
    void AddWaitCreamLst(OneIceCream& cone);

    int prePenzuiNum = 0;
    eng::Handle<CommonWorkFlow::ControlAnimation> penzuiEngineAni;
    eng::Handle<CommonWorkFlow::ControlAnimation> penzuiAni;
    eng::ObjectRef<eng::GameObject> oneIceCreamTr;
    std::vector<eng::Handle<OneIceCream>> waitCreamLst;
    std::vector<eng::Handle<OneIceCream>> producingLst;
    std::vector<eng::Handle<OneIceCream>> moveOutCreamLst;

private:
    void onArrived();
    void onRisen(unsigned batch);
    void onFinished(unsigned batch);
    void onSold(OneIceCream& cone);
    void applySpeedsToCones();
    int m_arrivals = 0;
    int m_len = 0, m_up = 0, m_done = 0;
    bool m_super = false;
    unsigned m_batch = 0;
    unsigned m_advance = 0;
};

// The plate cycle shared by the two plate machines.
class PlateMachine : public CreamMachine {
public:
    using CreamMachine::setVelocity;
    void Deserialize(eng::FieldReader& fields) override;
    void Update() override;

    void upGrade() override;
    void setVelocity(float aniSpeed, float bottomSpeed) override;
    void accelerateSpeed(float num) override;

    virtual void setPenzui() = 0;
    void producing() override;

    bool isMoving = false;
    bool isSupper = false;
    std::vector<eng::Handle<eng::GameObject>> iceCreamAniLst;
    eng::ObjectRef<eng::GameObject> moveBottomTr;
    float bottomSpeedOffset = 1.0f;
    float targetX = -3.8f;
    float bottomOriX = -1.4f;
    int curPenzuiNum = 0;
    int aniFinishNum = 0;

protected:
    // One ice-cream object per nozzle on the plate, at the nozzles' x.
    void layCreams(int n, float localY);
    virtual void playNozzles() = 0;
    virtual bool lightsWithLayout() const { return false; }
    void onCreamFinished();
    float plateX() const;
    void setPlateX(float x);
};

class IceCreamBlock : public PlateMachine {
public:
    IceCreamBlock() { ani_penzui = "engine_huang_01"; }
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Start() override;
    void init(const std::vector<std::string>& args) override;
    void upGrade() override;
    void setPenzui() override;

    std::vector<eng::Handle<CommonWorkFlow::ControlAnimation>> penzuiAniLst;
    std::vector<eng::Handle<CommonWorkFlow::ControlAnimation>> penzuiChildAniLst;
    std::string ani_childPenzui = "scx_huang_penzui";

protected:
    void playNozzles() override;
};

// A nozzle pair of the two-head machine.
struct PenzuiPos {
    std::array<eng::Handle<eng::GameObject>, 2> penzui;
    std::array<eng::Vec3, 2> oriPosLst{};
};

class IceCreamTwoBlock : public PlateMachine {
public:
    IceCreamTwoBlock() { ani_penzui_engine = "engine_lan_01"; }
    void Awake() override;
    void init(const std::vector<std::string>& args) override;
    void setPenzui() override;

    std::array<PenzuiPos, 2> penzuiPosLst;
    std::array<eng::Handle<CommonWorkFlow::ControlAnimation>, 2> penzuiAniLst;
    std::array<eng::Handle<CommonWorkFlow::ControlAnimation>, 2> penzuiEngineAniLst;
    std::array<eng::Handle<eng::GameObject>, 2> penzuiEngineParentLst;
    std::array<eng::Vec3, 2> penzuiEngineParentOriPos{};
    std::array<eng::Handle<eng::GameObject>, 2> moveBottomChild;

protected:
    void playNozzles() override;
    bool lightsWithLayout() const override { return true; }
};
