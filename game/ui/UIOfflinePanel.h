#pragma once
// The offline-earnings dialog.

#include "engine/scene/Component.h"

class UIOfflinePanel : public eng::Component {
public:
    void OnShow(int seconds);
};
