#include "game/lines/BeltScroll.h"

#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameMgr.h"
#include "game/data/GameDataMgr.h"
#include "game/framework/ScreenUtils.h"
#include "game/guide/Guide.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/Engine.h"
#include "game/lines/EngineUI.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/ScrollMove.h"
#include "game/save/Archive.h"

#include <algorithm>
#include <cmath>

namespace {

float worldY(const Engine& line) {
    return line.transform().position().y;
}

bool active(const Engine& line) {
    return line.gameObject().activeSelf();
}

void accelerate(Engine& line, bool on, float deltaX) {
    if (auto* b = line.in()) b->accelerateSpeed(on, deltaX);
    if (auto* b = line.out()) b->accelerateSpeed(on, deltaX);
}

float currentScreenScale() {
    if (auto* device = CommonWorkFlow::DeviceUtil::getInst()) return device->getScreenScale();
    // No device classifier in this world (tests, tools): classify the screen
    // the same way it would.
    const eng::Vec2 s = eng::ui::Canvas::screenSize();
    const float ratio = s.y / s.x;
    return CommonWorkFlow::DeviceUtil::screenScale(ratio,
                                                   CommonWorkFlow::DeviceUtil::classify(ratio));
}

} // namespace

// ============================================================================
// lifecycle
// ============================================================================

void BeltScroll::Deserialize(eng::FieldReader& fields) {
    if (fields.has("engineTr")) {
        std::vector<std::string> paths;
        if (fields.read("engineTr", paths)) {
            if (paths.size() == 3)
                std::copy(paths.begin(), paths.end(), engineTr);
            else
                fields.fail("engineTr", "3 line template paths, one per line type");
        }
    }
    eng::readRef<eng::GameObject>(fields, "shadowTr", shadowTr);
    fields.read("touchEffectTr", touchEffectTr);
    fields.read("flyGoldTr", flyGoldTr);
    fields.read("gapH", gapH);
    fields.read("startY", startY);
    fields.read("startShadowY", startShadowY);
    fields.read("cameraViewMinY", cameraViewMinY);
    fields.read("cameraViewMaxY", cameraViewMaxY);
    fields.read("maxLoadingCount", maxLoadingCount);
}

void BeltScroll::Awake() {
    inst = this;
    Ports::setLineManager(this);
    scrollMove = GetComponent<ScrollMove>();
}

// A world that goes all at once destroys without notifications: the
// destructor unregisters too.
BeltScroll::~BeltScroll() {
    OnDestroy();
}

void BeltScroll::OnDestroy() {
    if (inst != this) return;
    inst = nullptr;
    Ports::setLineManager(nullptr);
}

std::string BeltScroll::where() const {
    return "node '" + gameObject().path() + "', component BeltScroll";
}

GameMgr* BeltScroll::game() const {
    auto* g = GameMgr::getInst();
    if (!g) eng::log::error(where() + ": no game state; the factory stays empty");
    return g;
}

Engine* BeltScroll::makeLine(const LevelInfo& row) {
    const int id = row.unlockBeltID;
    const int type = (id - 1) % 3;
    const std::string rowName = "level table (lvupExp) row of level " + std::to_string(row.level) +
                                " (unlockBeltID " + std::to_string(id) + ")";
    const std::string& path = engineTr[type];
    eng::GameObject* obj = nullptr;
    if (makeLineObject) {
        obj = makeLineObject(static_cast<EngineType>(type), gameObject());
    } else if (path.empty()) {
        eng::log::error(rowName + ": " + where() +
                        ", key 'engineTr' has no template for line type " + std::to_string(type) +
                        "; line " + std::to_string(id) + " is left out");
        return nullptr;
    } else {
        obj = eng::Prefabs::Instantiate(path, &gameObject());
    }
    if (!obj) {
        // One broken template would otherwise fill the log once per row of its type.
        if (m_brokenTemplates.insert(path).second)
            eng::log::error(rowName + ": " + where() + ", key 'engineTr': template '" + path +
                            "' could not be built; line " + std::to_string(id) +
                            " and the other lines of type " + std::to_string(type) +
                            " are left out");
        return nullptr;
    }
    auto* line = obj->GetComponent<Engine>();
    if (!line) {
        eng::log::error(rowName + ": " + where() + ", key 'engineTr': template '" + path +
                        "' has no Engine on its root; line " + std::to_string(id) + " is left out");
        if (auto* w = eng::World::current()) w->Destroy(*obj);
        return nullptr;
    }
    obj->setName(obj->name() + "_" + std::to_string(id));
    eng::Vec3 p = obj->transform().localPosition();
    p.y = startY + static_cast<float>(id - 1) * gapH;
    obj->transform().setLocalPosition(p);
    line->engineType = static_cast<EngineType>(type);
    line->init(id, row.level);
    line->loadTexture();
    return line;
}

