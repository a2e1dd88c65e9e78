#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/pack/Pack.h"
#include "engine/pack/PackFetch.h"
#include "engine/routine/Routine.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"

namespace engine::pack {
namespace {

constexpr const char* BASE = "https://cdn.example.com/packs/";

class PackFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpClient::Default().SetTransport(fake);
    HttpClient::Default().Reach().Set(Reachability::Status::NetVerified);
  }
  void TearDown() override {
    HttpClient::Default().SetTransport(nullptr);
    HttpClient::Default().Reach().Set(Reachability::Status::PendingVerification);
  }
  PackCache Cache() { return PackCache(*DataFolder::At(dir.Path())); }
  std::shared_ptr<FetchState> Run(const std::string& name, const std::string& wanted) {
    auto state = std::make_shared<FetchState>();
    MainScheduler().Start(FetchPack(Cache(), policy, BASE + name, name, wanted, state));
    for (int i = 0; i < 20 && !state->done; ++i) rt.Step();
    return state;
  }

  Runtime rt;
  ::test::TempDir dir;
  std::shared_ptr<FakeTransport> fake = std::make_shared<FakeTransport>();
  PackSourcePolicy policy{{"cdn.example.com"}};
  const std::string body = Pack::Write({{"title.txt", codec::Bytes{'h', 'i'}}});
  const std::string hash = Sha256Hex(codec::AsBytes(body));
};

TEST_F(PackFetchTest, ADownloadIsCheckedStoredAndThenServedFromTheCache) {
  fake->Script("GET", std::string(BASE) + "ep1", HttpResponse::Reply(200, body));
  auto first = Run("ep1", hash);
  ASSERT_TRUE(first->done);
  ASSERT_TRUE(first->status) << first->status.ErrorText();
  EXPECT_FALSE(first->fromCache);
  auto pack = Pack::Parse(first->bytes);
  ASSERT_TRUE(pack) << pack.ErrorText();
  EXPECT_EQ(codec::AsString(*pack->Asset("title.txt")), "hi");

  auto second = Run("ep1", hash);
  ASSERT_TRUE(second->status);
  EXPECT_TRUE(second->fromCache);
  EXPECT_EQ(fake->CountRequests("GET", std::string(BASE) + "ep1"), 1);
}

TEST_F(PackFetchTest, BytesThatDoNotMatchTheHashAreRefusedAndNotCached) {
  fake->Script("GET", std::string(BASE) + "ep1", HttpResponse::Reply(200, body + " "));
  auto state = Run("ep1", hash);
  ASSERT_TRUE(state->done);
  EXPECT_FALSE(state->status);
  EXPECT_NE(state->status.ErrorText().find("does not match"), std::string::npos) << state->status.ErrorText();
  EXPECT_TRUE(state->bytes.empty());
  EXPECT_FALSE(Cache().Has("ep1", hash));
}

TEST_F(PackFetchTest, ACachedCopyAlteredOnDiskIsRemovedAndDownloadedAgain) {
  ASSERT_TRUE(Cache().Store("ep1", hash, codec::AsBytes(body)));
  std::ofstream(dir.Path() / "packs" / "ep1" / (hash + ".pack"), std::ios::binary) << "tampered";
  fake->Script("GET", std::string(BASE) + "ep1", HttpResponse::Reply(200, body));
  auto state = Run("ep1", hash);
  ASSERT_TRUE(state->status) << state->status.ErrorText();
  EXPECT_FALSE(state->fromCache);
  EXPECT_EQ(codec::AsString(state->bytes), body);
}

TEST_F(PackFetchTest, ANewVersionReplacesTheOldOneInTheCache) {
  const std::string other = Pack::Write({{"title.txt", codec::Bytes{'n', 'e', 'w'}}});
  const std::string otherHash = Sha256Hex(codec::AsBytes(other));
  ASSERT_TRUE(Cache().Store("ep1", hash, codec::AsBytes(body)));
  ASSERT_TRUE(Cache().Store("ep1", otherHash, codec::AsBytes(other)));
  EXPECT_FALSE(Cache().Has("ep1", hash));
  EXPECT_TRUE(Cache().Has("ep1", otherHash));
}

