#include "game/core/GameMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Routine.h"
#include "game/core/Config.h"
#include "game/core/Ports.h"
#include "game/base/UnitFormat.h"
#include "game/data/GameDataMgr.h"
#include "game/data/GameDataUtils.h"
#include "game/data/Localization.h"
#include "game/framework/TimeHelper.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/ArchiveRecords.h"

namespace {
// Ticks per second of the save records' clock.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The counts a start adds to stop at the top of their type instead of wrapping.
std::int32_t plusOne(std::int32_t v) {
    return v == std::numeric_limits<std::int32_t>::max() ? v : v + 1;
}

// a - b for the seconds the offline accounting takes off its timers, kept in
// 32 bits whatever clock the record came from.
std::int32_t minusSeconds(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{a} - b, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

const LevelData* levelTable() {
    auto* data = GameDataMgr::getInst();
    return data ? &data->levelData : nullptr;
}

// Whole days from 00:00 of a "yyyyMMdd" local date to now (negative when the
// clock reads earlier), or none when the text is not a date. Counted on the
// game's clock, so a shifted clock counts too.
std::optional<int> daysSince(const std::string& day) {
    if (day.size() != 8) return std::nullopt;
    for (char ch : day)
        if (ch < '0' || ch > '9') return std::nullopt;
    const int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(4, 2)),
              d = std::stoi(day.substr(6, 2));
    const std::int64_t birth = CommonWorkFlow::DateTime::FromDate(y, m, d).Ticks();
    const std::int64_t diff = GameDataUtils::getCurTicks() - birth;
    return static_cast<int>(diff / (86400 * kTicksPerSecond));
}
} // namespace

// ============================================================================
// 1. creation from the archive and the first frame
// ============================================================================

GameMgr::GameMgr() = default;

GameMgr::~GameMgr() {
    if (inst == this) inst = nullptr;
}

void GameMgr::Awake() {
    GainAllWeight();
    inst = this;
    if (auto* archives = ArchiveMgr::getInst()) {
        buildFromArchive(archives->curArchive);
    } else {
        eng::log::error("GameMgr: no save manager; starting from a new archive");
        static Archive standIn;
        standIn = Archive{};
        buildFromArchive(standIn);
    }
}

void GameMgr::buildFromArchive(Archive& archive) {
    m_archive = &archive;
    if (auto* data = GameDataMgr::getInst()) unitLst = data->unitData.unitAllData;

    if (!archive.pestDic) {
        eng::log::warn("reset!!!");
        archive.pestDic = std::make_shared<PestDic>();
        pestDic = archive.pestDic;
        for (int id = 0; id < AllPestId; ++id) CreatPestInfo(id);
    }
    saverec::copyIntoState(archiveRecord(), archive, *this);

    const LevelData* table = levelTable();
    maxLevel = table ? static_cast<std::int32_t>(table->allData.size()) : 0;
    curLevelInfo = table ? table->getConfigByLv(level) : nullptr;
    if (curLevelInfo) {
        maxExp = curLevelInfo->getExp();
        expUnit = curLevelInfo->expUnit;
    } else {
        eng::log::error("no level table row for level " + std::to_string(level));
    }

    maxUnlockEngineID = 1;
    for (auto& [id, info] : *engineDic)
        if (info && info->state == kEngineStateUnlocked) maxUnlockEngineID = std::max(maxUnlockEngineID, id);

    // At least one from here on, so the next start never takes a returning
    // player for a new one (which would start them over at no gold).
    loginNum = std::max(plusOne(archive.loginNum), 1);
    const std::string today = GameDataUtils::getCurDayString();
    if (archive.loginNum != 0) {
        if (archive.preLoginDay.value_or("") != today) {
            archive.loginDay = plusOne(archive.loginDay);
            const std::optional<int> days = daysSince(archive.birthDay);
            if (!days)
                eng::log::warn("birthday \"" + archive.birthDay + "\" does not read as a date");
            else if (*days <= 7)
                Ports::analytics().loginDayEvent(*days, level, maxUnlockEngineID);
        }
        archive.preLoginDay = today;
    } else {
        _gold = BigInteger(0);
        lastOffLineTime = GameDataUtils::getCurTicks();
        if (curLevelInfo) _needExp = curLevelInfo->getExp();
        auto line = createEngineInfo(1);
        line->state = kEngineStateUnlocked;
        Ports::analytics().umengLevel(2, 1);
        archive.preLoginDay = today;
        archive.loginDay = 1;
    }

    setOfflineSecond();
    isGetOffLine = false;
}

