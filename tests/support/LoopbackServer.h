#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// One request as the server received it.
struct ServerRequest {
  std::string method;
  std::string path;
  HeaderList headers;  // in the server library's order (by name)
  std::string body;
  // Form fields of a URL-encoded or multipart body, decoded by the server library.
  HeaderList fields;
  // The client's port: the same for requests that shared one kept-alive connection.
  int remotePort = -1;

  bool HasHeader(std::string_view name) const;
  // The first header of that name (any case), "" when absent.
  std::string Header(std::string_view name) const;
  // The first field of that name, "" when absent.
  std::string Field(std::string_view name) const;
  bool HasField(std::string_view name) const;
};

struct ServerReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
  HeaderList headers;
};

// A cpp-httplib server on 127.0.0.1 and a free port, listening on a background thread from
// construction until Stop() (or destruction). Routes may be added at any time; an unrouted
// request gets 404. Handlers run on the server's threads.
class LoopbackServer {
 public:
  using Handler = std::function<void(const ServerRequest&, ServerReply&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const;
  // "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;

  void Route(std::string method, std::string path, Handler handler);
  // Shorthand: a fixed reply.
  void Reply(std::string method, std::string path, ServerReply reply);

  std::vector<ServerRequest> Requests() const;
  // The latest request, or an empty one when none came yet.
  ServerRequest LastRequest() const;
  int RequestCount() const;
  int RequestCount(std::string_view path) const;

  // For stalling handlers: sleeps in short steps, returning early (false) once the server stops,
  // so a stalled handler never holds up Stop().
  bool SleepUnlessStopped(std::chrono::milliseconds duration) const;
  bool Stopping() const;

  // Stops listening and joins the server thread; idempotent.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace test
