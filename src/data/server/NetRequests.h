#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "data/server/NetworkManager.h"
#include "data/server/ReqPackets.h"
#include "data/server/ResPackets.h"
#include "data/server/WebCommand.h"

namespace game {

// Base of the request builders: each static builder fills its request record, wraps the caller's
// callback in one of its own, makes the command and pushes it. A callback gets the reply, or
// nullptr for an empty or unreadable one; offline or after a failure it never runs.
class NetRequestBase {
 public:
  template <class T>
  using Callback = std::function<void(const T*)>;

 protected:
  enum class Factory { Form, Json, MapTool };

  template <class T>
  static void Push(Factory factory, std::string path, std::shared_ptr<const ReqPacketBase> req, Callback<T> callback,
                   CommandAccess access = CommandAccess::Player) {
    // A forwarding callback of the builder's own, so the reply reaches the caller whatever became
    // of the caller's object.
    typename WebCommand<T>::NetReqCompleteHandler forward;
    if (callback) forward = [callback](const T* reply) { callback(reply); };
    typename WebCommand<T>::Ptr cmd;
    switch (factory) {
      case Factory::Form:
        cmd = WebCommand<T>::MakeForm(std::move(path), std::move(req), std::move(forward), false, false, false);
        break;
      case Factory::Json:
        cmd = WebCommand<T>::MakeCommand(std::move(path), std::move(req), std::move(forward), false);
        break;
      case Factory::MapTool:
        cmd = WebCommand<T>::MakeFormForMapTool(std::move(path), std::move(req), std::move(forward), false);
        break;
    }
    cmd->access = access;
    NetworkManager::Instance().PushWebCommand(std::move(cmd));
  }
};

class NetRequestLoadGameTable : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "game_data";
  static void RequestCheckTableVersion(Callback<ResPacketCheckTableVersion> callback);
  // `tableInfoListValue`: a double quote, the wanted table names joined by ",", a double quote.
  static void Request(Callback<ResPacketLoadGameTable> callback, std::string tableInfoListValue);
};

class NetRequestLevelClearRateLog : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL_START = "game_start";
  static constexpr const char* SUB_URL_END = "game_end";
  static void RequestLevelStart(std::int32_t gid, std::string freeBooster, std::int32_t moveCount,
                                std::int32_t mapVersion, Callback<ResPacketLevelClearRateLog> callback);
  // Sends nothing for the game key -1. The goal texts and counts go out only for a lost level.
  static void RequestLevelClear(std::int32_t gid, std::int32_t used_move, std::int32_t gamekey, bool isClear,
                                bool isPay, std::string ingaBooster, std::int32_t leftMove,
                                const std::array<std::string, 4>& goalName, const std::array<std::int32_t, 4>& goalLeft,
                                std::int32_t continueCnt);
};

class NetRequestResume : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "resume";
  static void Request();
};

class NetRequestUserCSReward : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "get_user_notice";
  static constexpr const char* SUB_URL_READ = "read_user_notice";
  static void Request(Callback<ResPacketUserCSReward> callback);
  static void RequestRewarded(std::int32_t nid);
};

class NetRequestLoadUserData : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "canvas/load";
  static void Request(Callback<ResPacketLoadUserData> callback);
};

class NetRequestSaveUserData : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "canvas/save";
  // One JSON body: the common fields and `user_data` nested.
  static void Request(FacebookUserData userData, Callback<ResPacketBase> callback);
  // The save of the running player's data.
  static void Request(Callback<ResPacketBase> callback);
};

class NetRequestLanguage : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "m_json_lang.php";
  static void Request(std::string langCode, Callback<ResPacketLanguage> callback);
};

class NetRequestLevelStartLog : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "game_start";
  // The level number and move count of the current level and the coin count, from the caller
  // (the level model and the level statistics sit above this layer).
  static void RequestLevelStart(std::int32_t gid, std::int32_t initialMoveCount, std::int32_t initialCoin,
                                Callback<ResPacketLevelStartLog> callback);
};

class NetRequestLevelCompleteLog : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "game_end";
  // The caller fills the play's values; the reply is read and dropped.
  static void RequestLevelComplete(ReqPacketLevelCompleteLog req);
};

class NetRequestLoadGameData : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "load_game";
  static void Request(Callback<ResPacketLoadGameData> callback);
  static void Request(std::int32_t reloadGid, Callback<ResPacketLoadGameData> callback);
};

class NetRequestLoadMapData : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "load_map";
  static void Request(Callback<ResPacketLoadMapData> callback);
  static void Request(std::int32_t reloadGid, Callback<ResPacketLoadMapData> callback);
};

// The editor's write commands: sent only from the editor scene with the editor enabled.
class NetRequestSaveGameData : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "save_game";
  static void Request(ReqPacketSaveGameData req, Callback<ResPacketSaveGameData> callback);
};

class NetRequestSaveMapData : public NetRequestBase {
 public:
  static constexpr const char* SUB_URL = "save_map";
  static void Request(ReqPacketSaveMapData req, Callback<ResPacketSaveMapData> callback);
  static void RequestClearAllMap(ReqPacketClearAllMapData req, Callback<ResPacketSaveMapData> callback);
};

}  // namespace game
