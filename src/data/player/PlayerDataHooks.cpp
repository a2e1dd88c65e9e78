#include "data/player/PlayerDataHooks.h"

namespace game {

PlayerDataHooks& PlayerDataHooks::Get() {
  static PlayerDataHooks hooks;
  return hooks;
}

}  // namespace game
