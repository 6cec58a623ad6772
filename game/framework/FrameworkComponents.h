#pragma once
// Registers the framework's components (windows, animation helpers, tween
// components, screen adaptation, the atlas cache) by the names scene files use.
void registerFrameworkComponents();
