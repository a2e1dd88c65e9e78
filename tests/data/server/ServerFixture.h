#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/NetworkManager.h"
#include "data/server/VorteGameSettings.h"
#include "engine/core/Runtime.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/HttpClient.h"
#include "support/GameServer.h"

namespace game::test_support {

// The game's request layer on the real HTTP transport against the loopback game server. The
// server is declared before the transport, so the transport and its connections go first.
class ServerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerDataHooks::Get().Clear();
    PlayerDataManager::deviceID = "device-7";
    engine::HttpClient::Default().SetTransport(transport);
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    NetworkManager& manager = NetworkManager::Instance();
    manager.URL = server.BaseUrl();
    manager.MapToolURL = server.BaseUrl();
  }
  void TearDown() override {
    engine::HttpClient::Default().SetTransport(nullptr);
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
    PlayerDataHooks::Get().Clear();
    PlayerDataManager::deviceID.clear();
    VorteGameSettings::LevelEditorEnabled = false;
  }

  // Steps frames about 1 ms apart until pred holds; false when maxSteps pass first.
  bool StepUntil(const std::function<bool()>& pred, int maxSteps = 5000) {
    for (int i = 0; i < maxSteps; ++i) {
      if (pred()) return true;
      rt.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }
  // Frames enough for an answer already on its way to reach the game.
  void Settle() {
    for (int i = 0; i < 100; ++i) {
      rt.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Waits until the server has answered `n` requests of a command, then lets the answers land.
  bool AwaitAnswered(const std::string& command, int n = 1) {
    const bool ok = StepUntil([&] { return server.Answered(command) >= n; });
    Settle();
    return ok;
  }

  engine::Runtime rt;
  ::test::GameServer server;
  std::shared_ptr<engine::CurlTransport> transport = std::make_shared<engine::CurlTransport>();
};

}  // namespace game::test_support
