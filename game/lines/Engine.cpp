#include "game/lines/Engine.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefabs.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/framework/AnimationHelpers.h"
#include "game/framework/PPTextureManage.h"
#include "game/guide/Guide.h"
#include "game/lines/BeltEngine.h"
#include "game/lines/BeltItems.h"
#include "game/lines/BeltScroll.h"
#include "game/lines/EngineUI.h"
#include "game/lines/FlyGold.h"
#include "game/lines/MaterialMachine.h"
#include "game/lines/MyPool.h"
#include "game/platform/MusicControl.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"

#include <cstdint>

namespace {

constexpr int kStateUnlocked = 2;
constexpr int kCreamEvery = 10;
constexpr int kPestEvery = 80;
constexpr int kPestEveryOwned = 240;
constexpr float kTextureDelay = 0.3f;
constexpr float kFlyGap = 0.2f;
constexpr float kParkX = 10000.0f;
constexpr const char* kItemPrefix = "line";
constexpr const char* kCreamPrefix = "cream";
constexpr const char* kPestPool = "LitlePest1";
constexpr const char* kSpriteAtlas = "engine";
constexpr const char* kFlyGoldFallback = "Prefabs/UI/flyGold";

std::string lineTag(int id) {
    return "line " + std::to_string(id);
}

void place(Mechanism& item, eng::Vec2 pos, float degrees) {
    item.transform().setPosition({pos.x, pos.y, 0.0f});
    item.transform().setRotation(degrees);
}

// Sprite names by type, colour and part; empty slots keep the template's look.
using NameTable = std::array<std::array<std::array<std::string, 7>, 3>, 3>;
const NameTable& nameTable() {
    static const NameTable table = [] {
        NameTable t{};
        t[0] = {
            {{"scx_jiqi_06", "scx_jiq_04", "scx_jiq_05", "scx_jiqi03"},
             {"scx_blue_jiqi_06", "scx_blue_jiq_04", "scx_blue_jiq_05", "scx_blue_jiqi03"},
             {"scx_yellow_jiq_06", "scx_yellow_jiq_04", "scx_yellow_jiq_05", "scx_yellow_jiq_03"}}};
        const char* nozzle[3] = {"scx_red_xiqu1a", "scx_lan_xiqu1a", "scx_yellow_xiqu1a"};
        const char* head[3] = {"scx_red_jiqi03", "scx_lan_jiqi03", "scx_yellow_jiqi03"};
        const char* body[3] = {"scx_red_jiqi", "scx_blue_jiqi", "scx_huang_jiqi"};
        const char* spout[3] = {"scx_red_pentou4", "scx_blue_pentou4", "scx_huang_pentou4"};
        const char* plate[3] = {"scx_red_pan", "scx_blue_pan", "scx_huang_pan"};
        for (int c = 0; c < 3; ++c) {
            for (int p = 0; p < 4; ++p)
                t[1][c][p] = nozzle[c];
            t[1][c][4] = t[1][c][5] = head[c];
            t[2][c][0] = body[c];
            for (int p = 1; p < 5; ++p)
                t[2][c][p] = spout[c];
            t[2][c][5] = plate[c];
        }
        return t;
    }();
    return table;
}

bool anyPestOwned(const GameMgr& gm) {
    for (int pest = 0; pest < GameMgr::AllPestId; ++pest) {
        if (auto p = gm.getPestInfo(pest); p && (p->Fragment > 0 || p->level > 0)) return true;
    }
    return false;
}

} // namespace

// ---------------------------------------------------------------------------
// 1. set-up

void Engine::Deserialize(eng::FieldReader& fields) {
    // A line without its belts or its panel cannot run: say so at load time
    // rather than idling silently in the factory.
    for (const char* key : {"beltIn", "beltOut", "engineUI"}) {
        if (!fields.has(key))
            fields.error(std::string("key '") + key +
                         "' is missing: a line "
                         "needs both belts and its panel");
    }
    eng::readRef(fields, "beltIn", beltIn);
    eng::readRef(fields, "beltOut", beltOut);
    eng::readRef(fields, "engineUI", engineUI);
    if (fields.has("switchSprites")) eng::readRefs(fields, "switchSprites", switchSprites);
    if (switchSprites.size() > 7) fields.fail("switchSprites", "at most 7 sprite renderers");
}

