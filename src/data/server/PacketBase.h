#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/codec/Json.h"

namespace game {

// Writers of request members. A text member without a value is written as null, so the form
// built from it leaves the member out.
namespace packet {
inline void Put(engine::Json& j, const char* key, const std::optional<std::string>& value) {
  j[key] = value ? engine::Json(*value) : engine::Json(nullptr);
}
template <class T>
void Put(engine::Json& j, const char* key, const T& value) {
  engine::codec::WriteField(j, key, value);
}
}  // namespace packet

}  // namespace game

// Writes the named members of `this` into `j`, in the order given (the wire order).
#define GAME_PACKET_PUT_ONE(field) ::game::packet::Put(j, #field, field);
#define GAME_PACKET_WRITE(...) NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(GAME_PACKET_PUT_ONE, __VA_ARGS__))

namespace game {

struct PacketBase {};

// The common fields of every request. The constructor fills the device, its id, the version and
// the access token at the moment the record is made.
struct ReqPacketBase : PacketBase {
  std::optional<std::string> device;
  std::optional<std::string> device_id;
  std::optional<std::string> userversion;
  // Never given a value, so never sent in a form.
  std::optional<std::string> signed_key;
  std::optional<std::string> ab_test_on;
  std::optional<std::string> ab_test_name;
  std::optional<std::string> ab_test_type;
  // "" when the player is not logged in: always sent, possibly empty.
  std::optional<std::string> access_token;
  std::int32_t order = 0;
  // 1 asks for a gzip-compressed reply.
  std::int32_t zip = 0;

  ReqPacketBase();
  virtual ~ReqPacketBase() = default;
  ReqPacketBase(const ReqPacketBase&) = default;
  ReqPacketBase& operator=(const ReqPacketBase&) = default;

  // Every member with its wire name, the common ones first.
  virtual void WriteJson(engine::Json& j) const;
  engine::Json ToJson() const;
};

// The common fields of every reply. `originalJson` is no wire member: the raw reply text.
struct ResPacketBase : PacketBase {
  std::int32_t crypt_fail = 0;
  std::int32_t network_result = 0;
  std::int32_t order = 0;
  std::string originalJson;
};
[[maybe_unused]] inline void FromJson(const engine::Json& j, ResPacketBase& r) {
  engine::codec::ReadField(j, "crypt_fail", r.crypt_fail);
  engine::codec::ReadField(j, "network_result", r.network_result);
  engine::codec::ReadField(j, "order", r.order);
}

// The rows of a reply's array; an entry that is not an object reads as a default row, so the
// row count stays the server's.
template <class Row>
std::vector<Row> ReadPacketRows(const std::vector<engine::Json>& rows) {
  std::vector<Row> out;
  out.reserve(rows.size());
  for (const engine::Json& j : rows) {
    Row row;
    if (j.is_object()) FromJson(j, row);
    out.push_back(std::move(row));
  }
  return out;
}

// The common fields of a reply's payload.
struct PacketDataBase {
  static constexpr const char* ResultSuccess = "success";
  std::int32_t error = 0;
  std::string result;

  // Exact and case-sensitive; an absent result is an error.
  bool IsError() const { return result != ResultSuccess; }
};
[[maybe_unused]] inline void ReadPacketDataBase(const engine::Json& j, PacketDataBase& r) {
  engine::codec::ReadField(j, "error", r.error);
  engine::codec::ReadField(j, "result", r.result);
}

// The error test of the replies that have one: an error reply reaches its callback only when its
// `crypt_fail` is 1 or more.
class IPacketBaseError {
 public:
  virtual ~IPacketBaseError() = default;
  virtual bool IsError() const = 0;
};

// The store market's name on the wire.
enum class StoreMarket : std::int32_t { Unknown = 0, GooglePlay = 1, AppStore = 2, AmazonStore = 3, OneStore = 4, Canvas = 5 };

struct NetCommonData {
  // The build's market (GooglePlay) and the configuration's `AppVersionNumber`; the start-up
  // loader sets the version once the configuration is read.
  static inline std::int32_t storeMarket = 1;
  static inline std::int32_t AppVersionNumber = 100000;

  static std::string GetStoreMarket(std::int32_t market);
  static std::string GetStoreMarket() { return GetStoreMarket(storeMarket); }
};

}  // namespace game
