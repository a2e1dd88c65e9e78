#include "AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "pieces/chips/Chip.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneGame.h"

namespace chipfall_app {

namespace {

using game::GameFailResultReason;
using game::GameMain;

constexpr float CAMERA_DISTANCE = -100.0f;
constexpr int DRAG_FRAMES = 3;
// The scene change with its cover takes under 2 s; a change still running after this is a bug.
constexpr int SCENE_CHANGE_FRAMES = 600;
// In a window the result stays this long before the window closes, so whoever watches sees it.
constexpr float RESULT_HOLD_SECONDS = 3.0f;

const char* ReasonText(int reason) {
  switch (static_cast<GameFailResultReason>(reason)) {
    case GameFailResultReason::None:
      return "None";
    case GameFailResultReason::Clear:
      return "Clear";
    case GameFailResultReason::UserManualQuitButton:
      return "UserManualQuitButton";
    case GameFailResultReason::ScoreNoStar:
      return "ScoreNoStar";
    case GameFailResultReason::MissionFailed:
      return "MissionFailed";
    case GameFailResultReason::NoMoreMoveCount:
      return "NoMoreMoveCount";
    case GameFailResultReason::ShuffleLimit:
      return "ShuffleLimit";
    case GameFailResultReason::NotMoveBlock:
      return "NotMoveBlock";
    case GameFailResultReason::Other:
      return "Other";
  }
  return "Other";
}

int GoalsLeft(const GameMain& gm) {
  return std::accumulate(gm.countOfEachTargetCount.begin(), gm.countOfEachTargetCount.end(), 0);
}

int StarsOf(int score) {
  if (!game::MapData::main) return 0;
  int stars = 0;
  for (int threshold : game::MapData::main->scorePoint) stars += score >= threshold ? 1 : 0;
  return stars;
}

// The camera over the middle of the board.
void AimCamera(engine::Camera& camera) {
  const game::BoardManager* board = game::BoardManager::main.Get();
  engine::Vec3 sum{};
  int n = 0;
  if (board != nullptr) {
    for (const auto& [key, ref] : board->slots) {
      if (const game::Slot* s = ref.Get()) {
        sum = sum + s->GetTransform().Position();
        ++n;
      }
    }
  }
  const engine::Vec3 centre = n > 0 ? sum / static_cast<float>(n) : engine::Vec3{};
  camera.GetTransform().SetPosition({centre.x, centre.y, CAMERA_DISTANCE});
}

// The level's last popup is open (or none came): nothing further happens without the player.
bool ResultShown(const GameMain& gm) {
  if (!gm.outOfGame) return false;
  const game::PopupManager& popups = game::PopupManager::Instance();
  const game::PopupType top = popups.CurrentPopupType;
  return !popups.IsOpenPopupNow() || top == game::PopupType::PopupGameClearNew ||
         top == game::PopupType::PopupGameRestart;
}

// The player may swap now: the same gates the board input checks, on a board at rest.
bool ReadyForSwap(GameMain& gm) {
  const game::AnimationAssistant* assistant = game::AnimationAssistant::main.Get();
  return gm.isPlaying && !gm.PauseControl && gm.CanIWait() && !gm.isConnectedLurivan && !gm.isGameResult &&
         gm.isTurnResultEnd && gm.MoveCount() > 0 && !gm.IsGameSuccess(true) && !gm.canBombCandyFactory &&
         game::Slot::isFirstJellyComplete && !gm.isFirstBoardSetting &&
         (assistant == nullptr || !assistant->Swaping()) && gm.NoMatchStanding();
}

// A cell whose chip the swap routine lets the player move.
bool Swappable(const game::Slot* s) {
  if (s == nullptr || s->IsControlLock || !s->canBeControl) return false;
  const game::Chip* c = s->GetChip();
  return c != nullptr && c->canMove && !c->destroing && c->chipType != game::ChipType::MouseChip;
}

// What a move is worth to the player: its matches' potential, or for two mixing specials the
// product of their potentials.
int Worth(const game::BoardManager& board, const GameMain::Move& move) {
  if (move.solution) return move.potencial;
  const game::Chip* a = board.GetSlot(move.fromX, move.fromY)->GetChip();
  const game::Chip* b = board.GetSlot(move.toX, move.toY)->GetChip();
  return a->GetPotential() * b->GetPotential();
}

// The most valuable move the swap routine accepts, a seeded draw among equals; none when no
// move is accepted.
const GameMain::Move* ChooseSwap(const game::BoardManager& board, const std::vector<GameMain::Move>& moves) {
  std::vector<std::size_t> top;
  int best = 0;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    const GameMain::Move& m = moves[i];
    if (!Swappable(board.GetSlot(m.fromX, m.fromY)) || !Swappable(board.GetSlot(m.toX, m.toY))) continue;
    const int worth = Worth(board, m);
    if (top.empty() || worth > best) {
      best = worth;
      top.clear();
    }
    if (worth == best) top.push_back(i);
  }
  if (top.empty()) return nullptr;
  const int pick = engine::Random::Engine().Range(0, static_cast<int>(top.size()));
  return &moves[top[static_cast<std::size_t>(pick)]];
}

engine::Vec2 ScreenPoint(const engine::Camera& camera, const game::Slot& slot) {
  const engine::Vec3 p = camera.WorldToScreen(slot.GetTransform().Position());
  return {p.x, p.y};
}

}  // namespace