void BeltScroll::Start() {
    if (!scrollMove) scrollMove = GetComponent<ScrollMove>();
    screenScale = currentScreenScale();
    // Every line's first sale makes a flying text: read its template now
    // rather than in the middle of play.
    if (!flyGoldTr.empty() && eng::Resources::find(flyGoldTr)) eng::Prefabs::load(flyGoldTr);
    dragMinY = startY;

    GameMgr* gm = game();
    auto* data = GameDataMgr::getInst();
    if (!gm) return;
    if (!data) eng::log::error(where() + ": no data manager; no level table, so no lines");

    if (data) {
        for (const LevelInfo& row : data->levelData.allData) {
            const int id = row.unlockBeltID;
            if (id < 1) continue;
            if (id > kMaxLineId) {
                eng::log::error("level table (lvupExp) row of level " + std::to_string(row.level) +
                                ": unlockBeltID " + std::to_string(id) +
                                " is past the last line (" + std::to_string(kMaxLineId) +
                                "); the rows from here are ignored");
                break;
            }
            if (allEngines.contains(id)) {
                eng::log::error("level table (lvupExp) row of level " + std::to_string(row.level) +
                                ": line " + std::to_string(id) +
                                " is opened by an earlier row already; this row is ignored");
                continue;
            }
            // The row keeps its place even when its line cannot be made, so
            // the lines above it stand where they belong and stay in reach.
            dragMaxY += gapH;
            Engine* line = makeLine(row);
            if (line) {
                if (gm->guideIndex < 1 && id == 1)
                    if (Guide* guide = Guide::find())
                        guide->createGuide(Guide::kStepSell, &line->transform());
                if (line->isLoading()) ++curLoadingCount;
                allEngines[id] = line;
            }
            if (id >= kMaxLineId) break;
        }
    }

    cameraViewMaxEngineID = cameraViewMinEngineID = gm->maxUnlockEngineID;
    updateShadowPos();
    engineCount = static_cast<int>(allEngines.size());

    gameObject().transform().setLocalScale({screenScale, screenScale, 1.0f});
    dragMaxY = (dragMaxY - 2.0f * gapH) * screenScale;
    dragMinY = std::max(dragMinY, 0.0f);

    // The camera starts with the newest lines in view.
    const int records = gm->getCanUnlockEngineNum();
    const float startHeight =
        records >= 4 ? screenScale * (static_cast<float>(records) - 1.88f) * gapH : 0.0f;
    if (auto* move = scrollMove.get()) {
        move->init(dragMinY, dragMaxY, startHeight);
    } else {
        eng::log::error(where() + ": no ScrollMove on the same object; the view cannot be moved");
        checkInCameraView(startHeight);
    }
}

Engine* BeltScroll::engine(int lineId) const {
    auto it = allEngines.find(lineId);
    return it == allEngines.end() ? nullptr : it->second.get();
}

Engine* BeltScroll::unlockedEngine(int lineId) const {
    Engine* line = engine(lineId);
    return line && line->isUnlock() ? line : nullptr;
}

template <class Fn> void BeltScroll::eachUnlocked(Fn&& fn) const {
    for (const auto& [id, handle] : allEngines)
        if (Engine* line = handle.get(); line && line->isUnlock()) fn(*line);
}

// ============================================================================
// shade, view and warm-up
// ============================================================================

void BeltScroll::updateShadowPos() {
    // A scene that names no shade gets the manager's own child "Shade".
    if (!shadowTr.get()) shadowTr.set(gameObject().Find("Shade"));
    auto* shade = shadowTr.get();
    auto* gm = GameMgr::getInst();
    if (!shade || !gm) return;
    eng::Vec3 p = shade->transform().localPosition();
    p.y = startShadowY + gapH * static_cast<float>(gm->getUnlockEngineNum() - 1);
    shade->transform().setLocalPosition(p);
}

float BeltScroll::cameraHeight() const {
    if (auto* move = scrollMove.get()) return move->cameraY();
    return 0.0f;
}

bool BeltScroll::inViewBand(float y, float cameraY) const {
    return cameraY + cameraViewMinY < y && y < cameraY + cameraViewMaxY;
}

