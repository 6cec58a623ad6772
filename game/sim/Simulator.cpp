/*
 * Plays the economy forward in jumps rather than ticks. Each turn of the run loop takes a due
 * sample, makes a due event offer, lets the player buy, then either sits out an absence or books
 * income up to the next boundary. Income is worked out once per jump, so whatever alters it (a
 * purchase, a boost window, a line's first sale) has to fall on a jump's edge. m_now is the sim's
 * own time; the pinned wall clock moves only for an absence. The Simulator keeps a reference to
 * the GameMgr, so the SimGame that owns it must live longer.
 */
#include "game/sim/Simulator.h"

#include "engine/core/WallClock.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "game/base/Ports.h"
#include "game/core/Rewards.h"
#include "game/data/GameDataMgr.h"
#include "game/data/GameDataUtils.h"
#include "game/save/ArchiveMgr.h"
#include "game/save/Config.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace sim {
namespace {

// The random events (with videos): the first offer 30 s into a session,
// then one every 90 s after the 10 s an offer stays up; from player level 5.
constexpr double kFirstEventSeconds = 30.0;
constexpr double kEventEverySeconds = 100.0;
constexpr int kEventsFromLevel = 5;
// The sale boost a video starts, in seconds, still running when the player leaves.
constexpr int kSaleBoostSeconds = 300;
constexpr double kMs = 1000.0;

// A pinned date, so the offline accounting counts game time.
const eng::WallClock::TimePoint kStart{std::chrono::seconds{1773144000}};

// What the sim's game state tells the line manager goes nowhere.
class QuietLines : public LineManagerPort {
public:
    void unlockEngine(int, int) override {}
    void upGradeEngine(int) override {}
};

} // namespace

// The clock is pinned and the asset root set before any state is built, and both tables are loaded
// before buildFromArchive makes the game state. StopAllCoroutines ends whatever the component may
// have started when it was added; the tables are loaded by direct calls instead.
SimGame::SimGame(const std::filesystem::path& assetRoot) {
    eng::WallClock::pin(kStart);
    eng::Resources::setRoot(assetRoot);
    m_world = std::make_unique<eng::World>();
    auto& managers = m_world->CreateObject("managers");
    m_data = &managers.AddComponent<GameDataMgr>();
    m_data->StopAllCoroutines();
    m_data->loadLevelTable();
    m_data->loadUnitTable();
    m_archive.engineDic = std::make_shared<EngineDic>();
    m_archive.buffLst = std::make_shared<BuffList>();
    m_game = std::make_unique<GameMgr>();
    m_game->buildFromArchive(m_archive);
    // Past the tutorial: it ends with line 1 bought to level 2.
    if (auto first = m_game->getEngineInfo(1)) first->lv = 2;
    m_game->guideIndex = 10;
}

// The game state goes before the world that holds the data component; pinning no time then
// releases the clock.
SimGame::~SimGame() {
    m_game.reset();
    m_world.reset();
    eng::WallClock::pin(std::nullopt);
}

Simulator::Simulator(GameMgr& gm, Options options)
    : m_gm(gm), m_options(options), m_player(options.strategy), m_random(options.seed),
      m_quietLines(std::make_unique<QuietLines>()) {
    Ports::setLineManager(m_quietLines.get());
    m_horizon = options.days * 86400.0;
    m_sessionEnd = options.awayHours > 0.0 ? options.sessionMinutes * 60.0 : m_horizon;
    m_startsAt.assign(kMaxLineId + 1, 0.0);
    m_startsAt[1] = RateModel::kFirstSaleSeconds;
    if (options.strategy.videos) m_nextEvent = kFirstEventSeconds;
}

// The port was given a bare pointer to m_quietLines, so it is cleared before that member is
// destroyed.
Simulator::~Simulator() {
    Ports::setLineManager(nullptr);
}

