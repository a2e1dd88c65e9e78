/*
 * Runs HttpClient over CurlTransport against a loopback HTTP server and checks both ends: what the
 * caller gets back and what the server saw. A test registers replies or handlers on the server,
 * sends through the client, then steps the Runtime until the answer is there, because results
 * reach the main thread through frames. Handlers run on the server's own threads, so whatever they
 * share with a test must be atomic. Later tests cover the connection limit, cancelling through a
 * stopped routine or a dropped op, and destroying the transport while requests are waiting.
 */
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/routine/Routine.h"
#include "support/LoopbackServer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Requests against a real cpp-httplib server on 127.0.0.1. The server is declared before the
// transport, so the transport (and its kept-alive connections) goes first.
class CurlLoopback : public ::testing::Test {
 protected:
  // The fixture and the client share ownership of the transport, so it is destroyed only after
  // both have let go of it.
  CurlLoopback() : transport(std::make_shared<CurlTransport>()) { client.SetTransport(transport); }

  // Steps frames, ~1 ms apart, until pred holds; false after maxSteps.
  bool StepUntil(const std::function<bool()>& pred, int maxSteps = 5000) {
    // The predicate is tested before each step, so a condition that already holds costs no frame.
    // The sleep gives the worker and the server real time to make progress; 5000 steps therefore
    // last at least 5 s.
    for (int i = 0; i < maxSteps; ++i) {
      if (pred()) return true;
      rt.Step();
      std::this_thread::sleep_for(1ms);
    }
    // Looks once more, since the last step may have been the one that made it true.
    return pred();
  }

  // Sends one request and steps frames until it is answered. The op stays in a local for the whole
  // wait, because a request whose op is dropped gets cancelled. Running out of frames records a
  // non-fatal failure and returns a default response, so the calling test goes on to its own
  // checks.
  HttpResponse Await(HttpRequest req, int maxSteps = 5000) {
    HttpOp op = client.Send(std::move(req));
    if (!StepUntil([&op] { return op.IsDone(); }, maxSteps)) {
      ADD_FAILURE() << "no answer within " << maxSteps << " frames";
      return {};
    }
    return op.Value();
  }

  // Members are destroyed in reverse order, so the Runtime, declared first, outlives the client,
  // the transport and the server.
  Runtime rt;
  test::LoopbackServer server;
  std::shared_ptr<CurlTransport> transport;
  HttpClient client;
};

TEST_F(CurlLoopback, GetDeliversStatusBodyAndHeaders) {
  server.Reply("GET", "/hello", {200, "hi there", "text/plain", {{"X-Chip", "fall"}}});
  HttpResponse r = Await(HttpRequest::Get(server.Url("/hello")));
  EXPECT_EQ(r.result, HttpResult::Ok) << r.error;
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.body, "hi there");
  // The server sends "X-Chip" and the lookup uses lower case, so this also covers case-insensitive
  // header names. The null check must be fatal because the next line dereferences the pointer.
  ASSERT_NE(r.FindHeader("x-chip"), nullptr);
  EXPECT_EQ(*r.FindHeader("x-chip"), "fall");
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(server.LastRequest().method, "GET");
}

// HttpResult tells whether an answer arrived, not whether the server was pleased: a 500 is still
// Ok, and its body must stay readable for the caller.
TEST_F(CurlLoopback, ServerErrorWithJsonBodyIsDeliveredAsAResponse) {
  server.Reply("POST", "/game_end", {500, R"({"result":"error","crypt_fail":1})", "application/json", {}});
  HttpResponse r = Await(HttpRequest::PostForm(server.Url("/game_end"), {{"k", "v"}}));
  EXPECT_EQ(r.result, HttpResult::Ok) << r.error;
  EXPECT_EQ(r.status, 500);
  auto parsed = codec::ParseJson(r.body);
  ASSERT_TRUE(parsed.Ok()) << r.body;
  EXPECT_EQ((*parsed)["crypt_fail"], 1);
}