void Engine::OnEnable() {
    // Deactivation stopped the belts' loops and ours; a line that runs picks
    // up again with whatever speeds are in force now, event speeds included.
    if (info) runStart();
    if (m_texturePending) loadTexture();
}

void Engine::OnDisable() {
    // Nothing to undo: the belts, machines and this line's timed sequences
    // are switched off with the object, and the speeds stay where they were.
}

void Engine::init(int lineId, int lv) {
    openLv = lv;
    id = lineId;
    auto* gm = GameMgr::getInst();
    info = gm ? gm->getEngineInfo(id) : nullptr;
    if (info && (id < 1 || id > kMaxLineId)) {
        eng::log::error(lineTag(id) + ": the factory has lines 1 to 40; its record is ignored");
        info = nullptr;
    }
    if (auto* ui = engineUI.get()) {
        ui->initUI(info, openLv, this);
    } else {
        eng::log::error(lineTag(id) + ": no panel (engineUI) in the line's template");
    }
    // A locked row shows its lock plate and nothing of its machinery, which
    // would stick out from under the plate into the rows around it.
    for (BeltEngine* belt : {beltIn.get(), beltOut.get()})
        if (belt) belt->gameObject().SetActive(isUnlock());
    if (!isUnlock()) return;

    gm->maxUnlockEngineID = info->id;
    // The pest and shop buttons follow the highest open line.
    if (auto* screen = Ports::mainScreen()) screen->PestIsCanOpen(gm->maxUnlockEngineID);

    const std::string num = std::to_string(id);
    itemInName = kItemPrefix + num;
    itemOutName = kItemPrefix + num + "_";
    itemInCreamName = kCreamPrefix + num;
    itemOutCreamName = kCreamPrefix + num + "_";
    itemPestName = kPestPool;
    creamAniName = "creamAni" + num;
    if (auto* pool = MyPool::getInst()) {
        pool->createPoolPrefab(itemInName, id, false);
        pool->createPoolPrefab(itemOutName + "0", id, true);
        pool->createPoolPrefab(itemPestName, id, false);
        pool->createCreamPoolPrefab("cream", itemInCreamName);
        pool->createCreamPoolPrefab("cream_0", itemOutCreamName + "0");
        pool->createCreamPoolPrefab("cream_1", itemOutCreamName + "1");
        pool->createCreamPoolPrefab("cream_2", itemOutCreamName + "2");
        pool->createCreamAniPoolPrefab(creamAniName);
    } else {
        eng::log::error(lineTag(id) + ": no item pools (MyPool) in the scene; it makes no items");
    }

    if (auto* belt = out(); belt && belt->cream()) {
        belt->cream()->init({creamAniStateName(id)});
    } else {
        eng::log::error(lineTag(id) + ": no ice-cream machine on the output belt");
    }
    runStart();
    upGrade();
}

void Engine::runStart() {
    if (!info) return;
    if (auto* b = in()) b->play();
    if (auto* b = out()) b->play();
    updateMechanism(BeltUpType::earn);
    updateMechanism(BeltUpType::beltSpeed);
    updateMechanism(BeltUpType::productivity);
    // Only the input belt is put back: the output belt kept the speed it had.
    if (tmpbeltSpeedNum > 0.0f) {
        setTmpSpeed(tmpbeltSpeedNum, tmpGearSpeedNum, tmpCreamAniSpeedNum, tmpBottomMoveSpeedNum,
                    false);
    }
    setProductivityScale(productivityScale);
    if (auto* ui = engineUI.get()) ui->autoUpdate();
}

void Engine::loadTexture() {
    if (!isActiveAndEnabled()) {
        // A timed sequence cannot run on an inactive line; do it on return.
        m_texturePending = true;
        return;
    }
    m_texturePending = false;
    StartCoroutine(loadTextureLater());
}

eng::Routine Engine::loadTextureLater() {
    co_await eng::WaitForSeconds{kTextureDelay};
    recolour();
}

