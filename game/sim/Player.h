#pragma once
// A player's decisions, made through the calls the game's panels make
// (the line level-up panel, the unlock view, the top bar's level-up button
// and its reward dialog), so the simulator and a run of the real scene play
// the same game. The player only looks at the game state.

#include "game/base/BigInteger.h"
#include "game/core/GameMgr.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sim {

enum class Purchase {
    cheapest, // the cheapest level of a running line
    newest,   // levels of the newest line first, the cheapest once it is full
};

struct Strategy {
    Purchase buy = Purchase::cheapest;
    bool videos = false; // every video: boosts, early unlocks, rebirths, doubled rewards
    bool rebirth = true; // reborn a line when allowed (rebirth needs a video)
    // Lines that run: out of the view a line stands still (the line manager
    // switches it off); the newest always runs. The player watches the
    // newest lines, this many of them.
    int linesInView = 3;
};

struct Action {
    enum Kind { lineLevel, unlock, unlockVideo, playerLevel, rebirth };
    Kind kind;
    int id = 0;    // the line, or the new player level
    int level = 0; // the line's level after the action
    BigInteger paid{0};
};

std::string describe(const Action& a);

class Player {
public:
    // What the panels do to the scene after a purchase or an unlock, beyond
    // the game state (the level-up panel's callback, the unlock view's
    // machine upgrade): the scene's line, which the simulator has none of.
    using LineChanged = std::function<void(int lineId)>;

    explicit Player(Strategy s, LineChanged changed = {})
        : m_strategy(s), m_changed(std::move(changed)) {}
    const Strategy& strategy() const { return m_strategy; }

    // Everything the player does now, until nothing more can be done.
    std::vector<Action> act(GameMgr& gm) const;
    // The gold the player waits for, if a purchase is wanted.
    std::optional<BigInteger> nextCost(const GameMgr& gm) const;
    // Whether line id runs (is unlocked and in the view).
    bool runs(const GameMgr& gm, int id) const;

    // The player level from which a line may be opened (its level table row).
    static int openingLevel(int lineId);

private:
    std::optional<Action> step(GameMgr& gm) const;
    // The line level the strategy wants next: line id and its price.
    std::optional<std::pair<int, BigInteger>> wantedLevel(const GameMgr& gm) const;
    // The next locked line, if its predecessor is open.
    std::shared_ptr<EngineInfo> nextLocked(const GameMgr& gm) const;

    Strategy m_strategy;
    LineChanged m_changed;
};

} // namespace sim
