#pragma once
// Three-level logging through SDL's log, with a sink that tests can swap in
// to see exactly what the game reported.

#include <functional>
#include <string>
#include <string_view>

namespace eng::log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

// Replaces the output; an empty sink restores SDL's log. Returns the old one.
Sink setSink(Sink sink);

void write(Level level, std::string_view message);

inline void info(std::string_view m) { write(Level::Info, m); }
inline void warn(std::string_view m) { write(Level::Warning, m); }
inline void error(std::string_view m) { write(Level::Error, m); }

} // namespace eng::log
