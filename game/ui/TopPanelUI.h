#pragma once
// The top bar: gold, diamonds, player level and its experience bar.

#include "engine/scene/Component.h"

class TopPanelUI : public eng::Component {};
