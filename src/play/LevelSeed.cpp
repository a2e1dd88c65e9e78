/*
 * Gives each level start a repeatable random seed. Start raises the level's count for the current
 * app, mixes it with the run seed and level, and reseeds the game's stream; Attempts and
 * CountStarts read and set the same counts.
 */
#include "play/LevelSeed.h"

#include <map>

#include "engine/app/App.h"
#include "engine/time/Random.h"

namespace game {

namespace {

struct Counts {
  std::uint64_t app = 0;
  std::map<int, int> starts;
};

// Told apart by the app's serial, so an app made where the last one stood counts anew.
std::map<int, int>& StartsOf(const engine::App& app) {
  static Counts counts;
  if (counts.app != app.Serial()) {
    counts.app = app.Serial();
    counts.starts.clear();
  }
  return counts.starts;
}

std::uint64_t Mix(std::uint64_t x) {
  // Each step can be undone, so two different inputs never give the same output.
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t LevelSeed::For(std::uint64_t runSeed, int gid, int attempt) {
  // Mixing between the parts keeps their roles apart: a plain XOR would give level 2, attempt 3
  // the seed of level 3, attempt 2.
  return Mix(Mix(Mix(runSeed) ^ static_cast<std::uint64_t>(static_cast<std::uint32_t>(gid))) ^
             static_cast<std::uint64_t>(static_cast<std::uint32_t>(attempt)));
}

std::uint64_t LevelSeed::Start(int gid) {
  const engine::App* app = engine::App::Current();
  if (app == nullptr) return 0;
  // A level not yet in the map begins at 0, so its first start is attempt 1.
  const int attempt = ++StartsOf(*app)[gid];
  const std::uint64_t seed = For(app->Config().seed, gid, attempt);
  engine::Random::Engine().Seed(seed);
  return seed;
}

int LevelSeed::Attempts(int gid) {
  const engine::App* app = engine::App::Current();
  if (app == nullptr) return 0;
  auto& starts = StartsOf(*app);
  const auto found = starts.find(gid);
  return found == starts.end() ? 0 : found->second;
}

void LevelSeed::CountStarts(int gid, int starts) {
  if (const engine::App* app = engine::App::Current()) StartsOf(*app)[gid] = starts < 0 ? 0 : starts;
}

}  // namespace game
