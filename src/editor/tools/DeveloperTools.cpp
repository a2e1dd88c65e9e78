/*
 * Gives the developer tools a clipboard, an FTP upload and coloured log lines. The clipboard calls
 * go through one shared platform object, made on first use, while uploads and log lines do not
 * need it. Clipboard and upload failures end up as warnings in the log.
 */
#include "editor/tools/DeveloperTools.h"

#include "engine/core/Log.h"
#include "engine/net/FtpUpload.h"
#include "engine/platform/Platform.h"
#include "engine/storage/MemorySettings.h"

namespace game {

engine::Platform& EditorPlatform() {
  // The platform is built on the store, so the store is declared first and, as statics die in
  // reverse order, destroyed last.
  static engine::MemorySettings store;
  static engine::Platform platform(store);
  return platform;
}

void EditorBoard::SetText(const std::string& str) {
  // The caller gets no result, so the warning is the only sign of a failed copy.
  if (auto set = EditorPlatform().SetClipboard(str); !set) engine::LogWarning("clipboard: " + set.ErrorText());
}

std::string EditorBoard::GetText() { return EditorPlatform().Clipboard(); }

engine::Status FtpUploader::Upload(const std::string& filename, const std::string& server, const std::string& username,
                                   const std::string& password, const std::string& initialPath) {
  const std::filesystem::path file(filename);
  std::string path = initialPath;
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  if (!path.empty() && path.back() != '/') path += '/';
  engine::FtpUploadRequest request;
  request.file = file;
  request.url = "ftp://" + server + "/" + path + file.filename().string();
  request.username = username;
  request.password = password;
  engine::Status sent = engine::FtpUpload(request);
  // Only the file name, server and error text are put in the message; the login stays out of it.
  if (!sent) engine::LogWarning("upload of " + file.filename().string() + " to " + server + ": " + sent.ErrorText());
  return sent;
}

std::string DebugColor::Wrap(std::string_view colour, std::string_view message) {
  return "<color=" + std::string(colour) + ">" + std::string(message) + "</color>";
}

void DebugColor::LogGreen(std::string_view message) { engine::LogInfo(Wrap("green", message)); }
void DebugColor::LogGreen(std::string_view message, const engine::Entity* context) {
  // The entity's name follows the closing tag, so it keeps the log's normal colour; a null context
  // logs the message alone.
  engine::LogInfo(Wrap("green", message) + (context != nullptr ? " (" + context->Name() + ")" : ""));
}
void DebugColor::LogBlue(std::string_view message) { engine::LogInfo(Wrap("blue", message)); }
void DebugColor::LogBlue(std::string_view message, const engine::Entity* context) {
  engine::LogInfo(Wrap("blue", message) + (context != nullptr ? " (" + context->Name() + ")" : ""));
}
void DebugColor::LogPurple(std::string_view message) { engine::LogInfo(Wrap("purple", message)); }
void DebugColor::LogPurple(std::string_view message, const engine::Entity* context) {
  engine::LogInfo(Wrap("purple", message) + (context != nullptr ? " (" + context->Name() + ")" : ""));
}

}  // namespace game