void GameMgr::Start() {
    // The main screen will own this once it exists: the first start picks
    // the device's language before any panel shows text.
    Localization::chooseFirstStartLanguage();
    playTime = 0;
    StartCoroutine(timeCount());
    GetOutLineFragment();
    GetFragmentPrice();
    LoopShopBonusAdsItem();
    LoopShopDiamondAdsItem();
}

eng::Routine GameMgr::timeCount() {
    for (;;) {
        co_await eng::WaitForSeconds{1.0f};
        ++playTime;
        if (playTime == 120) {
            if (auto* ui = Ports::mainScreen()) ui->haveWaitEvaluate();
        }
        if (playTime == 600) {
            if (auto* ui = Ports::mainScreen()) ui->autoOpenEvaluate();
        }
    }
}

void GameMgr::Update() { OnLocalLoop(); }

void GameMgr::OnLocalLoop() {
    mLogicScheduler.OnLoginLoop(mLogicLoopIndex);
    ++mLogicLoopIndex;
}

void GameMgr::OnDestroy() {
    if (inst == this) inst = nullptr;
}

// ============================================================================
// 2. gold, experience and the player level
// ============================================================================

void GameMgr::addGold(const BigInteger& num, bool exp) {
    _gold = _gold + num;
    if (_gold < BigInteger(0)) _gold = BigInteger(0);
    if (num > BigInteger(0) && exp) addExp(-num);
}

void GameMgr::addExp(const BigInteger& num) {
    _needExp = _needExp + num;
    if (_needExp < BigInteger(0)) _needExp = BigInteger(0);
}

bool GameMgr::buy(const BigInteger& num) {
    if (_gold - num >= BigInteger(0)) {
        _gold = _gold - num;
        return true;
    }
    return false;
}

bool GameMgr::canBuy(const BigInteger& num) const { return num <= _gold; }

bool GameMgr::canUpLevel() const { return level < maxLevel && _needExp <= BigInteger(0); }

bool GameMgr::upGradeLevel() {
    if (!canUpLevel()) return false;
    const LevelData* table = levelTable();
    ++level;
    curLevelInfo = table ? table->getConfigByLv(level) : nullptr;
    if (curLevelInfo) {
        _needExp = curLevelInfo->getExp();
        maxExp = _needExp;
        expUnit = curLevelInfo->expUnit;
    } else {
        eng::log::error("no level table row for level " + std::to_string(level));
    }
    clearAdsNumByLevelUp();

    // A line appears, locked, up to two levels before the level that opens it.
    auto opensNewLine = [&](const LevelInfo* row) {
        return row && row->unlockBeltID >= 1 && !engineDic->contains(row->unlockBeltID);
    };
    if (opensNewLine(curLevelInfo)) {
        createEngineInfo(curLevelInfo->unlockBeltID);
        Ports::lineManager().unlockEngine(curLevelInfo->unlockBeltID, level);
    } else if (table) {
        for (int ahead = level + 1; ahead <= level + 2; ++ahead) {
            const LevelInfo* row = table->getConfigByLv(ahead);
            if (!opensNewLine(row)) continue;
            createEngineInfo(row->unlockBeltID);
            Ports::lineManager().unlockEngine(row->unlockBeltID, row->level);
            break;
        }
    }
    lvOnlineTime = 0.0f;
    return true;
}

void GameMgr::clearAdsNumByLevelUp() {
    for (auto& [id, info] : *engineDic)
        if (info) info->unlockAdsNum = 0;
}

