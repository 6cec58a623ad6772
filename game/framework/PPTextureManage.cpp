/*
 * Keeps sprite atlases in a map keyed by the full path the caller passed. Awake publishes the
 * component through two static pointers and the atlas port, and Start then fills the map from the
 * deserialized path list. Later lookups either load on a miss (LoadAtlasSprite) or only read the
 * map (FindSpriteFormBuffer). Sprites are handed out as raw pointers, and the entry's shared atlas
 * is what keeps them alive here, so DeleteAtlas gives up that hold.
 */
#include "game/framework/PPTextureManage.h"

#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"

#include <nlohmann/json.hpp>

namespace CommonWorkFlow {

PPTextureManage::~PPTextureManage() {
    unregister();
}

void PPTextureManage::Awake() {
    // The cache keeps every atlas for the whole run, across scenes.
    if (auto* w = eng::World::current()) w->DontDestroyOnLoad(gameObject());
    m_pMainObject = &gameObject();
    m_pContainer = this;
    m_pAtlasDic.clear();
    Ports::setAtlases(this);
}

void PPTextureManage::Start() {
    for (const std::string& path : preLoadsImgAtlas)
        LoadAtlasSprite(path);
}

void PPTextureManage::OnDestroy() {
    unregister();
}

// Clears only registrations that still point at this instance, so an old one destroyed after a
// newer one woke leaves the newer in place. Both OnDestroy and the destructor call it; the second
// call finds nothing to clear.
void PPTextureManage::unregister() {
    if (&Ports::atlases() == this) Ports::setAtlases(nullptr);
    if (m_pContainer == this) {
        m_pContainer = nullptr;
        m_pMainObject = nullptr;
    }
}

void PPTextureManage::Deserialize(eng::FieldReader& f) {
    f.read("preLoadsImgAtlas", preLoadsImgAtlas);
}

PPTextureManage* PPTextureManage::getInstance() {
    if (!m_pContainer && m_pMainObject)
        m_pContainer = m_pMainObject->GetComponent<PPTextureManage>();
    return m_pContainer;
}

// A path without a slash is returned whole. Paths that differ only before the last slash name the
// same atlas but get separate cache entries.
std::string PPTextureManage::atlasNameOf(std::string_view atlasPath) {
    const auto slash = atlasPath.find_last_of('/');
    return std::string(slash == std::string_view::npos ? atlasPath : atlasPath.substr(slash + 1));
}

void PPTextureManage::LoadAtlasSprite(const std::string& atlasPath) {
    if (m_pAtlasDic.count(atlasPath)) return;
    CachedAtlas entry;
    // A missing atlas is reported by the engine and cached as empty, so a
    // panel asking every refresh does not read the disk every time.
    entry.atlas = eng::SpriteAtlas::named(atlasNameOf(atlasPath));
    if (entry.atlas)
        for (const std::string& name : entry.atlas->spriteNames())
            entry.sprites.push_back(entry.atlas->find(name));
    m_pAtlasDic.emplace(atlasPath, std::move(entry));
}

const eng::Sprite* PPTextureManage::findIn(const CachedAtlas& entry, std::string_view name) {
    for (const eng::Sprite* s : entry.sprites)
        if (s && s->name == name) return s;
    return nullptr;
}

const eng::Sprite* PPTextureManage::LoadAtlasSprite(const std::string& atlasPath,
                                                    const std::string& name) {
    LoadAtlasSprite(atlasPath);
    // The find cannot miss, because the call above inserts an entry even when the atlas is
    // missing.
    const eng::Sprite* s = findIn(m_pAtlasDic.find(atlasPath)->second, name);
    if (!s) eng::log::warn("图片名:" + name + ";在图集中找不到");
    return s;
}

void PPTextureManage::DeleteAtlas(const std::string& atlasPath) {
    m_pAtlasDic.erase(atlasPath);
}

const eng::Sprite* PPTextureManage::FindSpriteFormBuffer(const std::string& atlasPath,
                                                         const std::string& name) const {
    auto it = m_pAtlasDic.find(atlasPath);
    return it == m_pAtlasDic.end() ? nullptr : findIn(it->second, name);
}

} // namespace CommonWorkFlow
