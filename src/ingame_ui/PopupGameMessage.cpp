/*
 * Runs a banner that slides up, stays for a moment and slides away again, and the level's start
 * banner built on it, which adds goal icons and, for some players, a video button. One routine
 * brings the view in and waits; a second takes it out and closes the popup. A tap or an earned
 * video reward during the stay only starts the second routine early. The flags isShowing,
 * stopShowDelay, tweenIsOver and hideStarted_ settle which of the routines and close requests acts
 * next. Register has to run before the start banner can build its goal icons.
 */
#include "ingame_ui/PopupGameMessage.h"

#include <memory>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/CollectBlockByGameOver.h"
#include "play/SFXIndex.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UISceneLoading.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr float STRIP_HEIGHT = 330;
constexpr Vec2 GOAL_ICON_SIZE{110, 110};
// Measured centre to centre. The slots are 130 wide (110 plus 20), so neighbours stand 10 apart.
constexpr float GOAL_SPACING = 140;
constexpr Vec2 AD_BUTTON_SIZE{300, 96};

bool InGameScene() { return SceneControlManager::Instance().CurrentSceneType == SceneType::Game; }

}  // namespace

void PopupGameMessage::OnStart() {
  Popup::OnStart();
  // On a screen 1920 high this gives -960 - 300 = -1260. HideTween sends the view back to the same
  // height, so the field is set before the routines start.
  fromY = -static_cast<float>(engine::Screen::Height() / 2) - BELOW_SCREEN;
  if (Entity* view = ObjectMainView.Get()) view->GetTransform().SetLocalPosition({0, fromY, 0});
  CoroutineShowTween = StartRoutine(ShowTween());
}

engine::Routine PopupGameMessage::ShowTween() {
  // The start banner waits out the loading fade first, so that the slide is not spent behind it.
  if (m_PopupType == PopupType::PopupGameMessageStart) co_await engine::Seconds{UISceneLoading::FadeOutDefaultTimes};
  if (Entity* view = ObjectMainView.Get()) {
    engine::tw::LocalMoveY(view->GetTransform(), 0, tweenValueInTime).SetEase(engine::Ease::OutCubic);
  }
  SoundSFX::Play(SFXIndex::SlidePopupShow);
  co_await engine::Seconds{tweenValueInTime};
  // From here until the stay ends OnEventClose accepts a request; during the slide-in it falls
  // through and does nothing.
  isShowing = true;
  // The length is read only now, after the slide, so a subclass that extends it in its own OnStart
  // is still in time: with the video button 2 seconds become 4.
  co_await engine::Seconds{tweenValueShowingTime};
  isShowing = false;
  // When the stay was cut short the slide-out is already under way and needs no second start.
  if (!stopShowDelay) StartHide();
}

void PopupGameMessage::StartHide() {
  // A close request and a video's reward may both ask while the banner shows: one slide-out,
  // one close.
  if (hideStarted_) return;
  hideStarted_ = true;
  StartRoutine(HideTween());
}

engine::Routine PopupGameMessage::HideTween() {
  if (Entity* view = ObjectMainView.Get()) {
    // A tween still running on the view would pull against the slide-out.
    engine::tw::KillAll(view->GetTransform());
    engine::tw::LocalMoveY(view->GetTransform(), fromY, tweenValueOutTime).SetEase(engine::Ease::InCubic);
  }
  // The sound comes a quarter of the way through: after 0.35 of the 1.4 seconds, with 1.05 left.
  co_await engine::Seconds{0.25f * tweenValueOutTime};
  SoundSFX::Play(SFXIndex::SlidePopupHide);
  co_await engine::Seconds{0.75f * tweenValueOutTime};
  // Has to be set before the OnEventClose below, which closes the popup only when it finds this
  // true.
  tweenIsOver = true;
  // If the game scene was left in the meantime, the close callback is dropped rather than run in
  // another scene.
  if (!InGameScene()) eventClose = nullptr;
  // The manager closes its top popup: a popup opened over the banner meanwhile is not closed in
  // its place.
  while (PopupManager::Instance().CurrentPopup.Get() != this) co_await engine::NextFrame{};
  OnEventClose();
}

// During the stay the first request starts the slide-out and returns with the popup still alive;
// HideTween calls here again at its end. By then isShowing may still be true, because a slide-out
// of 1.4 seconds begun early can end before the stay of 2 does. stopShowDelay is what lets that
// second call through to the real close.
void PopupGameMessage::OnEventClose() {
  if (isShowing && !stopShowDelay) {
    stopShowDelay = true;
    StartHide();
    return;
  }
  if (tweenIsOver) Popup::OnEventClose();
}

