#pragma once
// The short sliding notice that diamonds are short.

#include "engine/scene/Component.h"

class NoEnoughTip : public eng::Component {
public:
    void OnShow(bool ignored);
    float TipTimer = 1.0f;
};
