#pragma once

#include <functional>
#include <vector>

#include "engine/audio/SoundFacility.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace game {

// The turn of a reward wheel of eight segments and its pointer, the same for the season wheels
// and the daily spin: a fast second of whole turns with the pointer rocking and the loop sound,
// then a slowing turn that stops with segment k (at k x 45 degrees) under the pointer.
class SpinWheel : public engine::Component {
 public:
  static constexpr int SEGMENTS = 8;
  static constexpr float SEGMENT_DEGREES = 45;
  static constexpr float FAST_DEGREES = 2880;
  static constexpr float FAST_SECONDS = 1;
  static constexpr float START_DELAY = 0.01f;
  static constexpr float POINTER_DEGREES = 36;
  static constexpr int FAST_POINTER_ROCKS = 64;
  static constexpr float FAST_POINTER_SECONDS = 0.015625f;
  static constexpr float POINTER_TICK_SECONDS = 0.0625f;
  static constexpr const char* CLIP_LOOP = "QZ_Lobby_wheel_loop";
  static constexpr const char* CLIP_END = "QZ_Lobby_wheel_end";

  engine::Ref<engine::Transform> wheel;
  engine::Ref<engine::Transform> pointer;
  engine::SoundHandle loopSound;

  // The segment whose running total of weights first exceeds r (0 <= r < the sum); -1 when no
  // segment has weight.
  static int PickSegment(const std::vector<int>& weights, int r);
  // A draw from the game's random generator: r uniform in 0 to sum - 1.
  static int DrawSegment(const std::vector<int>& weights);

  // Starts the turn. `pick` gives the segment when the fast phase ends; `stopped` runs when the
  // wheel has come to rest. Neither runs once the wheel or the pointer is gone.
  void Spin(float duration, int numOfRotation, std::function<int()> pick, std::function<void(int)> stopped);
  bool IsSpinning() const { return spinning_; }

 protected:
  void OnDestroy() override;

 private:
  void Stop(float duration, int numOfRotation, int segment, std::function<void(int)> stopped);
  void KillTweens();
  bool spinning_ = false;
};

}  // namespace game
