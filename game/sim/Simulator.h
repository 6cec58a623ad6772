#pragma once
// The economy without the scene: a GameMgr with the game's own tables and
// formulas, played by a Player, with the sales of each running line from the
// RateModel. Time jumps from one decision to the next: between them income
// is constant, so the wait for the next purchase or player level is a
// division, and weeks of play take a fraction of a second.
//
// Left out: the shop and the pests (their bonuses stay at zero), the
// dashboard, the daily VIP boosts and the free level-up offer; the time a
// video takes to watch counts as nothing.

#include "engine/scene/World.h"
#include "game/base/Ports.h"
#include "game/core/GameMgr.h"
#include "game/save/Archive.h"
#include "game/sim/Player.h"
#include "game/sim/RateModel.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <random>
#include <vector>

class GameDataMgr;

namespace sim {

struct Options {
    Strategy strategy;
    double days = 30.0;
    // Sessions: 0 = play without a break; otherwise play sessionMinutes,
    // then stay away awayHours.
    double awayHours = 0.0;
    double sessionMinutes = 10.0;
    std::uint32_t seed = 7;
    // Gold and player level every this many seconds (0: none).
    double sampleSeconds = 0.0;
};

struct Milestone {
    enum Kind { line, rebirth, playerLevel };
    double seconds;
    Kind kind;
    int id;        // the line or the player level
    int level = 0; // the rebirth count
};

struct Sample {
    double seconds;
    BigInteger gold;
    BigInteger salesGold; // gold paid by sales so far
    int playerLevel;
};

struct LoggedAction {
    double seconds;
    Action action;
};

// The game's tables and a fresh game state past the tutorial (line 1 at
// level 2, no gold, player level 1), on a pinned clock.
class SimGame {
public:
    explicit SimGame(const std::filesystem::path& assetRoot);
    ~SimGame();
    GameMgr& game() { return *m_game; }

private:
    std::unique_ptr<eng::World> m_world;
    GameDataMgr* m_data = nullptr;
    Archive m_archive;
    std::unique_ptr<GameMgr> m_game;
};

class Simulator {
public:
    Simulator(GameMgr& gm, Options options);
    ~Simulator();

    // Plays until the horizon (or `seconds` of game time, if less).
    void run(double seconds = -1.0);

    double now() const { return m_now; }
    const std::vector<Milestone>& milestones() const { return m_milestones; }
    const std::vector<LoggedAction>& actions() const { return m_actions; }
    const std::vector<Sample>& samples() const { return m_samples; }
    const BigInteger& salesGold() const { return m_salesGold; }
    const Options& options() const { return m_options; }
    // Gold a minute the factory makes now.
    BigInteger goldPerMinute() const;

private:
    struct Window {
        double until = 0.0;
        int priceTimes = 1;
        Boost boost;
    };
    void decide();
    void advance(double to, const BigInteger& perMinute);
    void goAway();
    void offerEvent();
    double nextBoundary(const BigInteger& perMinute) const;

    GameMgr& m_gm;
    Options m_options;
    Player m_player;
    double m_now = 0.0;
    double m_horizon = 0.0;
    double m_sessionEnd = 0.0;
    double m_nextEvent = -1.0;
    double m_nextSample = 0.0;
    Window m_boost;
    std::vector<double> m_startsAt; // by line id: when a line makes its first sale
    BigInteger m_salesGold{0};
    std::mt19937 m_random;
    std::vector<Milestone> m_milestones;
    std::vector<LoggedAction> m_actions;
    std::vector<Sample> m_samples;
    std::unique_ptr<LineManagerPort> m_quietLines;
};

} // namespace sim
