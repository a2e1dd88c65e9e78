/*
 * Builds and runs the popup that comes before a level: title, reward-box progress, goals or party
 * mission, pre-boosters and the play button. Opening picks the level number, from the popup data
 * or else the player's current level, and everything afterwards works from that number. The
 * content is filled once per showing, also when a kept popup is enabled again. An active party
 * event replaces the goal list, and in that case no map is loaded until play is pressed. Playing
 * closes the popup, installs a fresh map and then loads or reloads the game scene.
 */
#include "ingame_ui/PopupGameStart.h"

#include <memory>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/GameHud.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "pieces/boosters/PreBooster.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Vec2 FRAME_SIZE{640, 920};
constexpr Vec2 GOAL_PANEL_SIZE{540, 250};
// Distance between the centres of neighbouring goal icons; it is also used to centre the row.
constexpr float GOAL_SPACING = 150;
constexpr Vec2 PRE_BOOSTER_SIZE{140, 140};
constexpr float PRE_BOOSTER_SPACING = 170;
// Plus moves, line bomb, bomb: the pre-boosters in the order of the player data's flags.
constexpr BoosterType PRE_BOOSTERS[3] = {BoosterType::PrePlusMove, BoosterType::PreHBomb, BoosterType::PreSimpleBomb};

void SetLabel(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.Get()) t->text = std::move(value);
}

// Sets the value without notifying listeners, as this is display and not player input.
void SetSlider(const engine::Ref<engine::Slider>& slider, float value) {
  if (engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
}

void Show(const engine::Ref<engine::Entity>& e, bool visible) {
  if (engine::Entity* entity = e.Get()) entity->SetActive(visible);
}

// Gives null when the player data holds no registry of this type, so callers must check before
// reading the event.
const UserLocalPartyTime* PartyTimeState() {
  auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
  return registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
}

// The banner belongs to the lobby: leaving this popup there brings it back, while in any other
// scene it stays hidden.
void BannerRule() {
  if (SceneControlManager::Instance().CurrentSceneType == SceneType::Lobby) {
    AdNetworkManager::Instance().ShowBanner();
  } else {
    AdNetworkManager::Instance().HideBanner();
  }
}

// Adds a decorative picture that ignores raycasts, so a tap on it reaches the button underneath.
engine::UiImage& Pic(Entity& parent, const char* name, std::string_view art, Vec2 anchor, Vec2 size, Vec2 position,
                     bool sliced = false) {
  Entity& e = F::Node(name, parent, anchor, size, position);
  engine::UiImage& image = F::Picture(e, art, sliced);
  image.raycastTarget = false;
  return image;
}

// A display-only gauge: the slider stretches the fill inside an area inset by 8 on each side, and
// it is not interactable, so the player cannot drag it.
engine::Slider& Gauge(Entity& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& bar = F::Node(name, parent, anchor, size, position);
  F::Picture(bar, "shop_gauge_bar", true).raycastTarget = false;
  Entity& area = F::Fill("FillArea", bar, {8, 8}, {-8, -8});
  Entity& fill = F::Fill("Fill", area);
  F::Picture(fill, "shop_gauge_fill", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.fillRect = fill.GetRectTransform();
  slider.SetInteractable(false);
  slider.SetValueWithoutNotify(0);
  return slider;
}

// A pre-booster button with the parts its component finds by name: the picture, the owned
// count's badge, the buy mark, the selection ring, the coin price and the video badge.
void PreBoosterButton(Entity& row, int i) {
  const std::string name = "PreBooster_" + std::to_string(i + 1);
  // The middle button is the origin: indices 0, 1 and 2 land at -170, 0 and 170.
  Entity& button = F::Node(name, row, {0.5f, 0.5f}, PRE_BOOSTER_SIZE,
                           {PRE_BOOSTER_SPACING * static_cast<float>(i - 1), 0});
  auto& frame = F::Picture(button, "hud_booster_button");
  auto& click = button.AddComponent<engine::Button>();
  click.targetGraphic = &frame;
  Entity& ring = F::Fill("Eff_Item_use", button, {-10, -10}, {10, 10});
  F::Picture(ring, "hud_booster_ring").raycastTarget = false;
  Pic(ring, "Check", "hud_check", {1, 1}, {44, 44}, {-14, -14});
  // The ring, buy mark, price and video badge start hidden; the count badge is the one marker
  // visible from the start.
  ring.SetActive(false);
  F::Picture(F::Fill("bg", button, {10, 10}, {-10, -10}), "hud_booster_button").raycastTarget = false;
  Pic(button, "Item", "reward_item_7", {0.5f, 0.5f}, {96, 96}, {0, 6});
  // The count badge and the buy mark share one place and size, so only one of them should be
  // visible at a time.
  Entity& badge = F::Node("Button_number", button, {0.5f, 0.5f}, {52, 52}, {44, -44});
  F::Picture(badge, "hud_booster_badge").raycastTarget = false;
  F::Caption(badge, "Text", "0", 28, WHITE, {0.5f, 0.5f}, {48, 40}, {0, 0});
  Entity& buy = F::Node("Button_buy", button, {0.5f, 0.5f}, {52, 52}, {44, -44});
  F::Picture(buy, "hud_booster_buy").raycastTarget = false;
  buy.SetActive(false);
  Entity& price = F::Node("PriceSetForPreBooster", button, {0.5f, 0}, {104, 44}, {0, -14});
  F::Picture(price, "game_start_price_tag", true).raycastTarget = false;
  Pic(price, "Coin", "coin_icon", {0, 0.5f}, {34, 34}, {22, 0});
  F::Caption(price, "Text", "3", 26, BROWN, {1, 0.5f}, {60, 36}, {-34, 0});
  price.SetActive(false);
  Entity& ad = F::Node("Button_ad", button, {0.5f, 0}, {64, 56}, {0, -14});
  F::Picture(ad, "game_start_ad_badge").raycastTarget = false;
  ad.SetActive(false);
  // The component is added after its parts exist, because it finds them by name among the button's
  // children.
  auto& pre = button.AddComponent<PreBooster>();
  pre.boosterType = PRE_BOOSTERS[i];
  pre.priceObj = &price;
  // One entity serves both video fields, so hiding it through either field hides it for the other
  // too.
  pre.adBtn = &ad;
  pre.buttonAdObj = &ad;
  // The click holds a Ref and checks it, so a press does nothing once the component is gone.
  const engine::Ref<PreBooster> ref(&pre);
  click.onClick.AddListener([ref] {
    if (PreBooster* p = ref.Get()) p->UseBooster(false);
  });
}

}  // namespace

void PopupGameStart::Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent,
                          Callback actionCloseEvent, bool holdOK, bool holdNegative) {
  PopupCommon::Open(popupType, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent),
                    holdOK, holdNegative);
  // The data may be missing or of another kind; the cast then gives null and the player's current
  // level is used.
  const auto* data = dynamic_cast<const PopupDataGameStart*>(popupData.get());
  nStartLevel = data != nullptr ? data->level : PlayerDataManager::Instance().CurrentLevelNo;
  ShowTitle();
}

