/*
 * Builds the live board of the current sub-map from its MapBoardData and takes the previous one
 * down. CreateBoard sets the order: cells first, then blocks, yarn, walls, chips, power-ups and
 * rails, and last what the level's goal adds. Later stages find cells through GetSlot, so nothing
 * can be placed before GenerateSlots has stored them. The cells hang under one "Slots" entity, and
 * the slots map and slotGrid_ are two indexes of them that change together. Destruction is
 * deferred to the end of the frame, which is why the teardown unhooks and switches off the old
 * pieces before a new board is built. Several stages also write to the map data, so it does not
 * stay as it was loaded.
 */
#include "board/live/BoardManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/live/ContentAssistant.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGenerator.h"
#include "board/live/SlotGravity.h"
#include "board/live/SlotTeleport.h"
#include "board/live/Wall.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "engine/art/ArtCatalog.h"
#include "engine/pool/PoolManager.h"
#include "engine/time/Random.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/CandyFactory.h"
#include "pieces/blocks/Dig.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/blocks/MilkCarton.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/blocks/SpriteDrink.h"
#include "pieces/blocks/Yarn.h"
#include "pieces/chips/Chip.h"
#include "pieces/chips/Crow.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceSpawn.h"
#include "play/GameMain.h"

namespace game {

namespace {

// Column first, then row: prefix "Slot_" with x 3 and y 4 gives "Slot_3x4".
std::string CellName(std::string_view prefix, int x, int y) {
  return std::string(prefix) + std::to_string(x) + "x" + std::to_string(y);
}

GoalTarget CurrentGoal(const MapData* level) { return level ? level->target : GoalTarget::Score; }

struct MarkerPlace {
  engine::Vec3 position;
  // Degrees about z; NaN keeps the template's rotation.
  float angle;
};

// NaN compares unequal even to itself, so users of this value must test it with std::isnan and not
// with ==.
constexpr float KEEP = NAN;

// By drop direction Down, Right, Left, Up (the enumeration's order).
constexpr MarkerPlace END_MARKER[4] = {{{0, -48, 0}, KEEP}, {{48, 0, 0}, 90}, {{-48, 0, 0}, -90}, {{0, 48, 0}, 180}};
// The mirror image of END_MARKER: in a cell that drops down, the start marker sits 48 above the
// centre and the end marker 48 below it.
constexpr MarkerPlace START_MARKER[4] = {{{0, 48, 0}, KEEP}, {{-48, 0, 0}, 90}, {{48, 0, 0}, -90}, {{0, -48, 0}, 180}};

// Departure and arrival portal angles by rail image code 1-16.
constexpr std::pair<float, float> PORTAL_ANGLES[17] = {
    {0, 0},    {270, 90}, {90, 270}, {180, 0},  {0, 180},  {270, 180}, {180, 90}, {90, 0},  {0, 270},
    {180, 270}, {270, 0}, {0, 90},   {90, 180}, {270, 90}, {90, 270},  {180, 0},  {0, 180},
};

// Returns null when the content has no such template, so callers must test the result. The local
// position is set after the parent, so that it counts from the parent's centre.
engine::Entity* MakeChildItem(std::string_view name, engine::Transform& parent, engine::Vec3 local) {
  engine::Entity* e = ContentAssistant::GetItem(name);
  if (!e) return nullptr;
  e->SetName(std::string(name));
  e->GetTransform().SetParent(&parent, false);
  e->GetTransform().SetLocalPosition(local);
  return e;
}

// Reads the angles back first, so the x and y rotation of the template survive.
void TurnZ(engine::Transform& t, float degrees) {
  engine::Vec3 euler = t.LocalEuler();
  euler.z = degrees;
  t.SetLocalEuler(euler);
}

}  // namespace

// Returns pooled pieces under `t` to their pools; they are unhooked from the tree first, since
// the group's destruction would otherwise take them along before the pools park them.
void BoardManager::ReturnPooledPieces(engine::Transform& t) {
  // Runs backwards because unhooking a child shortens the list; going forwards would skip the
  // neighbour that moves into its place. A pooled piece goes back with whatever hangs below it,
  // and only other nodes are searched further.
  for (int i = t.ChildCount() - 1; i >= 0; --i) {
    engine::Transform* child = t.GetChild(i);
    engine::Entity& e = child->GetEntity();
    if (OwningPool(e)) {
      child->SetParent(nullptr, true);
      ReturnToOwnPool(e);
    } else {
      ReturnPooledPieces(*child);
    }
  }
}

BoardManager::BoardManager() {
  static constexpr const char* OUTLINE_NAMES[18] = {
      "LT", "RoundLT", "RT", "RoundRT", "LB", "RoundLB", "RB", "RoundRB", "HT",
      "HB", "VL",      "VR", "LT_RB",   "RT_LB", "LT_Edge", "RT_Edge", "LB_Edge", "RB_Edge"};
  // The loop is bounded by the destination array, so PrefabBoardOutlines must not grow beyond the
  // 18 names listed above.
  for (std::size_t i = 0; i < PrefabBoardOutlines.size(); ++i) {
    PrefabBoardOutlines[i] = std::string("BoardOutline_") + OUTLINE_NAMES[i];
  }
}

void BoardManager::OnCreate() {
  main = this;
  dragLineRotationVector45_1 = {slotoffset, slotoffset, 0};
  dragLineRotationVector45_2 = {-slotoffset, -slotoffset, 0};
  dragLineRotationVectorM45_1 = {-slotoffset, slotoffset, 0};
  dragLineRotationVectorM45_2 = {slotoffset, -slotoffset, 0};
  RegisterBoardTemplates();
  // A list that already holds sprites is kept.
  if (SpritesSlotBackground.empty()) {
    SpritesSlotBackground = {engine::ArtCatalog::Get().Sprite("board_slot_0"),
                             engine::ArtCatalog::Get().Sprite("board_slot_1")};
  }
}

void BoardManager::OnDestroy() {
  // Another manager may have taken over `main` in the meantime; its entry must not be wiped by the
  // old one's end.
  if (main.Get() == this) main = nullptr;
}

void BoardManager::StartBoard() {
  // Index 0 also makes CreateBoard reset the whole of GameMain and not only its board state.
  CurrentMapIndex = 0;
  CreateBoard();
}

void BoardManager::DestroySlotGroup() {
  if (engine::Entity* group = slotGroup.Get()) {
    // The old chips leave their holders first: their pool resets must not write into the chip
    // grid of the board that is built next in this frame.
    for (auto& [key, ref] : slots) {
      Slot* s = ref.Get();
      SlotForChip* holder = s ? s->slotForChip.Get() : nullptr;
      if (!holder) continue;
      // The link is cut from both ends: the chip forgets its slot here and the holder forgets the
      // chip on the next line.
      if (Chip* c = holder->GetChip()) c->parentSlot = nullptr;
      holder->chip = nullptr;
      MatchAnalysisChanges::Bump();
    }
    // Has to precede the switch-off and destruction of the group, while the pooled pieces can
    // still be taken out of its tree.
    ReturnPooledPieces(group->GetTransform());
    for (const char* pool : {"GameEffect", "Blocks"}) {
      // Also reaches pieces of these two pools that do not hang under the group. A pool that does
      // not exist yet is passed over.
      if (engine::Pool* p = engine::PoolManager::Instance().Find(pool)) p->DespawnAll();
    }
    // Destruction happens at the end of the frame; switched off now, the old slots' generators,
    // routines and delayed calls cannot reach the board built next in this frame.
    group->SetActive(false);
    engine::Object::Destroy(group);
  }
  // Outside the condition, so the cell indexes end up empty even when there was no group.
  slotGroup = nullptr;
  ClearSlots();
}

// CreateBoard calls this before every build, including the first, so each step has to cope with
// there being no board.
void BoardManager::RemoveBoard() {
  if (GameMain* gm = GameMain::main.Get()) gm->isGameEnd = true;
  RemoveTutorialOutlineEffect();
  listRailStartSlot.clear();
  DestroySlotGroup();
  if (engine::Entity* figures = rescueGingerManGroup.Get()) engine::Object::Destroy(figures);
  rescueGingerManGroup = nullptr;
}

// Rebuilds everything for CurrentMapIndex, which the caller sets beforehand. The teardown comes
// before the level is looked up, so without a level the result is an empty board and not the old
// one.
void BoardManager::CreateBoard() {
  RemoveBoard();
  level_ = MapData::main;
  if (!level_) {
    boardData = nullptr;
    return;
  }
  boardData = &level_->CurrentMapBoardData();
  // Prepares the map data before any stage reads it; the generators below work on the prepared
  // arrays.
  boardData->InitForGamePlay(level_.get());
  GameMain::ResetBoard();
  // Later sub-maps of the same level reset only the board state, so what GameMain keeps for the
  // whole level carries over.
  if (CurrentMapIndex == 0) GameMain::Reset();

  // The order matters. Blocks need their cells, and yarn fills only cells that GenerateBlocks left
  // without a block. GenerateSlots may also change the map data that GenerateBlocks reads, by
  // turning holes into digging blanks.
  GenerateSlots();
  GenerateBlocks();
  SetYarnBlocks();
  RefreshTunnelWall();
  GenerateWalls();
  GenerateDropWalls();
  GenerateChips();
  GeneratePowerups();
  SetRailSlot();
  // These extras belong to one goal each. The gingerbread figures below depend on their own count
  // instead and can appear with any goal.
  switch (level_->target) {
    case GoalTarget::Lurivan:
      GenerateLurivanGate();
      break;
    case GoalTarget::Jelly:
      GenerateJelly();
      break;
    case GoalTarget::CollectCracker:
      GenerateMilkTileFirst();
      break;
    default:
      break;
  }
  if (level_->GetRescueGingerManCount() > 0) GenerateRescueGingerMan();
  if (level_->target == GoalTarget::Digging) {
    if (auto& mask = LevelLink::Get().initGameCameraMasking) mask(1);
  }
  DrawTutorialOutlineEffect();

  if (GameMain* gm = GameMain::main.Get()) {
    gm->SetEnabled(true);
    gm->eventCount += 1;
  }
}

// Gives the x for the slot group so that the occupied columns look centred. With 2 empty columns
// on the left and 1 on the right, the occupied part lies half a cell right of the centre, and the
// group moves half a cell left. With 3 and 0 it still moves only half a cell, which leaves one
// whole cell of offset. With 2 and 0 nothing moves. A board with no occupied column keeps the
// anchor.
float BoardManager::BalancedGroupX(float anchorX) const {
  const int w = boardData->width;
  const int h = boardData->height;
  const auto columnEmpty = [&](int x) {
    for (int y = 0; y < h; ++y) {
      if (boardData->GetSlot(x, y)) return false;
    }
    return true;
  };
  int left = 0;
  while (left < w && columnEmpty(left)) ++left;
  if (left == w) return anchorX;
  int right = 0;
  while (right < w && columnEmpty(w - 1 - right)) ++right;
  // The occupied columns' centre lies 34 * (left - right) from the group's centre; moving the
  // group half a cell toward the emptier side centres an odd difference of one on the anchor.
  // (An even difference keeps the cells on the display's grid.)
  if (std::abs(right - left) % 2 == 1) return anchorX + (right > left ? 1.0f : -1.0f) * slotoffset * 0.5f;
  return anchorX;
}

// Works in three passes: the generator tables are filled, then each cell is created and stored,
// then outlines are drawn and the slots initialized. Initialize comes last so that a slot finds
// all its neighbours through GetSlot.
void BoardManager::GenerateSlots() {
  MapBoardData& data = *boardData;
  const GoalTarget goal = CurrentGoal(level_.get());
  engine::Entity& group = engine::Entity::Create("Slots");
  slotGroup = &group;
  engine::Vec3 anchor{};
  if (auto& where = LevelLink::Get().boardPosition) anchor = where();
  // Measured before the digging holes are filled in below, so those columns still count as empty
  // here.
  anchor.x = BalancedGroupX(anchor.x);
  group.GetTransform().SetPosition(anchor);

  dicGeneratorDrop.Clear();
  // Stores addresses of entries inside the map data, not copies. They hold only as long as this
  // MapBoardData and its drop tables are left in place.
  for (auto& [pos, drop] : data.dicGeneratorDropBlock) dicGeneratorDrop[pos] = &drop;
  dicGeneratorSpecialDrop.Clear();
  for (auto& [pos, drop] : data.dicGeneratorSpecialDropBlock) dicGeneratorSpecialDrop[pos] = &drop;
  bringDownGenerator = MakeBoardGrid(false);
  ClearSlots();
  listCowBell.clear();

  // The index of the middle, as a float so that even sizes work: 9 columns give 4, and column 4
  // sits at x 0; 8 columns give 3.5, and columns 3 and 4 lie half a cell to either side.
  const float halfW = static_cast<float>(data.width - 1) / 2.0f;
  const float halfH = static_cast<float>(data.height - 1) / 2.0f;
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      // In a digging level a hole becomes a real cell with a blank block. Both are written into
      // the map data, which is how GenerateBlocks later comes to build the blank.
      if (goal == GoalTarget::Digging && !data.GetSlot(x, y)) {
        data.slots[x][y] = true;
        MatchAnalysisChanges::Bump();
        data.blocks[x][y] = IBlockType::DiggingBlank;
      }
      if (!data.GetSlot(x, y)) continue;
      const bool onRail = data.rail[x][y];
      engine::Entity* e = ContentAssistant::GetItem(onRail ? "SlotEmptyRail" : "SlotEmpty");
      Slot* slot = e ? e->GetComponent<Slot>() : nullptr;
      // Without a usable template the cell is left out, although the map data still calls it a
      // slot. Later stages must therefore test GetSlot and not rely on the data alone.
      if (!slot) {
        if (e) engine::Object::Destroy(e);
        continue;
      }
      e->SetName(CellName("Slot_", x, y));
      e->GetTransform().SetParent(&group.GetTransform(), false);
      e->GetTransform().SetLocalPosition(
          {-slotoffset * (halfW - static_cast<float>(x)), -slotoffset * (halfH - static_cast<float>(y)), 0});
      slot->x = x;
      slot->y = y;
      // Every cell lets chips through until a block standing on it says otherwise.
      slot->gravity = true;
      MatchAnalysisChanges::Bump();
      // Rail cells come from another template and get neither the checkerboard background nor rock
      // candy. The parity of x + y makes neighbouring cells differ.
      if (!onRail) {
        slot->SetSlotBackground((x + y) % 2);
        slot->GenerateRockCandy(data.rockCandyTile[x][y]);
      }
      slot->SetDropDirection(data.dropDirection[x][y]);
      slot->SetDropLock(data.dropLock[x][y]);

      const BoardPosition pos(x, y);
      // One generator is enough for a cell that appears in both tables.
      if (dicGeneratorDrop.Contains(pos) || dicGeneratorSpecialDrop.Contains(pos)) e->AddComponent<SlotGenerator>();
      // Find returns the place of a stored pointer, so both levels are tested before the entry is
      // used.
      if (MapDataGeneratorSpecialDrop** special = dicGeneratorSpecialDrop.Find(pos); special && *special) {
        // Weights come from the level text: summed wide over the positive ones and clamped, so
        // large or negative weights cannot overflow the total or shift the draw.
        (*special)->totalProb =
            static_cast<std::int32_t>(std::min<std::int64_t>((*special)->SumOfWeights(), INT32_MAX));
      }
      bringDownGenerator[x][y] = data.bringDownGenerator[x][y];
      // The value is the target's ID; zero or less means no teleport here.
      if (data.teleport[x][y] > 0) e->AddComponent<SlotTeleport>().targetID = data.teleport[x][y];

      // Used as an index into the four-entry marker tables, so a direction outside them is forced
      // into range.
      const int dir = std::clamp(static_cast<int>(slot->DropDir()), 0, 3);
      // Returns the marker or null, so the caller that keeps it can tell whether the content had
      // the template.
      const auto place = [&](std::string_view name, const MarkerPlace& at) {
        engine::Entity* marker = MakeChildItem(name, e->GetTransform(), at.position);
        if (marker && !std::isnan(at.angle)) TurnZ(marker->GetTransform(), at.angle);
        return marker;
      };
      if (goal == GoalTarget::BringDown && data.bringDownGoal[x][y]) {
        slot->bringDownEndSlot = true;
        place("BringDownEndInfo", END_MARKER[dir]);
      }
      if ((goal == GoalTarget::BringDown || goal == GoalTarget::CollectCracker) && bringDownGenerator[x][y]) {
        place("BringDownStartInfo", START_MARKER[dir]);
      }
      if (goal == GoalTarget::CollectCracker && data.bringDownGoal[x][y]) {
        slot->bringDownEndSlot = true;
        // Several goal cells may exist; the highest row among them is the one the milk has to
        // reach.
        if (GameMain* gm = GameMain::main.Get()) gm->targetOreoMilkHeight = std::max(gm->targetOreoMilkHeight, y);
        if (engine::Entity* bell = place("CowBell", {{0, 23, 0}, KEEP})) listCowBell.emplace_back(bell);
      }
      slot->isSafeObs = data.safeObsSlot[x][y];
      // Only from here on can GetSlot find the cell, so it is stored once its own fields are set.
      StoreSlot(SlotKey(x, y), slot);
    }
  }

  // Drawn after the loop, when all the cells an outline could border on exist.
  DrawBoardOutline();
  for (MapDataMovingSlot& moving : data.listMovingSlot) DrawMovingSlotOutlineEffect(moving);
  for (MapDataRotationSlot& rotation : data.listRotationSlot) DrawRotationSlotOutlineEffect(rotation);

  std::vector<Slot*> all;
  group.CollectInChildren(all, true);
  for (Slot* s : all) s->Initialize();
}

