/*
 * Passes each message to the installed sink, or to SDL's application log while none is set.
 */
#include "engine/core/Log.h"

#include <SDL.h>

namespace eng::log {
namespace {
Sink& currentSink() {
    static Sink sink;
    return sink;
}
} // namespace

Sink setSink(Sink sink) {
    Sink old = std::move(currentSink());
    currentSink() = std::move(sink);
    return old;
}

void write(Level level, std::string_view message) {
    if (auto& sink = currentSink()) {
        sink(level, message);
        return;
    }
    // A string_view need not end in a null, which %s relies on. The fixed format keeps percent
    // signs in the message literal.
    const std::string text(message);
    switch (level) {
    case Level::Info:
        SDL_LogInfo(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    case Level::Warning:
        SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    case Level::Error:
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", text.c_str());
        break;
    }
}

} // namespace eng::log
