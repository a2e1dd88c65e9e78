/*
 * Exercises the content server over real HTTP and then looks at the table files it leaves on disk.
 * The fixture gives each test a private copy of the shipped tables and a server inside the test
 * process; its helpers post commands with or without the run's token and pull rows out of the
 * answers. Tests of refusals compare the files byte for byte before and after. The last test runs
 * the server as a separate process instead, because it has to be killed in the middle of its work.
 */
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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

// Handed to posix_spawn below so that the server process gets this process's environment; POSIX
// leaves the declaration to the program.
extern char** environ;

namespace content_server {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// With exceptions off, text that does not parse gives a discarded value, which is neither an array
// nor an object. The is_array checks rely on that to report a broken table as a failed check.
Json ReadJson(const std::filesystem::path& file) { return Json::parse(ReadFile(file), nullptr, false); }

std::filesystem::path ShippedTables() {
  const char* dir = std::getenv("CHIPFALL_CONTENT_DIR");
  // Without the variable the path is relative, so the test must then be run from the folder that
  // holds content.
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
  // Saves go to the copy and never to the shipped tables. Port 0 lets the system choose a free
  // port, so tests can run side by side; a failed assertion here keeps the test body from running.
  void SetUp() override {
    std::filesystem::copy(ShippedTables(), dir.Path(), std::filesystem::copy_options::recursive);
    ASSERT_GT(server.Start(0), 0);
  }

  // As the editor asks: with this run's token (sent on every command; only writes need it).
  httplib::Result Post(const std::string& command, const httplib::Params& fields, bool editor = true) {
    return PostWith(command, fields, {{ContentServer::TOKEN_HEADER, server.Token()}}, editor);
  }
  // Sends exactly the headers it is given and adds no token, which is what the refusal tests need.
  // A new client is made for each request, so no connection state passes from one to the next.
  // With `editor` false the is_mobile query is left off.
  httplib::Result PostWith(const std::string& command, const httplib::Params& fields, const httplib::Headers& headers,
                           bool editor = true) {
    httplib::Client client("127.0.0.1", server.Port());
    return client.Post(("/" + command + (editor ? "?is_mobile=m" : "")).c_str(), headers, fields);
  }
  // Sends only the gid and returns the array under `member`. No answer, or a status other than
  // 200, gives a null value.
  Json Rows(const std::string& command, const std::string& member, int gid) {
    auto res = Post(command, {{"gid", std::to_string(gid)}});
    if (!res || res->status != 200) return Json();
    return Json::parse(res->body, nullptr, false)[member];
  }
  // Takes the count from the server's answer, not from the file. If the request failed, the null
  // value makes get<int> throw, which fails the test.
  int MapCountOf(int gid) { return Rows("load_game", "game", gid)[0]["map_count"].get<int>(); }

  ::test::TempDir dir;
  // Declared after `dir` because it is built from its path; members are destroyed in reverse
  // order, so the server goes before its folder is removed.
  ContentServer server{dir.Path()};
};

// Saves one level and one map, then checks them twice: through the load commands and in the files.
// The request carries two fields that must not be taken over, a map_count of 7 and an
// access_token.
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
  // The form field was the text "33"; it must come back as a number, since a JSON string would not
  // compare equal to 33.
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
  // Only one map save has happened, so the backup must still be the shipped text, byte for byte.
  // The temporary file must be gone once the save is answered.
  EXPECT_EQ(ReadFile(dir.Path() / "MapData.json.bak"), ReadFile(ShippedTables() / "MapData.json"));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "MapData.json.tmp"));
}

