#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "data/server/PacketBase.h"
#include "engine/codec/Bytes.h"
#include "engine/codec/Json.h"
#include "engine/core/Object.h"

namespace game {

// A reply is read only up to these sizes: a broken or hostile server must not exhaust memory,
// and the largest real reply (every table at once) is a few MB.
inline constexpr std::size_t MAX_REPLY_BYTES = std::size_t{32} << 20;
inline constexpr std::size_t MAX_INFLATED_REPLY_BYTES = std::size_t{64} << 20;

// Which commands the level editor writes with; they are refused outside the editor scene.
enum class CommandAccess { Player, EditorWrite };

// One request and its reply. Owned by the manager's waiting routine until the reply is handled.
class WebCommandBase {
 public:
  virtual ~WebCommandBase() = default;

  std::int32_t CommandKey = -1;
  // Spelled so: the reply body is gzip-compressed bytes rather than text.
  bool IsRetComressed = false;
  std::shared_ptr<const ReqPacketBase> reqBase;
  bool requestBodyJson = false;
  // Unset when writing the request record failed.
  std::optional<std::string> RequestString;
  engine::codec::Bytes ResponseByteData;
  std::string ResponseStringData;
  std::string URL;

  bool tryRetry = false;
  bool ignoreNetworkOrder = false;
  CommandAccess access = CommandAccess::Player;

  static inline std::int32_t GenKey = 0;
  static inline std::mutex GenKeyLock;

  virtual void Pack() {}
  virtual void UnPack(bool /*compressed*/) {}
  virtual void Complete() {}

  WebCommandBase& MakeParam(std::string url);
  void MakeKey();
  // Only recorded: no request or reply body is ever enciphered.
  void AES128(std::string key) { packetKey_ = std::move(key); }
  void SetResponseStringData(std::string text);
  void SetResponseByteData(engine::codec::Bytes bytes);

 protected:
  // The reply text as one JSON object, within the size and depth limits; none otherwise. A gzip
  // reply is inflated first (with a cap) and its text kept in ResponseStringData.
  std::optional<engine::Json> ReadReplyJson(bool compressed);

 private:
  std::string packetKey_;
};

// The command for reply type T. The callback gets the reply, or nullptr when the reply was empty
// or unreadable.
template <class T>
class WebCommand : public WebCommandBase {
 public:
  using NetReqCompleteHandler = std::function<void(const T*)>;
  using Ptr = std::shared_ptr<WebCommand<T>>;

  NetReqCompleteHandler OnComplete;
  std::shared_ptr<const ReqPacketBase> req;
  std::optional<T> res;
  std::string SubUrl;

  // Form body; the reply is compressed when the record's `zip` is 1.
  static Ptr MakeForm(std::string path, std::shared_ptr<const ReqPacketBase> request, NetReqCompleteHandler callback,
                      bool testMapTool, bool retry, bool ignoreOrder);
  // JSON body; never a compressed reply.
  static Ptr MakeCommand(std::string path, std::shared_ptr<const ReqPacketBase> request,
                         NetReqCompleteHandler callback, bool retry);
  // Form body to the editor's address with "?is_mobile=m"; never a compressed reply.
  static Ptr MakeFormForMapTool(std::string path, std::shared_ptr<const ReqPacketBase> request,
                                NetReqCompleteHandler callback, bool retry);

  // A callback bound to an object that is destroyed before the reply arrives is not called.
  void BindCallbackTo(engine::Object* owner) {
    owner_ = engine::Ref<engine::Object>(owner);
    bound_ = owner != nullptr;
  }

  void Pack() override {
    reqBase = req;
    if (!req) return;
    engine::Json j = req->ToJson();
    RequestString = engine::codec::DumpJson(j);
  }

  void UnPack(bool compressed) override {
    res.reset();
    std::optional<engine::Json> j = ReadReplyJson(compressed);
    if (!j) return;
    T record{};
    FromJson(*j, record);
    record.originalJson = ResponseStringData;
    res = std::move(record);
  }

  void Complete() override {
    if (!OnComplete) return;
    if (bound_ && !owner_) return;
    if (res) {
      if constexpr (std::derived_from<T, IPacketBaseError>) {
        if (res->IsError() && res->crypt_fail < 1) return;
      }
      OnComplete(&*res);
    } else {
      OnComplete(nullptr);
    }
  }

 private:
  static Ptr Make(std::string path, std::shared_ptr<const ReqPacketBase> request, NetReqCompleteHandler callback);

  engine::Ref<engine::Object> owner_;
  bool bound_ = false;
};

// The base addresses the factories use; the manager's, kept here so the factories need no more.
struct WebCommandAddresses {
  static std::string URL();
  static std::string MapToolURL();
  static std::string PacketKey();
};

template <class T>
typename WebCommand<T>::Ptr WebCommand<T>::Make(std::string path, std::shared_ptr<const ReqPacketBase> request,
                                                NetReqCompleteHandler callback) {
  auto cmd = std::make_shared<WebCommand<T>>();
  cmd->SubUrl = std::move(path);
  cmd->OnComplete = std::move(callback);
  cmd->req = std::move(request);
  cmd->AES128(WebCommandAddresses::PacketKey());
  return cmd;
}

template <class T>
typename WebCommand<T>::Ptr WebCommand<T>::MakeForm(std::string path, std::shared_ptr<const ReqPacketBase> request,
                                                    NetReqCompleteHandler callback, bool testMapTool, bool retry,
                                                    bool ignoreOrder) {
  Ptr cmd = Make(std::move(path), std::move(request), std::move(callback));
  cmd->requestBodyJson = false;
  cmd->tryRetry = retry;
  cmd->ignoreNetworkOrder = ignoreOrder;
  cmd->IsRetComressed = cmd->req && cmd->req->zip == 1;
  const std::string base = testMapTool ? WebCommandAddresses::MapToolURL() : WebCommandAddresses::URL();
  cmd->MakeParam(base + cmd->SubUrl);
  return cmd;
}

template <class T>
typename WebCommand<T>::Ptr WebCommand<T>::MakeCommand(std::string path, std::shared_ptr<const ReqPacketBase> request,
                                                       NetReqCompleteHandler callback, bool retry) {
  Ptr cmd = Make(std::move(path), std::move(request), std::move(callback));
  cmd->requestBodyJson = true;
  cmd->tryRetry = retry;
  cmd->MakeParam(WebCommandAddresses::URL() + cmd->SubUrl);
  return cmd;
}

template <class T>
typename WebCommand<T>::Ptr WebCommand<T>::MakeFormForMapTool(std::string path,
                                                              std::shared_ptr<const ReqPacketBase> request,
                                                              NetReqCompleteHandler callback, bool retry) {
  Ptr cmd = Make(std::move(path), std::move(request), std::move(callback));
  cmd->requestBodyJson = false;
  cmd->tryRetry = retry;
  cmd->MakeParam(WebCommandAddresses::MapToolURL() + cmd->SubUrl + "?is_mobile=m");
  return cmd;
}

}  // namespace game
