#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/server/PacketBase.h"
#include "engine/codec/Json.h"

namespace game {

struct PacketDataABTestInfo {
  std::int32_t uid = 0;
  std::int32_t abtest_on = 0;
  std::string abtest_name;
  std::string abtest_type;
};
ENGINE_RECORD(PacketDataABTestInfo, uid, abtest_on, abtest_name, abtest_type)

struct PackageDataUserABTest : PacketDataBase {
  PacketDataABTestInfo abtest_info;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, PackageDataUserABTest& r) {
  ReadPacketDataBase(j, r);
  engine::codec::ReadField(j, "abtest_info", r.abtest_info);
}

// The reply of "check_abtest_user".
struct ResPacketAbTest : ResPacketBase, IPacketBaseError {
  // Absent when the reply carries no payload object.
  std::optional<PackageDataUserABTest> m_ABTEST_INFO;

  // A missing payload counts as an error.
  bool IsError() const override { return !m_ABTEST_INFO || m_ABTEST_INFO->IsError(); }

  // None when the text is not one JSON object.
  static std::optional<ResPacketAbTest> FromText(std::string_view text);
};
void FromJson(const engine::Json& j, ResPacketAbTest& r);

}  // namespace game