// Walks level 3 through its map counts: 1 as shipped, 2 after the append, still 2 after mid 2 is
// replaced, 0 after the clear. It depends on the shipped tables giving levels 1 and 3 one map
// each.
TEST_F(ContentServerTest, MidZeroAppendsMidKReplacesAndTheClearEmptiesTheLevel) {
  ASSERT_EQ(MapCountOf(3), 1);
  auto appended = Post("save_map", {{"gid", "3"}, {"mid", "0"}, {"board_data", Board("N2")}});
  ASSERT_TRUE(appended);
  EXPECT_EQ(Json::parse(appended->body)["mid"], "2");
  EXPECT_EQ(MapCountOf(3), 2);
  ASSERT_EQ(Post("save_map", {{"gid", "3"}, {"mid", "2"}, {"board_data", Board("N4")}})->status, 200);
  EXPECT_EQ(MapCountOf(3), 2);
  // Mids count from 1 and rows from 0, so mid 2 is row 1.
  EXPECT_EQ(Rows("load_map", "map", 3)[1]["board_data"], Board("N4"));
  // The clear-all request is the pair of mid 999999 and del 1; a del with an ordinary mid is
  // refused, as the next test shows.
  ASSERT_EQ(Post("save_map", {{"gid", "3"}, {"mid", "999999"}, {"del", "1"}})->status, 200);
  EXPECT_EQ(MapCountOf(3), 0);
  EXPECT_TRUE(Rows("load_map", "map", 3).empty());
  // The other levels keep their maps.
  EXPECT_EQ(MapCountOf(1), 1);
}

TEST_F(ContentServerTest, BadNumbersAndBrokenBodiesAreRefusedAndTheTablesStayAsTheyWere) {
  // Taken before the first request and compared after the last one, so a change made by any of the
  // cases shows up.
  const std::string levels = ReadFile(dir.Path() / "LevelData.json");
  const std::string maps = ReadFile(dir.Path() / "MapData.json");
  struct Case {
    const char* what;
    std::string command;
    httplib::Params fields;
    bool editor;
  };
  // Each row should fail for the one reason it names. For example, mid 5 is too high because level
  // 1 has a single map, and the huge gid has 20 digits, more than 64 bits can hold. A new row must
  // keep its other fields valid, or it may be refused for something else.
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
    // A refusal has to be a real HTTP answer; a dropped connection fails here.
    ASSERT_TRUE(res);
    EXPECT_GE(res->status, 400);
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // test.
    EXPECT_EQ(res->body.rfind("refused: ", 0), 0u) << res->body;
  }
  EXPECT_EQ(ReadFile(dir.Path() / "LevelData.json"), levels);
  EXPECT_EQ(ReadFile(dir.Path() / "MapData.json"), maps);
}

