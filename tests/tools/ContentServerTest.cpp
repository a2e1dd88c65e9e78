#include "ContentServer.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <httplib.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

extern char** environ;

namespace content_server {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

Json ReadJson(const std::filesystem::path& file) { return Json::parse(ReadFile(file), nullptr, false); }

std::filesystem::path ShippedTables() {
  const char* dir = std::getenv("CHIPFALL_CONTENT_DIR");
  return std::filesystem::path(dir != nullptr ? dir : "content") / "tables";
}

// A board of 81 cells: `first` in the first cell and random chips elsewhere.
std::string Board(const std::string& first) {
  std::string text = first;
  for (int i = 1; i < 81; ++i) text += ",R";
  return text;
}

// The content server on a copy of the shipped tables, asked over HTTP as the game asks it.
class ContentServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(ShippedTables(), dir.Path(), std::filesystem::copy_options::recursive);
    ASSERT_GT(server.Start(0), 0);
  }

  httplib::Result Post(const std::string& command, const httplib::Params& fields, bool editor = true) {
    httplib::Client client("127.0.0.1", server.Port());
    return client.Post(("/" + command + (editor ? "?is_mobile=m" : "")).c_str(), fields);
  }
  Json Rows(const std::string& command, const std::string& member, int gid) {
    auto res = Post(command, {{"gid", std::to_string(gid)}});
    if (!res || res->status != 200) return Json();
    return Json::parse(res->body, nullptr, false)[member];
  }
  int MapCountOf(int gid) { return Rows("load_game", "game", gid)[0]["map_count"].get<int>(); }

  ::test::TempDir dir;
  ContentServer server{dir.Path()};
};

TEST_F(ContentServerTest, ASavedLevelAndItsMapsReadBackFromTheTablesOnDisk) {
  auto game = Post("save_game", {{"gid", "2"}, {"type", "UP"}, {"move_count", "33"}, {"collect_data", "N3:9"},
                                 {"game_mode", "0"}, {"map_count", "7"}, {"access_token", "secret"}});
  ASSERT_TRUE(game);
  ASSERT_EQ(game->status, 200) << game->body;
  auto map = Post("save_map", {{"gid", "2"}, {"mid", "1"}, {"board_data", Board("N5")}, {"road", "-1-1:-1-1"},
                               {"drop_block_prob", "25,25,25,25,0,0"}});
  ASSERT_TRUE(map);
  ASSERT_EQ(map->status, 200) << map->body;
  EXPECT_EQ(Json::parse(map->body)["mid"], "1");

  const Json level = Rows("load_game", "game", 2)[0];
  EXPECT_EQ(level["move_count"], 33);
  EXPECT_EQ(level["collect_data"], "N3:9");
  // The map count is the server's, whatever the request said.
  EXPECT_EQ(level["map_count"], 1);
  EXPECT_FALSE(level.contains("access_token"));
  const Json maps = Rows("load_map", "map", 2);
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(maps[0]["board_data"], Board("N5"));

  // On disk, in the game's table format, with the previous files kept.
  const Json onDisk = ReadJson(dir.Path() / "LevelData.json");
  ASSERT_TRUE(onDisk.is_array());
  bool found = false;
  for (const Json& row : onDisk) found = found || (row["gid"] == 2 && row["move_count"] == 33);
  EXPECT_TRUE(found);
  EXPECT_EQ(ReadFile(dir.Path() / "MapData.json.bak"), ReadFile(ShippedTables() / "MapData.json"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "MapData.json.tmp"));
}

TEST_F(ContentServerTest, MidZeroAppendsMidKReplacesAndTheClearEmptiesTheLevel) {
  ASSERT_EQ(MapCountOf(3), 1);
  auto appended = Post("save_map", {{"gid", "3"}, {"mid", "0"}, {"board_data", Board("N2")}});
  ASSERT_TRUE(appended);
  EXPECT_EQ(Json::parse(appended->body)["mid"], "2");
  EXPECT_EQ(MapCountOf(3), 2);
  ASSERT_EQ(Post("save_map", {{"gid", "3"}, {"mid", "2"}, {"board_data", Board("N4")}})->status, 200);
  EXPECT_EQ(MapCountOf(3), 2);
  EXPECT_EQ(Rows("load_map", "map", 3)[1]["board_data"], Board("N4"));
  ASSERT_EQ(Post("save_map", {{"gid", "3"}, {"mid", "999999"}, {"del", "1"}})->status, 200);
  EXPECT_EQ(MapCountOf(3), 0);
  EXPECT_TRUE(Rows("load_map", "map", 3).empty());
  // The other levels keep their maps.
  EXPECT_EQ(MapCountOf(1), 1);
}

