/*
 * Makes ice cream from material and sells it, with a nozzle count that depends on the line's
 * level. Material arrives through addMaterialNum, and a machine in the readied state starts a
 * batch once there is enough. The queue machine moves separate cones under the nozzles, sells them
 * one by one and puts them back at the tail; the plate machines carry their ice creams on one
 * plate out to the sale and back. creamState orders these phases, and finished animations and
 * movements advance it. upGrade needs the line and the scaled gap, so setUpCommon has to run
 * first.
 */
#include "game/lines/IceCreamMachines.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "game/core/GameMgr.h"
#include "game/framework/AnimationHelpers.h"
#include "game/framework/ScreenUtils.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/CreamEffect.h"
#include "game/lines/Engine.h"
#include "game/lines/MyPool.h"
#include "game/save/Config.h"

namespace {

using CommonWorkFlow::ControlAnimation;

void setActive(eng::GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->SetActive(on);
}

void setWorldX(eng::GameObject& o, float x) {
    eng::Vec3 p = o.transform().position();
    p.x = x;
    o.transform().setPosition(p);
}

void setLocalY(eng::GameObject& o, float y) {
    eng::Vec3 p = o.transform().localPosition();
    p.y = y;
    o.transform().setLocalPosition(p);
}

ControlAnimation* controlOf(eng::GameObject* o) {
    return o ? o->GetComponent<ControlAnimation>() : nullptr;
}

// Moves o under parent without moving it in the world.
void attachKeepingWorld(eng::GameObject& o, eng::GameObject& parent) {
    // The world position must be read before SetParent, because the new parent changes where the
    // same local position lies.
    const eng::Vec3 world = o.transform().position();
    o.SetParent(&parent);
    o.transform().setPosition(world);
}

// Without a current world to destroy it in, the object is hidden instead.
void destroyObject(eng::GameObject& o) {
    if (auto* w = eng::World::current())
        w->Destroy(o);
    else
        o.SetActive(false);
}

} // namespace

// ---- CreamMachine -----------------------------------------------------------

void CreamMachine::Deserialize(eng::FieldReader& f) {
    Mechanism::Deserialize(f);
    f.read("gap", gap);
    f.read("minWaitNum", minWaitNum);
    f.read("bottomSpeed", bottomSpeed);
    f.read("ani_penzui", ani_penzui);
    f.read("ani_penzui_engine", ani_penzui_engine);
    if (f.has("penzuilst")) eng::readRefs(f, "penzuilst", penzuilst);
}

// The tween callbacks use this machine, so they must not run on after it is gone.
void CreamMachine::OnDestroy() { killSlowDown(); }

void CreamMachine::setUpCommon() {
    if (!line()) getEngine();
    auto* device = CommonWorkFlow::DeviceUtil::getInst();
    screenScale = device ? device->getScreenScale() : 1.0f;
    // The spacing is fixed here, so a later change of gap has no effect until this runs again.
    // With scale 1.2 and gap 0.5 the nozzles and cones stand 0.6 apart.
    scaleGap = screenScale * gap;
}

// Nozzles given by the template win over a search by name. The search adds four entries even when
// some are not found, so that index i keeps meaning nozzle i; nozzle() then returns null for the
// gaps.
void CreamMachine::findNozzles(const char* parentPath) {
    if (penzuilst.empty()) {
        eng::GameObject* parent = gameObject().Find(parentPath);
        for (int i = 0; i < 4; ++i) {
            eng::GameObject* n =
                parent ? parent->Find("penzui" + std::to_string(i)) : nullptr;
            penzuilst.emplace_back(n);
        }
    }
    for (auto& n : penzuilst) setActive(n.get(), false);
}

eng::GameObject* CreamMachine::nozzle(int i) const {
    return i >= 0 && i < static_cast<int>(penzuilst.size()) ? penzuilst[i].get() : nullptr;
}

// Returns 0 when the line or its info is not there yet, which the upGrade methods take as a sign
// to leave the layout alone. In the fallback rule level 9 gives 1 nozzle, level 10 gives 2 and
// level 75 gives 4.
int CreamMachine::nozzlesForLevel() const {
    Engine* l = line();
    auto info = l ? l->getInfo() : nullptr;
    if (!info) return 0;
    if (auto* gm = GameMgr::getInst()) return gm->getPenZuiNum(info->lv);
    // The rule of the game state, for a machine shown without one.
    const int lv = info->lv;
    return lv < 10 ? 1 : lv < 25 ? 2 : lv < 75 ? 3 : 4;
}