TEST_F(CurlLoopback, StalledServerTimesOutAfterTheTotalTimeout) {
  server.Route("GET", "/stall", [this](const test::ServerRequest&, test::ServerReply& out) {
    // 20 s is far beyond the 1 s limit set below, so a result within the 4 s bound can only come
    // from the client's own timeout.
    server.SleepUnlessStopped(20s);
    out.body = "too late";
  });
  HttpRequest req = HttpRequest::Get(server.Url("/stall"));
  req.totalTimeoutS = 1;
  auto start = Clock::now();
  HttpResponse r = Await(req);
  auto took = Clock::now() - start;
  EXPECT_EQ(r.result, HttpResult::Timeout) << HttpResultName(r.result) << ": " << r.error;
  EXPECT_FALSE(r.error.empty());
  // The lower bound leaves 100 ms of slack below the 1 s limit for timer rounding; the upper one
  // allows for a slow machine and still lies well under the 20 s stall.
  EXPECT_GE(took, 900ms);
  EXPECT_LT(took, 4s);
}

// A request on a kept-alive connection has no connect phase of its own, so a timeout there must be
// reported as Timeout. The /warm request opens the connection that /stall then uses.
TEST_F(CurlLoopback, StallOnAReusedConnectionIsATimeoutNotAConnectTimeout) {
  server.Reply("GET", "/warm", {});
  server.Route("GET", "/stall",
               [this](const test::ServerRequest&, test::ServerReply&) { server.SleepUnlessStopped(20s); });
  ASSERT_EQ(Await(HttpRequest::Get(server.Url("/warm"))).result, HttpResult::Ok);
  HttpRequest req = HttpRequest::Get(server.Url("/stall"));
  req.totalTimeoutS = 1;
  HttpResponse r = Await(req);
  EXPECT_EQ(r.result, HttpResult::Timeout) << HttpResultName(r.result) << ": " << r.error;
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  // The port is the client's end of the TCP connection, so equal ports mean the same connection.
  // Without this check the test could pass on a fresh connection and prove nothing about reuse.
  EXPECT_EQ(seen[0].remotePort, seen[1].remotePort) << "the second request should reuse the connection";
}

// A listening socket whose accept queue is full: the kernel drops further SYNs, so a connect
// hangs until the client gives up.
class FullBacklogPort {
 public:
  // Leaves port_ at 0 when any setup call fails; the test asserts a port above 0 before it uses
  // the object.
  FullBacklogPort() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // The address asks for port 0, so the kernel picks a free one, and getsockname then writes the
    // chosen port back into addr. The filler connects below rely on that updated address.
    if (bind(listener_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(listener_, 0) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      return;
    }
    port_ = ntohs(addr.sin_port);
    // Fill the queue (backlog 0 holds one connection); the extra ones make sure of it.
    for (int i = 0; i < 3; ++i) {
      // Non-blocking, so connect returns at once even when the queue is already full. A blocking
      // socket would hang here in the very state this class sets up.
      int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
      fillers_.push_back(fd);
    }
    // Gives the loopback handshakes time to settle, so the queue is full before the test makes its
    // own connect.
    std::this_thread::sleep_for(50ms);
  }
  ~FullBacklogPort() {
    for (int fd : fillers_) close(fd);
    close(listener_);
  }
  int Port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::vector<int> fillers_;
};

TEST_F(CurlLoopback, UnansweredConnectEndsAsConnectTimeout) {
  FullBacklogPort port;
  ASSERT_GT(port.Port(), 0);
  HttpRequest req = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port.Port()) + "/");
  // The connect limit is far below the total limit, so it must be the one that fires; with equal
  // limits the test could not tell the two results apart.
  req.connectTimeoutS = 1;
  req.totalTimeoutS = 10;
  HttpResponse r = Await(req);
  EXPECT_EQ(r.result, HttpResult::ConnectTimeout) << HttpResultName(r.result) << ": " << r.error;
  // No response line ever arrived, so there is no HTTP status to report.
  EXPECT_EQ(r.status, 0);
}

