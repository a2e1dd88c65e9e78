#pragma once

#include <cstdint>
#include <string>

#include "engine/codec/Json.h"

namespace game {

// The common fields of every reply. `originalJson` is no wire member: the raw reply text.
struct ResPacketBase {
  std::int32_t crypt_fail = 0;
  std::int32_t network_result = 0;
  std::int32_t order = 0;
  std::string originalJson;
};

// The common fields of a reply's payload.
struct PacketDataBase {
  static constexpr const char* ResultSuccess = "success";
  std::int32_t error = 0;
  std::string result;

  // Exact and case-sensitive; an absent result is an error.
  bool IsError() const { return result != ResultSuccess; }
};

}  // namespace game
