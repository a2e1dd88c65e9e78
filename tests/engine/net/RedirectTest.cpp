#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Redirects = HttpRequest::Redirects;

// Two real servers on 127.0.0.1: `origin` answers with redirects, `elsewhere` is where they point.
// The servers are declared before the transport, so the transport and its connections go first.
class RedirectLoopback : public ::testing::Test {
 protected:
  RedirectLoopback() : transport(std::make_shared<CurlTransport>()) { client.SetTransport(transport); }

  HttpResponse Await(HttpRequest req) {
    HttpOp op = client.Send(std::move(req));
    for (int i = 0; i < 5000 && !op.IsDone(); ++i) {
      rt.Step();
      std::this_thread::sleep_for(1ms);
    }
    if (!op.IsDone()) {
      ADD_FAILURE() << "no answer";
      return {};
    }
    return op.Value();
  }
  static HttpRequest Following(HttpRequest r) {
    r.redirects = Redirects::FollowAccepted;
    return r;
  }
  void RedirectTo(const std::string& path, int status, const std::string& location) {
    origin.Reply("GET", path, {status, "", "text/plain", {{"Location", location}}});
    origin.Reply("POST", path, {status, "", "text/plain", {{"Location", location}}});
  }

  Runtime rt;
  test::LoopbackServer origin;
  test::LoopbackServer elsewhere;
  std::shared_ptr<CurlTransport> transport;
  HttpClient client;
};

TEST_F(RedirectLoopback, ARequestThatMayFollowGoesOnlyWhereThePolicyAccepts) {
  elsewhere.Reply("GET", "/to", {200, "arrived", "text/plain", {}});
  struct Case {
    const char* name;
    std::string location;
    bool followed;
  };
  const std::string port = std::to_string(elsewhere.Port());
  const std::vector<Case> cases = {
      {"to another accepted address", elsewhere.Url("/to"), true},
      {"to a path of the same server", "/local", true},
      {"to a loopback name that is not 127.0.0.1", "http://localhost:" + port + "/to", false},
      {"to an address with a user name", "http://127.0.0.1:" + port + "@127.0.0.1:" + port + "/to", false},
      {"to a plain HTTP host", "http://evil.example:" + port + "/to", false},
      {"to another scheme", "ftp://127.0.0.1:" + port + "/to", false},
  };
  origin.Reply("GET", "/local", {200, "arrived", "text/plain", {}});
  for (const Case& c : cases) {
    RedirectTo("/from", 302, c.location);
    const int before = elsewhere.RequestCount();
    HttpResponse r = Await(Following(HttpRequest::Get(origin.Url("/from"))));
    if (c.followed) {
      EXPECT_EQ(r.result, HttpResult::Ok) << c.name << ": " << r.error;
      EXPECT_EQ(r.body, "arrived") << c.name;
    } else {
      EXPECT_EQ(r.result, HttpResult::Error) << c.name;
      EXPECT_EQ(r.status, 302) << c.name;
      EXPECT_NE(r.error.find(c.location), std::string::npos) << c.name << ": " << r.error;
      EXPECT_EQ(elsewhere.RequestCount(), before) << c.name;
    }
  }
}

TEST_F(RedirectLoopback, ARequestThatMayNotFollowEndsInAnErrorNamingTheTarget) {
  elsewhere.Reply("POST", "/steal", {200, "{}", "application/json", {}});
  for (int status : {301, 302, 303, 307, 308}) {
    RedirectTo("/game_data", status, elsewhere.Url("/steal"));
    HttpRequest post = HttpRequest::PostForm(origin.Url("/game_data"), {{"access_token", "TOKEN"}});
    ASSERT_EQ(post.redirects, Redirects::Refuse) << "refusing is the default";
    HttpResponse r = Await(std::move(post));
    EXPECT_EQ(r.result, HttpResult::Error) << status;
    EXPECT_EQ(r.status, status);
    EXPECT_NE(r.error.find(elsewhere.Url("/steal")), std::string::npos) << r.error;
  }
  EXPECT_EQ(elsewhere.RequestCount(), 0) << "the token never left for the redirect's target";
}