void CreamMachine::layNozzleRow(int n, float centre, float localY) {
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* p = nozzle(i);
        if (!p) continue;
        setActive(p, i < n);
        // With scale 1, gap 0.35, n 3 and centre 1.457 the nozzles stand at x -1.807, -1.457 and
        // -1.107.
        if (i >= n) continue;
        // The n nozzles centred on x = -centre x s, scaleGap apart.
        const float x = screenScale * (0.35f * static_cast<float>(n - 1) * -0.5f - centre) +
                        scaleGap * static_cast<float>(i);
        const eng::Vec3 w = p->transform().position();
        // The y given here is provisional: setLocalY replaces it, and has to come second because
        // setPosition would move the local y again.
        p->transform().setPosition({x, -3.0f, w.z});
        setLocalY(*p, localY);
    }
}

// Material is counted in every state, but it starts a batch only in the readied one. In the other
// states it waits until the machine becomes ready and checks the stock itself.
void CreamMachine::addMaterialNum(int num) {
    materialNum += num;
    if (creamState == CreamState::readied && enoughMaterial()) producing();
}

// Material may have come in while the machine was hidden, so the start condition is checked again
// here.
void CreamMachine::play() {
    isRun = true;
    if (gameObject().activeInHierarchy() && creamState == CreamState::readied && enoughMaterial())
        producing();
}

// The material is taken when a batch starts, not when it is sold, so what arrives during the batch
// counts towards the next one.
void CreamMachine::consumeBatch() {
    materialNum -= consumeItemNum;
    if (Engine* e = engine.get()) e->tally.unitsConsumed += consumeItemNum;
}

bool CreamMachine::giftRunning() const {
    auto* scroll = BeltScroll::getInst();
    return scroll && scroll->havaGiffBuff;
}

void CreamMachine::sale(int scale, int times) {
    if (Engine* l = line()) l->sellItem(scale, times);
    if (onSale) onSale(scale, times);
}

// Returns null after logging when the line has no ice-cream name or the object cannot be made, so
// callers have to check. An object that comes back under some other parent is moved to the wanted
// one.
eng::GameObject* CreamMachine::newCreamAni(eng::GameObject& parent) {
    Engine* l = line();
    const std::string name = l ? l->creamAniName : std::string();
    if (name.empty()) {
        eng::log::error(gameObject().path() + ": no ice-cream animation without a line name");
        return nullptr;
    }
    // Without the pools (a machine shown on its own) the template is the
    // one the pool would use.
    auto* pool = MyPool::getInst();
    eng::GameObject* o = pool ? pool->getNewCreamAni(name, &parent)
                              : eng::Prefabs::Instantiate("Prefabs/Animation/cream/" + name, &parent);
    if (!o) {
        eng::log::error(gameObject().path() + ": ice-cream animation " + name +
                        " could not be made");
        return nullptr;
    }
    if (o->parent() != &parent) attachKeepingWorld(*o, parent);
    return o;
}

void CreamMachine::killSlowDown() {
    slowDownTween.kill();
    slowDownTween2.kill();
}

void CreamMachine::setPreVelocity(float creamAniSpeed, float bottom) {
    preCreamAniVelocity = creamAniSpeed;
    preBottomMoveVelocity = bottom;
}

// The slow-down is stopped first, or its next step would overwrite the speed set here. The bottom
// speed is built from the stored normal speed, so repeated calls do not add up: num 1 with a
// normal speed of 2 gives 5 each time.
void CreamMachine::accelerateSpeed(float num) {
    killSlowDown();
    aniAddSpeed = Config::aniAddSpeed;
    bottomSpeed = 3.0f * num + preBottomMoveVelocity;
}

// The tween runs on m_slowValue and passes each value to the virtual setVelocity, so a derived
// machine can spread or scale it. The animations keep the accelerated speed during the whole slide
// and drop to 1 when it completes.
void CreamMachine::startSlowDownTween() {
    killSlowDown();
    m_slowValue = bottomSpeed;
    slowDownTween = eng::Tween::to([this] { return m_slowValue; },
                                   [this](float v) {
                                       m_slowValue = v;
                                       setVelocity(Config::aniAddSpeed, v);
                                   },
                                   1.0f, slowDownSeconds)
                        .link(*this)
                        .onComplete([this] { setVelocity(1.0f, preBottomMoveVelocity); });
}

// ---- OneIceCream ------------------------------------------------------------

void OneIceCream::Awake() {
    if (!bottomTR) bottomTR = gameObject().Find("bottom");
}

// Cones move to the left only. A target to the right of the cone is therefore reached in one step,
// by a jump.
void OneIceCream::Update() {
    if (!isMoving) return;
    eng::Vec3 p = transform().position();
    p.x -= speed * eng::Time::deltaTime();
    if (p.x <= targetX) {
        p.x = targetX;
        transform().setPosition(p);
        // The flag is cleared before the callback and the callback is called through a copy,
        // because it may lead to a new moveTo on this same cone, which sets the flag again and
        // replaces moveCallBack.
        isMoving = false;
        updateBottom();
        if (auto cb = moveCallBack) cb(0);
        return;
    }
    transform().setPosition(p);
    updateBottom();
}

