#pragma once
// What the game asks of the device: where to keep its data, the player's
// language, whether the internet is reachable, opening links and quitting.

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

class Device {
public:
    // The persistent data directory, created on first use: the one set, or
    // else the system's per-user folder for the application's name.
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path path);
    // Names that folder. Where the system has none, it is "<name>-data" (in
    // lower case) in the working directory; with no name, "data".
    static void setApplicationName(std::string organisation, std::string name);

    // Preferred locales, most wanted first ("en_US", "zh_CN", ...).
    static std::vector<std::string> preferredLocales();

    static bool internetReachable();
    // Tests and the command line can force the answer.
    static void overrideInternetReachable(int value); // -1 asks the system again

    static bool openURL(const std::string& url);
};

} // namespace eng
