#pragma once
// Where the two analytics services and the host app's event log deliver on
// this build: one JSON line per event in analytics.jsonl in the data
// directory, and a line in the log. docs/platform.md describes the lines.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace AnalyticsLog {

inline constexpr std::string_view kFileName = "analytics.jsonl";

// The services, as the lines name them.
inline constexpr std::string_view kPrimary = "primary"; // design, progression, dimension
inline constexpr std::string_view kSecond = "second";   // named events and levels
inline constexpr std::string_view kHost = "host";       // the host app's event log

// Whether an event may go out now. A player in the EU (the host's answer to
// "isEU") must have
// agreed on the consent panel first, and one who had the saved data deleted
// is sent nothing more. What the agreement reads before the game state is up
// is the loaded archive's.
bool mayRecord();

// Appends {"t": frame, "service", "kind", "name"} and the members of extra;
// while mayRecord() is false the event is dropped, not kept for later.
void send(std::string_view service, std::string_view kind, const std::string& name,
          const nlohmann::json& extra = nlohmann::json::object());

} // namespace AnalyticsLog
