/*
 * Checks what Debug writes, by formatting text directly and by catching the engine's log. The log
 * tests replace the global sink with one that collects level and text, make their calls, and put
 * the previous sink back before comparing. What is expected depends on the build: plain messages
 * appear only in debug builds, warnings and errors in both.
 */
#include "data/util/Debug.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

TEST(DebugFormat, FillsNumberedPlaceholders) {
  EXPECT_EQ(Debug::Format("{0} of {1}", {"3", "5"}), "3 of 5");
  EXPECT_EQ(Debug::Format("{1}{0}{1}", {"a", "b"}), "bab");
  // Arguments arrive as finished text, so a format such as D2 after the colon is dropped and 7 is
  // not padded to 07.
  EXPECT_EQ(Debug::Format("{0:D2}s", {"7"}), "7s");
  EXPECT_EQ(Debug::Format("{{0}} {0}", {"x"}), "{0} x");
  // A broken format still logs what it can.
  EXPECT_EQ(Debug::Format("{2} {x} {0", {"a"}), "{2} {x} {0");
}

TEST(DebugLog, DebugBuildsLogThroughTheEngineWithTheContextPath) {
  if (!Debug::IsDebugBuild()) GTEST_SKIP() << "a release build writes no log of its own";
  engine::Runtime rt;
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  auto previous = engine::SetLogSink(
      [&lines](engine::LogLevel level, std::string_view m) { lines.emplace_back(level, std::string(m)); });
  engine::Entity& root = engine::Entity::Create("Root");
  engine::Entity& child = engine::Entity::Create("Child", &root.GetTransform());
  Debug::LogWarning("slot missing", &child);
  Debug::LogErrorFormat("level {0} has {1} goals", 12, 5);
  // A condition that holds logs nothing, which is why four calls leave three lines.
  Debug::Assert(true);
  Debug::Assert(false, "moves left");
  // The sink refers to the local vector. It is taken out before the ASSERT below, which leaves the
  // test on failure and would otherwise keep a sink pointing at a destroyed vector.
  engine::SetLogSink(std::move(previous));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::make_pair(engine::LogLevel::Warning, std::string("slot missing (Root/Child)")));
  EXPECT_EQ(lines[1], std::make_pair(engine::LogLevel::Error, std::string("level 12 has 5 goals")));
  EXPECT_EQ(lines[2].second, "Assertion failed: moves left");
}

TEST(DebugLog, WarningsAndErrorsReachTheLogInEveryBuildPlainMessagesOnlyInDebugOnes) {
  std::vector<std::pair<engine::LogLevel, std::string>> lines;
  auto previous = engine::SetLogSink(
      [&lines](engine::LogLevel level, std::string_view m) { lines.emplace_back(level, std::string(m)); });
  Debug::Log("a plain message");
  Debug::LogWarning("table unreadable");
  Debug::LogError("settings unwritable");
  Debug::LogWarningFormat("the stored {0} is not a JSON array", "Coins");
  engine::SetLogSink(std::move(previous));
  std::vector<std::string> problems;
  for (const auto& [level, text] : lines) {
    if (level >= engine::LogLevel::Warning) problems.push_back(text);
  }
  EXPECT_EQ(problems, (std::vector<std::string>{"table unreadable", "settings unwritable",
                                                "the stored Coins is not a JSON array"}));
  // A release build drops only the plain message, leaving three of the four calls.
  EXPECT_EQ(lines.size(), Debug::IsDebugBuild() ? 4u : 3u);
}

}  // namespace
}  // namespace game
