#pragma once
// Registers the line level-up and unlock panels with the engine.
void registerUpgradeComponents();
