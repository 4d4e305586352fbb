#pragma once

#include <vector>

#include "tools/assetpack/Manifest.h"

namespace assetpack {

inline constexpr int SAMPLE_RATE = 44100;

// Mono samples in -1..1 of exactly the listed length, soft and never silent. The shape follows the kind:
// voice-overs babble in gliding syllables, music is a chord loop whose end joins its start, effects are
// chimes, clicks or swooshes (from the style, else from the name). Seeded from the path, so deterministic.
std::vector<float> synthesizeSound(const SoundEntry& desc, int sampleRate = SAMPLE_RATE);

// The beats of a music loop of this length: whole bars of four, near the given tempo.
int loopBeats(double seconds, double beatsPerMinute = 96.0);

}  // namespace assetpack
