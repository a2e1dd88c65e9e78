#pragma once

#include <cstdint>
#include <vector>

#include "board/model/DropDirection.h"
#include "board/model/MapDataDropBlock.h"
#include "board/model/Powerup.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/WorldClip.h"
#include "engine/time/Random.h"

namespace game {

class BoardManager;
class Chip;
class GameMain;
class MapData;
class Slot;
class SlotForChip;

// What a generator makes in one step, decided from its tables alone.
struct GeneratorDraw {
  // The colour is drawn from the board's colour bag when the chip is made.
  static constexpr std::int32_t RANDOM_COLOUR = -1;

  // False: the generator makes nothing this step.
  bool make = false;
  // Colour id 0-5, or RANDOM_COLOUR.
  std::int32_t colour = RANDOM_COLOUR;
  // None for a plain chip.
  Powerup kind = Powerup::None;

  bool operator==(const GeneratorDraw&) const = default;
};

// The entry of a weighted table for a draw r in [0, totalProb): the first entry at which r is
// below the running sum of the weights and whose own weight is above 0; -1 when none is.
int WeightedDropIndex(const MapDataGeneratorSpecialDrop& table, std::int32_t r);

// The generator's choice by its tables: a weighted table when it has one (plain chips of random
// colour when its weights sum to 0 or the level's result is decided), else its fixed list entry
// by entry (advancing `dropIndex`), then random plain chips once the list is used up; nothing
// for a generator with neither table. A chameleon entry gives a plain chip of random colour.
GeneratorDraw DrawGeneratorChip(const MapDataGeneratorDrop* list, const MapDataGeneratorSpecialDrop* table,
                                int& dropIndex, bool isGameResult, engine::Random& random);

// A generator cell: makes a new chip just outside the board when its slot is empty, so that it
// falls in.
class SlotGenerator final : public engine::Component {
 public:
  // Next entry of the fixed drop list.
  int generatorDropIndex = 0;
  engine::Ref<Slot> slot;
  engine::Ref<SlotForChip> slotForChip;
  // From the generator slot to the point where its new chips appear: one cell upstream.
  engine::Vec3 vCreateOffset{};

  // One cell against the drop direction.
  static engine::Vec3 CreateOffsetFor(DropDirection direction);
  // One generation step.
  void Generate();

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void CheckAsleep() override;

 private:
  void TakeLinks();
  void Step();
  // The step would be nothing at all now: no chip on its way in, the level's just-generated flag
  // down, and the cell full, blocked or paused, or the board held. Then it stays nothing while
  // the board's sleep gate stands: the holder's chip and the pause move the rest counter, a
  // block's write or death moves it or the deaths, and the flag and the hold are the gate's own.
  bool StepIsNothing() const;
  // The rest of a step that may make a chip: the cell is empty and open.
  void Make(GameMain* level, BoardManager* board, MapData* map, const Slot* s);
  // A new chip is drawn only on the board's side of the generator's entry edge until it has
  // entered the generator's cell, so that it never shows over the board's frame.
  void ClipEntering(Chip& chip);
  void UpdateEntering();
  engine::Rect EnteringArea() const;
  // The same for the generator standing at `at`, its world position.
  engine::Rect EnteringArea(engine::Vec3 at) const;
  // A chip on its way in and its clip, kept so that no frame looks the clip up among the chip's
  // components.
  struct Entering {
    engine::Ref<Chip> chip;
    engine::Ref<engine::WorldClip> clip;
  };
  std::vector<Entering> entering_;
};

}  // namespace game