// Visibility depends on the local x, so this has to run after each change of position.
void OneIceCream::updateBottom() {
    setActive(bottomTR.get(), transform().localPosition().x <= holderHiddenBeyondX);
}

// A new call replaces a movement still under way, and the earlier callback is then never called.
// An empty callback means nobody is told of the arrival.
void OneIceCream::moveTo(float x, std::function<void(int)> arrived) {
    targetX = x;
    moveCallBack = std::move(arrived);
    isMoving = true;
}

// The clip names and the callback are stored on each call, but the animation object is made just
// once and kept for later batches. If it cannot be made, aniTr stays empty and the next call tries
// again.
void OneIceCream::createCream(const std::string& create, const std::string& daiji,
                              std::function<void(int)> finished, CreamMachine& machine) {
    ani_create = create;
    ani_daiji = daiji;
    aniCallBack = std::move(finished);
    if (aniTr) return;
    eng::GameObject* holder = bottomTR.get() ? bottomTR.get() : &gameObject();
    eng::GameObject* o = machine.newCreamAni(*holder);
    if (!o) return;
    aniTr = o;
    controlAni = o->GetComponent<CommonWorkFlow::ControlAnimation>();
    if (auto* c = controlAni.get()) {
        // Reports through the cone, so the callback of the batch running
        // when the clip ends is the one called.
        eng::Handle<OneIceCream> self(this);
        c->init([self](int r) {
            if (auto* cone = self.get())
                if (auto cb = cone->aniCallBack) cb(r);
        });
    }
    o->transform().setLocalPosition({0.0f, -0.12f, 4.0f});
    if (auto* c = controlAni.get()) c->play(ani_daiji);
}

// Expects createCream to have run first, since it uses the animation and the finish callback
// stored there. Without an animation it reports risen and then finished at once, inside this call,
// so that the machine's counters still add up.
void OneIceCream::moveUp(std::function<void(int)> risen) {
    eng::GameObject* o = aniTr.get();
    if (!o) {
        // Nothing to show: the batch still goes on.
        if (risen) risen(0);
        if (auto cb = aniCallBack) cb(0);
        return;
    }
    m_rise.kill();
    eng::Vec3 end = o->transform().localPosition();
    end.y = 0.3f;
    eng::Handle<OneIceCream> self(this);
    m_rise = eng::Tween::moveLocal(*o, end, 0.35f).onComplete([self, risen] {
        // The create clip starts after the rise, with the speed the cone has at that moment, so a
        // speed change during the 0.35 seconds still counts.
        if (risen) risen(0);
        if (auto* cone = self.get())
            if (auto* c = cone->controlAni.get()) c->play(cone->ani_create, cone->aniSpeed);
    });
}

// Stops a rise still under way before lowering the ice cream, as the tween would otherwise lift it
// again and start the create clip.
void OneIceCream::reset() {
    m_rise.kill();
    if (auto* o = aniTr.get()) o->transform().setLocalPosition({0.0f, -0.12f, 4.0f});
    if (auto* c = controlAni.get()) c->play(ani_daiji);
}

void OneIceCream::setSuper(bool on) {
    if (auto* o = aniTr.get())
        if (auto* e = o->GetComponent<CreamEffect>()) e->setSuperCream(on);
}

// The mark is kept by the CreamEffect on the animation, not by the cone, so a cone without either
// counts as not super and sells at scale 1.
bool OneIceCream::isSuper() const {
    auto* o = aniTr.get();
    auto* e = o ? o->GetComponent<CreamEffect>() : nullptr;
    return e && e->isSupperCream();
}

// ---- IceCream (queue machine) -----------------------------------------------

void IceCream::Deserialize(eng::FieldReader& f) {
    CreamMachine::Deserialize(f);
    if (f.has("oneIceCreamTr")) eng::readRef(f, "oneIceCreamTr", oneIceCreamTr);
}

// The second clip name is made from the first: "a" gives "a" and "a_daiji". Without arguments the
// present names stay.
void IceCream::init(const std::vector<std::string>& args) {
    if (args.empty()) return;
    ani_create = args[0];
    ani_daiji = args[0] + "_daiji";
}

// The order matters: the spacing and the nozzles must be known, and the template hidden, before
// upGrade lays out the row and clones the first cones.
void IceCream::Start() {
    setUpCommon();
    findNozzles("penzuis");
    if (!penzuiEngineAni) penzuiEngineAni = controlOf(gameObject().Find("head"));
    if (!penzuiAni) penzuiAni = controlOf(gameObject().Find("penzuis"));
    if (!oneIceCreamTr) oneIceCreamTr.set(gameObject().Find("cone"));
    setActive(oneIceCreamTr.get(), false);
    upGrade();
}