// What a web page in the designer's browser could send, and values the game's level reader
// refuses or replaces by a default: each refused, the tables left byte-identical.
TEST_F(ContentServerTest, ForeignPagesMissingTokensUnreadableLevelsAndHugeBodiesAreRefused) {
  const std::string levels = ReadFile(dir.Path() / "LevelData.json");
  const std::string maps = ReadFile(dir.Path() / "MapData.json");
  const std::string port = std::to_string(server.Port());
  const httplib::Headers token{{ContentServer::TOKEN_HEADER, server.Token()}};
  // Adds the valid token to the headers under test, so that a 403 comes from the foreign header
  // and not from a missing token.
  auto with = [&](httplib::Headers extra) {
    extra.insert(token.begin(), token.end());
    return extra;
  };
  const httplib::Params level{{"gid", "2"}, {"type", "UP"}, {"move_count", "25"}};
  // Params is a multimap, so emplace adds a field and replaces none. Use it only for names that
  // `level` does not set, or the request would carry the field twice.
  auto levelWith = [&](const char* name, const char* value) {
    httplib::Params fields = level;
    fields.emplace(name, value);
    return fields;
  };
  struct Case {
    const char* what;
    std::string command;
    httplib::Params fields;
    httplib::Headers headers;
    int status;
  };
  // The status tells the kinds of refusal apart: 403 for who is asking, 400 for a value that does
  // not read, 413 for size. The Referer that poses as this server starts with the right host and
  // port and then goes on, so a plain prefix comparison would let it through. The oversized row
  // passes the limit with its map_mode value alone.
  const std::vector<Case> cases = {
      {"a foreign Host", "save_game", level, with({{"Host", "evil.example"}}), 403},
      {"a foreign Host with this port", "save_game", level, with({{"Host", "evil.example:" + port}}), 403},
      {"a foreign Host on a load", "load_game", {}, with({{"Host", "evil.example"}}), 403},
      {"a foreign Origin", "save_game", level, with({{"Origin", "http://evil.example"}}), 403},
      {"an Origin of another port", "save_game", level, with({{"Origin", "http://127.0.0.1:1"}}), 403},
      {"a null Origin", "save_game", level, with({{"Origin", "null"}}), 403},
      {"a foreign Referer", "save_map", {{"gid", "1"}, {"mid", "1"}, {"board_data", Board("N1")}},
       with({{"Referer", "http://evil.example/page.html"}}), 403},
      {"a Referer posing as this server", "save_game", level,
       with({{"Referer", "http://127.0.0.1:" + port + ".evil.example/"}}), 403},
      {"no token", "save_game", level, {}, 403},
      {"no token on a map", "save_map", {{"gid", "1"}, {"mid", "1"}, {"board_data", Board("N1")}}, {}, 403},
      {"a wrong token", "save_game", level, {{ContentServer::TOKEN_HEADER, std::string(64, '0')}}, 403},
      {"an empty token", "save_game", level, {{ContentServer::TOKEN_HEADER, ""}}, 403},
      {"more than four goals", "save_game", levelWith("collect_data", "-5,-5,-5,-5,-5,-5"), token, 400},
      {"five goals", "save_game", levelWith("collect_data", "N1:5,N2:5,N3:5,N4:5,N5:5"), token, 400},
      {"a negative goal count", "save_game", levelWith("collect_data", "N1:-5"), token, 400},
      {"a goal count of 0", "save_game", levelWith("collect_data", "N1:0"), token, 400},
      {"a goal count that is no number", "save_game", levelWith("collect_data", "N1:x"), token, 400},
      {"an unknown goal code", "save_game", levelWith("collect_data", "ZZ9:4"), token, 400},
      {"a goal without its count", "save_game", levelWith("collect_data", "N1"), token, 400},
      {"a game mode below -1", "save_game", levelWith("game_mode", "-2"), token, 400},
      {"an unknown game mode", "save_game", levelWith("game_mode", "99"), token, 400},
      {"an unknown map mode item", "save_game", levelWith("map_mode", "Gravity:3"), token, 400},
      {"a map mode item without value", "save_game", levelWith("map_mode", "ReducingMoveCount"), token, 400},
      {"a map mode value that is no number", "save_game", levelWith("map_mode", "ReducingMoveCount:x"), token, 400},
      {"a map mode item of another goal", "save_game", levelWith("map_mode", "Direction:2"), token, 400},
      {"an oversized body", "save_game", levelWith("map_mode", std::string(ContentServer::MAX_BODY + 1, 'a').c_str()),
       token, 413},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto res = PostWith(c.command, c.fields, c.headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status) << res->body;
    // The oversized request is judged by its status only; its answer need not carry the prefix.
    if (c.status != 413) EXPECT_EQ(res->body.rfind("refused: ", 0), 0u) << res->body;
  }
  EXPECT_EQ(ReadFile(dir.Path() / "LevelData.json"), levels);
  EXPECT_EQ(ReadFile(dir.Path() / "MapData.json"), maps);
}

