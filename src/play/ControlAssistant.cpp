/*
 * Each frame the pointer state becomes a pick on the board, and the pick becomes a click, a swap,
 * a shake or a step of the fruit-box chain. OnUpdate runs the handler through `inputEvent`; the
 * pressed chip and the press point carry a gesture from one frame to the next. Pick overwrites the
 * shared `hit` even when it finds nothing, so a result must be used before the next pick. Clicks
 * and swaps both pass through CheckSwap, where the level's state decides whether they act. An open
 * fruit-box chain takes the pointer for itself until the button is let go.
 */
#include "play/ControlAssistant.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "data/util/Utils.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "pieces/blocks/FruitsBox.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/LevelLink.h"
#include "play/AnimationAssistant.h"
#include "play/GameMain.h"

namespace game {

namespace {

// The vector is not normalised. AngleBetween divides by both lengths, so only the direction
// counts.
engine::Vec2 Direction(Side side) {
  return {static_cast<float>(Utils::SideOffsetX(side)), static_cast<float>(Utils::SideOffsetY(side))};
}

// The unsigned angle between two vectors in degrees, 0 when either is zero.
double AngleBetween(engine::Vec2 a, engine::Vec2 b) {
  const double la = std::hypot(static_cast<double>(a.x), static_cast<double>(a.y));
  const double lb = std::hypot(static_cast<double>(b.x), static_cast<double>(b.y));
  if (la == 0.0 || lb == 0.0) return 0.0;
  double c = (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) / (la * lb);
  // Rounding can push the cosine just past 1, where acos gives NaN. A NaN fails each `>` test in
  // CheckSwap, so a side would be accepted whatever its angle.
  c = std::fmax(-1.0, std::fmin(1.0, c));
  return std::acos(c) * 180.0 / 3.14159265358979323846;
}

// A drag exactly on a diagonal lies at 45 degrees from both sides; rounding must not drop one.
constexpr double ANGLE_TOLERANCE = 1e-4;

// A chip between slots, or a holder without a slot, gives null just as a null chip does, so
// callers need one test only.
Slot* SlotOf(const Chip* c) {
  const SlotForChip* holder = c != nullptr ? c->parentSlot.Get() : nullptr;
  return holder != nullptr ? holder->slot.Get() : nullptr;
}

}  // namespace

void ControlAssistant::OnCreate() {
  main = this;
  inputEvent = [this] { DecktopUpdate2(); };
}

void ControlAssistant::OnDestroy() {
  if (main.Get() == this) main.Reset();
}

void ControlAssistant::OnUpdate() {
  // A time scale of zero stops both the input and the life of the remembered chip.
  if (engine::Time::Scale() == 0.0f) return;
  GameMain* gm = GameMain::main.Get();
  if (gm != nullptr && !gm->isGameResult && inputEvent) inputEvent();
  // Read again because the handler runs clicks and swaps in between, and the controller may be
  // gone afterwards.
  gm = GameMain::main.Get();
  if (firstTap && gm != nullptr && gm->isPlaying) waitingTimeAfterFirstTap += engine::Time::Delta();
  // The remembered chip lives about a second of play, also while its press is still held.
  if (waitingTimeAfterFirstTap > waitingLimitTime) {
    waitingTimeAfterFirstTap = 0.0f;
    firstTap = false;
    pressedChip.Reset();
  }
}

bool ControlAssistant::Pick(engine::Vec2 screen) {
  engine::Camera* camera = controlCamera.Get();
  if (camera == nullptr) camera = engine::Camera::Main();
  engine::Vec2 point = screen;
  if (camera != nullptr) {
    const engine::Vec3 world = camera->ScreenToWorld({screen.x, screen.y, 0});
    point = {world.x, world.y};
  }
  // A ray with no direction and no length tests the single point under the pointer.
  hit = engine::Physics2d::Raycast(point, {0, 0}, 0.0f);
  return hit.has_value() && hit->entity != nullptr;
}

// A collider may belong to the chip or to its slot. The chip is tried first, then the chip the
// slot holds, so a press on either finds the same piece. HitSlot does the reverse.
Chip* ControlAssistant::HitChip() const {
  if (!hit || hit->entity == nullptr) return nullptr;
  if (Chip* c = hit->entity->GetComponent<Chip>()) return c;
  const Slot* s = hit->entity->GetComponent<Slot>();
  return s != nullptr ? s->GetChip() : nullptr;
}

Slot* ControlAssistant::HitSlot() const {
  if (!hit || hit->entity == nullptr) return nullptr;
  if (Slot* s = hit->entity->GetComponent<Slot>()) return s;
  return SlotOf(hit->entity->GetComponent<Chip>());
}

void ControlAssistant::OnTimerAfterFirstTap() {
  if (pressedChip.Get() == nullptr) return;
  firstTap = true;
  waitingTimeAfterFirstTap = 0.0f;
}

void ControlAssistant::DecktopUpdate2() {
  const engine::Vec2 pointer = engine::Input::PointerPosition();
  if (fruitsBoxChainActive_) {
    // A frame that reports the button as both held and released counts as the release. A frame
    // where it is simply not held ends the chain too, so a missed release cannot leave it open.
    if (engine::Input::ButtonHeld(0) && !engine::Input::ButtonUp(0)) {
      if (Pick(pointer) && hit) CheckPutFruitsBox(*hit);
      return;
    }
    CrushFruitsBox();
    return;
  }
  if (engine::Input::ButtonDown(0)) {
    if (!Pick(pointer)) return;
    const auto* box = hit->entity != nullptr ? hit->entity->GetComponent<FruitsBoxDragEnable>() : nullptr;
    const GameMain* level = GameMain::main.Get();
    // Outside play a press on a fruits box opens no chain and goes on as an ordinary press.
    if (box != nullptr && box->putType == FruitsBoxDragEnable::PutType::FruitsBox && level != nullptr &&
        level->isPlaying && !level->isGameResult) {
      fruitsBoxChainActive_ = true;
      CheckPutFruitsBox(*hit);
      return;
    }
    if (Chip* remembered = pressedChip.Get()) {
      Chip* pointed = HitChip();
      // A second press that finds no chip leaves the remembered one in place until its time runs
      // out.
      if (pointed == nullptr) return;
      const Slot* pointedSlot = SlotOf(pointed);
      for (Side side : Utils::straightSides) {
        remembered = pressedChip.Get();
        const Slot* rememberedSlot = SlotOf(remembered);
        if (remembered == nullptr) break;
        if (rememberedSlot == nullptr) continue;
        // The second tap on a neighbour swaps toward it.
        if (rememberedSlot->Item(side) == pointedSlot) {
          // The distance between the two presses stands in for a drag. Pressed at (100, 100) and
          // then at (180, 105), the move is (80, 5), about 4 degrees off the side (1, 0), so the
          // chip swaps that way. Presses closer than SWAP_DRAG_LENGTH still count as a click on
          // the first chip.
          CheckSwap(pointer - pressPoint);
          return;
        }
      }
    }
    // Also reached when the second press is on a chip that is no neighbour: that chip becomes the
    // remembered one and the timer starts over.
    pressedChip = HitChip();
    pressPoint = pointer;
    OnTimerAfterFirstTap();
  }
  // Leaving here keeps `pressedChip`, which is how a chip outlives its press and can meet a second
  // one.
  if (!engine::Input::ButtonHeld(0)) return;
  if (!engine::Input::ButtonUp(0)) {
    if (pressedChip.Get() == nullptr) return;
    // A pick that found the pointer free, with nothing shaken since, is the pick the swap needs.
    const bool picked = ShakeUnlessFree();
#ifndef NDEBUG
    if (picked) {
      // The new pick replaces `hit`, so the first result is copied before the two are compared.
      const std::optional<engine::RaycastHit2D> kept = hit;
      if (!Pick(engine::Input::PointerPosition()) || kept->entity != hit->entity || kept->collider != hit->collider ||
          kept->point.x != hit->point.x || kept->point.y != hit->point.y || kept->distance != hit->distance) {
        std::fprintf(stderr, "ControlAssistant: the kept pick differs from a new one\n");
        std::abort();
      }
    }
#endif
    // Without `picked` the pointer is either on a blocked slot or off the board. The second pick
    // tells them apart: a blocked slot still goes on to CheckSwap, while off the board the press
    // is given up.
    if (picked || Pick(engine::Input::PointerPosition())) {
      CheckSwap(engine::Input::PointerPosition() - pressPoint);
      return;
    }
    pressedChip.Reset();
    return;
  }
  pressedChip.Reset();
}

void ControlAssistant::CheckSwap(engine::Vec2 move) {
  GameMain* gm = GameMain::main.Get();
  // The goal test uses the reserved counts, so input closes as soon as the last needed item is on
  // its way, before it lands. A gesture made while closed is dropped rather than kept for when the
  // board settles.
  const bool open = gm != nullptr && gm->isPlaying && !gm->PauseControl && gm->CanIWait() &&
                    !gm->isConnectedLurivan && !gm->isGameResult && gm->isTurnResultEnd && gm->MoveCount() != 0 &&
                    !gm->IsGameSuccess(true) && !gm->canBombCandyFactory && !LevelLink::IsPopupOpen() &&
                    Slot::isFirstJellyComplete;
  if (!open) {
    pressedChip.Reset();
    return;
  }
  // Exactly 30 units is already a drag: a move of (18, 24) swaps. A click keeps `pressedChip`, so
  // the same press can still grow into a drag on a later frame.
  if (move.Length() < SWAP_DRAG_LENGTH) {
    Chip* chip = pressedChip.Get();
    if (chip == nullptr) return;
    const Slot* slot = SlotOf(chip);
    if (slot == nullptr || slot->canBeControl) {
      chip->OnClick();
    } else {
      pressedChip.Reset();
    }
    return;
  }
  if (!EnableDiagonicSwap) {
    // Not stopped at the first side: a drag exactly on a diagonal asks both of its sides, and
    // the swap routine keeps the first it accepts.
    for (Side side : Utils::straightSides) {
      if (AngleBetween(move, Direction(side)) > SWAP_SIDE_ANGLE + ANGLE_TOLERANCE) continue;
      // The chip and its holder are looked up on each pass, since a swap made for the first side
      // may have changed them.
      Chip* chip = pressedChip.Get();
      const SlotForChip* holder = chip != nullptr ? chip->parentSlot.Get() : nullptr;
      if (holder == nullptr) break;
      const Slot* next = holder->Item(side);
      // A missing neighbour is still passed to Swap. Only an existing neighbour that may not be
      // controlled is held back here.
      if (next == nullptr || next->canBeControl) chip->Swap(side);
    }
  } else {
    std::optional<Side> chosen;
    double best = SWAP_SIDE_ANGLE + ANGLE_TOLERANCE;
    for (Side side : Utils::allSides) {
      const double angle = AngleBetween(move, Direction(side));
      if (angle > SWAP_SIDE_ANGLE + ANGLE_TOLERANCE) continue;
      // With eight sides the 45 degree windows overlap, so the nearest side wins and a tie keeps
      // the earlier one. A move of (40, 10) lies about 14 degrees from (1, 0) and 31 from (1, 1),
      // so it goes straight.
      if (!chosen || angle < best) {
        chosen = side;
        best = angle;
      }
    }
    if (Chip* chip = pressedChip.Get(); chosen && chip != nullptr) chip->Swap(*chosen);
  }
  // One drag asks for a swap once; holding the button longer does nothing more without a new
  // press.
  pressedChip.Reset();
}

void ControlAssistant::CheckCantSwapOfDesktop() { (void)ShakeUnlessFree(); }

bool ControlAssistant::ShakeUnlessFree() {
  if (Pick(engine::Input::PointerPosition())) {
    const Slot* slot = HitSlot();
    // Something under the pointer that belongs to no slot counts as free, as does a slot without a
    // block.
    if (slot == nullptr || slot->GetBlock() == nullptr) return true;
  }
  if (AnimationAssistant* assistant = AnimationAssistant::main.Get()) assistant->ShakeChip(pressedChip.Get());
  return false;
}

Slot* ControlAssistant::GetSlotFromTouch() {
  engine::Vec2 point;
  if (isMobilePlatform) {
    // `front()` needs at least one touch.
    if (engine::Input::TouchCount() == 0) return nullptr;
    point = engine::Input::Touches().front().position;
  } else {
    point = engine::Input::PointerPosition();
  }
  if (!Pick(point)) return nullptr;
  if (const Chip* c = hit->entity->GetComponent<Chip>()) return SlotOf(c);
  return hit->entity->GetComponent<Slot>();
}

void ControlAssistant::CheckPutFruitsBox(const engine::RaycastHit2D& target) {
  if (target.entity == nullptr) return;
  CheckPutFruitsBox(target.entity->GetComponent<FruitsBoxDragEnable>());
}

void ControlAssistant::CheckPutFruitsBox(FruitsBoxDragEnable* target) {
  if (target == nullptr) return;
  target->SetParentSlot();
  for (std::size_t i = 0; i < listPutFruitsBox.size(); ++i) {
    if (listPutFruitsBox[i].Get() != target) continue;
    // Back onto the chain: it is cut back to this target.
    for (std::size_t j = i; j < listPutFruitsBoxLine.size(); ++j) {
      if (engine::Entity* line = listPutFruitsBoxLine[j].Get()) engine::Object::Destroy(line);
    }
    if (listPutFruitsBoxLine.size() > i) listPutFruitsBoxLine.resize(i);
    listPutFruitsBox.resize(i + 1);
    return;
  }
  const Slot* to = target->parentSlot.Get();
  if (listPutFruitsBox.empty()) {
    if (to != nullptr) listPutFruitsBox.emplace_back(target);
    return;
  }
  // If the last target has vanished the chain cannot grow, but going back onto an earlier one
  // still cuts it.
  FruitsBoxDragEnable* last = listPutFruitsBox.back().Get();
  const Slot* from = last != nullptr ? last->parentSlot.Get() : nullptr;
  if (from == nullptr || to == nullptr) return;
  if (std::abs(from->x - to->x) > 1 || std::abs(from->y - to->y) > 1) return;
  const bool box = last->putType == FruitsBoxDragEnable::PutType::FruitsBox ||
                   target->putType == FruitsBoxDragEnable::PutType::FruitsBox;
  if (!box) {
    const Chip* a = last->GetComponent<Chip>();
    const Chip* b = target->GetComponent<Chip>();
    if (a == nullptr || b == nullptr || a->id != b->id) return;
  }
  listPutFruitsBox.emplace_back(target);
  AddDrawPutFruitsBoxLine(*from, *to);
}

void ControlAssistant::AddDrawPutFruitsBoxLine(const Slot& from, const Slot& to) {
  BoardManager* board = BoardManager::main.Get();
  engine::Entity* line =
      board != nullptr ? board->GetNewFruitBoxDragLine(from.GetTransform().Position(), to.GetTransform().Position())
                       : nullptr;
  // A null line is stored as well, so line indexes stay in step with the targets.
  listPutFruitsBoxLine.emplace_back(line);
}

void ControlAssistant::CrushFruitsBox() {
  fruitsBoxChainActive_ = false;
  GameMain* gm = GameMain::main.Get();
  BoardManager* board = BoardManager::main.Get();
  if (listPutFruitsBox.size() > 1 && gm != nullptr) {
    // The loop runs over a copy, so a change to the member list during a removal or crush cannot
    // disturb it.
    const std::vector<engine::Ref<FruitsBoxDragEnable>> chain = listPutFruitsBox;
    // The turn's routine waits a frame before it looks at the board, so the crushes below start
    // before the result is judged. A chain of one target costs no move.
    gm->TurnEnd(true);
    for (const engine::Ref<FruitsBoxDragEnable>& ref : chain) {
      FruitsBoxDragEnable* target = ref.Get();
      // An earlier crush in the same chain may already have removed this target.
      if (target == nullptr) continue;
      if (target->putType == FruitsBoxDragEnable::PutType::FruitsBox) {
        if (auto* fruits = target->GetComponent<FruitsBox>()) fruits->RemoveBlock();
      } else if (const Slot* s = target->parentSlot.Get(); s != nullptr && board != nullptr) {
        board->SlotCrush(s->x, s->y, true, ScoreType::None, true, 0, -1, Side::Null, false, -1, false);
      }
    }
  }
  ClearFruitsBoxChain();
}

void ControlAssistant::ClearFruitsBoxChain() {
  for (const engine::Ref<engine::Entity>& ref : listPutFruitsBoxLine) {
    if (engine::Entity* line = ref.Get()) engine::Object::Destroy(line);
  }
  listPutFruitsBoxLine.clear();
  listPutFruitsBox.clear();
}

}  // namespace game
