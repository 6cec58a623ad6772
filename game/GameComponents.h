#pragma once
// Registers every component type of the game by the name scene files use.
void registerGameComponents();