// What the editor sends on purpose reads back: a new episode's default level with no goal yet,
// its empty board, and a level between its save_game and its save_map.
TEST_F(ContentServerTest, TheEditorsOwnUnfinishedLevelsAreAccepted) {
  auto fresh = Post("save_game", {{"gid", "4001"}, {"type", "IN"}, {"game_mode", "-1"}, {"collect_data", ""}});
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 200) << fresh->body;
  EXPECT_EQ(MapCountOf(4001), 0);
  std::string empty = "0";
  for (int i = 1; i < 81; ++i) empty += ",0";
  auto board = Post("save_map", {{"gid", "4001"}, {"mid", "0"}, {"board_data", empty}});
  ASSERT_TRUE(board);
  EXPECT_EQ(board->status, 200) << board->body;
  EXPECT_EQ(MapCountOf(4001), 1);
  auto goals = Post("save_game", {{"gid", "4001"}, {"type", "UP"}, {"game_mode", "1"}, {"collect_data", "O2.1:3"},
                                  {"map_mode", "KeepShow:2,Prob:10/20/30"}});
  ASSERT_TRUE(goals);
  EXPECT_EQ(goals->status, 200) << goals->body;
  // A page of the server itself, asked as a browser would (localhost).
  auto local = PostWith("load_game", {{"gid", "4001"}},
                        {{"Host", "localhost:" + std::to_string(server.Port())},
                         {"Origin", "http://localhost:" + std::to_string(server.Port())}});
  // This request carried no token, so it also shows that a load works without one when Host and
  // Origin name this server and its port.
  ASSERT_TRUE(local);
  EXPECT_EQ(local->status, 200) << local->body;
}

// Expects 500 and not a 4xx, since the request is valid and the file is what fails. The broken
// text must survive unchanged, so that it can still be repaired by hand.
TEST_F(ContentServerTest, AnUnreadableTableOnDiskIsNeverOverwritten) {
  { std::ofstream(dir.Path() / "MapData.json") << "[{\"gid\": 1, "; }
  // The stream above is closed by its own block, so the text is on disk before the request. The
  // server was already running then, so this save has to read the file again to notice.
  auto res = Post("save_map", {{"gid", "1"}, {"mid", "1"}, {"board_data", Board("N1")}});
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(ReadFile(dir.Path() / "MapData.json"), "[{\"gid\": 1, ");
}

// Serves on a free port, then tries that same port on each other IPv4 address of the machine. With
// no address besides loopback, only the first half has anything to check.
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
    // An interface can be listed without an address, so the null test must come before the family
    // is read.
    if (a->ifa_addr == nullptr || a->ifa_addr->sa_family != AF_INET) continue;
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
    if (std::string(text).rfind("127.", 0) == 0) continue;
    httplib::Client other(text, port);
    // A connection attempt that gets no reply would otherwise hold the test for the library's
    // longer default.
    other.set_connection_timeout(1);
    // The result is false when no HTTP answer came. EXPECT lets the loop go on to the remaining
    // addresses and reach the call that frees the list.
    EXPECT_FALSE(other.Post("/load_game?is_mobile=m", httplib::Params{})) << "served on " << text;
  }
  freeifaddrs(list);
}

