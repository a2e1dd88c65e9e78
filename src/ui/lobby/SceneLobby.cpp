/*
 * Runs the lobby scene: it builds and stacks the level list, picks the popups that greet the
 * player and plays the block collect sequence. OnStart sets up the lasting parts; OnSceneShow
 * rebuilds the list, starts either the collect sequence or the entry popup, and then queues
 * further popups. The sequence is a chain of callbacks, from flying blocks through the gauge to
 * flying coupons, with its progress in preValue, pendingCount_, rewardCnt and _isReward. Input is
 * off while it runs, so an ending has to pass through EndCollectSequence or OnDestroy to turn it
 * on again.
 */
#include "ui/lobby/SceneLobby.h"

#include <algorithm>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "data/server/CollectTableRow.h"
#include "data/server/GameDataLoadManager.h"
#include "data/server/GlobalSetting.h"
#include "data/server/NetRequests.h"
#include "data/server/ServerDataTable.h"
#include "data/server/VorteGameSettings.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/events/ControllerLobbyIcon.h"
#include "economy/shop/IAPManager.h"
#include "economy/events/LobbyIcons.h"
#include "economy/shop/OfferData.h"
#include "economy/shop/PopupShopCoin.h"
#include "economy/shop/PeriodEventData.h"
#include "economy/shop/PopupOfferLadder.h"
#include "economy/shop/SeasonSpinEventData.h"
#include "economy/shop/StartPackData.h"
#include "engine/art/ArtCatalog.h"
#include "engine/audio/SoundFacility.h"
#include "engine/platform/PlatformProfile.h"
#include "engine/scene/Templates.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"
#include "ingame_ui/PopupGameStart.h"
#include "pieces/common/PieceTemplates.h"
#include "services/device/VQCrossPromotion.h"
#include "services/device/ZN_main.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AdjustManager.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/ScrollRectEx.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/TextNumberTween.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/ScrollManager.h"
#include "ui/lobby/UIEpisodeItemList.h"

namespace game {

namespace {

constexpr int STARTER_PACK_PRODUCT = static_cast<int>(IAPManager::StoreProductType::StarterPack);
// Goal types below this are block colours; from here up the goal type is read as a
// ServerItemIndex.
constexpr int BLOCK_GOAL_KINDS = 6;

void Open(PopupType type, PopupManager::Callback close = {}) { PopupManager::Instance().Open(type, true, std::move(close)); }

// Moves only the bottom edge: the left offset is read back and written unchanged.
void SetBottom(engine::RectTransform* rt, float bottom) {
  if (rt != nullptr) rt->SetOffsetMin({rt->OffsetMin().x, bottom});
}

std::string LevelText(int level) { return "LEVEL " + std::to_string(level); }

}  // namespace

// Levels 1 to LEVELS_PER_ROW give row 0 and the next level gives row 1. A level of 0 or less
// counts as row 0, a level past the list gives the last row, and an empty list gives -1, which the
// caller has to check before indexing.
int SceneLobby::RowIndexOf(int level) const {
  if (listObj.empty()) return -1;
  const int row = std::max(level - 1, 0) / LEVELS_PER_ROW;
  return std::min(row, static_cast<int>(listObj.size()) - 1);
}

void SceneLobby::OnStart() {
  AdNetworkManager& ads = AdNetworkManager::Instance();
  // The stored flag goes into the ad manager before the layout call below, because
  // SetLevelBallScrollView reads it from there as well as from its argument.
  ads.NoAds = PlayerDataManager::Stores().Secure().GetBool("NoAds", false);
  if (engine::Entity* noAds = ObjNoAdsButton.Get()) noAds->SetActive(false);
  SetLevelBallScrollView(ads.NoAds);
  SetCollectEvent();
  if (!engine::PlatformProfile::Current().isMobile) {
    if (ScrollRectEx* list = LevelBallScrollRect.Get()) list->scrollSensitivity = DESKTOP_SCROLL_SENSITIVITY;
  }
  // The routine starts before OnSceneShow has made the icon controller, so it tests for the
  // controller on each pass.
  StartRoutine(IconRoutine());
  _controllerFirstLobby = std::make_shared<ControllerFirstLobby>();
  const int current = PlayerDataManager::Instance().CurrentLevelNo;
  if (engine::Text* label = _currentLevel.Get()) label->text = LevelText(current);
  ChangeLobby(PlayerDataManager::Instance().EnabledDoubleShopCoin ? 1 : 0);
  if (engine::CanvasGroup* cover = _casLobby.Get()) {
    const engine::Ref<engine::CanvasGroup> ref(cover);
    // The cover is switched off once it is fully faded, so that it no longer lies over the lobby.
    engine::tw::Fade(*cover, 0, COVER_FADE_SECONDS).OnComplete([ref] {
      if (engine::CanvasGroup* c = ref.Get()) c->GetEntity().SetActive(false);
    });
  }
  if (engine::Entity* hard = _HardLevel.Get()) {
    if (engine::Text* text = _txtHard.Get()) text->text = LevelText(current);
    hard->SetActive(current % HARD_LEVEL_EVERY == 0);
  }
}

// Shows the shop panel at this index, hides the others and makes the shown one _shopPopup, which
// the coupon steps use. If the index matches no panel, all of them end up hidden and _shopPopup
// keeps its former value.
void SceneLobby::ChangeLobby(int index) {
  for (std::size_t i = 0; i < _shopPopupList.size(); ++i) {
    PopupShopCoin* panel = _shopPopupList[i].Get();
    if (panel == nullptr) continue;
    const bool shown = static_cast<int>(i) == index;
    panel->GetEntity().SetActive(shown);
    if (shown) _shopPopup = panel;
  }
}

void SceneLobby::OnEnable() { RefreshCrossPromotionIcon(); }

// Draws the saved progress without animation when the scene starts. With 15 blocks saved of 60 the
// gauge stands at 0.25; a step with a count of 0 leaves the gauge alone, which also avoids
// dividing by zero.
void SceneLobby::SetCollectEvent() {
  if (_imgCurrectBlock.Get() == nullptr) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  const PacketDataSpecCollect* row = ServerDataTable::Instance().GetTableSpecCollect(player.GetCollectIdx());
  if (row == nullptr) return;
  UpdateCollectImg(*row, false);
  if (engine::Slider* gauge = _sldCollectEvent.Get(); gauge != nullptr && row->collect_count > 0) {
    gauge->SetValue(static_cast<float>(player.GetCollectCnt()) / static_cast<float>(row->collect_count));
  }
}

engine::SpriteRef SceneLobby::CollectGoalSprite(const PacketDataSpecCollect& row) {
  UIManager& ui = UIManager::Instance();
  // The cast picks the overload for items, while the call below, with a plain int, picks the one
  // for block colours. Goal 17 takes this path, goal 2 the other.
  if (row.goal_type >= BLOCK_GOAL_KINDS) return ui.GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(row.goal_type));
  engine::SpriteRef sprite = ui.GetServerRewardItemTypeSprite(row.goal_type);
  // Without a block table of its own the chip of that colour stands for it.
  return sprite ? sprite : engine::ArtCatalog::Get().Sprite(ChipArtName(row.goal_type));
}

