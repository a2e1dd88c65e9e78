/*
 * Takes pieces from the spawners and stands them in board cells, one maker per kind of piece. Most
 * makers hand the spawned entity to PlaceChip, which finds its chip component, positions it and
 * gives it to the slot; the 2x2 maker does these steps itself. Create effects and counters follow
 * only once a chip was placed. AddPowerup sits on top: it picks a maker for a cell and despawns
 * the old chip after the new one is in.
 */
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/MapBoardData.h"
#include "engine/pool/PoolManager.h"
#include "engine/time/Random.h"
#include "pieces/chips/BringDownChip.h"
#include "pieces/chips/Chip.h"
#include "pieces/chips/Chip2x2.h"
#include "pieces/chips/SimpleChip.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringBlock.h"
#include "play/GameMain.h"

namespace game {

// Accepts a null entity, so makers can pass a spawner's result straight in. An entity without a
// Chip goes back to its own pool instead of staying loose in the scene. A missing slot is no
// failure here: the chip is still positioned and returned, only no cell holds it, so makers that
// need a cell test GetSlot before they spawn.
Chip* BoardManager::PlaceChip(engine::Entity* e, int x, int y, engine::Vec3 position, const std::string& name) {
  if (!e) return nullptr;
  Chip* chip = e->GetComponent<Chip>();
  if (!chip) {
    ReturnToOwnPool(*e);
    return nullptr;
  }
  Slot* slot = GetSlot(x, y);
  // A pooled chip comes out unparented; under the slot group it is re-parented to its holder by
  // SetChip and moves with the board from then on.
  if (slot && !e->GetTransform().Parent() && slotGroup) e->GetTransform().SetParent(&slotGroup->GetTransform(), true);
  // The position is set after any re-parenting, and SetChip comes last so the slot receives a chip
  // that is already placed and named.
  e->GetTransform().SetPosition(position);
  if (!name.empty()) e->SetName(name);
  if (slot) slot->SetChip(chip);
  return chip;
}

void BoardManager::Muteki(Chip* c, bool isCombination) const {
  if (c && isCombination) c->SetMutekiTime(defaultMutekiTime);
}

// Goes on only when IsInvalidChipID returns true, and that test must stay ahead of the chipTypes
// lookup, which id indexes. The cell is not tested, so with no slot at x, y the caller gets a chip
// that no slot holds.
Chip* BoardManager::GetNewSimpleChip(int x, int y, engine::Vec3 position, int id) {
  if (!IsInvalidChipID(id)) return nullptr;
  return PlaceChip(SpawnStringBlock::GetSpawnBlockObjectSimpleChip(id), x, y, position,
                   "Chip_" + chipTypes[static_cast<std::size_t>(id)]);
}

Chip* BoardManager::GetNewSimpleChip(int x, int y, engine::Vec3 position) {
  return GetNewSimpleChip(x, y, position, boardData ? boardData->GetRandomChip() : 0);
}

// The slot test comes before the spawn, so no entity is taken for a cell that does not exist. The
// count in GameMain rises only after a chip was made, which keeps failed spawns out of it.
Chip* BoardManager::GetBringDownChip(int x, int y, engine::Vec3 position) {
  if (!GetSlot(x, y)) return nullptr;
  const int kind = boardData ? boardData->GetRandomBringDown() : 0;
  Chip* chip = PlaceChip(SpawnStringBlock::GetSpawnBlockObjectBringDown(kind), x, y, position, "BringDownObject");
  if (!chip) return nullptr;
  if (auto* item = dynamic_cast<BringDownChip*>(chip)) item->spriteType = kind;
  if (GameMain* gm = GameMain::main.Get()) gm->createdBringDownCount += 1;
  return chip;
}

Chip* BoardManager::GetOreoCrackerChip(int x, int y, engine::Vec3 position) {
  if (!GetSlot(x, y)) return nullptr;
  Chip* chip = PlaceChip(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::OreoCracker), x, y, position,
                         "Oreo");
  if (chip) {
    if (GameMain* gm = GameMain::main.Get()) gm->createdBringDownCount += 1;
  }
  return chip;
}

Chip* BoardManager::GetNewStone(int /*x*/, int /*y*/, engine::Vec3 /*position*/) { return nullptr; }

