#pragma once

#include <array>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The starter pack's lobby icon; the lobby's 0.1 s routine feeds it the time left.
class UIIconStarterPack : public engine::Component {
 public:
  engine::Ref<engine::Text> txtremainTime;

  void Active(double remainTime);
  void Active();
  void DeActive();
};

// The live-ops sale's lobby icon with the sale's time left.
class IconSaleEvent : public engine::Component {
 public:
  engine::Ref<engine::Text> _txtRemainTime;

  void OnClickSalePopup();

 protected:
  void OnUpdate() override;
};

// The ad-free pack's lobby icon: the time left while the period runs, the offer once it is over;
// an ended period gives the player the banner back.
class IconAdFreePack : public engine::Component {
 public:
  engine::Ref<engine::Text> _txtAdRemainTimer;
  // [0] the offer, [1] the running period.
  std::array<engine::Ref<engine::Entity>, 2> _adText;
  std::string _oldTimer;
  std::string _currentTimer;

  void OnActivePopup();

 protected:
  void OnUpdate() override;
};

}  // namespace game
