#include "engine/net/UrlPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

namespace engine {

namespace {

struct UrlDeleter {
  void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  return s;
}

// One part, or none when the address has none (curl reports CURLUE_NO_… then).
std::optional<std::string> Part(CURLU* u, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(u, part, &text, 0) != CURLUE_OK || text == nullptr) return std::nullopt;
  std::string out(text);
  curl_free(text);
  return out;
}

// curl takes a C string and tolerates some bytes a browser would not; anything that could read
// differently to another parser is refused before curl sees it.
bool PlainText(std::string_view url) {
  return std::none_of(url.begin(), url.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f || c == '\\';
  });
}

Error Refused(std::string_view url, std::string_view why) {
  return Error{"address refused: \"" + WithoutQuery(url) + "\" " + std::string(why)};
}

Result<AcceptedUrl> Accept(CURLU* u, std::string_view url) {
  const std::optional<std::string> scheme = Part(u, CURLUPART_SCHEME);
  if (!scheme) return Refused(url, "has no scheme");
  AcceptedUrl out;
  out.url = std::string(url);
  out.scheme = Lower(*scheme);
  if (out.scheme != "https" && out.scheme != "http") return Refused(url, "is neither HTTPS nor HTTP");
  if (Part(u, CURLUPART_USER) || Part(u, CURLUPART_PASSWORD) || Part(u, CURLUPART_OPTIONS)) {
    return Refused(url, "carries a user name or password");
  }
  const std::optional<std::string> host = Part(u, CURLUPART_HOST);
  if (!host || host->empty()) return Refused(url, "has no host");
  out.host = Lower(*host);
  if (out.scheme == "http" && out.host != "127.0.0.1") {
    return Refused(url, "is not HTTPS (plain HTTP goes only to 127.0.0.1)");
  }
  char* port = nullptr;
  if (curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK || port == nullptr) {
    return Refused(url, "has a bad port");
  }
  out.port = std::atoi(port);
  curl_free(port);
  if (out.port <= 0 || out.port > 65535) return Refused(url, "has a bad port");
  return out;
}

}  // namespace

std::string WithoutQuery(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

Result<AcceptedUrl> CheckUrl(std::string_view url) {
  if (url.empty()) return Error{"address refused: the address is empty"};
  if (!PlainText(url)) return Refused(url, "holds a blank, a control character or a backslash");
  // curl reads "https:///x" as the host "x" and "https:x" as well; a reader of the settings sees
  // no host at all there, so the host must follow "scheme://" directly.
  const std::size_t sep = url.find("://");
  if (sep == std::string_view::npos || sep + 3 >= url.size() || url[sep + 3] == '/') {
    return Refused(url, "has no host after \"://\"");
  }
  UrlHandle u(curl_url());
  if (!u) return Refused(url, "cannot be read (out of memory)");
  const std::string text(url);
  if (const CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK) {
    return Refused(url, std::string("cannot be read: ") + curl_url_strerror(rc));
  }
  return Accept(u.get(), url);
}

Result<AcceptedUrl> CheckRedirect(const AcceptedUrl& from, std::string_view location) {
  if (location.empty()) return Error{"redirect from \"" + from.url + "\" names no address"};
  if (!PlainText(location)) return Refused(location, "holds a blank, a control character or a backslash");
  UrlHandle u(curl_url());
  if (!u) return Refused(location, "cannot be read (out of memory)");
  // The base first: a relative location is resolved against it, as a browser does.
  if (curl_url_set(u.get(), CURLUPART_URL, from.url.c_str(), 0) != CURLUE_OK) {
    return Refused(from.url, "cannot be read");
  }
  const std::string text(location);
  if (const CURLUcode rc = curl_url_set(u.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK) {
    return Refused(location, std::string("cannot be read: ") + curl_url_strerror(rc));
  }
  const std::optional<std::string> resolved = Part(u.get(), CURLUPART_URL);
  if (!resolved) return Refused(location, "cannot be read");
  // The resolved address must pass as an address of its own: curl resolves some locations
  // ("https:///x") to hosts that the policy refuses when given directly.
  auto target = CheckUrl(*resolved);
  if (!target) return target;
  if (from.scheme == "https" && target->scheme != "https") {
    return Refused(*resolved, "leads from HTTPS down to plain HTTP");
  }
  return target;
}

}  // namespace engine