void BoardManager::GenerateBlocks() {
  // CompatibleCreateBlock appends to these lists and raises the friend count, so a rebuild must
  // start from empty ones or it would keep entries of the old board.
  listCrowBlock.clear();
  listCandyFactory.clear();
  listPastryBag.clear();
  listSlime.clear();
  listMilkCarton.clear();
  listNumberChocolate.clear();
  remainRescueFriendInBoard = 0;
  const MapBoardData& data = *boardData;
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      if (!data.GetSlot(x, y)) continue;
      CompatibleCreateBlock(x, y, data.blocks[x][y], data.param1[x][y], data.param2[x][y]);
    }
  }
  if (slotGroup) SlotGravity::Reshading();
}

// Creates the block for one cell: the type's number selects a template, then the piece is hung
// under the slot, entered in the list for its class and initialized. Types without a branch, cells
// without a slot and templates without a BlockInterface produce nothing. param1 and param2 matter
// only to pastry bags.
void BoardManager::CompatibleCreateBlock(int x, int y, IBlockType type, int param1, int param2) {
  Slot* slot = GetSlot(x, y);
  if (!slot || !boardData) return;
  const int t = static_cast<int>(type);
  std::string templateName;
  std::string prefix = "Block_";
  bool initFirst = false;
  const auto letter = [this](int colour) {
    // Colours outside 0 to 5 give an empty text and so a template name without a letter, instead
    // of reading past the table.
    return colour >= 0 && colour < 6 ? chipTypesSimple[static_cast<std::size_t>(colour)] : std::string();
  };
  if (type == IBlockType::ChocolateJail) {
    templateName = "ChocolateJail";
    prefix = "ChocolateJail_";
  } else if (t >= 3 && t <= 8) {
    templateName = "Eff_jam_" + letter(t - 3);
    prefix = "JamBottle_";
  } else if (t >= 9 && t <= 11) {
    // The codes run on from one level to the next: 9 is lv1, 10 is lv2 and 11 is lv3. The digging
    // ranges below subtract their own offset in the same way.
    templateName = "Obstacle_Crunky_lv" + std::to_string(t - 8);
  } else if (type == IBlockType::RescueFriend) {
    templateName = "Obstacle_gingerman_idle";
    prefix = "RescueFriend";
  } else if (type == IBlockType::Crow) {
    templateName = "Eff_Crow_idle";
  } else if (type == IBlockType::MagicalCrow) {
    templateName = "Eff_MC_idle";
  } else if (type == IBlockType::PastryBag) {
    templateName = "Obstacle_pastrybag_idle";
    prefix = "PastryBag_";
  } else if (t >= 21 && t <= 23) {
    templateName = "Obstacle_D_normal_lv" + std::to_string(t - 20);
  } else if (t >= 24 && t <= 26) {
    templateName = "Obstacle_D_normal_Candy_lv" + std::to_string(t - 23);
  } else if (t >= 27 && t <= 35) {
    // Nine codes, three levels for each of three bombs. For 31 the offset is 4: 4 / 3 + 1 gives
    // bomb 2 and 4 % 3 + 1 gives level 2, so the name ends in "b2_lv2".
    const int bomb = (t - 27) / 3 + 1;
    templateName = "Obstacle_D_Question_b" + std::to_string(bomb) + "_lv" + std::to_string((t - 27) % 3 + 1);
  } else if (type == IBlockType::GreenSlime) {
    templateName = "Obstacle_Slime_body_idle";
    prefix = "Slime_";
    // Such a block is initialized before the slot learns of it; the others are handed to the slot
    // first. See the branch at the end.
    initFirst = true;
  } else if (type == IBlockType::DiggingBlank) {
    templateName = "Obstacle_D_Blank";
    prefix = "DigBlank_";
  } else if (type == IBlockType::MilkCarton) {
    templateName = "Obstacle_MilkCarton";
    prefix = "MilkCorton_";
    initFirst = true;
  } else if (type == IBlockType::Pocket) {
    templateName = "Obstacle_Pocket";
    prefix = "Pocket_";
    initFirst = true;
  } else if (t >= 42 && t <= 50) {
    // Three groups of three levels: for 47 the offset is 5, which gives G2 and lv3.
    templateName = "Obstacle_D_normal_Treasure_G" + std::to_string((t - 42) / 3 + 1) + "_lv" +
                   std::to_string((t - 42) % 3 + 1);
  } else if (t >= 51 && t <= 68) {
    // Eighteen codes, three for each of six colours. For 58 the offset is 7: colour 2 here, and
    // the remainder 1 is passed to Initialize below.
    templateName = "Obstacle_Sprite_Drink_" + letter((t - 51) / 3);
    prefix = "SpriteDrink_";
    initFirst = true;
  } else if (t >= 69 && t <= 75) {
    templateName = "Obstacle_Number_Chocolate";
    prefix = "NumberChocolate_";
    initFirst = true;
  } else {
    // No block of its own: fruit boxes, mice, weeds, ribbons, slime children and yarn are made
    // elsewhere or not at all.
    return;
  }

  // A template the content lacks leaves the cell without its block rather than stopping the build
  // (and counts no friend that could never be rescued).
  if (!ContentAssistant::HasItem(templateName)) return;
  if (type == IBlockType::RescueFriend) remainRescueFriendInBoard += 1;
  engine::Entity* e = ContentAssistant::GetItem(templateName);
  if (!e) return;
  BlockInterface* b = e->GetComponent<BlockInterface>();
  // A template that is no block would otherwise stay in the scene without an owner.
  if (!b) {
    engine::Object::Destroy(e);
    return;
  }
  // Moved to the cell while still free; the parent is then set with the world position kept.
  e->GetTransform().SetPosition(slot->GetTransform().Position());
  e->SetName(CellName(prefix, x, y));
  e->GetTransform().SetParent(&slot->GetTransform(), true);
  if (t >= 21 && t <= 23) {
    e->SetActive(false);
    e->SetActive(true);
  }
  // Set before Initialize runs, so the block can already rely on it there.
  if (t >= 42 && t <= 50) b->blockType = type;

  // Each class is tested separately, and most blocks match none of them. The lists let other code
  // reach these pieces without searching the board.
  if (auto* factory = dynamic_cast<CandyFactory*>(b)) listCandyFactory.emplace_back(factory);
  if (auto* crow = dynamic_cast<Crow*>(b)) listCrowBlock.emplace_back(crow);
  if (auto* bag = dynamic_cast<PastryBag*>(b)) {
    // Both counts must be in place before Initialize is called further down.
    bag->makeTurnCount = param1;
    bag->makeChocolateCount = param2;
    listPastryBag.emplace_back(bag);
  }
  if (auto* slime = dynamic_cast<GreenSlimeParent*>(b)) listSlime.emplace_back(slime);
  if (auto* carton = dynamic_cast<MilkCarton*>(b)) listMilkCarton.emplace_back(carton);
  if (auto* chocolate = dynamic_cast<NumberChocolateBlock*>(b)) listNumberChocolate.emplace_back(chocolate);

  // Sprite drinks and number chocolates take arguments in Initialize, so they are finished here
  // and return before the general branch, which would initialize them a second time.
  if (auto* drink = dynamic_cast<SpriteDrink*>(b)) {
    drink->slot = slot;
    drink->Initialize((t - 51) / 3, (t - 51) % 3);
    slot->SetBlock(drink);
    return;
  }
  if (auto* chocolate = dynamic_cast<NumberChocolateBlock*>(b)) {
    chocolate->slot = slot;
    // The plain type draws a random colour from the board; the others carry theirs in the code, so
    // 70 is colour 0 and 73 is colour 3.
    const int colour = type == IBlockType::NumberChocolate ? boardData->GetRandomChip() : t - 70;
    chocolate->Initialize(colour, boardData->inOrder[x][y]);
    slot->SetBlock(chocolate);
    return;
  }
  if (initFirst) {
    b->slot = slot;
    b->Initialize();
    slot->SetBlock(b);
  } else {
    // Here the slot already holds the block when Initialize runs. Swapping the two branches would
    // change what Initialize sees in the slot.
    slot->SetBlock(b);
    b->slot = slot;
    b->Initialize();
  }
  if (type == IBlockType::DiggingBlank) {
    // A blank fills a hole of the digging board: it can be neither crushed nor controlled, and
    // walls on all four sides close it off.
    slot->canBeCrush = false;
    MatchAnalysisChanges::Bump();
    slot->canBeControl = false;
    for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) slot->SetWall(side);
  }
}

