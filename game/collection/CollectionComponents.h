#pragma once
// Registers the pest screen's components with the engine.
void registerCollectionComponents();