bool GameMgr::canAdsUpLevel() const { return level > 11 && level % 4 == 0; }

float GameMgr::getUpLevelBarValue() {
    const int whole = getIntByUnit(maxExp, expUnit);
    // A level that needs less than one unit has nothing to fill.
    if (whole <= 0) return 1.0f;
    const int done = getIntByUnit(maxExp - _needExp, expUnit);
    return static_cast<float>(done) / static_cast<float>(whole);
}

// ============================================================================
// 3. buffs, counters and notifications
// ============================================================================

std::shared_ptr<EventBuffInfo> GameMgr::createBuff(gameEventType type) {
    int seconds = 0;
    switch (type) {
    case gameEventType::virusAccelerate:
        seconds = Config::virusAccelerate_time;
        break;
    case gameEventType::productivityAccelerate:
        seconds = Config::productivityAccelerate_time;
        break;
    case gameEventType::mysteriousGift:
        seconds = Config::mysteriousGift_time;
        break;
    default:
        return nullptr;
    }
    auto buff = std::make_shared<EventBuffInfo>();
    buff->type = type;
    buff->times = seconds;
    buff->totalTime = seconds;
    buffLst->push_back(buff);
    return buff;
}

std::shared_ptr<EventBuffInfo> GameMgr::createBuffByAds(int times) {
    auto buff = std::make_shared<EventBuffInfo>();
    buff->type = gameEventType::ads;
    buff->times = times;
    buff->totalTime = times;
    buffLst->push_back(buff);
    return buff;
}

std::shared_ptr<EventBuffInfo> GameMgr::getEventBuffByType(gameEventType /*type*/) const {
    // Every caller asks for the video sale boost.
    for (auto& b : *buffLst)
        if (b && b->type == gameEventType::ads) return b;
    return nullptr;
}

void GameMgr::removeBuff(const std::shared_ptr<EventBuffInfo>& info) {
    auto it = std::find(buffLst->begin(), buffLst->end(), info);
    if (it != buffLst->end()) buffLst->erase(it);
}

void GameMgr::addBuffNum(gameEventType type) {
    switch (type) {
    case gameEventType::virusAccelerate:
        ++virusAccelerateNum;
        break;
    case gameEventType::productivityAccelerate:
        ++productivityAccelerateNum;
        break;
    case gameEventType::mysteriousGift:
        ++mysteriousGiftNum;
        break;
    case gameEventType::superAccelerate:
        ++superAccelerateNum;
        break;
    case gameEventType::mysteriousStatue:
        ++mysteriousStatueNum;
        break;
    default:
        break;
    }
}

int GameMgr::getBuffNum(gameEventType type) const {
    switch (type) {
    case gameEventType::virusAccelerate:
        return virusAccelerateNum;
    case gameEventType::productivityAccelerate:
        return productivityAccelerateNum;
    case gameEventType::mysteriousGift:
        return mysteriousGiftNum;
    case gameEventType::superAccelerate:
        return superAccelerateNum;
    case gameEventType::mysteriousStatue:
        return mysteriousStatueNum;
    default:
        return 0;
    }
}

void GameMgr::sendBeltUpBtnEvent(int id, BeltUpType type) {
    if (beltUpBtnEvent) beltUpBtnEvent(id, type);
}

void GameMgr::delayControl() {
    mLogicScheduler.Schedule([this] { canControl = true; }, 0.3f);
}

// ============================================================================
// 4. number display
// ============================================================================

std::string GameMgr::getUnitString(const BigInteger& n) {
    tmpStr = unitformat::getUnitString(n, unitLst);
    return tmpStr;
}
std::string GameMgr::getUnitOnePointString(const BigInteger& n) {
    tmpStr = unitformat::getUnitOnePointString(n, unitLst);
    return tmpStr;
}
std::string GameMgr::getUnitMorePointString(const BigInteger& n, int pointNum) {
    tmpStr = unitformat::getUnitMorePointString(n, pointNum, unitLst);
    return tmpStr;
}
std::string GameMgr::getUnitSpaceString(const BigInteger& n, int needUnitNum) {
    tmpStr = unitformat::getUnitSpaceString(n, needUnitNum, unitLst);
    return tmpStr;
}
BigInteger GameMgr::getBigInteger(int num, int unitNum) const {
    return unitformat::getBigInteger(num, unitNum);
}
int GameMgr::getIntByUnit(const BigInteger& n, int unit) const {
    return unitformat::getIntByUnit(n, unit);
}
BigInteger GameMgr::Mutil(int id, const BigInteger& a, const BigInteger& b) const {
    return unitformat::Mutil(id, a, b);
}

