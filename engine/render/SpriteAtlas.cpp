/*
 * Turns JSON atlas indexes into sprites that share one texture, and finds them by name through a
 * process-wide cache. load builds a new atlas at each call and leaves the cache alone; named goes
 * through the cache, and findSprite builds on named. The sprite pointers handed out are owned by
 * their atlas, so they last only while the cache or a caller's shared_ptr holds it. Moving the
 * asset root empties the cache at the next access.
 */
#include "engine/render/SpriteAtlas.h"

#include "engine/core/FieldReader.h"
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

// The index as messages name it: below the asset root when it is there.
std::string shownName(const std::filesystem::path& index) {
    const auto rel = index.lexically_relative(Resources::root());
    return (rel.empty() || *rel.begin() == "..") ? index.string() : rel.string();
}

// Returns false both for a missing key and for a malformed value, but only the malformed one is
// recorded as a failure. out is written once every element has passed, so the caller's defaults
// survive in either case.
bool readNumbers(FieldReader& f, std::string_view key, float* out, std::size_t n,
                 bool whole, std::string_view expected) {
    const nlohmann::json* v = f.take(key);
    if (!v) return false;
    bool ok = v->is_array() && v->size() == n;
    for (std::size_t i = 0; ok && i < n; ++i)
        ok = whole ? (*v)[i].is_number_integer() : (*v)[i].is_number();
    if (!ok) {
        f.fail(key, expected);
        return false;
    }
    for (std::size_t i = 0; i < n; ++i)
        out[i] = (*v)[i].get<float>();
    return true;
}
} // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::load(const std::filesystem::path& path) {
    std::filesystem::path index = path;
    // The extension is appended, not replaced, so a name with a dot keeps it: UI.v2 becomes
    // UI.v2.json.
    if (index.extension() != ".json") index += ".json";
    const auto text = Resources::readFile(index);
    if (!text) {
        log::error("no atlas index " + index.string());
        return nullptr;
    }
    const std::string file = shownName(index);
    // With exceptions turned off, broken JSON yields a discarded value that is not an object, so
    // it ends in the same error as a wrong layout.
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        log::error(file + ": not an atlas index (an object with \"sprites\")");
        return nullptr;
    }
    ContentErrors problems;
    FieldReader r(doc, file, problems);
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->m_name = index.stem().string();
    r.read("pixelsPerUnit", atlas->m_pixelsPerUnit);
    if (atlas->m_pixelsPerUnit <= 0.0f) r.fail("pixelsPerUnit", "a number above 0");
    std::string texture = atlas->m_name + ".png";
    r.read("texture", texture);
    bool premultiplied = true;
    r.read("premultiplied", premultiplied);
    // Written by the packer for people reading the file.
    int size = 0;
    float scale = 1.0f;
    r.read("width", size);
    r.read("height", size);
    r.read("scale", scale);
    // The sprites are walked from doc further down; taking the key here keeps reportUnread from
    // listing it as unknown.
    r.take("sprites");
    r.reportUnread(FieldReader::Unread::Warning);
    if (problems.failed()) {
        for (const auto& e : problems.errors()) log::error(e);
        return nullptr;
    }
    problems.logWarnings();

    const auto image = index.parent_path() / texture;
    atlas->m_texture = Texture::fromPng(image, premultiplied);
    if (!atlas->m_texture) {
        log::error("atlas " + atlas->m_name + " has no readable image " + image.string());
        return nullptr;
    }
    // Texture size turns pixel rects into UVs. In a 200 x 100 image, rect [20, 10, 40, 30] gives u
    // from 0.1 to 0.3, with v 0.4 at the bottom edge and 0.1 at the top.
    const float tw = static_cast<float>(atlas->m_texture->width());
    const float th = static_cast<float>(atlas->m_texture->height());

    // A sprite that does not read is left out; the others still draw.
    for (const auto& [name, entry] : doc["sprites"].items()) {
        ContentErrors spriteProblems;
        FieldReader e(entry, file + ": sprite '" + name + "'", spriteProblems);
        float rect[4] = {};
        // readNumbers stays quiet about a missing key, which suits the optional pivot and border.
        // rect is required, so its absence is made a failure here.
        if (!e.has("rect") && entry.is_object()) e.fail("rect", "[x, y, width, height]");
        // Only integers are accepted, so the casts to int below cut off no fraction.
        readNumbers(e, "rect", rect, 4, true, "[x, y, width, height] in whole pixels");
        Sprite s;
        float pivot[2] = {0.5f, 0.5f};
        readNumbers(e, "pivot", pivot, 2, false, "[x, y]");
        float border[4] = {};
        readNumbers(e, "border", border, 4, false, "[left, bottom, right, top]");
        e.reportUnread(FieldReader::Unread::Warning);
        spriteProblems.logWarnings();
        if (spriteProblems.failed()) {
            for (const auto& m : spriteProblems.errors()) log::error(m);
            continue;
        }
        s.name = name;
        s.texture = atlas->m_texture;
        s.x = static_cast<int>(rect[0]);
        s.y = static_cast<int>(rect[1]);
        s.width = static_cast<int>(rect[2]);
        s.height = static_cast<int>(rect[3]);
        // The image's top row is v = 0, so the sprite's bottom edge has the larger v.
        s.uv = {s.x / tw, (s.y + s.height) / th, (s.x + s.width) / tw, s.y / th};
        s.pivot = {pivot[0], pivot[1]};
        s.border = {border[0], border[1], border[2], border[3]};
        s.pixelsPerUnit = atlas->m_pixelsPerUnit;
        atlas->m_sprites.emplace(name, std::move(s));
    }
    return atlas;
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
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, s] : m_sprites)
        out.push_back(name);
    return out;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::named(std::string_view atlasName) {
    auto& c = cache();
    // A hit can be a null entry left by an earlier failed load, so callers must check the result.
    if (auto it = c.atlases.find(atlasName); it != c.atlases.end()) return it->second;
    auto atlas = load(atlasDir() / (std::string(atlasName) + ".json"));
    // A missing atlas is remembered too, so a wrong name warns once.
    c.atlases.emplace(std::string(atlasName), atlas);
    return atlas;
}

