#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/LoopbackServer.h"

namespace test {

// A small game server on the loopback server: answers every command of the game's protocol in
// its reply forms from the shipped tables (content/tables), and can be told per command to
// delay, answer an error payload, HTTP 500, garbage, an empty body or a gzip body.
class GameServer {
 public:
  enum class Mode { Normal, ErrorReply, Http500, Garbage, Empty, Gzip };

  // The tables are read from `contentDir`/tables; by default $CHIPFALL_CONTENT_DIR, else "content".
  explicit GameServer(std::filesystem::path contentDir = {});

  // "http://127.0.0.1:<port>/": the base address the game appends command paths to.
  std::string BaseUrl() const;

  // `command` is the command path without a leading "/", such as "game_start".
  void SetMode(const std::string& command, Mode mode);
  void SetDelay(const std::string& command, std::chrono::milliseconds delay);
  // The `crypt_fail` every reply carries.
  void SetCryptFail(int value);
  // The version the table-version check reports for one table (the shipped record otherwise).
  void SetTableVersion(const std::string& table, int version);
  // The mode of "game_data" table downloads only, leaving the version check as it is.
  void SetDownloadMode(Mode mode);
  // The tables asked for by each "game_data" download so far, as the data_info text sent.
  std::vector<std::string> DownloadRequests() const;

  // What arrived for a command (fields decoded), in order.
  std::vector<ServerRequest> Received(const std::string& command) const;
  int ReceivedCount() const { return server_.RequestCount(); }
  // Replies fully handled (after their delay), for a command.
  int Answered(const std::string& command) const;

  LoopbackServer& Loopback() { return server_; }

  // The reply body of a command in Normal mode, for a request with these fields.
  nlohmann::ordered_json NormalReply(const std::string& command, const ServerRequest& request) const;

 private:
  nlohmann::ordered_json Table(const std::string& base) const;
  void Handle(const std::string& command, const ServerRequest& request, ServerReply& reply);

  std::filesystem::path tables_;
  mutable std::mutex mutex_;
  std::map<std::string, Mode> modes_;
  std::map<std::string, std::chrono::milliseconds> delays_;
  std::map<std::string, int> answered_;
  int cryptFail_ = 0;
  std::map<std::string, int> tableVersions_;
  std::optional<Mode> downloadMode_;
  int nextGameKey_ = 1000;
  LoopbackServer server_;
};

}  // namespace test
