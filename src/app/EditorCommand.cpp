/*
 * Handles the level editor's flags in two stages. TakeEditorCommand removes them from the argument
 * list and checks them, leaving any refusal in `error`; ApplyEditorCommand then writes the
 * accepted values into the app's config and the game's static settings, which has to happen before
 * the run starts. EditorContentToken chooses between the flag's token and the token file.
 */
#include "EditorCommand.h"

#include <fstream>

#include "data/server/VorteGameSettings.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/net/UrlPolicy.h"

namespace chipfall_app {

namespace {

constexpr int EDITOR_WIDTH = 1280;
constexpr int EDITOR_HEIGHT = 720;

}  // namespace

EditorCommand TakeEditorCommand(std::vector<std::string>& args) {
  EditorCommand command;
  bool gameServerGiven = false;
  bool tokenGiven = false;
  // The index moves on past arguments that stay; after an erase the next argument already stands
  // at i. {"--editor", "--seed", "5"} leaves {"--seed", "5"}.
  for (std::size_t i = 0; i < args.size();) {
    if (args[i] == "--editor") {
      command.editor = true;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (args[i] == "--content-token") {
      // An empty token is refused because EditorContentToken reads an empty one as "not given" and
      // would turn to the file.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        command.error = "--content-token needs the token the content server printed";
        return command;
      }
      command.contentToken = args[i + 1];
      tokenGiven = true;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else if (args[i] == "--game-server") {
      if (i + 1 >= args.size()) {
        command.error = "--game-server needs an address";
        return command;
      }
      command.gameServer = args[i + 1];
      gameServerGiven = true;
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    } else {
      ++i;
    }
  }
  // Tested after the loop, so `--editor` may stand before or after the flags that need it.
  if ((gameServerGiven || tokenGiven) && !command.editor) {
    command.error = std::string(gameServerGiven ? "--game-server" : "--content-token") + " is an option of --editor";
    return command;
  }
  if (gameServerGiven) {
    if (auto accepted = engine::CheckUrl(command.gameServer); !accepted) {
      command.error = "--game-server refused: " + accepted.ErrorText();
      return command;
    }
    // Command paths are appended to the base address.
    if (command.gameServer.back() != '/') command.gameServer += '/';
  }
  return command;
}

std::string EditorContentToken(const EditorCommand& command, const std::filesystem::path& contentRoot) {
  if (!command.contentToken.empty()) return command.contentToken;
  // A file that cannot be opened makes getline fail and leaves the token empty, with no error
  // raised.
  std::ifstream in(contentRoot / CONTENT_TOKEN_FILE);
  std::string token;
  std::getline(in, token);
  return token;
}

void ApplyEditorCommand(const EditorCommand& command, const engine::CommandLine& cl, engine::AppConfig& config) {
  if (!command.editor) return;
  const engine::CommandLine defaults;
  // A default-made command line supplies the sizes to compare with; a difference in either
  // dimension keeps the user's window.
  if (cl.width == defaults.width && cl.height == defaults.height) {
    config.width = EDITOR_WIDTH;
    config.height = EDITOR_HEIGHT;
  }
  game::VorteGameSettings::LevelEditorEnabled = true;
  // Read by the request layer's manager when it is made, after the run starts.
  if (!command.gameServer.empty()) game::VorteGameSettings::GameServerURL = command.gameServer;
}

}  // namespace chipfall_app
