/*
 * Kills a process at successive writes while it saves a cleared level, then restarts on the same
 * files to see what was stored. A baseline save is copied afresh for each attempt, a forked child
 * performs the clear with a write fault armed, and the parent reads the result through a new App.
 * The stored state must equal either the baseline or the result of an undisturbed clear.
 */
#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <tuple>

#include "data/player/PlayerDataFixture.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "engine/app/App.h"
#include "support/SqliteWriteFaults.h"

namespace game {
namespace {

// The defaulted equality compares all four values, so a state mixing old and new ones matches
// neither reference.
struct LevelProgress {
  int level;
  bool allCleared;
  std::string scores;
  std::string stars;
  bool operator==(const LevelProgress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LevelProgress& p) {
  return out << "LocalGid " << p.level << (p.allCleared ? " all cleared" : "") << ", LvS " << p.scores << ", LvP "
             << p.stars;
}

engine::AppConfig On(const std::filesystem::path& folder) {
  engine::AppConfig cfg = engine::AppConfig::Headless();
  cfg.dataDir = folder.string();
  return cfg;
}

// Reads through a newly started App, as a real restart would, and closes it on return. The
// "absent" default tells a key that was never stored from one holding an empty text.
LevelProgress ReadBack(const std::filesystem::path& folder) {
  engine::App app(On(folder));
  PlayerDataManager::Instance();
  app.Step();
  SecureStore& secure = PlayerStores::Current().Secure();
  return {secure.GetInt("LocalGid", 1), secure.GetBool("AllClearedLevel", false), secure.GetText("LvS", "absent"),
          secure.GetText("LvP", "absent")};
}

// Runs a clear of level 2 in a child that dies after its N-th write to the settings file
// (never, for 0); true when it died.
bool ClearLevelTwoDyingAfter(const std::filesystem::path& folder, int dieAfter) {
  const pid_t child = fork();
  if (child == 0) {
    {
      engine::App app(On(folder));
      PlayerDataManager& player = PlayerDataManager::Instance();
      app.Step();
      // Armed only after startup and the first step, so their writes do not use up the count.
      if (dieAfter > 0) ::test::SqliteWriteFaults::Arm(dieAfter, ::test::SqliteWriteFaults::After::Die);
      player.UpdateLevelScore(2, 2222, 3);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Only SIGKILL counts as the planned death; any other abnormal end fails the test.
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the clearing child failed: " << status;
  return false;
}

class ClearSaveTransaction : public test_support::PlayerDataFixture {};

// However far a clear's saves got when the process died, the next start reads the state before
// the clear or the whole clear: never a score without the level it opens.
TEST_F(ClearSaveTransaction, ADeathAfterAnyWriteLeavesTheOldStateOrTheWholeClear) {
  player->UpdateLevelScore(1, 1111, 2);
  // The App is closed before its database files are copied, so nothing writes to them meanwhile.
  app.reset();
  const std::filesystem::path before = dir.Path() / "before";
  std::filesystem::create_directories(before);
  // SQLite may keep committed data in the -wal file, so the files have to be copied as a set.
  for (const char* name : {"settings.db", "settings.db-wal", "settings.db-shm"}) {
    if (std::filesystem::exists(dir.Path() / name)) std::filesystem::copy_file(dir.Path() / name, before / name);
  }
  auto freshCopy = [&](const std::string& name) {
    const std::filesystem::path copy = dir.Path() / name;
    std::filesystem::remove_all(copy);
    std::filesystem::copy(before, copy);
    return copy;
  };

  const LevelProgress old = ReadBack(freshCopy("old"));
  EXPECT_EQ(old, (LevelProgress{2, false, "[1111]", "[2]"}));
  const std::filesystem::path whole = freshCopy("whole");
  // Zero arms no fault, so this run supplies the complete clear used as the second reference.
  ASSERT_FALSE(ClearLevelTwoDyingAfter(whole, 0));
  const LevelProgress cleared = ReadBack(whole);
  EXPECT_EQ(cleared, (LevelProgress{3, false, "[1111,2222]", "[2,3]"}));

  int diedOld = 0, diedCleared = 0;
  for (int n = 1; n < 200; ++n) {
    const std::filesystem::path copy = freshCopy("die-" + std::to_string(n));
    // A child that survives made fewer than n writes after arming, so larger values would add
    // nothing.
    if (!ClearLevelTwoDyingAfter(copy, n)) break;
    const LevelProgress stored = ReadBack(copy);
    SCOPED_TRACE("died after write " + std::to_string(n));
    if (stored == old) {
      ++diedOld;
    } else {
      EXPECT_EQ(stored, cleared) << "a clear half-saved";
      ++diedCleared;
    }
  }
  // Deaths before the commit and after it were both tried.
  EXPECT_GT(diedOld, 0);
  EXPECT_GT(diedCleared, 0);
}

}  // namespace
}  // namespace game
