#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/codec/Bytes.h"
#include "engine/codec/Json.h"

namespace engine {

// How a request ended. Ok means a response arrived, whatever its HTTP status.
enum class HttpResult { Ok, ConnectTimeout, Timeout, Aborted, Error };

const char* HttpResultName(HttpResult r);

// Header names keep the caller's spelling and order; lookups ignore case.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Form fields in the order they go on the wire.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct RawBody {
  codec::Bytes bytes;
  std::string contentType;

  static RawBody FromText(std::string_view text, std::string contentType) {
    auto b = codec::AsBytes(text);
    return {codec::Bytes(b.begin(), b.end()), std::move(contentType)};
  }
};

// none | raw bytes with a content type | JSON (sent as application/json) | form fields
// (URL-encoded, or multipart when a value is longer than FORM_MULTIPART_THRESHOLD characters).
using HttpBody = std::variant<std::monostate, RawBody, Json, FormFields>;

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  HttpBody body;
  // Zero or less: no limit of the transport's own (libcurl's built-in connect limit still holds).
  int connectTimeoutS = 30;
  int totalTimeoutS = 60;
  // A request that carries a token or a player's data must never be led elsewhere, so none is
  // followed unless the caller asks: then only to an address the URL policy accepts, never from
  // HTTPS down to plain HTTP, and at most MAX_REDIRECT_HOPS times. A redirect that is not
  // followed ends the request with HttpResult::Error naming its target.
  enum class Redirects { Refuse, FollowAccepted };
  Redirects redirects = Redirects::Refuse;

  static HttpRequest Get(std::string url);
  static HttpRequest PostForm(std::string url, FormFields fields);
  static HttpRequest PostJson(std::string url, Json json);
};

struct HttpResponse {
  HttpResult result = HttpResult::Error;
  int status = 0;  // 0 when no response arrived
  HttpHeaders headers;
  std::string body;   // the bytes as received, whatever the status
  std::string error;  // why the request failed; empty when result is Ok

  // A response that arrived (any status) with this body.
  static HttpResponse Reply(int status, std::string body, HttpHeaders headers = {});
  // A request that ended without a response.
  static HttpResponse Failure(HttpResult result, std::string error);

  const std::string& Text() const { return body; }
  codec::Bytes Bytes() const { return {body.begin(), body.end()}; }
  // The first header of that name (any case), or nullptr.
  const std::string* FindHeader(std::string_view name) const;
};

bool HeaderNameEquals(std::string_view a, std::string_view b);
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name);

}  // namespace engine