// Works on every update, so the strip follows a turn of the screen. Only the horizontal offsets
// change: -100 and 100 make it 200 wider than its parent when upright, 128 and -128 make it 256
// narrower on a wide screen. A square screen counts as upright.
void PopupGameMessage::OnUpdate() {
  engine::RectTransform* bg = BGRectTransform.Get();
  if (bg == nullptr) return;
  resizePosMin = bg->OffsetMin();
  resizePosMax = bg->OffsetMax();
  const bool upright = engine::Screen::Height() >= engine::Screen::Width();
  resizePosMin.x = upright ? -PORTRAIT_OVERHANG : LANDSCAPE_INSET;
  resizePosMax.x = upright ? PORTRAIT_OVERHANG : -LANDSCAPE_INSET;
  bg->SetOffsetMin(resizePosMin);
  bg->SetOffsetMax(resizePosMax);
}

// The loaded map has to be the player's current level, so replaying an earlier one brings no
// offer.
bool PopupGameMessageStart::GetFreeMoveBoosterFlag() {
  const PlayerDataManager& player = PlayerDataManager::Instance();
  return player.IsHighLevelNonPayingUser() && MapData::main && MapData::main->gid == player.CurrentLevelNo;
}

void PopupGameMessageStart::OnStart() {
  PopupGameMessage::OnStart();
  // Drops a reward left from an earlier level start before a new video can be offered.
  GetMoveCountByAD = false;
  ShowAdButton();
  ShowGoals();
}

void PopupGameMessageStart::ShowAdButton() {
  Entity* button = ObjAddMoveCountByAD.Get();
  if (button == nullptr) return;
  button->SetActive(false);
  if (!GetFreeMoveBoosterFlag()) return;
  tweenValueShowingTime += AD_BUTTON_BONUS_SECONDS;
  button->SetActive(true);
  engine::Transform& t = button->GetTransform();
  // The resting height comes from the layout, so it is read before the button is moved to its
  // start behind the strip.
  const float restY = t.LocalPosition().y;
  t.SetLocalPosition({0, AD_BUTTON_START_Y, 0});
  // It comes out as the banner finishes sliding in.
  engine::tw::LocalMoveY(t, restY, AD_BUTTON_RISE_SECONDS)
      .SetEase(engine::Ease::InOutBack)
      .SetDelay(tweenValueInTime + UISceneLoading::FadeOutDefaultTimes);
}

void PopupGameMessageStart::ShowGoals() {
  engine::Transform* row = TargetList.Get();
  if (row == nullptr || !MapData::main || PrefabCollect.empty()) return;
  for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
    // A goal's icon shows whatever its count.
    if (goal.blockType.empty()) continue;
    Entity* made = engine::Templates::Get().Build(PrefabCollect, row);
    if (made == nullptr) continue;
    auto* icon = made->GetComponent<CollectBlockOnlyIcon>();
    if (icon == nullptr) continue;
    // Kept even when no sprite is found below, so the goal still takes its place in the row.
    goalIcons.emplace_back(icon);
    const CollectBlockType kind = goal.GetCollectBlockType();
    const std::string art = CPanelGameUI::GetCollectIconNormalBlockName(goal.blockType);
    if (kind != CollectBlockType::Null && CPanelGameUI::CollectIconExists(art)) {
      icon->SetData(kind, CPanelGameUI::CollectIconSprite(art));
      // The picture's own size may be anything: it fits the icon's box.
      if (engine::UiImage* image = icon->ImageTarget.Get()) {
        if (engine::RectTransform* rt = image->GetEntity().GetRectTransform()) rt->SetSizeDelta(GOAL_ICON_SIZE);
      }
    }
  }
  // The icons stand side by side, centred in the row.
  const float first = -GOAL_SPACING * static_cast<float>(goalIcons.size() - 1) / 2;
  // Three icons stand at -140, 0 and 140, two at -70 and 70. Placing waits for the whole list
  // because the first position depends on the count.
  for (std::size_t i = 0; i < goalIcons.size(); ++i) {
    if (engine::RectTransform* rt = goalIcons[i]->GetEntity().GetRectTransform()) {
      rt->SetAnchoredPosition({first + GOAL_SPACING * static_cast<float>(i), 0});
    }
  }
}

void PopupGameMessageStart::OnPressButtonAddMoveCountByAD() {
  // The video can outlast the banner, so the callback holds a Ref and checks it when the answer
  // comes.
  const engine::Ref<PopupGameMessageStart> self(this);
  AdNetworkManager::Instance().ShowRewardAVIAd([self](bool rewarded) {
    if (PopupGameMessageStart* banner = self.Get()) {
      banner->OnAdMoveReward(rewarded);
    } else if (rewarded) {
      // The banner went while the video played: the moves are still earned.
      GetMoveCountByAD = true;
      AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::PreMoveBooster, 0);
    }
  });
}

