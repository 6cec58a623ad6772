#pragma once
// What a run shows: the milestone table (text or CSV) and the chart.

#include "game/sim/Simulator.h"

#include <filesystem>
#include <ostream>
#include <string>

namespace sim {

// "3d 04:05:06" (days only when there are any).
std::string clockText(double seconds);
// One line per milestone: game time, what happened.
void writeTable(std::ostream& out, const Simulator& s);
void writeCsv(std::ostream& out, const Simulator& s);
// Lines open and player level over log time, rebirths as marks; a PNG of
// width × height. False (with the reason in `error`) when it cannot be written.
bool writeChart(const std::filesystem::path& file, const Simulator& s, const std::string& title,
                std::string& error, int width = 1200, int height = 700);

} // namespace sim