namespace {

constexpr float COLLECT_TWEEN_SECONDS = 0.3f;
constexpr int COLLECT_FLY_AMOUNT = 70;
constexpr engine::Vec3 COLLECT_FLY_SCALE{2, 2, 2};

}  // namespace

// Redraws pictures and numbers but not the gauge, which the callers set or tween themselves. The
// count shown is the saved one, so a caller that wants it to count up starts its number tween
// after this call.
void SceneLobby::UpdateCollectImg(const PacketDataSpecCollect& row, bool /*particles*/) {
  UIManager& ui = UIManager::Instance();
  if (engine::UiImage* block = _imgCurrectBlock.Get()) block->sprite = CollectGoalSprite(row);
  if (engine::UiImage* reward = _imgReward.Get()) {
    reward->sprite = ui.GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(row.reward_type));
  }
  if (engine::Text* t = _txtRewardCnt.Get()) t->text = std::to_string(row.reward_count);
  if (engine::Text* t = _txtCurrentCnt.Get()) t->text = std::to_string(PlayerDataManager::Instance().GetCollectCnt());
  if (engine::Text* t = _txtMaxtCnt.Get()) t->text = "/" + std::to_string(row.collect_count);
}

// Labels for the analytics event sent by InsCollectPoint: six colours (red, orange, yellow, green,
// blue, purple), then four bombs. The leading number is a running one and not the goal type, so
// goal 17 is reported as 6. An unlisted goal gives an empty label.
std::string SceneLobby::GetBlockType(int goalType) {
  switch (goalType) {
    case 0: return "0. 빨강";
    case 1: return "1. 주황";
    case 2: return "2. 노랑";
    case 3: return "3. 초록";
    case 4: return "4. 파랑";
    case 5: return "5. 보라";
    case 17: return "6. 4x1 가로 폭탄";
    case 18: return "7. 4x1 세로 폭탄";
    case 50: return "8. 3x3 폭탄";
    case 51: return "9. 5x1 폭탄";
    default: return "";
  }
}

// Gives the parent for the flying effects: the pager's panel at index 1, or the lobby's own
// transform when the pager, that panel or a long enough list is missing. The result is therefore
// not null.
engine::Transform* SceneLobby::LevelPanel() const {
  ScrollManager* pager = _scrollManager.Get();
  if (pager == nullptr || pager->_panelList.size() < 2) return &GetTransform();
  engine::Entity* panel = pager->_panelList[1].Get();
  return panel != nullptr ? &panel->GetTransform() : &GetTransform();
}