engine::Json AutoPlayer::Outcome::ReportKeys() const {
  engine::Json j = engine::Json::object();
  j["level"] = gid;
  j["verdict"] = verdict;
  j["reason"] = reason;
  j["moves_used"] = movesUsed;
  j["score"] = score;
  j["bonus_score"] = bonusScore;
  j["stars"] = stars;
  return j;
}

AutoPlayer::Outcome AutoPlayer::Play(engine::App& app, const Options& options) {
  Outcome out;
  const int startFrame = app.FrameCount();
  // Headless as fast as the clock allows; in a window at the pace a player sees.
  const bool windowed = !app.Config().headless;
  const auto step = [&app, windowed] { windowed ? app.DesktopFrame() : app.Step(); };
  // The level runs in the game scene, under the interface the first scene would have made.
  game::GameScenes::Register();
  game::GameScenes::CreateInterface();
  // The player's data loads on its first frame.
  step();

  out.gid = options.gid > 0 ? options.gid : game::PlayerDataManager::Instance().CurrentLevelNo;
  auto level = game::MapData::LoadForPlay(out.gid);
  if (!level) {
    out.error = level.ErrorText();
    return out;
  }
  game::PlayerDataManager::Instance().lastPlayedLevel = out.gid;
  // As a level button does before it loads the game scene: the start's analytics and play count.
  game::MapData::main = std::make_shared<game::MapData>(std::move(*level));
  GameMain::CompleteGameStart();
  game::SceneGame::LoadLevel(out.gid);
  game::SceneControlManager& scenes = game::SceneControlManager::Instance();
  for (int frame = 0; frame < SCENE_CHANGE_FRAMES && scenes.IsChangingScene() && !app.QuitRequested(); ++frame) {
    step();
  }
  GameMain* started = GameMain::main.Get();
  engine::Camera* sceneCamera = engine::Camera::Main();
  if (started == nullptr || sceneCamera == nullptr) {
    out.error = "level " + std::to_string(out.gid) + ": the game scene did not start it";
    return out;
  }
  GameMain& gm = *started;
  engine::Camera& camera = *sceneCamera;
  AimCamera(camera);
  if (options.onPlayable) options.onPlayable();

  const engine::Ref<GameMain> gmRef(&gm);
  engine::ScriptedInput* input = app.Input();
  int lastUsed = -1;
  int lastScore = -1;
  int lastEvents = -1;
  int lastGoals = -1;
  float lastProgress = engine::Time::Elapsed();
  int reportedMoves = 0;
  int lastMoveCount = -1;
  int scoreAtVerdict = 0;
  bool resultShown = false;
  if (options.moves >= 0) gm.MoveCount(options.moves);
  for (;;) {
    GameMain* g = gmRef.Get();
    if (g == nullptr || app.QuitRequested()) break;
    if (options.maxFrames >= 0 && app.FrameCount() - startFrame >= options.maxFrames) break;
    if (g->usedMoveCount != reportedMoves) {
      reportedMoves = g->usedMoveCount;
      if (options.printMoves) {
        std::printf("move %d: score %d, goals left %d\n", reportedMoves, g->Score(), GoalsLeft(*g));
      }
    }
    if (out.verdict.empty() && g->isGameResult) {
      const bool won = g->failReason == static_cast<int>(GameFailResultReason::Clear);
      out.verdict = won ? "win" : "lose";
      out.reason = ReasonText(g->failReason);
      scoreAtVerdict = g->Score();
    }
    // Without autoplay the result's popups wait for the player.
    if (!out.verdict.empty() && !options.autoplay) break;
    if (!out.verdict.empty() && ResultShown(*g)) {
      resultShown = true;
      break;
    }
    if (options.meetGoals && g->usedMoveCount >= 1 && !g->isGameResult && g->CanIWait()) {
      g->countOfEachTargetCount.fill(0);
      g->countOfEachTargetCountPreValue.fill(0);
    }
    if (options.autoplay) {
      // A continue or any other offer is answered with no, as its close button would: the
      // game-over popup's close gives the level up, the piggy-bank popups lead on.
      if (game::Popup* popup = game::PopupManager::Instance().CurrentPopup.Get()) popup->OnEventClose();
      const int goals = GoalsLeft(*g);
      if (g->usedMoveCount != lastUsed || g->Score() != lastScore || g->eventCount != lastEvents ||
          goals != lastGoals || g->MoveCount() != lastMoveCount) {
        lastUsed = g->usedMoveCount;
        lastScore = g->Score();
        lastEvents = g->eventCount;
        lastGoals = goals;
        lastMoveCount = g->MoveCount();
        lastProgress = engine::Time::Elapsed();
      } else if (engine::Time::Elapsed() - lastProgress > STUCK_SECONDS) {
        out.verdict = "stuck";
        out.reason = "no progress";
        std::fprintf(stderr, "chipfall: level %d with seed %llu is stuck at frame %d\n", out.gid,
                     static_cast<unsigned long long>(options.seed), app.FrameCount());
        break;
      }
      const game::BoardManager* board = game::BoardManager::main.Get();
      if (input != nullptr && input->Pending() == 0 && board != nullptr && ReadyForSwap(*g)) {
        const std::vector<GameMain::Move> moves = g->FindMoves(false);
        if (const GameMain::Move* s = ChooseSwap(*board, moves)) {
          const game::Slot* from = board->GetSlot(s->fromX, s->fromY);
          const game::Slot* to = board->GetSlot(s->toX, s->toY);
          if (from != nullptr && to != nullptr) {
            input->Drag(ScreenPoint(camera, *from), ScreenPoint(camera, *to), DRAG_FRAMES);
            ++out.swaps;
          }
        }
      }
    }
    step();
  }
  out.frames = app.FrameCount() - startFrame;
  if (GameMain* g = gmRef.Get()) {
    out.movesUsed = g->usedMoveCount;
    out.score = g->Score();
    out.stars = StarsOf(out.score);
    if (out.verdict == "win") out.bonusScore = out.score - scoreAtVerdict;
  }
  if (windowed && options.autoplay && resultShown) {
    const float until = engine::Time::UnscaledElapsed() + RESULT_HOLD_SECONDS;
    while (engine::Time::UnscaledElapsed() < until && !app.QuitRequested() &&
           (options.maxFrames < 0 || app.FrameCount() - startFrame < options.maxFrames)) {
      step();
    }
  }
  if (options.printMoves && !out.verdict.empty()) {
    std::printf("level %d: %s (%s), %d moves, score %d (bonus %d), %d stars\n", out.gid, out.verdict.c_str(),
                out.reason.c_str(), out.movesUsed, out.score, out.bonusScore, out.stars);
  }
  return out;
}

}  // namespace chipfall_app
