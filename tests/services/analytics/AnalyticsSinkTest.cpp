/*
 * Checks the local event log down to its bytes: one JSON line per event, rotation at a size cap,
 * and what remains after a write failure or a killed process. The fixture supplies a temporary
 * directory and a fixed clock, so whole lines can be compared. A sink built without a file keeps
 * its events in memory instead, and the attribution test reads them there.
 */
#include "services/analytics/AnalyticsSink.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/time/WallClock.h"
#include "services/analytics/AttributionService.h"
#include "support/TempDir.h"

namespace game {
namespace {

// An unended last line is returned like the others, so a caller that cares has to look at the
// final byte itself.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::WallClock::Install(&clock); }
  // The installed pointer refers to a member of this fixture, so it is withdrawn before the clock
  // is destroyed.
  void TearDown() override { engine::WallClock::Install(nullptr); }

  ::test::TempDir dir;
  engine::FakeWallClock clock{1'746'092'820};  // 2025-05-01 09:47:00 UTC
  // Built from dir, so it has to stay declared after it.
  std::filesystem::path log = dir.Path() / "events.jsonl";
};

TEST_F(EventLogTest, EachEventIsOneLineWithItsParametersInOrderAndItsTime) {
  LocalAnalyticsSink sink(log);
  // A name may repeat within an event, so the parameters are pairs, never an object.
  sink.LogEvent("CROSS", {AppEventParameter::Text("DID_PLAYER_EVER_PAY", "NO"), AppEventParameter::Int("COUNT", 3),
                          AppEventParameter::Real("PRICE", 0.5), AppEventParameter::Text("DID_PLAYER_EVER_PAY", "NO")});
  sink.LogEvent("login", {});
  EXPECT_EQ(ReadAll(log),
            "{\"event\":\"CROSS\",\"parameters\":[[\"DID_PLAYER_EVER_PAY\",\"NO\"],[\"COUNT\",3],[\"PRICE\",0.5],"
            "[\"DID_PLAYER_EVER_PAY\",\"NO\"]],\"time\":\"2025-05-01T09:47:00+00:00\"}\n"
            "{\"event\":\"login\",\"parameters\":[],\"time\":\"2025-05-01T09:47:00+00:00\"}\n");
  EXPECT_TRUE(sink.Events().empty()) << "with a file, nothing is kept in memory";
}

TEST_F(EventLogTest, TextsThatAreNotUtf8DoNotLoseTheLine) {
  LocalAnalyticsSink sink(log);
  // The byte 0xff cannot occur in UTF-8, yet the event must still produce a line that parses.
  sink.LogEvent("E", {AppEventParameter::Text("T", std::string("bad \xff byte"))});
  sink.LogEvent("F", {AppEventParameter::Text("T", "Ünïcode ✓")});
  const auto lines = ReadLines(log);
  ASSERT_EQ(lines.size(), 2u);
  // With false as the last argument a parse error gives a discarded value instead of an exception,
  // so the failure message can print the line.
  for (const std::string& line : lines) EXPECT_FALSE(engine::Json::parse(line, nullptr, false).is_discarded()) << line;
  EXPECT_NE(lines[1].find("Ünïcode ✓"), std::string::npos) << "UTF-8 is written as it is";
}

TEST_F(EventLogTest, ALogAtItsCapIsMovedAsideAndAFreshOneBegins) {
  const std::string line = LocalAnalyticsSink::ToJsonLine("E", {}, "2025-05-01T09:47:00+00:00") + "\n";
  // The cap is exactly three lines, newlines included. Events 1 to 3 fill the log, event 4 moves
  // it aside, event 7 moves the second full log over the first, and one line remains.
  LocalAnalyticsSink sink(log, line.size() * 3);
  for (int i = 0; i < 7; ++i) sink.LogEvent("E", {});
  EXPECT_EQ(ReadLines(sink.RotatedLogFile()).size(), 3u) << "the second full log replaced the first";
  EXPECT_EQ(ReadLines(log).size(), 1u);
  // A restarted game continues the log and keeps counting its size.
  LocalAnalyticsSink again(log, line.size() * 3);
  // The log already holds one line, so two more fill it and the third rotates. Had the count
  // restarted at zero, all three would have been appended, leaving four lines.
  for (int i = 0; i < 3; ++i) again.LogEvent("E", {});
  EXPECT_EQ(ReadLines(log).size(), 1u);
  EXPECT_EQ(ReadLines(again.RotatedLogFile()).size(), 3u);
}

TEST_F(EventLogTest, AnUnwritableLogLosesTheEventNotTheGame) {
  LocalAnalyticsSink sink(dir.Path() / "missing" / "events.jsonl");
  sink.LogEvent("E", {});
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "missing"));
}

TEST_F(EventLogTest, AKilledWriterLeavesEveryEarlierLineIntact) {
  // The child writes in an endless loop and never returns into the test framework; the parent's
  // SIGKILL ends it at an arbitrary point, possibly within a write.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    LocalAnalyticsSink sink(log);
    // Long lines make a cut inside one more likely and fill the file quickly: 400,000 bytes are
    // about 190 lines, above the 100 required below.
    const std::string padding(2000, 'x');
    for (std::int64_t i = 0;; ++i) {
      sink.LogEvent("E", {AppEventParameter::Int("SEQ", i), AppEventParameter::Text("PAD", padding)});
    }
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline &&
         (!std::filesystem::exists(log) || std::filesystem::file_size(log) < 400'000)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Confirms that the signal ended the child, and not an earlier exit of its own.
  ASSERT_TRUE(WIFSIGNALED(status));

  const std::string text = ReadAll(log);
  const std::size_t lastBreak = text.rfind('\n');
  ASSERT_NE(lastBreak, std::string::npos);
  const auto lines = ReadLines(log);
  // Every line that ended before the kill is whole, in order; only a last, unended one may be cut.
  const std::size_t complete = text.back() == '\n' ? lines.size() : lines.size() - 1;
  ASSERT_GT(complete, 100u);
  for (std::size_t i = 0; i < complete; ++i) {
    const engine::Json j = engine::Json::parse(lines[i], nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << "line " << i;
    // SEQ is the first parameter and its value the second item of the pair. Matching it to the
    // line index shows that no event was lost, repeated or reordered.
    EXPECT_EQ(j["parameters"][0][1].get<std::int64_t>(), static_cast<std::int64_t>(i));
  }
}

TEST(AttributionServiceTest, TheLocalStartIsLoggedWithoutTheTokenOrTheSecret) {
  auto log = std::make_shared<LocalAnalyticsSink>();
  LocalAttributionService service(log);
  AttributionConfig config;
  config.appToken = "tok3n-value";
  config.secretId = 987654;
  config.info1 = 111222333;
  config.sessionCallbackParameters.emplace_back("user_id", "device-7");
  service.Start(config);
  ASSERT_EQ(log->Events().size(), 1u);
  // The empty time argument keeps the clock out of the expected text.
  const std::string line = LocalAnalyticsSink::ToJsonLine(log->Events()[0].name, log->Events()[0].parameters, "");
  // The token appears only as a YES flag, and neither secretId nor info1 appears. Session callback
  // parameters are copied in as they are.
  EXPECT_EQ(line,
            "{\"event\":\"ATTRIBUTION_START\",\"parameters\":[[\"environment\",\"production\"],[\"app_token_set\","
            "\"YES\"],[\"user_id\",\"device-7\"]],\"time\":\"\"}");
}

}  // namespace
}  // namespace game
