#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundContent.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "ui/framework/SoundSFX.h"
#include "ui/lobby/SceneLobby.h"

namespace game {
namespace {

enum class Role { Effect, Jingle, Loop, Music };

struct Range {
  double shortest;
  double longest;
};

// What a clip is for decides how long it may run: a board sound must be over before the next
// move, a jingle before the next screen, a loop or a music track long enough not to nag.
Range RangeOf(Role role) {
  switch (role) {
    case Role::Effect:
      return {0.03, 1.0};
    case Role::Jingle:
      return {0.5, 3.0};
    case Role::Loop:
      return {0.25, 4.0};
    case Role::Music:
      return {4.0, 40.0};
  }
  return {};
}

struct Clip {
  std::string name;
  Role role;
};

// Played looping: the count-up, the rainbow bomb's and the rolling candy bombs' hum, the
// end-of-level bonus.
const std::set<std::string, std::less<>> LOOPED{"QZ_ingame_sfx_count_loop", "QZ_ingame_sfx_15_loop",
                                                "QZ_ingame_sfx_22_loop", "QZ_ingame_sfx_2222_loop",
                                                "QZ_ingame_bgm_SF_loop"};
// Jingles rather than board sounds: a level's start, its end-of-level bonus, its loss, the lucky slot.
const std::set<std::string, std::less<>> JINGLES{"QZ_ingame_bgm_mode_FE", "QZ_ingame_bgm_SF", "QZ_ingame_bgm_SF_end",
                                                 "QZ_ingame_bgm_gameover", "VQ_lobby_slot_lucky"};

std::vector<Clip> ShippedClips() {
  std::vector<Clip> clips;
  std::set<std::string> seen;
  for (const auto& [index, name] : SoundSFX::dicString()) {
    if (!seen.insert(name).second) continue;
    clips.push_back({name, LOOPED.count(name) ? Role::Loop : JINGLES.count(name) ? Role::Jingle : Role::Effect});
  }
  // The lobby's music and the level's (the game scene's connection "BGM").
  clips.push_back({SceneLobby::MUSIC, Role::Music});
  clips.push_back({"BGM", Role::Music});
  return clips;
}

// The samples of a 16-bit mono PCM WAV, empty when the bytes are not one.
std::vector<std::int16_t> MonoPcm(const std::vector<std::uint8_t>& b) {
  const auto le = [&b](std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return v;
  };
  std::vector<std::int16_t> out;
  bool pcm16Mono = false;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::uint32_t size = le(at + 4, 4);
    const std::string tag(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    if (tag == "fmt " && at + 24 <= b.size()) pcm16Mono = le(at + 8, 2) == 1 && le(at + 10, 2) == 1 && le(at + 22, 2) == 16;
    if (tag == "data" && pcm16Mono) {
      for (std::size_t i = at + 8; i + 1 < b.size() && i + 1 < at + 8 + size; i += 2) {
        out.push_back(static_cast<std::int16_t>(le(i, 2)));
      }
    }
    at += 8 + size + (size & 1u);
  }
  return out;
}

class ShippedSound : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SoundContent::ReleaseCache();
    previous = engine::SetLogSink([this](engine::LogLevel level, std::string_view m) {
      if (level >= engine::LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    engine::SetLogSink(previous);
    engine::SoundContent::ReleaseCache();
    engine::MainThreadQueue::Get().Clear();
  }
  engine::LogSink previous;
  std::vector<std::string> warnings;
};

TEST_F(ShippedSound, EveryClipHasAFileThatFitsItsRole) {
  for (const Clip& clip : ShippedClips()) {
    SCOPED_TRACE(clip.name);
    auto file = engine::SoundContent::Find(clip.name);
    ASSERT_TRUE(file.has_value()) << "no file in the content folder's sound/";
    auto seconds = engine::SoundContent::MeasureSeconds(file->bytes, file->format);
    ASSERT_TRUE(seconds.Ok()) << seconds.ErrorText();
    const Range range = RangeOf(clip.role);
    EXPECT_GE(*seconds, range.shortest);
    EXPECT_LE(*seconds, range.longest);
    if (clip.role != Role::Loop && clip.role != Role::Music) continue;
    // A loop joins its end to its start: that jump must be no larger than the clip's own steps.
    const std::vector<std::int16_t> pcm = MonoPcm(file->bytes);
    ASSERT_GT(pcm.size(), 2u) << "loops are 16-bit mono PCM";
    double steps = 0;
    for (std::size_t i = 1; i < pcm.size(); ++i) steps += std::abs(pcm[i] - pcm[i - 1]);
    const double meanStep = steps / static_cast<double>(pcm.size() - 1);
    EXPECT_LE(std::abs(pcm.back() - pcm.front()), std::max(300.0, 4 * meanStep)) << "the loop clicks where it joins";
  }
}

TEST_F(ShippedSound, EveryClipDecodesOnTheMixer) {
  auto made = engine::SdlMixerBackend::Create();
  ASSERT_TRUE(made.Ok()) << made.ErrorText();
  std::uint64_t voice = 0;
  for (const Clip& clip : ShippedClips()) {
    engine::VoiceRequest request;
    request.clip = clip.name;
    request.music = clip.role == Role::Music;
    EXPECT_TRUE((*made)->Start(++voice, request)) << clip.name;
    (*made)->Stop(voice);
  }
  // A file the mixer cannot decode is warned about and played as its placeholder tone.
  for (const std::string& w : warnings) ADD_FAILURE() << w;
}

}  // namespace
}  // namespace game
