#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/Popup.h"

namespace engine {
class Animator;
class Slider;
class Text;
}  // namespace engine

namespace game {

class UserLocalPartyTime;

// Party time's info popup; its content is its template's.
class PopupEventPartyInfo : public Popup {};

// Party time's alert: the steps reached so far, the player's current step playing its open
// animation, and while the party has an end the time left, counted every second.
class PopupEventPartyTimeAlert : public Popup {
 public:
  static constexpr float COUNTDOWN_SECONDS = 1;
  static constexpr const char* OPEN_STATE = "UIPopupGameMessageStart";
  static constexpr const char* REMAIN_TEXT_KEY = "CONTINUOUS_CLEAR_EVENT_REMAIN_TIME";

  struct StepItem {
    int stepId = 0;
    engine::Ref<engine::Entity> objOpen;
    engine::Ref<engine::Entity> objClose;
    engine::Ref<engine::Animator> aniOpen;
    engine::Ref<engine::Entity> particalShield;
    engine::Ref<engine::Entity> particalExplosion;
  };

  engine::Ref<engine::Slider> slider;
  engine::Ref<engine::Text> txtLeftTime;
  engine::Ref<engine::Entity> objTimeLimit;
  std::vector<StepItem> listItems;
  bool isUnLimit = false;
  UserLocalPartyTime* userData = nullptr;

  void SetLimit();
  void SetTimeText();
  void SetGauge();
  void SetOpenGauge();
  bool IsCountingDown() const { return counting_; }

 protected:
  void OnStart() override;

 private:
  engine::Routine Countdown();
  bool counting_ = false;
};

}  // namespace game