// Shows the create effect but, unlike the bomb makers, leaves isSpecialBlock alone and gives no
// Muteki time.
Chip* BoardManager::GetNewPlusMoveChip(int x, int y, engine::Vec3 position, int id) {
  if (!IsInvalidChipID(id) || !GetSlot(x, y)) return nullptr;
  Chip* chip = PlaceChip(SpawnStringBlock::GetSpawnBlockObjectPlusMoveChip(id), x, y, position,
                         "PMChip_" + chipTypes[static_cast<std::size_t>(id)]);
  if (chip) chip->ShowCreateEffect();
  return chip;
}

Chip* BoardManager::GetNewBomb(int x, int y, engine::Vec3 position, int id, bool isCombination) {
  if (!IsInvalidChipID(id) || !GetSlot(x, y)) return nullptr;
  engine::Entity* e = SpawnStringBlock::GetSpawnBlockObjectSimpleBomb(id);
  // Set ahead of PlaceChip so the flag already stands when Slot::SetChip receives the chip. A null
  // entity passes through: c is null here and PlaceChip returns null.
  if (Chip* c = e ? e->GetComponent<Chip>() : nullptr) c->isSpecialBlock = true;
  Chip* chip = PlaceChip(e, x, y, position, "Bomb_" + chipTypes[static_cast<std::size_t>(id)]);
  if (!chip) return nullptr;
  chip->ShowCreateEffect();
  Muteki(chip, isCombination);
  return chip;
}

Chip* BoardManager::GetNewRainbowBomb(int x, int y, engine::Vec3 position, bool isCombination) {
  if (!GetSlot(x, y)) return nullptr;
  Chip* chip = PlaceChip(SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowBomb), x, y, position,
                         "RainbowBomb");
  if (!chip) return nullptr;
  chip->ShowCreateEffect();
  chip->isSpecialBlock = true;
  Muteki(chip, isCombination);
  return chip;
}

Chip* BoardManager::GetNewColorHBomb(int x, int y, engine::Vec3 position, int id, bool isCombination) {
  if (!IsInvalidChipID(id) || !GetSlot(x, y)) return nullptr;
  Chip* chip = PlaceChip(SpawnStringBlock::GetSpawnBlockObjectHBomb(id), x, y, position,
                         "ColorHBomb" + chipTypes[static_cast<std::size_t>(id)]);
  if (!chip) return nullptr;
  chip->ShowCreateEffect();
  chip->isSpecialBlock = true;
  Muteki(chip, isCombination);
  return chip;
}

Chip* BoardManager::GetNewColorVBomb(int x, int y, engine::Vec3 position, int id, bool isCombination) {
  if (!IsInvalidChipID(id) || !GetSlot(x, y)) return nullptr;
  Chip* chip = PlaceChip(SpawnStringBlock::GetSpawnBlockObjectVBomb(id), x, y, position,
                         "ColorVBomb" + chipTypes[static_cast<std::size_t>(id)]);
  if (!chip) return nullptr;
  chip->ShowCreateEffect();
  chip->isSpecialBlock = true;
  Muteki(chip, isCombination);
  return chip;
}

// Does without PlaceChip because it needs a Chip2x2 component, not just a Chip, and parents the
// piece to the slot itself whatever parent it came with.
Chip2x2* BoardManager::GetNewChip2x2(int x, int y, engine::Vec3 position, int id, bool isCombination) {
  Slot* slot = GetSlot(x, y);
  if (!slot) return nullptr;
  engine::Entity* e = SpawnStringBlock::GetSpawnBlockObjectChip2x2(id);
  if (!e) return nullptr;
  auto* chip = e->GetComponent<Chip2x2>();
  if (!chip) {
    ReturnToOwnPool(*e);
    return nullptr;
  }
  e->GetTransform().SetParent(&slot->GetTransform(), true);
  e->GetTransform().SetPosition(position);
  slot->SetChip(chip);
  chip->isSpecialBlock = true;
  chip->ShowCreateEffect(!isCombination);
  Muteki(chip, isCombination);
  return chip;
}