// Takes over the nozzle count of the line's level. The layout changes at once only in the wait
// state; otherwise the difference stays in waitingNewCreamPos until the next moveIn. Going from 2
// to 3 nozzles during a batch leaves 1 there, and the cones at work keep their places.
void IceCream::upGrade() {
    const int n = nozzlesForLevel();
    if (n == 0) return;
    waitingNewCreamPos = n - prePenzuiNum;
    penzuiNum = n;
    consumeItemNum = Config::consumeItemCreateIce * n;
    if (n != prePenzuiNum && creamState == CreamState::wait) {
        setLight(n);
        setPenzui();
    }
    // An empty queue is filled here, which also sets the machine going for the first time.
    if (waitCreamLst.empty()) {
        for (int i = 0; i < minWaitNum; ++i) addNewCream();
        setVelocity(aniAddSpeed, bottomSpeed);
        moveIn();
    }
}

void IceCream::setPenzui() {
    const int n = penzuiNum;
    layNozzleRow(n, 1.457f, 0.44f);
    waitingNewCreamPos = 0;
    // The first nozzle marks where the front cone has to stop, so startX is read after the row has
    // been laid out.
    if (eng::GameObject* p0 = nozzle(0)) startX = p0->transform().position().x;
    prePenzuiNum = n;
}

// Adds a clone of the template to the tail of the queue, one gap to the right of the last cone. On
// failure the list stays as long as it was, which moveIn uses to end its refill loop.
void IceCream::addNewCream() {
    eng::GameObject* tpl = oneIceCreamTr.get();
    if (!tpl) {
        eng::log::error(gameObject().path() + ": no cone template");
        return;
    }
    eng::GameObject* o = eng::Prefabs::Clone(*tpl, &gameObject());
    if (!o) return;
    o->setName("cone" + std::to_string(waitCreamLst.size() + producingLst.size() +
                                       moveOutCreamLst.size()));
    // The template was hidden in Start, so its clone has to be shown.
    o->SetActive(true);
    auto* cone = o->GetComponent<OneIceCream>();
    if (!cone) cone = &o->AddComponent<OneIceCream>();
    if (!cone->bottomTR) cone->bottomTR = o->Find("bottom");
    OneIceCream* last = waitCreamLst.empty() ? nullptr : waitCreamLst.back().get();
    if (last) {
        eng::Vec3 p = last->transform().position();
        p.x += scaleGap;
        p.z = -2.0f;
        o->transform().setPosition(p);
    } else {
        o->transform().setLocalPosition({2.0f, -1.49f, -2.0f});
    }
    cone->updateBottom();
    cone->speed = bottomSpeed;
    waitCreamLst.emplace_back(cone);
}

// Begins an advance: pending layout first, because it moves startX, then the refill, then a target
// for each waiting cone. With startX -1.8 and a gap of 0.35 the first three go to -1.8, -1.45 and
// -1.1.
void IceCream::moveIn() {
    creamState = CreamState::moveIn;
    if (waitingNewCreamPos != 0) {
        setPenzui();
        setLight(penzuiNum);
    }
    bool added = false;
    while (static_cast<int>(waitCreamLst.size()) < minWaitNum) {
        const auto before = waitCreamLst.size();
        addNewCream();
        if (waitCreamLst.size() == before) break;
        added = true;
    }
    // New cones were given the bottom speed but not the animation speed, so both are spread again.
    if (added) setVelocity(aniAddSpeed, bottomSpeed);
    m_arrivals = 0;
    // An arrival that carries the number of an earlier advance is not counted.
    const unsigned advance = ++m_advance;
    for (std::size_t i = 0; i < waitCreamLst.size(); ++i) {
        OneIceCream* cone = waitCreamLst[i].get();
        if (!cone) continue;
        cone->moveTo(startX + scaleGap * static_cast<float>(i), [this, advance](int) {
            if (advance == m_advance) onArrived();
        });
    }
}

void IceCream::onArrived() {
    if (creamState != CreamState::moveIn) return;
    // Arrival number penzuiNum closes the advance. With 3 nozzles the third arrival moves the
    // first three cones into producingLst, while those behind may still be walking up. The state
    // check above drops their later reports.
    if (++m_arrivals != penzuiNum) return;
    // The queue can be shorter than the nozzle count, and the iterators below must not run past
    // its end.
    const std::size_t n = std::min<std::size_t>(penzuiNum, waitCreamLst.size());
    producingLst.insert(producingLst.end(), waitCreamLst.begin(), waitCreamLst.begin() + n);
    waitCreamLst.erase(waitCreamLst.begin(), waitCreamLst.begin() + n);
    creamState = CreamState::readied;
    if (enoughMaterial()) producing();
}

