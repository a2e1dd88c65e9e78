#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
struct CommandLine;
}  // namespace engine

namespace chipfall_app {

struct PlayCommand;
struct LevelCommand;
struct LevelTestCommand;
struct EditorCommand;

// One flag of `chipfall`: its name, what follows it ("" for none; in brackets when optional)
// and its help, lines joined by '\n'.
struct Flag {
  std::string_view name;
  std::string_view value;
  std::string_view help;
};

// Every flag the command line takes. The parsers see only arguments this table names (any other
// is refused first), and the help is written from it, so the two cannot part.
std::span<const Flag> Flags();

// The usage text: one entry a flag of the table, then the rules that hold across flags.
std::string HelpText();

// "unknown flag '…'" for the first argument that looks like a flag and is none of the table's
// (a value after a flag that takes one is not looked at), or "".
std::string UnknownFlag(const std::vector<std::string>& args);

// The time scales the command line accepts, those in which the first levels still reach their
// verdicts: above them the board's motions outrun a frame step and every level reads as stuck
// (from about 28), below them a level plays for minutes (and at 0.0001 never ends).
inline constexpr float MIN_TIME_SCALE = 0.1f;
inline constexpr float MAX_TIME_SCALE = 16.0f;
// "" for a scale in range, else the message naming the range.
std::string TimeScaleRefusal(std::string_view flagText, float scale);

// Two flags that cannot go together, or a flag that the chosen command would ignore, named in a
// message; "" when the command line is one that runs as asked. `displayAvailable` tells whether
// a window can open; it is asked only where the answer matters (it opens the display).
std::string FlagConflict(const PlayCommand& play, const LevelCommand& level, const LevelTestCommand& levelTest,
                         const EditorCommand& editor, const engine::CommandLine& cl,
                         const std::function<bool()>& displayAvailable);

}  // namespace chipfall_app
