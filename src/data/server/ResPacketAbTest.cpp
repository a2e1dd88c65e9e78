/*
 * Turns the raw text of the A/B test reply into a record: the common fields, then the payload,
 * then the text itself.
 */
#include "data/server/ResPacketAbTest.h"

namespace game {

void FromJson(const engine::Json& j, ResPacketAbTest& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  auto payload = j.find("m_ABTEST_INFO");
  // A payload that is null or an array is skipped like a missing one, so a fresh record then
  // reports IsError.
  if (payload != j.end() && payload->is_object()) {
    PackageDataUserABTest info;
    FromJson(*payload, info);
    r.m_ABTEST_INFO = std::move(info);
  }
}

std::optional<ResPacketAbTest> ResPacketAbTest::FromText(std::string_view text) {
  auto parsed = engine::codec::ParseJson(text);
  if (!parsed || !parsed->is_object()) return std::nullopt;
  ResPacketAbTest reply;
  FromJson(*parsed, reply);
  reply.originalJson = std::string(text);
  return reply;
}

}  // namespace game
