/*
 * Holds the table of command-line flags and the checks made on a command line before anything
 * runs. HelpText and UnknownFlag both read the table, so an entry there makes a flag documented
 * and accepted at once. FlagConflict works later, on the commands already parsed, and returns the
 * first reason not to run as a message, or an empty string. The scale check is shared by the lone
 * level and the level test.
 */
#include "Flags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "EditorCommand.h"
#include "LevelTestCommand.h"
#include "LevelTools.h"
#include "PlayCommand.h"
#include "engine/app/CommandLine.h"
#include "engine/storage/DataFolder.h"

namespace chipfall_app {

namespace {

// The form of the second column matters to UnknownFlag: empty means that no value follows, a
// leading '[' marks an optional value, and anything else makes it skip the next argument. A flag
// left out of this table is refused even if a parser knows it. A '\n' in the help starts a line
// that HelpText indents.
constexpr Flag FLAGS[] = {
    {"--help", "", "show the flags and exit"},
    {"-h", "", "the same as --help"},
    {"--version", "", "print the version and exit"},
    {"--headless", "", "run without a window on the fixed-step clock (also when there is no display)"},
    {"--windowed", "", "open a window (needs a display)"},
    {"--fullscreen", "", "open a desktop-size fullscreen window (needs a display)"},
    {"--size", "WxH", "window size in pixels (default 720x1280)"},
    {"--screenshot", "FILE", "write the last frame as PNG at exit (a regular file or a new name)"},
    {"--dump-art", "DIR",
     "write every sprite name the game registers as DIR/<name>.png, as the game would draw it,\n"
     "and DIR/index.json telling for each whether it is a file or a placeholder, then exit"},
    {"--frames", "N", "stop after N frames"},
    {"--seed", "N", "seed of the game's random generator"},
    {"--data-dir", "DIR", "folder for settings and saves (default $XDG_DATA_HOME/chipfall)"},
    {"--report", "FILE",
     "write a JSON report at exit (a regular file or a new name): frames, wall_seconds,\n"
     "exit_reason (\"quit\", \"frames\", \"signal\" or \"error\")"},
    {"--check-levels", "[PATH]",
     "check every level of the shipped tables (or of a JSON file or folder): \"gid N: ok\",\n"
     "\"gid N: warning <field>: ...\" or \"gid N: error ...\"; exits 1 on any error"},
    {"--strict", "", "with --check-levels: exit 1 on any warning too"},
    {"--dump-level", "N", "print level N as one JSON object, as read"},
    {"--tables", "PATH", "with --check-levels, --dump-level or --level: the level tables of a JSON file or folder"},
    {"--level", "N",
     "play level N (in a window; headless it needs --autoplay or --frames); the report adds level,\n"
     "verdict, reason, moves_used, score, bonus_score and stars. Exit 0 with a verdict, 2 for a\n"
     "level not in the tables, 3 when the board stops making progress"},
    {"--autoplay", "",
     "with --level: the autoplayer plays the level to its verdict and on through its result\n"
     "(headless unless --windowed)"},
    {"--moves", "M", "with --level --autoplay: start the level with M moves"},
    {"--attempt", "K",
     "with --level --autoplay: play the level as its K-th start in one run, as a retry deals it\n"
     "(default 1, the first start)"},
    {"--meet-goals", "", "with --level --autoplay: the goals count as met after the first move"},
    {"--time-scale", "S",
     "with --level or --level-test: game seconds per frame step times S, from 0.1 to 16 (beyond\n"
     "that the levels no longer reach their verdicts)"},
    {"--level-test", "",
     "the designers' difficulty check: every level of the range played by the autoplayer (headless\n"
     "one after another in this process on fresh data, in a window each in a process of its own);\n"
     "one line per level, and level-test.json in the data folder"},
    {"--from", "N", "with --level-test: the first level (default 1)"},
    {"--to", "M", "with --level-test: the last level (default 100)"},
    {"--editor", "", "the level editor in a 1280 x 720 window, with the level-editor setting on for the run"},
    {"--game-server", "URL",
     "with --editor: load and save levels on URL (HTTPS, or plain HTTP to 127.0.0.1) instead of\n"
     "the settings' game server"},
    {"--content-token", "TOKEN",
     "with --editor: the local content server's write token (by default read from\n"
     "content-server.token in the content folder, where the server leaves it)"},
};

// Width of the column before the help text, the two leading spaces included.
constexpr int NAME_COLUMN = 24;

const Flag* Find(std::string_view name) {
  for (const Flag& flag : FLAGS) {
    if (flag.name == name) return &flag;
  }
  return nullptr;
}

// Cuts "--seed=5" to "--seed". An argument with a single dash stays whole, so "-h=1" is looked up
// as it stands and not found.
std::string FlagName(const std::string& arg) {
  const std::size_t eq = arg.find('=');
  return arg.rfind("--", 0) == 0 && eq != std::string::npos ? arg.substr(0, eq) : arg;
}

// A number for a flag's range check; strtof as the flags' own parsers read it.
bool ReadScale(const std::string& text, float& out) {
  // The number must use up the whole text: "2.5" passes, "2x" does not. "inf" and "nan" pass here,
  // since strtof reads them, and are turned away by TimeScaleRefusal. `out` may be written even
  // when the result is false.
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return end == text.c_str() + text.size();
}

}  // namespace

// The span views a static table, so it stays valid for the whole run.
std::span<const Flag> Flags() { return FLAGS; }

std::string HelpText() {
  std::string text = "usage: chipfall [flags]\n";
  for (const Flag& flag : FLAGS) {
    std::string head = "  " + std::string(flag.name);
    if (!flag.value.empty()) head += " " + std::string(flag.value);
    // At least one space must remain before the help. "  --check-levels [PATH]" has 23 characters
    // and just fits with one space; a head of 24 or more gets a line of its own, with the help
    // starting on the next.
    if (head.size() + 1 > NAME_COLUMN) {
      text += head + "\n" + std::string(NAME_COLUMN, ' ');
    } else {
      text += head + std::string(NAME_COLUMN - head.size(), ' ');
    }
    for (char c : flag.help) {
      text += c;
      if (c == '\n') text += std::string(NAME_COLUMN, ' ');
    }
    text += '\n';
  }
  text +=
      "An unknown flag, a bad value, two commands at once (--level, --level-test, --check-levels,\n"
      "--dump-level, --dump-art, --editor) or a flag the command would ignore prints a message and\n"
      "exits 2. With no display and neither --headless nor --frames, the player's current level is\n"
      "autoplayed headless, one line per move.\n";
  return text;
}

// For {"--seed", "-5", "--foo"} the "-5" is skipped as the seed's value and "--foo" is reported.
// "--seed=5" carries its value inside, so nothing after it is skipped. After a flag with an
// optional value the next argument is still examined, which is how "--strict" behind
// "--check-levels" gets its own lookup.
std::string UnknownFlag(const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Plain words, the empty string and a lone "-" do not count as flags and are left to the
    // parsers.
    if (arg.size() < 2 || arg[0] != '-') continue;
    const std::string name = FlagName(arg);
    const Flag* flag = Find(name);
    if (flag == nullptr) return "unknown flag '" + arg + "'";
    // A required value is taken whatever it looks like; the flag's parser judges it.
    if (!flag->value.empty() && flag->value.front() != '[' && name == arg) ++i;
  }
  return {};
}

