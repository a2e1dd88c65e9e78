#include "data/server/ResPacketAbTest.h"

namespace game {

std::optional<ResPacketAbTest> ResPacketAbTest::FromText(std::string_view text) {
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const engine::Json& j = *parsed;
  ResPacketAbTest reply;
  engine::codec::ReadField(j, "crypt_fail", reply.crypt_fail);
  engine::codec::ReadField(j, "network_result", reply.network_result);
  engine::codec::ReadField(j, "order", reply.order);
  auto payload = j.find("m_ABTEST_INFO");
  if (payload != j.end() && payload->is_object()) {
    PackageDataUserABTest info;
    FromJson(*payload, info);
    reply.m_ABTEST_INFO = std::move(info);
  }
  reply.originalJson = std::string(text);
  return reply;
}

}  // namespace game