// A setChipId of -1 takes the id of the chip already there, a random one when the cell is empty,
// or 0 when there is no board data either. Returns the new chip, or the old one when nothing was
// made; null means a missing slot or no chip to return.
Chip* BoardManager::AddPowerup(int x, int y, Powerup p, int setChipId) {
  Slot* slot = GetSlot(x, y);
  if (!slot) return nullptr;
  Chip* old = slot->GetChip();
  if (setChipId == -1) setChipId = old ? old->id : (boardData ? boardData->GetRandomChip() : 0);
  SlotForChip* holder = slot->slotForChip.Get();
  const engine::Vec3 at = holder ? holder->GetTransform().Position() : slot->GetTransform().Position();
  // The maker's SetChip may affect the old chip, so it is tracked through a Ref and read again
  // afterwards instead of relying on the raw pointer.
  const engine::Ref<Chip> oldRef = old;

  Chip* made = nullptr;
  bool makerRan = true;
  switch (p) {
    case Powerup::SimpleBomb:
      made = GetNewBomb(x, y, at, setChipId, false);
      break;
    case Powerup::RainbowBomb:
      made = GetNewRainbowBomb(x, y, at, false);
      break;
    case Powerup::ColorHBomb:
      made = GetNewColorHBomb(x, y, at, setChipId, false);
      break;
    case Powerup::ColorVBomb:
      made = GetNewColorVBomb(x, y, at, setChipId, false);
      break;
    case Powerup::ColorRandomLineBomb: {
      // Range leaves out its upper bound, so r is 0, 1 or 2: 0 makes an H bomb, 1 a V bomb, and 2
      // keeps the old chip.
      const int r = engine::Random::Engine().Range(0, 3);
      if (r == 0) {
        made = GetNewColorHBomb(x, y, at, setChipId, false);
      } else if (r == 1) {
        made = GetNewColorVBomb(x, y, at, setChipId, false);
      } else {
        makerRan = false;
      }
      break;
    }
    case Powerup::Plus5Move:
      made = GetNewPlusMoveChip(x, y, at, setChipId);
      break;
    case Powerup::Chip2x2:
      made = GetNewChip2x2(x, y, at, setChipId, false);
      break;
    case Powerup::BringDownObject:
      made = GetBringDownChip(x, y, at);
      break;
    case Powerup::Chameleon:
      made = GetNewSimpleChip(x, y, at, setChipId);
      if (auto* simple = dynamic_cast<SimpleChip*>(made)) simple->SetPowerupChameleon();
      break;
    case Powerup::OreoCracker:
      made = GetOreoCrackerChip(x, y, at);
      break;
    default:
      makerRan = false;
      break;
  }
  if (!makerRan) return old;
  // The old chip goes only once its replacement stands in the holder, so a maker that could make
  // nothing leaves the cell as it was.
  if (!made) return oldRef.Get();
  // The comparison with made keeps a chip from being despawned right after it was placed, and the
  // Owns test limits Despawn to entities of the Blocks pool.
  if (Chip* replaced = oldRef.Get(); replaced && replaced != made) {
    engine::Pool* blocks = engine::PoolManager::Instance().Find("Blocks");
    if (blocks && blocks->Owns(replaced->GetEntity())) blocks->Despawn(replaced->GetEntity());
  }
  return made;
}

void BoardManager::AddPowerup(Powerup p) {
  engine::Entity* group = slotGroup.Get();
  if (!group) return;
  std::vector<SimpleChip*> found;
  group->CollectInChildren(found, true);
  // Only chips resting in a holder can be turned; the pick is uniform over those.
  std::vector<SimpleChip*> candidates;
  for (SimpleChip* c : found) {
    const SlotForChip* holder = c ? c->GetParentSlot() : nullptr;
    if (holder && holder->slot && !c->destroing) candidates.push_back(c);
  }
  if (candidates.empty()) return;
  // With three candidates Range(0, 3) gives index 0, 1 or 2. The empty list has to be turned away
  // first, as it has no index to pick.
  SimpleChip* pick =
      candidates[static_cast<std::size_t>(engine::Random::Engine().Range(0, static_cast<int>(candidates.size())))];
  const Slot* s = pick->GetParentSlot()->slot.Get();
  AddPowerup(s->x, s->y, p, -1);
}

}  // namespace game
