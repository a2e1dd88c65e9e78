#include "board/live/SlotGenerator.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "engine/core/World.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"

namespace game {
namespace {

// A colour written 1-6 in a drop entry; 0 asks for a random one. Other digits are not colours,
// and a chip of no colour could not be made at all, so they are read as random too.
std::int32_t ListColour(std::int32_t chipColor) {
  if (chipColor >= 1 && chipColor <= MapData::MaxBlockColor) return chipColor - 1;
  return GeneratorDraw::RANDOM_COLOUR;
}

GeneratorDraw PlainRandom() { return GeneratorDraw{true, GeneratorDraw::RANDOM_COLOUR, Powerup::None}; }

GeneratorDraw FromTableEntry(const MapDataDropProbBlock& entry) {
  const Powerup kind = MapData::ChipTypeToPowerup(entry.chipType);
  if (kind == Powerup::Chameleon) return PlainRandom();
  // A weighted entry without a colour (the colourless specials) still needs an id for the
  // makers; the first colour serves, as the table codes intend.
  std::int32_t colour = std::max(0, entry.chipColor - 1);
  if (colour >= MapData::MaxBlockColor) colour = GeneratorDraw::RANDOM_COLOUR;
  return GeneratorDraw{true, colour, kind};
}

}  // namespace

int WeightedDropIndex(const MapDataGeneratorSpecialDrop& table, std::int32_t r) {
  // 64 bits: the weights come from level texts and may sum past the int range. A negative
  // weight counts as 0, as it does in the table's total; otherwise it would shift every later
  // entry's share and leave part of the range to no entry.
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < table.dropBlocks.size(); ++i) {
    const std::int32_t prob = table.dropBlocks[i].prob;
    if (prob <= 0) continue;
    sum += prob;
    if (r < sum) return static_cast<int>(i);
  }
  return -1;
}

GeneratorDraw DrawGeneratorChip(const MapDataGeneratorDrop* list, const MapDataGeneratorSpecialDrop* table,
                                int& dropIndex, bool isGameResult, engine::Random& random) {
  if (table) {
    if (table->totalProb <= 0 || isGameResult) return PlainRandom();
    const int index = WeightedDropIndex(*table, random.Range(0, table->totalProb));
    // A total above the weights' real sum leaves part of the range without an entry; a plain
    // chip keeps the generator filling the board.
    if (index < 0) return PlainRandom();
    return FromTableEntry(table->dropBlocks[static_cast<std::size_t>(index)]);
  }
  if (dropIndex >= MapData::MaxDropList || dropIndex < 0) return PlainRandom();
  if (!list) return GeneratorDraw{};
  const MapDataDropBlock& entry = list->dropBlocks[static_cast<std::size_t>(dropIndex)];
  ++dropIndex;
  const Powerup kind = MapData::ChipTypeToPowerup(entry.chipType);
  return GeneratorDraw{true, ListColour(entry.chipColor), kind};
}

engine::Vec3 SlotGenerator::CreateOffsetFor(DropDirection direction) {
  constexpr float CELL = BoardManager::slotoffset;
  switch (direction) {
    case DropDirection::Down:
      return {0, CELL, 0};
    case DropDirection::Right:
      return {-CELL, 0, 0};
    case DropDirection::Left:
      return {CELL, 0, 0};
    case DropDirection::Up:
      return {0, -CELL, 0};
  }
  return {};
}

void SlotGenerator::OnCreate() { TakeLinks(); }

engine::Rect SlotGenerator::EnteringArea() const { return EnteringArea(GetTransform().Position()); }

engine::Rect SlotGenerator::EnteringArea(engine::Vec3 at) const {
  // The half-plane on the board's side of the edge between the generator's cell and the point
  // its chips appear at, as a rectangle far larger than any board.
  constexpr float FAR = 1.0e4f;
  const engine::Vec3 edge = at + vCreateOffset * 0.5f;
  engine::Rect r{at.x - FAR, at.y - FAR, 2 * FAR, 2 * FAR};
  if (vCreateOffset.y > 0) r.height = edge.y - r.y;
  if (vCreateOffset.y < 0) r.height = r.YMax() - edge.y, r.y = edge.y;
  if (vCreateOffset.x > 0) r.width = edge.x - r.x;
  if (vCreateOffset.x < 0) r.width = r.XMax() - edge.x, r.x = edge.x;
  return r;
}

void SlotGenerator::ClipEntering(Chip& chip) {
  engine::Entity& e = chip.GetEntity();
  engine::WorldClip* clip = e.GetComponent<engine::WorldClip>();
  if (clip == nullptr) clip = &e.AddComponent<engine::WorldClip>();
  clip->Set(EnteringArea());
  entering_.push_back(Entering{&chip, clip});
}

