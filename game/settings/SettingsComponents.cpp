/*
 * Registers the five component classes of the settings panels with the engine's registry, each
 * under a string that matches its class name exactly.
 */
#include "game/settings/SettingsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/settings/SecretUI.h"
#include "game/settings/SetUI.h"
#include "game/settings/UIEvaluatePanel.h"

void registerSettingsComponents() {
    using eng::ComponentRegistry;
    ComponentRegistry::add<SetUI>("SetUI");
    ComponentRegistry::add<SecretUI>("SecretUI");
    ComponentRegistry::add<SecretBtn>("SecretBtn");
    ComponentRegistry::add<UIEvaluatePanel>("UIEvaluatePanel");
    ComponentRegistry::add<UIEvaluateStarsButton>("UIEvaluateStarsButton");
}
