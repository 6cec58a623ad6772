/*
 * Keeps a map from picture names to sprite references, so that rows and the award tip need not ask
 * the atlas each time. The first lookup fills it from a fixed list of names. reload() just empties
 * it, and the next lookup fills it again, so a map reference obtained earlier must not be used
 * after a reload.
 */
#include "game/shopscreen/ShopSprites.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"

#include <optional>

namespace ShopSprites {

namespace {

constexpr const char* kAtlas = "Shop";

std::map<std::string, std::string> load() {
    std::vector<std::string> names;
    for (int n = 0; n <= 12; ++n)
        names.push_back("Shop_Item" + std::to_string(n));
    for (const char* n : {"Shop_Icon1", "ADS", "anniu", "anniu2"})
        names.emplace_back(n);

    std::map<std::string, std::string> set;
    const auto atlas = eng::SpriteAtlas::named(kAtlas);
    for (const std::string& name : names) {
        if (atlas && atlas->contains(name))
            set.emplace(name, std::string(kAtlas) + "/" + name);
        else
            eng::log::warn("shop: no picture '" + name + "' in the atlas '" + kAtlas +
                           "'; its rows keep the template's picture");
    }
    return set;
}

// The optional tells "not loaded yet" from "loaded but empty"; without that, an atlas with none of
// the pictures would be read, and warned about, on every lookup.
std::optional<std::map<std::string, std::string>>& cache() {
    static std::optional<std::map<std::string, std::string>> c;
    return c;
}

} // namespace

const std::map<std::string, std::string>& MySpriteAltasDic() {
    if (!cache()) cache() = load();
    return *cache();
}

void reload() {
    cache().reset();
}

std::string find(const std::string& name) {
    // The catalogue may name a picture with its atlas ("Shop/ADS").
    const std::string prefix = std::string(kAtlas) + "/";
    const std::string bare = name.starts_with(prefix) ? name.substr(prefix.size()) : name;
    const auto& set = MySpriteAltasDic();
    const auto it = set.find(bare);
    return it == set.end() ? std::string() : it->second;
}

} // namespace ShopSprites