TEST_F(CurlLoopback, RefusedConnectionIsAnError) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  // Binding to port 0 reserves a free port, which getsockname reads back. Closing the socket then
  // leaves a port number that was valid a moment ago but has no listener, so the kernel refuses
  // the connect at once.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), len), 0);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);  // nothing listens there now
  HttpResponse r = Await(HttpRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/"));
  EXPECT_EQ(r.result, HttpResult::Error);
  EXPECT_FALSE(r.error.empty());
}

// Length of the form value to send, and whether the server should then see multipart rather than
// URL encoding.
struct FormCase {
  std::size_t length;
  bool multipart;
};

class CurlLoopbackForm : public CurlLoopback, public ::testing::WithParamInterface<FormCase> {};

TEST_P(CurlLoopbackForm, ServerSeesTheEncodingTheValueLengthCalls) {
  server.Reply("POST", "/form", {});
  // Plain ASCII, so the length in characters equals the length in bytes.
  std::string value(GetParam().length, 'q');
  HttpResponse r = Await(HttpRequest::PostForm(server.Url("/form"), {{"user", "u 1"}, {"data", value}}));
  ASSERT_EQ(r.result, HttpResult::Ok) << r.error;
  test::ServerRequest seen = server.LastRequest();
  std::string type = seen.Header("Content-Type");
  if (GetParam().multipart) {
    // rfind with position 0 can match only at the start, which makes this a "starts with" test.
    // The rest of the header is the boundary, which depends on the form.
    EXPECT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
  } else {
    EXPECT_EQ(type, "application/x-www-form-urlencoded");
  }
  EXPECT_EQ(seen.Field("data"), value);
  // The space has to survive either encoding: it travels as "u+1" when URL-encoded and as is in a
  // multipart part.
  EXPECT_EQ(seen.Field("user"), "u 1");
}

// The two lengths sit on either side of the limit: 256 is the last one sent URL-encoded, 257 the
// first sent as multipart.
INSTANTIATE_TEST_SUITE_P(Lengths, CurlLoopbackForm, ::testing::Values(FormCase{256, false}, FormCase{257, true}),
                         [](const auto& p) { return std::to_string(p.param.length); });

TEST_F(CurlLoopback, CookieFromOneReplyGoesOutWithTheNextRequest) {
  server.Reply("GET", "/login", {200, "ok", "text/plain", {{"Set-Cookie", "session=abc123; Path=/"}}});
  server.Reply("GET", "/whoami", {});
  ASSERT_EQ(Await(HttpRequest::Get(server.Url("/login"))).result, HttpResult::Ok);
  // Has to be checked before the next request, which replaces LastRequest. It shows that the
  // cookie comes from the /login reply and was not there beforehand.
  EXPECT_FALSE(server.LastRequest().HasHeader("Cookie"));
  ASSERT_EQ(Await(HttpRequest::Get(server.Url("/whoami"))).result, HttpResult::Ok);
  EXPECT_EQ(server.LastRequest().Header("Cookie"), "session=abc123");
}

// For large POST bodies libcurl adds "Expect: 100-continue" by itself and then waits for the
// server's go-ahead before sending the body, so the transport has to suppress that header.
TEST_F(CurlLoopback, LargePostCarriesNoExpectHeader) {
  server.Reply("POST", "/upload", {});
  // 2 << 20 is 2,097,152 bytes.
  std::string big(2 << 20, 'z');  // well past curl's own 100-continue threshold
  HttpRequest req;
  req.method = "POST";
  req.url = server.Url("/upload");
  req.body = RawBody::FromText(big, "application/octet-stream");
  HttpResponse r = Await(req);
  ASSERT_EQ(r.result, HttpResult::Ok) << r.error;
  test::ServerRequest seen = server.LastRequest();
  EXPECT_FALSE(seen.HasHeader("Expect")) << seen.Header("Expect");
  EXPECT_EQ(seen.body.size(), big.size());
  EXPECT_EQ(seen.Header("Content-Length"), std::to_string(big.size()));
}

