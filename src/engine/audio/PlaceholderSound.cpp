/*
 * Builds audio from a name alone: a hash of the name picks the notes, and AddNote mixes enveloped
 * sines into a zeroed buffer. A tone is one note over the whole buffer, an arpeggio a row of equal
 * notes laid end to end. Nothing random is involved, so a name keeps its sound from run to run.
 */
#include "engine/audio/PlaceholderSound.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr double BASE_HZ = 220.0;  // A3
constexpr std::array<int, 5> PENTATONIC = {0, 2, 4, 7, 9};
constexpr int TONE_OCTAVES = 3;

std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : name) {
    // The cast keeps a negative char from being sign-extended, so the hash does not depend on
    // whether char is signed.
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

// Twelve semitones double the frequency: -12 gives 110 Hz, 0 gives 220 Hz and 12 gives 440 Hz.
double SemitonesToHz(int semitones) { return BASE_HZ * std::pow(2.0, semitones / 12.0); }

std::size_t SampleCount(double seconds, int sampleRate) {
  return static_cast<std::size_t>(std::lround(seconds * sampleRate));
}

// Writes one enveloped sine note into out[begin, begin + count).
void AddNote(std::vector<float>& out, std::size_t begin, std::size_t count, double hz, int sampleRate, double gain) {
  // A few milliseconds of attack avoid the click of a sine starting at full level.
  const double attack = 0.005 * sampleRate;
  for (std::size_t i = 0; i < count && begin + i < out.size(); ++i) {
    double t = static_cast<double>(i);
    // Falls from 1 to 1/count; squared below, it brings the note close to silence at its last
    // sample.
    double left = static_cast<double>(count - i) / static_cast<double>(count);
    double env = std::min(1.0, t / attack) * left * left;
    out[begin + i] += static_cast<float>(gain * env * std::sin(TWO_PI * hz * t / sampleRate));
  }
}

}  // namespace

float PlaceholderToneFrequency(std::string_view clip) {
  std::uint32_t h = NameHash(clip);
  // One of 15 steps: step 7 is octave 1, degree 2, so 12 + 4 = 16 semitones, about 554 Hz.
  int step = static_cast<int>(h % (PENTATONIC.size() * TONE_OCTAVES));
  int semitones = 12 * (step / static_cast<int>(PENTATONIC.size())) +
                  PENTATONIC[static_cast<std::size_t>(step) % PENTATONIC.size()];
  return static_cast<float>(SemitonesToHz(semitones));
}

PcmClip SynthesizeTone(std::string_view clip, int sampleRate) {
  PcmClip pcm;
  if (sampleRate <= 0) return pcm;
  pcm.sampleRate = sampleRate;
  std::size_t n = SampleCount(PLACEHOLDER_TONE_SECONDS, sampleRate);
  pcm.samples.assign(n, 0.0f);
  AddNote(pcm.samples, 0, n, PlaceholderToneFrequency(clip), sampleRate, 0.35);
  return pcm;
}

PcmClip SynthesizeArpeggio(std::string_view connection, int sampleRate) {
  PcmClip pcm;
  if (sampleRate <= 0) return pcm;
  pcm.sampleRate = sampleRate;
  std::uint32_t h = NameHash(connection);
  // The remainder is taken unsigned, so the root stays within -12 to -1 semitones, the octave
  // below BASE_HZ.
  int root = static_cast<int>(h % 12u) - 12;
  bool minor = ((h >> 8) & 1u) != 0;
  int third = minor ? 3 : 4;
  // Up and down a broken chord, twice with the second pass an octave higher.
  const std::array<int, 8> shape = {0, third, 7, 12, 7, third, 0, -5};
  std::size_t noteLen = SampleCount(PLACEHOLDER_NOTE_SECONDS, sampleRate);
  // Sized from the rounded note length, so the last note ends exactly at the buffer's end.
  pcm.samples.assign(noteLen * PLACEHOLDER_ARPEGGIO_NOTES, 0.0f);
  for (int i = 0; i < PLACEHOLDER_ARPEGGIO_NOTES; ++i) {
    auto k = static_cast<std::size_t>(i);
    int octave = i < PLACEHOLDER_ARPEGGIO_NOTES / 2 ? 0 : 12;
    double hz = SemitonesToHz(root + octave + shape[k % shape.size()]);
    AddNote(pcm.samples, k * noteLen, noteLen, hz, sampleRate, 0.2);
  }
  return pcm;
}

}  // namespace engine