// First link of the collect sequence. It moves the blocks won in the last play into the saved
// count at once and only then animates, so the progress is already stored if the lobby is left
// halfway.
engine::Routine SceneLobby::GetCollectBlock() {
  co_await engine::Seconds{0.4f};
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (player._getCollectCnt == 0) {
    _controllerAlertPopup = std::make_shared<ControllerLobbyAlertPoup>();
    co_return;
  }
  _isReward = false;
  rewardCnt = 0;
  collectRunning_ = true;
  UIManager& ui = UIManager::Instance();
  ui.SetEventSystem(false);
  // The old count has to be read before the save, and the gain kept in pendingCount_ before
  // _getCollectCnt is cleared. With 12 saved and 5 won, preValue is 12, pendingCount_ is 5 and the
  // saved count becomes 17. Clearing the field keeps the same blocks from being counted on the
  // next show.
  preValue = player.GetCollectCnt();
  pendingCount_ = player._getCollectCnt;
  player.SaveCollectCnt(player._getCollectCnt);
  player._getCollectCnt = 0;
  const PacketDataSpecCollect* row = ServerDataTable::Instance().GetTableSpecCollect(player.GetCollectIdx());
  engine::UiImage* block = _imgCurrectBlock.Get();
  // With no step or no picture to fly to, the flight is skipped, but the chain goes on so that it
  // can end and return input.
  if (row == nullptr || block == nullptr) {
    InsCollectPoint();
    co_return;
  }
  const engine::Ref<SceneLobby> self(this);
  ui.ShowGetItemffect(LevelPanel(), {0, 0}, [self] {
    if (SceneLobby* lobby = self.Get()) lobby->InsCollectPoint();
  }, COLLECT_FLY_AMOUNT, &block->GetTransform(), COLLECT_FLY_SCALE, CollectGoalSprite(*row), false, false);
}

// Tweens the number and the gauge to the saved count, then hands over to OnCollectGaugeArrived. It
// runs after the block flight and again for a further step that the leftover blocks already
// complete; preValue is then 0.
void SceneLobby::InsCollectPoint() {
  engine::Slider* gauge = _sldCollectEvent.Get();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const PacketDataSpecCollect* row = ServerDataTable::Instance().GetTableSpecCollect(player.GetCollectIdx());
  // Without a gauge or a step there is nothing to show; the sequence still gives input back.
  if (gauge == nullptr || row == nullptr || row->collect_count <= 0) {
    EndCollectSequence();
    return;
  }
  const int saved = player.GetCollectCnt();
  if (engine::Text* count = _txtCurrentCnt.Get()) TextNumberTween::TweenTextInt(*count, preValue, saved, COLLECT_TWEEN_SECONDS);
  AppEventManager::Instance().SendAppEvenGetBlock(pendingCount_, GetBlockType(row->goal_type), preValue, saved,
                                                  player.lastPlayedLevel);
  // The gauge stops at full even when more blocks are saved than the step asks for: 70 of 60 gives
  // 1. The 10 left over are dealt with once the gauge has arrived.
  const float target = std::min(static_cast<float>(saved) / static_cast<float>(row->collect_count), 1.0f);
  const engine::Ref<engine::Slider> g(gauge);
  const engine::Ref<SceneLobby> self(this);
  engine::tw::Value(gauge->Value(), target, COLLECT_TWEEN_SECONDS, [g](float v) {
    if (engine::Slider* s = g.Get()) s->SetValue(v);
  }, gauge).OnComplete([self] {
    if (SceneLobby* lobby = self.Get()) lobby->OnCollectGaugeArrived();
  });
}

