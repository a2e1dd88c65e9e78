#include "pieces/blocks/ConnectionObj.h"

#include <vector>

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "data/util/PoolManager.h"
#include "engine/render/SpriteRenderer.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float THROW_DELAY = 0.1f;

}  // namespace

void ConnectionObj::Initialize() {
  if (Slot* s = slot.Get()) {
    s->gravity = false;
    MatchAnalysisChanges::Bump();
    s->RockCandyRemove();
  }
}

void ConnectionObj::Rescue() {
  if (destroying) return;
  destroying = true;
  std::vector<engine::SpriteRenderer*> sprites;
  GetEntity().CollectInChildren(sprites);
  for (engine::SpriteRenderer* sprite : sprites) sprite->SetSortingLayerName(PoolManager::POOL_GAME_EFFECT);
  // The piece leaves its cell now; its own object flies and the flight destroys it on arrival.
  if (GameMain* gm = GameMain::main.Get()) {
    gm->ThrowCollectItem(&GetEntity(), CollectBlockType::LurivanConnect, THROW_DELAY, nullptr);
  }
  Crush();
  ReleaseSlot();
}

}  // namespace game
