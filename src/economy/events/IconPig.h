#pragma once

#include <array>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// The lobby's piggy-bank icon: an empty pig or a full one, with the coins it holds.
class IconPig : public engine::Component {
 public:
  // From this many coins on the full pig shows.
  static constexpr int FULL_COINS = 300;

  engine::Ref<engine::Text> _currentCoin;
  std::array<engine::Ref<engine::Entity>, 2> _goPig;

  void SetCoin();
  // Opens the piggy bank.
  void OnActivePopup();

 protected:
  void OnEnable() override;
};

}  // namespace game