// Decides what follows a filled gauge. A step that is not complete ends the sequence, or goes on
// to the coupons if an earlier step was completed. A complete step is paid out and the next one
// begun: the chain goes round again if the remaining blocks complete that one too, and otherwise
// shows the remainder and flies the coupons.
void SceneLobby::OnCollectGaugeArrived() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  ServerDataTable& tables = ServerDataTable::Instance();
  const PacketDataSpecCollect* found = tables.GetTableSpecCollect(player.GetCollectIdx());
  if (found == nullptr) {
    EndCollectSequence();
    return;
  }
  // A copy, since the player's index moves on below and the finished step's values are still
  // needed after the next row is looked up.
  const PacketDataSpecCollect row = *found;
  // The gained amount pops up only on the first arrival; once a step has been paid out in this
  // sequence it has already been shown.
  if (!_isReward && _imgCurrectBlock.Get() != nullptr) SetPointText(pendingCount_, &_imgCurrectBlock->GetTransform());
  if (player.GetCollectCnt() < row.collect_count) {
    UpdateCollectImg(row, false);
    // A step completed earlier in this sequence still owes its coupon points.
    if (_isReward) {
      CouponFlight(row.reward_type);
      return;
    }
    EndCollectSequence();
    return;
  }
  _isReward = true;
  rewardCnt += row.reward_count;
  // SaveCollectCnt takes a change, not a total. With 70 saved and a step of 60, 10 blocks remain.
  // The index is advanced before the next lookup so that GetCollectIdx leads to the following
  // step.
  player.SaveCollectCnt(-row.collect_count);
  player.SaveCollectIdx(player._currentCollectId + 1);
  const PacketDataSpecCollect* next = tables.GetTableSpecCollect(player.GetCollectIdx());
  engine::Slider* gauge = _sldCollectEvent.Get();
  // After the last step, or without a gauge, there is no further progress to draw, but the points
  // won are still owed.
  if (next == nullptr || gauge == nullptr) {
    CouponFlight(row.reward_type);
    return;
  }
  UpdateCollectImg(*next, true);
  int remaining = player.GetCollectCnt();
  preValue = 0;
  gauge->SetValue(0);
  // Another round needs the same kind of block and enough of them. With 130 blocks and steps of 60
  // and 50, the first pass leaves 70, which covers the second step, and the second pass leaves 20.
  // Each round takes a positive count away, so the chain comes to an end.
  if (remaining >= next->collect_count && next->goal_type == row.goal_type && next->collect_count > 0) {
    InsCollectPoint();
    return;
  }
  // Blocks of another kind do not count for the next step.
  if (next->goal_type != row.goal_type) {
    player.SaveCollectCnt(-remaining);
    remaining = 0;
  }
  // UpdateCollectImg has already written the leftover count into this label; the tween starts it
  // again from 0, and ends at 0 when the blocks were dropped.
  if (engine::Text* count = _txtCurrentCnt.Get()) TextNumberTween::TweenTextInt(*count, 0, remaining, COLLECT_TWEEN_SECONDS);
  const float target = next->collect_count > 0 ? std::min(static_cast<float>(remaining) / static_cast<float>(next->collect_count), 1.0f) : 0;
  const engine::Ref<engine::Slider> g(gauge);
  const engine::Ref<SceneLobby> self(this);
  const int rewardType = row.reward_type;
  engine::tw::Value(0, target, COLLECT_TWEEN_SECONDS, [g](float v) {
    if (engine::Slider* s = g.Get()) s->SetValue(v);
  }, gauge).OnComplete([self, rewardType] {
    if (SceneLobby* lobby = self.Get()) lobby->CouponFlight(rewardType);
  });
}

// Flies the coupons to the store button, with rewardCnt holding the sum of the steps completed in
// this sequence. The sum is also left in the shop panel, where EndCollectEffect reads it back on
// arrival.
void SceneLobby::CouponFlight(int rewardType) {
  if (PopupShopCoin* shop = _shopPopup.Get()) shop->_currentPoint = rewardCnt;
  ScrollManager* pager = _scrollManager.Get();
  engine::Transform* target = pager != nullptr ? pager->_btmStore.Get() : nullptr;
  // Read before the flight, while the points just won are not yet saved, so it tells whether the
  // store was full beforehand.
  const bool full = PlayerDataManager::Instance().GetShopSalePoint() >= PopupShopCoin::FULL_POINTS;
  const engine::Ref<SceneLobby> self(this);
  UIManager::Instance().ShowGetItemffect(LevelPanel(), {0, 0}, [self] {
    if (SceneLobby* lobby = self.Get()) lobby->EndCollectEffect();
  }, COLLECT_FLY_AMOUNT, target, COLLECT_FLY_SCALE,
                                         UIManager::Instance().GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(rewardType)),
                                         full, true);
}

// Books the coupon points when the flight lands. If the store is already full, the points are not
// saved, the full display is shown and input returns at once. If they fill it, EndCollectFull
// finishes the sequence; otherwise it ends here.
void SceneLobby::EndCollectEffect() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  PopupShopCoin* shop = _shopPopup.Get();
  const int stored = player.GetShopSalePoint();
  const int points = shop != nullptr ? shop->_currentPoint : rewardCnt;
  const bool room = stored < PopupShopCoin::FULL_POINTS;
  // Sent before the save, so the total after it is worked out here: 30 stored and 20 won are
  // reported as 30 and 50, or as 30 and 30 when there is no room.
  AppEventManager::Instance().SendAppEvenCouponBlock(points, player.lastPlayedLevel, stored, room ? stored + points : stored,
                                                     "2. Block Collect Reward");
  ScrollManager* pager = _scrollManager.Get();
  if (!room) {
    if (engine::Entity* anim = _animFull.Get()) anim->SetActive(true);
    StartRoutine(HideAnimFullLater());
    EndCollectSequence();
    return;
  }
  // Takes the points won rather than the new total; the stored value is read again afterwards to
  // see whether they filled the store.
  player.SaveShopSalePoint(points);
  if (player.GetShopSalePoint() >= PopupShopCoin::FULL_POINTS) {
    StartRoutine(EndCollectFull());
  } else {
    if (shop != nullptr) shop->CollectCallback();
    EndCollectSequence();
  }
  SetPointText(points, pager != nullptr ? pager->_btmStore.Get() : nullptr);
}

