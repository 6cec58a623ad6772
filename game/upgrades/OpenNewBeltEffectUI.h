#pragma once
// The short celebration of a newly opened line: its ice cream pops up over
// the factory, and the overlay removes itself 2.3 s later.
//
// Template fields: "creamImg" (path of the ice-cream image; default the
// child "creamImg"), "ani" (path of the animated group; default "ani").

#include "engine/scene/ObjectRef.h"
#include "game/ui/LinePanels.h"

#include <string>

namespace eng::ui {
class Image;
}

class OpenNewBeltEffectUI : public NewBeltEffect {
public:
    static constexpr float kLifetime = 2.3f;

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void init(int id) override;
    // The sprite of a line's ice cream ("engine/icecream_07"; the twenty
    // flavours repeat from line 21 on).
    static std::string creamSprite(int lineId);

    eng::ObjectRef<eng::ui::Image> creamImg;
    eng::ObjectRef<eng::GameObject> ani;
    int id = 0;

private:
    eng::Routine removeLater();
    void play();
};