void PopupGameStart::ShowTitle() {
  // The ribbon's own text is preferred; the common title field is the fallback for a layout
  // without it.
  if (engine::Text* title = TextLevel.Get() != nullptr ? TextLevel.Get() : TextTitle.Get()) {
    title->text = TitleOf(nStartLevel);
  }
  if (TextButton.Get() != nullptr) TextButton->text = PLAY_CAPTION;
}

void PopupGameStart::OnStart() {
  PopupCommon::OnStart();
  ShowStart();
}

// A kept popup is enabled again without a new start, so the filling is repeated from here. On the
// very first enable the flag is still false and the work is left to OnStart, which avoids filling
// twice.
void PopupGameStart::OnEnable() {
  PopupCommon::OnEnable();
  if (DontDestroy && shown_) {
    shown_ = false;
    ShowStart();
  }
}

void PopupGameStart::ShowStart() {
  // Guards one showing: a second call does nothing until OnEnable lowers the flag.
  if (shown_) return;
  shown_ = true;
  if (const auto* data = dynamic_cast<const PopupDataGameStart*>(popupData.get())) {
    SetPopupLevelStart(data->level);
  }
  // Comes after the level is taken from the popup data, because the box, background and goals all
  // depend on it.
  InitData();
  AdNetworkManager::Instance().HideBanner();
  // The video offer of a pre-booster opens the popup's ad funnel.
  std::vector<PreBooster*> boosters;
  GetEntity().CollectInChildren(boosters, true);
  for (const PreBooster* pre : boosters) {
    // Only a pre-booster the player has run out of and may get by video counts. The loop stops at
    // the first, so several offers still report one opening.
    if (pre->AdEligible() && pre->OwnedCount() <= 0) {
      SendAppEventAdWatchingFunnel(0, AppEventManager::AdCompletedStepReached::Popup_Opened);
      break;
    }
  }
}