void Engine::recolour() {
    if (id < 1) return;
    const int type = (id - 1) % 3;
    const int colour = ((id - 1) / 3) % 3;
    auto* atlas = CommonWorkFlow::PPTextureManage::getInstance();
    for (std::size_t part = 0; part < switchSprites.size(); ++part) {
        const std::string& name = switchSpriteName(type, colour, static_cast<int>(part));
        auto* renderer = switchSprites[part].get();
        if (name.empty() || !renderer) continue;
        if (!atlas) {
            eng::log::warn(lineTag(id) + ": no sprite-atlas cache; the machine keeps its colours");
            return;
        }
        if (const eng::Sprite* sprite = atlas->LoadAtlasSprite(kSpriteAtlas, name)) {
            renderer->setSprite(sprite);
        }
    }
}

void Engine::updateUI() {
    if (auto* ui = engineUI.get()) ui->updateUI();
}

bool Engine::isUnlock() const {
    return info && info->state == kStateUnlocked;
}

bool Engine::isLoading() const {
    // Without a grinder nothing will ever be smashed: nothing to wait for.
    const Mechanism* grinder = in() ? in()->grinder() : nullptr;
    return info && grinder && grinder->smashNum == 0;
}

bool Engine::isTutorialRest() const {
    return id == 1 && info && info->lv == 1 && info->rebirthLv == 0;
}

std::string Engine::creamAniStateName(int lineId) {
    // Only 19 create animations exist; the lines above reuse them.
    const int k = lineId == 19 ? 19 : lineId / 19 + lineId % 19;
    return "creamAni" + std::to_string(k);
}

const std::string& Engine::switchSpriteName(int type, int colour, int part) {
    static const std::string none;
    if (type < 0 || type > 2 || colour < 0 || colour > 2 || part < 0 || part > 6) return none;
    return nameTable()[type][colour][part];
}

void Engine::createMakeAni() {
    if (ani) return;
    auto* belt = in();
    if (!belt) return;
    aniName = "makeMachine_" + std::to_string((id - 1) % 4 + 1);
    eng::GameObject* obj =
        eng::Prefabs::Instantiate("Prefabs/Animation/" + aniName, &belt->gameObject());
    if (!obj) return; // logged by the loader; the line simply has no building animation
    ani = obj->GetComponentInChildren<CommonWorkFlow::ControlAnimation>();
    if (!ani) eng::log::error("Prefabs/Animation/" + aniName + ": no ControlAnimation on it");
}

void Engine::playMakeAni() {
    auto* control = ani.get();
    auto* animator = control ? control->ani.get() : nullptr;
    if (!animator || !animator->controller() || animator->controller()->states.empty()) return;
    control->play(animator->controller()->states.front().name);
}

// ---------------------------------------------------------------------------
// 2. level and speeds

void Engine::upGrade() {
    if (auto* ui = engineUI.get()) ui->upGrade();
    updateMechanism(BeltUpType::earn);
    updateMechanism(BeltUpType::beltSpeed);
    updateMechanism(BeltUpType::productivity);
}

void Engine::updateMechanism(BeltUpType type) {
    auto* gm = GameMgr::getInst();
    if (!info || !gm) return;
    const int lv = info->lv;
    BeltEngine* bIn = in();
    BeltEngine* bOut = out();
    Mechanism* grinder = bIn ? bIn->grinder() : nullptr;
    Mechanism* cream = bOut ? bOut->cream() : nullptr;
    switch (type) {
    case BeltUpType::beltSpeed:
        beltSpeedNum = gm->getBeltSpeed(lv);
        gearSpeedNum = gm->getGearGrinderSpeed(lv);
        creamAniSpeedNum = gm->getCreamCreateSpeed(lv);
        bottomMoveSpeedNum = gm->getBottomMoveSpeed(lv);
        if (tmpbeltSpeedNum == 0.0f) {
            // The tutorial line waits for the player's first drag.
            if (bIn) bIn->updateVelocity(isTutorialRest() ? 0.0f : beltSpeedNum);
            if (bOut) bOut->updateVelocity(beltSpeedNum);
            if (cream) cream->setVelocity(1.0f, bottomMoveSpeedNum);
            if (grinder) grinder->setVelocity(gearSpeedNum);
        }
        if (bIn) {
            bIn->setPreVelocity(beltSpeedNum);
            bIn->updateOffset();
        }
        if (bOut) bOut->setPreVelocity(beltSpeedNum);
        if (cream) cream->setPreVelocity(1.0f, bottomMoveSpeedNum);
        if (grinder) grinder->setPreVelocity(gearSpeedNum);
        break;
    case BeltUpType::productivity:
        productivity = gm->getProductivity(lv);
        // A running productivity event keeps its own rate.
        if (productivityScale == 0.0f && bIn) bIn->updateMaterialSpeed(productivity);
        break;
    case BeltUpType::earn:
        sellPrice = gm->getSellPrice(id, lv, info->rebirthLv);
        break;
    }
}

