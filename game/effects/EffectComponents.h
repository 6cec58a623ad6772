#pragma once
// Registers the camera and mesh effects with the engine.
void registerEffectComponents();