// Lays yarn between cloth buttons in two passes. The first creates the pieces along each straight
// run that joins two buttons; the second links neighbours, which needs all the pieces to exist.
// Each run is walked from both of its buttons, so every piece gets its strand and its link in both
// directions.
void BoardManager::SetYarnBlocks() {
  const MapBoardData& data = *boardData;
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      if (!data.GetSlot(x, y) || data.clothButton[x][y] <= 0 || !data.yarn[x][y]) continue;
      for (Side side : Utils::straightSides) {
        const int nx = x + Utils::SideOffsetX(side);
        const int ny = y + Utils::SideOffsetY(side);
        if (!data.InGrid(nx, ny) || !data.yarn[nx][ny]) continue;
        // The search starts on the neighbour, which is already one step away, hence the 1.
        const int distance = FindYarnPath(side, nx, ny, 1);
        if (distance != -1) CreateYarnAndClothButton(side, x, y, distance);
      }
    }
  }
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      if (!data.GetSlot(x, y) || data.clothButton[x][y] <= 0) continue;
      // A button that was joined to nothing in the first pass has no yarn piece, and neither has a
      // cell taken by another block; both are skipped.
      auto* yarn = dynamic_cast<Yarn*>(GetBlock(x, y));
      if (!yarn) continue;
      for (Side side : Utils::straightSides) {
        const int nx = x + Utils::SideOffsetX(side);
        const int ny = y + Utils::SideOffsetY(side);
        if (!data.InGrid(nx, ny)) continue;
        auto* next = dynamic_cast<Yarn*>(GetBlock(nx, ny));
        if (!next) continue;
        yarn->SetSideYarn(side, next);
        // A neighbour with a button of its own starts its own walk, so the chain is followed only
        // through plain yarn.
        if (next->clothButtonLevel <= 0) LinkYarns(next, side, nx, ny);
      }
    }
  }
}