void Engine::setTmpSpeed(float b, float g, float c, float m, bool twoBelt) {
    tmpbeltSpeedNum = b;
    tmpGearSpeedNum = g;
    tmpCreamAniSpeedNum = c;
    tmpBottomMoveSpeedNum = m;
    BeltEngine* bIn = in();
    BeltEngine* bOut = out();
    if (bIn) {
        bIn->updateVelocity(-b);
        bIn->setPreVelocity(-b);
    }
    if (twoBelt && bOut) bOut->updateVelocity(-b);
    if (Mechanism* grinder = bIn ? bIn->grinder() : nullptr) {
        grinder->setPreVelocity(g);
        grinder->setVelocity(g);
    }
    // Events always animate the machine at the same pace; c is only kept.
    if (Mechanism* cream = bOut ? bOut->cream() : nullptr) {
        cream->setPreVelocity(Config::aniAddSpeed, m);
        cream->setVelocity(Config::aniAddSpeed, m);
    }
    if (bIn) bIn->changeState(1);
    if (bOut) bOut->changeState(1);
}

void Engine::stopTmpSpeed(bool twoBelt) {
    tmpbeltSpeedNum = tmpGearSpeedNum = tmpCreamAniSpeedNum = tmpBottomMoveSpeedNum = 0.0f;
    BeltEngine* bIn = in();
    BeltEngine* bOut = out();
    const float inSpeed = isTutorialRest() ? 0.0f : beltSpeedNum;
    if (bIn) {
        bIn->updateVelocity(inSpeed);
        bIn->setPreVelocity(inSpeed);
    }
    if (twoBelt && bOut) bOut->updateVelocity(beltSpeedNum);
    if (Mechanism* grinder = bIn ? bIn->grinder() : nullptr) {
        grinder->setVelocity(gearSpeedNum);
        grinder->setPreVelocity(gearSpeedNum);
    }
    if (Mechanism* cream = bOut ? bOut->cream() : nullptr) {
        cream->setVelocity(1.0f, bottomMoveSpeedNum);
        cream->setPreVelocity(1.0f, bottomMoveSpeedNum);
    }
    if (bIn) bIn->changeState(0);
    if (bOut) bOut->changeState(0);
}

void Engine::setProductivityScale(float scale) {
    productivityScale = scale;
    MaterialMachine* machine = in() ? in()->material() : nullptr;
    if (!machine) return;
    if (scale > 1.0f) {
        machine->createCountMinute(static_cast<int>(scale));
        machine->setAnimationIndex(1);
    } else {
        machine->createCountMinute(productivity);
        machine->setAnimationIndex(0);
    }
}

void Engine::setSellScale(float scale) {
    sellScale = static_cast<int>(scale);
}

// ---------------------------------------------------------------------------
// 3. items

int Engine::getTotalItemNum() const {
    return in() ? static_cast<int>(in()->itemCount()) : 0;
}

bool Engine::canCreateItem() const {
    if (!isUnlock() || !in()) return false;
    const int onBelt = getTotalItemNum();
    if (onBelt > Config::maxNumItem) return false;
    // Line 1 at level 1 feeds one item at a time, so the first sales stay
    // readable while the tutorial explains them.
    if (id == 1 && info->lv == 1 && onBelt > 0) return false;
    return true;
}

bool Engine::reachedMaxCount() const {
    return getTotalItemNum() > Config::maxNumItem;
}

bool Engine::IsCanPest(int num) const {
    for (int p : pestId)
        if (p == num) return true;
    return false;
}

