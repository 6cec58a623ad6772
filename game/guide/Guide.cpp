#include "game/guide/Guide.h"

#include "engine/core/FieldReader.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/framework/AnimationHelpers.h"
#include "game/save/ArchiveMgr.h"

#include <array>
#include <optional>

namespace {

// Where a position is measured from on a target with a rectangle.
enum class From { Centre, TopEdge };

struct Placement {
    const char* clip;
    bool keepWorld;     // attached keeping its world size and turn
    eng::Vec3 position; // local, under the target
    std::optional<eng::Vec3> scale;
    std::optional<float> rotation; // degrees about z
    bool showAtOnce;               // otherwise only while no window is open
    From from = From::Centre;
};

// Steps 1..7. The world-space targets (line 1, the line panel, the unlock
// panel) take world units; the canvas targets keep the finger's world size
// or get a size in canvas pixels, and positions on them are measured from
// the middle of their rectangle, wherever its pivot is.
const std::array<Placement, 7> kPlacements{{
    {"point", false, {-0.9f, 0.86f, 0.0f}, {}, {}, true},
    {"point_1", false, {2.43f, 3.28f, 0.0f}, {}, {}, true},
    // The top bar covers the screen; its level-up button sits left of the
    // settings, 120-230 units below the top.
    {"point_1",
     true,
     {300.0f, -215.0f, 0.0f},
     eng::Vec3{150.0f, 150.0f, 1.0f},
     {},
     false,
     From::TopEdge},
    {"point_1", false, {0.89f, -0.57f, 0.0f}, {}, {}, false},
    {"point_1", true, {40.0f, -32.0f, 0.0f}, eng::Vec3{120.0f, 120.0f, 1.0f}, {}, false},
    {"point_1", true, {-66.0f, -464.0f, 0.0f}, {}, {}, true},
    // The level-up panel's close button is higher and further out than the
    // finger would reach from (332, 420): the tip touches its lower-left rim.
    {"point_1", true, {392.0f, 458.0f, 0.0f}, {}, -54.0f, true},
}};

float safeRatio(float a, float b) {
    return b != 0.0f ? a / b : a;
}

// The factory's world unit in canvas units (the camera shows 19.2 units of
// the 1920-unit reference height).
constexpr float kCanvasUnitsPerWorldUnit = 100.0f;

// The screen canvas the object is drawn on, or nullptr in the world (a
// world-space canvas draws as world geometry, as the sprites do).
const eng::ui::Canvas* screenCanvasOf(eng::GameObject& o) {
    for (eng::GameObject* g = &o; g; g = g->parent())
        if (auto* c = g->GetComponent<eng::ui::Canvas>(); c && c->enabled())
            return c->isWorldSpace() ? nullptr : &c->rootCanvas();
    return nullptr;
}

void attach(eng::GameObject& finger, eng::Transform& parent, bool keepWorld) {
    eng::Transform& tr = finger.transform();
    eng::Vec3 worldScale = tr.lossyScale();
    const float worldTurn = tr.rotation();
    finger.SetParent(&parent.gameObject());
    const eng::ui::Canvas* canvas = screenCanvasOf(parent.gameObject());
    // The finger draws as a sprite in the factory and as an image on the
    // screen; the template carries both.
    if (eng::GameObject* w = finger.Find("motion/world")) w->SetActive(!canvas);
    if (eng::GameObject* u = finger.Find("motion/ui")) u->SetActive(canvas != nullptr);
    if (!keepWorld) return;
    eng::Vec3 ps = parent.lossyScale();
    if (canvas) {
        // A screen canvas's world is screen pixels; the finger keeps the
        // size it has in the factory, measured in canvas units.
        const eng::Vec3 cs = canvas->transform().lossyScale();
        ps = {safeRatio(ps.x, cs.x), safeRatio(ps.y, cs.y), safeRatio(ps.z, cs.z)};
        worldScale = {worldScale.x * kCanvasUnitsPerWorldUnit,
                      worldScale.y * kCanvasUnitsPerWorldUnit, worldScale.z};
    }
    tr.setLocalScale({safeRatio(worldScale.x, ps.x), safeRatio(worldScale.y, ps.y),
                      safeRatio(worldScale.z, ps.z)});
    tr.setLocalRotation(worldTurn - parent.rotation());
}

eng::Vec3 origin(eng::Transform& target, From from) {
    const auto* rt = target.gameObject().GetComponent<eng::ui::RectTransform>();
    if (!rt) return {};
    const eng::Rect r = rt->rect();
    const float y = from == From::TopEdge ? r.yMax() : r.y + r.height * 0.5f;
    return {r.x + r.width * 0.5f, y, 0.0f};
}

} // namespace

