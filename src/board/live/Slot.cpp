/*
 * Keeps one cell's live state in step with the board data and with those who cache it. Chip and
 * block changes are written through to the board's grids, and changes of links or block move
 * counters that gravity and idle generators compare. Initialize has to run before walls are set,
 * because it fills the links and clears the straight masks that SetWall then edits. Jelly and milk
 * set their state and effects going first, and routines on the slot show the finished layer later.
 */
#include "board/live/Slot.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "board/model/CollectBlockType.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/blocks/RockCandy.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

// The running board's own data comes first; the map's current data stands in while there is no
// board or it has none yet. The result can be null, so callers test it.
MapBoardData* CurrentBoardData() {
  BoardManager* bm = BoardManager::main.Get();
  if (bm && bm->boardData) return bm->boardData;
  return MapData::main ? &MapData::main->CurrentMapBoardData() : nullptr;
}

GoalTarget CurrentGoal() { return MapData::main ? MapData::main->target : GoalTarget::Score; }

void WriteChipGrid(int x, int y, int value) {
  MapBoardData* data = CurrentBoardData();
  if (data && data->InGrid(x, y)) data->chips[x][y] = value;
}

// The renderer is switched by its enabled flag but the first child by its whole entity, so both
// have to change together here; further children are left alone.
void ShowRenderer(engine::SpriteRenderer* r, bool show) {
  if (!r) return;
  r->SetEnabled(show);
  engine::Transform& t = r->GetTransform();
  if (t.ChildCount() > 0) t.GetChild(0)->GetEntity().SetActive(show);
}

// A layer copy under the slot at local zero, hidden; its renderer (on it or its children).
engine::SpriteRenderer* MakeLayer(engine::Transform& parent, std::string_view name) {
  engine::Entity* e = ContentAssistant::GetItem(name);
  if (!e) return nullptr;
  e->GetTransform().SetParent(&parent, false);
  e->GetTransform().SetLocalPosition({0, 0, 0});
  auto* r = e->GetComponentInChildren<engine::SpriteRenderer>(true);
  if (r) r->SetEnabled(false);
  return r;
}

void PlayCap(SFXIndex index) {
  if (auto& play = PlayHooks::Get().playCap) play(index);
}

// The level's own camera, never the first one made: that is the popup layer's, made with the
// interface before any scene, and a depth put on it would leave every later popup under the board.
void SetMainCameraDepth(float depth) {
  if (auto* cam = engine::Camera::Main()) cam->depth = depth;
}

// The turn of a milk effect about z, counted from 0 at the bottom: right 90, top 180, left -90. A
// diagonal takes the angle of the straight side just before it in that turn, so TopRight gives 90
// like Right and TopLeft 180 like Top.
float StraightAngle(Side side) {
  switch (side) {
    case Side::Top:
      return 180;
    case Side::Bottom:
      return 0;
    case Side::Right:
      return 90;
    case Side::Left:
      return -90;
    case Side::TopRight:
      return 90;
    case Side::TopLeft:
      return 180;
    case Side::BottomRight:
      return 0;
    case Side::BottomLeft:
      return -90;
    default:
      return 0;
  }
}

}  // namespace

void Slot::OnCreate() {
  slotForChip = GetComponent<SlotForChip>();
  MatchAnalysisChanges::Bump();
  NoteLinksChanged();
  slotGravity = GetComponent<SlotGravity>();
  SlotSpriteRenderer = GetComponent<engine::SpriteRenderer>();
}

// Needs x and y set and the board present, since neighbours are looked up by them. It takes effect
// once; later calls return at the first line and leave links and walls alone.
void Slot::Initialize() {
  if (initialized) return;
  BoardManager* bm = BoardManager::main.Get();
  for (Side side : Utils::allSides) nearSlot[side] = bm ? bm->GetNearSlot(x, y, side) : nullptr;
  MatchAnalysisChanges::Bump();
  // Neighbours are what gravity hands chips to; it keeps them while the link counter stands.
  NoteLinksChanged();
  // This wipes the straight sides, so a wall set before this point would be lost.
  for (Side side : Utils::straightSides) {
    wallMask[side] = false;
    dropWallMask[side] = false;
  }
  const GoalTarget goal = CurrentGoal();
  if (goal == GoalTarget::Lurivan || goal == GoalTarget::CollectCracker) {
    MilkLayer = MakeLayer(GetTransform(), "MilkLayer");
    // MakeLayer turned off just the renderer; this also switches off its first child.
    ShowMilkLayer(false);
  }
  isPausingGravity = false;
  initialized = true;
}

