#pragma once
// Registers the component types of the production lines with the component
// registry, by area: the moving parts and belts, the ice-cream machines, the
// line itself with its pools, the line panel and sale texts, and the
// factory view.

void registerMechanismComponents();
void registerCreamComponents();
void registerLineRowComponents();
void registerLinePanelComponents();
void registerFactoryViewComponents();

inline void registerLineComponents() {
    registerMechanismComponents();
    registerCreamComponents();
    registerLineRowComponents();
    registerLinePanelComponents();
    registerFactoryViewComponents();
}
