/*
 * Stands in for a level-storage server: it answers load_game, load_map, save_game and save_map
 * from levels and maps held in memory, so a save shows up in later loads. Handle takes the mutex,
 * lets Apply change the data, log the request and write the reply, then may withhold that reply to
 * imitate a lost answer. Tests seed data with AddLevel and check results through Level, Maps and
 * Log, which return copies taken under the same mutex.
 */
#include "support/MapToolServer.h"

#include <chrono>
#include <cstdlib>

namespace test {

namespace {

using Json = nlohmann::json;

// Absent, empty and non-numeric fields all give 0, which Apply reads as "all levels" for gid when
// loading and "a new map" for mid when saving.
int Int(const ServerRequest& r, const char* name) {
  const std::string v = r.Field(name);
  return v.empty() ? 0 : std::atoi(v.c_str());
}

// As the mid of a save_map with del=1, this means all maps of the level.
constexpr int ALL_MAPS = 999999;

}  // namespace

MapToolServer::MapToolServer() {
  for (const char* command : {"load_game", "load_map", "save_game", "save_map"}) {
    const std::string name = command;
    server_.Route("POST", "/" + name,
                  [this, name](const ServerRequest& request, ServerReply& reply) { Handle(name, request, reply); });
  }
}

// Replaces the level and its maps. Maps are numbered from 1 in the order of `boards`: two boards
// give mids 1 and 2 and a map_count of 2.
void MapToolServer::AddLevel(int gid, int gameMode, const std::vector<std::string>& boards, int moveCount) {
  std::lock_guard lock(mutex_);
  levels_[gid] = Json{{"gid", gid},
                      {"game_mode", gameMode},
                      {"move_count", moveCount},
                      {"map_count", static_cast<int>(boards.size())},
                      {"collect_data", ""},
                      {"map_mode", ""},
                      {"star_point_1", 100},
                      {"star_point_2", 200},
                      {"star_point_3", 300}};
  auto& maps = maps_[gid];
  // Without this, adding a level again with fewer boards would leave its old higher-numbered maps
  // in place.
  maps.clear();
  for (std::size_t i = 0; i < boards.size(); ++i) {
    const int mid = static_cast<int>(i) + 1;
    maps[mid] = Json{{"gid", gid}, {"mid", mid}, {"board_data", boards[i]}, {"road", ""}, {"drop", ""},
                     {"drop_block_prob", ""}, {"moving", ""}, {"rotation", ""}, {"map_param", ""}};
  }
}

// Counts from 1, starting with the next request for that command; a second call restarts the
// count.
void MapToolServer::DropReply(const std::string& command, int nth) {
  std::lock_guard lock(mutex_);
  dropIn_[command] = nth;
}

std::vector<std::string> MapToolServer::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

void MapToolServer::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

int MapToolServer::Answered() const {
  std::lock_guard lock(mutex_);
  return answered_;
}

// An unknown gid gives a null Json value, which a test can tell from a stored row.
Json MapToolServer::Level(int gid) const {
  std::lock_guard lock(mutex_);
  auto it = levels_.find(gid);
  return it == levels_.end() ? Json() : it->second;
}

std::map<int, Json> MapToolServer::Maps(int gid) const {
  std::lock_guard lock(mutex_);
  auto it = maps_.find(gid);
  return it == maps_.end() ? std::map<int, Json>{} : it->second;
}

void MapToolServer::Handle(const std::string& command, const ServerRequest& request, ServerReply& reply) {
  bool drop = false;
  {
    std::lock_guard lock(mutex_);
    Apply(command, request, reply);
    // With nth = 2 the first request lowers the count to 1 and is answered; the second reaches 0
    // and is dropped. Erasing the entry lets later requests through again.
    if (auto it = dropIn_.find(command); it != dropIn_.end() && --it->second == 0) {
      dropIn_.erase(it);
      drop = true;
    }
    // Raised before any stall, so a test can see that a dropped request has taken effect.
    ++answered_;
  }
  // The request took effect, but its answer never arrives while the test runs.
  if (drop) server_.SleepUnlessStopped(std::chrono::minutes(5));
}

// The caller must hold mutex_, since this reads and changes the levels, maps and log without
// locking.
void MapToolServer::Apply(const std::string& command, const ServerRequest& request, ServerReply& reply) {
  Json body{{"crypt_fail", 0}, {"network_result", 0}, {"order", 0}};
  const int gid = Int(request, "gid");
  if (command == "load_game" || command == "load_map") {
    log_.push_back(command + " gid=" + std::to_string(gid));
    Json rows = Json::array();
    if (command == "load_game") {
      for (const auto& [g, row] : levels_) {
        if (gid == 0 || g == gid) rows.push_back(row);
      }
      body["game"] = rows;
    } else {
      // Rows come out ordered by gid, then by mid, because both containers are ordered maps.
      for (const auto& [g, maps] : maps_) {
        if (gid != 0 && g != gid) continue;
        for (const auto& [mid, row] : maps) rows.push_back(row);
      }
      body["map"] = rows;
    }
  } else if (command == "save_game") {
    // Rebuilds the whole row, so a field left out of the request becomes 0 or "" instead of
    // keeping its old value. map_count is stored as sent, not counted from the maps.
    Json row{{"gid", gid}, {"game_mode", Int(request, "game_mode")}, {"move_count", Int(request, "move_count")},
             {"map_count", Int(request, "map_count")}, {"collect_data", request.Field("collect_data")},
             {"map_mode", request.Field("map_mode")}, {"star_point_1", Int(request, "star_point_1")},
             {"star_point_2", Int(request, "star_point_2")}, {"star_point_3", Int(request, "star_point_3")}};
    levels_[gid] = row;
    log_.push_back("save_game gid=" + std::to_string(gid) + " type=" + request.Field("type") +
                   " maps=" + std::to_string(Int(request, "map_count")));
    body["mid"] = "0";
  } else if (command == "save_map") {
    int mid = Int(request, "mid");
    if (Int(request, "del") == 1 && mid == ALL_MAPS) {
      maps_[gid].clear();
      log_.push_back("clear gid=" + std::to_string(gid));
    } else {
      // Logged before a new map gets its number, so a save that asks for one appears as mid=0.
      log_.push_back("save_map gid=" + std::to_string(gid) + " mid=" + std::to_string(mid));
      auto& maps = maps_[gid];
      // A new map goes after the highest mid: 1, 2 and 5 give 6, and the gap is not reused. An
      // empty level starts at 1.
      if (mid == 0) mid = maps.empty() ? 1 : maps.rbegin()->first + 1;
      Json row{{"gid", gid}, {"mid", mid}};
      for (const char* field : {"board_data", "road", "drop", "drop_block_prob", "moving", "rotation", "map_param"}) {
        row[field] = request.Field(field);
      }
      maps[mid] = row;
    }
    // Tells the client the number a new map was given; after a clear it repeats ALL_MAPS.
    body["mid"] = std::to_string(mid);
  }
  reply.status = 200;
  reply.contentType = "application/json";
  reply.body = body.dump();
}

}  // namespace test
