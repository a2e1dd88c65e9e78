#include "engine/net/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/FormEncoding.h"

namespace engine {

namespace {

// How often the worker looks for abandoned requests while transfers run.
constexpr int ABANDON_CHECK_MS = 20;
// With nothing in flight the worker sleeps until woken (new request, shutdown) or this passes.
constexpr int IDLE_POLL_MS = 1000;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Loopback never goes through a proxy; the user's own exceptions are kept (CURLOPT_NOPROXY would
// otherwise replace them).
std::string NoProxyList() {
  std::string list = "localhost,127.0.0.1,::1";
  for (const char* name : {"no_proxy", "NO_PROXY"}) {
    const char* v = std::getenv(name);
    if (v && *v) return std::string(v) + "," + list;
  }
  return list;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

long Millis(int seconds) { return seconds > 0 ? static_cast<long>(seconds) * 1000L : 0L; }

struct Transfer {
  HttpRequest request;
  HttpDelivery delivery;
  EncodedBody body;
  std::string method;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpResponse response;
  std::size_t maxBodyBytes = 0;
  bool tooLarge = false;
  char errorText[CURL_ERROR_SIZE] = {};

  Transfer(HttpRequest r, HttpDelivery d) : request(std::move(r)), delivery(std::move(d)) {}
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // The handle must have left the multi handle before this runs.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->response.body.size() + n > t->maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // curl ends the transfer with CURLE_WRITE_ERROR
  }
  t->response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string_view line = Trim(std::string_view(data, n));
  if (line.rfind("HTTP/", 0) == 0) {
    // A new status line (after a redirect or an interim 1xx): only the final response counts.
    t->response.headers.clear();
    t->response.body.clear();
    return n;
  }
  auto colon = line.find(':');
  if (colon == std::string_view::npos) return n;
  t->response.headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
  return n;
}

bool AppendHeader(curl_slist*& list, const std::string& line) {
  curl_slist* next = curl_slist_append(list, line.c_str());
  if (!next) return false;
  list = next;
  return true;
}

// Everything but the share, which the caller sets.
bool Configure(Transfer& t, const std::string& noProxy) {
  CURL* e = t.easy;
  const HttpRequest& r = t.request;
  t.body = EncodeBody(r.body);
  t.method = r.method.empty() ? "GET" : Upper(r.method);
  const bool hasBody = !t.body.contentType.empty();

  bool ok = curl_easy_setopt(e, CURLOPT_URL, r.url.c_str()) == CURLE_OK;
  curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_COOKIEFILE, "");  // the cookie engine, in memory only
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
  // Redirects are the client's to follow, each hop checked by the URL policy; curl's own
  // following would take any host and re-send a 307's body, token included.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(r.connectTimeoutS));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(r.totalTimeoutS));

  if (t.method == "GET" && !hasBody) {
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  } else if (t.method == "HEAD" && !hasBody) {
    curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
  } else {
    // The body stays alive in the transfer, so curl need not copy it.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.bytes.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.bytes.data());
    if (t.method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t.method.c_str());
  }

  for (const auto& [name, value] : r.headers) {
    if (name.empty()) continue;
    // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
    ok = ok && AppendHeader(t.headers, value.empty() ? name + ";" : name + ": " + value);
  }
  if (hasBody && !FindHeader(r.headers, "Content-Type")) {
    ok = ok && AppendHeader(t.headers, "Content-Type: " + t.body.contentType);
  }
  // No 100-continue handshake: an empty Expect removes the header curl adds to large bodies.
  if (!FindHeader(r.headers, "Expect")) ok = ok && AppendHeader(t.headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  return ok;
}

HttpResult MapResult(CURLcode code, CURL* e) {
  switch (code) {
    case CURLE_OK:
      return HttpResult::Ok;
    case CURLE_OPERATION_TIMEDOUT: {
      // Before the request could be sent (name lookup, TCP or TLS handshake) it timed out while
      // connecting; a reused connection is ready at once.
      curl_off_t pretransferUs = 0;
      curl_easy_getinfo(e, CURLINFO_PRETRANSFER_TIME_T, &pretransferUs);
      return pretransferUs == 0 ? HttpResult::ConnectTimeout : HttpResult::Timeout;
    }
    case CURLE_ABORTED_BY_CALLBACK:
      return HttpResult::Aborted;
    default:
      return HttpResult::Error;
  }
}

void Post(HttpDelivery delivery, HttpResponse response) {
  MainThreadQueue::Get().Post(
      [d = std::move(delivery), r = std::move(response)]() mutable { d.Deliver(std::move(r)); });
}

}  // namespace

struct CurlTransport::Impl {
  Options options;
  std::string noProxy;
  CURLM* multi = nullptr;
  CURLSH* share = nullptr;
  std::thread worker;

