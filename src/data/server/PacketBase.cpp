/*
 * Fills a request's common fields as the record is made and turns the record into a JSON object
 * through the virtual WriteJson, so a derived record's own members are included.
 */
#include "data/server/PacketBase.h"

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"

namespace game {

ReqPacketBase::ReqPacketBase()
    : device(NetCommonData::GetStoreMarket()),
      device_id(PlayerDataManager::GetDeviceID()),
      userversion(std::to_string(NetCommonData::AppVersionNumber)) {
  PlayerDataHooks& hooks = PlayerDataHooks::Get();
  // The hook may be unset; the token is then an empty text, not an absent one, so it is written as
  // "" and not as null.
  access_token = hooks.accessToken ? hooks.accessToken() : std::string();
}

void ReqPacketBase::WriteJson(engine::Json& j) const {
  GAME_PACKET_WRITE(device, device_id, userversion, signed_key, ab_test_on, ab_test_name, ab_test_type, access_token,
                    order, zip)
}

engine::Json ReqPacketBase::ToJson() const {
  engine::Json j = engine::Json::object();
  WriteJson(j);
  return j;
}

std::string NetCommonData::GetStoreMarket(std::int32_t market) {
  switch (market) {
    case 2: return "ios";
    case 3: return "amazon";
    case 4: return "onestore";
    case 5: return "f";
    // Market 1, the initial storeMarket, has no case of its own and ends here, as do 0 and numbers
    // above 5.
    default: return "android";
  }
}

}  // namespace game