// Turns the pager to the shop and waits half a second before the panel reacts to its new points.
// Input stays off until the last call.
engine::Routine SceneLobby::EndCollectFull() {
  if (ScrollManager* pager = _scrollManager.Get()) pager->ChangePanel(ScrollManager::PANEL_SHOP);
  co_await engine::Seconds{0.5f};
  if (PopupShopCoin* shop = _shopPopup.Get()) shop->CollectCallback();
  if (engine::Entity* anim = _animFull.Get()) anim->SetActive(false);
  EndCollectSequence();
}

// Runs on after the sequence has ended, so the full display stays for a second while the player
// can already act.
engine::Routine SceneLobby::HideAnimFullLater() {
  co_await engine::Seconds{1};
  if (engine::Entity* anim = _animFull.Get()) anim->SetActive(false);
}

// Returns input only if a sequence had taken it, so a second call does not switch it on again. The
// alert controller is made at this point, and not in OnSceneShow, so that it starts after the
// effects.
void SceneLobby::EndCollectSequence() {
  if (collectRunning_) UIManager::Instance().SetEventSystem(true);
  collectRunning_ = false;
  _controllerAlertPopup = std::make_shared<ControllerLobbyAlertPoup>();
}

void SceneLobby::OnDestroy() {
  // A lobby left in the middle of its collect sequence gives input back.
  if (collectRunning_) UIManager::Instance().SetEventSystem(true);
  collectRunning_ = false;
}

// Pops up "+5" at the given place: it rises 50 units in half a second, grows for 1.2 seconds and
// is then hidden. A null place shows nothing.
void SceneLobby::SetPointText(int point, engine::Transform* at) {
  engine::Text* label = _txtPoint.Get();
  if (label == nullptr || at == nullptr) return;
  label->text = "+" + std::to_string(point);
  engine::Transform& t = label->GetTransform();
  // One label serves all the pop-ups, so the tweens of an earlier one are stopped before it is
  // moved to a new parent; otherwise they would go on changing its position and scale.
  engine::tw::KillAll(t);
  t.SetParent(at, false);
  label->GetEntity().SetActive(true);
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalScale({0, 0, 0});
  engine::tw::LocalMoveY(t, 50, 0.5f);
  const engine::Ref<engine::Text> ref(label);
  engine::tw::Scale(t, 1.2f, 1.2f).SetEase(engine::Ease::OutBounce).OnComplete([ref] {
    if (engine::Text* l = ref.Get()) l->GetEntity().SetActive(false);
  });
}

// Places the bottom edges so that the banner has room. The bar and shop panels move only for A/B
// type "b", where the argument is not used and the NoAds flag alone decides: the list ends at 100
// without ads and at 200 with them. For other players it ends at 0 if either the flag or the
// argument is set, and at 164 if not.
void SceneLobby::SetLevelBallScrollView(bool fullScreen) {
  const bool noAds = AdNetworkManager::Instance().NoAds;
  const bool groupB = PlayerDataManager::Instance().adtest_type == "b";
  float list = 0;
  if (groupB) {
    // The bar keeps its height: its bottom edge moves.
    if (engine::RectTransform* bar = _rectBottom.Get()) {
      bar->SetAnchoredPosition({bar->AnchoredPosition().x, noAds ? 0.0f : (UIManager::IsNotchScreen() ? 165.0f : 125.0f)});
    }
    const float shopBottom = noAds ? 0.0f : 90.0f;
    // Both shop panels take the first one's left offset, or 0 if there is no first one.
    const float left = _rectShop.Get() != nullptr ? _rectShop->OffsetMin().x : 0;
    for (engine::RectTransform* shop : {_rectShop.Get(), _rectShop_2.Get()}) {
      if (shop != nullptr) shop->SetOffsetMin({left, shopBottom});
    }
    list = noAds ? 100.0f : 200.0f;
  } else {
    list = noAds || fullScreen ? 0.0f : 164.0f;
  }
  SetBottom(RTLevelBallScrollPanel.Get(), list);
}

void SceneLobby::SetNoAds() {
  AdNetworkManager& ads = AdNetworkManager::Instance();
  // The manager is told before the layout is redone, because the layout reads its NoAds flag.
  ads.SetNoAds();
  SetLevelBallScrollView(true);
  ads.DestoryBanner();
}

void SceneLobby::SetNoAdsFalse() {
  AdNetworkManager& ads = AdNetworkManager::Instance();
  ads.SetNoAdsFalse();
  SetLevelBallScrollView(false);
  ads.ShowBanner();
}