  std::mutex mutex;
  std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
  bool stopping = false;                            // guarded by mutex

  // The worker's own; read by the destructor only after the join.
  std::vector<std::unique_ptr<Transfer>> active;

  std::atomic<int> inFlight{0};
  std::atomic<int> cancelled{0};

  void Run();
  void Admit(std::unique_ptr<Transfer> t);
  void Finish(std::unique_ptr<Transfer> t, CURLcode code);
  void DropAbandoned();
};

void CurlTransport::Impl::Admit(std::unique_ptr<Transfer> t) {
  if (t->delivery.Abandoned()) {
    cancelled++;
    inFlight--;
    return;
  }
  t->maxBodyBytes = options.maxBodyBytes;
  t->easy = curl_easy_init();
  bool ok = t->easy && curl_easy_setopt(t->easy, CURLOPT_SHARE, share) == CURLE_OK && Configure(*t, noProxy);
  if (!ok || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
    Post(std::move(t->delivery),
         HttpResponse::Failure(HttpResult::Error, "cannot set up the request to " + t->request.url));
    inFlight--;
    return;
  }
  active.push_back(std::move(t));
}

void CurlTransport::Impl::Finish(std::unique_ptr<Transfer> t, CURLcode code) {
  HttpResponse& r = t->response;
  r.result = MapResult(code, t->easy);
  long status = 0;
  curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
  r.status = static_cast<int>(status);
  if (r.result != HttpResult::Ok) {
    if (t->tooLarge)
      r.error = "reply larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    else
      r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
  }
  curl_multi_remove_handle(multi, t->easy);
  if (!t->delivery.Abandoned()) {
    Post(std::move(t->delivery), std::move(r));
  } else {
    cancelled++;
  }
  inFlight--;
}

void CurlTransport::Impl::DropAbandoned() {
  for (auto it = active.begin(); it != active.end();) {
    if ((*it)->delivery.Abandoned()) {
      curl_multi_remove_handle(multi, (*it)->easy);
      it = active.erase(it);
      cancelled++;
      inFlight--;
    } else {
      ++it;
    }
  }
}

void CurlTransport::Impl::Run() {
  for (;;) {
    std::vector<std::unique_ptr<Transfer>> fresh;
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      fresh.swap(incoming);
    }
    for (auto& t : fresh) Admit(std::move(t));

    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode code = msg->data.result;  // read before the handle leaves: msg dies with it
      auto it = std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
      if (it == active.end()) {
        curl_multi_remove_handle(multi, easy);
        continue;
      }
      auto t = std::move(*it);
      active.erase(it);
      Finish(std::move(t), code);
    }
    DropAbandoned();
    curl_multi_poll(multi, nullptr, 0, active.empty() ? IDLE_POLL_MS : ABANDON_CHECK_MS, nullptr);
  }
  for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
}

CurlTransport::CurlTransport() : CurlTransport(Options{}) {}

CurlTransport::CurlTransport(Options options) : impl_(std::make_unique<Impl>()) {
  GlobalInit();
  impl_->options = options;
  impl_->noProxy = NoProxyList();
  impl_->multi = curl_multi_init();
  impl_->share = curl_share_init();
  if (!impl_->multi || !impl_->share) {
    LogError("libcurl could not start; HTTP requests will fail");
    return;
  }
  // One worker thread uses the share, so it needs no lock callbacks.
  curl_share_setopt(impl_->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
  curl_multi_setopt(impl_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, options.maxHostConnections);
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

CurlTransport::~CurlTransport() {
  if (impl_->worker.joinable()) {
    {
      std::lock_guard lock(impl_->mutex);
      impl_->stopping = true;
    }
    curl_multi_wakeup(impl_->multi);
    impl_->worker.join();
  }
  auto leftovers = std::move(impl_->active);
  for (auto& t : impl_->incoming) leftovers.push_back(std::move(t));
  impl_->incoming.clear();
  for (auto& t : leftovers) {
    if (!t->delivery.Abandoned()) {
      Post(std::move(t->delivery), HttpResponse::Failure(HttpResult::Aborted, "HTTP transport shut down"));
    }
  }
  leftovers.clear();  // the easy handles go before the share they use
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
  if (impl_->share) curl_share_cleanup(impl_->share);
}

void CurlTransport::Start(HttpRequest request, HttpDelivery delivery) {
  if (!impl_->worker.joinable()) {
    Post(std::move(delivery), HttpResponse::Failure(HttpResult::Error, "libcurl is not available"));
    return;
  }
  impl_->inFlight++;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.push_back(std::make_unique<Transfer>(std::move(request), std::move(delivery)));
  }
  curl_multi_wakeup(impl_->multi);
}

int CurlTransport::InFlight() const { return impl_->inFlight.load(); }
int CurlTransport::Cancelled() const { return impl_->cancelled.load(); }

}  // namespace engine