Guide* Guide::find() {
    MainScreenPort* main = Ports::mainScreen();
    return main ? main->guide() : nullptr;
}

void Guide::Deserialize(eng::FieldReader& f) {
    f.read("guideTr", guideTr);
}

void Guide::OnDestroy() {
    destroyFinger();
}

eng::GameObject* Guide::finger() const {
    return m_clone.get();
}

void Guide::createGuide(int index, eng::Transform* parentTR) {
    if (index < 1 || index > static_cast<int>(kPlacements.size())) {
        showHide(true);
        return;
    }
    curIndex = index;
    isGuide = true;
    if (!parentTR) {
        eng::log::error("tutorial step " + std::to_string(index) +
                        ": no object to point at; the step runs without a finger");
        return;
    }
    eng::GameObject* clone = eng::Prefabs::Instantiate(guideTr);
    if (!clone) {
        eng::log::error("tutorial: the finger template " + guideTr +
                        " did not load; check Guide.guideTr in the game scene");
        return;
    }
    const Placement& p = kPlacements[static_cast<std::size_t>(index - 1)];
    attach(*clone, *parentTR, p.keepWorld);
    m_clone = eng::Handle<eng::GameObject>(clone);
    aniName = p.clip;
    if (auto* anim = clone->GetComponent<CommonWorkFlow::ControlAnimation>()) anim->play(aniName);
    eng::Transform& tr = clone->transform();
    tr.setLocalPosition(p.position + origin(*parentTR, p.from));
    if (p.scale) tr.setLocalScale(*p.scale);
    if (p.rotation) tr.setLocalRotation(*p.rotation);
    const MainScreenPort* main = Ports::mainScreen();
    showHide(p.showAtOnce || !main || main->openWindowCount() <= 0);
}

void Guide::removeGuide() {
    isGuide = false;
    if (!m_clone.get()) return;
    destroyFinger();
    finishStep(curIndex);
}

void Guide::finishStep(int index) {
    GameMgr* game = GameMgr::getInst();
    if (!game) return;
    if (index == kStepPanelClose) game->unlockBottomBuffEventBtn = true;
    game->guideIndex = index;
    // The archive is otherwise written only on the way to the background
    // and at close; a crash must not send the player back through steps
    // already done.
    if (ArchiveMgr* archive = ArchiveMgr::getInst()) archive->SaveGame();
}

void Guide::Start() {
    // The close step has no start of its own: after a restart the panel it
    // asks to close is closed already, so the step is done.
    const GameMgr* game = GameMgr::getInst();
    if (game && !isGuide && game->guideIndex == kStepPanelBuy) {
        curIndex = kStepPanelClose;
        finishStep(kStepPanelClose);
    }
}

void Guide::clear() {
    isGuide = false;
    destroyFinger();
}

void Guide::showHide(bool show) {
    eng::GameObject* clone = m_clone.get();
    if (!clone) return;
    if (clone->activeSelf() != show) clone->SetActive(show);
    if (show && !aniName.empty())
        if (auto* anim = clone->GetComponent<CommonWorkFlow::ControlAnimation>())
            anim->play(aniName);
}

void Guide::destroyFinger() {
    eng::GameObject* clone = m_clone.get();
    m_clone = {};
    if (!clone) return;
    if (auto* world = eng::World::current()) world->Destroy(*clone);
}
