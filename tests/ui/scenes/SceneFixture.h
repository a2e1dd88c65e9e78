#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerStores.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneLoader.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/UISceneLoading.h"
#include "ui/scenes/SceneControlManager.h"

namespace game::test {

// A scene root that notes each step the switcher runs on it as "<scene>:<step>".
class StandInScene : public SceneClass {
 public:
  StandInScene(std::string name, std::shared_ptr<std::vector<std::string>> log)
      : name_(std::move(name)), log_(std::move(log)) {}
  engine::Routine OnSceneShow() override {
    log_->push_back(name_ + ":show");
    co_await engine::NextFrame{};
  }
  void OnSceneHideStart() override { log_->push_back(name_ + ":hideStart"); }
  void OnSceneHideEnd() override { log_->push_back(name_ + ":hideEnd"); }

 private:
  std::string name_;
  std::shared_ptr<std::vector<std::string>> log_;
};

// The switcher with stand-in scenes: each registered scene's root is a StandInScene (the pool
// scene has none), each load is counted, and the cover is one colour panel as in the game.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerStores::Install(&stores);
    int index = 10;
    for (const char* name : {"Lobby", "Lobby_New", "Game"}) RegisterStandIn(name, index++);
    engine::SceneLoader::Get().Register("GamePool", 2, [this](engine::SceneContext&) { ++loads["GamePool"]; });
    BuildCover();
  }
  void TearDown() override { PlayerStores::Install(nullptr); }

  void RegisterStandIn(const std::string& name, int index) {
    engine::SceneLoader::Get().Register(name, index, [this, name](engine::SceneContext& scene) {
      ++loads[name];
      auto& root = scene.CreateRoot(name).AddComponent<StandInScene>(name, log);
      root.DontDestroyAtSceneChange = keepRoots.count(name) > 0;
    });
  }

  void BuildCover() {
    engine::Entity& e = engine::Entity::Create("Cover", nullptr, true);
    cover = &e.AddComponent<UISceneLoading>();
    engine::Entity& panel = engine::Entity::Create("PanelColor", &e.GetTransform(), true);
    coverPanel = &panel.AddComponent<engine::CanvasGroup>();
    cover->PanelsGroupChangeEffect.emplace_back(coverPanel);
    cover->ImageColorFade = &panel.AddComponent<engine::UiImage>();
    panel.SetActive(false);
    e.SetActive(false);
    scenes.sceneChangeLoading = cover;
  }

  // A first scene already showing, as the first-load root leaves it.
  void StartIn(SceneType type, const std::string& name) {
    engine::Entity& root = engine::Entity::Create(name);
    root.AddComponent<StandInScene>(name, log);
    scenes.CurrentSceneType = type;
  }

  // Steps until the change has ended; the frames it took, or -1 at the limit.
  int RunChange(int maxFrames = 600) {
    for (int frame = 1; frame <= maxFrames; ++frame) {
      rt.Step();
      if (!scenes.IsChangingScene()) return frame;
    }
    return -1;
  }

  engine::Runtime rt;
  engine::MemorySettings plain;
  MemorySecureStore secure;
  FixedPlayerStores stores{plain, secure};
  SceneControlManager& scenes = SceneControlManager::Instance();
  std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
  std::map<std::string, int> loads;
  std::set<std::string> keepRoots;
  UISceneLoading* cover = nullptr;
  engine::CanvasGroup* coverPanel = nullptr;
};

}  // namespace game::test