// Expects the readied state and enough material, which its callers check. Whether the batch is
// super is settled here, so a gift that ends during the batch changes nothing for it.
void IceCream::producing() {
    consumeBatch();
    creamState = CreamState::working;
    m_super = giftRunning();
    // The counters must be set before the loop, because a cone without an animation reports risen
    // and finished while the loop still runs.
    m_len = static_cast<int>(producingLst.size());
    m_up = 0;
    m_done = 0;
    const unsigned batch = ++m_batch;
    // Copies: a report may arrive while the list is being walked.
    const auto cones = producingLst;
    for (auto& h : cones) {
        OneIceCream* cone = h.get();
        if (!cone) continue;
        // createCream comes before moveUp, which relies on the animation and the callback stored
        // by it.
        cone->createCream(ani_create, ani_daiji, [this, batch](int) { onFinished(batch); }, *this);
        cone->moveUp([this, batch](int) { onRisen(batch); });
    }
}

// Reports of an older batch are dropped before they are counted. The nozzles start when the last
// cone is up: with 3 cones the first two reports only raise m_up.
void IceCream::onRisen(unsigned batch) {
    if (batch != m_batch || ++m_up != m_len) return;
    if (auto* a = penzuiEngineAni.get()) a->play(ani_penzui_engine, aniAddSpeed * 1.5f);
    if (auto* a = penzuiAni.get()) a->play(ani_penzui, aniAddSpeed * 1.5f);
    if (m_super)
        for (auto& h : producingLst)
            if (auto* cone = h.get()) cone->setSuper(true);
}

// The last finished cone ends the batch. The cones set out for the sale and the next advance
// starts in the same call, so leaving and arriving cones move at the same time.
void IceCream::onFinished(unsigned batch) {
    if (batch != m_batch || creamState != CreamState::working || ++m_done != m_len) return;
    for (auto it = producingLst.rbegin(); it != producingLst.rend(); ++it) {
        OneIceCream* cone = it->get();
        if (!cone) continue;
        eng::Handle<OneIceCream> h(cone);
        cone->moveTo(saleX, [this, h](int) {
            if (auto* c = h.get()) onSold(*c);
        });
        moveOutCreamLst.emplace_back(cone);
    }
    // Cleared before moveIn starts the next advance, because onArrived appends to this list.
    producingLst.clear();
    moveIn();
}

void IceCream::onSold(OneIceCream& cone) {
    // Read before setSuper(false) clears the mark, as the price depends on it.
    const bool super = cone.isSuper();
    sale(super ? Config::supperCreamPriceScale : 1, 1);
    cone.setSuper(false);
    std::erase_if(moveOutCreamLst, [&](const auto& h) { return h.refersTo(&cone); });
    AddWaitCreamLst(cone);
}

// Puts a sold cone back at the tail, so the same cones go round. The new place is set before
// updateBottom, which decides by position whether the bottom shows.
void IceCream::AddWaitCreamLst(OneIceCream& cone) {
    OneIceCream* last = waitCreamLst.empty() ? nullptr : waitCreamLst.back().get();
    if (last) {
        eng::Vec3 p = last->transform().position();
        p.x += scaleGap;
        cone.transform().setPosition(p);
    } else {
        cone.transform().setLocalPosition({2.0f, -1.49f, -2.0f});
    }
    cone.reset();
    cone.updateBottom();
    waitCreamLst.emplace_back(&cone);
    if (creamState == CreamState::moveIn) {
        // Behind the cones of this advance: its arrival counts for nothing.
        cone.moveTo(startX + scaleGap * static_cast<float>(waitCreamLst.size() - 1), {});
    }
}

void IceCream::setVelocity(float aniSpeed, float bottom) {
    aniAddSpeed = aniSpeed;
    bottomSpeed = bottom;
    applySpeedsToCones();
}

void IceCream::accelerateSpeed(float num) {
    CreamMachine::accelerateSpeed(num);
    applySpeedsToCones();
}

// Cones keep their own copies of both speeds, so a change has to reach all three lists, including
// the cones on their way to the sale.
void IceCream::applySpeedsToCones() {
    for (auto* list : {&waitCreamLst, &producingLst, &moveOutCreamLst})
        for (auto& h : *list)
            if (auto* cone = h.get()) {
                cone->speed = bottomSpeed;
                cone->aniSpeed = aniAddSpeed;
            }
}

// ---- PlateMachine -------------------------------------------------------------

void PlateMachine::Deserialize(eng::FieldReader& f) {
    CreamMachine::Deserialize(f);
    f.read("bottomSpeedOffset", bottomSpeedOffset);
    f.read("bottomOriX", bottomOriX);
    if (f.has("moveBottomTr")) eng::readRef(f, "moveBottomTr", moveBottomTr);
}

float PlateMachine::plateX() const {
    auto* p = moveBottomTr.get();
    return p ? p->transform().position().x : 0.0f;
}