TEST_F(CurlLoopback, JsonBodyGoesOutAsApplicationJson) {
  server.Reply("POST", "/game_data", {200, "{}", "application/json", {}});
  Json j = Json::object();
  j["user_key"] = "k1";
  j["level"] = 12;
  HttpResponse r = Await(HttpRequest::PostJson(server.Url("/game_data"), j));
  ASSERT_EQ(r.result, HttpResult::Ok) << r.error;
  test::ServerRequest seen = server.LastRequest();
  EXPECT_EQ(seen.Header("Content-Type"), "application/json");
  // Members go out in the order they were added: "user_key" comes before "level", which sorting by
  // name would reverse.
  EXPECT_EQ(seen.body, R"({"user_key":"k1","level":12})");
}

TEST_F(CurlLoopback, RequestHeadersGoOutAsGiven) {
  server.Reply("GET", "/h", {});
  HttpRequest req = HttpRequest::Get(server.Url("/h"));
  // (An empty value goes out as "X-Empty:", but cpp-httplib 0.11 drops such headers, so it is not checked here.)
  req.headers = {{"X-Token", "t1"}, {"X-Other", "two words"}};
  ASSERT_EQ(Await(req).result, HttpResult::Ok);
  test::ServerRequest seen = server.LastRequest();
  EXPECT_EQ(seen.Header("X-Token"), "t1");
  EXPECT_EQ(seen.Header("X-Other"), "two words");
}

// Await returns only once the first request is finished, so its connection is idle and free to be
// used again by the second.
TEST_F(CurlLoopback, SequentialRequestsReuseOneConnection) {
  server.Reply("GET", "/a", {});
  ASSERT_EQ(Await(HttpRequest::Get(server.Url("/a"))).result, HttpResult::Ok);
  ASSERT_EQ(Await(HttpRequest::Get(server.Url("/a"))).result, HttpResult::Ok);
  auto seen = server.Requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].remotePort, seen[1].remotePort);
}

TEST_F(CurlLoopback, AtMostFourConnectionsToOneHost) {
  // Handlers for different connections run at the same time on server threads, hence the atomics.
  // They are captured by reference, so every request must finish before the test returns.
  std::atomic<int> current{0}, peak{0};
  server.Route("GET", "/slow", [&](const test::ServerRequest&, test::ServerReply&) {
    int now = ++current;
    int seen = peak.load();
    // Raises peak to now unless another handler has already stored more. A failed exchange reloads
    // seen, so if one handler has stored 4, another holding 3 sees 4 and stops instead of lowering
    // the peak.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    server.SleepUnlessStopped(300ms);
    --current;
  });
  // The ops are kept in a vector because a discarded op cancels its request.
  std::vector<HttpOp> ops;
  for (int i = 0; i < 7; ++i) ops.push_back(client.Get(server.Url("/slow")));
  ASSERT_TRUE(StepUntil([&ops] {
    for (const auto& op : ops) {
      if (!op.IsDone()) return false;
    }
    return true;
  }));
  for (const auto& op : ops) EXPECT_EQ(op.Value().result, HttpResult::Ok) << op.Value().error;
  // Seven requests wait together and each holds its connection for up to 300 ms, so the limit is
  // both reached and kept: four run first, and the other three wait for a free connection.
  EXPECT_EQ(peak.load(), 4);
}

// Filled in by AwaitAndMark through a plain pointer, so it must outlive the routine.
struct AwaitState {
  bool resumed = false;
  std::string body;
};

// The url is taken by value so that it lives in the coroutine frame across the suspension. Nothing
// after co_await runs unless the routine is resumed, so resumed stays false for a stopped one.
Routine AwaitAndMark(HttpClient* client, std::string url, AwaitState* state) {
  HttpResponse r = co_await client->Get(url);
  state->resumed = true;
  state->body = r.body;
}

