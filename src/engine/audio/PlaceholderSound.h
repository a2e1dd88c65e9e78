#pragma once

#include <string_view>
#include <vector>

namespace engine {

// Sound used when a clip has no file, so every name plays something recognisable.
inline constexpr double PLACEHOLDER_TONE_SECONDS = 0.15;
inline constexpr int PLACEHOLDER_ARPEGGIO_NOTES = 16;
inline constexpr double PLACEHOLDER_NOTE_SECONDS = 0.2;
inline constexpr double PLACEHOLDER_MUSIC_SECONDS = PLACEHOLDER_ARPEGGIO_NOTES * PLACEHOLDER_NOTE_SECONDS;

// Mono samples in [-1, 1].
struct PcmClip {
  int sampleRate = 0;
  std::vector<float> samples;
  double Seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

// The tone's pitch for a clip name: a note of a pentatonic scale picked by a hash of the name,
// so neighbouring names sound different but never clash.
float PlaceholderToneFrequency(std::string_view clip);
// A short sine with a fast attack and a decay to silence, PLACEHOLDER_TONE_SECONDS long.
PcmClip SynthesizeTone(std::string_view clip, int sampleRate);
// A looping arpeggio, PLACEHOLDER_MUSIC_SECONDS long; every note fades to silence, so the loop
// point does not click.
PcmClip SynthesizeArpeggio(std::string_view connection, int sampleRate);
// The placeholder's length for an effect or a music clip.
inline double PlaceholderSeconds(bool music) { return music ? PLACEHOLDER_MUSIC_SECONDS : PLACEHOLDER_TONE_SECONDS; }

}  // namespace engine
