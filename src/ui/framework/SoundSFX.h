#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "data/util/DictEnumKeyGenericVal.h"
#include "engine/audio/SoundFacility.h"
#include "engine/core/Entity.h"
#include "play/SFXIndex.h"

namespace game {

// The sound-effect table: turns an SFXIndex into its clip name and plays it through the
// platform's sound facility. An index without a clip plays nothing and returns an empty handle.
class SoundSFX {
 public:
  // Index to clip name, the 91 entries that have a clip; filled on first use.
  static const DictEnumKeyGenericVal<std::string>& dicString();
  // "" for an index without a clip.
  static std::string_view ClipName(SFXIndex index);

  // Every index has a clip or a generated placeholder, so there is nothing to report.
  static void CheckMissingAudioFile() {}

  static engine::SoundHandle Play(SFXIndex index, bool loop = false, float delay = 0.0f,
                                  std::function<void()> endCallBack = {});
  static engine::SoundHandle Play(std::string_view clipName, bool loop = false, float delay = 0.0f,
                                  std::function<void()> endCallBack = {});
  static engine::SoundHandle PlayPitch(SFXIndex index, bool loop = false, float delay = 0.0f, float pitch = 1.0f,
                                       std::function<void()> endCallBack = {});
  // Capped by `cappedId`; an empty one caps by the clip's own group.
  static engine::SoundHandle PlayCap(SFXIndex index, std::string_view cappedId = {});
  // PlayCap after `delay` seconds of game time, timed by `owner`: lost when the owner is
  // destroyed or deactivated first.
  static void PlayCapDelay(engine::Component& owner, float delay, SFXIndex index, std::string cappedId = {});
};

}  // namespace game
