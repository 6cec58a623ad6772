#include "game/lines/ScrollMove.h"

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameMgr.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/Pests.h"
#include "game/save/Config.h"

#include <cmath>

void ScrollMove::Deserialize(eng::FieldReader& fields) {
    eng::readRef(fields, "mainCamera", mainCamera);
    eng::readRef(fields, "otherCamera", otherCamera);
    fields.read("dragOffsetY", dragOffsetY);
    fields.read("accelerateOffsetX", accelerateOffsetX);
    fields.read("dragXscale", dragXscale);
    fields.read("maxAccelerateX", maxAccelerateX);
    fields.read("autoMoveSpeed", autoMoveSpeed);
}

void ScrollMove::Awake() {
    m_manager = GetComponent<BeltScroll>();
    findCamera();
}

void ScrollMove::findCamera() {
    if (mainCameraTr.get()) return;
    if (!mainCamera.get())
        if (auto* main = eng::Camera::main()) mainCamera.set(main);
    if (auto* cam = mainCamera.get()) mainCameraTr = &cam->gameObject();
}

BeltScroll* ScrollMove::manager() {
    // The manager may be added to the object after this component.
    if (!m_manager) m_manager = GetComponent<BeltScroll>();
    return m_manager.get();
}

float ScrollMove::cameraY() const {
    auto* tr = mainCameraTr.get();
    return tr ? tr->transform().position().y : 0.0f;
}

void ScrollMove::setCameraY(float y) {
    if (auto* tr = mainCameraTr.get()) {
        eng::Vec3 p = tr->transform().position();
        p.y = y;
        tr->transform().setPosition(p);
    }
}

void ScrollMove::init(float minY, float maxY, float curPosY) {
    dragMinY = minY;
    dragMaxY = maxY;
    findCamera();
    if (!mainCameraTr.get())
        eng::log::error(
            gameObject().path() +
            ": ScrollMove has no factory camera (key 'mainCamera'); the view stays put");
    if (auto* tr = mainCameraTr.get()) {
        eng::Vec3 p = tr->transform().position();
        tr->transform().setPosition({0.0f, curPosY, p.z});
    }
    if (auto* m = manager()) m->checkInCameraView(curPosY);
}

bool ScrollMove::inputBlocked() const {
    if (Config::isInShopPanel) return true;
    auto* game = GameMgr::getInst();
    return game && !game->canControl;
}

eng::Vec2 ScrollMove::touchInWorld() const {
    const eng::Vec2 screen = eng::ui::Canvas::screenSize();
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    const eng::Vec2 pixel = eng::Input::pointerPosition();
    if (auto* other = otherCamera.get()) return other->screenToWorld(pixel, w, h);
    if (auto* cam = mainCamera.get()) {
        const eng::Vec2 world = cam->screenToWorld(pixel, w, h);
        const eng::Vec3 at = cam->transform().position();
        return {world.x - at.x, world.y - at.y};
    }
    return pixel;
}

void ScrollMove::Update() {
    // Every moment of the view waits while the game holds the factory still
    // (dialogs, the tutorial's pauses) or the shop covers it.
    if (inputBlocked()) return;
    // A press that caught a pest is a tap on the creature, not the start of
    // a drag or a flick: the view ignores that touch until it lifts.
    if (eng::Input::pointerPressed()) m_pestTouch = PestBirth::pressCaughtPest();
    if (!m_pestTouch) {
        if (eng::Input::pointerPressed())
            fingerDown();
        else if (eng::Input::pointerDown())
            fingerHeld();
        if (eng::Input::pointerReleased()) fingerUp();
    }
    if (autoMove) inertia();
}

void ScrollMove::fingerDown() {
    // Catching the view mid-bounce leaves it at the limit, not wherever the
    // bounce had got to.
    if (seqTween.isActive()) seqTween.complete();
    checkOutline(false);
    touchWorldPos = preTouchWorldPos = touchInWorld();
    curDragOffsetY = 0.0f;
    isDrag = false;
    autoMove = false;
    preDeltaX = 0.0f;
}

