/*
 * Checks the generated tones and music that stand in for sound files: exact length, audible level
 * within range, quiet ends, and samples that depend only on the name and rate.
 */
#include "engine/audio/PlaceholderSound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

namespace engine {
namespace {

// Largest distance from zero in either direction; an empty clip gives 0.
float Peak(const PcmClip& c) {
  float p = 0;
  for (float v : c.samples) p = std::max(p, std::fabs(v));
  return p;
}

TEST(PlaceholderSound, ToneLastsItsLengthAtEveryRateAndStartsAndEndsSilent) {
  for (int rate : {8000, 22050, 44100, 48000}) {
    PcmClip tone = SynthesizeTone("chip_pop", rate);
    EXPECT_EQ(tone.sampleRate, rate);
    // The sample count is the length times the rate, rounded to the nearest whole sample, which is
    // why the length in seconds below may be off by up to one sample.
    EXPECT_EQ(tone.samples.size(), static_cast<std::size_t>(std::lround(PLACEHOLDER_TONE_SECONDS * rate))) << rate;
    EXPECT_NEAR(tone.Seconds(), PLACEHOLDER_TONE_SECONDS, 1.0 / rate);
    float peak = Peak(tone);
    EXPECT_GT(peak, 0.05f) << "audible";
    EXPECT_LE(peak, 1.0f);
    // Clicks come from jumping to or from a loud sample.
    EXPECT_LT(std::fabs(tone.samples.front()), 0.01f * peak);
    EXPECT_LT(std::fabs(tone.samples.back()), 0.01f * peak);
  }
}

TEST(PlaceholderSound, ToneIsTheSameForOneNameAndDiffersAcrossNames) {
  EXPECT_EQ(SynthesizeTone("line_clear", 44100).samples, SynthesizeTone("line_clear", 44100).samples);
  EXPECT_EQ(PlaceholderToneFrequency("line_clear"), PlaceholderToneFrequency("line_clear"));
  std::set<float> pitches;
  for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "chip_pop", "bomb", "win", "lose"}) {
    float hz = PlaceholderToneFrequency(name);
    EXPECT_GE(hz, 200.0f) << name;
    EXPECT_LE(hz, 2000.0f) << name;
    pitches.insert(hz);
  }
  // Names may share a pitch; twelve of them need to give only four different ones.
  EXPECT_GE(pitches.size(), 4u) << "names should spread over the scale";
  EXPECT_NE(SynthesizeTone("a", 44100).samples, SynthesizeTone(std::string("b"), 44100).samples);
}

TEST(PlaceholderSound, ArpeggioLastsItsLengthAndLoopsWithoutAClick) {
  PcmClip music = SynthesizeArpeggio("BGM", 44100);
  EXPECT_NEAR(music.Seconds(), PLACEHOLDER_MUSIC_SECONDS, 1e-6);
  EXPECT_GT(Peak(music), 0.05f);
  EXPECT_LE(Peak(music), 1.0f);
  EXPECT_LT(std::fabs(music.samples.back()), 0.01f);
  EXPECT_EQ(music.samples, SynthesizeArpeggio("BGM", 44100).samples);
  EXPECT_NE(music.samples, SynthesizeArpeggio("Lobby", 44100).samples);
}

}  // namespace
}  // namespace engine
