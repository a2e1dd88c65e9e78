#pragma once

#include <functional>

#include "data/server/ResPacketAbTest.h"

namespace game {

// The A/B group request "check_abtest_user".
class NetRequestAbTest {
 public:
  // The callback gets the reply, or nullptr for an empty or unreadable one. An error reply whose
  // `crypt_fail` is below 1 calls nothing back; so does a request that fails or is never sent
  // (offline, or no accepted base address configured).
  using Callback = std::function<void(const ResPacketAbTest*)>;
  static void Request(Callback callback);

  static constexpr const char* SUB_URL = "check_abtest_user";
};

}  // namespace game