TEST_F(PackFetchTest, FailuresAndRefusedAddressesEndWithAnError) {
  fake->Script("GET", std::string(BASE) + "missing", HttpResponse::Reply(404, "no"));
  EXPECT_FALSE(Run("missing", hash)->status);
  auto state = std::make_shared<FetchState>();
  MainScheduler().Start(FetchUncached(policy, "http://cdn.example.com/packs/ep1", state));
  EXPECT_TRUE(state->done);
  EXPECT_FALSE(state->status);
  EXPECT_EQ(fake->Requests().size(), 1u);  // only the 404: the refused address was never asked
}

// Real HTTP on 127.0.0.1: the allowed server answers the pack's address with a redirect. The
// servers are declared before the transport, so the transport and its connections go first.
class PackFetchRedirect : public ::testing::Test {
 protected:
  void SetUp() override {
    HttpClient::Default().SetTransport(transport);
    HttpClient::Default().Reach().Set(Reachability::Status::NetVerified);
  }
  void TearDown() override {
    HttpClient::Default().SetTransport(nullptr);
    HttpClient::Default().Reach().Set(Reachability::Status::PendingVerification);
  }
  std::shared_ptr<FetchState> Fetch(const std::string& sha256) {
    auto state = std::make_shared<FetchState>();
    PackSourcePolicy policy{{"http://127.0.0.1:" + std::to_string(allowed.Port())}};
    MainScheduler().Start(
        FetchPack(PackCache(*DataFolder::At(dir.Path())), policy, allowed.Url("/packs/ep1"), "ep1", sha256, state));
    for (int i = 0; i < 5000 && !state->done; ++i) {
      rt.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return state;
  }

  Runtime rt;
  ::test::TempDir dir;
  ::test::LoopbackServer allowed;
  ::test::LoopbackServer elsewhere;
  std::shared_ptr<CurlTransport> transport = std::make_shared<CurlTransport>();
  const std::string body = Pack::Write({{"title.txt", codec::Bytes{'h', 'i'}}});
  const std::string hash = Sha256Hex(codec::AsBytes(body));
};

TEST_F(PackFetchRedirect, ARedirectIsAnErrorAndIsNotFollowed) {
  struct Case {
    const char* name;
    int status;
    std::string location;
  };
  allowed.Reply("GET", "/moved/ep1", {200, body, "application/octet-stream", {}});
  elsewhere.Reply("GET", "/ep1", {200, body, "application/octet-stream", {}});
  const std::vector<Case> cases = {
      {"to a host the policy does not list", 302, elsewhere.Url("/ep1")},
      {"permanently, to a host the policy does not list", 301, elsewhere.Url("/ep1")},
      {"to another path of the allowed host", 307, allowed.Url("/moved/ep1")},
  };
  for (const Case& c : cases) {
    allowed.Reply("GET", "/packs/ep1", {c.status, "", "text/plain", {{"Location", c.location}}});
    auto state = Fetch(hash);
    ASSERT_TRUE(state->done) << c.name;
    EXPECT_FALSE(state->status) << c.name;
    EXPECT_NE(state->status.ErrorText().find("redirect"), std::string::npos) << state->status.ErrorText();
    EXPECT_TRUE(state->bytes.empty()) << c.name;
    EXPECT_FALSE(PackCache(*DataFolder::At(dir.Path())).Has("ep1", hash)) << c.name;
  }
  EXPECT_EQ(elsewhere.RequestCount(), 0);
  EXPECT_EQ(allowed.RequestCount("/moved/ep1"), 0);
}

TEST(PackFile, MalformedPacksAreErrors) {
  for (const std::string& text : {std::string("x"), std::string("[]"), std::string(R"({"assets":1})"),
                                  std::string(R"({"assets":{"a":1}})"), std::string(R"({"assets":{"a":"***"}})")}) {
    EXPECT_FALSE(Pack::Parse(codec::AsBytes(text))) << text;
  }
}

}  // namespace
}  // namespace engine::pack
