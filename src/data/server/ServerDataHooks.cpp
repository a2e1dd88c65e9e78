#include "data/server/ServerDataHooks.h"

namespace game {

ServerDataHooks& ServerDataHooks::Get() {
  static ServerDataHooks hooks;
  return hooks;
}

}  // namespace game
