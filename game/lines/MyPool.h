#pragma once
// Named pools of line items: material items, pieces, pest items and the
// ice-cream animation objects. Each pool loads its template once; objects
// given back are paused, their bodies switched off, and parked far outside
// the view at (10000, curCout x 100), where nothing touches them and the
// solver does not see them.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Mechanism;

class MyPool : public eng::Component {
public:
    static MyPool* getInst() { return instance; }

    // A world that goes at once takes its objects without OnDestroy: the
    // pool unregisters here too.
    ~MyPool() override;
    void Awake() override;
    void OnDestroy() override;

    // Template "Prefabs/cream/" + pbName. Registering a known name does nothing.
    void createPoolPrefab(const std::string& pbName, int id, bool outItem);
    // Template "Prefabs/cream/" + preName under the name pbName.
    void createCreamPoolPrefab(const std::string& preName, const std::string& pbName);
    // Template "Prefabs/Animation/cream/" + pbName.
    void createCreamAniPoolPrefab(const std::string& pbName);
    bool hasPool(std::string_view name) const;

    // An idle object of the pool (when its first idle one is not running) or
    // a new copy, under parentTr. nullptr, logged, for an unknown pool or a
    // template that does not build: the caller skips the item.
    Mechanism* getPoolItem(const std::string& name, eng::GameObject* parentTr);
    void addPoolItem(const std::string& itemName, Mechanism& mc, bool isText = false);
    // A new copy of the template of pool name, never recycled.
    eng::GameObject* getNewCreamAni(const std::string& name, eng::GameObject* parent = nullptr);

    // Counts for the conservation checks and the benchmarks.
    int tototalMechanicsCount = 0;
    std::size_t idleCount(std::string_view name) const;
    std::size_t createdCount(std::string_view name) const;

private:
    struct Pool {
        std::string templatePath;
        std::vector<eng::Handle<Mechanism>> idle;
        std::size_t created = 0;
        bool broken = false; // its template is missing or does not build (said once)
    };
    void registerPool(const std::string& name, std::string templatePath);
    static inline MyPool* instance = nullptr;
    std::map<std::string, Pool, std::less<>> pools;
};