BigInteger Simulator::goldPerMinute() const {
    BigInteger sum(0);
    const Boost& boost = m_boost.until > m_now ? m_boost.boost : Boost{};
    for (auto& [id, info] : *m_gm.engineDic) {
        if (!info || !m_player.runs(m_gm, id) || m_startsAt[id] > m_now) continue;
        const LineRate r = RateModel::rate(m_gm, id, info->lv, boost);
        // Sales are kept to thousandths so the sum stays in whole numbers: 2.5 sales a minute at a
        // price of 40 add 2500 * 40 = 100000, which the division at the end turns into 100 gold.
        const auto milli = static_cast<std::int64_t>(std::llround(r.salesPerMinute * kMs));
        sum = sum + m_gm.getSellPrice(id, info->lv, info->rebirthLv) * BigInteger(milli);
    }
    int times = m_boost.until > m_now ? m_boost.priceTimes : 1;
    if (m_options.strategy.videos) times *= Config::bottomAds_priceScale;
    return sum * BigInteger(times) / BigInteger(static_cast<std::int64_t>(kMs));
}

// Only records what the player did; no action is applied to the game state here. An unlocked line
// earns nothing until its m_startsAt has passed.
void Simulator::decide() {
    for (Action& a : m_player.act(m_gm)) {
        switch (a.kind) {
        case Action::unlock:
            m_startsAt[a.id] = m_now + RateModel::kFirstSaleSeconds;
            m_milestones.push_back({m_now, Milestone::line, a.id});
            break;
        case Action::playerLevel:
            m_milestones.push_back({m_now, Milestone::playerLevel, a.id});
            break;
        case Action::rebirth:
            m_milestones.push_back({m_now, Milestone::rebirth, a.id, a.level});
            break;
        default:
            break;
        }
        m_actions.push_back({m_now, std::move(a)});
    }
}

