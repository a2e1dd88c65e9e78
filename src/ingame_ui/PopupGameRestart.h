#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/scene/Templates.h"
#include "ui/framework/Popup.h"

namespace engine {
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace game {

class PartyTimeGauge;

// The popup after a level was given up: "LEVEL N", the goals still open and the ten-level box
// progress of the current level; Retry replays the level, Close (and the back key) goes to the
// lobby. It is opened without callbacks; its buttons act themselves.
class PopupGameRestart : public Popup {
 public:
  static constexpr int HARD_BACKGROUND = 1;
  static constexpr float PartyTimeObjectY = 500;

  engine::Ref<engine::RectTransform> rectViewMain;
  engine::Ref<PartyTimeGauge> _partyGauge;
  engine::Ref<engine::Text> TextLevel;
  engine::Ref<engine::Transform> TargetList;
  engine::TemplateBuilder PrefabCollect;
  engine::Ref<engine::Slider> _sldBox;
  engine::Ref<engine::Text> txtReward;
  std::vector<engine::Ref<engine::Entity>> _objHard;

  void OnClickRetry();
  void OnEventOK() override { OnClickRetry(); }
  void OnEventNegative() override { OnEventClose(); }
  void OnEventClose() override;

 protected:
  void OnStart() override;
};

}  // namespace game
