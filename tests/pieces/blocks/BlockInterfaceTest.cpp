/*
 * Checks what the base class gives a block, the permission answers of each family, the block
 * templates, and direct crushes of a cracker, a jail and a rock candy layer. The crush tests put a
 * piece on a one-cell HandBuiltBoard, tie slot and block to each other, and then hit the piece
 * without going through the board's crush entry. Two clocks matter: b.rt.Step() runs frames, which
 * pools and delays need, while EventCounter() opens a new board event, which a cracker or jail
 * needs before it takes another hit. Results are read from the piece, its slot, b.data and
 * b.level.
 */
#include "pieces/blocks/BlockInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/live/HandBuiltBoard.h"
#include "board/live/Slot.h"
#include "data/util/PoolManager.h"
#include "engine/core/Entity.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Templates.h"
#include "pieces/blocks/BlockTemplates.h"
#include "pieces/blocks/CandyFactory.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/blocks/ConnectionObj.h"
#include "pieces/blocks/Crunky.h"
#include "pieces/blocks/Dig.h"
#include "pieces/blocks/DigBlank.h"
#include "pieces/blocks/FruitsBox.h"
#include "pieces/blocks/GreenSlimeChild.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/blocks/MilkCarton.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/blocks/Pocket.h"
#include "pieces/blocks/RescueFriend.h"
#include "pieces/blocks/Ribbon.h"
#include "pieces/blocks/RockCandy.h"
#include "pieces/blocks/SpriteDrink.h"
#include "pieces/blocks/Yarn.h"
#include "pieces/chips/Crow.h"
#include "pieces/chips/MagicalCrow.h"

