#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/codec/Json.h"

namespace engine {
class App;
}  // namespace engine

namespace chipfall_app {

// A tool for tests and benchmarks, not a game feature: opens one level of the installed level
// tables in the game scene and, when asked, plays it to its verdict through the real input
// path (scripted pointer drags over the screen points of two chips, read by the board input),
// and then through the result: the end-of-level bonus plays out, every offer on the way is
// answered with its close button (the continue is declined), and the run ends when the level's
// last popup (the clear popup, or the restart popup after a loss) is open.
class AutoPlayer {
 public:
  struct Options {
    // The level's number; 0 for the player's current level.
    int gid = 0;
    // Play the swaps; otherwise wait for the player's input.
    bool autoplay = true;
    // One line per move (move number, score, goals left) and one for the verdict.
    bool printMoves = false;
    // Stop after this many frames (-1: until the verdict, or for ever without autoplay).
    int maxFrames = -1;
    // Named in the stuck message only.
    std::uint64_t seed = 1;
    // Start the level with this many moves instead of its own (-1: its own); a loss of any level
    // for the tests is a run with few moves.
    int moves = -1;
    // Count every goal as met once the first move has settled, so that the win and its result
    // run on any level's board, whatever the autoplayer's skill.
    bool meetGoals = false;
    // Told once the level's first playable frame has run (benchmarks time start-up and play apart).
    std::function<void()> onPlayable;
  };

  struct Outcome {
    int gid = 0;
    // "win", "lose", "stuck", or "" when the run stopped before a verdict.
    std::string verdict;
    std::string reason;
    int movesUsed = 0;
    // The final score shown, the end-of-level bonus included.
    int score = 0;
    // What the end-of-level bonus added (0 for a loss).
    int bonusScore = 0;
    int stars = 0;
    int swaps = 0;
    int frames = 0;
    // The level could not be built (no record, no board); the text says why.
    std::string error;

    // The report's keys of the run: level, verdict, reason, moves_used, score, bonus_score and stars.
    engine::Json ReportKeys() const;
  };

  // A board that makes no progress for this long, in simulated seconds, is stuck: a bug.
  static constexpr float STUCK_SECONDS = 300.0f;

  // Builds the level in the app's runtime and runs it. `app` must have the game's services
  // installed and the level tables loaded.
  static Outcome Play(engine::App& app, const Options& options);
};

}  // namespace chipfall_app