// Counts the steps to the next button in a straight line, or returns -1 when the yarn breaks off
// or the board ends first. With buttons in columns 2 and 5 and yarn between, the call for column 3
// with distance 1 passes 4 and returns 3 at column 5. The starting cell must lie inside the grid.
int BoardManager::FindYarnPath(Side side, int x, int y, int distance) const {
  const MapBoardData& data = *boardData;
  while (true) {
    if (data.clothButton[x][y] > 0) return distance;
    x += Utils::SideOffsetX(side);
    y += Utils::SideOffsetY(side);
    if (!data.InGrid(x, y) || !data.yarn[x][y]) return -1;
    distance += 1;
  }
}

// Covers `distance` cells from the button on, which leaves out the far button: for columns 2 to 5
// it makes 2, 3 and 4. The walk from the other end makes 5 and adds its own strand to 4 and 3.
void BoardManager::CreateYarnAndClothButton(Side side, int x, int y, int distance) {
  const MapBoardData& data = *boardData;
  for (int i = 0; i < distance; ++i) {
    if (!data.InGrid(x, y)) return;
    Slot* slot = GetSlot(x, y);
    // A cell that already has a block keeps it. If that block is yarn from another run, it only
    // gains a strand below, which is how crossing runs share a piece.
    if (slot && !slot->GetBlock()) {
      engine::Entity* e = ContentAssistant::GetItem("Yarn", slot->GetTransform().Position());
      Yarn* yarn = e ? e->GetComponent<Yarn>() : nullptr;
      if (e && !yarn) engine::Object::Destroy(e);
      if (yarn) {
        e->GetTransform().SetLocalScale({1, 1, 1});
        e->SetName(CellName("Yarn_", x, y));
        e->GetTransform().SetParent(&slot->GetTransform(), true);
        slot->SetBlock(yarn);
        yarn->slot = slot;
        yarn->Initialize();
        // Cells between two buttons have level 0 and stay plain yarn.
        if (data.clothButton[x][y] > 0) yarn->CreateClothButton(data.clothButton[x][y]);
      }
    }
    if (auto* yarn = dynamic_cast<Yarn*>(slot ? slot->GetBlock() : nullptr)) yarn->CreateYarn(side);
    x += Utils::SideOffsetX(side);
    y += Utils::SideOffsetY(side);
  }
}

