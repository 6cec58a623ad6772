/*
 * Holds the live state of a running game and applies its rules for gold, levels, buffs, production
 * lines, pests, the shop and time away. Awake registers the state with the save manager;
 * buildFromArchive fills it from an archive and save writes it back. Update drives the scheduler
 * that carries timed work, such as the shop's, so nothing booked there moves without it. Line
 * records live in one dictionary that the level, price and rebirth rules share. Pest, shop and
 * offline rules are mostly passed on to helper objects, with this class supplying the values they
 * need.
 */
#include "game/core/GameMgr.h"

#include "engine/core/Log.h"
#include "engine/scene/Routine.h"
#include "game/base/Ports.h"
#include "game/base/Saturating.h"
#include "game/base/UnitFormat.h"
#include "game/data/GameDataMgr.h"
#include "game/data/GameDataUtils.h"
#include "game/data/Localization.h"
#include "game/framework/TimeHelper.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/ArchiveRecords.h"
#include "game/save/Config.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {
// The save records' clock is the calendar's.
constexpr std::int64_t kTicksPerSecond = CommonWorkFlow::DateTime::TicksPerSecond;

// Null while there is no data manager, so callers have to test the result.
const LevelData* levelTable() {
    auto* data = GameDataMgr::getInst();
    return data ? &data->levelData : nullptr;
}

// Whole days from 00:00 of a "yyyyMMdd" local date to now (negative when the
// clock reads earlier), or none when the text is not a date. Counted on the
// game's clock, so a shifted clock counts too.
std::optional<int> daysSince(const std::string& day) {
    if (day.size() != 8) return std::nullopt;
    // Only digits reach stoi below, so it cannot throw, and no sign or space can pass as part of a
    // number.
    for (char ch : day)
        if (ch < '0' || ch > '9') return std::nullopt;
    const int y = std::stoi(day.substr(0, 4)), m = std::stoi(day.substr(4, 2)),
              d = std::stoi(day.substr(6, 2));
    const std::int64_t birth = CommonWorkFlow::DateTime::FromDate(y, m, d).Ticks();
    const std::int64_t diff = GameDataUtils::getCurTicks() - birth;
    // The division cuts towards zero: 3 days and 20 hours give 3, and a clock 5 hours before the
    // date gives 0.
    return static_cast<int>(diff / (86400 * kTicksPerSecond));
}
} // namespace

// ============================================================================
// 1. creation from the archive and the first frame
// ============================================================================

GameMgr::GameMgr()
    : shop([this](std::function<void()> callback, float delay, const std::string& key) {
          // The shop books its timed work through this callback, so that work runs on the game
          // state's scheduler and waits whenever Update does not run.
          mLogicScheduler.Schedule(std::move(callback), delay, key);
      }) {}

GameMgr::~GameMgr() {
    unregister();
}

// The instance, the language event and the factory control are published before the state is
// registered or built, so code reached from there can already find them.
void GameMgr::Awake() {
    GainAllWeight();
    inst = this;
    Localization::setLanguageEvent(&languageEvent);
    CommonWorkFlow::FactoryControl::setCurrent(this);
    if (auto* archives = ArchiveMgr::getInst()) {
        archives->registerState(*this);
    } else {
        eng::log::error("GameMgr: no save manager; starting from a new archive");
        // Static because buildFromArchive keeps the archive's address in m_archive, which would
        // dangle with a local. The assignment below clears what an earlier instance may have left
        // in it.
        static Archive standIn;
        standIn = Archive{};
        buildFromArchive(standIn);
    }
}

