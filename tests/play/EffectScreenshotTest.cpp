/*
 * Starts shipped levels headless, steps each to a moment when certain effects are on screen, and
 * saves a picture of it. The fixture builds the camera and the game components anew for each test,
 * and StartShipped loads the level and, unless told otherwise, waits until the board is quiet. The
 * tests find their moment by polling live objects by entity name through CountLive, sometimes
 * running a few frames further, and then call Save.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/GoalTarget.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/chips/Chip.h"
#include "pieces/combinations/BombMixEffect.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"

namespace game {
namespace {

// The stores, the current level and both hook tables are shared by the whole process, so this runs
// before and after each test to keep one level from leaking into the next.
void CleanLevelState() {
  MapData::ClearStores();
  MapData::main.reset();
  MapDataHooks::Get().Clear();
  PlayHooks::Get().Clear();
}

// Live objects of type T whose entity's name starts with `prefix` and that pass `keep`.
template <class T>
int CountLive(std::string_view prefix, const std::function<bool(const T&)>& keep) {
  const engine::ObjectTable& table = engine::ObjectTable::Get();
  int n = 0;
  for (std::uint32_t i = 0; i < table.Size(); ++i) {
    // The cast gives null for a null entry as well as for an object of another type, so both are
    // skipped by the same test.
    auto* t = dynamic_cast<T*>(table.At(i).ptr);
    if (t == nullptr || t->PendingDestroy() || !t->GetEntity().IsActiveInTree()) continue;
    // Searching backwards from position 0 can only match at the start of the name, which makes
    // this a prefix test: "Eff" takes in both "EffSimpleRemove" and "Eff_jam_".
    if (t->GetEntity().Name().rfind(prefix, 0) == 0 && keep(*t)) ++n;
  }
  return n;
}

// A burst counts only while it has particles, so one that has not begun or has died out is left
// out even if its entity is still there.
int SprayingBursts(std::string_view prefix) {
  return CountLive<engine::ParticleSystem>(prefix, [](const engine::ParticleSystem& ps) { return ps.ParticleCount() > 0; });
}

int ShownSprites(std::string_view prefix) {
  return CountLive<engine::SpriteRenderer>(prefix, [](const engine::SpriteRenderer& r) { return r.IsEnabled(); });
}

// A shipped level started through the level controller, headless at the game's portrait size,
// for pictures of the effects a player sees in it.
class EffectPicture : public ::testing::Test {
 protected:
  // The app is built in the constructor so that it exists before SetUp creates entities, and it
  // outlives TearDown.
  EffectPicture() : app_(::test::HeadlessGameConfig(3)) {}
  void SetUp() override {
    CleanLevelState();
    engine::Entity& cameraRoot = engine::Entity::Create("Main Camera");
    auto& camera = cameraRoot.AddComponent<engine::Camera>();
    camera.orthoSize = 640;
    camera.isMain = true;
    cameraRoot.GetTransform().SetPosition({0, 0, -10});
    gm = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
    bm = &engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
    assistant = &engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
  }
  void TearDown() override { CleanLevelState(); }

  enum class Settle { Yes, No };
  // A failed ASSERT here returns only from this helper, so each caller must check HasFatalFailure
  // before it goes on. Settle::No is for pictures of what happens during the start itself.
  void StartShipped(int levelNumber, Settle settle = Settle::Yes) {
    auto tables = LoadLevelTables();
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    auto level = MapData::LoadForPlay(levelNumber);
    ASSERT_TRUE(level.Ok()) << level.ErrorText();
    MapData::main = std::make_shared<MapData>(std::move(*level));
    gm->StartProto(MapData::main);
    if (settle == Settle::No) return;
    ASSERT_TRUE(RunUntil([this] { return Quiet(); }, 900)) << "the level settles after its start";
  }

  // Stricter than CanIWait alone: a swap under way or a solution still on the board also counts as
  // not quiet, so a pause between two steps of a cascade does not pass for its end.
  bool Quiet() const {
    return gm->isPlaying && !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait() &&
           !assistant->Swaping() && gm->FindSolutions().empty();
  }
  // The condition is asked before each frame and once more at the end, so one that already holds
  // costs no frame and one met on the last frame still counts. On success it is asked twice in a
  // row, so it must not change anything.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) app_.RunFrames(1);
    return done();
  }
  void RunFrames(int n) { app_.RunFrames(n); }

  // Null means either that the cell has no slot or that its slot holds no chip.
  Chip* ChipAt(int x, int y) const {
    Slot* s = bm->GetSlot(x, y);
    return s != nullptr ? s->GetChip() : nullptr;
  }

  void Save(const std::string& name) {
    std::filesystem::create_directories(test::ScreenshotDir());
    const std::filesystem::path file = test::ScreenshotDir() / (name + ".png");
    ASSERT_TRUE(app_.SaveScreenshot(file.string()).Ok());
    const auto colours = test::DistinctColours(file);
    ASSERT_TRUE(colours.has_value());
    EXPECT_GT(*colours, 8u) << "cells, chips, effects and the frame";
  }

  GameMain* gm = nullptr;
  BoardManager* bm = nullptr;
  AnimationAssistant* assistant = nullptr;

 private:
  engine::App app_;
};

TEST_F(EffectPicture, ABoardMidCascadeSpraysTheBurstsOfItsCrushedChips) {
  StartShipped(5);
  if (HasFatalFailure()) return;
  const std::vector<GameMain::Move> moves = gm->FindMoves(false);
  ASSERT_FALSE(moves.empty());
  const GameMain::Move& m = moves.front();
  // y grows upwards, so a move from (2, 3) to (2, 4) gives Side::Top.
  const Side side = m.toX > m.fromX ? Side::Right : m.toX < m.fromX ? Side::Left : m.toY > m.fromY ? Side::Top : Side::Bottom;
  const int used = gm->usedMoveCount;
  assistant->SwapTwoItem(ChipAt(m.fromX, m.fromY), ChipAt(m.toX, m.toY), side);
  ASSERT_TRUE(RunUntil([&] { return SprayingBursts("EffSimpleRemove") > 0; }, 120)) << "the match's chips burst";
  // A few frames on: the shards fly while the chips above start to fall into the gap.
  RunFrames(8);
  EXPECT_GT(SprayingBursts("EffSimpleRemove"), 0);
  Save("effects_cascade_bursts");
  // Waiting for exactly one more used move as well as a quiet board shows that the swap was
  // accepted and its cascade ran out.
  EXPECT_TRUE(RunUntil([&] { return gm->usedMoveCount == used + 1 && Quiet(); }, 1800));
}

TEST_F(EffectPicture, ALineBombAndBombCombinationIsDrawnMidway) {
  StartShipped(5);
  if (HasFatalFailure()) return;
  BombMixEffect::Initialize();
  Slot* at = bm->GetSlot(4, 4);
  Slot* from = bm->GetSlot(4, 5);
  ASSERT_TRUE(at != nullptr && from != nullptr && at->GetChip() != nullptr && from->GetChip() != nullptr);
  // The colour is read before the chips are hidden, because the combination is given it
  // afterwards.
  const int colour = at->GetChip()->id;
  at->GetChip()->HideChip(true);
  from->GetChip()->HideChip(true);
  ASSERT_NE(BombMixEffect::Mix(ChipType::HBomb, ChipType::SimpleBomb, at->slotForChip.Get(), from->slotForChip.Get(),
                               colour, colour, Side::Top),
            nullptr);
  ASSERT_TRUE(RunUntil([] { return ShownSprites("SimpleHBombMixEffect") > 0; }, 60)) << "the combination piece shows";
  // Into the blast: the line's and the area's chips burst while the piece still stands.
  RunFrames(22);
  EXPECT_GT(SprayingBursts("Eff"), 4);
  Save("effects_combination_midway");
}

TEST_F(EffectPicture, AMilkLevelMidFill) {
  StartShipped(8, Settle::No);
  if (HasFatalFailure()) return;
  // Checked first, so that a level with another goal fails here with a clear cause and not as a
  // timeout in the wait for milk.
  ASSERT_EQ(MapData::main->target, GoalTarget::Lurivan);
  // The milk runs in at the gate as the level starts; caught with some cells filled and the
  // front still filling.
  ASSERT_TRUE(RunUntil([this] { return ShownSprites("MilkLayer") >= 6 && gm->fillingMilkEffectCount.Value() > 0; }, 900));
  EXPECT_GT(ShownSprites("Eff_milk_filling"), 0) << "the filling front";
  Save("effects_milk_mid_fill");
}

TEST_F(EffectPicture, AJellyLevelShowsItsJellyUnderTheChips) {
  StartShipped(17);
  if (HasFatalFailure()) return;
  // Past the paint-in at the start, whose jam splashes would hide the cells.
  ASSERT_TRUE(RunUntil([] { return SprayingBursts("Eff_jam_") == 0; }, 300));
  EXPECT_GT(ShownSprites("JellyLayer"), 8);
  Save("effects_jelly_level");
}

}  // namespace
}  // namespace game