// Carries on from a piece the caller has already linked, given with its own position. It links one
// way only and stops after reaching a button, the board's edge or a block that is not yarn.
void BoardManager::LinkYarns(Yarn* curYarn, Side side, int x, int y) {
  const MapBoardData& data = *boardData;
  while (curYarn) {
    x += Utils::SideOffsetX(side);
    y += Utils::SideOffsetY(side);
    if (!data.InGrid(x, y)) return;
    auto* next = dynamic_cast<Yarn*>(GetBlock(x, y));
    if (!next) return;
    curYarn->SetSideYarn(side, next);
    if (next->clothButtonLevel > 0) return;
    curYarn = next;
  }
}

void BoardManager::GenerateWalls() {
  listWall.clear();
  const MapBoardData& data = *boardData;
  engine::Entity* group = slotGroup.Get();
  if (!group) return;
  // A wall belongs to the cell on its left or below it and sits on that cell's right or top edge,
  // half a cell from the centre. Without that cell no wall is made.
  const auto make = [&](int x, int y, bool horizontal) {
    Slot* slot = GetSlot(x, y);
    if (!slot) return;
    engine::Entity* e = ContentAssistant::GetItem("Wall");
    Wall* wall = e ? e->GetComponent<Wall>() : nullptr;
    if (!wall) {
      if (e) engine::Object::Destroy(e);
      return;
    }
    // One template serves both directions; the horizontal wall is the same piece turned.
    if (horizontal) e->GetTransform().SetEuler({0, 0, -90});
    e->SetName(CellName(horizontal ? "WallH_" : "WallV_", x, y));
    e->GetTransform().SetParent(&slot->GetTransform(), true);
    e->GetTransform().SetLocalPosition(horizontal ? engine::Vec3{0, slotoffset / 2, 0}
                                                  : engine::Vec3{slotoffset / 2, 0, 0});
    wall->x = x;
    wall->y = y;
    wall->h = horizontal;
    listWall.emplace_back(wall);
  };
  // A vertical wall stands between x and x + 1, so the last column has none. The horizontal walls
  // below leave out the top row for the same reason.
  for (int x = 0; x < data.width - 1; ++x) {
    for (int y = 0; y < data.height; ++y) {
      if (data.wallsV[x][y]) make(x, y, false);
    }
  }
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height - 1; ++y) {
      if (data.wallsH[x][y]) make(x, y, true);
    }
  }
  // Initialized together at the end, when every wall has its position and its x, y and h.
  std::vector<Wall*> walls;
  group->CollectInChildren(walls, true);
  for (Wall* w : walls) w->Initialize();
}