engine::Routine SceneLobby::OnSceneShow() {
  engine::Time::SetTargetFrameRate(GlobalSetting::FPS);
  UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  engine::SoundFacility::Get().PlayMusic(MUSIC);
  LoadLevelBallList();
  // Rows destroyed by the reload can still hang under the content in this frame, so the current
  // row is opened and scrolled to in the next one.
  co_await engine::NextFrame{};

  OpenCurrentRow();
  if (!_controllerLobbyIcon) _controllerLobbyIcon = std::make_shared<ControllerLobbyIcon>(iconTargetRect.Get());
  RefreshCrossPromotionIcon();
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.LoadLastDailyBonusDate();
  // Blocks still to be shown take precedence: the entry popup is left out on this show, as it
  // would open while the sequence holds input off.
  if (player._getCollectCnt != 0) {
    // The collect and coupon effects make the alert controller when they end.
    StartRoutine(GetCollectBlock());
  } else {
    OpenEntryPopup();
    _controllerAlertPopup = std::make_shared<ControllerLobbyAlertPoup>();
  }
  QueueSpecialOffer();
  QueueSeasonWheel();
  QueueReview();
  AdNetworkManager::Instance().InitBanner();
  NetRequestUserCSReward::Request([](const ResPacketUserCSReward* reply) {
    // The notices are read and acknowledged by the customer-service popup, not here.
    if (reply == nullptr || reply->IsError()) return;
  });
  if (firstLobby) {
    const auto& secret = VorteGameSettings::AdjustAppSecret;
    AdjustManager::InitAdJust_Release(VorteGameSettings::adjustAppToken, secret[0], secret[1], secret[2], secret[3],
                                      secret[4]);
  }
  // Cleared last, because OpenEntryPopup reads it earlier in this routine.
  firstLobby = false;
}

void SceneLobby::OnSceneHideEnd() { UIManager::Instance().HideCoinCurrentMenuLayer(); }

void SceneLobby::LoadLevelBallList() {
  for (const engine::Ref<engine::Entity>& row : listObj) {
    if (engine::Entity* e = row.Get()) engine::Object::Destroy(e);
  }
  listObj.clear();
  GameDataLoadManager::Instance().LobbyLoadedLevelBallCount = ServerDataTable::MAX_LEVEL;
  ScrollRectEx* list = LevelBallScrollRect.Get();
  engine::Transform* content = list != nullptr && list->content.Get() != nullptr ? list->content.Get() : nullptr;
  // Whole division, so only full rows are built. Episodes count from 1 while listObj counts from
  // 0: episode 1 is at index 0, as RowIndexOf expects.
  const int rows = ServerDataTable::MAX_LEVEL / LEVELS_PER_ROW;
  for (int episode = 1; episode <= rows; ++episode) {
    engine::Entity* row = engine::Templates::Get().Build(BaseEpisodeListItem, content);
    if (row == nullptr) continue;
    listObj.emplace_back(row);
    if (auto* item = row->GetComponent<UIEpisodeItemList>()) item->SetData(episode);
  }
  // The banner is placed by sibling index, so the rows have to exist first.
  if (VQCrossPromotion::Instance().IsEnable) CompletedVQCrossProtmotion();
  StackRows();
}

// Opens the row of the current level and scrolls it to the top. The rows are stacked and the
// canvases updated first, so that the content already has its new height when the position is set.
void SceneLobby::OpenCurrentRow() {
  const int row = RowIndexOf(PlayerDataManager::Instance().CurrentLevelNo);
  if (row < 0) return;
  engine::Entity* rowEntity = listObj[static_cast<std::size_t>(row)].Get();
  if (rowEntity == nullptr) return;
  if (auto* item = rowEntity->GetComponent<UIEpisodeItemList>()) item->OnPressButton(true);
  StackRows();
  engine::Canvas::ForceUpdateCanvases();
  ScrollRectEx* list = LevelBallScrollRect.Get();
  if (list == nullptr || list->content.Get() == nullptr) return;
  // The rows above are still closed after the reload, so their number times the closed height is
  // the distance to scroll: at a height of 100, row 3 moves the content by 300.
  list->content->SetAnchoredPosition({0, closedRowHeight * static_cast<float>(row)});
}

// Opens at most one of its own popups, in order of precedence: the new lobby message, the daily
// spin, then a period event or the starter pack. The returns keep a later one from opening over an
// earlier one.
void SceneLobby::OpenEntryPopup() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!player.GetNewLobbyPlayer() && player.adtest_type == "a" && !player.GetNewLobbyPopup()) {
    const engine::Ref<SceneLobby> self(this);
    // Closing the message leads on to the daily spin, since the return below skips the daily
    // check. The message is marked as seen at once, so it does not come back.
    Open(PopupType::PopupNewLobbyMessage, [self] {
      if (SceneLobby* lobby = self.Get()) lobby->OnPressDailySpin();
    });
    player.NewLobbyPopup(true);
    return;
  }
  if (AppEventCommonParameters::IsDifferentDay(player.lastRecvDailyBonusDateTime) && firstLobby &&
      !player.IsFirstAppInstall) {
    PlayerDataManager::Stores().Plain().SetInt(KEY_MOVE_REWARD_COUNT, 0);
    // Marks the popup as opened by the lobby itself; OnPressDailySpin clears the flag before it
    // opens the same popup.
    AppEventManager::m_TempBox().AutoDailyRewardPopup = true;
    Open(PopupType::PopupEventDailySpinReward);
    return;
  }
  // CheckAndOpenPopup opens the event popup itself and so has to stay first: the starter pack is
  // considered only if it reports false, and then only for a player who has paid nothing and
  // reached the required level.
  if (!PeriodEventData::CheckAndOpenPopup() && player.PayCount == 0 &&
      player.CurrentLevelNo >= ServerDataTable::Instance().StarterPackViewLevel &&
      IAPManager::Instance().AvailableToPurchaseProduct(STARTER_PACK_PRODUCT)) {
    if (const auto pack = player.GetData<StartPackData>()) {
      // The first opening is recorded before the time test, so that the test works on a pack that
      // has been opened.
      if (pack->IsFirstOpen()) pack->FirstOpen();
      if (pack->IsOpenStartPackTime()) Open(PopupType::PopupStarterPack);
    }
  }
}