void PopupGameStart::SetPopupLevelStart(int level) {
  nStartLevel = level;
  ShowTitle();
  const PlayerDataManager& player = PlayerDataManager::Instance();
  // The starter pack is offered on top only inside the game scene and only to a player without
  // payments. The test for a level above 0 matters because 0 would pass the modulo test.
  if (SceneControlManager::Instance().CurrentSceneType == SceneType::Game && player.PayCount == 0 && level > 0 &&
      level % STARTER_PACK_LEVEL_STEP == 0) {
    PopupManager::Instance().Open(PopupType::PopupStarterPack, true, {}, {}, {}, false, false, false, true, false, true);
  }
}

// Fills the reward box first, as both layouts show it. The party layout then ends the work early;
// otherwise the map of the chosen level is loaded and its goals become icons.
void PopupGameStart::InitData() {
  InitGetReward();
  if (IsParty()) return;
  Show(_objPartyMission[1], false);
  MapData::main = std::make_shared<MapData>(nStartLevel);
  // A popup shown again still has the icons of its last showing; they are destroyed here so that
  // goals do not pile up. The Ref check skips icons that are already gone.
  for (const engine::Ref<InGameUICollectBlock>& old : goalIcons) {
    if (InGameUICollectBlock* icon = old.Get()) engine::Object::Destroy(&icon->GetEntity());
  }
  goalIcons.clear();
  engine::Entity* row = ObjCollectParent.Get();
  if (row == nullptr || PrefabCollect.empty()) return;
  for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
    if (goal.blockType.empty() || goal.count <= 0) continue;
    engine::Entity* made = engine::Templates::Get().Build(PrefabCollect, &row->GetTransform());
    if (made == nullptr) continue;
    made->GetTransform().SetLocalScale({GOAL_SCALE, GOAL_SCALE, 1});
    // Stays hidden until its kind and picture are both known. An icon that fails the checks below
    // remains inactive and takes no slot in the row.
    made->SetActive(false);
    auto* icon = made->GetComponent<InGameUICollectBlock>();
    const CollectBlockType kind = goal.GetCollectBlockType();
    const std::string art = CPanelGameUI::GetCollectIconNormalBlockName(goal.blockType);
    if (icon == nullptr || kind == CollectBlockType::Null || !CPanelGameUI::CollectIconExists(art)) continue;
    icon->SetData(kind, goal.count, CPanelGameUI::CollectIconSprite(art), false);
    // The display's white count stands on its dark panel; on this popup's pale panel it needs
    // the popup's own text colour to be read.
    if (engine::Text* count = icon->TextTargetCount.Get()) count->color = BROWN;
    made->SetActive(true);
    goalIcons.emplace_back(icon);
  }
  // The icons stand side by side, centred in the row.
  const float first = -GOAL_SPACING * static_cast<float>(goalIcons.size() - 1) / 2;
  for (std::size_t i = 0; i < goalIcons.size(); ++i) {
    if (engine::RectTransform* rt = goalIcons[i]->GetEntity().GetRectTransform()) {
      rt->SetAnchoredPosition({first + GOAL_SPACING * static_cast<float>(i), 0});
    }
  }
}

void PopupGameStart::InitGetReward() {
  InitBg();
  const int current = PlayerDataManager::Instance().CurrentLevelNo;
  engine::Entity* box = nullptr;
  if (engine::Slider* slider = _sldBox.Get()) box = slider->GetEntity().Parent();
  // The box tracks the current level only, so replaying another level hides the gauge together
  // with its frame.
  if (nStartLevel != current) {
    if (box != nullptr) box->SetActive(false);
    return;
  }
  if (box != nullptr) box->SetActive(true);
  // The second modulo keeps the result from going negative when the current level is below 1. With
  // a box of ten levels, level 25 gives 24 % 10 = 4, so the slider stands at 0.4 and the label
  // reads "4/10".
  const int p = ((current - 1) % REWARD_BOX_LEVELS + REWARD_BOX_LEVELS) % REWARD_BOX_LEVELS;
  SetSlider(_sldBox, static_cast<float>(p) * 0.1f);
  SetLabel(txtReward, std::to_string(p) + "/" + std::to_string(REWARD_BOX_LEVELS));
}

// Swaps in the hard background when the level is a multiple of the box size. Entry 1 is the hard
// one, so a list with fewer than two entries is left alone.
void PopupGameStart::InitBg() {
  if (nStartLevel % REWARD_BOX_LEVELS != 0 || _objHard.size() < 2) return;
  for (const engine::Ref<engine::Entity>& bg : _objHard) Show(bg, false);
  Show(_objHard[1], true);
}

