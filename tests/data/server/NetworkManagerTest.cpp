/*
 * Tests the layer beneath the request builders: how NetworkManager sends a command, when it
 * abandons one, and how a reply becomes a record for the callback. Most tests run against the
 * fixture's server, which can delay or spoil its answer for a given command; the redirect test
 * uses two servers of its own, and reply decoding and log text need none. NetworkManager is a
 * single shared instance whose address and time limit some tests change. Being answered by the
 * server and being called back are separate events, and several tests rely on the difference.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "data/server/NetRequestAbTest.h"
#include "data/server/NetRequests.h"
#include "data/server/NetworkManager.h"
#include "data/server/WebCommand.h"
#include "engine/codec/Json.h"
#include "data/server/ServerFixture.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace game {
namespace {

using Mode = ::test::GameServer::Mode;
using test_support::ServerFixture;

class NetworkManagerTest : public ServerFixture {};

TEST_F(NetworkManagerTest, OfflineSendsNothingAndAbandonsWhatIsInFlight) {
  // The delay keeps the first request in flight while the test goes offline. Without it the reply
  // could be delivered before that.
  server.SetDelay("game_start", std::chrono::milliseconds(300));
  int calls = 0;
  NetRequestLevelClearRateLog::RequestLevelStart(3, "000", 20, 1, [&calls](const ResPacketLevelClearRateLog*) { ++calls; });
  // The request must have reached the server before the switch, otherwise it might not be sent at
  // all and the count below would be 0 instead of 1.
  ASSERT_TRUE(StepUntil([&] { return server.ReceivedCount() == 1; }));

  engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::Offline);
  NetRequestUserCSReward::Request([&calls](const ResPacketUserCSReward*) { ++calls; });
  // Waits for the server's answer to the first request. By then a callback that was not abandoned
  // would have raised calls.
  ASSERT_TRUE(AwaitAnswered("game_start"));
  EXPECT_EQ(calls, 0) << "the earlier request is abandoned too";
  EXPECT_EQ(server.ReceivedCount(), 1);
}

TEST_F(NetworkManagerTest, UnsetTextMembersAreNotSentAndAnEmptyTokenIsSentEmpty) {
  NetRequestResume::Request();
  ASSERT_TRUE(AwaitAnswered("resume"));
  const auto got = server.Received("resume");
  ASSERT_EQ(got.size(), 1u);
  const auto& r = got[0];
  EXPECT_EQ(r.Field("device"), "android");
  EXPECT_EQ(r.Field("device_id"), "device-7");
  EXPECT_EQ(r.Field("userversion"), "100000");
  EXPECT_TRUE(r.HasField("access_token"));
  EXPECT_EQ(r.Field("access_token"), "");
  EXPECT_EQ(r.Field("order"), "0");
  EXPECT_EQ(r.Field("zip"), "0");
  // Unset members, in contrast to access_token, which is set to empty text and therefore sent.
  for (const char* never : {"signed_key", "ab_test_on", "ab_test_name", "ab_test_type"}) {
    EXPECT_FALSE(r.HasField(never)) << never;
  }
}

TEST_F(NetworkManagerTest, AValueOver256CharactersMakesTheFormMultipart) {
  struct Case {
    std::size_t length;
    const char* contentType;
  };
  // The two sides of the boundary: 256 characters still go out URL-encoded, 257 switch the whole
  // form.
  const Case cases[] = {{256, "application/x-www-form-urlencoded"}, {257, "multipart/form-data"}};
  int sent = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string boosters(c.length, '1');
    NetRequestLevelClearRateLog::RequestLevelStart(1, boosters, 20, 1, nullptr);
    ASSERT_TRUE(AwaitAnswered("game_start", ++sent));
    const auto r = server.Received("game_start").back();
    // Searching from position 0 makes this a prefix test, since a multipart header continues with
    // its boundary text.
    EXPECT_EQ(r.Header("Content-Type").rfind(c.contentType, 0), 0u) << r.Header("Content-Type");
    // The value must survive both encodings unchanged.
    EXPECT_EQ(r.Field("free_booster_list"), boosters);
  }
}

TEST_F(NetworkManagerTest, ServerErrorStatusWithJsonIsHandedOver) {
  server.SetMode("game_start", Mode::Http500);
  std::optional<int> key;
  NetRequestLevelClearRateLog::RequestLevelStart(4, "000", 20, 1, [&key](const ResPacketLevelClearRateLog* reply) {
    if (reply && reply->m_PLAY) key = reply->m_PLAY->game_key;
  });
  ASSERT_TRUE(AwaitAnswered("game_start"));
  // The optional stays empty unless a record with a play part arrived, and an empty one does not
  // equal 4007, so a dropped reply fails here too.
  EXPECT_EQ(key, 4007);
}

TEST_F(NetworkManagerTest, AnEmptyOrUnreadableBodyCallsBackWithNoRecord) {
  for (Mode mode : {Mode::Empty, Mode::Garbage}) {
    server.SetMode("game_start", mode);
    int calls = 0;
    // Starts as true so that only a callback with null can clear it. The caller is told about a
    // reply it cannot use, unlike an error reply without the crypt flag, for which no call is
    // made.
    bool gotRecord = true;
    NetRequestLevelClearRateLog::RequestLevelStart(4, "000", 20, 1,
                                                   [&](const ResPacketLevelClearRateLog* reply) {
                                                     ++calls;
                                                     gotRecord = reply != nullptr;
                                                   });
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_FALSE(gotRecord);
  }
}

TEST_F(NetworkManagerTest, AnErrorReplyIsDroppedUnlessItsCryptFlagIsSet) {
  server.SetMode("check_abtest_user", Mode::ErrorReply);
  struct Case {
    int cryptFail;
    bool delivered;
  };
  int answered = 0;
  // The flag decides, not its exact value: 0 drops the error reply, 1 and 2 both deliver it.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{2, true}}) {
    SCOPED_TRACE(c.cryptFail);
    server.SetCryptFail(c.cryptFail);
    bool called = false;
    NetRequestAbTest::Request([&called](const ResPacketAbTest* reply) {
      called = true;
      EXPECT_TRUE(reply && reply->IsError());
    });
    // The same command is sent in each round, so the expected number of answers grows by one.
    // called is read right afterwards, so the wait has to cover the callback as well.
    ASSERT_TRUE(AwaitAnswered("check_abtest_user", ++answered));
    EXPECT_EQ(called, c.delivered);
  }
}

TEST_F(NetworkManagerTest, TwoRequestsInOneFrameGetConsecutiveKeysAndBothAnswer) {
  int calls = 0;
  // A reply without a record adds 100, so a total of exactly 2 means two calls, both with a
  // record.
  auto count = [&calls](const ResPacketBase* reply) { calls += reply ? 1 : 100; };
  auto a = WebCommand<ResPacketBase>::MakeForm("resume", std::make_shared<ReqPacketBase>(), count, false, false, false);
  auto b = WebCommand<ResPacketBase>::MakeForm("resume", std::make_shared<ReqPacketBase>(), count, false, false, false);
  // Keys are given out when a command is built, which is why they can be compared before either is
  // pushed.
  EXPECT_EQ(b->CommandKey, a->CommandKey + 1);
  // Nothing is stepped between the two pushes, so both are waiting when the next frame runs.
  NetworkManager::Instance().PushWebCommand(a);
  NetworkManager::Instance().PushWebCommand(b);
  ASSERT_TRUE(StepUntil([&] { return calls >= 2; }));
  EXPECT_EQ(calls, 2);
}

TEST_F(NetworkManagerTest, ATimeOutAbandonsEveryRequestThenInFlight) {
  server.SetDelay("game_start", std::chrono::milliseconds(3000));
  server.SetDelay("get_user_notice", std::chrono::milliseconds(1500));
  int calls = 0;
  // The limit must be taken over when a request is made: the first keeps 1 second although the
  // value is raised to 60 before the second. The first expires after 1 second and takes the notice
  // request with it, whose answer comes at 1.5 seconds.
  NetworkManager::Instance().requestTimeoutS = 1;
  NetRequestLevelClearRateLog::RequestLevelStart(1, "000", 20, 1, [&calls](const ResPacketLevelClearRateLog*) { ++calls; });
  NetworkManager::Instance().requestTimeoutS = 60;
  NetRequestUserCSReward::Request([&calls](const ResPacketUserCSReward*) { ++calls; });
  ASSERT_TRUE(AwaitAnswered("get_user_notice"));
  EXPECT_EQ(calls, 0) << "the notice reply arrived after the other request timed out";
}

TEST_F(NetworkManagerTest, ACompressedReplyIsGunzipped) {
  server.SetMode("check_abtest_user", Mode::Gzip);
  auto req = std::make_shared<ReqPacketBase>();
  req->zip = 1;
  std::string type;
  auto cmd = WebCommand<ResPacketAbTest>::MakeForm(
      "check_abtest_user", req,
      [&type](const ResPacketAbTest* reply) {
        if (reply && reply->m_ABTEST_INFO) type = reply->m_ABTEST_INFO->abtest_info.abtest_type;
      },
      false, false, false);
  // The flag follows from zip being 1 in the request; the three false arguments do not set it.
  EXPECT_TRUE(cmd->IsRetComressed);
  NetworkManager::Instance().PushWebCommand(cmd);
  ASSERT_TRUE(AwaitAnswered("check_abtest_user"));
  EXPECT_EQ(type, "b");
  EXPECT_EQ(server.Received("check_abtest_user")[0].Field("zip"), "1");
}

TEST_F(NetworkManagerTest, OnlyHttpsOrLoopbackBaseAddressesAreUsed) {
  struct Case {
    const char* url;
    bool accepted;
  };
  // The whole host must match, not the start of the text: a longer name that begins with the
  // loopback address is refused, and whatever stands before an @ is a user name, not the host. A
  // user name is refused with https as well, as is an empty host, and the name localhost does not
  // count as loopback.
  const Case cases[] = {
      {"https://game.example/", true},          {"http://127.0.0.1:8080/", true},
      {"http://game.example/", false},          {"http://127.0.0.1.example.com/", false},
      {"https:///", false},                     {"", false},
      {"ftp://game.example/", false},           {"http://localhost/", false},
      {"http://127.0.0.1:80@evil.example/", false}, {"http://127.0.0.1:@evil.example/", false},
      {"https://user:pw@game.example/", false},
  };
  for (const auto& c : cases) EXPECT_EQ(NetworkManager::IsAcceptedBaseUrl(c.url), c.accepted) << c.url;

  // Another address of the loopback range, with the server's real port: it is not accepted, so
  // nothing may be sent.
  NetworkManager::Instance().URL = "http://127.0.0.2:" + std::to_string(server.Loopback().Port()) + "/";
  NetRequestResume::Request();
  Settle();
  EXPECT_EQ(server.ReceivedCount(), 0);
}

TEST_F(NetworkManagerTest, AnAddressWithAUserNameIsRefusedAndTheLogNamesIt) {
  const std::string port = std::to_string(server.Loopback().Port());
  // In both forms the part after the @ is the test server itself, so a request that slipped
  // through would be counted. The second form has an empty password.
  for (const std::string& base : {"http://127.0.0.1:" + port + "@127.0.0.1:" + port + "/", "http://127.0.0.1:@127.0.0.1:" + port + "/"}) {
    ::test::LogCapture log;
    NetworkManager::Instance().URL = base;
    NetRequestResume::Request();
    Settle();
    // The capture is created anew in each round, so a message from the first address cannot
    // satisfy the check for the second.
    EXPECT_TRUE(log.Mentions(base)) << log.Text();
  }
  EXPECT_EQ(server.ReceivedCount(), 0);
}

TEST_F(NetworkManagerTest, WithNoServerAddressNothingIsSentOrLogged) {
  NetworkManager::Instance().URL.clear();
  NetworkManager::Instance().MapToolURL.clear();
  ::test::LogCapture log;
  NetRequestResume::Request();
  Settle();
  // An empty address means there is no server, which is not a problem worth logging, unlike a
  // refused address.
  EXPECT_EQ(log.Problems(), 0) << log.Text();
  EXPECT_EQ(server.ReceivedCount(), 0);
}

// A server that answers every command with a redirect to another loopback server: the token and
// the player's data must not follow it.
TEST_F(NetworkManagerTest, ARedirectOfARequestWithTheTokenIsAnErrorAndIsNotFollowed) {
  ::test::LoopbackServer redirector;
  ::test::LoopbackServer elsewhere;
  // This server would give a proper reply, so a followed redirect would succeed quietly and show
  // up only in its request count.
  elsewhere.Reply("POST", "/resume", {200, R"({"crypt_fail":0})", "application/json", {}});
  std::atomic<int> status{302};
  const std::string target = elsewhere.Url("/resume");
  // The status is read on each request, so one route serves the three codes. It is atomic so that
  // the handler may run on another thread.
  redirector.Route("POST", "/resume", [&status, target](const ::test::ServerRequest&, ::test::ServerReply& out) {
    out.status = status.load();
    out.headers = {{"Location", target}};
  });
  NetworkManager::Instance().URL = redirector.Url("/");
  int sent = 0;
  // With 307 and 308 a client that follows repeats the POST together with its body, which here
  // would carry the token along.
  for (int code : {302, 307, 308}) {
    status = code;
    ::test::LogCapture log;
    NetRequestResume::Request();
    ++sent;
    // Both halves are needed: the request arrived, and the log names the redirect's target, which
    // shows that the client has dealt with the reply before the next round.
    ASSERT_TRUE(StepUntil([&] { return redirector.RequestCount() == sent && log.Mentions(target); }))
        << code << ": " << log.Text();
  }
  EXPECT_EQ(elsewhere.RequestCount(), 0);
}

TEST_F(NetworkManagerTest, TheLogLineHidesTokensKeysAndDeviceIds) {
  const std::string line = NetworkManager::DescribeForLog(
      "https://game.example/game_data?key=abc",
      {{"access_token", "TOKEN123"}, {"device_id", "DEVICE456"}, {"signed_key", "SIG789"}, {"gid", "3"}});
  // Covers the value of key in the address as well as the three fields. gid stays readable, so the
  // line is still of use.
  for (const char* secret : {"TOKEN123", "DEVICE456", "SIG789", "abc"}) EXPECT_EQ(line.find(secret), std::string::npos) << line;
  EXPECT_NE(line.find("gid=3"), std::string::npos);
}

// Reply decoding without a server: whatever the text, no crash and no record unless it is one
// JSON object within the limits.
TEST(WebCommandReply, OnlyAJsonObjectWithinTheLimitsGivesARecord) {
  struct Case {
    const char* name;
    std::string text;
    bool record;
  };
  // An array is valid JSON but still gives no record. The last text is eight bytes over the limit,
  // because the braces, name and quotes come on top of MAX_REPLY_BYTES characters.
  const Case cases[] = {
      {"object", R"({"crypt_fail":2})", true},
      {"empty", "", false},
      {"garbage", "<html>", false},
      {"array", "[1,2]", false},
      {"too deep", std::string(200, '[') + std::string(200, ']'), false},
      {"too large", "{\"a\":\"" + std::string(MAX_REPLY_BYTES, 'x') + "\"}", false},
  };
  for (const auto& c : cases) {
    // A new command for each text, so a record from an earlier case cannot linger in res.
    WebCommand<ResPacketBase> cmd;
    cmd.SetResponseStringData(c.text);
    EXPECT_EQ(cmd.res.has_value(), c.record) << c.name;
    if (cmd.res) {
      EXPECT_EQ(cmd.res->crypt_fail, 2);
      EXPECT_EQ(cmd.res->originalJson, c.text);
    }
  }
}

}  // namespace
}  // namespace game
