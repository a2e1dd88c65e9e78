/*
 * Answers the game's POST commands on a loopback server, with JSON built from the shipped table
 * files and a few fixed values. The constructor routes the names in COMMANDS to Handle, which
 * looks up the command's mode and delay, waits, lets NormalReply build the usual body, then sends,
 * alters or replaces it. Tests change settings from their own thread while requests run on the
 * server's threads, so mutex_ guards the settings and the answered counts. Nothing a client saves
 * is kept.
 */
#include "support/GameServer.h"

#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>

namespace test {

namespace {

using Json = nlohmann::ordered_json;

// A command without a branch in NormalReply gets just crypt_fail, network_result and order:
// game_end, resume, read_user_notice and canvas/save do.
constexpr const char* COMMANDS[] = {"game_data",      "game_start",      "game_end",  "check_abtest_user",
                                    "resume",         "get_user_notice", "read_user_notice", "canvas/load",
                                    "canvas/save",    "m_json_lang.php", "load_game", "load_map",
                                    "save_game",      "save_map"};

// The server's table names and the shipped table holding each, with the reply member.
struct TableEntry {
  const char* name;
  const char* file;
  const char* member;
};
// A download that names "coin" is answered from CoinTable.json under the member m_SPEC_COIN.
constexpr TableEntry TABLES[] = {
    {"coin", "CoinTable", "m_SPEC_COIN"},         {"game", "LevelData", "m_SPEC_GAME"},
    {"map", "MapData", "m_SPEC_MAP"},             {"option", "Option", "m_SPEC_OPTION"},
    {"event", "Event", "m_SPEC_EVENT"},           {"event_reward", "EventReward", "m_SPEC_EVENT_REWARD"},
    {"collect", "Collect", "m_SPEC_COLLECT"},     {"dynamic_suc", "DynamicSuc", "m_SPEC_DYNAMIC_SUC"},
    {"dynamic_try", "DynamicTry", "m_SPEC_DYNAMIC_TRY"},
};

std::string Gzip(const std::string& text) {
  httplib::detail::gzip_compressor compressor;
  std::string out;
  // The true marks this as the last chunk, so one call writes the complete gzip stream, trailer
  // included; the callback may run several times and appends each piece.
  compressor.compress(text.data(), text.size(), true, [&out](const char* data, size_t n) {
    out.append(data, n);
    return true;
  });
  return out;
}

// An absent, empty or non-numeric field reads as 0, which the callers take as "not given": no
// patch means a download, no gid means all levels.
int IntField(const ServerRequest& r, std::string_view name) {
  const std::string v = r.Field(name);
  return v.empty() ? 0 : std::atoi(v.c_str());
}

}  // namespace

GameServer::GameServer(std::filesystem::path contentDir) {
  if (contentDir.empty()) {
    const char* env = std::getenv("CHIPFALL_CONTENT_DIR");
    contentDir = env ? std::filesystem::path(env) : std::filesystem::path("content");
  }
  // Set before the routes are added: the server is already listening, and handlers read tables_
  // without a lock.
  tables_ = contentDir / "tables";
  for (const char* command : COMMANDS) {
    const std::string name = command;
    // The handler keeps a raw `this`. server_ is the last member of the class, so it is destroyed
    // first and joins its threads while the maps and the mutex still exist.
    server_.Route("POST", "/" + name, [this, name](const ServerRequest& request, ServerReply& reply) {
      Handle(name, request, reply);
    });
  }
}

std::string GameServer::BaseUrl() const { return server_.Url("/"); }

void GameServer::SetMode(const std::string& command, Mode mode) {
  std::lock_guard lock(mutex_);
  modes_[command] = mode;
}

void GameServer::SetDelay(const std::string& command, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  delays_[command] = delay;
}

void GameServer::SetCryptFail(int value) {
  std::lock_guard lock(mutex_);
  cryptFail_ = value;
}

// Takes no lock here, as the loopback server hands out a copy of its own guarded list. A request
// counts as received before its delay, so this can run ahead of Answered.
std::vector<ServerRequest> GameServer::Received(const std::string& command) const {
  std::vector<ServerRequest> out;
  for (auto& r : server_.Requests()) {
    if (r.path == "/" + command) out.push_back(r);
  }
  return out;
}

int GameServer::Answered(const std::string& command) const {
  std::lock_guard lock(mutex_);
  auto it = answered_.find(command);
  return it == answered_.end() ? 0 : it->second;
}

// Overrides a row the shipped version table already has; a name without a row there adds nothing
// to the reply.
void GameServer::SetTableVersion(const std::string& table, int version) {
  std::lock_guard lock(mutex_);
  tableVersions_[table] = version;
}

void GameServer::SetDownloadMode(Mode mode) {
  std::lock_guard lock(mutex_);
  downloadMode_ = mode;
}

std::vector<std::string> GameServer::DownloadRequests() const {
  std::vector<std::string> out;
  for (const auto& r : Received("game_data")) {
    if (r.Field("patch") != "1") out.push_back(r.Field("data_info"));
  }
  return out;
}

// Reads the file afresh on each call. A missing file gives an empty array, and text that doesn't
// parse gives a discarded value instead of an exception.
Json GameServer::Table(const std::string& base) const {
  std::ifstream in(tables_ / (base + ".json"));
  if (!in) return Json::array();
  std::stringstream text;
  text << in.rdbuf();
  return Json::parse(text.str(), nullptr, false);
}

// Locks mutex_ itself, so the caller must not hold it: std::mutex is not recursive.
Json GameServer::NormalReply(const std::string& command, const ServerRequest& request) const {
  Json reply = Json::object();
  {
    // Scoped to this block so that the game_data branch below can lock again.
    std::lock_guard lock(mutex_);
    reply["crypt_fail"] = cryptFail_;
  }
  reply["network_result"] = 0;
  reply["order"] = 0;
  auto success = [] { return Json{{"error", 0}, {"result", "success"}}; };
  if (command == "game_data") {
    // game_data serves two purposes: patch=1 asks for the table versions, anything else downloads
    // the tables named in data_info.
    if (IntField(request, "patch") == 1) {
      Json versions = Table("TableVersion")["m_DATA_VERSION"];
      std::lock_guard lock(mutex_);
      for (auto& row : versions) {
        auto it = tableVersions_.find(row.value("table_name", std::string()));
        if (it != tableVersions_.end()) row["table_version"] = it->second;
      }
      reply["m_DATA_VERSION"] = versions;
    } else {
      std::string wanted = request.Field("data_info");
      // The names may arrive quoted: "coin","map" becomes coin,map and yields m_SPEC_COIN and
      // m_SPEC_MAP. A name not in TABLES is skipped without an error.
      std::erase(wanted, '"');
      std::stringstream list(wanted);
      std::string name;
      while (std::getline(list, name, ',')) {
        for (const auto& t : TABLES) {
          if (name == t.name) reply[t.member] = Table(t.file);
        }
      }
    }
  } else if (command == "game_start") {
    Json play = success();
    // The key follows from the level, so a test can predict it: gid 12 gives 12007.
    play["game_key"] = IntField(request, "gid") * 1000 + 7;
    reply["error_code"] = 0;
    reply["m_PLAY"] = play;
  } else if (command == "check_abtest_user") {
    Json info = success();
    info["abtest_info"] = {{"uid", 5}, {"abtest_on", 1}, {"abtest_name", "UI/UX"}, {"abtest_type", "b"}};
    reply["m_ABTEST_INFO"] = info;
  } else if (command == "get_user_notice") {
    Json notices = success();
    notices["user_notice"] = Json::array(
        {{{"nid", 42}, {"uid", 5}, {"message", "Sorry for the outage"}, {"item_idx", 1}, {"item_count", 100},
          {"is_read", 0}}});
    reply["m_USER_NOTICE"] = notices;
  } else if (command == "canvas/load") {
    reply["f_USER_DATA"] = {{"gid", 12}, {"coin", 340}, {"all_clear_level", 0}, {"booster_1", 2}};
  } else if (command == "m_json_lang.php") {
    std::string lang = request.Field("lang");
    Json texts = success();
    // The language code completes the file name, with EN when none is sent: lang=EN reads
    // LangEN.json.
    texts["mobile_lang"] = Table("Lang" + (lang.empty() ? std::string("EN") : lang));
    reply["m_SPEC_LANG"] = texts;
  } else if (command == "load_game" || command == "load_map") {
    const bool game = command == "load_game";
    const int gid = IntField(request, "gid");
    Json rows = Json::array();
    for (const auto& row : Table(game ? "LevelData" : "MapData")) {
      // A gid of 0, or none, selects the rows of all levels.
      if (gid == 0 || row.value("gid", 0) == gid) rows.push_back(row);
    }
    reply[game ? "game" : "map"] = rows;
  } else if (command == "save_game" || command == "save_map") {
    // Echoes the map id sent, or "1" when there was none, without storing the row.
    reply["mid"] = request.Field("mid").empty() ? std::string("1") : request.Field("mid");
  }
  return reply;
}

void GameServer::Handle(const std::string& command, const ServerRequest& request, ServerReply& reply) {
  Mode mode = Mode::Normal;
  std::chrono::milliseconds delay{0};
  {
    // Settings are copied once, before the delay: changing them while a request waits affects
    // later requests only. The lock ends here so that neither the wait nor NormalReply runs under
    // it.
    std::lock_guard lock(mutex_);
    if (auto it = modes_.find(command); it != modes_.end()) mode = it->second;
    if (auto it = delays_.find(command); it != delays_.end()) delay = it->second;
    // Set last so that a download mode wins over the mode of game_data as a whole, while version
    // checks keep the latter.
    if (command == "game_data" && downloadMode_ && request.Field("patch") != "1") mode = *downloadMode_;
  }
  if (delay.count() > 0) server_.SleepUnlessStopped(delay);
  Json body = NormalReply(command, request);
  reply.status = 200;
  reply.contentType = "application/json";
  switch (mode) {
    case Mode::Normal: reply.body = body.dump(); break;
    case Mode::ErrorReply:
      // Fails the nested objects that carry a result, such as m_PLAY. A body without one, such as
      // that of canvas/load, goes out as in Normal mode.
      for (auto& [key, value] : body.items()) {
        if (value.is_object() && value.contains("result")) value["result"] = "fail";
      }
      reply.body = body.dump();
      break;
    case Mode::Http500:
      reply.status = 500;
      reply.body = body.dump();
      break;
    case Mode::Garbage:
      reply.contentType = "text/html";
      reply.body = "<html><body>502 Bad Gateway</body></html>";
      break;
    case Mode::Empty: reply.body.clear(); break;
    case Mode::Gzip:
      reply.contentType = "application/octet-stream";
      reply.body = Gzip(body.dump());
      break;
  }
  // Counted once the reply is filled in, just before the server library sends it, so a client may
  // still be waiting for the bytes when the count rises.
  std::lock_guard lock(mutex_);
  ++answered_[command];
}

}  // namespace test
