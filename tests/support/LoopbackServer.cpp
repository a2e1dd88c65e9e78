/*
 * Runs an HTTP server on a background thread, records what arrives and hands each request to a
 * handler chosen by method and path. The server library gets one catch-all pattern per method, all
 * leading to Impl::Dispatch, which does the real routing from a list that can grow while the
 * server runs. One mutex guards routes and recorded requests, and accessors return copies.
 * Stopping is signalled by an atomic flag that sleeping handlers poll, so the final join can
 * finish.
 */
#include "support/LoopbackServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace test {

namespace {

// The four-iterator form of std::equal also compares lengths, so a mere prefix doesn't match. The
// casts matter because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Returns the first match as a pointer into `list`, valid while that list is unchanged, or null.
// Header names are looked up in any case, form fields exactly.
const std::string* Find(const HeaderList& list, std::string_view name, bool anyCase) {
  for (const auto& [k, v] : list) {
    if (anyCase ? SameName(k, name) : k == name) return &v;
  }
  return nullptr;
}

}  // namespace

bool ServerRequest::HasHeader(std::string_view name) const { return Find(headers, name, true) != nullptr; }
std::string ServerRequest::Header(std::string_view name) const {
  const std::string* v = Find(headers, name, true);
  return v ? *v : std::string();
}
std::string ServerRequest::Field(std::string_view name) const {
  const std::string* v = Find(fields, name, false);
  return v ? *v : std::string();
}
bool ServerRequest::HasField(std::string_view name) const { return Find(fields, name, false) != nullptr; }

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = -1;
  // Read by handler threads while Stop() writes it, hence atomic. `stopped` belongs to Stop()
  // alone and is unguarded, so Stop() must not be called from two threads at once.
  std::atomic<bool> stopping{false};
  bool stopped = false;

  // Guards `routes` and `requests`.
  mutable std::mutex mutex;
  struct RouteEntry {
    std::string method, path;
    Handler handler;
  };
  std::vector<RouteEntry> routes;
  std::vector<ServerRequest> requests;

  // Runs on the server library's threads, possibly several at once. Fields are filled for
  // multipart and URL-encoded bodies; other bodies, such as JSON, are found in `body` alone.
  void Dispatch(const httplib::Request& req, httplib::Response& res) {
    ServerRequest r;
    r.method = req.method;
    r.path = req.path;
    for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
    r.body = req.body;
    r.remotePort = req.remote_port;
    if (req.is_multipart_form_data()) {
      // File parts and plain parts are treated alike: the content becomes the field's value.
      for (const auto& [name, part] : req.files) r.fields.emplace_back(name, part.content);
    } else if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) == 0) {
      for (const auto& [k, v] : req.params) r.fields.emplace_back(k, v);
    }
    // Copied under the lock but called after it is released, so a stalling handler doesn't block
    // other requests or a test reading the record.
    Handler handler;
    {
      std::lock_guard lock(mutex);
      requests.push_back(r);  // recorded first, so a test sees a request its handler still stalls on
      for (const auto& route : routes) {
        // No break: the latest matching route wins, so a test can replace a handler by routing the
        // same method and path again.
        if (route.method == r.method && route.path == r.path) handler = route.handler;
      }
    }
    ServerReply reply;
    if (handler) {
      handler(r, reply);
    } else {
      reply.status = 404;
      reply.body = "no route for " + r.method + " " + r.path;
    }
    res.status = reply.status;
    for (const auto& [k, v] : reply.headers) res.set_header(k, v);
    res.set_content(reply.body, reply.contentType);
  }
};

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
  // The lambdas hold the Impl's address, which stays the same for the life of the unique_ptr.
  Impl* impl = impl_.get();
  auto dispatch = [impl](const httplib::Request& req, httplib::Response& res) { impl->Dispatch(req, res); };
  const std::string any = ".*";
  impl->server.Get(any, dispatch);
  impl->server.Post(any, dispatch);
  impl->server.Put(any, dispatch);
  impl->server.Patch(any, dispatch);
  impl->server.Delete(any, dispatch);
  impl->server.Options(any, dispatch);
  // An idle keep-alive connection holds a server thread until this passes, even after stop().
  impl->server.set_keep_alive_timeout(1);
  // Binding happens before the thread starts, so the port is known when the constructor returns,
  // and a failed bind can throw with no thread to join.
  impl->port = impl->server.bind_to_any_port("127.0.0.1");
  if (impl->port <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1");
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  // stop() does nothing before the accept loop runs, so wait for it. It starts within
  // microseconds; a loop that never starts leaves a thread nobody could join, so that aborts.
  for (int i = 0; i < 10000 && !impl->server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (!impl->server.is_running()) {
    std::fprintf(stderr, "loopback server: the accept loop did not start\n");
    std::abort();
  }
}

LoopbackServer::~LoopbackServer() { Stop(); }

int LoopbackServer::Port() const { return impl_->port; }

std::string LoopbackServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(impl_->port) + std::string(path);
}

void LoopbackServer::Route(std::string method, std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes.push_back({std::move(method), std::move(path), std::move(handler)});
}

void LoopbackServer::Reply(std::string method, std::string path, ServerReply reply) {
  // The reply is captured by value and copied out for each request, so the caller's object need
  // not outlive the call.
  Route(std::move(method), std::move(path), [reply](const ServerRequest&, ServerReply& out) { out = reply; });
}

std::vector<ServerRequest> LoopbackServer::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

ServerRequest LoopbackServer::LastRequest() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests.empty() ? ServerRequest{} : impl_->requests.back();
}

int LoopbackServer::RequestCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->requests.size());
}

int LoopbackServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(std::count_if(impl_->requests.begin(), impl_->requests.end(),
                                        [path](const ServerRequest& r) { return r.path == path; }));
}

bool LoopbackServer::Stopping() const { return impl_->stopping.load(); }

// The 5 ms steps bound how late a stop is noticed, and the wait may overrun by about one step: 12
// ms takes three sleeps. A zero duration returns at once with the stopping state.
bool LoopbackServer::SleepUnlessStopped(std::chrono::milliseconds duration) const {
  auto until = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < until) {
    if (impl_->stopping.load()) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !impl_->stopping.load();
}

void LoopbackServer::Stop() {
  if (impl_->stopped) return;
  impl_->stopped = true;
  // Must be set before the join: the server thread ends only after running handlers return, and
  // those in SleepUnlessStopped wait for this flag.
  impl_->stopping = true;
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace test