// More than a question: when the event is on and its icon exists, this also switches the panels
// and fills the party gauge. When it returns false it has changed nothing, and the caller shows
// the goals.
bool PopupGameStart::IsParty() {
  const UserLocalPartyTime* state = PartyTimeState();
  const ServerDataPartyTime* settings = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
  if (state == nullptr || !state->IsEventOn || settings == nullptr || !settings->IsExistIcon()) return false;
  Show(_objPartyMission[0], false);
  Show(_objPartyMission[1], true);
  // The count is held between 0 and the maximum, so that it always picks an existing step and the
  // gauge never passes full.
  const int n = state->AchievementGoalCount < 0 ? 0
                : state->AchievementGoalCount > ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT
                    ? ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT
                    : state->AchievementGoalCount;
  // There is one step entity per possible count, 0 included, so the count itself is the index of
  // the one to show.
  for (std::size_t i = 0; i < _partyStep.size(); ++i) Show(_partyStep[i], static_cast<int>(i) == n);
  SetSlider(_sldParty, static_cast<float>(n) / static_cast<float>(ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT));
  SetLabel(_txtParty, std::to_string(n) + "/" + std::to_string(ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT));
  return true;
}

void PopupGameStart::OnClickWinning() {
  PopupManager::Instance().Open(PopupType::PopupEventPartInfo, true, {}, {}, {}, false, false, false, true, false, true);
}

void PopupGameStart::OnEventOK() {
  BannerRule();
  // An opener that gave an OK action decides what happens next, and the base class runs it.
  if (eventOK) {
    PopupCommon::OnEventOK();
    return;
  }
  // No opener's OK action (the game scene's): the answer button plays, as Play does.
  OnEventButtonGamePlay(false);
}

void PopupGameStart::OnEventClose() {
  BannerRule();
  // Read before the base close, so the scene in which the popup was closed decides how the coin
  // display is put back.
  const bool inLobby = SceneControlManager::Instance().CurrentSceneType == SceneType::Lobby;
  PopupCommon::OnEventClose();
  if (inLobby) {
    UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  } else {
    UIManager::Instance().HideCoinCurrentMenuLayer();
  }
}

// Starts the chosen level from either scene. The close action is dropped first, because going on
// to play is not the player's refusal and the opener must not treat it as one.
void PopupGameStart::OnEventButtonGamePlay(bool /*forceStart*/) {
  eventClose = nullptr;
  // Copied before closing, so nothing after the close has to read this popup's fields.
  const int level = nStartLevel;
  OnEventClose();
  PlayerDataManager::Instance().lastPlayedLevel = level;
  // Installed before the scene change, so that the scene starts from a fresh map of this level and
  // not from one already played.
  MapData::main = std::make_shared<MapData>(level);
  SceneControlManager& scenes = SceneControlManager::Instance();
  if (scenes.CurrentSceneType == SceneType::Game) {
    scenes.ReloadGameScene();
  } else {
    scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  }
  GameMain::CompleteGameStart();
}

void PopupGameStart::SetAdCompletedStepReached(AppEventManager::AdCompletedStepReached step) {
  adCompletedStepReached = step;
}

// Records the step on the popup, then reports it with the whole seconds since the funnel's stored
// start time and the player's coins; fractions of a second are cut off.
void PopupGameStart::SendAppEventAdWatchingFunnel(int beforeLife, AppEventManager::AdCompletedStepReached step) {
  SetAdCompletedStepReached(step);
  const engine::DateTime start = AppEventManager::m_TempBox().PurchaseFunnelStepElapsedTime;
  const int seconds = static_cast<int>(engine::DateTime::Now().SecondsSince(start));
  AppEventManager::Instance().SendAppEventAdWatchingFunnel(step, seconds, beforeLife, PlayerDataManager::Instance().Coin(),
                                                           AppEventManager::AdRewardType::PlayWithItem, 1,
                                                           AppEventManager::AdAccessedBy::Levelball_from_Lobby);
}

std::string PopupGameStart::TitleOf(int level) { return "Level " + std::to_string(level); }

