#pragma once

#include <filesystem>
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
  // `--content-token TOKEN`: the content server's write token; without it the editor reads the
  // one the server left in the content folder.
  std::string contentToken;
  std::string error;
};

// Takes `--editor` and `--game-server URL` out of args. A game-server address is refused unless
// the URL policy accepts it (HTTPS, or plain HTTP to 127.0.0.1), and it needs `--editor`.
EditorCommand TakeEditorCommand(std::vector<std::string>& args);

// The file the local content server writes its token to, when it serves the content folder's
// tables: beside them, in the content folder.
inline constexpr const char* CONTENT_TOKEN_FILE = "content-server.token";

// The editor's write token for this run: the flag's, else the first line of the token file in
// `contentRoot` (empty when there is none: the saves then go without one and a content server
// refuses them, saying why).
std::string EditorContentToken(const EditorCommand& command, const std::filesystem::path& contentRoot);

// The editor's window size (unless --size gave one) and its settings for this run.
void ApplyEditorCommand(const EditorCommand& command, const engine::CommandLine& cl, engine::AppConfig& config);

}  // namespace chipfall_app