namespace game {
namespace {

using test::HandBuiltBoard;

// A block family with nothing of its own, to reach the base.
class PlainBlock : public BlockInterface {
 public:
  // No test here asks a PlainBlock for these answers; the families' real ones are checked in the
  // permission table below.
  bool EnableBoosterHammer() const override { return true; }
  bool EnableBoosterCandyCrane() const override { return false; }
  bool EnableBoosterCandyPack() const override { return true; }
  bool CanBeCrushedByNearSlot() const override { return true; }
  void Initialize() override {}
  // Left empty, so whatever a test sees after Crush() is the work of the base and not of a
  // family's own hit handling.
  void BlockCrush(int, int) override {}
};

// One string serves as the template's key, the built entity's name and the key for the pool's
// parked count, so the three have to stay the same.
constexpr const char* CRUSH_TEMPLATE = "TestBlockCrushEffect";

// Templates::Get() is shared and this runs from several tests, and three times within one of them,
// so the Has check keeps a later call from adding the template again.
void RegisterCrushTemplate() {
  engine::Templates& t = engine::Templates::Get();
  if (!t.Has(CRUSH_TEMPLATE)) {
    t.Add(CRUSH_TEMPLATE, [](engine::Transform* parent) -> engine::Entity& {
      return engine::Entity::Create(CRUSH_TEMPLATE, parent);
    });
  }
}

// A block whose crush template is set before it wakes, as a template sets it.
PlainBlock& WakeBlockWithCrushTemplate() {
  // The entity is switched off while the component is added, which puts off the block's wake until
  // SetActive(true). By then PrefabCrushPoolObject is filled in; set on an active entity, it would
  // come after the wake.
  engine::Entity& e = engine::Entity::Create("Block");
  e.SetActive(false);
  PlainBlock& block = e.AddComponent<PlainBlock>();
  block.PrefabCrushPoolObject = CRUSH_TEMPLATE;
  e.SetActive(true);
  return block;
}

// With PrefabCrushPoolObject left unset, asking for an effect gives null, and handing one back is
// accepted and ignored. That holds for a real entity with a delay as well as for null without one.
TEST(BlockBase, WithoutACrushTemplateThereIsNoEffectAndNothingToReturn) {
  HandBuiltBoard b({"."});
  PlainBlock& block = engine::Entity::Create("Block").AddComponent<PlainBlock>();
  EXPECT_EQ(block.GetCrushPoolObject(), nullptr);
  engine::Entity& stray = engine::Entity::Create("Stray");
  block.DespawnCrushPoolObject(&stray, 0.5f);
  block.DespawnCrushPoolObject(nullptr, 0.0f);
  b.rt.Step();
  EXPECT_FALSE(stray.PendingDestroy());
}

// Sub board 0 parks one copy of the effect when the block wakes, and sub boards 1 and 2 park none.
// The zeros also rely on nothing from the first pass being carried into the later ones, as each
// pass builds its own board.
TEST(BlockBase, TheCrushEffectIsPooledOnTheFirstSubBoardOnly) {
  struct Case {
    int mapIndex;
    int parked;
  };
  for (const Case& cs : {Case{0, 1}, Case{1, 0}, Case{2, 0}}) {
    SCOPED_TRACE(cs.mapIndex);
    HandBuiltBoard b({"."});
    RegisterCrushTemplate();
    // Has to be set before the block wakes, because the block parks its effect, or not, by the
    // index the board has at that time.
    b.board->CurrentMapIndex = cs.mapIndex;
    WakeBlockWithCrushTemplate();
    b.rt.Step();
    engine::Pool* pool = engine::PoolManager::Instance().Find(BlockInterface::CRUSH_POOL);
    // Find may give null when nothing has created the pool yet, and a missing pool counts as zero
    // parked effects.
    EXPECT_EQ(pool != nullptr ? pool->ParkedCount(CRUSH_TEMPLATE) : 0, cs.parked);
  }
}

// Follows one effect out of the pool and back. Owns() is true while the effect is out and turns
// false once it has been returned, so it shows the moment of return without looking at the effect
// itself.
TEST(BlockBase, ACrushEffectComesFromThePoolAndGoesBackAfterItsTime) {
  HandBuiltBoard b({"."});
  RegisterCrushTemplate();
  PlainBlock& block = WakeBlockWithCrushTemplate();
  b.rt.Step();
  engine::Entity* effect = block.GetCrushPoolObject();
  ASSERT_NE(effect, nullptr);
  engine::Pool& pool = engine::Pools::Get(BlockInterface::CRUSH_POOL);
  EXPECT_TRUE(pool.Owns(*effect));
  block.DespawnCrushPoolObject(effect, 0.1f);
  b.rt.Step();
  EXPECT_TRUE(pool.Owns(*effect)) << "not before its time";
  // Together with the step above, eleven frames have to cover the 0.1 s delay; a slower frame rate
  // would still pass, a much faster one would need more steps.
  for (int i = 0; i < 10; ++i) b.rt.Step();
  EXPECT_FALSE(pool.Owns(*effect));
}

// The base Crush() only marks: destroying is set and the data grid reads None at once, yet the
// slot still points to the block. Taking it off the slot is left to the caller or the family,
// which lets a jail stand through its break.
TEST(BlockBase, CrushMarksTheBlockAndClearsItsCellButLeavesItOnTheSlot) {
  HandBuiltBoard b({"."});
  PlainBlock& block = engine::Entity::Create("Block").AddComponent<PlainBlock>();
  // The kind is set before SetBlock so that the grid shows Crunky_HP2 at the start; without that
  // check the None after the crush would prove no change.
  block.blockType = IBlockType::Crunky_HP2;
  b.At(0, 0)->SetBlock(&block);
  block.slot = b.At(0, 0);
  ASSERT_EQ(b.data->blocks[0][0], IBlockType::Crunky_HP2);
  block.Crush();
  EXPECT_TRUE(block.destroying);
  EXPECT_EQ(b.data->blocks[0][0], IBlockType::None);
  EXPECT_EQ(b.At(0, 0)->GetBlock(), &block);
}

// The helper takes the stored event number by reference, refuses when it equals the level's count,
// and otherwise accepts and stores the current count. If the count goes from 5 to 6, a block born
// at 5 is refused during 5, accepted once at 6, and then refused because it now holds 6.
TEST(BlockBase, OneHitPerBoardEvent) {
  HandBuiltBoard b({"."});
  std::int32_t born = b.level->eventCount;
  EXPECT_FALSE(BlockInterface::AcceptHitOncePerEvent(born)) << "set up in this event";
  b.level->EventCounter();
  EXPECT_TRUE(BlockInterface::AcceptHitOncePerEvent(born));
  EXPECT_FALSE(BlockInterface::AcceptHitOncePerEvent(born));
  EXPECT_EQ(born, b.level->eventCount);
}

TEST(BlockBase, APooledBlockComesBackWhiteAndNotDestroying) {
  HandBuiltBoard b({"."});
  engine::Pool& pool = engine::Pools::Get("GamePlaying");
  engine::Entity* e = pool.Spawn("Obstacle_MilkCarton");
  ASSERT_NE(e, nullptr);
  auto* carton = e->GetComponent<MilkCarton>();
  ASSERT_NE(carton, nullptr);
  // Both values are spoiled on purpose: a flag left set would make the next user of this carton
  // look already broken, and the red half-clear tint would show on the board.
  carton->destroying = true;
  e->GetComponent<engine::SpriteRenderer>()->color = engine::Color{1, 0, 0, 0.5f};
  pool.Despawn(*e);
  // One step after the despawn is enough for the reset, and the carton is checked while still
  // parked, with no second Spawn.
  b.rt.Step();
  EXPECT_FALSE(carton->destroying);
  EXPECT_EQ(e->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{1, 1, 1, 1}));
}

// One expected row of the permission table. The crane has no column because each row expects it to
// be refused.
struct PermissionRow {
  const char* family;
  // A function and not a finished block, so that each row can build on its own entity and first
  // bring the block into the state it names.
  std::function<BlockInterface*(engine::Entity&)> make;
  bool hammer, candyPack, nearCrush;
};

TEST(BlockPermissions, EveryFamilyAnswersTheBoostersAndTheNeighbourCrush) {
  // Only a runtime is started, with no board, so the answers have to come from the component's own
  // type and fields.
  engine::Runtime rt;
  // Turns a type, passed as an empty type_identity value, into a maker for that component. Nothing
  // is built until the loop calls the maker.
  const auto plain = [](auto tag) {
    return [](engine::Entity& e) -> BlockInterface* { return &e.AddComponent<typename decltype(tag)::type>(); };
  };
  const PermissionRow rows[] = {
      {"CandyFactory", plain(std::type_identity<CandyFactory>{}), true, false, true},
      {"ChocolateJail", plain(std::type_identity<ChocolateJail>{}), true, true, false},
      {"ConnectionObj", plain(std::type_identity<ConnectionObj>{}), false, false, false},
      {"Crow", plain(std::type_identity<Crow>{}), true, true, false},
      {"MagicalCrow", plain(std::type_identity<MagicalCrow>{}), true, true, false},
      {"Crunky", plain(std::type_identity<Crunky>{}), true, true, true},
      {"Dig", plain(std::type_identity<Dig>{}), true, false, true},
      {"DigBlank", plain(std::type_identity<DigBlank>{}), false, false, true},
      {"FruitsBox", plain(std::type_identity<FruitsBox>{}), false, false, false},
      {"GreenSlimeChild", plain(std::type_identity<GreenSlimeChild>{}), true, true, true},
      {"GreenSlimeParent", plain(std::type_identity<GreenSlimeParent>{}), true, false, false},
      {"GreenSlimeParent crushed",
       [](engine::Entity& e) -> BlockInterface* {
         auto& p = e.AddComponent<GreenSlimeParent>();
         // The flag alone turns the hammer answer from true to false; the other two are false
         // either way.
         p.isCrushed = true;
         return &p;
       },
       false, false, false},
      {"MilkCarton", plain(std::type_identity<MilkCarton>{}), true, true, false},
      {"NumberChocolateBlock", plain(std::type_identity<NumberChocolateBlock>{}), false, true, true},
      {"PastryBag", plain(std::type_identity<PastryBag>{}), true, false, false},
      {"PastryBag crushed",
       [](engine::Entity& e) -> BlockInterface* {
         auto& p = e.AddComponent<PastryBag>();
         p.isCrushed = true;
         return &p;
       },
       false, false, false},
      {"Pocket", plain(std::type_identity<Pocket>{}), true, true, true},
      {"RescueFriend", plain(std::type_identity<RescueFriend>{}), false, false, false},
      {"Ribbon without knot", plain(std::type_identity<Ribbon>{}), false, false, false},
      {"Ribbon with knot",
       [](engine::Entity& e) -> BlockInterface* {
         auto& r = e.AddComponent<Ribbon>();
         // A knot level of 1 opens the ribbon to the hammer and to crushes next to it, while the
         // candy pack stays refused.
         r.knotLevel = 1;
         return &r;
       },
       true, false, true},
      {"SpriteDrink", plain(std::type_identity<SpriteDrink>{}), true, true, true},
      {"Yarn thread", plain(std::type_identity<Yarn>{}), false, false, false},
      {"Yarn button",
       [](engine::Entity& e) -> BlockInterface* {
         auto& y = e.AddComponent<Yarn>();
         // With a button the same yarn block answers true for the hammer and the neighbour crush,
         // where a bare thread answers false to both.
         y.CreateClothButton(2);
         return &y;
       },
       true, false, true},
  };
  for (const PermissionRow& row : rows) {
    SCOPED_TRACE(row.family);
    BlockInterface* block = row.make(engine::Entity::Create(row.family));
    EXPECT_EQ(block->EnableBoosterHammer(), row.hammer);
    EXPECT_FALSE(block->EnableBoosterCandyCrane());
    EXPECT_EQ(block->EnableBoosterCandyPack(), row.candyPack);
    EXPECT_EQ(block->CanBeCrushedByNearSlot(), row.nearCrush);
  }
}

// Builds templates by name and checks the kind and level they carry, since a wrong kind would put
// a different block on the board than the level asked for. Obstacle_D_normal_Candy_lv3, for
// example, must give Digging_HP3_Collect at level 3.
TEST(BlockTemplates, EveryBuilderTemplateCarriesItsBlockKindAndLevel) {
  struct Case {
    const char* name;
    IBlockType type;
    int level;  // the layered families' starting level, 0 for the others
  };
  const Case cases[] = {
      {"ChocolateJail", IBlockType::ChocolateJail, 0},
      {"Eff_jam_R", IBlockType::CandyFactory_1, 0},
      {"Eff_jam_P", IBlockType::CandyFactory_6, 0},
      {"Obstacle_Crunky_lv1", IBlockType::Crunky_HP1, 1},
      {"Obstacle_Crunky_lv3", IBlockType::Crunky_HP3, 3},
      {"Obstacle_gingerman_idle", IBlockType::RescueFriend, 0},
      {"Eff_Crow_idle", IBlockType::Crow, 0},
      {"Eff_MC_idle", IBlockType::MagicalCrow, 0},
      {"Obstacle_pastrybag_idle", IBlockType::PastryBag, 0},
      {"Obstacle_D_normal_lv2", IBlockType::Digging_HP2, 2},
      {"Obstacle_D_normal_Candy_lv3", IBlockType::Digging_HP3_Collect, 3},
      {"Obstacle_D_Question_b2_lv1", IBlockType::Digging_HP1_Bomb2, 1},
      {"Obstacle_D_Question_b3_lv3", IBlockType::Digging_HP3_Bomb3, 3},
      {"Obstacle_Slime_body_idle", IBlockType::GreenSlime, 0},
      {"Obstacle_Slime_idle", IBlockType::GreenSlimeChild, 0},
      {"Obstacle_D_Blank", IBlockType::DiggingBlank, 0},
      {"Obstacle_MilkCarton", IBlockType::MilkCarton, 0},
      {"Obstacle_Pocket", IBlockType::Pocket, 0},
      {"Obstacle_D_normal_Treasure_G1_lv1", IBlockType::Digging_HP1_Treasure_G1, 1},
      {"Obstacle_D_normal_Treasure_G3_lv2", IBlockType::Digging_HP2_Treasure_G3, 2},
      {"Obstacle_Number_Chocolate", IBlockType::NumberChocolate, 0},
      {"Yarn", IBlockType::Yarn, 0},
  };
  HandBuiltBoard b({"."});
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.name);
    engine::Entity* e = engine::Templates::Get().Build(cs.name);
    ASSERT_NE(e, nullptr);
    auto* block = e->GetComponent<BlockInterface>();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->blockType, cs.type);
    EXPECT_NE(e->GetComponent<engine::SpriteRenderer>(), nullptr);
    // Only Crunky and Dig expose the level being compared, so the 0 in the other rows is never
    // looked at.
    if (auto* crunky = dynamic_cast<Crunky*>(block)) {
      EXPECT_EQ(crunky->level, cs.level);
    }
    if (auto* dig = dynamic_cast<Dig*>(block)) {
      EXPECT_EQ(dig->level, cs.level);
    }
  }
  // The table above is a selection; this loop takes the full list of names and checks that each
  // one is registered, without building it.
  for (const std::string& name : BlockTemplateNames()) {
    EXPECT_TRUE(engine::Templates::Get().Has(name)) << name;
  }
}

