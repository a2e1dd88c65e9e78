#include "ContentServer.h"

#include <httplib.h>

#include <thread>
#include <utility>

namespace content_server {

struct ContentServer::Impl {
  explicit Impl(std::filesystem::path root) : store(std::move(root)) {}
  ContentStore store;
  httplib::Server server;
  std::thread thread;
};

ContentServer::ContentServer(std::filesystem::path root) : impl_(std::make_unique<Impl>(std::move(root))) {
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

}  // namespace content_server
