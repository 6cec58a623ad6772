/*
 * Hands out the store address fixed at build time and opens it, recording each request before
 * deciding whether to open anything.
 */
#include "game/platform/StorePage.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "game/base/Ports.h"

#ifndef SW_STORE_URL
#error "SW_STORE_URL names the store page; game/CMakeLists.txt sets it"
#endif

namespace StorePage {

const std::string& url() {
    static const std::string address = SW_STORE_URL;
    return address;
}

void open() {
    Ports::record("openStorePage(" + url() + ")");
    const eng::Application* app = eng::Application::current();
    // Having no current application counts as headless, so code running without one just logs.
    if (!app || app->headless()) {
        eng::log::info("store page: " + url() + " (not opened in a run without a window)");
        return;
    }
    eng::Device::openURL(url());
}

} // namespace StorePage