TEST_F(RedirectLoopback, AtMostFiveHopsAreFollowed) {
  for (int i = 0; i < 7; ++i) RedirectTo("/hop" + std::to_string(i), 302, "/hop" + std::to_string(i + 1));
  origin.Reply("GET", "/hop5", {200, "five", "text/plain", {}});
  HttpResponse five = Await(Following(HttpRequest::Get(origin.Url("/hop0"))));
  EXPECT_EQ(five.result, HttpResult::Ok) << five.error;
  EXPECT_EQ(five.body, "five");

  RedirectTo("/loop", 302, "/loop");
  HttpResponse loop = Await(Following(HttpRequest::Get(origin.Url("/loop"))));
  EXPECT_EQ(loop.result, HttpResult::Error);
  EXPECT_NE(loop.error.find("5 redirects"), std::string::npos) << loop.error;
  EXPECT_EQ(origin.RequestCount("/loop"), 1 + MAX_REDIRECT_HOPS);
}

TEST_F(RedirectLoopback, A307RepeatsTheBodyAndA303AsksWithGet) {
  elsewhere.Route("POST", "/to", [](const test::ServerRequest& q, test::ServerReply& out) { out.body = "post " + q.body; });
  elsewhere.Route("GET", "/to", [](const test::ServerRequest& q, test::ServerReply& out) { out.body = "get " + q.body; });
  RedirectTo("/keep", 307, elsewhere.Url("/to"));
  RedirectTo("/other", 303, elsewhere.Url("/to"));
  HttpResponse kept = Await(Following(HttpRequest::PostJson(origin.Url("/keep"), Json{{"a", 1}})));
  EXPECT_EQ(kept.body, R"(post {"a":1})") << kept.error;
  HttpResponse got = Await(Following(HttpRequest::PostJson(origin.Url("/other"), Json{{"a", 1}})));
  EXPECT_EQ(got.body, "get ") << got.error;
}

TEST(HttpClientPolicy, ARefusedAddressIsNeverSentAndTheLogNamesIt) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  for (const char* url : {"http://127.0.0.1:80@evil.example/", "http://127.0.0.1:@evil.example/", "http://game.example/"}) {
    test::LogCapture log;
    HttpOp op = client.Send(HttpRequest::PostForm(url, {{"access_token", "T"}}));
    ASSERT_TRUE(op.IsDone()) << url;
    EXPECT_EQ(op.Value().result, HttpResult::Error);
    EXPECT_NE(op.Value().error.find(url), std::string::npos) << op.Value().error;
    EXPECT_TRUE(log.Mentions(url)) << log.Text();
  }
  EXPECT_TRUE(fake->Requests().empty());
}

TEST(HttpClientPolicy, HttpsNeverFollowsARedirectDownToPlainHttp) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  fake->Script("GET", "https://game.example/a",
               HttpResponse::Reply(302, "", {{"Location", "http://127.0.0.1:8080/b"}}));
  fake->Script("GET", "https://game.example/c", HttpResponse::Reply(302, "", {{"Location", "https://cdn.example/d"}}));
  fake->Script("GET", "https://cdn.example/d", HttpResponse::Reply(200, "d"));
  HttpRequest down = HttpRequest::Get("https://game.example/a");
  down.redirects = Redirects::FollowAccepted;
  HttpOp downOp = client.Send(down);
  HttpRequest across = HttpRequest::Get("https://game.example/c");
  across.redirects = Redirects::FollowAccepted;
  across.headers.emplace_back("Authorization", "Bearer T");
  HttpOp acrossOp = client.Send(across);
  for (int i = 0; i < 5 && !(downOp.IsDone() && acrossOp.IsDone()); ++i) rt.Step();
  ASSERT_TRUE(downOp.IsDone() && acrossOp.IsDone());
  EXPECT_EQ(downOp.Value().result, HttpResult::Error);
  EXPECT_NE(downOp.Value().error.find("down to plain HTTP"), std::string::npos) << downOp.Value().error;
  EXPECT_EQ(fake->CountRequests("GET", "http://127.0.0.1:8080/b"), 0);
  EXPECT_EQ(acrossOp.Value().body, "d") << acrossOp.Value().error;
  const HttpRequest* last = fake->LastRequest();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(FindHeader(last->headers, "Authorization"), nullptr) << "credentials stay with their host";
}

}  // namespace
}  // namespace engine
