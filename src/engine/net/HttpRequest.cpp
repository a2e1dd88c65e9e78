/*
 * Builds request and response values and looks up headers in them; nothing here sends or encodes.
 * The factories fill only what differs from the struct defaults, so timeouts and the redirect rule
 * keep theirs until the caller changes them.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace engine {

const char* HttpResultName(HttpResult r) {
  switch (r) {
    case HttpResult::Ok:
      return "Ok";
    case HttpResult::ConnectTimeout:
      return "ConnectTimeout";
    case HttpResult::Timeout:
      return "Timeout";
    case HttpResult::Aborted:
      return "Aborted";
    case HttpResult::Error:
      return "Error";
  }
  // Reached only by a value outside the enum.
  return "?";
}

HttpRequest HttpRequest::Get(std::string url) {
  HttpRequest r;
  r.url = std::move(url);
  return r;
}

HttpRequest HttpRequest::PostForm(std::string url, FormFields fields) {
  HttpRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.body = std::move(fields);
  return r;
}

HttpRequest HttpRequest::PostJson(std::string url, Json json) {
  HttpRequest r;
  r.method = "POST";
  r.url = std::move(url);
  r.body = std::move(json);
  return r;
}

HttpResponse HttpResponse::Reply(int status, std::string body, HttpHeaders headers) {
  HttpResponse r;
  r.result = HttpResult::Ok;
  r.status = status;
  r.headers = std::move(headers);
  r.body = std::move(body);
  return r;
}

HttpResponse HttpResponse::Failure(HttpResult result, std::string error) {
  HttpResponse r;
  r.result = result;
  r.error = std::move(error);
  return r;
}

// Giving both end iterators makes names of different length unequal: "Content" does not match
// "Content-Type". The unsigned char casts matter because std::tolower is undefined for most
// negative values.
bool HeaderNameEquals(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The result points into `headers`, so it dangles once that vector is changed or destroyed.
const std::string* FindHeader(const HttpHeaders& headers, std::string_view name) {
  for (const auto& [k, v] : headers) {
    if (HeaderNameEquals(k, name)) return &v;
  }
  return nullptr;
}

// Without engine:: the name would find this one-argument member instead of the free function.
const std::string* HttpResponse::FindHeader(std::string_view name) const { return engine::FindHeader(headers, name); }

}  // namespace engine