const Sprite* SpriteAtlas::findSprite(std::string_view reference) {
    // Only the first slash splits: "UI/btn/close" means sprite "btn/close" in atlas UI. A sprite
    // with a slash in its name can therefore be reached only with its atlas in front.
    if (const auto slash = reference.find('/'); slash != std::string_view::npos) {
        // This shared_ptr ends with the block; the returned pointer stays valid because the cache
        // holds the atlas as well.
        auto atlas = named(reference.substr(0, slash));
        return atlas ? atlas->find(reference.substr(slash + 1)) : nullptr;
    }
    auto& c = cache();
    if (!c.scannedAll) {
        // Set before the scan, so a folder that is missing or empty is not searched again at each
        // lookup. Atlas files added later are not picked up by bare names until clearCache or a
        // root change resets this.
        c.scannedAll = true;
        std::error_code ec;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(atlasDir(), ec))
            if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
        // Directory order is unspecified; sorting gives loads and their log messages a fixed
        // order.
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            named(n);
    }
    // Null entries are failed loads and are skipped. When two atlases hold the same sprite name,
    // the atlas whose name sorts first wins.
    for (const auto& [name, atlas] : c.atlases)
        if (atlas && atlas->contains(reference)) return atlas->find(reference);
    log::warn("no atlas has a sprite \"" + std::string(reference) + "\"");
    return nullptr;
}

// Releases the cache's hold on its atlases, so pointers from findSprite dangle afterwards unless
// someone else keeps the atlas. Failed names are forgotten too and will be tried again.
void SpriteAtlas::clearCache() {
    auto& c = cache();
    c.atlases.clear();
    c.scannedAll = false;
}

} // namespace eng