void SceneLobby::QueueSpecialOffer() { PopupSpecialOffer::QueueOfferIfDue(); }

void SceneLobby::QueueSeasonWheel() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (!player.isSeansonSpinEventLevelClear) return;
  // The flag is used up even when no season event is running, so an old clear does not bring up a
  // wheel later.
  player.isSeansonSpinEventLevelClear = false;
  const PopupType wheel = SeasonSpinEventData::GetCurrentEventPopupType();
  if (wheel != PopupType::PopupNone) PopupManager::Instance().Add(wheel);
}

// Queues the review popup by one of two routes, neither of which is open once KEY_GO_STORE is set.
// The first is the daily one and is used up by KEY_SET_REVIEW; the second needs a running block
// collect event and a level above REVIEW_LEVEL, and is used up by KEY_RATING_100. The return
// between them prevents two entries at once.
void SceneLobby::QueueReview() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  SecureStore& secure = PlayerDataManager::Stores().Secure();
  const bool goStore = secure.GetBool(KEY_GO_STORE, false);
  if (AppEventCommonParameters::IsDifferentDay(player.lastReviewDateTime) && !secure.GetBool(KEY_SET_REVIEW, false) &&
      !goStore) {
    secure.SetBool(KEY_SET_REVIEW, true);
    PopupManager::Instance().Add(PopupType::PopupReview);
    return;
  }
  engine::KeyValueStore& plain = PlayerDataManager::Stores().Plain();
  if (QBTimer::Instance().CheckBlockCollect() && player.CurrentLevelNo > REVIEW_LEVEL &&
      plain.GetInt(KEY_RATING_100, 0) == 0 && !goStore) {
    plain.SetInt(KEY_RATING_100, 1);
    PopupManager::Instance().Add(PopupType::PopupReview);
  }
}

// The daily route of QueueReview, opened directly instead of queued. Both set KEY_SET_REVIEW, so
// whichever comes first closes this route for the other.
void SceneLobby::ViewReviw() {
  SecureStore& secure = PlayerDataManager::Stores().Secure();
  if (!AppEventCommonParameters::IsDifferentDay(PlayerDataManager::Instance().lastReviewDateTime) ||
      secure.GetBool(KEY_SET_REVIEW, false) || secure.GetBool(KEY_GO_STORE, false)) {
    return;
  }
  secure.SetBool(KEY_SET_REVIEW, true);
  Open(PopupType::PopupReview);
}

void SceneLobby::OnClickCollect() {
  const engine::Ref<SceneLobby> self(this);
  PopupManager::Instance().Open(PopupType::PopupBlockCollectStart, true, {}, [self] {
    if (SceneLobby* lobby = self.Get()) lobby->GameStart();
  });
}

void SceneLobby::GameStart() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  const int current = PlayerDataManager::Instance().CurrentLevelNo;
  // The current level's map replaces the shared one before the start popup is opened.
  MapData::main = std::make_shared<MapData>(current);
  const engine::Ref<SceneLobby> self(this);
  Popup* popup = PopupManager::Instance().Open(PopupType::PopupGameStart, false, {}, [self] {
    if (SceneLobby* lobby = self.Get()) lobby->SetGameStart();
  });
  // The cast gives null if no popup came back or it is of another type; the level is then not
  // passed on.
  if (auto* start = dynamic_cast<PopupGameStart*>(popup)) start->SetPopupLevelStart(current);
}

void SceneLobby::SetGameStart() { UILevelBallButtonEvent::StartLevel(PlayerDataManager::Instance().CurrentLevelNo); }

void SceneLobby::OnPressDailySpin() {
  AppEventManager::m_TempBox().AutoDailyRewardPopup = false;
  Open(PopupType::PopupEventDailySpinReward);
}
void SceneLobby::OnPressStartPack() { Open(PopupType::PopupStarterPack); }
void SceneLobby::OnPressBrenvoltPromotion() { Open(PopupType::PopupBrenvoltCrossPromotion); }

// Shows the button only if the server allows it, the client reports success and a picture is
// there. It is called on enable and on each scene show, so a picture that arrives in between
// appears at the next of these. The icon's parent is switched, which takes the whole button with
// it.
void SceneLobby::RefreshCrossPromotionIcon() {
  engine::RawImage* icon = ImageBrenvoltCrossPromotionButtonIcon.Get();
  if (icon == nullptr) return;
  const ZN_main& client = ZN_main::instance();
  const bool shown = ServerDataTable::Instance().EnableBrenvoltCrossPromotion && client.isCrossPromotionSuceess &&
                     client.ZN_SmallIcon != nullptr;
  if (shown) icon->texture = client.ZN_SmallIcon;
  if (engine::Entity* button = icon->GetEntity().Parent()) button->SetActive(shown);
}