TEST(BlockTemplates, ADrinkTakesItsKindFromItsColourAndLevel) {
  HandBuiltBoard b({"."});
  auto* drink = engine::Templates::Get().Build("Obstacle_Sprite_Drink_Y")->GetComponent<SpriteDrink>();
  ASSERT_NE(drink, nullptr);
  // The slot must be known before Initialize, which switches off that cell's gravity.
  drink->slot = b.At(0, 0);
  // The 2 comes back both as Level and as the HP2 of the kind.
  drink->Initialize(2, 1);
  EXPECT_EQ(drink->blockType, IBlockType::SpriteDrink_3_HP2);
  EXPECT_EQ(drink->Level, 2);
  EXPECT_FALSE(b.At(0, 0)->gravity);
}

// Walks a two-layer cracker through three events: refused in the event of its set-up, then from 2
// to 1 despite two hits, then from 1 to 0 with removal.
TEST(Crunky, TwoCrushesInOneEventTakeOneLayerAndTheLastLayerRemovesTheCracker) {
  HandBuiltBoard b({"."});
  auto* cracker = engine::Templates::Get().Build("Obstacle_Crunky_lv2")->GetComponent<Crunky>();
  b.At(0, 0)->SetBlock(cracker);
  cracker->slot = b.At(0, 0);
  cracker->Initialize();
  EXPECT_FALSE(b.At(0, 0)->gravity);
  EXPECT_EQ(cracker->targetLevel, 2);
  cracker->BlockCrush(0, -1);
  EXPECT_EQ(cracker->level, 2) << "set up in this event";
  b.level->EventCounter();
  cracker->BlockCrush(0, -1);
  // A different first argument does not get a second hit through; the event alone decides.
  cracker->BlockCrush(3, -1);
  EXPECT_EQ(cracker->level, 1);
  EXPECT_EQ(cracker->targetLevel, 1);
  b.level->EventCounter();
  // Set just before the last hit, so the fall from 1 to 0 belongs to the removal and not to the
  // earlier layer.
  b.level->countOfEachTargetCount[static_cast<std::size_t>(CollectBlockType::Crunky)] = 1;
  cracker->BlockCrush(0, -1);
  EXPECT_EQ(cracker->level, 0);
  EXPECT_TRUE(cracker->destroying);
  EXPECT_EQ(b.At(0, 0)->GetBlock(), nullptr);
  EXPECT_TRUE(b.At(0, 0)->gravity);
  EXPECT_EQ(b.level->countOfEachTargetCount[static_cast<std::size_t>(CollectBlockType::Crunky)], 0);
}

