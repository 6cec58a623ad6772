#include "engine/render/SpriteAtlas.h"

#include "engine/core/Log.h"
#include "engine/res/Resources.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

namespace eng {
namespace {

struct Cache {
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<SpriteAtlas>, std::less<>> atlases;
    bool scannedAll = false;
};

Cache& cache() {
    static Cache c;
    // Tests and tools move the asset root; atlases of another root are stale.
    if (c.root != Resources::root()) {
        c = Cache{};
        c.root = Resources::root();
    }
    return c;
}

std::filesystem::path atlasDir() {
    return Resources::root() / "Atlases";
}

float readFloat(const nlohmann::json& a, std::size_t i, float fallback) {
    return (a.is_array() && a.size() > i && a[i].is_number()) ? a[i].get<float>() : fallback;
}
} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::load(const std::filesystem::path& path) {
    std::filesystem::path index = path;
    if (index.extension() != ".json") index += ".json";
    const auto text = Resources::readFile(index);
    if (!text) {
        log::error("no atlas index " + index.string());
        return nullptr;
    }
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        log::error("atlas index is not an atlas: " + index.string());
        return nullptr;
    }
    try {
        auto atlas = std::make_shared<SpriteAtlas>();
        atlas->m_name = index.stem().string();
        atlas->m_pixelsPerUnit = doc.value("pixelsPerUnit", 100.0f);
        if (atlas->m_pixelsPerUnit <= 0.0f) atlas->m_pixelsPerUnit = 100.0f;

        const auto image = index.parent_path() / doc.value("texture", atlas->m_name + ".png");
        atlas->m_texture = Texture::fromPng(image, doc.value("premultiplied", true));
        if (!atlas->m_texture) {
            log::error("atlas " + atlas->m_name + " has no readable image " + image.string());
            return nullptr;
        }
        const float tw = static_cast<float>(atlas->m_texture->width());
        const float th = static_cast<float>(atlas->m_texture->height());

        for (const auto& [name, entry] : doc["sprites"].items()) {
            const auto& rect = entry.contains("rect") ? entry["rect"] : nlohmann::json();
            if (!rect.is_array() || rect.size() != 4) {
                log::warn("atlas " + atlas->m_name + ": sprite " + name + " has no rect");
                continue;
            }
            Sprite s;
            s.name = name;
            s.texture = atlas->m_texture;
            s.x = rect[0].get<int>();
            s.y = rect[1].get<int>();
            s.width = rect[2].get<int>();
            s.height = rect[3].get<int>();
            // The image's top row is v = 0, so the sprite's bottom edge has the larger v.
            s.uv = {s.x / tw, (s.y + s.height) / th, (s.x + s.width) / tw, s.y / th};
            const auto pivot = entry.value("pivot", nlohmann::json());
            s.pivot = {readFloat(pivot, 0, 0.5f), readFloat(pivot, 1, 0.5f)};
            const auto border = entry.value("border", nlohmann::json());
            s.border = {readFloat(border, 0, 0), readFloat(border, 1, 0), readFloat(border, 2, 0),
                        readFloat(border, 3, 0)};
            s.pixelsPerUnit = atlas->m_pixelsPerUnit;
            atlas->m_sprites.emplace(name, std::move(s));
        }
        return atlas;
    } catch (const nlohmann::json::exception& e) {
        log::error("atlas index " + index.string() + " has a bad value: " + e.what());
        return nullptr;
    }
}

const Sprite* SpriteAtlas::find(std::string_view spriteName) const {
    if (auto it = m_sprites.find(spriteName); it != m_sprites.end()) return &it->second;
    log::warn("atlas " + m_name + " has no sprite \"" + std::string(spriteName) + "\"");
    return nullptr;
}

bool SpriteAtlas::contains(std::string_view spriteName) const {
    return m_sprites.find(spriteName) != m_sprites.end();
}

std::vector<std::string> SpriteAtlas::spriteNames() const {
    std::vector<std::string> out;
    out.reserve(m_sprites.size());
    for (const auto& [name, s] : m_sprites)
        out.push_back(name);
    return out;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::named(std::string_view atlasName) {
    auto& c = cache();
    if (auto it = c.atlases.find(atlasName); it != c.atlases.end()) return it->second;
    auto atlas = load(atlasDir() / (std::string(atlasName) + ".json"));
    // A missing atlas is remembered too, so a wrong name warns once.
    c.atlases.emplace(std::string(atlasName), atlas);
    return atlas;
}

const Sprite* SpriteAtlas::findSprite(std::string_view reference) {
    if (const auto slash = reference.find('/'); slash != std::string_view::npos) {
        auto atlas = named(reference.substr(0, slash));
        return atlas ? atlas->find(reference.substr(slash + 1)) : nullptr;
    }
    auto& c = cache();
    if (!c.scannedAll) {
        c.scannedAll = true;
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(atlasDir(), ec))
            if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            named(n);
    }
    for (const auto& [name, atlas] : c.atlases)
        if (atlas && atlas->contains(reference)) return atlas->find(reference);
    log::warn("no atlas has a sprite \"" + std::string(reference) + "\"");
    return nullptr;
}

void SpriteAtlas::clearCache() {
    auto& c = cache();
    c.atlases.clear();
    c.scannedAll = false;
}

} // namespace eng