// ============================================================================
// 5. line economy
// ============================================================================

std::shared_ptr<EngineInfo> GameMgr::createEngineInfo(int id) {
    auto info = std::make_shared<EngineInfo>();
    info->id = id;
    info->lv = 1;
    info->state = kEngineStateLocked;
    info->unlockAdsNum = 0;
    engineDic->set(id, info);
    return info;
}

std::shared_ptr<EngineInfo> GameMgr::getEngineInfo(int id) const {
    const auto* p = engineDic->find(id);
    return p ? *p : nullptr;
}

bool GameMgr::isCanUnlockEngine(int id) const {
    auto self = getEngineInfo(id);
    if (self && self->state == kEngineStateUnlocked) return true;
    auto prev = getEngineInfo(id - 1);
    return !prev || prev->state == kEngineStateUnlocked;
}

void GameMgr::checkNextEngineCanUnlock(int curbeltID) {
    const LevelData* table = levelTable();
    if (!table) return;
    for (const auto& row : table->allData) {
        if (row.unlockBeltID > curbeltID && row.level - 2 <= level) {
            Ports::lineManager().unlockEngine(row.unlockBeltID, row.level);
            return;
        }
    }
}

int GameMgr::getOpenEngineNum() const { return static_cast<int>(engineDic->size()); }
int GameMgr::getCanUnlockEngineNum() const { return static_cast<int>(engineDic->size()); }

int GameMgr::getUnlockEngineNum() const {
    int n = 0;
    for (auto& [id, info] : *engineDic)
        if (info && info->state == kEngineStateUnlocked) ++n;
    return n;
}

void GameMgr::upGradeEngine(int id, BeltUpType /*type*/, int upLvNum, const BigInteger& price) {
    auto info = getEngineInfo(id);
    if (info && buy(price)) info->lv += upLvNum;
    if (upLvNum == 1) ++upEngineNum;
    Ports::lineManager().upGradeEngine(id);
}

BigInteger GameMgr::getBeltUpNeedGold(int id, BeltUpType /*type*/, int lv) const {
    id = std::min(id, kMaxLineId);
    lv = std::clamp(lv, 0, kMaxLineLevel);
    const float l = static_cast<float>(lv);
    const auto base = static_cast<std::int64_t>(5.0f * l * l + 20.0f * l + 300.0f);
    if (id <= 1) return BigInteger(lv == 1 ? 25 : base / 8);
    BigInteger factor = BigInteger(10).pow(static_cast<std::uint32_t>(id - 1));
    if (id >= 10) {
        const float p = std::pow(1.02f, static_cast<float>(id - 9));
        const auto milli = static_cast<std::int64_t>(p * 1000.0f);
        factor = factor * BigInteger(milli) / BigInteger(1000);
    }
    return BigInteger(base) * factor;
}