// Breaking a jail takes time, unlike a cracker: the accepted hit marks it at once, and the slot
// lets go of it only some frames later.
TEST(ChocolateJailBreak, TheJailHoldsItsChipThenFreesTheCellAfterItsDelay) {
  HandBuiltBoard b({"."}, test::Falling::On);
  auto* jail = engine::Templates::Get().Build("ChocolateJail")->GetComponent<ChocolateJail>();
  b.At(0, 0)->SetBlock(jail);
  jail->slot = b.At(0, 0);
  jail->Initialize();
  // Initialize has to fill this reference and switch the component off, which is what keeps the
  // cell closed while the jail stands.
  ASSERT_NE(jail->gravity.Get(), nullptr);
  EXPECT_FALSE(jail->gravity->IsEnabled());
  jail->BlockCrush(0, -1);
  EXPECT_FALSE(jail->destroying) << "shot during this event";
  b.level->EventCounter();
  jail->BlockCrush(0, -1);
  EXPECT_TRUE(jail->destroying);
  EXPECT_EQ(b.At(0, 0)->GetBlock(), jail) << "still standing during its break";
  for (int i = 0; i < 40; ++i) b.rt.Step();
  EXPECT_EQ(b.At(0, 0)->GetBlock(), nullptr);
  // The cell is closed in two places, the slot's flag and its SlotGravity component, and both must
  // be open again before chips can fall.
  EXPECT_TRUE(b.At(0, 0)->gravity);
  EXPECT_TRUE(b.At(0, 0)->slotGravity->IsEnabled());
}

