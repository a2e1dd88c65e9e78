#include "services/device/ZN_main.h"

namespace game {

ZN_main& ZN_main::instance() {
  static ZN_main client;
  return client;
}

}  // namespace game
