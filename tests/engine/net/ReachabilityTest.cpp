/*
 * Checks the state that tells HttpClient whether it may send, and the probe that updates it. Probe
 * fetches a configured address through the client; the status and body of the answer, or the lack
 * of one, then pick the new state a few frames later. Set changes the state directly, overrides a
 * probe still under way and tells the listeners. Offline is the state that does not count as
 * online.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"

namespace engine {
namespace {

using Status = Reachability::Status;
const std::string PROBE_URL = "https://probe.example/check";

// One probe answer and the state it should lead to; the name becomes part of the test's name.
struct ProbeCase {
  const char* name;
  HttpResponse answer;
  Status expected;
};

class ReachabilityProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ReachabilityProbe, AnswerDecidesTheState) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  // Address, expected body and time limit in seconds; the last is checked below as the total
  // timeout of the recorded request.
  client.Reach().Configure({PROBE_URL, "success", 5});
  fake->Script("GET", PROBE_URL, GetParam().answer, 2);

  ASSERT_TRUE(client.Reach().Probe(client));
  EXPECT_EQ(client.Reach().GetStatus(), Status::PendingVerification);
  rt.Step();
  // The answer is scripted for the second frame, so after one step the state must still be
  // pending.
  EXPECT_EQ(client.Reach().GetStatus(), Status::PendingVerification);
  rt.Step();
  EXPECT_EQ(client.Reach().GetStatus(), GetParam().expected);
  EXPECT_EQ(client.Reach().State(), static_cast<int>(GetParam().expected));
  // Holds for all four cases, Error and Mismatch included: a failed probe is no reason to stop
  // sending.
  EXPECT_TRUE(client.Reach().IsOnline());
  ASSERT_EQ(fake->Requests().size(), 1u);
  EXPECT_EQ(fake->Requests()[0].totalTimeoutS, 5);
}

// NetVerified needs both a good status and the expected body: "success" with a 503 is a Mismatch,
// just like a portal page with a 200. Error is for probes that got no answer at all.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReachabilityProbe,
    ::testing::Values(ProbeCase{"ExpectedBody", HttpResponse::Reply(200, "success"), Status::NetVerified},
                      ProbeCase{"OtherBody", HttpResponse::Reply(200, "<html>portal</html>"), Status::Mismatch},
                      ProbeCase{"ExpectedBodyWithErrorStatus", HttpResponse::Reply(503, "success"), Status::Mismatch},
                      ProbeCase{"NoAnswer", HttpResponse::Failure(HttpResult::ConnectTimeout, "slow"), Status::Error}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Reachability, FailedProbeKeepsTheReason) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  client.Reach().Configure({PROBE_URL, "success"});
  fake->Script("GET", PROBE_URL, HttpResponse::Failure(HttpResult::Error, "Could not resolve host"), 1);
  client.Reach().Probe(client);
  rt.Step();
  EXPECT_EQ(client.Reach().GetStatus(), Status::Error);
  // The transport's own text is kept word for word.
  EXPECT_EQ(client.Reach().LastError(), "Could not resolve host");
}

TEST(Reachability, StartsPendingAndCountsAsOnline) {
  Reachability r;
  EXPECT_EQ(r.GetStatus(), Status::PendingVerification);
  EXPECT_TRUE(r.IsOnline());
  r.Set(Status::Offline);
  // Offline has the number 0 in the integer form of the state.
  EXPECT_EQ(r.State(), 0);
  EXPECT_FALSE(r.IsOnline());
}

TEST(Reachability, ProbeWithoutAddressSendsNothing) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  client.Reach().Set(Status::NetVerified);
  // With no address configured, Probe returns false and leaves the state as it was, instead of
  // going back to pending.
  EXPECT_FALSE(client.Reach().Probe(client));
  EXPECT_EQ(client.Reach().GetStatus(), Status::NetVerified);
  EXPECT_TRUE(fake->Requests().empty());
}

// An offline client refuses ordinary requests, so the probe has to get past that check; otherwise
// it could never bring the state back to online.
TEST(Reachability, ProbeRunsEvenWhenMarkedOffline) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  client.Reach().Configure({PROBE_URL, "success"});
  client.Reach().Set(Status::Offline);
  fake->Script("GET", PROBE_URL, HttpResponse::Reply(200, "success"), 1);
  client.Reach().Probe(client);
  rt.Step();
  EXPECT_EQ(client.Reach().GetStatus(), Status::NetVerified);
}

TEST(Reachability, SettingTheStateForgetsAProbeInFlight) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  client.Reach().Configure({PROBE_URL, "success"});
  fake->Script("GET", PROBE_URL, HttpResponse::Reply(200, "success"), 2);
  client.Reach().Probe(client);
  client.Reach().Set(Status::Offline);
  // The answer would arrive in the second frame; running four shows that it no longer changes the
  // state set by hand.
  for (int i = 0; i < 4; ++i) rt.Step();
  EXPECT_EQ(client.Reach().GetStatus(), Status::Offline);
}

TEST(Reachability, ListenersHearEachChangeOnce) {
  Reachability r;
  std::vector<Status> heard;
  // The id is what RemoveListener needs later. After the removal, the change to Error must not
  // reach this listener.
  int id = r.AddListener([&heard](Status s) { heard.push_back(s); });
  r.Set(Status::NetVerified);
  r.Set(Status::NetVerified);  // no change
  r.Set(Status::Offline);
  r.RemoveListener(id);
  r.Set(Status::Error);
  EXPECT_EQ(heard, (std::vector<Status>{Status::NetVerified, Status::Offline}));
}

}  // namespace
}  // namespace engine