BigInteger GameMgr::getSellPrice(int id, int lv, int rebirthLv) const {
    // Whatever the caller passes, the power of ten stays small and the
    // float-to-int cast and the 64-bit product below stay defined.
    id = std::min(id, kMaxLineId);
    lv = std::clamp(lv, 0, kMaxLineLevel);
    rebirthLv = std::clamp(rebirthLv, 0, kMaxRebirthLv);
    const std::int32_t scale = std::clamp(globalSellScale, 0, kMaxSellScale);
    const auto rebirth = static_cast<std::int32_t>(std::pow(4.0f, static_cast<float>(rebirthLv)));
    BigInteger price;
    if (id <= 1) {
        // 32-bit arithmetic, as the first line has always been priced.
        const std::int32_t step = (50 * lv + 50) / 3;
        price = BigInteger(
            static_cast<std::int32_t>(static_cast<std::int64_t>(scale) * step * rebirth / 100));
    } else {
        price = BigInteger(50 * lv + 50) * BigInteger(10).pow(static_cast<std::uint32_t>(id - 1)) /
                BigInteger(3);
        price = price * BigInteger(scale) * BigInteger(rebirth) / BigInteger(100);
    }
    const auto pest = static_cast<std::int64_t>((fragmentPrice + 1.0f) * 1000.0f);
    price = Mutil(id, price, BigInteger(pest));
    if (Config::CurrentProfit > 0.0f) {
        const auto milli = static_cast<std::int64_t>(Config::CurrentProfit * 1000.0f);
        price = price + price * BigInteger(milli) / BigInteger(1000);
    }
    return price;
}

int GameMgr::getProductivity(int lv) const { return 5 * lv + 15; }
float GameMgr::getBeltSpeed(int lv) const { return static_cast<float>(lv) * -0.055f - 0.45f; }
float GameMgr::getGearGrinderSpeed(int lv) const { return static_cast<float>(lv) * 0.094f + 0.6f; }
float GameMgr::getCreamCreateSpeed(int) const { return 2.0f; }
float GameMgr::getBottomMoveSpeed(int lv) const { return static_cast<float>(lv) * 0.096f + 0.8f; }

int GameMgr::getPenZuiNum(int lv) const {
    if (lv < 10) return 1;
    if (lv < 25) return 2;
    if (lv < 75) return 3;
    return 4;
}

float GameMgr::GetEnginProfit() const {
    int sum = 0;
    for (auto& [id, info] : *engineDic)
        if (info && info->state == kEngineStateUnlocked) sum += info->rebirthLv;
    return 0.02f * static_cast<float>(sum);
}

std::string GameMgr::getProfitPercentText() const {
    const float pct = (Config::CurrentProfit + GetFragmentProfit() + GetEnginProfit() + 1.0f) * 100.0f;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(pct));
    return buf;
}

// ============================================================================
// 6. offline accounting
// ============================================================================