std::string TimeScaleRefusal(std::string_view flagText, float scale) {
  // Both ends of the range are accepted. NaN and the infinities are refused along with finite
  // values outside it.
  if (std::isfinite(scale) && scale >= MIN_TIME_SCALE && scale <= MAX_TIME_SCALE) return {};
  char range[64];
  // %g prints the float limits in their short form, "from 0.1 to 16", without the digits that
  // widening 0.1f to double brings in.
  std::snprintf(range, sizeof range, "from %g to %g", static_cast<double>(MIN_TIME_SCALE),
                static_cast<double>(MAX_TIME_SCALE));
  return "flag --time-scale " + std::string(flagText) + " is out of range: it takes a scale " + range +
         ", in which play is decided as at 1";
}

// The checks go from cheap to costly: clashing commands, flags without effect, scales, a level
// without a player, output paths and last the display. A message names one problem even if there
// are several. `displayAvailable` must be callable, as some command lines reach it.
std::string FlagConflict(const PlayCommand& play, const LevelCommand& level, const LevelTestCommand& levelTest,
                         const EditorCommand& editor, const engine::CommandLine& cl,
                         const std::function<bool()>& displayAvailable) {
  // The commands, in the order a message names them; at most one a run.
  struct Command {
    bool given;
    const char* flag;
  };
  const Command commands[] = {
      {play.hasLevel, "--level"},
      {levelTest.hasLevelTest, "--level-test"},
      {!level.command.empty(), level.command == "check" ? "--check-levels" : "--dump-level"},
      {!cl.dumpArtDir.empty(), "--dump-art"},
      {editor.editor, "--editor"},
  };
  // Ends up as the one command given, or null for none. The messages further down use
  // `first->flag` only under a condition that also marked a command as given, so it is not null
  // there.
  const Command* first = nullptr;
  for (const Command& command : commands) {
    if (!command.given) continue;
    if (first != nullptr) {
      return std::string("flags ") + first->flag + " and " + command.flag + " are two commands; give one at a time";
    }
    first = &command;
  }
  const bool wantWindow = cl.windowed || cl.fullscreen;
  // With both window flags given, the message names --fullscreen.
  const char* windowFlag = cl.fullscreen ? "--fullscreen" : "--windowed";
  // The flags of a run of the game (window, frames, screenshot, report) that a tool command
  // never reads.
  struct RunFlag {
    bool given;
    const char* flag;
  };
  // A negative frame count stands for no --frames, so `--frames 0` still counts as given.
  const RunFlag runFlags[] = {
      {cl.headless, "--headless"}, {cl.windowed, "--windowed"},     {cl.fullscreen, "--fullscreen"},
      {cl.frames >= 0, "--frames"}, {!cl.screenshotPath.empty(), "--screenshot"},
      {!cl.reportPath.empty(), "--report"}, {cl.seed.has_value(), "--seed"},
  };
  // The command line keeps no mark for --size; a difference from the default width or height is
  // taken as the sign of it.
  const engine::CommandLine defaults;
  if (!level.command.empty()) {
    for (const RunFlag& f : runFlags) {
      if (f.given) return std::string("flag ") + f.flag + " does nothing for " + first->flag + "; leave it out";
    }
    if (!cl.dataDir.empty()) return std::string("flag --data-dir does nothing for ") + first->flag + "; leave it out";
    if (cl.width != defaults.width || cl.height != defaults.height) {
      return std::string("flag --size does nothing for ") + first->flag + "; leave it out";
    }
  }
  if (!cl.dumpArtDir.empty()) {
    for (const RunFlag& f : runFlags) {
      const std::string_view name = f.flag;
      // Art dumping accepts the seed and the three flags that choose how to run; from this table
      // that leaves --frames, --screenshot and --report to refuse.
      const bool read = name == "--headless" || name == "--seed" || name == "--windowed" || name == "--fullscreen";
      if (f.given && !read) return std::string("flag ") + f.flag + " does nothing for --dump-art; leave it out";
    }
  }
  if (levelTest.hasLevelTest) {
    for (const char* flag : {"--frames", "--screenshot", "--report"}) {
      const bool given = (std::string_view(flag) == "--frames" && cl.frames >= 0) ||
                         (std::string_view(flag) == "--screenshot" && !cl.screenshotPath.empty()) ||
                         (std::string_view(flag) == "--report" && !cl.reportPath.empty());
      if (given) {
        return std::string("flag ") + flag +
               " does not go with --level-test: its results are in level-test.json";
      }
    }
    if (!levelTest.timeScale.empty()) {
      float scale = 0;
      // Text that is not a number passes by here without a message; this block judges the range
      // alone.
      if (ReadScale(levelTest.timeScale, scale)) {
        if (std::string why = TimeScaleRefusal(levelTest.timeScale, scale); !why.empty()) return why;
      }
    }
  }
  if (play.hasLevel) {
    // The scale arrives already parsed, so the message shows to_string's form: 20 is reported as
    // "20.000000".
    if (play.timeScale != 1.0f) {
      if (std::string why = TimeScaleRefusal(std::to_string(play.timeScale), play.timeScale); !why.empty()) return why;
    }
    // Works out whether the level will run without a window. `--level 3 --autoplay` is headless
    // without the display being asked, thanks to the order of the tests. Plain `--level 3` asks:
    // with a display it passes, without one it is refused unless --frames limits it. An explicit
    // window flag makes this false, and the last check deals with a missing display.
    const bool headless = cl.headless || (!wantWindow && (play.autoplay || !displayAvailable()));
    if (headless && !play.autoplay && cl.frames < 0) {
      return "flag --level " + std::to_string(play.gid) +
             " headless has no player to take its moves; add --autoplay to play it to its verdict, or --frames N";
    }
  }
  // Outputs named on the command line are replaced by a rename, so only what a rename may
  // replace is taken: a device node or a link given as the path is refused before anything runs.
  struct Output {
    // Refers to the caller's string and is used within this call alone.
    const std::string& path;
    const char* flag;
    bool folder;
  };
  for (const Output& out : {Output{cl.screenshotPath, "--screenshot", false}, Output{cl.reportPath, "--report", false},
                            Output{cl.dumpArtDir, "--dump-art", true}}) {
    if (out.path.empty()) continue;
    const engine::Status writable = out.folder ? engine::CheckOutputFolder(out.path) : engine::CheckOutputFile(out.path);
    if (!writable) return std::string("flag ") + out.flag + ": " + writable.ErrorText();
  }
  // Kept for last because asking may open the display, which is needless for a command line that
  // fails on other grounds.
  if (wantWindow && !displayAvailable()) {
    return std::string("flag ") + windowFlag +
           " needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY are unset or unusable); --headless "
           "runs without one";
  }
  return {};
}

}  // namespace chipfall_app
