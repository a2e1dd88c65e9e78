/*
 * Unravels yarn outward from a cloth button, cell by cell. A hit lowers the button's level; when
 * none is left, RemoveThread starts for each straight side and passes from neighbour to neighbour,
 * destroying the cells it leaves. A chain that reaches another button pops it once that button has
 * no thread pictures left. Links and pictures are kept per cell and side, so removing one thread
 * touches both cells. The routines wait between steps, and state may change meanwhile.
 */
#include "pieces/blocks/Yarn.h"

#include <string>
#include <vector>

#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "data/util/Utils.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/BlockEffects.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float THREAD_OFFSET = 17.0f;
constexpr float LEVEL_TIME = 1.0f;
constexpr float LAST_LEVEL_TIME = 1.5f;
constexpr float FINAL_WAIT = 0.5f;
constexpr float AFTER_FINAL = 1.0f;
constexpr float STEP = 0.1f;
constexpr float YARN_EFFECT_TIME = 5.0f;
constexpr float POP_WAIT = 0.5f;
constexpr float POP_END = 0.2f;
constexpr int LAST_DRAWN = 100;

void DrawLast(engine::Entity& e) {
  std::vector<engine::SpriteRenderer*> sprites;
  e.CollectInChildren(sprites);
  for (engine::SpriteRenderer* sprite : sprites) sprite->sortingOrder += LAST_DRAWN;
}

// An effect under the slot, in front of the cell.
void SlotEffect(Slot* slot, SpawnStringEffectType kind, float time) {
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(kind);
  if (e == nullptr) return;
  if (slot != nullptr) e->GetTransform().SetParent(&slot->GetTransform(), false);
  e->GetTransform().SetLocalPosition({0, 0, -10});
  DrawLast(*e);
  ReturnToOwnPool(*e, time);
}

}  // namespace

void Yarn::Initialize() {
  if (Slot* s = slot.Get()) s->gravity = false;
}

void Yarn::CreateClothButton(std::int32_t level) {
  if (level < 1 || level > 3) return;
  clothButtonLevel = level;
  // A level that already has a picture keeps it, so repeated calls do not stack pictures.
  if (dicClothButton.count(level) != 0) return;
  engine::Entity* e = ContentAssistant::GetItem("ribbon_0" + std::to_string(level) + "_before");
  if (e == nullptr) return;
  e->GetTransform().SetParent(&GetTransform(), false);
  e->GetTransform().SetLocalPosition({});
  DrawLast(*e);
  dicClothButton[level] = engine::Ref<engine::Entity>(e);
}

void Yarn::CreateYarn(Side side) {
  if (dicYarnImg.count(side) != 0) return;
  engine::Entity* e = ContentAssistant::GetItem("YarnImg");
  if (e == nullptr) {
    // The thread still runs that way without its picture.
    dicYarnImg[side] = engine::Ref<engine::Entity>();
    return;
  }
  e->GetTransform().SetParent(&GetTransform(), false);
  // Right gives (17, 0) and Bottom gives (0, -17); the vertical sides also turn the picture.
  const float dx = side == Side::Right ? THREAD_OFFSET : side == Side::Left ? -THREAD_OFFSET : 0.0f;
  const float dy = side == Side::Top ? THREAD_OFFSET : side == Side::Bottom ? -THREAD_OFFSET : 0.0f;
  e->GetTransform().SetLocalPosition({dx, dy, 0});
  if (side == Side::Top || side == Side::Bottom) e->GetTransform().SetEuler({0, 0, 270});
  dicYarnImg[side] = engine::Ref<engine::Entity>(e);
}

void Yarn::SetSideYarn(Side side, Yarn* yarn) { dicYarn[side] = engine::Ref<Yarn>(yarn); }

Yarn* Yarn::GetSideYarn(Side side) const {
  const auto it = dicYarn.find(side);
  return it != dicYarn.end() ? it->second.Get() : nullptr;
}

// Also true for a thread whose picture could not be made, since CreateYarn stores an empty entry
// for it.
bool Yarn::HasYarnImg(Side side) const { return dicYarnImg.count(side) != 0; }

void Yarn::BlockCrush(int /*fromCrushId*/, int /*subId*/) {
  if (clothButtonLevel < 1) return;
  const auto it = dicClothButton.find(clothButtonLevel);
  if (it != dicClothButton.end()) {
    if (engine::Entity* picture = it->second.Get()) engine::Object::Destroy(picture);
    dicClothButton.erase(it);
  }
  // Lowered before the routine starts, because the routine takes its effect and its branch from
  // the levels left.
  clothButtonLevel -= 1;
  StartRoutine(ClothButtonRoutine());
}

