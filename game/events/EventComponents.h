#pragma once
// Registers the event bar, the buff tiles, the event tip dialog and the
// dashboard with the engine.
void registerEventComponents();
