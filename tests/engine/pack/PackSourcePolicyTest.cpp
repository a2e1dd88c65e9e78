#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/pack/PackSourcePolicy.h"

namespace engine::pack {
namespace {

TEST(PackSourcePolicy, OnlyAllowedOriginsAndHttpsUnlessPlainHttpIsNamed) {
  PackSourcePolicy policy{{"cdn.example.com", "https://assets.example.org:8443", "http://127.0.0.1:8080"}};
  struct Case {
    const char* url;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"https://cdn.example.com/packs/Linux_V_5_5/ep1", true},
      {"https://CDN.example.com:443/x", true},
      {"http://cdn.example.com/x", false},           // the entry means HTTPS
      {"https://cdn.example.com.evil.net/x", false},  // a longer host is another host
      {"https://evil.net/cdn.example.com/x", false},
      {"https://user@cdn.example.com/x", false},
      {"https://assets.example.org:8443/x", true},
      {"https://assets.example.org/x", false},  // another port
      {"http://127.0.0.1:8080/x", true},
      {"http://127.0.0.1:9090/x", false},
      {"https://127.0.0.1:8080/x", false},
      {"ftp://cdn.example.com/x", false},
      {"cdn.example.com/x", false},
      {"https:///x", false},
      {"https://cdn.example.com\\@evil.net/x", false},
      {"https://cdn.example.com /x", false},
      {"http://127.0.0.1:8080@cdn.example.com/x", false},  // a user name on another host
      {"https://127.0.0.1:8080@cdn.example.com/x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<bool>(policy.Check(c.url)), c.accepted) << c.url;
}

TEST(PackSourcePolicy, TheDefaultAcceptsNothingAndPlainHttpSaysSo) {
  PackSourcePolicy none;
  EXPECT_FALSE(none.Check("https://cdn.example.com/x"));
  auto refused = none.Check("http://cdn.example.com/x");
  EXPECT_NE(refused.ErrorText().find("not HTTPS"), std::string::npos) << refused.ErrorText();
}

TEST(PackSourcePolicy, AnEntryNamingPlainHttpElsewhereThanTheLoopbackAddressAcceptsNothing) {
  PackSourcePolicy policy{{"http://cdn.example.com"}};
  auto refused = policy.Check("http://cdn.example.com/x");
  EXPECT_FALSE(refused);
  EXPECT_NE(refused.ErrorText().find("http://cdn.example.com/x"), std::string::npos) << refused.ErrorText();
}

}  // namespace
}  // namespace engine::pack