TEST_F(CurlLoopback, StoppedRoutineAbandonsItsRequestOnTheWorker) {
  server.Route("GET", "/stall", [this](const test::ServerRequest&, test::ServerReply& out) {
    server.SleepUnlessStopped(20s);
    out.body = "too late";
  });
  AwaitState state;
  RoutineHandle h = MainScheduler().Start(AwaitAndMark(&client, server.Url("/stall"), &state));
  // Waits until the server has the request, so that stopping the routine abandons a transfer
  // already under way and not one still waiting to be sent.
  ASSERT_TRUE(StepUntil([this] { return server.RequestCount("/stall") == 1; }));
  EXPECT_EQ(transport->InFlight(), 1);
  h.Stop();
  auto start = Clock::now();
  // Dropped on the worker long before the server would answer.
  ASSERT_TRUE(StepUntil([this] { return transport->InFlight() == 0; }, 2000));
  EXPECT_LT(Clock::now() - start, 1s);
  EXPECT_EQ(transport->Cancelled(), 1);
  // Extra frames in which a wrongly delivered answer would have the chance to resume the routine.
  for (int i = 0; i < 20; ++i) rt.Step();
  EXPECT_FALSE(state.resumed);
}

TEST_F(CurlLoopback, DiscardedOpIsNeverSent) {
  server.Reply("GET", "/x", {});
  // The returned op dies at the end of this statement, which cancels the request before the first
  // frame. It counts as cancelled and the server never hears of it.
  client.Get(server.Url("/x"));  // nobody keeps the op
  ASSERT_TRUE(StepUntil([this] { return transport->InFlight() == 0; }, 2000));
  EXPECT_EQ(transport->Cancelled(), 1);
  EXPECT_EQ(server.RequestCount(), 0);
}

TEST_F(CurlLoopback, CallbackRunsOnTheMainThreadInsideStep) {
  server.Reply("GET", "/cb", {200, "called", "text/plain", {}});
  const auto mainThread = std::this_thread::get_id();
  bool inStep = false;
  int calls = 0;
  bool onMain = false, duringStep = false;
  std::string body;
  client.Get(server.Url("/cb"), [&](const HttpResponse& r) {
    calls++;
    onMain = std::this_thread::get_id() == mainThread;
    duringStep = inStep;
    body = r.body;
  });
  // Steps by hand instead of through StepUntil, because inStep has to be true exactly while Step
  // runs. A callback made during the sleep, or from another thread outside Step, would record
  // duringStep as false.
  for (int i = 0; i < 5000 && calls == 0; ++i) {
    std::this_thread::sleep_for(1ms);
    inStep = true;
    rt.Step();
    inStep = false;
  }
  ASSERT_EQ(calls, 1);
  EXPECT_TRUE(onMain);
  EXPECT_TRUE(duringStep);
  EXPECT_EQ(body, "called");
}

TEST_F(CurlLoopback, RoutineResumesInTheRoutinePhaseWithTheResponse) {
  server.Reply("GET", "/r", {200, "routine", "text/plain", {}});
  AwaitState state;
  // The returned handle is not kept, yet the routine runs to its end: dropping a handle does not
  // stop it, unlike calling Stop on it.
  MainScheduler().Start(AwaitAndMark(&client, server.Url("/r"), &state));
  ASSERT_TRUE(StepUntil([&state] { return state.resumed; }));
  EXPECT_EQ(state.body, "routine");
}

TEST_F(CurlLoopback, DestroyingTheTransportInFlightIsQuickAndAborts) {
  server.Route("GET", "/stall",
               [this](const test::ServerRequest&, test::ServerReply&) { server.SleepUnlessStopped(20s); });
  std::vector<HttpResult> results;
  for (int i = 0; i < 3; ++i) {
    client.Get(server.Url("/stall"), [&results](const HttpResponse& r) { results.push_back(r.result); });
  }
  // All three requests must have reached the server, so that the destruction below meets live
  // transfers.
  ASSERT_TRUE(StepUntil([this] { return server.RequestCount("/stall") == 3; }));
  auto start = Clock::now();
  // Both owners have to let go before the transport is destroyed, so the time measured covers the
  // destructor, which must not wait for the 20 s handlers.
  client.SetTransport(nullptr);
  transport.reset();
  EXPECT_LT(Clock::now() - start, 500ms);
  // One frame runs before the check, so the callbacks may fire either during the destruction or in
  // this step. Each must fire exactly once.
  rt.Step();
  EXPECT_EQ(results, (std::vector<HttpResult>(3, HttpResult::Aborted)));
}

}  // namespace
}  // namespace engine
