#include "board/model/MapDataHooks.h"

namespace game {

MapDataHooks& MapDataHooks::Get() {
  static MapDataHooks hooks;
  return hooks;
}

}  // namespace game
