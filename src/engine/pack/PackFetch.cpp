#include "engine/pack/PackFetch.h"

#include <utility>

#include "engine/net/HttpClient.h"

namespace engine::pack {

Routine FetchUncached(PackSourcePolicy policy, std::string url, std::shared_ptr<FetchState> out) {
  out->done = false;
  out->progress = 0;
  out->bytes.clear();
  out->fromCache = false;
  if (Status allowed = policy.Check(url); !allowed) {
    out->status = allowed;
    out->done = true;
    co_return;
  }
  // The policy vouches for this address only: a redirect could lead to any host or to plain
  // HTTP, and a manifest from there would name hashes of its own choosing. A request follows no
  // redirect unless it asks to, and this one does not.
  HttpRequest request = HttpRequest::Get(url);
  HttpOp op = HttpClient::Default().Send(std::move(request));
  while (!op.IsDone()) {
    out->progress = op.Progress();
    co_await NextFrame{};
  }
  HttpResponse response = op.TakeValue();
  if (response.result != HttpResult::Ok) {
    out->status = Error{"download of \"" + url + "\" failed: " + std::string(HttpResultName(response.result)) +
                        (response.error.empty() ? std::string() : " (" + response.error + ")")};
  } else if (response.status >= 300 && response.status < 400) {
    out->status = Error{"download of \"" + url + "\" answered HTTP " + std::to_string(response.status) +
                        "; pack downloads follow no redirects"};
  } else if (response.status != 200) {
    out->status = Error{"download of \"" + url + "\" answered HTTP " + std::to_string(response.status)};
  } else if (response.body.size() > MAX_PACK_BYTES) {
    out->status = Error{"download of \"" + url + "\" is larger than the pack limit"};
  } else {
    out->bytes = response.Bytes();
    out->status = Status::Success();
  }
  out->progress = 1;
  out->done = true;
}

Routine FetchPack(PackCache cache, PackSourcePolicy policy, std::string url, std::string name, std::string sha256,
                  std::shared_ptr<FetchState> out) {
  if (cache.Has(name, sha256)) {
    auto cached = cache.Read(name, sha256);
    if (cached) {
      out->bytes = std::move(*cached);
      out->status = Status::Success();
      out->fromCache = true;
      out->progress = 1;
      out->done = true;
      co_return;
    }
    // A damaged copy was removed by the read; download it again.
  }
  co_await FetchUncached(std::move(policy), url, out);
  if (!out->status) co_return;
  if (Sha256Hex(out->bytes) != sha256) {
    out->bytes.clear();
    out->status = Error{"pack \"" + name + "\" does not match its manifest hash: refused"};
    co_return;
  }
  // The bytes are verified, so a full disk only costs the next start a download.
  (void)cache.Store(name, sha256, out->bytes);
}

}  // namespace engine::pack