void Slot::SetPositionByGrid() {
  if (BoardManager* bm = BoardManager::main.Get()) GetTransform().SetPosition(bm->GetSlotPosition(x, y));
}

// Moves the cell one row on and places it where the board puts that row. Links and grids are not
// rewritten.
void Slot::Dig() {
  y += 1;
  SetPositionByGrid();
}

// Changes the row number alone; the transform stays where it is until SetPositionByGrid is called.
void Slot::MoveGrid() { y += 1; }

void Slot::SetSlotBackground(int index) {
  BoardManager* bm = BoardManager::main.Get();
  auto* r = SlotSpriteRenderer.Get();
  if (!bm || !r || index < 0 || index >= static_cast<int>(bm->SpritesSlotBackground.size())) return;
  r->sprite = bm->SpritesSlotBackground[static_cast<std::size_t>(index)];
}

void Slot::SetRailImage(int /*index*/) {}

BlockInterface* Slot::GetBlock() const { return block.Get(); }

// Without a holder nothing changes, not even the grid, so the two cannot part.
void Slot::SetChip(Chip* c) {
  SlotForChip* holder = slotForChip.Get();
  if (!holder) return;
  if (c) {
    // The holder writes the same grid cell again and its value stands: a bring-down chip ends up
    // as 2 there, whatever its id.
    WriteChipGrid(x, y, c->id);
    holder->SetChip(c);
  } else {
    WriteChipGrid(x, y, -1);
    // The chip keeps its parentSlot. That does no harm to a refilled holder, as
    // SlotForChip::SetChip empties an old holder just when it still holds that same chip.
    holder->chip = nullptr;
    MatchAnalysisChanges::BumpSlot(this);
  }
}

void Slot::SetBlock(BlockInterface* b) {
  MapBoardData* data = CurrentBoardData();
  if (b) {
    b->GetTransform().SetParent(&GetTransform(), true);
    if (data && data->InGrid(x, y)) data->blocks[x][y] = b->blockType;
  } else if (data && data->InGrid(x, y)) {
    data->blocks[x][y] = IBlockType::None;
  }
  // A block that stood here before is merely let go: it is not detached from the slot's transform
  // here.
  block = b;
  // An idle generator sleeps on its cell's block.
  RestChanges::Note();
}

Slot* Slot::GetNearSlotDropHead() const {
  // A straight neighbour whose own drop direction points into this cell.
  const struct {
    Side side;
    DropDirection into;
  } feeds[] = {{Side::Top, DropDirection::Down},
               {Side::Bottom, DropDirection::Up},
               {Side::Right, DropDirection::Left},
               {Side::Left, DropDirection::Right}};
  // The order decides when two neighbours feed this cell: with the upper one dropping Down and the
  // right one dropping Left, the upper one is returned. Neighbours cut off by SetWall have no link
  // and are passed over.
  for (const auto& f : feeds) {
    Slot* s = Item(f.side);
    if (s && s->dropDirection == f.into) return s;
  }
  return nullptr;
}

// Looks at the side this cell drops towards, so the answer turns with the drop direction: a cell
// dropping Right asks about its right side. A side with no entry counts as open.
bool Slot::IsExistDropWall() const {
  auto it = dropWallMask.find(DropSide(DOWN));
  return it != dropWallMask.end() && it->second;
}

bool Slot::GetChipShadow() const {
  // Each cell drops into exactly one other, so a walk upstream that meets a cell twice has come
  // back to s0 first: the loop check against s0 ends every walk.
  Slot* s0 = GetNearSlotDropHead();
  for (Slot* s = s0; s;) {
    // Tested before the chip: a chip in a cell without gravity, or with gravity paused, cannot
    // come down, so it casts no shadow and hides whatever is further upstream.
    if (!s->gravity || s->isPausingGravity) return false;
    if (s->GetChip()) return true;
    s = s->GetNearSlotDropHead();
    // A closed ring without a chip still counts as shadowed; a stream that simply runs out gives
    // false.
    if (s == s0) return true;
  }
  return false;
}

void Slot::SetWall(Side side) {
  wallMask[side] = true;
  // The neighbour has to be reached before this cell's own link is cleared; in the other order
  // Item would give null and the neighbour would keep its link back here. Its own wallMask is not
  // touched.
  if (Slot* n = Item(side)) n->nearSlot[Utils::MirrorSide(side)] = nullptr;
  nearSlot[side] = nullptr;
  MatchAnalysisChanges::Bump();
  NoteLinksChanged();
}

