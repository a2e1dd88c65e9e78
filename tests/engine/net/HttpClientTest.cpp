/*
 * Checks the layer between callers and a transport: when HttpClient refuses to send, what it
 * answers then, and how a routine gets its response. The reachability state is looked at before
 * the transport is used, so an offline client answers inside the call and the transport sees
 * nothing. The shared default client is covered too, along with the small lookups on HttpResponse.
 * FakeTransport stands in for the network.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

const std::string URL = "https://game.example/game_start";

using Status = Reachability::Status;

TEST(HttpClient, OfflineCompletesAtOnceWithErrorAndSendsNothing) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  client.Reach().Set(Status::Offline);

  HttpOp op = client.Send(HttpRequest::PostForm(URL, {{"a", "b"}}));
  // No frame has been run, so the op was already complete when Send returned. Callers must be
  // ready for an answer before their next line runs.
  ASSERT_TRUE(op.IsDone());
  EXPECT_EQ(op.Value().result, HttpResult::Error);
  EXPECT_EQ(op.Value().error, "offline");

  int calls = 0;
  client.Get(URL, [&calls](const HttpResponse& r) {
    calls++;
    EXPECT_EQ(r.error, "offline");
  });
  EXPECT_EQ(calls, 1) << "the callback form answers inside the call too";
  EXPECT_TRUE(fake->Requests().empty());
}

// One run for each state in which the client still sends, including those where a probe failed or
// got a strange answer.
class OnlineStates : public ::testing::TestWithParam<Status> {};

TEST_P(OnlineStates, EveryStateButOfflineSends) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  client.Reach().Set(GetParam());
  EXPECT_TRUE(client.Reach().IsOnline());
  // The op is dropped at once, but the fake records a request as it is sent, so the count below
  // still sees it.
  client.Get(URL);
  EXPECT_EQ(fake->Requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(States, OnlineStates,
                         ::testing::Values(Status::PendingVerification, Status::Error, Status::Mismatch,
                                           Status::NetVerified));

// Works without a Runtime, as the failure is given inside the call and needs no frame. A missing
// transport is an ordinary error result, not a crash.
TEST(HttpClient, WithoutTransportFailsAtOnce) {
  HttpClient client;
  HttpOp op = client.Get(URL);
  ASSERT_TRUE(op.IsDone());
  EXPECT_EQ(op.Value().result, HttpResult::Error);
  EXPECT_EQ(op.Value().error, "no HTTP transport");
}

// Writes through plain pointers, so both targets must outlive the routine. The phase is read right
// after the resume to show where in the frame routines continue.
Routine FetchThroughDefault(std::string url, HttpResponse* out, Phase* phase) {
  HttpResponse r = co_await HttpClient::Default().Get(url);
  *phase = Runtime::Current().CurrentPhase();
  *out = r;
}

TEST(HttpClient, DefaultClientTakesATransportAndRoutinesResumeInTheRoutinePhase) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient::Default().SetTransport(fake);
  fake->Script("GET", URL, HttpResponse::Reply(500, R"({"result":"fail"})"), 2);
  HttpResponse got;
  // Starts as the phase in which callbacks run, so the check below passes only if the routine
  // itself has written Routines.
  Phase phase = Phase::Platform;
  MainScheduler().Start(FetchThroughDefault(URL, &got, &phase));
  rt.Step();
  rt.Step();
  EXPECT_EQ(phase, Phase::Routines);
  // The scripted 500 is an answer that arrived, so the result is Ok and the status carries the
  // failure.
  EXPECT_EQ(got.result, HttpResult::Ok);
  EXPECT_EQ(got.status, 500);
  EXPECT_EQ(got.body, R"({"result":"fail"})");
  // The default client is shared by the whole process; leaving the fake in place would carry it
  // into tests that run later.
  HttpClient::Default().SetTransport(nullptr);
  EXPECT_EQ(HttpClient::Default().Transport(), nullptr);
}

TEST(HttpClient, ResponseHeaderLookupIgnoresCase) {
  HttpResponse r = HttpResponse::Reply(200, "x", {{"Content-Type", "text/plain"}, {"Set-Cookie", "a=1"}});
  ASSERT_NE(r.FindHeader("content-type"), nullptr);
  EXPECT_EQ(*r.FindHeader("CONTENT-TYPE"), "text/plain");
  EXPECT_EQ(r.FindHeader("X-Missing"), nullptr);
  EXPECT_EQ(r.Bytes(), (codec::Bytes{'x'}));
}

}  // namespace
}  // namespace engine