// The banner row goes where the player is: after the row before the current level's, or next to
// last near the end of the list.
void SceneLobby::CompletedVQCrossProtmotion() {
  engine::Entity* row = VQCPBannerListItem.Get();
  if (row == nullptr) return;
  engine::Transform& t = row->GetTransform();
  engine::Transform* parent = t.Parent();
  if (parent == nullptr) return;
  const int level = PlayerDataManager::Instance().CurrentLevelNo;
  if (level > ServerDataTable::MAX_LEVEL - LEVELS_PER_ROW) {
    // Second to last among the siblings; the lower bound of 0 covers a parent with a single child.
    t.SetSiblingIndex(std::max(0, parent->ChildCount() - 2));
  } else if (level > LEVELS_PER_ROW) {
    // Whole division gives the current level's row: with 20 levels a row, level 45 gives index 2,
    // after rows 0 and 1. Within the first row the banner stays where it was.
    t.SetSiblingIndex((level - 1) / LEVELS_PER_ROW);
  }
  StackRows();
}

// Loops for as long as the routine runs and refreshes the timed icons on each tick. A player
// without starter pack data is treated like one whose pack has run out.
engine::Routine SceneLobby::IconRoutine() {
  for (;;) {
    if (UIIconStarterPack* starter = iconStartPack.Get()) {
      const auto pack = PlayerDataManager::Instance().GetData<StartPackData>();
      if (pack && pack->IsLive()) {
        starter->Active(pack->RemainTime);
      } else {
        starter->DeActive();
      }
    }
    if (_controllerLobbyIcon) _controllerLobbyIcon->Tick();
    co_await engine::Seconds{ICON_TICK_SECONDS};
  }
}

void SceneLobby::OnUpdate() {
  engine::Entity* collect = _collectUi.Get();
  if (collect == nullptr) return;
  // The collect display stands over the top of the list while the event is switched on for the
  // player; the list starts under it.
  const ServerDataTable& tables = ServerDataTable::Instance();
  const bool eventOn = tables.BLOCK_COLLECT_ONOFF != 0 && PlayerDataManager::Instance().adtest_type != "a";
  // Acts only when the state changes. The list's top offset is shifted relative to its present
  // value, so doing this in each frame would add up. With a holder 120 high the shift is 130: down
  // when the event comes on, and back up by the same amount when it goes off.
  if (engine::Entity* holder = collect->Parent(); holder != nullptr && holder->IsActive() != eventOn) {
    holder->SetActive(eventOn);
    if (engine::RectTransform* list = RTLevelBallScrollPanel.Get(); list != nullptr && holder->GetRectTransform() != nullptr) {
      const float shift = holder->GetRectTransform()->SizeDelta().y + 10;
      list->SetOffsetMax({list->OffsetMax().x, list->OffsetMax().y + (eventOn ? -shift : shift)});
    }
  }
  if (!eventOn) return;
  QBTimer& timer = QBTimer::Instance();
  // While the event runs, the timer counts down to its end; between events the notice takes the
  // display's place and the timer counts down to the next start.
  const bool running = timer.CheckBlockCollect();
  collect->SetActive(running);
  if (engine::Entity* remain = _remainText.Get()) remain->SetActive(!running);
  if (engine::Text* countdown = _remainTimer.Get()) {
    countdown->text = QBTimer::GetReplaceTime3(running ? timer.GetSpendBlockTime() : timer.GetSpendNextBlockTime());
  }
}

// Runs after the frame's updates, so a row whose height has just changed is laid out in the same
// frame.
void SceneLobby::OnLateUpdate() { StackRows(); }

// The rows stand one under the other from the content's top; the content is as tall as they
// are, so the list scrolls over all of them as rows open and close.
void SceneLobby::StackRows() {
  ScrollRectEx* list = LevelBallScrollRect.Get();
  engine::RectTransform* content = list != nullptr ? list->content.Get() : nullptr;
  if (content == nullptr) return;
  float y = 0;
  for (int i = 0; i < content->ChildCount(); ++i) {
    engine::Entity& child = content->GetChild(i)->GetEntity();
    engine::RectTransform* rt = child.GetRectTransform();
    // Hidden children and those about to be destroyed take no space, so a reload leaves no gap.
    // Heights of 100, 300 and 100 give positions 0, -100 and -400 and a content height of 500.
    if (rt == nullptr || !child.IsActive() || child.PendingDestroy()) continue;
    rt->SetAnchoredPosition({rt->AnchoredPosition().x, -y});
    y += rt->SizeDelta().y;
  }
  content->SetSizeDelta({content->SizeDelta().x, y});
}

}  // namespace game