void PopupGameMessageStart::OnAdMoveReward(bool rewarded) {
  if (!rewarded) return;
  GetMoveCountByAD = true;
  AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::PreMoveBooster, 0);
  if (Entity* button = ObjAddMoveCountByAD.Get()) button->SetActive(false);
  // As a close request does: the slide-out's own close request is then served, and the end of
  // the showing starts no second one.
  if (isShowing) {
    stopShowDelay = true;
    StartHide();
  }
}

engine::Entity& PopupGameMessageStart::Build(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupGameMessageStart, parent);
  auto& banner = root.AddComponent<PopupGameMessageStart>();
  banner.PrefabCollect = TEMPLATE_ONLY_ICON;
  // A tap anywhere is a close request, as the back key is.
  Entity& catcher = F::Fill("Button_Close", root);
  auto& clear = F::Picture(catcher, "popup_frame", true);
  // Invisible, yet the picture has to exist for the button to receive taps.
  clear.color = {1, 1, 1, 0};
  auto& tap = catcher.AddComponent<engine::Button>();
  tap.targetGraphic = &clear;
  // Bound through Popup, the virtual call still reaches the banner's own override and its timing
  // rules.
  tap.onClick.AddListener(F::Bind<Popup>(banner, &Popup::OnEventClose));

  // Added after the catcher and so above it: the video button gets its own taps, while the strip's
  // pictures take none and let them through to the catcher.
  Entity& view = F::Node("MainView", root, {0.5f, 0.5f}, {0, STRIP_HEIGHT}, {0, 0});
  // Anchored to both sides with no extra width, the view is as wide as its parent.
  view.GetRectTransform()->SetAnchors({0, 0.5f}, {1, 0.5f});
  view.GetRectTransform()->SetSizeDelta({0, STRIP_HEIGHT});
  banner.ObjectMainView = &view;

  // The video button sits behind the strip and comes out below it.
  engine::Text* label = nullptr;
  Entity& ad = F::Button("Button_AddMoveByAD", view, "popup_button_video", "+3 Moves", {0.5f, 0.5f}, AD_BUTTON_SIZE,
                         {0, PopupGameMessageStart::AD_BUTTON_REST_Y},
                         F::Bind(banner, &PopupGameMessageStart::OnPressButtonAddMoveCountByAD), &label);
  if (label != nullptr) {
    label->fontSize = 34;
    if (engine::RectTransform* rt = label->GetEntity().GetRectTransform()) {
      rt->SetOffsetMin({70, rt->OffsetMin().y});
    }
  }
  ad.SetActive(false);
  banner.ObjAddMoveCountByAD = &ad;

  // Added after the button, so that the strip is drawn over it.
  Entity& bg = F::Fill("BG", view);
  F::Picture(bg, "game_message_strip", true).raycastTarget = false;
  banner.BGRectTransform = bg.GetRectTransform();
  Entity& title = F::Node("Title", view, {0.5f, 1}, {520, 70}, {0, -62});
  banner.TextMessage = &F::Label(title, "Text", "Goals", 46, true, F::TITLE_COLOUR);
  banner.TextMessage->raycastTarget = false;
  Entity& targets = F::Node("TargetList", view, {0.5f, 0.5f}, {600, 140}, {0, -34});
  banner.TargetList = &targets.GetTransform();
  return root;
}

void PopupGameMessageStart::Register() {
  engine::Templates& templates = engine::Templates::Get();
  if (!templates.Has(TEMPLATE_ONLY_ICON)) {
    templates.Add(TEMPLATE_ONLY_ICON, [](engine::Transform* parent) -> Entity& {
      Entity& e = Entity::Create(TEMPLATE_ONLY_ICON, parent, true);
      F::Stretch(e);
      engine::RectTransform& rt = *e.GetRectTransform();
      rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      rt.SetSizeDelta({GOAL_ICON_SIZE.x + 20, GOAL_ICON_SIZE.y + 20});
      F::Picture(F::Fill("Back", e), "game_message_goal_slot").raycastTarget = false;
      Entity& picture = F::Node("ImageTarget", e, {0.5f, 0.5f}, GOAL_ICON_SIZE, {0, 0});
      auto& image = picture.AddComponent<engine::UiImage>();
      image.raycastTarget = false;
      image.preserveAspect = true;
      // ShowGoals looks for this component on the template's root; an icon without it would be
      // left out of the row.
      e.AddComponent<CollectBlockOnlyIcon>().ImageTarget = &image;
      return e;
    });
  }
  if (!PopupTemplates::HasKindTemplate(PopupType::PopupGameMessageStart)) {
    PopupTemplates::SetKindTemplate(PopupType::PopupGameMessageStart, Build);
  }
}

}  // namespace game