// Enters each drop wall on both cells it separates: the flag at (2, 3) in dropWallsH concerns (2,
// 3) and (2, 4), in dropWallsV (2, 3) and (3, 3). When either cell is absent, the flag is cleared
// in the map data as well, so data and live cells agree.
void BoardManager::GenerateDropWalls() {
  MapBoardData& data = *boardData;
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      if (data.dropWallsH[x][y]) {
        Slot* here = GetSlot(x, y);
        Slot* above = GetSlot(x, y + 1);
        if (!here || !above) {
          data.dropWallsH[x][y] = false;
        } else {
          above->SetDropWall(Side::Bottom);
          here->SetDropWall(Side::Top);
        }
      }
      if (data.dropWallsV[x][y]) {
        Slot* here = GetSlot(x, y);
        Slot* right = GetSlot(x + 1, y);
        if (!here || !right) {
          data.dropWallsV[x][y] = false;
        } else {
          right->SetDropWall(Side::Left);
          here->SetDropWall(Side::Right);
        }
      }
    }
  }
}

// Lets the map data settle its first chips, then makes a live chip for each entry that calls for
// one.
void BoardManager::GenerateChips() {
  MapBoardData& data = *boardData;
  data.FirstChipGeneration();
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      const int c = data.GetChip(x, y);
      if (c < 0 || c == 9 || c == 10 || !IsInvalidChipID(c)) continue;
      // A chip needs a holder to rest in; a cell without a live slot gets none.
      if (!GetSlot(x, y)) continue;
      // Goes by the block type in the map data and not by the live block. A cell whose block could
      // not be built therefore stays without a chip too, unless its type is one that includes a
      // chip.
      const IBlockType block = data.blocks[x][y];
      if (block != IBlockType::None && !MapData::IsBlockTypeIncludingChip(block)) continue;
      if (Chip* chip = GetNewSimpleChip(x, y, {0, 0, 0}, c)) chip->GetTransform().SetLocalPosition({0, 0, 0});
    }
  }
}

void BoardManager::GeneratePowerups() {
  const MapBoardData& data = *boardData;
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      // Zero or less means the cell starts without a power-up.
      if (!data.GetSlot(x, y) || data.powerUps[x][y] <= 0) continue;
      AddPowerup(x, y, static_cast<Powerup>(data.powerUps[x][y]), -1);
    }
  }
}

