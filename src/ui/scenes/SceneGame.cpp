#include "ui/scenes/SceneGame.h"

#include <memory>

#include "board/live/BoardManager.h"
#include "board/model/MapData.h"
#include "engine/core/Runtime.h"
#include "data/util/PoolManager.h"
#include "engine/pool/Pool.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "engine/scene/Templates.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

constexpr engine::Vec2 MAP_TOOL_RESOLUTION{1900, 900};

void DestroyIfPresent(const engine::Ref<engine::Entity>& holder) {
  if (engine::Entity* e = holder.Get()) engine::Object::Destroy(e);
}

}  // namespace

engine::Routine SceneGame::OnSceneShow() {
  // A level starts with every pool as empty as a fresh app has it: an instance parked by the
  // level before would keep its earlier place in the frame's update order, so the level's draws
  // from the random stream would come in another order than when it is played first.
  if (engine::Runtime::Installed() != nullptr) {
    engine::PoolManager& pools = engine::PoolManager::Instance();
    for (const std::string& name : pools.Names()) {
      if (engine::Pool* pool = pools.Find(name)) pool->DestroyParked();
    }
  }
  if (!PrefabGamePlayingPool.empty()) {
    ObjPoolGamePlaying = engine::Templates::Get().Build(PrefabGamePlayingPool, &GetTransform());
  }
  GameMain* gm = GameMain::main.Get();
  if (SceneControlManager::Instance().OldSceneType == SceneType::MapTool) {
    if (gm != nullptr) gm->StartProto(MapData::main);
    engine::Camera* camera = engine::Camera::Main();
    engine::CameraFit* fit = camera != nullptr ? camera->GetEntity().GetComponent<engine::CameraFit>() : nullptr;
    if (fit != nullptr && fit->targetResolution.x == MAP_TOOL_RESOLUTION.x &&
        fit->targetResolution.y == MAP_TOOL_RESOLUTION.y) {
      fit->pixelsPerUnit = MAP_TOOL_PIXELS_PER_METER;
    }
  } else if (gm != nullptr && MapData::main) {
    gm->StartProto(MapData::main->gid);
  }
  AdNetworkManager::Instance().HideBanner();
  co_await engine::NextFrame{};
}

void SceneGame::OnSceneHideStart() {
  if (BoardManager* board = BoardManager::main.Get()) board->RemoveBoard();
  if (engine::Runtime::Installed() == nullptr) return;
  engine::PoolManager& pools = engine::PoolManager::Instance();
  if (pools.Names().empty()) return;
  if (engine::Pool* effects = pools.Find(PoolManager::POOL_GAME_EFFECT)) effects->DespawnAll();
  if (engine::Pool* blocks = pools.Find(PoolManager::POOL_GAME_BLOCKS)) blocks->DespawnAll();
}

void SceneGame::OnSceneHideEnd() {
  DestroyIfPresent(ObjPoolGamePlaying);
  DestroyIfPresent(ObjPoolGameCharacterEffectGretel);
  DestroyIfPresent(ObjPoolGameCharacterEffectWitch);
}

void SceneGame::LoadLevel(int gid) {
  MapData::main = std::make_shared<MapData>(gid);
  SceneControlManager& scenes = SceneControlManager::Instance();
  // Asked from the game scene itself (the way back where no lobby exists, a second level in one
  // run), the level plays in a game scene made anew, never in the finished one.
  if (scenes.CurrentSceneType == SceneType::Game && !scenes.IsChangingScene()) {
    scenes.ReloadGameScene();
    return;
  }
  scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
}

}  // namespace game
