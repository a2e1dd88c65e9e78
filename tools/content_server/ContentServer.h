#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "ContentStore.h"

namespace content_server {

// The content store behind a cpp-httplib server on 127.0.0.1 only: the protocol carries no
// authentication, so nothing but this machine may reach it.
class ContentServer {
 public:
  explicit ContentServer(std::filesystem::path root);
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

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = -1;
};

}  // namespace content_server