// Gravity keeps raw pointers to a resting cell's neighbours and their holders.
void Slot::OnDestroy() { NoteLinksChanged(); }

// Unlike SetWall, this leaves the neighbour links in place.
void Slot::SetDropWall(Side side) { dropWallMask[side] = true; }

// A positive time ends by itself; zero or less lasts until ResumeGravity or a later timed pause.
// The earlier routine must be stopped first: with 2 seconds asked for and 3 more asked for half a
// second later, the old timer would otherwise end the pause after 1.5 of those 3 seconds.
void Slot::PauseGravity(float time) {
  StopRoutine(pauseGravityRoutine_);
  pauseGravityRoutine_ = {};
  isPausingGravity = true;
  if (time > 0) {
    isInfinityPauseGravity = false;
    pauseGravityRoutine_ = StartRoutine(WaitPauseGravity(time));
  } else {
    isInfinityPauseGravity = true;
  }
}

engine::Routine Slot::WaitPauseGravity(float time) {
  if (time > 0) co_await engine::Seconds{time};
  // Read after the wait, so a pause that has become endless meanwhile is left standing.
  if (!isInfinityPauseGravity) isPausingGravity = false;
}

void Slot::ResumeGravity() {
  StopRoutine(pauseGravityRoutine_);
  pauseGravityRoutine_ = {};
  isPausingGravity = false;
  isInfinityPauseGravity = false;
}

void Slot::GenerateJellyLayer() { JellyLayer = MakeLayer(GetTransform(), "JellyLayer"); }

void Slot::PaintJelly(bool decreaseCollect) {
  if (isRailRoad || IsPaintedJelly || CurrentGoal() != GoalTarget::Jelly) return;
  // Set at once, though the layer appears only after delayPaintJellyTime: a second call in between
  // must not count the same jelly twice.
  IsPaintedJelly = true;
  GameMain* gm = GameMain::main.Get();
  // Painted jelly counts where it lands, so its reserve goes down with it as rock candy's does:
  // otherwise the reserve never empties, the board input stays open after the goal is met and a
  // quick player spends the level's remaining moves before the win is seen.
  if (decreaseCollect && gm) gm->DecreaseCollect(CollectBlockType::Jelly, true);
  if (engine::Entity* eff = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JellyLayerMake)) {
    std::vector<engine::SpriteRenderer*> renderers;
    eff->CollectInChildren(renderers, true);
    for (auto* r : renderers) r->sortingLayer = 0;  // "Default" is the first sorting layer
    eff->GetTransform().SetParent(&GetTransform(), false);
    eff->GetTransform().SetLocalPosition({0, 0, 0});
    eff->GetTransform().SetLocalScale({1, 1, 1});
    // The effect goes back after the same delay that delayPaintJelly waits, so the layer takes its
    // place as it leaves.
    ReturnToOwnPool(*eff, delayPaintJellyTime);
  }
  PlayCap(SFXIndex::JellyMake);
  StartRoutine(delayPaintJelly());
}

engine::Routine Slot::delayPaintJelly() {
  co_await engine::Seconds{delayPaintJellyTime};
  ShowRenderer(JellyLayer.Get(), true);
}

// Unlike PaintJelly, this leaves the goal's count alone and lets the jelly fly in from the goal
// icon.
void Slot::PaintJellyFirst() {
  if (isRailRoad || IsPaintedJelly || CurrentGoal() != GoalTarget::Jelly) return;
  IsPaintedJelly = true;
  StartRoutine(delayPaintJellyFirst());
}