// Follows each rail from cell to cell, stores the successor in every slot that has one and marks
// jumps with a pair of portals. The cell a walk starts from goes into listRailStartSlot; on a
// closed rail that is simply the first one the scan meets.
void BoardManager::SetRailSlot() {
  listRailStartSlot.clear();
  const MapBoardData& data = *boardData;
  std::set<const Slot*> visited;
  // A random first colour. It advances by one after each jump, so successive pairs differ while
  // the two ends of a pair share a colour; the remainder by 6 keeps the index within the table.
  int k = engine::Random::Engine().Range(0, 6);
  const auto portal = [&](Slot& at, int code, bool departure) {
    const std::string name = "EffPotal" + chipTypesSimple[static_cast<std::size_t>(k % 6)];
    engine::Entity* e = MakeChildItem(name, at.GetTransform(), {0, 0, 0});
    // Codes outside 1 to 16 have no angles and leave the portal as its template has it. For code 1
    // a departure is turned to 270 degrees and an arrival to 90.
    if (e && code >= 1 && code <= 16) {
      const auto& angles = PORTAL_ANGLES[code];
      TurnZ(e->GetTransform(), departure ? angles.first : angles.second);
    }
  };
  for (int x = 0; x < data.width; ++x) {
    for (int y = 0; y < data.height; ++y) {
      if (!data.GetSlot(x, y) || !data.rail[x][y]) continue;
      Slot* s0 = GetSlot(x, y);
      if (!s0 || visited.count(s0)) continue;
      listRailStartSlot.emplace_back(s0);
      Slot* s = s0;
      // A rail text whose path runs into a loop elsewhere never comes back to s0, so any cell
      // seen before ends the walk.
      while (s && !visited.count(s)) {
        const BoardPosition* next = data.dicRailNextPosition.Find(BoardPosition(s->x, s->y));
        if (!next) {
          // The rail has an open end. Forgetting s0 lets a later walk that starts further up the
          // same rail pass through it instead of stopping just before it.
          visited.erase(s0);
          break;
        }
        visited.insert(s);
        s->isRailRoad = true;
        Slot* n = GetSlot(next->x, next->y);
        s->railNextSlot = n;
        // A step of two or more cells along either axis is a jump: (1, 1) to (2, 1) is plain rail,
        // (1, 1) to (4, 1) gets portals. Each end is turned by the image code of its own cell.
        if (std::abs(s->x - next->x) >= 2 || std::abs(s->y - next->y) >= 2) {
          portal(*s, data.InGrid(s->x, s->y) ? data.railImage[s->x][s->y] : 0, true);
          if (n) portal(*n, data.InGrid(n->x, n->y) ? data.railImage[n->x][n->y] : 0, false);
          k += 1;
        }
        s = n;
      }
    }
  }
}

// Places the entry gate and, except on the last sub-map, the exit gate with its arrow.
void BoardManager::GenerateLurivanGate() {
  MapBoardData& data = *boardData;
  // With 3 sub-maps this holds at index 2. There is no further board to lead to, so the exit is
  // removed from the map data.
  if (CurrentMapIndex + 1 == level_->SubMapCount()) {
    data.gateExitX = -1;
    data.gateExitY = -1;
  }
  if (data.gateEnterX == data.gateExitX && data.gateEnterY == data.gateExitY) return;
  // Moves a gate from the centre of its cell out over the board's edge and turns it to face that
  // side. The first matching edge decides, so a gate in the corner (0, 0) counts as bottom.
  // GetGateDirection tests in the same order, and the two must stay in step.
  const auto place = [&](engine::Entity& gate, int x, int y) {
    if (!GetSlot(x, y)) return;
    gate.GetTransform().SetParent(&slotGroup->GetTransform(), true);
    engine::Vec3 offset{};
    float angle = 0;
    if (y == 0) {
      offset = {0, -arrowOffset, 0};
      angle = 180;
    } else if (y == data.height - 1) {
      offset = {0, arrowOffset, 0};
    } else if (x == 0) {
      offset = {-arrowOffset, 0, 0};
      angle = 90;
    } else if (x == data.width - 1) {
      offset = {arrowOffset, 0, 0};
      angle = -90;
    }
    const engine::Vec3 cell = GetSlotPosition(x, y);
    gate.GetTransform().SetPosition({cell.x + offset.x, cell.y + offset.y, cell.z + offset.z});
    gate.GetTransform().SetEuler({0, 0, angle});
    StartEffectLurivanGateFillMilk(true);
  };
  if (engine::Entity* old = objLurivanGateEnter.Get()) engine::Object::Destroy(old);
  objLurivanGateEnter = ContentAssistant::GetItem("LurivanGate", GetSlotPosition(data.gateEnterX, data.gateEnterY));
  if (engine::Entity* gate = objLurivanGateEnter.Get()) place(*gate, data.gateEnterX, data.gateEnterY);
  // One coordinate of -1 is enough to mean that there is no exit.
  if (data.gateExitX == -1 || data.gateExitY == -1) return;
  if (engine::Entity* old = objLurivanGateExit.Get()) engine::Object::Destroy(old);
  if (engine::Entity* old = objLurivanGateExitArrow.Get()) engine::Object::Destroy(old);
  objLurivanGateExit = ContentAssistant::GetItem("LurivanGate", GetSlotPosition(data.gateExitX, data.gateExitY));
  engine::Entity* exitGate = objLurivanGateExit.Get();
  if (!exitGate) return;
  // Hung on the gate before the gate is placed, so it is moved and turned along with it; its 180
  // degrees are relative to the gate.
  if (engine::Entity* arrow = MakeChildItem("Eff_straw_arrow2", exitGate->GetTransform(), {0, 0, 0})) {
    TurnZ(arrow->GetTransform(), 180);
    objLurivanGateExitArrow = arrow;
  }
  place(*exitGate, data.gateExitX, data.gateExitY);
}

void BoardManager::GenerateJelly() {
  // Shared by all slots, so it must be cleared before a new board lays its jelly.
  Slot::isFirstJellyComplete = false;
  for (auto& [key, ref] : slots) {
    if (Slot* s = ref.Get()) s->GenerateJellyLayer();
  }
}

// Fills the cells that begin with milk and records the highest such row as the current height, the
// counterpart of the target height found in GenerateSlots.
void BoardManager::GenerateMilkTileFirst() {
  GameMain* gm = GameMain::main.Get();
  if (gm) gm->curOreoMilkHeight = 0;
  for (auto& [key, ref] : slots) {
    Slot* s = ref.Get();
    if (!s || !boardData->InGrid(s->x, s->y) || !boardData->milkTile[s->x][s->y]) continue;
    if (gm) gm->curOreoMilkHeight = std::max(gm->curOreoMilkHeight, s->y);
    s->FillMilkTile();
  }
}

