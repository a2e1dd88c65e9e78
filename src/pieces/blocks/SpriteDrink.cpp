/*
 * Sets up a soda drink and takes its layers off one by one. BlockCrush filters hits by board event
 * and colour before CrushSpriteDrink, while a forced crush enters there directly. Level and
 * blockType change together, and the last layer counts the goal and removes the block.
 */
#include "pieces/blocks/SpriteDrink.h"

#include <cstddef>

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "play/GameMain.h"

namespace game {

void SpriteDrink::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
  MatchAnalysisChanges::Bump();
  eventCountBorn = CurrentEventCount();
}

void SpriteDrink::Initialize(std::int32_t colour, std::int32_t levelIndex) {
  Initialize();
  DrinkID = colour;
  Level = levelIndex + 1;
  // Each colour owns three consecutive types: colour 2 with level index 1 gives 58, at Level 2.
  blockType = static_cast<IBlockType>(51 + 3 * colour + levelIndex);
  ShowLevel();
}

void SpriteDrink::OnStart() {
  BlockInterface::OnStart();
  ShowLevel();
}

void SpriteDrink::ShowLevel() {
  if (spriteRenderer.Get() == nullptr) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  engine::SpriteRenderer* sr = spriteRenderer.Get();
  if (sr == nullptr || Level < 1 || Level > 3) return;
  if (const engine::SpriteRef& sprite = levelSprites[static_cast<std::size_t>(Level - 1)]) sr->sprite = sprite;
}

void SpriteDrink::BlockCrush(int fromCrushId, int subId) {
  // A crush of another colour still uses up the drink's hit of this board event.
  if (!AcceptHitOncePerEvent(eventCountBorn)) return;
  if (DrinkID == fromCrushId || DrinkID == subId) CrushSpriteDrink();
}

void SpriteDrink::CrushSpriteDrink() {
  if (destroying) return;
  Level -= 1;
  if (Level > 0) {
    ShowLevel();
    blockType = static_cast<IBlockType>(51 + 3 * DrinkID + (Level - 1));
    return;
  }
  Slot* s = slot.Get();
  GameMain* gm = GameMain::main.Get();
  if (gm != nullptr) gm->DecreaseCollect(CollectBlockType::CarbonatedDrink, true);
  // The cell is read before CommonRemove, because the rescue check needs its coordinates once the
  // drink has been removed.
  const int x = s != nullptr ? s->x : -1;
  const int y = s != nullptr ? s->y : -1;
  CommonRemove(0.0f);
  if (gm != nullptr && s != nullptr) gm->CheckRescueGingerMan(x, y);
}

}  // namespace game
