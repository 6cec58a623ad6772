/*
 * Declares the one call that registers the settings panels' components.
 */
#pragma once
void registerSettingsComponents();