void BoardManager::GenerateRescueGingerMan() {
  for (auto& [key, ref] : ObjRescueGingerMan) {
    if (engine::Entity* e = ref.Get()) engine::Object::Destroy(e);
  }
  ObjRescueGingerMan.clear();
  MapBoardData& data = *boardData;
  // The anchors are collected before any footprint is written. Footprints go into the same array,
  // so writing during the scan would make their cells look like further anchors.
  std::vector<BoardPosition> anchors;
  for (int y = 0; y < data.height; ++y) {
    for (int x = 0; x < data.width; ++x) {
      if (data.rescueGinerManSize[x][y] != RescueGingerManSize::Null) anchors.emplace_back(x, y);
    }
  }
  for (const BoardPosition& a : anchors) {
    const RescueGingerManSize size = data.rescueGinerManSize[a.x][a.y];
    const int w = Utils::GetRescueGingerManSizeWidth(size);
    const int h = Utils::GetRescueGingerManSizeHeight(size);
    for (int i = 0; i < w; ++i) {
      for (int k = 0; k < h; ++k) {
        // A footprint that reaches past the board's edge is written only where it lies inside.
        if (!data.InGrid(a.x + i, a.y - k)) continue;
        // The anchor is the top left cell and the figure reaches right and down. With w 2 and h 4
        // at (3, 5) it covers columns 3 to 4 and rows 5 to 2.
        data.rescueGinerManSize[a.x + i][a.y - k] = size;
        MatchAnalysisChanges::Bump();
        // The cell's offset within the figure, from which the anchor can be found again: x minus
        // this, and y plus the value on the next line.
        data.rescueGingerManSubPosX[a.x + i][a.y - k] = i;
        data.rescueGingerManSubPosY[a.x + i][a.y - k] = k;
      }
    }
    std::string templateName;
    // Both orientations of a size share one template; the lying one is turned below.
    switch (size) {
      case RescueGingerManSize::Size1x2:
      case RescueGingerManSize::Size2x1:
        templateName = "Eff_Saveginger_21";
        break;
      case RescueGingerManSize::Size2x4:
      case RescueGingerManSize::Size4x2:
        templateName = "Eff_Saveginger_42";
        break;
      case RescueGingerManSize::Size3x6:
      case RescueGingerManSize::Size6x3:
        templateName = "Eff_Saveginger_63";
        break;
      case RescueGingerManSize::Size4x8:
      case RescueGingerManSize::Size8x4:
        templateName = "Eff_Saveginger_84";
        break;
      default:
        break;
    }
    engine::Entity* figure = templateName.empty() ? nullptr : ContentAssistant::GetItem(templateName);
    if (!figure) continue;
    figure->SetName(std::to_string(a.x) + "x" + std::to_string(a.y));
    // Created with the first figure, so a board whose figures all lack a template has no such
    // group. As a child of the slot group it moves with the board.
    if (!rescueGingerManGroup && slotGroup) {
      engine::Entity& group = engine::Entity::Create("RescueGingerMan", &slotGroup->GetTransform());
      group.GetTransform().SetLocalPosition({0, 0, 0});
      rescueGingerManGroup = &group;
    }
    if (engine::Entity* group = rescueGingerManGroup.Get()) figure->GetTransform().SetParent(&group->GetTransform(), true);
    const engine::Vec3 anchor = GetSlotPosition(a.x, a.y);
    const float half = slotoffset / 2;
    // Shifts from the anchor's centre to the centre of the footprint. For w 2 and h 4 that is half
    // a cell right and one and a half cells down.
    figure->GetTransform().SetPosition(
        {anchor.x + half * static_cast<float>(w - 1), anchor.y - half * static_cast<float>(h - 1), anchor.z});
    if (h < w) figure->GetTransform().SetEuler({0, 0, 90});
    // The key has the same form as the entity's name, for example "3x5" for the anchor (3, 5).
    ObjRescueGingerMan[std::to_string(a.x) + "x" + std::to_string(a.y)] = figure;
  }
}

// The one place where a cell enters both indexes. The map takes any key, while slotGrid_ holds
// only keys within its size; writing to just one would let lookups disagree. An existing entry
// under the key is replaced.
void BoardManager::StoreSlot(int key, Slot* slot) {
  engine::Ref<Slot>& stored = slots[key];
  stored = slot;
  MatchAnalysisChanges::Bump();
  if (key >= 0 && static_cast<std::size_t>(key) < slotGrid_.size()) slotGrid_[static_cast<std::size_t>(key)] = stored;
}

void BoardManager::EraseSlot(int key) {
  slots.erase(key);
  MatchAnalysisChanges::Bump();
  // The grid keeps its size, so the entry is emptied and not removed.
  if (key >= 0 && static_cast<std::size_t>(key) < slotGrid_.size()) slotGrid_[static_cast<std::size_t>(key)] = {};
}

void BoardManager::ClearSlots() {
  slots.clear();
  MatchAnalysisChanges::Bump();
  // Needed along with clearing the map; otherwise the grid would still lead to cells of the board
  // just taken down.
  slotGrid_.fill({});
}

BlockInterface* BoardManager::GetBlock(int x, int y) const {
  Slot* s = GetSlot(x, y);
  return s ? s->GetBlock() : nullptr;
}

// Computes the world position from the coordinates with the formula GenerateSlots uses, plus the
// group's origin, so it works for cells that have no slot. On 9 columns, x 6 lies two cells right
// of the origin. Without board data it uses the manager's own width and height. A change to either
// formula must be made in both.
engine::Vec3 BoardManager::GetSlotPosition(int x, int y) {
  const int w = boardData ? boardData->width : width;
  const int h = boardData ? boardData->height : height;
  engine::Vec3 origin{};
  if (engine::Entity* group = slotGroup.Get()) origin = group->GetTransform().Position();
  retPosition = {origin.x - slotoffset * (static_cast<float>(w - 1) / 2.0f - static_cast<float>(x)),
                 origin.y - slotoffset * (static_cast<float>(h - 1) / 2.0f - static_cast<float>(y)), origin.z};
  return retPosition;
}

// True for coordinates inside the board, false outside it or when no board data is set.
bool BoardManager::IsInvalidCoordi(int x, int y) const { return boardData && boardData->InGrid(x, y); }

// Rows are tested before columns, so corners count as bottom or top. Whatever touches none of the
// first three edges is reported as Right.
Side BoardManager::GetGateDirection(int gateX, int gateY) const {
  const int h = boardData ? boardData->height : height;
  if (gateY == 0) return Side::Bottom;
  if (gateY == h - 1) return Side::Top;
  if (gateX == 0) return Side::Left;
  return Side::Right;
}

}  // namespace game