void BeltScroll::checkInCameraView(float cameraY) {
    auto* gm = GameMgr::getInst();
    const int newest = gm ? gm->maxUnlockEngineID : 0;
    // A snapshot of the handles: loadNext below may switch lines on.
    for (const auto& [id, handle] : allEngines) {
        Engine* line = handle.get();
        if (!line || id == newest) continue;
        eng::GameObject& obj = line->gameObject();
        const float y = worldY(*line);
        if (inViewBand(y, cameraY)) {
            if (!obj.activeSelf()) {
                obj.SetActive(true);
                if (line->isLoading()) ++curLoadingCount;
            }
            if (y > cameraY + 2.0f * gapH)
                cameraViewMaxEngineID = id;
            else if (y < cameraY - 2.0f * gapH)
                cameraViewMinEngineID = id;
        } else if (obj.activeSelf()) {
            if (loadFinish) {
                obj.SetActive(false);
            } else if (!(cameraY - 9.0f < y && y < cameraY + 9.0f)) {
                // Near the view a line may go on warming up; farther away it
                // makes room for the next one.
                obj.SetActive(false);
                if (line->isLoading()) {
                    --curLoadingCount;
                    loadNext();
                }
            }
        }
    }
}

void BeltScroll::hideByLoaded(Engine& line) {
    auto* gm = GameMgr::getInst();
    if (gm && line.id == gm->maxUnlockEngineID) return;
    --curLoadingCount;
    if (!inViewBand(worldY(line), cameraHeight())) line.gameObject().SetActive(false);
    loadNext();
}

void BeltScroll::loadNext() {
    if (loadFinish || curLoadingCount >= maxLoadingCount) return;
    auto* gm = GameMgr::getInst();
    const int newest = gm ? gm->maxUnlockEngineID : 0;
    bool upOpen = true, downOpen = true;
    // One direction is open while its next candidate exists and lies below
    // the newest line (which runs anyway).
    auto tryLine = [&](int id, bool& open) {
        if (!open) return false;
        Engine* line = engine(id);
        if (!line || id >= newest) {
            open = false;
            return false;
        }
        if (active(*line) || !line->isLoading()) return false;
        line->gameObject().SetActive(true);
        ++curLoadingCount;
        return true;
    };
    for (int step = 1; step <= kMaxLineId && (upOpen || downOpen); ++step) {
        if (tryLine(cameraViewMaxEngineID + step, upOpen)) return;
        if (tryLine(cameraViewMinEngineID - step, downOpen)) return;
    }
    loadFinish = true;
}

// ============================================================================
// line operations
// ============================================================================

void BeltScroll::unlockEngine(int id, int lv) {
    Engine* line = engine(id);
    if (!line) return;
    if (id > 1) {
        Engine* prev = engine(id - 1);
        if (!prev || !prev->isUnlock()) return;
    }
    line->init(id, lv);
    if (line->isUnlock()) {
        // The newest line always runs, wherever the view is.
        if (!active(*line)) line->gameObject().SetActive(true);
        if (MainScreenPort* screen = Ports::mainScreen()) screen->createNewBeltEffect(id);
        if (productivityScale > 1.0f) line->setProductivityScale(productivityScale);
        if (tmpbeltSpeedNum > 1.0f)
            line->setTmpSpeed(tmpbeltSpeedNum, tmpGearSpeedNum, tmpCreamAniSpeedNum,
                              tmpBottomMoveSpeedNum, true);
        if (sellScale > 1) line->setSellScale(static_cast<float>(sellScale));
        if (auto* gm = GameMgr::getInst()) gm->checkNextEngineCanUnlock(id);
    }
    updateShadowPos();
}

void BeltScroll::upGradeEngine(int id) {
    if (Engine* line = unlockedEngine(id)) line->upGrade();
}

void BeltScroll::updateAllEngineSellPrice() {
    eachUnlocked([](Engine& line) { line.updateMechanism(BeltUpType::earn); });
}

void BeltScroll::ADSUpgrade(int id) {
    if (Engine* line = unlockedEngine(id))
        if (EngineUI* panel = line->engineUI.get()) panel->ADSButtonListener();
}

void BeltScroll::DiamondUpgrade(int id) {
    if (Engine* line = unlockedEngine(id))
        if (EngineUI* panel = line->engineUI.get()) panel->DiamondButtonListener();
}

// ============================================================================
// factory-wide events
// ============================================================================

