/*
 * Turns a line's level into its rates per minute, from GameMgr's level figures and the header's
 * fitted periods, keeping no state.
 */
#include "game/sim/RateModel.h"

#include "game/save/Config.h"

#include <algorithm>

namespace sim {

LineRate RateModel::rate(const GameMgr& gm, int lineId, int lv, const Boost& boost) {
    constexpr double kPiecesPerItem = 3.0;
    const double items = boost.productivity > 0.0 ? boost.productivity : gm.getProductivity(lv);
    const double supply = items * kPiecesPerItem / Config::consumeItemCreateIce;
    const int nozzles = gm.getPenZuiNum(lv);
    double cycle = 0.0;
    if (boost.fastMachines) {
        cycle = kFastPerNozzlePerMinute * nozzles;
    } else if (paysPerPlate(lineId)) {
        // Four nozzles at bottom speed 8.0: 1.23 + 4.99 / 8.0 = 1.854 s, so at most 240 / 1.854 =
        // 129.5 ice creams a minute.
        const double period = kPlateFixedSeconds + kPlateRideUnits / gm.getBottomMoveSpeed(lv);
        cycle = 60.0 * nozzles / period;
    } else {
        cycle = 60.0 * nozzles / kQueuePeriodSeconds;
    }
    LineRate r;
    r.iceCreamsPerMinute = std::min(supply, cycle);
    r.salesPerMinute = paysPerPlate(lineId) ? r.iceCreamsPerMinute / nozzles : r.iceCreamsPerMinute;
    return r;
}

} // namespace sim
