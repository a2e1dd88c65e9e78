// tools/content-server: the level editor's commands over a folder of the game's tables, for
// designers: `tools/content-server --root content/tables` and then
// `chipfall --editor --game-server http://127.0.0.1:PORT/`, which reads the run's write token from
// the file beside the served folder (or takes it with --content-token).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ContentServer.h"

namespace {

int Usage() {
  std::fputs("usage: content-server [--root DIR] [--port N]\n"
             "  --root DIR  folder of the tables (LevelData.json, MapData.json); default content/tables\n"
             "  --port N    port on 127.0.0.1, 0 for any free one; default 8787\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path root = "content/tables";
  int port = 8787;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--root" && i + 1 < argc) {
      root = argv[++i];
    } else if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (end == nullptr || *end != '\0' || value < 0 || value > 65535) return Usage();
      port = static_cast<int>(value);
    } else {
      return Usage();
    }
  }
  for (const char* table : {content_server::ContentStore::LEVEL_TABLE, content_server::ContentStore::MAP_TABLE}) {
    if (!std::filesystem::is_regular_file(root / table)) {
      std::fprintf(stderr, "content-server: %s has no %s\n", root.string().c_str(), table);
      return 1;
    }
  }
  content_server::ContentServer server(root);
  if (server.Token().empty()) {
    std::fprintf(stderr, "content-server: no random source for this run's write token\n");
    return 1;
  }
  std::filesystem::path served = std::filesystem::absolute(root).lexically_normal();
  if (served.filename().empty()) served = served.parent_path();
  // Beside the served folder, where `chipfall --editor` looks for it in its content folder.
  const std::filesystem::path tokenFile = served.parent_path() / content_server::ContentServer::TOKEN_FILE;
  if (auto error = content_server::WriteTokenFile(tokenFile, server.Token())) {
    std::fprintf(stderr, "content-server: %s\n", error->c_str());
    return 1;
  }
  const int bound = server.Bind(port);
  if (bound < 0) {
    std::fprintf(stderr, "content-server: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("content-server: serving %s on http://127.0.0.1:%d/\n", root.string().c_str(), bound);
  std::printf("content-server: write token %s (also in %s)\n", server.Token().c_str(), tokenFile.string().c_str());
  std::fflush(stdout);
  server.Listen();
  return 0;
}