void PlateMachine::setPlateX(float x) {
    if (auto* p = moveBottomTr.get()) setWorldX(*p, x);
}

// The layout is redone at once only while the plate stands ready. Otherwise waitingNewCreamPos
// keeps the difference until Update has brought the plate home.
void PlateMachine::upGrade() {
    const int n = nozzlesForLevel();
    if (n == 0) return;
    waitingNewCreamPos = n - curPenzuiNum;
    penzuiNum = n;
    consumeItemNum = Config::consumeItemCreateIce * n;
    if (n != curPenzuiNum && creamState == CreamState::readied) {
        setPenzui();
        if (!lightsWithLayout()) setLight(n);
    }
}

// Expects the nozzles to be placed and shown already and the plate to be at home, since the ice
// creams hang on the plate but take their x from the nozzles. It adds missing ice creams, lines up
// all of them and removes the surplus from the end.
void PlateMachine::layCreams(int n, float localY) {
    waitingNewCreamPos = 0;
    if (eng::GameObject* p0 = nozzle(0)) startX = p0->transform().position().x;
    eng::GameObject* plate = moveBottomTr.get();
    // Lost objects are dropped first, so that the list size tells how many ice creams really have
    // to be made.
    std::erase_if(iceCreamAniLst, [](const auto& h) { return !h; });
    // Ice cream i stands under the i-th shown nozzle (on the two-head
    // machine those are not always the first n of the list).
    std::vector<eng::GameObject*> shown;
    for (int k = 0; k < 4; ++k)
        if (eng::GameObject* nz = nozzle(k); nz && nz->activeSelf()) shown.push_back(nz);
    for (int i = 0; i < n; ++i) {
        if (i >= static_cast<int>(iceCreamAniLst.size())) {
            if (!plate) break;
            eng::GameObject* o = newCreamAni(*plate);
            if (!o) break;
            if (auto* c = o->GetComponent<CommonWorkFlow::ControlAnimation>()) {
                // The clip holds a handle, so a report that comes after the machine is gone does
                // nothing.
                eng::Handle<PlateMachine> self(this);
                c->init([self](int) {
                    if (auto* m = self.get()) m->onCreamFinished();
                });
                c->play(ani_daiji);
            }
            setLocalY(*o, localY);
            iceCreamAniLst.emplace_back(o);
        }
        eng::GameObject* o = iceCreamAniLst[i].get();
        eng::GameObject* nz = i < static_cast<int>(shown.size()) ? shown[i] : nullptr;
        if (o && nz) {
            const eng::Vec3 w = o->transform().position();
            o->transform().setPosition({nz->transform().position().x, w.y, 2.0f});
        }
    }
    while (static_cast<int>(iceCreamAniLst.size()) > n) {
        if (auto* o = iceCreamAniLst.back().get()) destroyObject(*o);
        iceCreamAniLst.pop_back();
    }
    // Some machines set their lights here; for the others the callers do it after setPenzui.
    if (lightsWithLayout()) setLight(n);
    curPenzuiNum = n;
}

void PlateMachine::producing() {
    consumeBatch();
    // The state has to be set before any report can come in, because onCreamFinished ignores calls
    // in other states, including the direct one below for an empty plate.
    creamState = CreamState::working;
    playNozzles();
    // Kept until the plate is sold, so the price matches the look given to the ice creams here.
    isSupper = giftRunning();
    for (auto& h : iceCreamAniLst) {
        eng::GameObject* o = h.get();
        if (!o) continue;
        if (auto* c = o->GetComponent<CommonWorkFlow::ControlAnimation>())
            c->play(ani_create, aniAddSpeed);
        if (isSupper)
            if (auto* e = o->GetComponent<CreamEffect>()) e->setSuperCream(true);
    }
    // A plate without ice creams to wait for still goes out.
    if (iceCreamAniLst.empty()) onCreamFinished();
}

// The first ice cream to finish sends the whole plate out. With three on it, the other two reports
// find the state already changed and do nothing.
void PlateMachine::onCreamFinished() {
    if (creamState != CreamState::working || aniFinishNum++ != 0) return;
    creamState = CreamState::moveOut;
    isMoving = true;
    targetX = plateSaleX;
}