void SlotGenerator::UpdateEntering() {
  // Most frames no chip is on its way in, and the generator's world position costs a matrix.
  if (entering_.empty()) return;
  const engine::Vec3 at = GetTransform().Position();
  std::erase_if(entering_, [&](const Entering& entry) {
    Chip* chip = entry.chip.Get();
    if (chip == nullptr) return true;
    // The kept clip is the chip's first one while it lives: components are only ever added
    // after it. Looked up again only when it is gone.
    engine::WorldClip* clip = entry.clip.Get();
    if (clip == nullptr) clip = chip->GetEntity().GetComponent<engine::WorldClip>();
#ifndef NDEBUG
    if (clip != chip->GetEntity().GetComponent<engine::WorldClip>()) std::abort();
#endif
    if (clip == nullptr || !clip->IsSet()) return true;
    // In once it has reached the generator's cell along the drop; a chip taken back into its
    // pool is let go at once, for it may come back anywhere.
    const engine::Vec3 d = chip->GetTransform().Position() - at;
    const bool in = d.x * vCreateOffset.x + d.y * vCreateOffset.y <= 0;
    if (in || !chip->GetEntity().IsActiveInTree()) {
      clip->Release();
      return true;
    }
    clip->Set(EnteringArea(at));
    return false;
  });
}

void SlotGenerator::TakeLinks() {
  // The builder may add this component before the slot's own, so a missing link is taken again
  // on a later step.
  if (!slot) {
    slot = GetComponent<Slot>();
    if (Slot* s = slot.Get()) {
      s->generator = true;
      vCreateOffset = CreateOffsetFor(s->dropDirection);
    }
  }
  if (!slotForChip) slotForChip = GetComponent<SlotForChip>();
}

[[gnu::always_inline]] inline void SlotGenerator::Step() {
  GameMain* level = GameMain::main.Get();
  BoardManager* board = BoardManager::main.Get();
  MapData* map = MapData::main.get();
  if (!level || !board || !map || !board->boardData) return;
  Slot* s = slot.Get();
  SlotForChip* holder = slotForChip.Get();
  if (!s || !holder) {
    TakeLinks();
    s = slot.Get();
    holder = slotForChip.Get();
    if (!s || !holder) return;
  }

  level->isJustGenerateChip = false;
  if (!level->CanIGravity() || holder->GetChip() || s->GetBlock() || s->isPausingGravity) return;
  Make(level, board, map, s);
}

// Out of line: most steps find the generator's cell full and return above.
[[gnu::noinline]] void SlotGenerator::Make(GameMain* level, BoardManager* board, MapData* map, const Slot* s) {
  const int x = s->x;
  const int y = s->y;
  const engine::Vec3 from = GetTransform().Position() + vCreateOffset;

  // Bring-down items keep a fixed number on the board until the goal's count has been made.
  const int onBoard = level->createdBringDownCount + level->targetBringDownRemainCount - level->targetBringDownCount;
  const bool inGrid = x >= 0 && x < BOARD_WIDTH && y >= 0 && y < BOARD_HEIGHT;
  if (onBoard < map->keepShowBringDownObjectCount && level->createdBringDownCount < level->targetBringDownCount &&
      inGrid && board->bringDownGenerator[x][y]) {
    if (map->target == GoalTarget::BringDown) {
      if (Chip* made = board->GetBringDownChip(x, y, from)) ClipEntering(*made);
      return;
    }
    if (map->target == GoalTarget::CollectCracker && level->canMakeOreoCracker) {
      if (Chip* made = board->GetOreoCrackerChip(x, y, from)) ClipEntering(*made);
      return;
    }
  }

  const BoardPosition key(x, y);
  MapDataGeneratorDrop* const* list = board->dicGeneratorDrop.Find(key);
  MapDataGeneratorSpecialDrop* const* table = board->dicGeneratorSpecialDrop.Find(key);
  const GeneratorDraw draw = DrawGeneratorChip(list ? *list : nullptr, table ? *table : nullptr, generatorDropIndex,
                                               level->isGameResult, engine::Random::Engine());
  if (draw.make) {
    const int colour = draw.colour == GeneratorDraw::RANDOM_COLOUR ? board->boardData->GetRandomChip() : draw.colour;
    if (draw.kind == Powerup::None) {
      if (Chip* made = board->GetNewSimpleChip(x, y, from, colour)) ClipEntering(*made);
    } else if (Chip* made = board->AddPowerup(x, y, draw.kind, colour)) {
      made->GetTransform().SetPosition(from);
      ClipEntering(*made);
    }
  }

  board->SetChipPositionNextDownChip(x, y);
  level->isJustGenerateChip = true;
}

void SlotGenerator::Generate() { Step(); }

bool SlotGenerator::StepIsNothing() const {
  if (!entering_.empty()) return false;
  const GameMain* level = GameMain::main.Get();
  const BoardManager* board = BoardManager::main.Get();
  const Slot* s = slot.Get();
  const SlotForChip* holder = slotForChip.Get();
  if (!level || !board || !MapData::main || !board->boardData || !s || !holder || level->isJustGenerateChip) {
    return false;
  }
  return !level->CanIGravity() || holder->GetChip() || s->GetBlock() || s->isPausingGravity;
}

// The step inline: every generator runs it each frame.
void SlotGenerator::OnUpdate() {
  UpdateEntering();
  Step();
  if (StepIsNothing()) engine::World::UpdateIsNothing(this, &SlotGravity::SleepGate, SlotGravity::SleepGate());
}

void SlotGenerator::CheckAsleep() {
#ifndef NDEBUG
  if (!StepIsNothing()) {
    const Slot* s = slot.Get();
    std::fprintf(stderr, "SlotGenerator: the pass skipped generator (%d, %d), whose step would not be nothing\n",
                 s ? s->x : -1, s ? s->y : -1);
    std::abort();
  }
#endif
}

}  // namespace game
