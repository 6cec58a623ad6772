#pragma once
// Registers the platform bridge's component types with the engine.
void registerPlatformComponents();
