/*
 * Checks the scripted transport that other tests use in place of a network. Script ties a method
 * and URL to an answer and a delay in frames; requests then go through a real HttpClient and
 * stepping the Runtime brings the answers, so timing is exact and needs no sleeping. Routines see
 * an answer in the frame counted from sending, while callbacks run earlier in that same frame. The
 * rest covers recording, repeated and unmatched scripts, and what happens to requests that are
 * abandoned or still waiting when the transport goes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

const std::string URL = "https://game.example/game_data";

// resumedFrame stays at -1 until the routine resumes, so -1 means "not answered yet".
struct Seen {
  int resumedFrame = -1;
  HttpResponse response;
};

// The request is a by-value parameter and so lives in the coroutine frame. The frame number is
// read straight after the resume, before anything else can move it.
Routine AwaitRequest(HttpClient* client, HttpRequest req, Seen* seen) {
  HttpResponse r = co_await client->Send(req);
  seen->resumedFrame = Time::FrameCount();
  seen->response = r;
}

class FakeTransportFrames : public ::testing::TestWithParam<int> {};

TEST_P(FakeTransportFrames, AwaitingRoutineResumesExactlyNFramesLater) {
  const int n = GetParam();
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  fake->Script("POST", URL, HttpResponse::Reply(200, "{}"), n);
  for (int i = 0; i < 3; ++i) rt.Step();  // the count is relative to the sending frame
  const int sentIn = Time::FrameCount();

  Seen seen;
  MainScheduler().Start(AwaitRequest(&client, HttpRequest::PostForm(URL, {{"k", "v"}}), &seen));
  // Runs one frame fewer than the delay and expects silence after each. With n = 5 that is four
  // silent frames, and the fifth step below resumes the routine; with n = 1 the loop is skipped.
  for (int i = 0; i < n - 1; ++i) {
    rt.Step();
    ASSERT_EQ(seen.resumedFrame, -1) << "answered early, after " << i + 1 << " frames";
  }
  rt.Step();
  EXPECT_EQ(seen.resumedFrame, sentIn + n);
  EXPECT_EQ(seen.response.status, 200);
  EXPECT_EQ(seen.response.body, "{}");
}

INSTANTIATE_TEST_SUITE_P(Delays, FakeTransportFrames, ::testing::Values(1, 2, 5, 30));

TEST(FakeTransport, CallbackRunsInThePlatformPhaseOfTheNthFrame) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  fake->Script("GET", URL, HttpResponse::Reply(200, "ok"), 3);
  std::vector<int> calls;
  // Starts as a phase the callback should not see, so the later check fails if the callback never
  // ran.
  Phase phase = Phase::Render;
  client.Get(URL, [&](const HttpResponse& r) {
    calls.push_back(Time::FrameCount());
    phase = rt.CurrentPhase();
    EXPECT_EQ(r.body, "ok");
  });
  // Steps past the due frame as well, so a second call would show up as an extra entry in calls.
  for (int i = 0; i < 6; ++i) rt.Step();
  // The platform phase of frame 3 runs before the counter moves from 2 to 3.
  EXPECT_EQ(calls, std::vector<int>{2});
  EXPECT_EQ(phase, Phase::Platform);
}

// With a delay of 0 the op is complete when Get returns, without a single step.
TEST(FakeTransport, ZeroFramesAnswersInsideSend) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  fake->Script("GET", URL, HttpResponse::Reply(204, ""), 0);
  HttpOp op = client.Get(URL);
  ASSERT_TRUE(op.IsDone());
  EXPECT_EQ(op.Value().status, 204);
}

TEST(FakeTransport, RecordsEveryRequestItGets) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  HttpRequest req = HttpRequest::PostForm(URL, {{"user_key", "u1"}, {"device", "aos"}});
  req.headers = {{"X-One", "1"}};
  // Neither URL is scripted and no frame is run, so the checks below prove that a request is
  // recorded when it is sent, not when it is answered.
  client.Send(req, [](const HttpResponse&) {});
  client.Get("https://game.example/other", [](const HttpResponse&) {});
  ASSERT_EQ(fake->Requests().size(), 2u);
  const HttpRequest& first = fake->Requests()[0];
  EXPECT_EQ(first.method, "POST");
  EXPECT_EQ(first.url, URL);
  EXPECT_EQ(first.headers, (HttpHeaders{{"X-One", "1"}}));
  ASSERT_TRUE(std::holds_alternative<FormFields>(first.body));
  EXPECT_EQ(std::get<FormFields>(first.body), (FormFields{{"user_key", "u1"}, {"device", "aos"}}));
  EXPECT_EQ(fake->CountRequests("GET", "https://game.example/other"), 1);
  // A count needs both method and URL to match: the same URL under another method gives 0.
  EXPECT_EQ(fake->CountRequests("POST", "https://game.example/other"), 0);
}

TEST(FakeTransport, SuccessiveScriptsAnswerInOrderAndTheLastRepeats) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  fake->Script("GET", URL, HttpResponse::Reply(200, "first"), 1);
  fake->Script("GET", URL, HttpResponse::Reply(200, "second"), 1);
  std::vector<std::string> bodies;
  // All three go out in the same frame with the same delay, so one step answers them together in
  // sending order. The third finds no script of its own and gets the last one again.
  for (int i = 0; i < 3; ++i) client.Get(URL, [&bodies](const HttpResponse& r) { bodies.push_back(r.body); });
  rt.Step();
  EXPECT_EQ(bodies, (std::vector<std::string>{"first", "second", "second"}));
}

TEST(FakeTransport, UnscriptedRequestFailsAfterOneFrame) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  HttpOp op = client.Get("https://nowhere.example/");
  EXPECT_FALSE(op.IsDone());
  rt.Step();
  ASSERT_TRUE(op.IsDone());
  EXPECT_EQ(op.Value().result, HttpResult::Error);
  // The error names the URL, so a test that forgot a script can see which request was missed.
  EXPECT_NE(op.Value().error.find("https://nowhere.example/"), std::string::npos);
}

TEST(FakeTransport, ScriptedFailureReachesTheCaller) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  // Sets the answer for requests that no Script call matches, in place of the default error after
  // one frame.
  fake->ScriptUnmatched(HttpResponse::Failure(HttpResult::Timeout, "timed out"), 2);
  HttpOp op = client.Get(URL);
  rt.Step();
  EXPECT_FALSE(op.IsDone());
  rt.Step();
  ASSERT_TRUE(op.IsDone());
  EXPECT_EQ(op.Value().result, HttpResult::Timeout);
}

TEST(FakeTransport, StoppedRoutineAbandonsItsRequestUnanswered) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  fake->Script("POST", URL, HttpResponse::Reply(200, "{}"), 5);
  Seen seen;
  RoutineHandle h = MainScheduler().Start(AwaitRequest(&client, HttpRequest::PostJson(URL, Json::object()), &seen));
  rt.Step();
  h.Stop();
  // The answer was due in frame 5 and the routine is stopped after frame 1; ten more frames run
  // well past the due point to show it is never resumed.
  for (int i = 0; i < 10; ++i) rt.Step();
  EXPECT_EQ(seen.resumedFrame, -1);
  EXPECT_EQ(fake->Pending(), 0);
  EXPECT_EQ(fake->Dropped(), 1);
}

TEST(FakeTransport, DestroyingItAnswersWaitingRequestsAsAborted) {
  Runtime rt;
  auto fake = std::make_shared<FakeTransport>();
  HttpClient client;
  client.SetTransport(fake);
  fake->Script("GET", URL, HttpResponse::Reply(200, "late"), 50);
  HttpResult got = HttpResult::Ok;
  int calls = 0;
  client.Get(URL, [&](const HttpResponse& r) {
    got = r.result;
    calls++;
  });
  // This releases only the test's reference. The client still holds the transport, so it is
  // destroyed by SetTransport(nullptr) on the next line.
  fake.reset();
  client.SetTransport(nullptr);
  // A single frame, far short of the scripted 50, so the callback can only come from the
  // destruction.
  rt.Step();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got, HttpResult::Aborted);
}

}  // namespace
}  // namespace engine
