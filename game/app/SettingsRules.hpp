#pragma once

// Tells the engine's settings import what the game's settings are: the type of every key the
// game reads, and the first-launch flags a file with progress is taken to have.
void registerSettingsRules();
