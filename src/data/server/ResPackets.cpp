/*
 * Holds the two codec functions too long for the header: the writer of the table-version reply and
 * the reader of the table download, which also notes which tables arrived.
 */
#include "data/server/ResPackets.h"

namespace game {

void ToJson(engine::Json& j, const ResPacketCheckTableVersion& r) {
  // An object passed in keeps its other members; any other value, such as a fresh null, is
  // replaced by an empty object.
  if (!j.is_object()) j = engine::Json::object();
  engine::codec::WriteField(j, "crypt_fail", r.crypt_fail);
  engine::codec::WriteField(j, "network_result", r.network_result);
  engine::codec::WriteField(j, "order", r.order);
  engine::codec::WriteField(j, "originalJson", r.originalJson);
  engine::codec::WriteField(j, "m_DATA_VERSION", r.m_DATA_VERSION);
}

void FromJson(const engine::Json& j, ResPacketLoadGameTable& r) {
  FromJson(j, static_cast<ResPacketBase&>(r));
  engine::codec::ReadField(j, "m_SPEC_COIN", r.m_SPEC_COIN);
  engine::codec::ReadField(j, "m_SPEC_GAME", r.m_SPEC_GAME);
  engine::codec::ReadField(j, "m_SPEC_MAP", r.m_SPEC_MAP);
  engine::codec::ReadField(j, "m_SPEC_OPTION", r.m_SPEC_OPTION);
  engine::codec::ReadField(j, "m_SPEC_EVENT", r.m_SPEC_EVENT);
  engine::codec::ReadField(j, "m_SPEC_EVENT_REWARD", r.m_SPEC_EVENT_REWARD);
  engine::codec::ReadField(j, "m_SPEC_COLLECT", r.m_SPEC_COLLECT);
  engine::codec::ReadField(j, "m_SPEC_DYNAMIC_SUC", r.m_SPEC_DYNAMIC_SUC);
  engine::codec::ReadField(j, "m_SPEC_DYNAMIC_TRY", r.m_SPEC_DYNAMIC_TRY);
  // Cleared first, so that a record read a second time does not keep names from the earlier reply.
  r.presentMembers.clear();
  for (const char* member : {"m_SPEC_COIN", "m_SPEC_GAME", "m_SPEC_MAP", "m_SPEC_OPTION", "m_SPEC_EVENT",
                             "m_SPEC_EVENT_REWARD", "m_SPEC_COLLECT", "m_SPEC_DYNAMIC_SUC", "m_SPEC_DYNAMIC_TRY"}) {
    auto it = j.find(member);
    // An empty array counts as present, null does not: {"m_SPEC_COIN": [], "m_SPEC_MAP": null}
    // puts only m_SPEC_COIN in the set.
    if (it != j.end() && it->is_array()) r.presentMembers.insert(member);
  }
}

}  // namespace game
