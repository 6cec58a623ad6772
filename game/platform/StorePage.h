#pragma once
// The game's page in the store, where the settings panel and a five-star
// rating send the player. Its address is a setting of the build
// (-DSW_STORE_URL=...), so a store release and a test build can differ.

#include <string>

namespace StorePage {

const std::string& url();
// Opens the page in the system's store app or browser. Only a windowed run
// of the game opens anything: headless runs and tests log the address, so
// a test never starts a browser. Every call is in the log and the report.
void open();

} // namespace StorePage
