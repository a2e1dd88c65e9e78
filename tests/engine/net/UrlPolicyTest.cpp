#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/net/UrlPolicy.h"

namespace engine {
namespace {

TEST(UrlPolicy, HttpsWithAHostOrPlainHttpToExactlyTheLoopbackAddress) {
  struct Case {
    std::string url;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"https://game.example/", true},
      {"HTTPS://Game.Example:8443/api?x=1#f", true},
      {"http://127.0.0.1/", true},
      {"http://127.0.0.1:8080/game_data", true},
      // A user name and password in front of another host: the request would go to evil.example.
      {"http://127.0.0.1:80@evil.example/", false},
      {"http://127.0.0.1:@evil.example/", false},
      {"http://127.0.0.1@evil.example/", false},
      {"https://user@game.example/", false},
      {"https://user:secret@game.example/", false},
      {"https://;opt@game.example/", false},
      {"http://game.example/", false},
      {"http://127.0.0.1.example.com/", false},
      {"http://127.0.0.2/", false},
      {"http://localhost/", false},
      {"http://[::1]/", false},
      // libcurl reads other spellings of an IPv4 address as that address, and connects there.
      {"http://0x7f000001/", true},
      {"https:///", false},
      {"https://", false},
      {"https:///index.php", false},  // curl alone would take "index.php" for the host
      {"https:game.example/", false},
      {"ftp://game.example/", false},
      {"file:///etc/passwd", false},
      {"game.example/", false},
      {"", false},
      {"https://game.example /", false},
      {"https://game.example\\@evil.example/", false},
      {"https://game.example/\r\nX: y", false},
      {std::string("https://game.example/\0@evil.example/", 36), false},
      {"https://game.example:99999/", false},
  };
  for (const Case& c : cases) {
    auto checked = CheckUrl(c.url);
    EXPECT_EQ(checked.Ok(), c.accepted) << c.url << ": " << checked.ErrorText();
    if (!c.accepted) {
      EXPECT_NE(checked.ErrorText().find("address refused"), std::string::npos) << c.url;
    }
  }
}

TEST(UrlPolicy, TheRefusalNamesTheAddressAndWhy) {
  struct Case {
    const char* url;
    const char* why;
  };
  const Case cases[] = {
      {"http://127.0.0.1:80@evil.example/", "user name"},
      {"http://game.example/", "not HTTPS"},
      {"ftp://game.example/", "neither HTTPS nor HTTP"},
  };
  for (const Case& c : cases) {
    const std::string text = CheckUrl(c.url).ErrorText();
    EXPECT_NE(text.find(c.url), std::string::npos) << text;
    EXPECT_NE(text.find(c.why), std::string::npos) << text;
  }
}

TEST(UrlPolicy, TheHostAndPortAreTheOnesTheTransportWouldUse) {
  auto a = CheckUrl("HTTPS://Game.Example/x");
  ASSERT_TRUE(a.Ok()) << a.ErrorText();
  EXPECT_EQ(a->scheme, "https");
  EXPECT_EQ(a->host, "game.example");
  EXPECT_EQ(a->port, 443);
  auto b = CheckUrl("http://127.0.0.1:8080/");
  ASSERT_TRUE(b.Ok()) << b.ErrorText();
  EXPECT_EQ(b->port, 8080);
}

TEST(UrlPolicy, ARedirectMayNotLeaveThePolicyOrGoDownToPlainHttp) {
  struct Case {
    const char* from;
    const char* location;
    const char* resolved;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://game.example/a/b", "https://cdn.example/x", "https://cdn.example/x"},
      {"https://game.example/a/b", "/c", "https://game.example/c"},
      {"https://game.example/a/b", "c?d=1", "https://game.example/a/c?d=1"},
      {"http://127.0.0.1:8080/a", "http://127.0.0.1:9090/b", "http://127.0.0.1:9090/b"},
      {"http://127.0.0.1:8080/a", "https://game.example/b", "https://game.example/b"},
      {"https://game.example/a", "http://127.0.0.1:8080/b", nullptr},  // HTTPS down to HTTP
      {"https://game.example/a", "http://game.example/b", nullptr},
      {"http://127.0.0.1:8080/a", "http://evil.example/b", nullptr},
      {"http://127.0.0.1:8080/a", "//evil.example/b", nullptr},
      {"https://game.example/a", "https://u:p@game.example/b", nullptr},
      {"https://game.example/a", "ftp://game.example/b", nullptr},
      {"https://game.example/a", "", nullptr},
      {"https://game.example/a", "https://game.example/ b", nullptr},
      // Resolved by curl to a host the policy refuses as an address of its own.
      {"http://127.1:", "https:///12%7f", nullptr},
  };
  for (const Case& c : cases) {
    auto from = CheckUrl(c.from);
    ASSERT_TRUE(from.Ok()) << c.from;
    auto to = CheckRedirect(*from, c.location);
    if (c.resolved == nullptr) {
      EXPECT_FALSE(to.Ok()) << c.from << " -> " << c.location << " resolved to " << (to ? to->url : "");
    } else {
      ASSERT_TRUE(to.Ok()) << c.from << " -> " << c.location << ": " << to.ErrorText();
      EXPECT_EQ(to->url, c.resolved);
    }
  }
}

}  // namespace
}  // namespace engine
