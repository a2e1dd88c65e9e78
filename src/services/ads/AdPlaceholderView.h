#pragma once

#include <functional>
#include <string>

#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

// The simulated service's full-screen test ad: a panel that says it is a test ad, a countdown and
// Close. A rewarded one grants its reward once, when the countdown ends; Close ends the ad at any
// time (before the end of a rewarded one, without its reward).
class AdPlaceholderView : public engine::Component {
 public:
  static constexpr const char* TITLE = "TEST AD";

  // Builds the view on its own overlay canvas.
  static AdPlaceholderView& Show(bool rewarded, float seconds, std::function<void()> onReward,
                                 std::function<void()> onClose);

  bool rewarded = false;
  float secondsLeft = 0;
  bool rewardGranted = false;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Button> closeButton;

  void Close();

 protected:
  void OnUpdate() override;

 private:
  std::function<void()> onReward_;
  std::function<void()> onClose_;
  bool closed_ = false;
};

}  // namespace game
