#pragma once
// The sprite-atlas cache: atlases loaded by path once and kept for the whole
// run, so panels can ask for a sprite by atlas and name every time they
// refresh. The loading screen's preload reaches it through the atlas port
// while it lives.
//
// Atlas paths are the names the game was laid out with ("TexturesOnLoad/
// BallImageGroup"); the shipped atlas is the last part of the path
// (Atlases/BallImageGroup), since atlases are packed from one flat folder
// of art per atlas.

#include "engine/scene/Component.h"
#include "game/base/Ports.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {
class GameObject;
class SpriteAtlas;
struct Sprite;
} // namespace eng

namespace CommonWorkFlow {

class PPTextureManage : public eng::Component, public AtlasPort {
public:
    ~PPTextureManage() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Deserialize(eng::FieldReader& fields) override;

    static PPTextureManage* getInstance();

    // Loads every sprite of the atlas into the cache unless it is there.
    void LoadAtlasSprite(const std::string& atlasPath) override;
    // The named sprite of the atlas, loading the atlas first if needed;
    // nullptr (and a warning) when the atlas has no such sprite.
    const eng::Sprite* LoadAtlasSprite(const std::string& atlasPath, const std::string& name);
    void DeleteAtlas(const std::string& atlasPath);
    // From the cache only.
    const eng::Sprite* FindSpriteFormBuffer(const std::string& atlasPath,
                                            const std::string& name) const;
    bool isCached(const std::string& atlasPath) const { return m_pAtlasDic.count(atlasPath) > 0; }

    // The shipped atlas a path names.
    static std::string atlasNameOf(std::string_view atlasPath);

    std::vector<std::string> preLoadsImgAtlas;

    static inline eng::GameObject* m_pMainObject = nullptr;
    static inline PPTextureManage* m_pContainer = nullptr;

    struct CachedAtlas {
        // Keeps the sprites below alive whatever the engine's own cache does.
        std::shared_ptr<eng::SpriteAtlas> atlas;
        std::vector<const eng::Sprite*> sprites;
    };
    std::map<std::string, CachedAtlas, std::less<>> m_pAtlasDic;

private:
    static const eng::Sprite* findIn(const CachedAtlas& entry, std::string_view name);
    void unregister();
};

} // namespace CommonWorkFlow
