#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AutoPlayer.h"

namespace engine {
class App;
struct AppConfig;
struct CommandLine;
}  // namespace engine

namespace chipfall_app {

// `--level N [--autoplay]`: plays level N of the level tables (the shipped ones, or those of
// `--tables PATH`). With `--autoplay` the autoplayer plays it to its verdict; without, the level
// waits for the player's input (headless it simply runs its frames).
struct PlayCommand {
  bool hasLevel = false;
  int gid = 0;
  bool autoplay = false;
  // `--moves N` (with --autoplay): the level starts with N moves; -1 keeps its own.
  int moves = -1;
  // `--meet-goals` (with --autoplay): the goals count as met after the first move.
  bool meetGoals = false;
  // `--attempt K` (with --autoplay): the level plays as its K-th start in one app (a retry's
  // board); 1, the first start, by default.
  int attempt = 1;
  // `--time-scale S`: game seconds per real second (the fixed step is unchanged).
  float timeScale = 1;
  // Also play when no flag asked for it: the player's current level, one line per move.
  bool currentLevel = false;
  std::string error;
};

// Takes `--level N`, `--autoplay`, `--moves N`, `--attempt K`, `--meet-goals` and `--time-scale S`
// out of args; a malformed value, a lone `--autoplay` or `--time-scale`, or `--moves`, `--attempt`
// or `--meet-goals` without `--autoplay` sets `error`.
PlayCommand TakePlayCommand(std::vector<std::string>& args);

// Runs the command with the engine's flags (headless, seed, frames, data folder, report) and
// returns the exit status: 0 with a verdict (or after the frames), 1 when the tables cannot be
// read, 2 for a level that is not in them, 3 when the autoplayed board got stuck.
int RunPlayCommand(const PlayCommand& play, const std::string& tablesPath, const engine::CommandLine& cl);

// The level of `play` in a fresh app of `config`, played as the command plays it; `options`
// carries the autoplayer's frame limit and output. `after` sees the app before it closes. Returns
// 0, or the command's status for tables that cannot be read (1) or a level not in them (2), with
// the message printed.
int PlayLevel(const engine::AppConfig& config, const PlayCommand& play, const std::string& tablesPath,
              AutoPlayer::Options options, AutoPlayer::Outcome& outcome,
              const std::function<void(engine::App&)>& after = {});

}  // namespace chipfall_app
