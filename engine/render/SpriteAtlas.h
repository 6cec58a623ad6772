#pragma once
// Sprites packed into one texture at build time (tools/atlaspack.cpp), with
// a JSON index beside the PNG:
//   { "texture": "UI.png", "width": W, "height": H, "premultiplied": true,
//     "pixelsPerUnit": 100,
//     "sprites": { "btn_close": { "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                                 "border": [l, b, r, t] }, ... } }
// rect is in pixels from the image's top-left; pivot is normalised from the
// sprite's bottom-left; border is 9-slice sizes in pixels.
//
// The game's atlases are <asset root>/Atlases/<name>.json. Loading reads the
// index only; the PNG is decoded when a sprite is first drawn.

#include "engine/render/Sprite.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SpriteAtlas {
public:
    // path is the index (".json") or the same path without extension;
    // nullptr and an error in the log when it cannot be read.
    static std::shared_ptr<SpriteAtlas> load(const std::filesystem::path& path);

    // A shipped atlas by name, loaded once and kept.
    static std::shared_ptr<SpriteAtlas> named(std::string_view atlasName);
    // "Atlas/sprite", or a bare sprite name searched in every shipped atlas
    // (in name order). nullptr and a warning when there is no such sprite.
    static const Sprite* findSprite(std::string_view reference);
    // Forgets the shipped atlases (tests, a changed asset root).
    static void clearCache();

    const std::string& name() const { return m_name; }
    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    // nullptr and a warning when missing; see contains() to ask quietly.
    const Sprite* find(std::string_view spriteName) const;
    bool contains(std::string_view spriteName) const;
    std::vector<std::string> spriteNames() const;

private:
    std::string m_name;
    std::shared_ptr<Texture> m_texture;
    float m_pixelsPerUnit = 100.0f;
    // Sprites live in the atlas, so pointers to them stay valid as long as it.
    std::map<std::string, Sprite, std::less<>> m_sprites;
};

} // namespace eng