// Assembles the popup in code and wires the fields that the methods above use. The order of
// entries in its lists matters, because those methods address them by index.
engine::Entity& PopupGameStart::Build(engine::Transform* parent) {
  // Registered first, because the goal icons are built later from the collect-block template named
  // below.
  GameHud::Register();
  Entity& root = F::Root(PopupType::PopupGameStart, parent);
  auto& popup = root.AddComponent<PopupGameStart>();
  popup.PrefabCollect = std::string(GameHud::TEMPLATE_COLLECT_BLOCK);
  Entity& frame = F::Panel(root, FRAME_SIZE);
  // The hard level's red panel covers the frame; the normal one is the frame itself.
  Entity& normal = F::Fill("BgNormal", frame);
  // Created after the normal background and 6 larger on each side, so that it covers the frame's
  // edge when shown.
  Entity& hard = F::Fill("BgHard", frame, {-6, -6}, {6, 6});
  F::Picture(hard, "game_start_hard_bg", true).raycastTarget = false;
  hard.SetActive(false);
  popup._objHard = {&normal, &hard};
  popup.TextLevel = &F::Ribbon(frame, TitleOf(PlayerDataManager::Instance().CurrentLevelNo));

  Entity& box = F::Node("RewardBox", frame, {0.5f, 1}, {520, 90}, {0, -150});
  Pic(box, "Box", "game_start_reward_box", {0, 0.5f}, {90, 90}, {45, 4});
  popup._sldBox = &Gauge(box, "SliderBox", {0, 0.5f}, {300, 44}, {250, 0});
  popup.txtReward = &F::Caption(box, "TextReward", "0/10", 30, BROWN, {1, 0.5f}, {100, 44}, {-50, 0});

  Entity& goals = F::Node("GoalPanel", frame, {0.5f, 1}, GOAL_PANEL_SIZE, {0, -340});
  F::Picture(goals, "game_start_goal_panel", true).raycastTarget = false;
  F::Caption(goals, "Caption", "Goals", 30, BROWN, {0.5f, 1}, {300, 40}, {0, -30});
  popup.ObjCollectParent = &F::Node("Goals", goals, {0.5f, 0.5f}, {500, 150}, {0, -20});

  // Has the goal panel's place and size, so the two are alternatives; it starts hidden and IsParty
  // swaps them.
  Entity& party = F::Node("PartyPanel", frame, {0.5f, 1}, GOAL_PANEL_SIZE, {0, -340});
  F::Picture(party, "game_start_party_panel", true).raycastTarget = false;
  F::Caption(party, "Caption", "Party Mission", 30, WHITE, {0.5f, 1}, {360, 40}, {0, -30});
  // One row is made for each count from 0 to the maximum, with the first n marks lit: of three
  // marks, row 2 has two on and one off, at -90, 0 and 90. Including 0 gives the event's start a
  // row of its own.
  for (int n = 0; n <= ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT; ++n) {
    Entity& step = F::Node("Step_" + std::to_string(n), party, {0.5f, 0.5f}, {300, 70}, {0, 10});
    for (int k = 0; k < ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT; ++k) {
      Pic(step, k < n ? "On" : "Off", k < n ? "game_start_party_step_on" : "game_start_party_step_off",
          {0.5f, 0.5f}, {64, 64}, {90.0f * static_cast<float>(k - 1), 0});
    }
    step.SetActive(false);
    popup._partyStep.emplace_back(&step);
  }
  popup._sldParty = &Gauge(party, "SliderParty", {0.5f, 0}, {320, 44}, {-40, 40});
  popup._txtParty = &F::Caption(party, "TextParty", "0/3", 30, WHITE, {0.5f, 0}, {90, 44}, {170, 40});
  F::Button("Button_Info", party, "popup_button_ok", "?", {1, 1}, {60, 60}, {-40, -36},
            F::Bind(popup, &PopupGameStart::OnClickWinning));
  party.SetActive(false);
  popup._objPartyMission = {&goals, &party};

  F::Caption(frame, "BoosterCaption", "Select boosters", 28, BROWN, {0.5f, 1}, {400, 40}, {0, -500});
  Entity& boosters = F::Node("PreBoosters", frame, {0.5f, 1}, {540, PRE_BOOSTER_SIZE.y}, {0, -600});
  for (int i = 0; i < 3; ++i) PreBoosterButton(boosters, i);

  engine::Text* caption = nullptr;
  // Play calls the start of the level directly and does not go through OnEventOK, so an opener's
  // OK action is not run by this button.
  Entity& play = F::Button("Button_OK", frame, "popup_button_ok", PLAY_CAPTION, {0.5f, 0}, {300, 110}, {0, 90},
                           [ref = engine::Ref<PopupGameStart>(&popup)] {
                             if (PopupGameStart* p = ref.Get()) p->OnEventButtonGamePlay(false);
                           },
                           &caption);
  popup.TextButton = caption;
  popup.DefaultTweeningButtons = {&play};
  // Bound through the base type, but the call is virtual, so the close button still reaches this
  // class's own close with its banner and coin display steps.
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&close};
  return root;
}

void PopupGameStart::Register() {
  // A template already set for this kind is kept, so repeated calls are harmless and an earlier
  // layout wins over this one.
  if (!PopupTemplates::HasKindTemplate(PopupType::PopupGameStart)) {
    PopupTemplates::SetKindTemplate(PopupType::PopupGameStart, Build);
  }
}

}  // namespace game