engine::Routine Slot::delayPaintJellyFirst() {
  co_await engine::Seconds{1.0f};
  PlayCap(SFXIndex::JellyMake);
  // Raised for the flight so that cameras of lower depth do not cover the shot on its way from the
  // icon; put back to 0 at the end.
  SetMainCameraDepth(1);
  engine::Vec3 target = GetTransform().Position();
  if (BoardManager* bm = BoardManager::main.Get()) target = bm->GetSlotPosition(x, y);
  engine::Ref<engine::Entity> shoot = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamShootPurple);
  if (engine::Entity* e = shoot.Get()) {
    e->GetTransform().SetParent(&GetTransform(), true);
    // Remains the world origin when no hook supplies the icon's place.
    engine::Vec3 from{};
    if (auto& where = PlayHooks::Get().collectIconPosition) from = where(CollectBlockType::Jelly);
    e->GetTransform().SetPosition(from);
    engine::tw::Scale(e->GetTransform(), {1, 1, 1}, 0.74f).SetEase(engine::Ease::OutBack);
    const engine::Vec3 start = e->GetTransform().Position();
    const engine::Vec3 startScale{1, 1, 1}, middleScale{3, 3, 3}, endScale{1, 1, 1};
    float t = 0;
    while (t < 1) {
      // The handle is asked again each frame because the effect may go away during a wait; the
      // flight then ends early and the layer is still shown.
      engine::Entity* fly = shoot.Get();
      if (!fly) break;
      const engine::Vec3 here = GetTransform().Position();
      // The bend lies over the cell, not midway from the start: with here and target both at (200,
      // 100) it is (200, 400), so the shot comes down onto the cell from above.
      const engine::Vec3 control{(here.x + target.x) * 0.5f, std::max(target.y, here.y) + 300.0f, 0};
      fly->GetTransform().SetPosition(Utils::Bezier(t, start, control, target));
      fly->GetTransform().SetLocalScale(Utils::Bezier(t, startScale, middleScale, endScale));
      // At a speed of 1 the flight takes one second, at 2 half a second.
      t += engine::Time::Delta() * jellyEffectSpeed;
      co_await engine::NextFrame{};
    }
    if (engine::Entity* done = shoot.Get()) ReturnToOwnPool(*done);
  }
  if (engine::Entity* spread = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::JamSpreadPurple)) {
    spread->GetTransform().SetPosition(target);
    ReturnToOwnPool(*spread, 1.9f);
  }
  PlayCap(SFXIndex::JamDrop);
  ShowRenderer(JellyLayer.Get(), true);
  SetMainCameraDepth(0);
  isFirstJellyComplete = true;
}

// Collects the sides milk newly flows in from, plays one effect for each and starts the fill.
// fillingSide remembers sides already used, so a repeated call does not play them again.
void Slot::FillMilk() {
  if (IsFilledSweet) return;
  std::vector<float> straightAngles;
  std::vector<float> diagonalAngles;
  bool diagonal = false;
  BoardManager* bm = BoardManager::main.Get();
  const MapBoardData* data = CurrentBoardData();
  // The entry cell is fed by the gate, which is no neighbour cell, so its side is added by hand.
  if (bm && data && x == data->gateEnterX && y == data->gateEnterY) {
    const Side gate = bm->GetGateDirection(x, y);
    if (std::find(fillingSide.begin(), fillingSide.end(), gate) == fillingSide.end()) {
      fillingSide.push_back(gate);
      straightAngles.push_back(StraightAngle(gate));
    }
  }
  for (Side side : Utils::allSides) {
    Slot* n = Item(side);
    // A neighbour feeds this cell only once its own fill has finished, two steps of 0.12 seconds
    // after it began.
    if (!n || std::find(fillingSide.begin(), fillingSide.end(), side) != fillingSide.end() || !n->IsFilledSweet) continue;
    if (!Utils::IsDiagonalSide(side)) {
      fillingSide.push_back(side);
      straightAngles.push_back(StraightAngle(side));
      continue;
    }
    if (!straightAngles.empty()) continue;
    Slot* vertical = Item(Utils::SideVertical(side));
    Slot* horizontal = Item(Utils::SideHorizontal(side));
    // A filled corner cell feeds this one only if a cell on the diagonal's vertical or horizontal
    // side has at least begun to fill.
    if ((vertical && vertical->isFillSweet) || (horizontal && horizontal->isFillSweet)) {
      fillingSide.push_back(side);
      diagonalAngles.push_back(StraightAngle(side));
      diagonal = true;
    }
  }
  ShowMilkLayer(false);
  // A straight side found after a diagonal one still wins: the diagonal angles are then dropped,
  // though their sides stay in fillingSide.
  const bool useDiagonal = diagonal && straightAngles.empty();
  const std::vector<float>& angles = useDiagonal ? diagonalAngles : straightAngles;
  const SpawnStringEffectType kind =
      useDiagonal ? SpawnStringEffectType::FillingSweetMilkDiagonal : SpawnStringEffectType::FillingSweetMilk;
  for (float angle : angles) {
    engine::Entity* eff = SpawnStringEffect::GetSpawnEffectObject(kind);
    if (!eff) continue;
    eff->GetTransform().SetPosition(GetTransform().Position());
    eff->GetTransform().SetEuler({0, 0, angle});
    ReturnToOwnPool(*eff, fillingMilkEffectTime);
    // Held by a routine of the slot rather than paired with a delayed lower: a slot taken down
    // mid-fill (or a level reset) cannot leave the count raised or lower a newer raise.
    if (GameMain* gm = GameMain::main.Get()) StartRoutine(InvokeBubbleEffectDespawn(gm->fillingMilkEffectCount.Hold()));
  }
  StartRoutine(FillingMilk());
  StartRoutine(waitNextFrameMilkFill());
}

