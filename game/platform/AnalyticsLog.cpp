#include "game/platform/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"

#include <fstream>

namespace AnalyticsLog {

namespace {
// A file that cannot be written is reported once, not at every event.
bool g_writeFailed = false;
} // namespace

void send(std::string_view service, std::string_view kind, const std::string& name,
          const nlohmann::json& extra) {
    // In this order, so a line reads as when, who, what.
    nlohmann::ordered_json line = {
        {"t", eng::Time::frameCount()}, {"service", service}, {"kind", kind}, {"name", name}};
    if (extra.is_object())
        for (const auto& [key, value] : extra.items())
            line[key] = value;
    // Event names come from the game, but a host log text is whatever the
    // caller passed: replace rather than throw on broken UTF-8.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    eng::log::info("analytics " + text);

    const auto file = eng::Device::persistentDataPath() / std::string(kFileName);
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << text << '\n';
    out.flush();
    if (!out) {
        if (!g_writeFailed) eng::log::error("analytics: cannot append to " + file.string());
        g_writeFailed = true;
    } else {
        g_writeFailed = false;
    }
}

} // namespace AnalyticsLog
