#pragma once
// Sets up the shop or its award tip for the preview tool, which shows
// templates without the game state. Only the preview templates
// (Prefabs/Preview) use it.
//
// Fields (shop): "tab" 0..2 to bring to the front, "bonusCooldown" seconds
// left on the free gift box, "videoReady"; the rows come from a sample
// catalogue with long prices. Fields (award tip): "pestObj",
// "awardPestCount", "awardMoneyCount", "awardProfitCount".

#include "engine/scene/Component.h"

#include <array>

class ShopPreview : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Start() override;
    void OnDestroy() override;

    int tab = 0;
    int bonusCooldown = 0;
    bool videoReady = true;
    std::array<int, 3> pestObj{-1, -1, -1};
    std::array<int, 3> awardPestCount{0, 0, 0};
    float awardMoneyCount = 0.0f;
    float awardProfitCount = 0.0f;
};
