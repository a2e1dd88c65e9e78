/*
 * Asks the quit question of a level and handles its retry button. Opening writes the question from
 * the text table; the start then fades in a dark backdrop while the view slides up from below the
 * screen, and every update fits the background to the screen's orientation. A retry goes ahead at
 * once only when neither the block-collect check nor a party streak holds it back. Otherwise this
 * popup closes first and the retry becomes the OK action of a warning popup, which is why that
 * action is static and needs no popup instance.
 */
#include "ingame_ui/PopupGameQuit.h"

#include <utility>

#include "board/live/BoardManager.h"
#include "data/content/LocalizingStringManager.h"
#include "data/player/QBTimer.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "engine/render/Screen.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/LevelPartyGauge.h"
#include "ingame_ui/PopupBlockCollectQuit.h"
#include "play/GameMain.h"
#include "play/SFXIndex.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/SoundSFX.h"

namespace game {

namespace {

// Extra distance under the screen's lower half where the slide begins: a height of 1280 starts the
// view at -640 - 150 = -790.
constexpr float SLIDE_BELOW = 150;
// Not points but pairs of horizontal offsets: the first number goes to the minimum offset, the
// second to the maximum one.
constexpr engine::Vec2 LANDSCAPE_BG{128, -128};
constexpr engine::Vec2 PORTRAIT_BG{-100, 100};

bool StreakAtStake() {
  const UserLocalPartyTime* party = LevelPartyGauge::State();
  return party != nullptr && party->IsEventOn && party->AchievementGoalCount > 0;
}

void Retry() {
  if (BoardManager* board = BoardManager::main.Get()) board->RemoveTutorialOutlineEffect();
  SoundSFX::Play(SFXIndex::ButtonClick);
  if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
}

}  // namespace

void PopupGameQuit::Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent,
                         Callback actionCloseEvent, bool holdOK, bool holdNegative) {
  Popup::Open(popupType, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent), holdOK,
              holdNegative);
  LocalizingStringManager::Instance().SetLangValue(TextMessage.Get(), MESSAGE_KEY);
}

void PopupGameQuit::OnStart() {
  if (engine::UiImage* back = ImageBackBlocking.Get()) {
    back->GetEntity().SetActive(true);
    back->color = {0, 0, 0, 0};
    // The tween keeps a Ref and asks it again at each step, so an image that has gone by then is
    // skipped. The delay is half the slide time: with the default 2 seconds the fade runs from 1.0
    // to 1.5.
    const engine::Ref<engine::UiImage> ref(back);
    engine::tw::Fade([ref] { return ref.Get() != nullptr ? ref->color : engine::Color{}; },
                     [ref](engine::Color c) {
                       if (engine::UiImage* b = ref.Get()) b->color = c;
                     },
                     BACKDROP_ALPHA, BACKDROP_FADE, back)
        .SetDelay(tweenValueInTime * 0.5f);
  }
  Popup::OnStart();
  if (engine::Entity* text = ObjTextPos.Get()) text->GetTransform().SetLocalPosition({0, -47, 0});
  if (engine::Entity* resume = ObjRetryButtonResume.Get()) resume->SetActive(false);
  if (engine::Entity* retry = ObjRetryButton.Get()) retry->SetActive(true);
  if (decreaseLife) {
    if (engine::Entity* text = ObjTextPos.Get()) text->GetTransform().SetLocalPosition({47, -47, 0});
    if (engine::Entity* quit = ObjQuitButton.Get()) quit->GetTransform().SetLocalPosition({-110, -92, 0});
  }
  if (engine::Entity* view = ObjectMainView.Get()) {
    engine::Transform& t = view->GetTransform();
    const engine::Vec3 at = t.LocalPosition();
    t.SetLocalPosition({at.x, -static_cast<float>(engine::Screen::Height() / 2) - SLIDE_BELOW, at.z});
    engine::tw::LocalMoveY(t, _defaultViewY, tweenValueInTime).SetEase(engine::Ease::OutCubic);
  }
}

void PopupGameQuit::OnUpdate() {
  engine::RectTransform* bg = BGRectTransform.Get();
  if (bg == nullptr) return;
  // A square screen counts as portrait, because landscape needs the height to be strictly smaller.
  const engine::Vec2 x = engine::Screen::Height() < engine::Screen::Width() ? LANDSCAPE_BG : PORTRAIT_BG;
  resizePosMin = {x.x, bg->OffsetMin().y};
  resizePosMax = {x.y, bg->OffsetMax().y};
  bg->SetOffsetMin(resizePosMin);
  bg->SetOffsetMax(resizePosMax);
}

void PopupGameQuit::OnPressButtonRetry() {
  if (!QBTimer::Instance().CheckBlockCollect() && !StreakAtStake()) {
    Retry();
    return;
  }
  // Read before the popup closes, then passed on so the warning can tell a streak from
  // block-collect progress alone.
  const bool streak = StreakAtStake();
  Popup::OnEventClose();
  Popup* warning = PopupManager::Instance().Open(PopupType::PopupBlockCollectQuit, true, [] { QuitEvent(); });
  if (auto* quit = dynamic_cast<PopupBlockCollectQuit*>(warning)) quit->Init(streak);
}

void PopupGameQuit::QuitEvent() {
  // The running level is marked as ended before the restart is requested.
  if (GameMain* gm = GameMain::main.Get()) gm->isGameEnd = true;
  Retry();
}

}  // namespace game
