#pragma once
// Registers the shop screen's components with the engine.
void registerShopScreenComponents();
