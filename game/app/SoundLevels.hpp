#pragma once

// The volumes the game plays at: what the menu's music and voice switches set (the music 0.1
// or silent, the effects 1.0 or 0.00001), scaled by the grown-ups' music and voice levels
// (AccessOptions, 100 % unless changed in the corner).
namespace SoundLevels {
float music();
float effects();
// Both volumes set on the audio engine now.
void apply();
} // namespace SoundLevels
