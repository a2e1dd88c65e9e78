#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Result.h"

namespace engine {

// One file to an FTP server, over TLS only (explicit FTPS: the server must accept AUTH TLS, or
// the upload fails before the credentials are sent). Binary mode, a fresh connection each call.
// The error names what failed and never holds the credentials. Blocks until done; a developer
// tool, never the game's main loop.
struct FtpUploadRequest {
  std::filesystem::path file;
  // "ftp://host[:port]/dir/name" (no user part: the credentials go separately).
  std::string url;
  std::string username;
  std::string password;
  long timeoutSeconds = 60;
  // Accept a server certificate no authority vouches for (a test server's own).
  bool insecureTestCertificate = false;
};

Status FtpUpload(const FtpUploadRequest& request);

}  // namespace engine
