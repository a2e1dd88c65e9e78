#include "ContentServer.h"

#include <httplib.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>

#include <thread>
#include <utility>

#include "engine/codec/Crypto.h"

namespace content_server {

struct ContentServer::Impl {
  Impl(std::filesystem::path root, std::string runToken) : store(std::move(root)), token(std::move(runToken)) {}
  ContentStore store;
  std::string token;
  httplib::Server server;
  std::thread thread;
};

namespace {

bool IsWrite(std::string_view path) { return path == "/save_game" || path == "/save_map"; }

bool SameText(std::string_view a, std::string_view b) {
  // Constant time in the length compared, so the token cannot be guessed a byte at a time.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// The origins a page of this server itself would have; any other page is foreign.
bool OwnOrigin(std::string_view origin, int port) {
  const std::string suffix = ":" + std::to_string(port);
  return origin == "http://127.0.0.1" + suffix || origin == "http://localhost" + suffix;
}

// Why a request is refused before it reaches the store, or "" when it may go on.
std::string Refusal(const httplib::Request& req, int port, const std::string& token) {
  const std::string host = req.get_header_value("Host");
  const std::string suffix = ":" + std::to_string(port);
  if (host != "127.0.0.1" + suffix && host != "localhost" + suffix) {
    return "the Host header must name this server (127.0.0.1" + suffix + "), not \"" + host.substr(0, 80) + "\"";
  }
  if (req.has_header("Origin") && !OwnOrigin(req.get_header_value("Origin"), port)) {
    return "a request from a page of another origin";
  }
  if (req.has_header("Referer")) {
    const std::string referer = req.get_header_value("Referer");
    const std::size_t slash = referer.find('/', referer.find("//") == std::string::npos ? 0 : referer.find("//") + 2);
    if (!OwnOrigin(std::string_view(referer).substr(0, slash), port)) return "a request from a page of another origin";
  }
  if (IsWrite(req.path)) {
    if (token.empty()) return "this run has no token (no random source), so it takes no writes";
    if (!req.has_header(ContentServer::TOKEN_HEADER)) {
      return std::string("a write needs this run's token in the ") + ContentServer::TOKEN_HEADER + " header";
    }
    if (!SameText(req.get_header_value(ContentServer::TOKEN_HEADER), token)) return "the token is not this run's";
  }
  return {};
}

}  // namespace

ContentServer::ContentServer(std::filesystem::path root) : ContentServer(std::move(root), NewToken()) {}

ContentServer::ContentServer(std::filesystem::path root, std::string token)
    : impl_(std::make_unique<Impl>(std::move(root), std::move(token))) {
  impl_->server.set_payload_max_length(MAX_BODY);
  impl_->server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    const std::string why = Refusal(req, port_, impl_->token);
    if (why.empty()) return httplib::Server::HandlerResponse::Unhandled;
    res.status = 403;
    res.set_content("refused: " + why + "\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  });
  impl_->server.Post(R"(/([a-z_]+))", [this](const httplib::Request& req, httplib::Response& res) {
    Fields fields;
    for (const auto& [name, value] : req.params) {
      if (name != "is_mobile") fields.emplace(name, value);
    }
    // A multipart body (a field over 256 characters) carries its fields as files.
    for (const auto& [name, file] : req.files) fields.emplace(name, file.content);
    const std::string isMobile = req.has_param("is_mobile") ? req.get_param_value("is_mobile") : std::string();
    Reply reply = impl_->store.Handle(req.matches[1].str(), isMobile, fields);
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  });
}

const std::string& ContentServer::Token() const { return impl_->token; }

ContentServer::~ContentServer() { Stop(); }

int ContentServer::Bind(int port) {
  port_ = port == 0 ? impl_->server.bind_to_any_port("127.0.0.1") : (impl_->server.bind_to_port("127.0.0.1", port) ? port : -1);
  return port_;
}

void ContentServer::Listen() { impl_->server.listen_after_bind(); }

int ContentServer::Start(int port) {
  if (Bind(port) < 0) return -1;
  impl_->thread = std::thread([this] { Listen(); });
  // Bound already, so connections queue until the loop takes them; wait for it to run anyway,
  // so that a Stop() right after Start() is not lost.
  while (!impl_->server.is_running()) std::this_thread::yield();
  return port_;
}

void ContentServer::Stop() {
  if (!impl_) return;
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

std::string NewToken() {
  const engine::codec::Bytes bytes = engine::codec::RandomBytes(32);
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t b : bytes) {
    text += DIGITS[b >> 4];
    text += DIGITS[b & 15];
  }
  return text;
}

std::optional<std::string> WriteTokenFile(const std::filesystem::path& file, const std::string& token) {
  // A link left in the folder must not aim the token (or the truncation) at another file.
  ::unlink(file.c_str());
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return "cannot create " + file.string() + ": " + std::strerror(errno);
  const std::string text = token + "\n";
  const bool written = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool closed = ::close(fd) == 0;
  if (!written || !closed) return "cannot write " + file.string();
  return std::nullopt;
}

}  // namespace content_server