// The order matters: pests are completed in the archive before the copy, the level row is looked
// up with the copied level, and the highest unlocked line is taken from the copied lines. The
// archive must live as long as m_archive points to it.
void GameMgr::buildFromArchive(Archive& archive) {
    m_archive = &archive;
    if (auto* data = GameDataMgr::getInst()) unitLst = data->unitData.unitAllData;

    if (!archive.pestDic) {
        eng::log::warn("reset!!!");
        archive.pestDic = std::make_shared<PestDic>();
        pestDic = archive.pestDic;
        for (int id = 0; id < AllPestId; ++id)
            CreatPestInfo(id);
    }
    // A save that lost some pests (dropped as unreadable) gets them back fresh.
    pestDic = archive.pestDic;
    for (int id = 0; id < AllPestId; ++id)
        if (!pests.getPestInfo(id)) {
            eng::log::warn("save: pest " + std::to_string(id) + " missing, created anew");
            CreatPestInfo(id);
        }
    saverec::copyIntoState(archiveRecord(), archive, static_cast<SavedState&>(*this));

    const LevelData* table = levelTable();
    // With no table the maximum is 0, which keeps canUpLevel false at level 1 and above.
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
        if (info && info->state == kEngineStateUnlocked)
            maxUnlockEngineID = std::max(maxUnlockEngineID, id);

    // At least one from here on, so the next start never takes a returning
    // player for a new one (which would start them over at no gold).
    loginNum = std::max(plusOne(archive.loginNum), 1);
    const std::string today = GameDataUtils::getCurDayString();
    // The archive's old count, not the one just raised, tells a first start from a return. A
    // return adds a login day only when the stored day differs from today, so a second start on
    // the same date adds none.
    if (archive.loginNum != 0) {
        if (archive.preLoginDay.value_or("") != today) {
            archive.loginDay = plusOne(archive.loginDay);
            // Days are reported to analytics up to the seventh after the birth date; from the
            // eighth on nothing is sent.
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
    // Back to 0 at each Start, so the marks in timeCount are measured from the start of this run.
    playTime = 0;
    StartCoroutine(timeCount());
    GetOutLineFragment();
    GetFragmentPrice();
    LoopShopBonusAdsItem();
    LoopShopDiamondAdsItem();
}

// The count rises by one per pass, which is why testing for equality is enough to catch each mark:
// 120 is two minutes and 600 is ten. If there is no main screen at that second, the call is
// skipped and not tried again.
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

void GameMgr::Update() {
    OnLocalLoop();
}

void GameMgr::OnLocalLoop() {
    mLogicScheduler.OnLoginLoop(mLogicLoopIndex);
    ++mLogicLoopIndex;
}

void GameMgr::OnDestroy() {
    unregister();
}

// Runs twice when OnDestroy comes before the destructor. By then the three pointers are no longer
// this object's, so the tests leave them alone.
void GameMgr::unregister() {
    // A world torn down as a whole destroys without OnDestroy, so the
    // destructor comes here too; each registration goes only if it is ours.
    if (inst == this) inst = nullptr;
    if (auto* archives = ArchiveMgr::getInst()) archives->unregisterState(*this);
    if (Localization::languageEvent() == &languageEvent) Localization::setLanguageEvent(nullptr);
    if (CommonWorkFlow::FactoryControl::current() == this)
        CommonWorkFlow::FactoryControl::setCurrent(nullptr);
}

// ============================================================================
// 2. gold, experience and the player level
// ============================================================================

void GameMgr::addGold(const BigInteger& num, bool exp) {
    _gold = _gold + num;
    // num may be negative, and the balance stops at 0: 50 gold and a change of -80 leave 0.
    if (_gold < BigInteger(0)) _gold = BigInteger(0);
    // Only a gain counts towards the level. It is passed on negated because _needExp holds what is
    // still missing, not what has been earned.
    if (num > BigInteger(0) && exp) addExp(-num);
}

// _needExp counts down: with 100 missing, a gain of 30 arrives as -30 and leaves 70. Anything
// beyond 0 is dropped, so a surplus does not carry over into the next level.
void GameMgr::addExp(const BigInteger& num) {
    _needExp = _needExp + num;
    if (_needExp < BigInteger(0)) _needExp = BigInteger(0);
}

// The price is taken only when the balance covers it in full, and an exact match leaves 0. On
// false the gold is unchanged.
bool GameMgr::buy(const BigInteger& num) {
    if (_gold - num >= BigInteger(0)) {
        _gold = _gold - num;
        return true;
    }
    return false;
}

bool GameMgr::canBuy(const BigInteger& num) const {
    return num <= _gold;
}

bool GameMgr::canUpLevel() const {
    return level < maxLevel && _needExp <= BigInteger(0);
}

// Goes up one level per call and makes at most one new line. The new row's experience replaces
// what was needed, so canUpLevel has to be earned again.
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
        // The contains test matters because a line may have been made one or two levels early;
        // making it again would store a fresh level 1 record under the same id.
        return row && row->unlockBeltID >= 1 && !engineDic->contains(row->unlockBeltID);
    };
    if (opensNewLine(curLevelInfo)) {
        createEngineInfo(curLevelInfo->unlockBeltID);
        Ports::lineManager().unlockEngine(curLevelInfo->unlockBeltID, level);
    } else if (table) {
        // Looked at only when the new level's own row opens nothing, nearest level first. At level
        // 10, a line that opens at 12 appears now and is announced with level 12, not 10.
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

// True at 12, 16, 20 and so on: the multiples of 4 above 11.
bool GameMgr::canAdsUpLevel() const {
    return level > 11 && level % 4 == 0;
}

float GameMgr::getUpLevelBarValue() {
    const int whole = getIntByUnit(maxExp, expUnit);
    // A level that needs less than one unit has nothing to fill.
    if (whole <= 0) return 1.0f;
    // maxExp less _needExp is what has been earned. Both amounts are turned into ints of the same
    // unit before dividing, so 150 earned of 200 gives 0.75.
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
    // Types without a length in Config get no buff, so callers must expect null; the list is left
    // as it was.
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

// Adds a new entry on each call and does not merge it with an ads buff already there.
// getEventBuffByType returns the first one in the list.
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

// Compares pointers, so only the very object handed out is removed, not another with equal values.
// One that has already gone is ignored.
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
    // Types without a counter are ignored here and read as 0 in getBuffNum.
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

void GameMgr::blockControl() {
    canControl = false;
}

// Control comes back through the scheduler, so the delay passes only while Update keeps running,
// whereas blockControl acts at once.
void GameMgr::delayControl() {
    mLogicScheduler.Schedule([this] { canControl = true; }, 0.3f);
}

// ============================================================================
// 4. number display
// ============================================================================

std::string GameMgr::getUnitString(const BigInteger& n) {
    // tmpStr is overwritten by each of the string methods in this section; the caller gets a copy,
    // which a later call does not change.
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

// Announces the first row, in table order, that opens a line beyond curbeltID and lies at most two
// levels ahead. At level 10 a row for level 12 passes and one for 13 does not. Only the line
// manager is told; no line record is made here.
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

// Locked lines count too, as a line is in the dictionary from the moment it appears;
// getUnlockEngineNum counts just the unlocked ones.
int GameMgr::getOpenEngineNum() const {
    return static_cast<int>(engineDic->size());
}
int GameMgr::getCanUnlockEngineNum() const {
    return static_cast<int>(engineDic->size());
}

int GameMgr::getUnlockEngineNum() const {
    int n = 0;
    for (auto& [id, info] : *engineDic)
        if (info && info->state == kEngineStateUnlocked) ++n;
    return n;
}

void GameMgr::upGradeEngine(int id, BeltUpType /*type*/, int upLvNum, const BigInteger& price) {
    auto info = getEngineInfo(id);
    // info is tested first because buy takes the gold: an unknown line must not cost anything.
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
    // Four times the price for each rebirth: none gives 1, two give 16.
    const auto rebirth = static_cast<std::int32_t>(std::pow(4.0f, static_cast<float>(rebirthLv)));
    BigInteger price;
    if (id <= 1) {
        // 32-bit arithmetic, as the first line has always been priced.
        const std::int32_t step = (50 * lv + 50) / 3;
        // At level 2 the step is 150 / 3 = 50; a scale of 100 and no rebirth give 100 · 50 · 1 /
        // 100 = 50. The product is taken in 64 bits and narrowed only after the division.
        price = BigInteger(
            static_cast<std::int32_t>(static_cast<std::int64_t>(scale) * step * rebirth / 100));
    } else {
        price = BigInteger(50 * lv + 50) * BigInteger(10).pow(static_cast<std::uint32_t>(id - 1)) /
                BigInteger(3);
        price = price * BigInteger(scale) * BigInteger(rebirth) / BigInteger(100);
    }
    // The bonus goes to Mutil as thousandths with the whole price included: a fragmentPrice of
    // 0.25 gives 1250.
    const auto pest = static_cast<std::int64_t>((fragmentPrice + 1.0f) * 1000.0f);
    price = Mutil(id, price, BigInteger(pest));
    // An extra share on top of the price so far: 0.5 adds 500 / 1000 of it. Zero or less adds
    // nothing.
    if (Config::CurrentProfit > 0.0f) {
        const auto milli = static_cast<std::int64_t>(Config::CurrentProfit * 1000.0f);
        price = price + price * BigInteger(milli) / BigInteger(1000);
    }
    return price;
}

int GameMgr::getProductivity(int lv) const {
    return 5 * lv + 15;
}
// Below zero for levels from 0 up, and falling as the level rises: level 10 gives -1.0. A caller
// that compares speeds has to mind the sign.
float GameMgr::getBeltSpeed(int lv) const {
    return static_cast<float>(lv) * -0.055f - 0.45f;
}
float GameMgr::getGearGrinderSpeed(int lv) const {
    return static_cast<float>(lv) * 0.094f + 0.6f;
}
float GameMgr::getCreamCreateSpeed(int) const {
    return 2.0f;
}
float GameMgr::getBottomMoveSpeed(int lv) const {
    return static_cast<float>(lv) * 0.096f + 0.8f;
}

// Each bound belongs to the next step: level 9 gives 1, 10 gives 2, 25 gives 3 and 75 gives 4.
int GameMgr::getPenZuiNum(int lv) const {
    if (lv < 10) return 1;
    if (lv < 25) return 2;
    if (lv < 75) return 3;
    return 4;
}

// Two per cent for each rebirth, added up over the unlocked lines: lines with 3 and 2 rebirths
// give 0.1.
float GameMgr::GetEnginProfit() const {
    int sum = 0;
    for (auto& [id, info] : *engineDic)
        if (info && info->state == kEngineStateUnlocked) sum += info->rebirthLv;
    return 0.02f * static_cast<float>(sum);
}

bool GameMgr::canRebirthEngine(int id) const {
    auto info = getEngineInfo(id);
    if (!info || info->state != kEngineStateUnlocked || info->lv < kTopLineLevel) return false;
    return info->rebirthLv < kRebirthsMax && rebirthFarEnough(id);
}

bool GameMgr::rebirthFarEnough(int id) const {
    return maxUnlockEngineID - id > 1 || maxUnlockEngineID == MaxMechanismId;
}

// The line falls back to level 1, but its higher rebirth count multiplies its own sell price in
// getSellPrice, and the raised global scale lifts the other lines too. Only the rebirth limit is
// checked here; the caller has to ask canRebirthEngine for the rest.
void GameMgr::rebirthEngine(EngineInfo& line) {
    if (line.rebirthLv >= kRebirthsMax) return;
    line.lv = 1;
    line.rebirthLv += 1;
    globalSellScale += 2;
}

std::string GameMgr::getProfitPercentText() const {
    const float pct =
        (Config::CurrentProfit + GetFragmentProfit() + GetEnginProfit() + 1.0f) * 100.0f;
    char buf[48];
    // The bonuses are shares added to 1, so 0, 0.1 and 0.15 show as 125%. Seven significant digits
    // hide float noise, and the g format drops trailing zeros.
    std::snprintf(buf, sizeof buf, "%.7g%%", static_cast<double>(pct));
    return buf;
}

// ============================================================================
// 6. offline accounting
// ============================================================================

void GameMgr::setOfflineSecond() {
    // One count of the time away runs the shop's cool-downs and the pests'
    // away fragments too.
    const std::int32_t away = offline.setOfflineSecond(*buffLst);
    CalculateOfflineInAllBuff(away);
    offlineTime = away;
}

// Rests on a single line: the loop keeps the last unlocked one in the dictionary's order, and its
// sell price and level go into the sum. With no unlocked line the result is 0.
BigInteger GameMgr::getOffLineGold(int times) const {
    std::shared_ptr<EngineInfo> top;
    for (auto& [id, info] : *engineDic)
        if (info && info->state == kEngineStateUnlocked) top = info;
    if (!top) return BigInteger(0);
    return OfflineAccounting::getOffLineGold(getSellPrice(top->id, top->lv, top->rebirthLv),
                                             top->lv, times);
}

// ============================================================================
// 7. pests
// ============================================================================

std::shared_ptr<PestInfo> GameMgr::getPestInfo(int id) const {
    return pests.getPestInfo(id);
}
std::shared_ptr<PestInfo> GameMgr::CreatPestInfo(int id) {
    return pests.CreatPestInfo(id);
}
int GameMgr::GetPestSoureid(int lineId) const {
    return pests.GetPestSoureid(lineId);
}
int GameMgr::GetLvUpNeedfragment(int id) const {
    return pests.GetLvUpNeedfragment(id);
}
bool GameMgr::isCanLvUp(int id) const {
    return pests.isCanLvUp(id);
}
void GameMgr::lvUp(int id) {
    pests.lvUp(id, maxUnlockEngineID);
}
float GameMgr::GetEarnings(int lv) const {
    return pests.GetEarnings(lv);
}
void GameMgr::GetFragmentPrice() {
    pests.GetFragmentPrice();
}
float GameMgr::GetFragmentProfit() const {
    return pests.GetFragmentProfit();
}
void GameMgr::isUnLock() {
    pests.isUnLock();
}

int GameMgr::GetOutLineFragment() {
    // One day in seconds, the limit used when there is no save manager to give its own.
    int cap = 86400;
    if (auto* archives = ArchiveMgr::getInst()) cap = archives->pestOfflineLimiteTime;
    return pests.GetOutLineFragment(cap);
}

int GameMgr::SetOutLineFragment(int BonusTime) {
    return pests.SetOutLineFragment(BonusTime);
}
int GameMgr::GetOfflineId() const {
    return pests.GetOfflineId();
}
void GameMgr::AddFragment(bool isDouble) {
    pests.AddFragment(isDouble);
}
void GameMgr::ResetOestDic() {
    pests.ResetOestDic();
}

// ============================================================================
// 8. shop cool-downs and prize weights
// ============================================================================

void GameMgr::GainAllWeight() {
    shop.GainAllWeight();
}
int GameMgr::RandomShopBonus(int index) const {
    return shop.RandomShopBonus(index);
}
void GameMgr::CalculateOfflineInAllBuff(int offlinetime) {
    shop.CalculateOfflineInAllBuff(offlinetime);
}
void GameMgr::AddBuff(const std::string& name, int seconds) {
    shop.AddBuff(name, seconds);
}
void GameMgr::LoopShopBonusAdsItem() {
    shop.LoopShopBonusAdsItem();
}
void GameMgr::LoopShopDiamondAdsItem() {
    shop.LoopShopDiamondAdsItem();
}

// ============================================================================
// 9. saving
// ============================================================================

void GameMgr::save(Archive& archive) {
    // Stamped before the copy, so that the archive can carry the moment of this save and not that
    // of an earlier one.
    lastOffLineTime = GameDataUtils::getCurTicks();
    saverec::copyFromState(archiveRecord(), static_cast<const SavedState&>(*this), archive);
    ResetOestDic();
    eng::log::info(">>>>>>>>>>>>>save finish");
}
