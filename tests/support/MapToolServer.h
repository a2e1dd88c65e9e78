#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackServer.h"

namespace test {

// The level editor's content server on the loopback server: it keeps level and map records as
// the editor saves them (save_game, save_map with mid 0 appending, the clear-all request) and
// answers load_game and load_map from them. Each request is logged in one line, and a reply can
// be dropped after the request was applied, as a connection lost on the way back would.
class MapToolServer {
 public:
  MapToolServer();

  std::string BaseUrl() const { return server_.Url("/"); }

  // A level record with its maps, as the store starts.
  void AddLevel(int gid, int gameMode, const std::vector<std::string>& boards, int moveCount = 20);

  // The `nth` (1-based) request of `command` from now on is applied and never answered.
  void DropReply(const std::string& command, int nth = 1);

  // "save_game gid=3 type=UP maps=2", "save_map gid=3 mid=1", "clear gid=3", "load_game gid=3",
  // "load_map gid=3", in arrival order.
  std::vector<std::string> Log() const;
  void ClearLog();
  int Answered() const;

  nlohmann::json Level(int gid) const;
  // The map records of a level by mid.
  std::map<int, nlohmann::json> Maps(int gid) const;

 private:
  void Handle(const std::string& command, const ServerRequest& request, ServerReply& reply);
  void Apply(const std::string& command, const ServerRequest& request, ServerReply& reply);

  mutable std::mutex mutex_;
  std::map<int, nlohmann::json> levels_;
  std::map<int, std::map<int, nlohmann::json>> maps_;
  std::vector<std::string> log_;
  std::map<std::string, int> dropIn_;
  int answered_ = 0;
  LoopbackServer server_;
};

}  // namespace test