// Seconds (whole milliseconds, rounded up) until `need` more gold comes in.
static double secondsFor(const BigInteger& need, const BigInteger& perMinute, double cap) {
    if (need <= BigInteger(0)) return 0.0;
    if (perMinute <= BigInteger(0)) return cap;
    // The cap is compared as a big integer first, so a wait too long for stoll never reaches it.
    const BigInteger capMs(static_cast<std::int64_t>(cap * kMs) + 1);
    // Rounded up so the gold is there on arrival: 10 gold at 700 a minute takes 857.14 ms, so 858.
    // advance then books 700 * 858 / 60000 = 10; after 857 ms it would book 9.
    BigInteger ms = (need * BigInteger(60'000) + perMinute - BigInteger(1)) / perMinute;
    if (ms > capMs) return cap;
    return static_cast<double>(std::stoll(ms.toString())) / kMs;
}

double Simulator::nextBoundary(const BigInteger& perMinute) const {
    double next = std::min(m_horizon, m_sessionEnd);
    if (m_boost.until > m_now) next = std::min(next, m_boost.until);
    if (m_nextEvent >= m_now) next = std::min(next, m_nextEvent);
    if (m_options.sampleSeconds > 0.0) next = std::min(next, m_nextSample);
    for (double t : m_startsAt)
        if (t > m_now) next = std::min(next, t);
    // Waits beyond the nearest boundary found so far cannot matter, so both are capped at this
    // span.
    const double span = next - m_now;
    if (auto cost = m_player.nextCost(m_gm))
        next = std::min(next, m_now + secondsFor(*cost - m_gm.gold(), perMinute, span));
    if (m_gm.level < m_gm.maxLevel)
        next = std::min(next, m_now + secondsFor(m_gm.needExp(), perMinute, span));
    // Never stand still: a rounding that lands short waits a millisecond.
    return std::max(next, m_now + 1.0 / kMs);
}

void Simulator::advance(double to, const BigInteger& perMinute) {
    const auto ms = static_cast<std::int64_t>(std::llround((to - m_now) * kMs));
    const BigInteger earned = perMinute * BigInteger(ms) / BigInteger(60'000);
    m_gm.addGold(earned, true);
    m_salesGold = m_salesGold + earned;
    m_now = to;
}

void Simulator::offerEvent() {
    // Set before the level check, so the timer keeps its rhythm while the player's level is too
    // low: 30, 130, 230 seconds.
    m_nextEvent = m_now + kEventEverySeconds;
    if (m_gm.level < kEventsFromLevel) return;
    // The event timer draws the gift, the super accelerate or the statue.
    switch (std::uniform_int_distribution<int>(0, 2)(m_random)) {
    case 0:
        m_boost = {m_now + Config::mysteriousGift_time, Config::mysteriousGift_priceScale, {}};
        break;
    case 1:
        m_boost = {m_now + Config::superAccelerate_time,
                   Config::supperAccelerate_PriceScale,
                   {Config::superAccelerate_productScale, true}};
        break;
    default:
        m_gm.addGold(m_gm.getOffLineGold(Config::mysteriousStatue_awardTime) *
                         BigInteger(rewards::kStatueVipTimes),
                     false);
        break;
    }
}

void Simulator::goAway() {
    // The horizon may come first: the last absence ends there.
    const double away = std::min(m_options.awayHours * 3600.0, m_horizon - m_now);
    m_boost = {};
    if (m_options.strategy.videos) {
        m_gm.buffLst->clear();
        m_gm.createBuffByAds(kSaleBoostSeconds);
    }
    // The save on leaving, then the accounting on the return.
    m_gm.lastOffLineTime = GameDataUtils::getCurTicks();
    // The clock must move between the leaving stamp and setOfflineSecond, since that gap is the
    // absence to be paid. Eight hours move it by 28,800,000 ms, and m_now follows below.
    eng::WallClock::advance(std::chrono::milliseconds(static_cast<std::int64_t>(away * kMs)));
    m_gm.setOfflineSecond();
    const std::optional<std::int32_t> paid = OfflineAccounting::secondsToPay(
        m_gm.offLineSecond, m_gm.offLineBuffSecond, ArchiveMgr::kMoneyOfflineLimitDefault);
    m_gm.offLineSecond = m_gm.offLineBuffSecond = 0;
    m_gm.buffLst->clear();
    const int times =
        m_options.strategy.videos ? rewards::kOfflineVideoTimes : rewards::kOfflineCollectTimes;
    if (paid) m_gm.addGold(m_gm.getOffLineGold(*paid) * BigInteger(times), true);
    m_now += away;
    m_sessionEnd = std::min(m_horizon, m_now + m_options.sessionMinutes * 60.0);
    if (m_options.strategy.videos) m_nextEvent = m_now + kFirstEventSeconds;
}

// The limit is a point in game time, not a duration: after run(3600), a second run(3600) does not
// enter the loop. m_horizon is lowered for this call only and restored at the end.
void Simulator::run(double seconds) {
    const double end = seconds >= 0.0 ? std::min(m_horizon, seconds) : m_horizon;
    const double horizon = m_horizon;
    m_horizon = end;
    while (m_now < m_horizon) {
        if (m_options.sampleSeconds > 0.0 && m_now >= m_nextSample) {
            m_samples.push_back({m_now, m_gm.gold(), m_salesGold, m_gm.level});
            m_nextSample += m_options.sampleSeconds;
        }
        if (m_nextEvent >= 0.0 && m_now >= m_nextEvent) offerEvent();
        // Purchases come after the event, so statue gold can be spent at once, and before
        // goldPerMinute, so the new rate includes them.
        decide();
        if (m_now >= m_sessionEnd && m_sessionEnd < m_horizon) {
            goAway();
            continue;
        }
        // Income is constant until the next boundary: one sum serves both.
        const BigInteger perMinute = goldPerMinute();
        advance(std::min(nextBoundary(perMinute), m_horizon), perMinute);
    }
    // The last jump ends the loop before its gold could be spent, so the player gets one more
    // turn.
    decide();
    if (m_options.sampleSeconds > 0.0 && m_now >= m_nextSample)
        m_samples.push_back({m_now, m_gm.gold(), m_salesGold, m_gm.level});
    m_horizon = horizon;
}

} // namespace sim
