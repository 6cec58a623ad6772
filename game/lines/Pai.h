#pragma once
// A row of rebirth plates: plate k (1-based) shows that a line was reborn k
// times. Only one plate shows at a time; 0 hides them all.
//
// Template field: "pais": [paths of the plates, plate 1 first]; without it
// the children "1", "2", "3" are the plates.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

#include <string>
#include <vector>

class Pai : public eng::Component {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;

    void initUI(int index);
    // The plate shown, 0 for none.
    int shown() const;

    std::vector<eng::ObjectRef<eng::GameObject>> pais;

private:
    void collect();
};
