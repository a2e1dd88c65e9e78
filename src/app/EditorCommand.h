#pragma once

#include <string>
#include <vector>

namespace engine {
struct AppConfig;
struct CommandLine;
}  // namespace engine

namespace chipfall_app {

// `--editor [--game-server URL]`: the level editor in a 1280 x 720 window, with the level-editor
// setting on for the run, talking to the settings' game server or to URL.
struct EditorCommand {
  bool editor = false;
  std::string gameServer;
  std::string error;
};

// Takes `--editor` and `--game-server URL` out of args. A game-server address is refused unless
// the URL policy accepts it (HTTPS, or plain HTTP to 127.0.0.1), and it needs `--editor`.
EditorCommand TakeEditorCommand(std::vector<std::string>& args);

// The editor's window size (unless --size gave one) and its settings for this run.
void ApplyEditorCommand(const EditorCommand& command, const engine::CommandLine& cl, engine::AppConfig& config);

}  // namespace chipfall_app