// Crush() answers true only when it takes the last level, and only then does the goal go down.
// With no crust, or from level 3, it answers false, and Remove() drops to 0 without counting, so
// the goal stays at 2 until the final crush makes it 1. No new event is opened between these
// calls.
TEST(RockCandyLayer, TheLastLevelCountsItsGoalAndNoCrustCountsNothing) {
  HandBuiltBoard b({"."});
  auto* rock = engine::Templates::Get().Build("RockCandy")->GetComponent<RockCandy>();
  ASSERT_NE(rock, nullptr);
  const auto goal = static_cast<std::size_t>(CollectBlockType::RockCandy);
  b.level->countOfEachTargetCount[goal] = 2;
  b.level->countOfEachTargetCountPreValue[goal] = 2;
  EXPECT_FALSE(rock->Crush());
  rock->Level(9);
  EXPECT_EQ(rock->Level(), 3) << "capped by the pictures";
  EXPECT_FALSE(rock->Crush());
  rock->Remove();
  EXPECT_EQ(rock->Level(), 0);
  EXPECT_EQ(b.level->countOfEachTargetCount[goal], 2);
  rock->Level(1);
  EXPECT_TRUE(rock->Crush());
  EXPECT_EQ(b.level->countOfEachTargetCount[goal], 1);
}

}  // namespace
}  // namespace game