void ScrollMove::fingerHeld() {
    touchWorldPos = touchInWorld();
    deltaY = touchWorldPos.y - preTouchWorldPos.y;
    deltaX = dragXscale * (touchWorldPos.x - preTouchWorldPos.x);
    // A fast flick either way counts as the fastest flick; a leftward one is
    // then taken as rising like any other.
    if (std::fabs(deltaX) > maxAccelerateX) deltaX = maxAccelerateX;
    curDragOffsetY += deltaY;
    if (std::fabs(curDragOffsetY) > dragOffsetY) isDrag = true;
    if (isDrag) {
        setCameraY(cameraY() - deltaY);
        viewMoved();
    }
    preTouchWorldPos = touchWorldPos;

    auto* m = manager();
    if (deltaX > accelerateOffsetX && deltaX > preDeltaX) {
        preDeltaX = deltaX;
        accelerateX = true;
        if (m) m->touchAccelerate(deltaX, {touchWorldPos.x, touchWorldPos.y + cameraY()});
    } else if (accelerateX) {
        // The belts start slowing as soon as the flick stops getting faster.
        if (m) m->touchAccelerate(0.0f, touchWorldPos);
    }
}

void ScrollMove::fingerUp() {
    touchWorldPos = touchInWorld();
    if (accelerateX) {
        if (auto* m = manager()) {
            m->touchAccelerate(-1.0f, touchWorldPos);
            m->dragAccelerateMouseUp();
        }
        if (auto* game = GameMgr::getInst()) ++game->dragNum;
    }
    if (isDrag) {
        autoMove = true;
        moveDir = deltaY > 0.0f ? -1.0f : 1.0f;
        deltaY = std::min(std::fabs(deltaY) * scaleSpeed, maxSpeed);
    }
    deltaX = 0.0f;
    preDeltaX = 0.0f;
    accelerateX = false;
}

void ScrollMove::inertia() {
    if (deltaY <= 0.0f) {
        autoMove = false;
        return;
    }
    deltaY -= eng::Time::deltaTime() * autoMoveSpeed;
    setCameraY(cameraY() + deltaY * moveDir);
    viewMoved();
}

void ScrollMove::viewMoved() {
    if (auto* m = manager()) m->checkInCameraView(cameraY());
    checkOutline(true);
}

void ScrollMove::checkOutline(bool animated) {
    const float y = cameraY();
    float limit = 0.0f, overshoot = 0.0f;
    if (y < dragMinY) {
        limit = dragMinY;
        overshoot = dragMinY - std::fabs(deltaY);
    } else if (y > dragMaxY) {
        limit = dragMaxY;
        overshoot = dragMaxY + std::fabs(deltaY);
    } else {
        return;
    }
    autoMove = false;
    if (animated) {
        bounce(overshoot, limit);
    } else {
        setCameraY(limit);
        if (auto* m = manager()) m->checkInCameraView(limit);
    }
}

void ScrollMove::bounce(float overshoot, float limit) {
    // One bounce at a time: a drag that keeps pushing past the limit starts
    // it again from where the camera is now.
    if (seqTween.isActive()) seqTween.kill();
    auto get = [this] { return cameraY(); };
    auto set = [this](float v) { setCameraY(v); };
    seqTween = eng::Sequence::create();
    seqTween.append(eng::Tween::to(get, set, overshoot, 0.45f).ease(eng::Ease::InSine))
        .append(eng::Tween::to(get, set, limit, 0.35f).ease(eng::Ease::OutSine))
        .appendCallback([this, limit] {
            setCameraY(limit);
            // The overshoot may have taken lines out of view that the limit
            // shows again.
            if (auto* m = manager()) m->checkInCameraView(limit);
        })
        .id(kBounceTweenId)
        .link(*this);
}