TEST_F(ContentServerTest, BadNumbersAndBrokenBodiesAreRefusedAndTheTablesStayAsTheyWere) {
  const std::string levels = ReadFile(dir.Path() / "LevelData.json");
  const std::string maps = ReadFile(dir.Path() / "MapData.json");
  struct Case {
    const char* what;
    std::string command;
    httplib::Params fields;
    bool editor;
  };
  const Case cases[] = {
      {"gid 0", "save_game", {{"gid", "0"}}, true},
      {"negative gid", "save_game", {{"gid", "-3"}}, true},
      {"gid with letters", "save_game", {{"gid", "7a"}}, true},
      {"gid out of range", "save_map", {{"gid", "100000"}, {"mid", "0"}}, true},
      {"huge gid", "load_game", {{"gid", "99999999999999999999"}}, true},
      {"gid as an exponent", "load_map", {{"gid", "1e3"}}, true},
      {"mid out of range", "save_map", {{"gid", "1"}, {"mid", "1000000"}}, true},
      {"negative mid", "save_map", {{"gid", "1"}, {"mid", "-1"}}, true},
      {"mid beyond the maps", "save_map", {{"gid", "1"}, {"mid", "5"}, {"board_data", Board("N1")}}, true},
      {"move count not a number", "save_game", {{"gid", "1"}, {"move_count", "many"}}, true},
      {"unknown save type", "save_game", {{"gid", "1"}, {"type", "DROP"}}, true},
      {"a board that does not read", "save_map", {{"gid", "1"}, {"mid", "1"}, {"board_data", Board("O2.x")}}, true},
      {"a board of too few cells", "save_map", {{"gid", "1"}, {"mid", "1"}, {"board_data", "R,R,R"}}, true},
      {"a delete of one map", "save_map", {{"gid", "1"}, {"mid", "1"}, {"del", "1"}}, true},
      {"a map of a level without record", "save_map", {{"gid", "4242"}, {"mid", "0"}, {"board_data", Board("R")}}, true},
      {"without is_mobile", "save_game", {{"gid", "1"}}, false},
      {"unknown command", "drop_tables", {{"gid", "1"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto res = Post(c.command, c.fields, c.editor);
    ASSERT_TRUE(res);
    EXPECT_GE(res->status, 400);
    EXPECT_EQ(res->body.rfind("refused: ", 0), 0u) << res->body;
  }
  EXPECT_EQ(ReadFile(dir.Path() / "LevelData.json"), levels);
  EXPECT_EQ(ReadFile(dir.Path() / "MapData.json"), maps);
}

TEST_F(ContentServerTest, AnUnreadableTableOnDiskIsNeverOverwritten) {
  { std::ofstream(dir.Path() / "MapData.json") << "[{\"gid\": 1, "; }
  auto res = Post("save_map", {{"gid", "1"}, {"mid", "1"}, {"board_data", Board("N1")}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(ReadFile(dir.Path() / "MapData.json"), "[{\"gid\": 1, ");
}

TEST(ContentServerListen, ItListensOnTheLoopbackAddressOnly) {
  ::test::TempDir dir;
  std::filesystem::copy(ShippedTables(), dir.Path(), std::filesystem::copy_options::recursive);
  ContentServer server(dir.Path());
  const int port = server.Start(0);
  ASSERT_GT(port, 0);
  httplib::Client local("127.0.0.1", port);
  auto res = local.Post("/load_game?is_mobile=m", httplib::Params{});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // The machine's other IPv4 addresses are not served.
  ifaddrs* list = nullptr;
  ASSERT_EQ(getifaddrs(&list), 0);
  for (ifaddrs* a = list; a != nullptr; a = a->ifa_next) {
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    if (std::string(text).rfind("127.", 0) == 0) continue;
    httplib::Client other(text, port);
    other.set_connection_timeout(1);
    EXPECT_FALSE(other.Post("/load_game?is_mobile=m", httplib::Params{})) << "served on " << text;
  }
  freeifaddrs(list);
}

// The server killed while saves stream in: each table on disk is whole, the old one or a new one.
TEST(ContentServerKill, AKillMidSaveLeavesTheOldOrTheNewTableNeverATornOne) {
  ::test::TempDir dir;
  std::filesystem::copy(ShippedTables(), dir.Path(), std::filesystem::copy_options::recursive);
  const std::string port = std::to_string(20000 + (getpid() % 20000));
  const std::string root = dir.Str();
  std::vector<char*> argv{const_cast<char*>(CONTENT_SERVER_BINARY), const_cast<char*>("--root"),
                          const_cast<char*>(root.c_str()), const_cast<char*>("--port"),
                          const_cast<char*>(port.c_str()), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, CONTENT_SERVER_BINARY, nullptr, nullptr, argv.data(), environ), 0);
  httplib::Client client("127.0.0.1", std::stoi(port));
  bool up = false;
  for (int i = 0; i < 200 && !up; ++i) {
    up = static_cast<bool>(client.Post("/load_game?is_mobile=m", httplib::Params{}));
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(up);
  std::atomic<int> saved{0};
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    httplib::Client c("127.0.0.1", std::stoi(port));
    for (int i = 0; !stop; ++i) {
      auto res = c.Post("/save_map?is_mobile=m", httplib::Params{{"gid", "1"}, {"mid", "0"}, {"board_data", Board("N" + std::to_string(i % 6 + 1))}});
      if (!res) break;
      ++saved;
    }
  });
  while (saved < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  stop = true;
  writer.join();
  for (const char* table : {"LevelData.json", "MapData.json"}) {
    SCOPED_TRACE(table);
    const Json rows = ReadJson(dir.Path() / table);
    ASSERT_TRUE(rows.is_array()) << "a torn table";
    EXPECT_FALSE(rows.empty());
  }
  // Every map row is one that a whole save wrote.
  const Json maps = ReadJson(dir.Path() / "MapData.json");
  int levelOneMaps = 0;
  for (const Json& row : maps) levelOneMaps += row["gid"] == 1 ? 1 : 0;
  EXPECT_GE(levelOneMaps, 1);
  EXPECT_LE(levelOneMaps, saved.load() + 2);
}

}  // namespace
}  // namespace content_server