engine::Routine Yarn::ClothButtonRoutine() {
  const int level = clothButtonLevel;
  PlayCap(SFXIndex::ClothButtonBreak);
  const float aniTime = level > 0 ? LEVEL_TIME : LAST_LEVEL_TIME;
  SlotEffect(slot.Get(),
             static_cast<SpawnStringEffectType>(static_cast<int>(SpawnStringEffectType::RemoveClothButtonHP1) + level),
             aniTime);
  if (level > 0) {
    co_await engine::Seconds{aniTime};
    // Reads the member again, not the copy, since another hit may have landed during the wait. If
    // hits take 3 to 2 and then to 1 within a second, the first routine draws level 1 and the
    // second finds it already drawn.
    if (clothButtonLevel > 0) CreateClothButton(clothButtonLevel);
    co_return;
  }
  co_await engine::Seconds{FINAL_WAIT};
  PlayCap(SFXIndex::ClothButtonBreakFinal);
  // Sides without a linked yarn end their routine by themselves.
  for (Side side : Utils::straightSides) StartRoutine(RemoveThread(side));
  co_await engine::Seconds{AFTER_FINAL};
}

bool Yarn::RemoveYarnImg(Side side) {
  const auto it = dicYarnImg.find(side);
  if (it == dicYarnImg.end()) return false;
  // An entry without a picture skips the effect but still plays the sound, is erased and counts as
  // removed.
  if (engine::Entity* picture = it->second.Get()) {
    if (engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RemoveYarn)) {
      e->GetTransform().SetPosition(picture->GetTransform().Position());
      ReturnToOwnPool(*e, YARN_EFFECT_TIME);
    }
    engine::Object::Destroy(picture);
  }
  PlayCap(SFXIndex::YarnBreak);
  dicYarnImg.erase(it);
  return true;
}

// Clears this cell's half of the thread, then the neighbour's half facing back, and only then
// destroys this cell. The neighbour is held as a Ref and fetched again after the wait, as it may
// be gone by then.
engine::Routine Yarn::RemoveThread(Side side) {
  const Side mirror = Utils::MirrorSide(side);
  co_await engine::Seconds{STEP};
  engine::Ref<Yarn> next(GetSideYarn(side));
  if (next.Get() != nullptr) RemoveYarnImg(side);
  co_await engine::Seconds{STEP};
  Yarn* n = next.Get();
  if (n == nullptr) co_return;
  n->RemoveYarnImg(mirror);
  // Up to four side routines of one button can arrive here; DestroyBlock lets only the first one
  // act.
  DestroyBlock();
  if (n->destroying) co_return;
  if (n->clothButtonLevel == 0) {
    // The removal goes on from the next thread cell, as a routine of that cell.
    n->StartRoutine(n->RemoveThread(side));
  } else if (n->dicYarnImg.empty()) {
    n->StartRoutine(n->PopButton());
  } else {
    // Other threads still hold this button, so it only loses the link back. A button tied left and
    // right stays when the left thread goes and pops when the right one follows.
    n->dicYarn.erase(mirror);
  }
}

engine::Routine Yarn::PopButton() {
  for (auto& [lv, picture] : dicClothButton) {
    if (engine::Entity* p = picture.Get()) engine::Object::Destroy(p);
  }
  dicClothButton.clear();
  const int level = clothButtonLevel;
  const SpawnStringEffectType kind = level == 1   ? SpawnStringEffectType::RemoveClothButtonHP1
                                     : level == 2 ? SpawnStringEffectType::RemoveClothButtonHP2Finish
                                                  : SpawnStringEffectType::RemoveClothButtonHP3Finish;
  SlotEffect(slot.Get(), kind, level == 3 || level > 3 || level < 1 ? 1.433f : 1.5f);
  // Cleared before the waits so that BlockCrush ignores further hits and a waiting
  // ClothButtonRoutine does not draw a new picture. The level was copied first, because the effect
  // depends on it.
  clothButtonLevel = 0;
  co_await engine::Seconds{POP_WAIT};
  PlayCap(SFXIndex::ClothButtonBreakFinal);
  co_await engine::Seconds{POP_END};
  DestroyBlock();
}

void Yarn::CrushClothButtonAllLevel() { StartRoutine(PopButton()); }

void Yarn::DestroyBlock() {
  if (destroying) return;
  destroying = true;
  CommonRemove(0.0f);
}

}  // namespace game
