#include "game/platform/AnalyticsLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeBridge.h"
#include "game/core/GameMgr.h"
#include "game/save/ArchiveMgr.h"

#include <fstream>

namespace AnalyticsLog {

namespace {
// A file that cannot be written is reported once, not at every event.
bool g_writeFailed = false;

// The game always has a native side (the desktop host when no device
// installed one); only a test that brings up no platform has none, and there
// nobody asks for consent either.
bool inEU() {
    eng::NativeBridge* bridge = eng::NativeBridge::current();
    return bridge && bridge->call(eng::NativeBridge::Target::HostApp, "isEU", {}) != "0";
}

bool agreed() {
    if (const GameMgr* game = GameMgr::getInst()) return game->secretAgree;
    const ArchiveMgr* archives = ArchiveMgr::getInst();
    return archives && archives->curArchive.secretAgree;
}
} // namespace

bool mayRecord() {
    if (const ArchiveMgr* archives = ArchiveMgr::getInst(); archives && archives->dataDeleted())
        return false;
    return agreed() || !inEU();
}

void send(std::string_view service, std::string_view kind, const std::string& name,
          const nlohmann::json& extra) {
    // Not even the game's own log keeps what was not allowed out.
    if (!mayRecord()) return;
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