Mechanism* Engine::createInItemToBeltIn(eng::Vec2 pos) {
    BeltEngine* belt = in();
    MyPool* pool = MyPool::getInst();
    if (!belt || !pool) return nullptr;

    int kind = alreadyCreateNum > 0 && alreadyCreateNum % kCreamEvery == 0 ? ItemKind::cream
                                                                           : ItemKind::material;
    const auto* archives = ArchiveMgr::getInst();
    const auto* gm = GameMgr::getInst();
    if (archives && archives->isNewFunction && gm && IsCanPest(id)) {
        const int threshold = anyPestOwned(*gm) ? kPestEveryOwned : kPestEvery;
        if (pestCreatTime >= threshold) {
            kind = ItemKind::pest;
            pestCreatTime = 0;
        }
    }
    // The slot is used up even when its pool cannot make the item, so one
    // broken template does not stop the line.
    ++alreadyCreateNum;
    ++pestCreatTime;

    const std::string& poolName = kind == ItemKind::cream  ? itemInCreamName
                                  : kind == ItemKind::pest ? itemPestName
                                                           : itemInName;
    Mechanism* item = pool->getPoolItem(poolName, &belt->gameObject());
    if (!item) return nullptr;
    item->itemType = kind;
    place(*item, pos, 0.0f);
    item->setEngine(this);
    belt->addItemMechanism(*item);
    if (kind == ItemKind::cream) {
        ++tally.creamCreated;
    } else if (kind == ItemKind::pest) {
        ++tally.pestCreated;
        if (auto* pest = dynamic_cast<PestItemLife*>(item))
            pest->Birth(gm->GetPestSoureid(id), *belt);
    } else {
        ++tally.materialCreated;
    }
    return item;
}

Mechanism* Engine::takeOutPiece(int index, int type, const eng::Vec2* scatterAround) {
    BeltEngine* belt = out();
    MyPool* pool = MyPool::getInst();
    if (!belt || !pool) return nullptr;
    // A cream item breaks into its three different pieces.
    const std::string name =
        type == 0 ? itemOutName + "0" : itemOutCreamName + std::to_string(index);
    Mechanism* piece = pool->getPoolItem(name, &belt->gameObject());
    if (!piece) return nullptr;
    if (scatterAround) {
        const eng::Vec2 at{scatterAround->x + eng::Random::Range(-0.22f, 0.22f),
                           scatterAround->y + eng::Random::Range(-0.3f, 0.0f)};
        place(*piece, at, static_cast<float>(eng::Random::Range(0, 360)));
    }
    piece->setEngine(this);
    piece->postype = beltPosType::beltTwo;
    belt->addItemMechanism(*piece);
    ++tally.piecesCreated;
    return piece;
}

void Engine::createOutItemToBeltOut(eng::Vec2 pos, int num, int type) {
    for (int i = 0; i < num; ++i)
        takeOutPiece(i, type, &pos);
}

const std::vector<Mechanism*>& Engine::createOutItemToBeltOut(int num, int type) {
    tmplst.clear();
    for (int i = 0; i < num; ++i)
        if (Mechanism* piece = takeOutPiece(i, type, nullptr)) tmplst.push_back(piece);
    return tmplst;
}

Mechanism* Engine::createSpecialItemBeltIn(eng::Vec2 pos) {
    BeltEngine* belt = in();
    auto* manager = BeltScroll::getInst();
    Mechanism* item = manager ? manager->getSpecialItem() : nullptr;
    if (!item || !belt) return nullptr;
    if (item->line() != this) item->gameObject().SetParent(&belt->gameObject());
    place(*item, pos, 0.0f);
    item->setEngine(this);
    belt->addItemMechanism(*item);
    return item;
}

Mechanism* Engine::createOutItemToBeltIn(eng::Vec2 pos) {
    BeltEngine* belt = in();
    MyPool* pool = MyPool::getInst();
    if (!belt || !pool) return nullptr;
    // The piece pool is registered under its one entry, the prefix + "0".
    Mechanism* piece = pool->getPoolItem(itemOutName + "0", &belt->gameObject());
    if (!piece) return nullptr;
    place(*piece, pos, 0.0f);
    piece->setEngine(this);
    belt->addItemMechanism(*piece);
    return piece;
}

// ---------------------------------------------------------------------------
// 4. sales and flying texts

