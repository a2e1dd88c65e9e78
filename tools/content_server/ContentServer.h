#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "ContentStore.h"

namespace content_server {

// The content store behind a cpp-httplib server on 127.0.0.1 only. Being on the loopback is not
// enough: a web page in the designer's browser can post to it too. So a request must name this
// server in its Host header (127.0.0.1 or localhost with the bound port), one sent from a page of
// another origin (Origin or Referer) is refused, a write (save_game, save_map) must carry the
// run's token in the TOKEN_HEADER header, and a body is capped at MAX_BODY bytes.
class ContentServer {
 public:
  static constexpr const char* TOKEN_HEADER = "X-Content-Token";
  static constexpr std::size_t MAX_BODY = 4 * 1024 * 1024;
  // Where the command-line server writes its token: beside the served folder, in its parent.
  static constexpr const char* TOKEN_FILE = "content-server.token";

  // With a random token of its own for this run (Token()).
  explicit ContentServer(std::filesystem::path root);
  ContentServer(std::filesystem::path root, std::string token);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds 127.0.0.1:port (0 picks a free port); the bound port, or -1 when binding failed.
  int Bind(int port);
  // Serves until Stop() (on the caller's thread).
  void Listen();
  // Binds and serves on a thread of its own until Stop() or destruction.
  int Start(int port);
  void Stop();
  int Port() const { return port_; }
  const std::string& Token() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = -1;
};

// A fresh random token (64 hex digits).
std::string NewToken();

// Writes the token to `file` readable and writable by its owner only (never through a link);
// an error names what failed.
std::optional<std::string> WriteTokenFile(const std::filesystem::path& file, const std::string& token);

}  // namespace content_server
