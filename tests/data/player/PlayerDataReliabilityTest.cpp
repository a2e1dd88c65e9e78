#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "data/player/PlayerDataFixture.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/time/Random.h"
#include "support/TempDir.h"

namespace game {
namespace {

// Step k of the writer is a pure function of k, so the checker knows what any step wrote, and
// redoing a step that a kill cut short writes the same values again. Even steps set the coins;
// odd steps clear one level, which records its score and moves the current level on.
std::int32_t CoinsOf(std::int64_t step) { return static_cast<std::int32_t>(step * 3); }
std::int32_t LevelOf(std::int64_t step) { return 1 + static_cast<std::int32_t>((step / 2) % 38); }

void DoStep(PlayerDataManager& player, std::int64_t step) {
  if (step % 2 == 0) {
    player.SetCoin(CoinsOf(step));
    return;
  }
  const std::int32_t level = LevelOf(step);
  player.CurrentLevelNo = level;
  // Scores grow with the step, so the recorded best is always this step's.
  player.UpdateLevelScore(level, static_cast<std::int32_t>(step), static_cast<std::int32_t>(step % 4));
}

struct Expected {
  std::int32_t coins = 0;
  std::int32_t level = 1;
  std::int64_t levelStep = 0;  // the step that cleared the level before `level`; 0: none yet
};

Expected After(std::int64_t steps) {
  Expected e;
  for (std::int64_t k = steps; k >= 1 && (e.coins == 0 || e.levelStep == 0); --k) {
    if (k % 2 == 0 && e.coins == 0) e.coins = CoinsOf(k);
    if (k % 2 == 1 && e.levelStep == 0) {
      e.levelStep = k;
      e.level = LevelOf(k) + 1;
    }
  }
  return e;
}

[[noreturn]] void RunWriter(const std::string& dataDir, std::int64_t firstStep, int reportFd) {
  {
    engine::AppConfig cfg = engine::AppConfig::Headless();
    cfg.dataDir = dataDir;
    engine::App app(cfg);
    PlayerDataManager& player = PlayerDataManager::Instance();
    app.Step();
    for (std::int64_t step = firstStep;; ++step) {
      DoStep(player, step);
      if (write(reportFd, &step, sizeof step) != static_cast<ssize_t>(sizeof step)) break;
    }
  }
  _exit(0);
}

struct Stored {
  std::int32_t coins;
  std::int32_t level;
  std::map<std::int32_t, std::int32_t> scores;
  bool arraysReadable;
  bool storeOpened;
};

Stored ReadBack(const std::string& dataDir) {
  engine::AppConfig cfg = engine::AppConfig::Headless();
  cfg.dataDir = dataDir;
  engine::App app(cfg);
  PlayerDataManager& player = PlayerDataManager::Instance();
  app.Step();
  SecureStore& secure = PlayerStores::Current().Secure();
  auto scores = engine::codec::ParseJson(secure.GetText("LvS", "[0]"));
  auto stars = engine::codec::ParseJson(secure.GetText("LvP", "[0]"));
  return {player.Coin(), player.CurrentLevelNo, player.dicPlayedLevelScore,
          scores && scores->is_array() && stars && stars->is_array(), app.Secure() != nullptr};
}

bool MovedAside(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename().string().find("unreadable") != std::string::npos) return true;
  }
  return false;
}

// A process killed by a signal loses nothing the kernel already holds, so a folder in memory
// tests the same thing as one on disk, without the disk's flush time on every checkpoint.
class KillTestFolder {
 public:
  KillTestFolder() {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    if (!std::filesystem::is_directory(shm, ec)) return;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      auto candidate = shm / ("chipfall-kill-" + std::to_string(getpid()) + "-" + std::to_string(attempt));
      if (std::filesystem::create_directory(candidate, ec)) path_ = candidate;
    }
  }
  ~KillTestFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  KillTestFolder(const KillTestFolder&) = delete;
  KillTestFolder& operator=(const KillTestFolder&) = delete;
  // Empty when there is no memory folder; the caller then uses the usual temp folder.
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class PlayerDataKill : public test_support::PlayerDataFixture {
 protected:
  void SetUp() override { ResetProcessState(); }
  KillTestFolder memory;
  std::filesystem::path Folder() const { return memory.Path().empty() ? dir.Path() : memory.Path(); }
};

// A writer process changes coins and levels and reports every completed step; it is killed at a
// random moment, and the state read back must be that of the last reported step or of the one
// under way, never a torn or an older one.
TEST_F(PlayerDataKill, AKilledWriterLeavesTheLastCompletedOrTheNextState) {
  const std::string folder = Folder().string();
  engine::Random schedule(20250501);
  std::int64_t lastReported = 0;
  int cutMidway = 0;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + " after step " + std::to_string(lastReported));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(folder, lastReported + 1, fds[1]);
    }
    close(fds[1]);

    // A quarter of the kills land in the writer's start-up, the rest after some steps.
    const int waitFor = schedule.Chance(0.25f) ? 0 : schedule.Range(1, 17);
    const auto delayMicros = static_cast<useconds_t>(schedule.Range(0, 1500));
    std::int64_t step = 0;
    for (int got = 0; got < waitFor && read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step); ++got) {
      lastReported = step;
    }
    usleep(delayMicros);
    kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own: " << status;
    while (read(fds[0], &step, sizeof step) == static_cast<ssize_t>(sizeof step)) lastReported = step;
    close(fds[0]);

    const Stored stored = ReadBack(folder);
    ASSERT_TRUE(stored.storeOpened);
    ASSERT_FALSE(MovedAside(Folder())) << "the settings file was unreadable";
    ASSERT_TRUE(stored.arraysReadable);
    const Expected done = After(lastReported);
    const Expected next = After(lastReported + 1);
    ASSERT_TRUE(stored.coins == done.coins || stored.coins == next.coins) << stored.coins;
    ASSERT_TRUE(stored.level == done.level || stored.level == next.level) << stored.level;
    if (stored.coins != done.coins || stored.level != done.level) ++cutMidway;
    const std::int64_t levelStep = stored.level == done.level ? done.levelStep : next.levelStep;
    if (levelStep > 0) {
      // The level's score is written before the level itself.
      const auto score = stored.scores.find(stored.level - 1);
      ASSERT_NE(score, stored.scores.end()) << "level " << stored.level << " stored without its score";
      ASSERT_EQ(score->second, levelStep);
    }
  }
  EXPECT_GT(lastReported, 200) << "the writer hardly ran";
  RecordProperty("kills_after_an_unreported_write", cutMidway);
}

}  // namespace
}  // namespace game