// The server killed while saves stream in: each table on disk is whole, the old one or a new one.
TEST(ContentServerKill, AKillMidSaveLeavesTheOldOrTheNewTableNeverATornOne) {
  ::test::TempDir dir;
  // A subfolder, because the token file is written beside the served folder and should land inside
  // the temporary one as well.
  const std::filesystem::path tables = dir.Path() / "tables";
  std::filesystem::copy(ShippedTables(), tables, std::filesystem::copy_options::recursive);
  // Must outlive the spawn: argv points into this string.
  const std::string root = tables.string();
  // Any free port, as the server reports it: a port picked here could be taken already (or be
  // another program's, answering in the server's place).
  std::vector<char*> argv{const_cast<char*>(CONTENT_SERVER_BINARY), const_cast<char*>("--root"),
                          const_cast<char*>(root.c_str()), const_cast<char*>("--port"),
                          const_cast<char*>("0"), nullptr};
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Order matters: the write end becomes the child's stdout first, and only then are both original
  // descriptors closed.
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, CONTENT_SERVER_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Otherwise the read loop below would not see end of file if the server exited without a line.
  close(out[1]);
  ASSERT_EQ(spawned, 0);
  // A failed check below must not leave the server running (it holds the test's output open).
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      // The pid is set to 0 once the process has been reaped; kill with 0 would signal the test's
      // own process group.
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  } reaper{pid};
  std::string banner;
  for (char ch = 0; read(out[0], &ch, 1) == 1 && ch != '\n';) banner += ch;
  const std::string at = "http://127.0.0.1:";
  const std::size_t from = banner.find(at);
  ASSERT_NE(from, std::string::npos) << "no address in the server's first line: " << banner;
  // Cuts the digits between the address and the next slash. With `from` at 10 and the 17
  // characters of `at`, the port starts at 27; a slash at 31 gives 31 - 10 - 17 = 4 digits.
  // Without a slash the rest of the line is taken.
  const std::string port = banner.substr(from + at.size(), banner.find('/', from + at.size()) - from - at.size());
  ASSERT_GT(std::atoi(port.c_str()), 0) << banner;
  httplib::Client client("127.0.0.1", std::stoi(port));
  bool up = false;
  // Allows up to 200 tries with 10 ms between them, about two seconds of waiting when connections
  // are refused at once.
  for (int i = 0; i < 200 && !up; ++i) {
    up = static_cast<bool>(client.Post("/load_game?is_mobile=m", httplib::Params{}));
    if (!up) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_TRUE(up);
  // The run's token is beside the served folder, for its user only, and a write needs it.
  const std::filesystem::path tokenFile = dir.Path() / ContentServer::TOKEN_FILE;
  std::string token = ReadFile(tokenFile);
  // The file holds 64 characters and one closing character, which is dropped so that the header
  // carries the token alone.
  ASSERT_EQ(token.size(), 65u);
  token.pop_back();
  EXPECT_EQ(std::filesystem::status(tokenFile).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // The same kind of append as the writer makes, only without the token header, so the 403 is due
  // to that. It must add no map, or the upper bound at the end would not hold.
  auto unsigned_ = client.Post("/save_map?is_mobile=m", httplib::Params{{"gid", "1"}, {"mid", "0"}, {"board_data", Board("N1")}});
  ASSERT_TRUE(unsigned_);
  EXPECT_EQ(unsigned_->status, 403);
  std::atomic<int> saved{0};
  std::atomic<bool> stop{false};
  // Appends maps one after another, so the table grows with each save. The chip code cycles from
  // N1 to N6: i = 7 gives 7 % 6 + 1 = 2, so N2. The loop ends at the first request without an
  // answer, which is how it notices the kill.
  std::thread writer([&] {
    httplib::Client c("127.0.0.1", std::stoi(port));
    for (int i = 0; !stop; ++i) {
      auto res = c.Post("/save_map?is_mobile=m", httplib::Headers{{ContentServer::TOKEN_HEADER, token}},
                        httplib::Params{{"gid", "1"}, {"mid", "0"}, {"board_data", Board("N" + std::to_string(i % 6 + 1))}});
      if (!res) break;
      EXPECT_EQ(res->status, 200);
      // Counted only after the answer, so a save that reached the disk just before the kill may be
      // missing from the total.
      ++saved;
    }
  });
  while (saved < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // At least 20 saves are done and the writer is still going, so the signal can land at any step
  // of a save. SIGKILL cannot be caught, so the server gets no chance to finish.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // Already reaped; the system may give this pid to another process, which the destructor must not
  // kill.
  reaper.pid = 0;
  close(out[0]);
  stop = true;
  // Needed before `saved` is final and before the locals the thread refers to go away.
  writer.join();
  for (const char* table : {"LevelData.json", "MapData.json"}) {
    SCOPED_TRACE(table);
    const Json rows = ReadJson(tables / table);
    ASSERT_TRUE(rows.is_array()) << "a torn table";
    EXPECT_FALSE(rows.empty());
  }
  // Every map row is one that a whole save wrote.
  const Json maps = ReadJson(tables / "MapData.json");
  int levelOneMaps = 0;
  for (const Json& row : maps) levelOneMaps += row["gid"] == 1 ? 1 : 0;
  EXPECT_GE(levelOneMaps, 1);
  // One map as shipped, the answered saves, and at most one that was written but not answered:
  // with 20 answered, 1 + 20 + 1 = 22.
  EXPECT_LE(levelOneMaps, saved.load() + 2);
}

}  // namespace
}  // namespace content_server
