/*
 * Gives each request its address and key, and turns a stored reply body into JSON. Either setter
 * stores the body and at once runs the virtual UnPack, which in WebCommand<T> comes back to
 * ReadReplyJson. IsRetComressed has to be right before the reply is set, as it picks the buffer
 * that is read.
 */
#include "data/server/WebCommand.h"

#include "data/server/NetworkManager.h"
#include "engine/codec/Gzip.h"

namespace game {

WebCommandBase& WebCommandBase::MakeParam(std::string url) {
  URL = std::move(url);
  MakeKey();
  return *this;
}

void WebCommandBase::MakeKey() {
  // The increment and the copy stay under one lock; otherwise two threads could take the same key.
  std::lock_guard lock(GenKeyLock);
  ++GenKey;
  CommandKey = GenKey;
}

void WebCommandBase::SetResponseStringData(std::string text) {
  ResponseStringData = std::move(text);
  UnPack(IsRetComressed);
}

void WebCommandBase::SetResponseByteData(engine::codec::Bytes bytes) {
  ResponseByteData = std::move(bytes);
  UnPack(IsRetComressed);
}

std::optional<engine::Json> WebCommandBase::ReadReplyJson(bool compressed) {
  if (compressed) {
    if (ResponseByteData.empty() || ResponseByteData.size() > MAX_REPLY_BYTES) return std::nullopt;
    auto inflated = engine::codec::GzipInflate(ResponseByteData, MAX_INFLATED_REPLY_BYTES);
    if (!inflated) return std::nullopt;
    ResponseStringData = engine::codec::AsString(*inflated);
  }
  if (ResponseStringData.empty() || ResponseStringData.size() > MAX_REPLY_BYTES) return std::nullopt;
  auto parsed = engine::codec::ParseJson(ResponseStringData);
  // A valid array or bare value is refused too, and the callback then gets nullptr.
  if (!parsed || !parsed->is_object()) return std::nullopt;
  return std::move(*parsed);
}

std::string WebCommandAddresses::URL() { return NetworkManager::Instance().URL; }
std::string WebCommandAddresses::MapToolURL() { return NetworkManager::Instance().MapToolURL; }
std::string WebCommandAddresses::PacketKey() { return NetworkManager::Instance().GetPacketKey(); }

}  // namespace game
