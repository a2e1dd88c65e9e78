#include "play/PlayHooks.h"

namespace game {

PlayHooks& PlayHooks::Get() {
  static PlayHooks hooks;
  return hooks;
}

}  // namespace game
