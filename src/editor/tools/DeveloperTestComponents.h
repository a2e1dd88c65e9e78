#pragma once

#include <array>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Font.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

// The trial components of the development scenes; a release build has none of them.
#if CHIPFALL_DEVELOPER_BUILD

// Drives animators from the number keys, to try their states by hand.
class TestAnimator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Animator>> testAnimators;

 protected:
  void OnUpdate() override;
};

// Switches a label between two fonts from the number keys.
class TestPerformance : public engine::Component {
 public:
  engine::Ref<engine::Text> testLabel;
  std::array<engine::FontPtr, 2> test{};

 protected:
  void OnUpdate() override;
};

// Runs the sound table's missing-file check when it starts.
class CheckMissingAudio : public engine::Component {
 protected:
  void OnStart() override;
};

// Placed in development scenes; they do nothing.
class CheckPoolData : public engine::Component {};
class AVVideoTest : public engine::Component {};
class SaveLocalTable : public engine::Component {};
class AVITutorialMain : public MonoSingleton<AVITutorialMain> {};
class BranchTest {};

#endif  // CHIPFALL_DEVELOPER_BUILD

}  // namespace game
