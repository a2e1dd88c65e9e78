/*
 * Uploads one local file in a single blocking libcurl transfer. The file and the address prefix
 * are checked before libcurl is set up, so those errors come back without network traffic. Owning
 * pointers hold the open file and the libcurl handle, so each early return releases what was
 * acquired.
 */
#include "engine/net/FtpUpload.h"

#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <system_error>

namespace engine {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr) std::fclose(f);
  }
};
struct CurlCloser {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

Status FtpUpload(const FtpUploadRequest& request) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(request.file, ec);
  if (ec) return Error{"no file to upload: " + request.file.string()};
  if (request.url.rfind("ftp://", 0) != 0) return Error{"an upload address must begin with ftp://"};
  std::unique_ptr<std::FILE, FileCloser> in(std::fopen(request.file.string().c_str(), "rb"));
  if (!in) return Error{"cannot read " + request.file.string()};
  std::unique_ptr<CURL, CurlCloser> curl(curl_easy_init());
  if (!curl) return Error{"the FTP client did not start"};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  // CURLUSESSL_ALL makes a missing TLS upgrade end the transfer with CURLE_USE_SSL_FAILED, which
  // gets its own message below.
  curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
  curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, static_cast<long>(CURLFTPAUTH_TLS));
  if (request.insecureTestCertificate) {
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 0L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 0L);
  }
  curl_easy_setopt(c, CURLOPT_USERNAME, request.username.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, request.password.c_str());
  curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(c, CURLOPT_FORBID_REUSE, 1L);
  // No read callback is set, so libcurl reads this FILE* with fread; it must stay open until
  // curl_easy_perform returns.
  curl_easy_setopt(c, CURLOPT_READDATA, in.get());
  curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
  // Limits the whole transfer, not just connecting; 0 would mean no limit.
  curl_easy_setopt(c, CURLOPT_TIMEOUT, request.timeoutSeconds);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl_easy_perform(c);
  if (result == CURLE_USE_SSL_FAILED) return Error{"the FTP server offers no TLS; nothing was sent"};
  if (result != CURLE_OK) return Error{std::string("FTP upload failed: ") + curl_easy_strerror(result)};
  return Status::Success();
}

}  // namespace engine