void BeltScroll::setTmpSpeed(float belt, float gear, float creamAni, float bottom, int id,
                             bool twoBelt) {
    tmpbeltSpeedNum = belt;
    tmpGearSpeedNum = gear;
    tmpCreamAniSpeedNum = creamAni;
    tmpBottomMoveSpeedNum = bottom;
    auto apply = [&](Engine& line) { line.setTmpSpeed(belt, gear, creamAni, bottom, twoBelt); };
    if (id == 0)
        eachUnlocked(apply);
    else if (Engine* line = unlockedEngine(id))
        apply(*line);
}

void BeltScroll::stopTmpSpeed(int id, bool twoBelt) {
    tmpbeltSpeedNum = tmpGearSpeedNum = tmpCreamAniSpeedNum = tmpBottomMoveSpeedNum = 0.0f;
    auto apply = [&](Engine& line) { line.stopTmpSpeed(twoBelt); };
    if (id == 0)
        eachUnlocked(apply);
    else if (Engine* line = unlockedEngine(id))
        apply(*line);
}

void BeltScroll::setProductivityScale(float scale, int id) {
    productivityScale = scale;
    auto apply = [&](Engine& line) { line.setProductivityScale(scale); };
    if (id == 0)
        eachUnlocked(apply);
    else if (Engine* line = unlockedEngine(id))
        apply(*line);
}

void BeltScroll::setSellPriceScale(float scale, int id, bool /*twoBelt*/) {
    // Scales of overlapping events multiply; one that ends divides its part
    // out again, and the truncation never leaves the factory below 1.
    const double product = std::trunc(static_cast<double>(sellScale) * static_cast<double>(scale));
    sellScale = product < 2.0 ? 1 : static_cast<int>(std::min(product, 1.0e9));
    auto apply = [&](Engine& line) { line.setSellScale(static_cast<float>(sellScale)); };
    if (id == 0)
        eachUnlocked(apply);
    else if (Engine* line = unlockedEngine(id))
        apply(*line);
}

// ============================================================================
// flick acceleration
// ============================================================================

void BeltScroll::touchAccelerate(float deltaX, eng::Vec2 touchPos) {
    if (deltaX > 0.0f) {
        if (!accelerating) {
            // A speed event already runs the belts faster than any finger.
            if (tmpbeltSpeedNum > 0.0f) return;
            Engine* touched = nullptr;
            for (const auto& [id, handle] : allEngines) {
                Engine* line = handle.get();
                if (!line || !line->isUnlock()) continue;
                const float y = worldY(*line);
                if (touchPos.y > y - 1.5f && touchPos.y < y + 1.0f) {
                    touched = line;
                    break;
                }
            }
            if (!touched) return;
            accelerating = true;
            curAccelerEngine = preAccelerEngine = touched;
            touchPosY = touchPos.y;
        }
        Engine* touched = curAccelerEngine.get();
        if (!touched) return;
        allAccelerate = true;
        const float offset = touchPos.y - worldY(*touched);
        eachUnlocked([&](Engine& line) {
            if (!active(line)) return;
            accelerate(line, true, deltaX);
            showTouchEffect(line.id, {touchPos.x - 0.3f, offset + worldY(line), 0.0f});
        });
        return;
    }

    if (allAccelerate) {
        allAccelerate = false;
        eachUnlocked([&](Engine& line) {
            if (active(line)) accelerate(line, false, deltaX);
        });
    } else if (Engine* line = curAccelerEngine.get()) {
        accelerate(*line, false, deltaX);
    }
    curAccelerEngine.reset();
    accelerating = false;
    clearTouchEffects();
}

void BeltScroll::showTouchEffect(int lineId, eng::Vec3 at) {
    eng::GameObject* effect = nullptr;
    if (auto it = touchEffectDir.find(lineId); it != touchEffectDir.end())
        effect = it->second.get();
    if (!effect) {
        effect = eng::Prefabs::Instantiate(touchEffectTr, &gameObject());
        if (!effect) {
            eng::log::error(where() + ", key 'touchEffectTr': template '" + touchEffectTr +
                            "' could not be built; flicks show no streak");
            return;
        }
        touchEffectDir[lineId] = effect;
    }
    effect->transform().setPosition(at);
}

void BeltScroll::clearTouchEffects() {
    if (auto* w = eng::World::current())
        for (auto& [id, handle] : touchEffectDir)
            if (auto* effect = handle.get()) w->Destroy(*effect);
    touchEffectDir.clear();
}

void BeltScroll::dragAccelerateMouseUp() {
    eachUnlocked([](Engine& line) {
        if (!active(line)) return;
        if (auto* belt = line.in())
            if (auto* machine = belt->material()) machine->createItem();
    });
}
