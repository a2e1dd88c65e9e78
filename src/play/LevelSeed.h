#pragma once

#include <cstdint>

namespace game {

// How a level start seeds the game's random stream. Every start of a level in an app reseeds it
// from the run's seed, the level and which start of that level in the app this is (1 for the
// first): so a seed plays a level's first start alike whether it is the app's first level or its
// tenth, and a retry (the second start) deals another board, as a player expects of a retry.
// The count lives per app; a new app starts every level at 1 again.
class LevelSeed {
 public:
  // The seed of the `attempt`-th start (1 or more) of level `gid` under `runSeed`.
  static std::uint64_t For(std::uint64_t runSeed, int gid, int attempt);
  // Counts a start of `gid` in the current app and reseeds the game's stream for it; returns the
  // seed. Without an app (a board under test alone) the stream is left as the caller seeded it.
  static std::uint64_t Start(int gid);
  // Which start of `gid` the current app made last (0 before the first).
  static int Attempts(int gid);
  // Counts `starts` earlier starts of `gid` in the current app, so the next is a retry's.
  static void CountStarts(int gid, int starts);
};

}  // namespace game
