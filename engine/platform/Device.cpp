/*
 * Answers questions about the device through SDL, the filesystem and the Linux routing table. Its
 * state is a data path, two names and an override, shared by the static methods without a lock.
 * The names must be set before persistentDataPath first runs, because the folder it works out from
 * them is kept.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace eng {
namespace {
std::filesystem::path& dataPath() {
    static std::filesystem::path p;
    return p;
}
int g_reachOverride = -1;
std::string g_organisation;
std::string g_name;
} // namespace

const std::filesystem::path& Device::persistentDataPath() {
    auto& p = dataPath();
    if (p.empty()) {
        char* pref =
            g_name.empty() ? nullptr : SDL_GetPrefPath(g_organisation.c_str(), g_name.c_str());
        if (pref) {
            p = pref;
            SDL_free(pref);
        } else {
            std::string folder = g_name.empty() ? "data" : g_name + "-data";
            std::transform(folder.begin(), folder.end(), folder.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            p = std::filesystem::current_path() / folder;
        }
    }
    // Runs on every call, so a folder deleted in the meantime is made again; the error code keeps
    // a failure from throwing.
    std::error_code ec;
    std::filesystem::create_directories(p, ec);
    return p;
}

// An empty path makes the next persistentDataPath call work the folder out again from the names.
void Device::setPersistentDataPath(std::filesystem::path path) { dataPath() = std::move(path); }

void Device::setApplicationName(std::string organisation, std::string name) {
    g_organisation = std::move(organisation);
    g_name = std::move(name);
}

std::vector<std::string> Device::preferredLocales() {
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the list with an entry whose language is null. The country may be null too,
        // which leaves just "en".
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string s = l->language;
            if (l->country) s += std::string("_") + l->country;
            out.push_back(s);
        }
        SDL_free(locales);
    }
    return out;
}

bool Device::internetReachable() {
    if (g_reachOverride >= 0) return g_reachOverride != 0;
    // A desktop with a default route counts as reachable; that is what a
    // phone reports too, before any request is made.
    std::ifstream routes("/proc/net/route");
    // Without a routing table to read, as on systems other than Linux, the answer is yes.
    if (!routes) return true;
    std::string line;
    std::getline(routes, line); // header
    while (std::getline(routes, line)) {
        std::istringstream ss(line);
        std::string iface, dest;
        ss >> iface >> dest;
        if (dest == "00000000") return true;
    }
    return false;
}

void Device::overrideInternetReachable(int value) { g_reachOverride = value; }

bool Device::openURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::warn("could not open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace eng
