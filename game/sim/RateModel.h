#pragma once
// What the simulator models instead of running the physics: how many sales a
// line makes a minute at its level, and how long a line just opened takes to
// make its first one. Everything else it computes through GameMgr.
//
// A line sells the lesser of its material supply and its ice-cream machine's
// cycle (docs/factory-balance.md):
//   - supply: getProductivity(lv) items a minute, three pieces each, an ice
//     cream of Config::consumeItemCreateIce pieces;
//   - cycle: a batch of getPenZuiNum(lv) ice creams per machine period. The
//     queue machine (lines 1, 4, 7, ...) rises and fills in a fixed time and
//     pays each ice cream as it reaches the sale point; the plate machines
//     (the other two families) ride their plate out and back at the level's
//     bottom speed and pay one sale for the whole batch.
// The periods are fitted to the measured table of docs/factory-balance.md;
// tests/sim checks the whole against ten minutes of the real scene.

#include "game/core/GameMgr.h"

namespace sim {

struct LineRate {
    double iceCreamsPerMinute = 0.0;
    double salesPerMinute = 0.0; // what is paid: one sale per cone or per plate
};

// The factory-wide boost the sim applies to every running line.
struct Boost {
    double productivity = 0.0; // items a minute for every line, 0 = each line's own
    bool fastMachines = false; // the speed events' accelerated machines
};

class RateModel {
public:
    // Queue machine: rise 0.35 s and fill 1.2 s at animation speed 2, plus
    // the cone swap; 4 nozzles measured at 138.7 to 141.3 a minute.
    static constexpr double kQueuePeriodSeconds = 1.72;
    // Plate machines: a fixed part (rise, fill, drop) plus the ride out and
    // back, a distance over the bottom speed. Fitted to 8.8 batches a minute
    // at level 1 (0.896 units/s) and 129.3 to 141.3 ice creams a minute at
    // levels 75 and 100 (8.0 and 10.4 units/s).
    static constexpr double kPlateFixedSeconds = 1.23;
    static constexpr double kPlateRideUnits = 4.99;
    // At the events' animation speed every family makes about 260 a minute
    // with four nozzles (docs/factory-balance.md), 65 per nozzle.
    static constexpr double kFastPerNozzlePerMinute = 65.0;
    // From the line's opening to its first sale: the first item's ride along
    // the input belt, the grinder and the output belt, and the first batch.
    // Measured on line 1 in the real scene (tests/sim).
    static constexpr double kFirstSaleSeconds = 20.0;

    static bool paysPerPlate(int lineId) { return (lineId - 1) % 3 != 0; }
    static LineRate rate(const GameMgr& gm, int lineId, int lv, const Boost& boost = {});
};

} // namespace sim