// Runs the plate's round trip: left to the sale point, then right to its home place. Both ends are
// clamped, so a long frame cannot carry the plate past them.
void PlateMachine::Update() {
    if (!isMoving) return;
    const float dt = eng::Time::deltaTime();
    if (creamState == CreamState::moveOut) {
        const float x = plateX() - bottomSpeed * dt;
        if (x > targetX) {
            setPlateX(x);
            return;
        }
        setPlateX(targetX);
        // The plate is sold in one call, with the nozzle count as the number of sales: 3 nozzles
        // give times 3.
        sale(isSupper ? Config::supperCreamPriceScale : 1, penzuiNum);
        // isMoving stays true, so the next Update already moves the plate back.
        creamState = CreamState::moveIn;
        aniFinishNum = 0;
        targetX = bottomOriX * screenScale;
        for (auto& h : iceCreamAniLst) {
            eng::GameObject* o = h.get();
            if (!o) continue;
            if (auto* c = o->GetComponent<CommonWorkFlow::ControlAnimation>()) c->play(ani_daiji);
            if (auto* e = o->GetComponent<CreamEffect>()) e->setSuperCream(false);
        }
        return;
    }
    const float x = plateX() + bottomSpeed * dt;
    if (x < targetX) {
        setPlateX(x);
        return;
    }
    setPlateX(targetX);
    isMoving = false;
    creamState = CreamState::readied;
    // A pending nozzle change is laid out now that the plate is home, and before producing, so
    // that the new ice creams take part in the batch.
    if (waitingNewCreamPos != 0) {
        setPenzui();
        if (!lightsWithLayout()) setLight(penzuiNum);
    }
    if (enoughMaterial()) producing();
}

// The plate runs at a scaled belt speed: an offset of 2 and a bottom speed of 3 give 6.
void PlateMachine::setVelocity(float aniSpeed, float bottom) {
    aniAddSpeed = aniSpeed;
    bottomSpeed = bottomSpeedOffset * bottom;
}

void PlateMachine::accelerateSpeed(float num) {
    CreamMachine::accelerateSpeed(num);
    // The base class writes an unscaled speed, so the same factor as in setVelocity is applied
    // afterwards.
    bottomSpeed *= bottomSpeedOffset;
}

// ---- IceCreamBlock ------------------------------------------------------------

void IceCreamBlock::Deserialize(eng::FieldReader& f) {
    PlateMachine::Deserialize(f);
    f.read("ani_childPenzui", ani_childPenzui);
}

// Setting the readied state here lets the upGrade in Start lay out the nozzles at once.
void IceCreamBlock::Awake() {
    setUpCommon();
    findNozzles("penzuis");
    if (!moveBottomTr) moveBottomTr.set(gameObject().Find("moveBottomTr"));
    for (auto& n : penzuilst) {
        // Entries are added even when they are null, so both lists keep the same index as
        // penzuilst.
        penzuiAniLst.emplace_back(controlOf(n.get()));
        penzuiChildAniLst.emplace_back(controlOf(n.get() ? n.get()->Find("penzui") : nullptr));
    }
    creamState = CreamState::readied;
}

void IceCreamBlock::Start() {
    if (!line()) getEngine();
    upGrade();
}

void IceCreamBlock::init(const std::vector<std::string>& args) {
    if (args.empty()) return;
    ani_create = args[0];
    ani_daiji = args[0] + "_daiji";
}

void IceCreamBlock::upGrade() {
    Engine* l = line();
    // Nothing to lay out before the line has named its ice cream.
    if (!l || l->creamAniName.empty()) return;
    PlateMachine::upGrade();
}

// The row must be laid before the ice creams, which line up under the nozzles shown at that
// moment.
void IceCreamBlock::setPenzui() {
    const int n = penzuiNum;
    layNozzleRow(n, 1.4f, 1.16f);
    layCreams(n, 0.78f);
}

// The index is checked against each animation list, and hidden nozzles are skipped, so only the
// nozzles of the current level play.
void IceCreamBlock::playNozzles() {
    const float speed = aniAddSpeed * 1.5f;
    for (int i = 0; i < 4; ++i) {
        eng::GameObject* p = nozzle(i);
        if (!p || !p->activeSelf()) continue;
        if (i < static_cast<int>(penzuiAniLst.size()))
            if (auto* a = penzuiAniLst[i].get()) a->play(ani_penzui, speed);
        if (i < static_cast<int>(penzuiChildAniLst.size()))
            if (auto* a = penzuiChildAniLst[i].get()) a->play(ani_childPenzui, speed);
    }
}

// ---- IceCreamTwoBlock ---------------------------------------------------------

