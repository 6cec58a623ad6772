#pragma once
// Registers the main screen's component types with the engine.
void registerScreenComponents();