void Engine::sellItem(int scale, int times) {
    auto* gm = GameMgr::getInst();
    if (!gm) return;
    const int factor = scale * sellScale;
    sellgold = BigInteger(factor) * sellPrice;
    if (const float multiple = Config::dashboardInfo.multiple; multiple > 0.0f) {
        // Float product as the dashboard has always been applied: 0.7 gives 700.
        const auto milli = static_cast<std::int64_t>(multiple * 1000.0f);
        sellgold = sellgold * BigInteger(milli) / BigInteger(1000);
    }
    gm->addGold(sellgold, true);
    MusicControl::play(soundType::pengzhuang);
    ++tally.sales;
    tally.iceCreams += times;
    tally.goldPaid += sellgold;

    // The tutorial's pointer asks the player to drag line 1 until it sells.
    if (sellCount == 0 && gm->guideIndex <= 0) {
        if (Guide* guide = Guide::find(); guide && guide->isGuiding()) {
            Ports::analytics().designEvent("Guide_Drag");
            guide->removeGuide();
        }
    }
    ++sellCount;

    const std::string priceStr = gm->getUnitOnePointString(sellgold);
    const bool highlight = factor > 1;
    for (int i = 0; i < times; ++i) {
        if (i == 0) {
            showFlyGold(priceStr, highlight);
        } else {
            StartCoroutine(flyLater(static_cast<float>(i) * kFlyGap, priceStr, highlight));
        }
    }
}

void Engine::sellItemDefualtColor(int scale) {
    // sellItem colours by the product with the caller's scale; here only the
    // events' scale decides.
    auto* gm = GameMgr::getInst();
    if (!gm) return;
    sellItem(scale, 0);
    showFlyGold(gm->getUnitOnePointString(sellgold), sellScale > 1);
}

void Engine::createFlyGold(const std::string& priceStr) {
    ++sellCount;
    showFlyGold(priceStr, false);
}

eng::Routine Engine::flyLater(float delay, std::string priceStr, bool highlight) {
    co_await eng::WaitForSeconds{delay};
    showFlyGold(priceStr, highlight);
}

void Engine::showFlyGold(const std::string& priceStr, bool highlight) {
    FlyGold* text = getPoolFlyGold();
    if (!text) return;
    ++tally.flyTexts;
    if (highlight) ++tally.highlightTexts;
    eng::Handle<Engine> self = this;
    eng::Handle<FlyGold> handle = text;
    text->fly(
        priceStr,
        [self, handle] {
            Engine* line = self.get();
            FlyGold* done = handle.get();
            if (line && done) line->addPoolFlyGold(*done);
        },
        0, highlight);
}

FlyGold* Engine::getPoolFlyGold() {
    while (!poolFlyGold.empty()) {
        FlyGold* text = poolFlyGold.front().get();
        poolFlyGold.erase(poolFlyGold.begin());
        if (text) return text;
    }
    if (m_flyGoldMissing) return nullptr;
    const auto* manager = BeltScroll::getInst();
    const std::string path = manager ? manager->flyGoldTemplate() : kFlyGoldFallback;
    eng::GameObject* parent = engineUI ? &engineUI->gameObject() : &gameObject();
    eng::GameObject* obj = eng::Prefabs::Instantiate(path, parent);
    FlyGold* text = obj ? obj->GetComponentInChildren<FlyGold>() : nullptr;
    if (!text) {
        m_flyGoldMissing = true;
        eng::log::error(lineTag(id) + ": no flying gold text from '" + path +
                        "'; sales show no text");
        if (obj) {
            if (auto* w = eng::World::current()) w->Destroy(*obj);
        }
    }
    return text;
}

void Engine::addPoolFlyGold(FlyGold& gd) {
    if (auto* rect = gd.GetComponent<eng::ui::RectTransform>()) {
        eng::Vec2 at = rect->anchoredPosition();
        at.x = kParkX;
        rect->setAnchoredPosition(at);
    } else {
        eng::Vec3 at = gd.transform().localPosition();
        at.x = kParkX;
        gd.transform().setLocalPosition(at);
    }
    for (const auto& h : poolFlyGold)
        if (h.refersTo(&gd)) return;
    poolFlyGold.emplace_back(&gd);
}

BeltEngine* Engine::in() const {
    return beltIn.get();
}
BeltEngine* Engine::out() const {
    return beltOut.get();
}