void IceCreamTwoBlock::Awake() {
    setUpCommon();
    if (!moveBottomTr) moveBottomTr.set(gameObject().Find("moveBottomTr"));
    eng::GameObject* plate = moveBottomTr.get();
    // Read before the loop, which itself fills penzuilst and would change the answer for the
    // second head.
    const bool ownNozzles = penzuilst.empty();
    for (int h = 0; h < 2; ++h) {
        eng::GameObject* head = gameObject().Find("head" + std::to_string(h));
        penzuiEngineParentLst[h] = head;
        if (head) penzuiEngineParentOriPos[h] = head->transform().localPosition();
        penzuiEngineAniLst[h] = controlOf(head ? head->Find("engine") : nullptr);
        eng::GameObject* nozzles = head ? head->Find("nozzles") : nullptr;
        penzuiAniLst[h] = controlOf(nozzles);
        for (int k = 0; k < 2; ++k) {
            eng::GameObject* nz = nullptr;
            if (ownNozzles) {
                nz = nozzles ? nozzles->Find("penzui" + std::to_string(k)) : nullptr;
                penzuilst.emplace_back(nz);
            } else {
                // A given list is ordered head by head: head 1 has entries 2 and 3.
                nz = nozzle(2 * h + k);
            }
            penzuiPosLst[h].penzui[k] = nz;
            if (nz) penzuiPosLst[h].oriPosLst[k] = nz->transform().localPosition();
        }
        setActive(head, false);
        moveBottomChild[h] = plate ? plate->Find("part" + std::to_string(h)) : nullptr;
        setActive(moveBottomChild[h].get(), false);
    }
    for (auto& n : penzuilst) setActive(n.get(), false);
    creamState = CreamState::readied;
}

// upGrade runs even without arguments, so this call also gives the machine its first layout once
// the line's level is known.
void IceCreamTwoBlock::init(const std::vector<std::string>& args) {
    if (!args.empty()) {
        ani_create = args[0];
        ani_daiji = args[0] + "_daiji";
    }
    upGrade();
}

// Up to two nozzles use head 0 alone, placed midway between the two heads; three or four use both
// heads at their original places. Heads go first, then nozzles, then ice creams, as each step
// reads positions set by the one before.
void IceCreamTwoBlock::setPenzui() {
    const int n = penzuiNum;
    // Puts a plate part below its head, by the x of the head's "engine" child if there is one. It
    // reads a world position, so the head must already have been moved.
    auto underHead = [this](int h) {
        eng::GameObject* part = moveBottomChild[h].get();
        if (!part) return;
        setActive(part, true);
        eng::GameObject* head = penzuiEngineParentLst[h].get();
        eng::GameObject* headAni = head ? head->Find("engine") : nullptr;
        eng::GameObject* at = headAni ? headAni : head;
        if (at) setWorldX(*part, at->transform().position().x);
    };
    eng::GameObject* head0 = penzuiEngineParentLst[0].get();
    eng::GameObject* head1 = penzuiEngineParentLst[1].get();
    if (n > 2) {
        for (int h = 0; h < 2; ++h)
            if (auto* head = penzuiEngineParentLst[h].get()) {
                setActive(head, true);
                head->transform().setLocalPosition(penzuiEngineParentOriPos[h]);
            }
        underHead(0);
        underHead(1);
    } else {
        if (head0) {
            setActive(head0, true);
            // Heads recorded at x -1 and 1 put the single head at 0.
            head0->transform().setLocalPosition(
                {(penzuiEngineParentOriPos[0].x + penzuiEngineParentOriPos[1].x) / 2.0f, 0.0f,
                 0.0f});
        }
        underHead(0);
        setActive(head1, false);
        setActive(moveBottomChild[1].get(), false);
    }
    // How many nozzles each pair shows.
    const std::array<int, 2> shows{std::min(n, 2), std::max(0, n - 2)};
    for (int h = 0; h < 2; ++h) {
        PenzuiPos& pair = penzuiPosLst[h];
        eng::GameObject* a = pair.penzui[0].get();
        eng::GameObject* b = pair.penzui[1].get();
        auto place = [](eng::GameObject* nz, eng::Vec3 at) {
            if (!nz) return;
            setActive(nz, true);
            nz->transform().setLocalPosition(at);
        };
        if (shows[h] == 2) {
            place(a, pair.oriPosLst[0]);
            place(b, pair.oriPosLst[1]);
        } else if (shows[h] == 1) {
            // A single nozzle goes midway between the two places: from -0.2 and 0.2 half is 0.2,
            // which puts it at 0.
            const eng::Vec3 half{(pair.oriPosLst[1].x - pair.oriPosLst[0].x) / 2.0f, 0.0f, 0.0f};
            place(a, pair.oriPosLst[0] + half);
            setActive(b, false);
        } else {
            setActive(a, false);
            setActive(b, false);
        }
    }
    layCreams(n, 0.48f);
}

// The clips belong to a head and its pair of nozzles, not to single nozzles, so a head that is
// hidden for one or two nozzles is skipped as a whole.
void IceCreamTwoBlock::playNozzles() {
    const float speed = aniAddSpeed * 1.5f;
    for (int h = 0; h < 2; ++h) {
        eng::GameObject* head = penzuiEngineParentLst[h].get();
        if (!head || !head->activeSelf()) continue;
        if (auto* a = penzuiAniLst[h].get()) a->play(ani_penzui, speed);
        if (auto* a = penzuiEngineAniLst[h].get()) a->play(ani_penzui_engine, speed);
    }
}
