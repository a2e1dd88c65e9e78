#pragma once

#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

namespace engine {
class Animator;
class Platform;
class Text;
}  // namespace engine

namespace game {

// The platform object of the editor's tools: the system clipboard and the browser.
engine::Platform& EditorPlatform();

// The system clipboard for the developer tools.
class EditorBoard {
 public:
  static void SetText(const std::string& str);
  static std::string GetText();
};

// One file to an FTP server. Only FTP over TLS is used (the credentials and the file never go in
// the clear); the credentials are never logged.
class FtpUploader {
 public:
  // Uploads `filename` to "ftp://" + server + "/" + initialPath + the file's name. An error says
  // why (no file, no TLS on the server, refused login, transfer failure).
  static engine::Status Upload(const std::string& filename, const std::string& server, const std::string& username,
                               const std::string& password, const std::string& initialPath);
};

// Coloured lines in the debug log.
class DebugColor {
 public:
  static std::string Wrap(std::string_view colour, std::string_view message);
  static void LogGreen(std::string_view message);
  static void LogGreen(std::string_view message, const engine::Entity* context);
  static void LogBlue(std::string_view message);
  static void LogBlue(std::string_view message, const engine::Entity* context);
  static void LogPurple(std::string_view message);
  static void LogPurple(std::string_view message, const engine::Entity* context);
};

// Marks members for the development tools; it has none of its own.
struct ExposePropertyAttribute {};

// The debug console's settings: the team-messenger webhook is an empty developer setting and
// nothing is ever sent to it.
struct DebugConsoleSettings {
  static inline std::string url;
};

}  // namespace game