void GameMgr::setOfflineSecond() {
    const std::int64_t now = GameDataUtils::getCurTicks();
    // A record that never saw a save (or a clock far off) must not wrap the
    // 32-bit count into a random figure, nor the tick difference overflow.
    std::int64_t ticks = 0;
    if (__builtin_sub_overflow(now, lastOffLineTime, &ticks))
        ticks = lastOffLineTime < 0 ? std::numeric_limits<std::int64_t>::max()
                                    : std::numeric_limits<std::int64_t>::min();
    const std::int64_t seconds = ticks / kTicksPerSecond;
    offLineSecond = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        seconds, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    CalculateOfflineInAllBuff(offLineSecond);
    offLineBuffSecond = offLineSecond;
    offlineTime = offLineSecond;
    if (offLineSecond < Config::offlineEarnSecond) return;

    auto addBuffSeconds = [&](std::int64_t extra) {
        offLineBuffSecond = static_cast<std::int32_t>(std::min<std::int64_t>(
            static_cast<std::int64_t>(offLineBuffSecond) + extra,
            std::numeric_limits<std::int32_t>::max()));
    };
    for (auto it = buffLst->rbegin(); it != buffLst->rend(); ++it) {
        if (*it && (*it)->type == gameEventType::ads) {
            addBuffSeconds(std::min<std::int64_t>((*it)->times, offLineSecond));
            break;
        }
    }
    auto& dash = Config::dashboardInfo;
    if (dash.duration >= 1) {
        addBuffSeconds(std::min<std::int64_t>(dash.duration, offLineSecond));
        dash.duration -= offLineSecond;
        if (dash.duration <= 0) dash = UiDashboardInfo{};
    }
    lastOffLineTime = now;
    for (std::size_t i = buffLst->size(); i-- > 0;) {
        auto& b = (*buffLst)[i];
        if (b && b->type == gameEventType::ads) {
            b->times = minusSeconds(b->times, offLineSecond);
            if (b->times < 0) buffLst->erase(buffLst->begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            buffLst->erase(buffLst->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

BigInteger GameMgr::getOffLineGold(int times) const {
    std::shared_ptr<EngineInfo> top;
    for (auto& [id, info] : *engineDic)
        if (info && info->state == kEngineStateUnlocked) top = info;
    if (!top) return BigInteger(0);
    const int lv = std::clamp(top->lv, 0, kMaxLineLevel);
    return getSellPrice(top->id, lv, top->rebirthLv) * BigInteger(5 * lv + 15) *
           BigInteger(times) / BigInteger(240);
}

// ============================================================================
// 7. pests
// ============================================================================

namespace {
constexpr std::array<int, 12> kPestLines{4, 6, 9, 12, 15, 18, 20, 24, 26, 30, 33, 39};
constexpr std::array<int, 10> kPestFragments{1, 10, 20, 30, 50, 80, 120, 240, 480, 10000};
constexpr std::array<float, 10> kPestEarnings{0.0f,  0.01f, 0.02f, 0.02f, 0.03f,
                                              0.03f, 0.04f, 0.06f, 0.12f, 0.15f};
} // namespace

std::shared_ptr<PestInfo> GameMgr::getPestInfo(int id) const {
    if (id < 0 || id >= AllPestId) return nullptr;
    const auto* p = pestDic->find(id);
    return p ? *p : nullptr;
}

std::shared_ptr<PestInfo> GameMgr::CreatPestInfo(int id) {
    auto info = std::make_shared<PestInfo>();
    info->Id = id;
    pestDic->set(id, info);
    return info;
}

int GameMgr::GetPestSoureid(int lineId) const {
    for (std::size_t i = 0; i < kPestLines.size(); ++i)
        if (kPestLines[i] == lineId) return static_cast<int>(i);
    return -1;
}

int GameMgr::GetLvUpNeedfragment(int id) const {
    auto p = getPestInfo(id);
    if (!p) return -1;
    if (p->level < 0) return kPestFragments[0];
    if (p->level >= 10) return -1;
    return kPestFragments[static_cast<std::size_t>(p->level)];
}

bool GameMgr::isCanLvUp(int id) const {
    auto p = getPestInfo(id);
    const int need = GetLvUpNeedfragment(id);
    return p && need != -1 && p->Fragment >= need;
}

void GameMgr::lvUp(int id) {
    auto p = getPestInfo(id);
    if (!p || p->level > 9) return;
    const int need = GetLvUpNeedfragment(id);
    p->Fragment -= need;
    Ports::analytics().designEvent("Quality" + std::to_string(id + 1) + "_LvUp" +
                                   std::to_string(p->level));
    ++p->level;
    p->earnings += GetEarnings(p->level);
    GetFragmentPrice();
    for (int line = 1; line <= maxUnlockEngineID; ++line) Ports::lineManager().upGradeEngine(line);
}

float GameMgr::GetEarnings(int lv) const {
    if (lv <= 0) return 0.0f;
    if (lv >= 10) return 0.2f;
    return kPestEarnings[static_cast<std::size_t>(lv)];
}

void GameMgr::GetFragmentPrice() { fragmentPrice = GetFragmentProfit(); }

float GameMgr::GetFragmentProfit() const {
    float sum = 0.0f;
    for (int id = 0; id < AllPestId; ++id)
        if (auto p = getPestInfo(id)) sum += p->earnings;
    return sum;
}

void GameMgr::isUnLock() {
    isUnLockList.clear();
    for (int id = 0; id < AllPestId; ++id) {
        auto p = getPestInfo(id);
        if (p && (p->level > 0 || p->Fragment > 0) && p->level != 6) isUnLockList.push_back(id);
    }
}

int GameMgr::GetOutLineFragment() {
    if (isGetOffLine) return 0;
    int cap = 86400;
    if (auto* archives = ArchiveMgr::getInst()) cap = archives->pestOfflineLimiteTime;
    offlineTime = std::min(offlineTime, cap);
    const float r = eng::Random::Range(0.5f, 1.5f);
    const int blocks = std::max(offlineTime, 0) / 7200;
    const int n = static_cast<int>(r * static_cast<float>(blocks));
    isUnLock();
    if (isUnLockList.empty()) return n;
    for (int i = 0; i < n; ++i) {
        const int pick = isUnLockList[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(isUnLockList.size())))];
        if (auto p = getPestInfo(pick)) ++p->tempFragment;
    }
    isGetOffLine = true;
    return n;
}

int GameMgr::SetOutLineFragment(int BonusTime) {
    const float r = eng::Random::Range(0.5f, 1.5f);
    int n = static_cast<int>(r * static_cast<float>(std::max(BonusTime, 0) / 7200));
    if (BonusTime > 0 && n <= 0) n = 1;
    isUnLock();
    int pest = 0;
    if (!isUnLockList.empty())
        pest = isUnLockList[static_cast<std::size_t>(
            eng::Random::Range(0, static_cast<int>(isUnLockList.size())))];
    const auto slot = static_cast<std::size_t>(std::clamp(awardTimes, 0, 2));
    randomNum[slot] = pest;
    priceFragement[slot] = n;
    if (auto p = getPestInfo(pest)) p->Fragment += n;
    return n;
}

int GameMgr::GetOfflineId() const {
    int n = 0;
    for (int id = 0; id < AllPestId; ++id)
        if (auto p = getPestInfo(id); p && p->tempFragment > 0) ++n;
    return n;
}

void GameMgr::AddFragment(bool isDouble) {
    for (int id = 0; id < AllPestId; ++id) {
        if (auto p = getPestInfo(id)) {
            p->Fragment += p->tempFragment * (isDouble ? 2 : 1);
            p->tempFragment = 0;
        }
    }
}

void GameMgr::ResetOestDic() {
    for (int id = 0; id < AllPestId; ++id)
        if (auto p = getPestInfo(id)) p->tempFragment = 0;
}

// ============================================================================
// 8. shop cool-downs and prize weights
// ============================================================================

void GameMgr::GainAllWeight() {
    totalWeight = {0, 0, 0};
    for (const auto& w : Config::BonusWeightInfo) {
        totalWeight[0] += w.Weight1;
        totalWeight[1] += w.Weight2;
        totalWeight[2] += w.Weight3;
    }
}

void GameMgr::CalculateOfflineInAllBuff(int offlinetime) {
    for (auto& [name, seconds] : Config::_AllBuff)
        if (seconds > 0) seconds = minusSeconds(seconds, offlinetime);
}

void GameMgr::AddBuff(const std::string& name, int seconds) {
    Config::_AllBuff[name] = seconds;
    if (name == "Bonus") LoopShopBonusAdsItem();
    if (name == "Diamond") LoopShopDiamondAdsItem();
}

void GameMgr::shopLoopStep(const std::string& name, std::string& text, const std::string& key) {
    auto& left = Config::_AllBuff[name];
    left -= 1;
    if (left <= 0) {
        left = 0;
        return;
    }
    const int hours = left / 3600;
    const int minutes = (left % 3600) / 60;
    const int seconds = left % 60;
    text = std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
    mLogicScheduler.Schedule([this, name, key, &text] { shopLoopStep(name, text, key); }, 1.0f,
                             key);
}

void GameMgr::LoopShopBonusAdsItem() { shopLoopStep("Bonus", CDforBonus, "LoopShopBonusAdsItem"); }
void GameMgr::LoopShopDiamondAdsItem() {
    shopLoopStep("Diamond", CDforDiamond, "LoopShopDiamondAdsItem");
}

// ============================================================================
// 9. saving
// ============================================================================

void GameMgr::save(Archive& archive) {
    lastOffLineTime = GameDataUtils::getCurTicks();
    saverec::copyFromState(archiveRecord(), *this, archive);
    ResetOestDic();
    eng::log::info(">>>>>>>>>>>>>save finish");
}