engine::Routine Slot::InvokeBubbleEffectDespawn(engine::BusyCounter::Token effect) {
  co_await engine::Seconds{fillingMilkEffectTime};
  effect.Release();
}

// After 0.12 seconds continuous diagonal filling is allowed, and after 0.24 the cell counts as
// filled. The effect lasts about a second, so the layer appears beneath it while it still plays.
engine::Routine Slot::FillingMilk() {
  fillMilkFrameCount = 0;
  IsFilledSweet = false;
  co_await engine::Seconds{MILK_FILL_STEP_TIME};
  fillMilkFrameCount = 1;
  co_await engine::Seconds{MILK_FILL_STEP_TIME};
  if (auto* r = MilkLayer.Get()) {
    if (GameMain* gm = GameMain::main.Get(); gm && gm->SpriteFilledMilk) r->sprite = gm->SpriteFilledMilk;
  }
  ShowMilkLayer(true);
  IsFilledSweet = true;
  const MapBoardData* data = CurrentBoardData();
  // Milk reaching the exit cell sets off the gate's own effect.
  if (data && x == data->gateExitX && y == data->gateExitY) {
    if (BoardManager* bm = BoardManager::main.Get()) bm->StartEffectLurivanGateFillMilk(false);
  }
}

// The one-frame delay keeps cells handled in the same frame from taking this one as already begun
// and opening a diagonal through it.
engine::Routine Slot::waitNextFrameMilkFill() {
  co_await engine::NextFrame{};
  isFillSweet = true;
}

// Changes the picture alone: IsFilledSweet stays as it was, so neighbours do not take this cell as
// a source.
void Slot::FillMilkTile() { ShowMilkLayer(true); }

void Slot::ShowMilkLayer(bool show) { ShowRenderer(MilkLayer.Get(), show); }

// Index 0 makes no layer, and the enable and disable calls below then do nothing. A layer made
// here starts hidden.
void Slot::GenerateEmptyLayer() {
  switch (jellyModeTileTestLogicIndex) {
    case 1:
      EmptyLayer = MakeLayer(GetTransform(), "JellyLayer");
      break;
    case 2:
      EmptyLayer = MakeLayer(GetTransform(), "Obstacle_D_Blank");
      break;
    case 3:
      EmptyLayer = MakeLayer(GetTransform(), "Obstacle_pastrybag_tray");
      if (auto* r = EmptyLayer.Get()) {
        r->GetTransform().SetLocalScale({1.1f, 1.1f, 1.1f});
        r->sortingOrder = -150;
      }
      break;
    default:
      break;
  }
}

void Slot::EnableEmptyLayer() {
  if (auto* r = EmptyLayer.Get()) r->SetEnabled(true);
}

void Slot::DisableEmptyLayer() {
  if (auto* r = EmptyLayer.Get()) r->SetEnabled(false);
}

void Slot::GenerateRockCandy(int level) {
  engine::Entity* e = ContentAssistant::GetItem("RockCandy");
  if (!e) return;
  e->GetTransform().SetParent(&GetTransform(), false);
  e->GetTransform().SetLocalPosition({0, 0, 0});
  rockCandy = e->GetComponent<RockCandy>();
  if (RockCandy* rc = rockCandy.Get()) rc->Level(level);
}

void Slot::RockCandyCrush() {
  RockCandy* rc = rockCandy.Get();
  // The rescue check depends on Crush answering true; a missing candy or a false answer skips it.
  if (rc && rc->Crush()) {
    if (GameMain* gm = GameMain::main.Get()) gm->CheckRescueGingerMan(x, y);
  }
}

void Slot::RockCandyRemove() {
  if (RockCandy* rc = rockCandy.Get()) rc->Remove();
}

// The object may outlast its candy, so a level of 0 counts as none.
bool Slot::IsExistRockCandy() const {
  const RockCandy* rc = rockCandy.Get();
  return rc && rc->Level() > 0;
}

}  // namespace game
