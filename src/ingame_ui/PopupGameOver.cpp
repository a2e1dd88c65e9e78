/*
 * Offers a way on when a level is being lost: extra moves for coins or for a watched video, with a
 * warning about event progress at stake. OnStart lays the popup out for the screen's shape, lists
 * the goals still open in the running game and, after repeated fails, animates the price down to
 * the discounted one. Both ways to continue take the same path: the continue is booked, the popup
 * closes without its close callback, and only then are the moves handed over. Giving up goes
 * through OnEventClose, which may hold back the first request.
 */
#include "ingame_ui/PopupGameOver.h"

#include <utility>
#include <vector>

#include "board/model/MapData.h"
#include "data/player/BoosterType.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"
#include "data/player/QBTimer.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/shop/StartPackData.h"
#include "engine/render/Screen.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/CollectBlockByGameOver.h"
#include "ingame_ui/EventWarnings.h"
#include "play/SFXIndex.h"
#include "ui/framework/SoundSFX.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "services/analytics/FireBaseEvents.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

constexpr int COIN_CONTINUE_ITEM_ID = 6;

// A copy of how much of each goal is left, for the purchase events; empty when no game is running.
std::vector<int> OpenGoals() {
  const GameMain* gm = GameMain::main.Get();
  if (gm == nullptr) return {};
  return {gm->countOfEachTargetCount.begin(), gm->countOfEachTargetCount.end()};
}

}  // namespace

// Callers close the popup first. Either the display is given the moves to throw, or they are added
// here ahead of DoGameContinue, so that the game resumes with them in hand.
void PopupGameOver::FlyContinueMoves(int moves) {
  if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
    ui->ThrowPurchasedItemEffect(SpawnStringEffectType::SuccessBuyMove, moves, true);
  } else if (GameMain* gm = GameMain::main.Get()) {
    // No display to land on: the moves arrive at once.
    gm->IncreaseMoveCount(moves);
    gm->DoGameContinue();
  }
}

namespace {

// Null when the player's event data is missing or of another type.
UserLocalPartyTime* PartyTime() {
  auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
  return registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
}

// True also means that PartyTime() is not null, which OnEventClose relies on when it calls Clear.
bool PartyTimeOn() {
  const UserLocalPartyTime* party = PartyTime();
  return party != nullptr && party->IsEventOn;
}

// The block-collect row of the player's step, or null.
const PacketDataSpecCollect* CollectRow() {
  return ServerDataTable::Instance().GetTableSpecCollect(PlayerDataManager::Instance().GetCollectIdx());
}

constexpr float SLIDE_BELOW = 150;
// This and the next hold two horizontal offsets, not a point: x goes to the left edge and y to the
// right. 128 and -128 narrow the background on a wide screen, while -40 and 40 let it overhang an
// upright one.
constexpr engine::Vec2 LANDSCAPE_BG{128, -128};
constexpr engine::Vec2 PORTRAIT_BG{-40, 40};
constexpr engine::Vec2 LANDSCAPE_CANCEL{-23, -18};
constexpr engine::Vec2 PORTRAIT_CANCEL{-80, -14};
// Delays count from ApplySale. The badge appears at 1.5 seconds and shrinks until 4.0; the price
// pulse starts at 2.08, while the badge is still settling.
constexpr float SALE_BADGE_DELAY = 1.5f;
constexpr float SALE_BADGE_SETTLE = 2.5f;
constexpr float SALE_BADGE_SCALE = 2.4f;
constexpr float SALE_PULSE_DELAY = 2.08f;
constexpr float SALE_PULSE = 0.1f;

}  // namespace

// The stored count of rewarded videos has to be under the limit, and either the player is a
// high-level non-payer or a segmentation video is ready. BookVideoContinue raises that count.
bool PopupGameOver::VideoOffered() {
  const int watched = PlayerStores::Current().Plain().GetInt(KEY_MOVE_REWARD_COUNT, 0);
  return watched < DAILY_AD_CONTINUES &&
         (PlayerDataManager::Instance().IsHighLevelNonPayingUser() || AdNetworkManager::IsSegmentationRewardReady());
}

void PopupGameOver::OnStart() {
  // Cleared so that the warning on a first close works at this showing too.
  _isClose = false;
  PlayerDataManager& player = PlayerDataManager::Instance();
  ShowEventWarning();
  Popup::OnStart();
  // Stays hidden until ApplySale brings it in, and so throughout when there is no discount.
  if (engine::UiImage* tag = saleTag.Get()) tag->GetEntity().SetActive(false);
  const bool landscape = engine::Screen::Height() < engine::Screen::Width();
  if (engine::RectTransform* bg = BGRectTransform.Get()) {
    const engine::Vec2 x = landscape ? LANDSCAPE_BG : PORTRAIT_BG;
    // Only the sides are replaced; the lower and upper offsets are carried over as they are.
    resizePosMin = {x.x, bg->OffsetMin().y};
    resizePosMax = {x.y, bg->OffsetMax().y};
    bg->SetOffsetMin(resizePosMin);
    bg->SetOffsetMax(resizePosMax);
    if (engine::RectTransform* cancel = PosButtonCancel.Get()) {
      cancel->SetAnchoredPosition(landscape ? LANDSCAPE_CANCEL : PORTRAIT_CANCEL);
    }
  }
  if (engine::Entity* video = ObjButtonAD.Get()) video->SetActive(VideoOffered());
  if (engine::Entity* normal = ObjNormalButton.Get()) normal->SetActive(true);
  if (engine::Entity* pack = ObjStartPackButton.Get()) {
    const auto data = player.GetData<StartPackData>();
    pack->SetActive(data != nullptr && data->IsLive());
  }
  if (engine::RectTransform* cancel = PosButtonCancel.Get()) cancel->GetEntity().SetActive(true);
  tweeningCompleted = false;
  if (engine::Entity* view = ObjectMainView.Get()) {
    engine::Transform& t = view->GetTransform();
    const engine::Vec3 at = t.LocalPosition();
    // Half the screen and 150 more: on a height of 1920 the view starts at -1110 and rises to 0.
    t.SetLocalPosition({at.x, -static_cast<float>(engine::Screen::Height() / 2) - SLIDE_BELOW, at.z});
    const engine::Ref<PopupGameOver> self(this);
    engine::tw::LocalMoveY(t, 0, tweenValueInTime).SetEase(engine::Ease::OutCubic).OnComplete([self] {
      // Reached through a Ref because the popup may be gone before the slide ends.
      if (PopupGameOver* p = self.Get()) p->tweeningCompleted = true;
    });
  }
  // The info variant lists finished goals as well; otherwise only those still open appear.
  FillGoalList(TargetList.Get(), PrefabCollect, m_PopupType == PopupType::PopupGameOverCollectInfo);
  UIManager::Instance().SetCoinCurrencyMenuLayer(true);
  if (engine::Text* cost = TextCostValue.Get()) cost->text = std::to_string(ServerDataTable::PRICE_COIN_CONTINUE_GAME);
  // The label shows the full price first; with a discount the announcement ends on the price charged.
  if (GetSaleAmount() > 0) ApplySale();
}

// Party time has precedence, but only once it has a step to show; at step 0 the block-collect
// check gets its turn. The two share one warning when blocks were also collected.
void PopupGameOver::ShowEventWarning() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int step = PartyTime() != nullptr ? PartyTime()->AchievementGoalCount : 0;
  if (PartyTimeOn() && step > 0) {
    // Steps count from 1 and the arrays from 0: step 1 lights entry 0, and a step beyond
    // PARTY_STEPS lights the last entry.
    const auto k = static_cast<std::size_t>(std::min(step, PARTY_STEPS) - 1);
    if (engine::Entity* e = _partyStep[k].Get()) e->SetActive(true);
    if (engine::Entity* e = _partyStepBlock[k].Get()) e->SetActive(true);
    ShowWarning(player._getCollectCnt > 0 ? WARNING_BOTH : WARNING_PARTY, false);
    SetBlockCollectFields();
  } else if (QBTimer::Instance().CheckBlockCollect() && player._getCollectCnt > 0) {
    ShowWarning(WARNING_COLLECT, false);
    SetBlockCollectFields();
  }
}

// Adds a line for each goal with a known type and a positive count. What is left comes from the
// running game; without one, or for a type outside its table, the goal's full count stands in. A
// goal of 20 with 0 left is skipped unless all is set.
void PopupGameOver::FillGoalList(engine::Transform* list, const engine::TemplateBuilder& prefab, bool all) {
  const GameMain* gm = GameMain::main.Get();
  if (list == nullptr || !prefab || !MapData::main) return;
  for (const MapDataCollectBlock& goal : MapData::main->collectBlocks) {
    if (goal.blockType.empty() || goal.count <= 0) continue;
    const CollectBlockType kind = goal.GetCollectBlockType();
    if (kind == CollectBlockType::Null) continue;
    const auto k = static_cast<std::size_t>(kind);
    const int remain = gm != nullptr && k < gm->countOfEachTargetCount.size() ? gm->countOfEachTargetCount[k] : goal.count;
    if (!all && remain <= 0) continue;
    engine::Entity& line = prefab(list);
    if (auto* entry = line.GetComponent<CollectBlockByGameOver>()) {
      entry->SetData(kind, remain, goal.count,
                     CPanelGameUI::CollectIconSprite(CPanelGameUI::GetCollectIconNormalBlockName(goal.blockType)));
    }
    line.SetActive(true);
  }
}

// With 30 blocks stored, 12 from this level and a target of 50, the label reads 42/50 and the bar
// stands at 0.84. If the player's step has no row, the fields keep what the template gave them and
// the progress line is not switched on.
void PopupGameOver::SetBlockCollectFields() {
  const PacketDataSpecCollect* row = CollectRow();
  if (row == nullptr) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int level = player._getCollectCnt;
  const int total = player.GetCollectCnt() + level;
  UIManager& ui = UIManager::Instance();
  // One lookup serves both: goals up to 5 are block sprites, the others reward items. A sprite the
  // interface does not have leaves the template's picture.
  if (engine::UiImage* goal = _imgCurrectBlock_2.Get()) {
    if (auto sprite = ui.GetServerRewardItemTypeSprite(row->goal_type)) goal->sprite = sprite;
  }
  if (engine::UiImage* reward = _imgReward_2.Get()) {
    if (auto sprite = ui.GetServerRewardItemTypeSprite(row->reward_type)) reward->sprite = sprite;
  }
  if (engine::Text* t = _txtCurrentCnt.Get()) t->text = std::to_string(total) + "/" + std::to_string(row->collect_count);
  // A target of 0 leaves the bar as it is, since it would be the divisor.
  if (engine::Slider* s = _sldCollectEvent.Get(); s != nullptr && row->collect_count > 0) {
    s->SetValue(static_cast<float>(total) / static_cast<float>(row->collect_count));
  }
  // This label and the next show this level's own count, 12 in the example, not the total.
  if (engine::Text* t = _txtRemainCnt.Get()) t->text = std::to_string(level);
  if (engine::Text* t = _txtCurrentCnt_2.Get()) t->text = std::to_string(level);
  if (engine::Text* t = _txtNextReward.Get()) t->text = std::to_string(row->reward_count);
  // The progress line shows only once filled.
  if (engine::Slider* s = _sldCollectEvent.Get()) {
    if (engine::Entity* line = s->GetEntity().Parent()) line->SetActive(true);
  }
}

void PopupGameOver::ShowWarning(int index, bool popIn) { EventWarnings::Show(_objBlockDesc, index, popIn); }

int PopupGameOver::ShownWarning() const { return EventWarnings::Shown(_objBlockDesc); }

// Tells whether this level's blocks, added to the stored ones, reach the target. With a target of
// 50, 30 stored and 20 new are enough, 30 and 12 are not. With nothing new from this level the
// answer is false, however many are stored.
bool PopupGameOver::CollectRewardAtStake() const {
  if (!QBTimer::Instance().CheckBlockCollect()) return false;
  const PacketDataSpecCollect* row = CollectRow();
  PlayerDataManager& player = PlayerDataManager::Instance();
  return row != nullptr && player._getCollectCnt > 0 && player.GetCollectCnt() + player._getCollectCnt >= row->collect_count;
}

// With a collect reward at stake the first request only shows the warning and leaves the popup
// open; the next one goes through. With none at stake the popup closes at the first request.
void PopupGameOver::OnEventClose() {
  if (CollectRewardAtStake()) {
    ShowWarning(WARNING_REWARD, true);
    if (!_isClose) {
      _isClose = true;
      return;
    }
  }
  // Comes before the base close, so that whatever the close sets off finds the party data already
  // cleared.
  if (PartyTimeOn()) PartyTime()->Clear();
  Popup::OnEventClose();
  AdNetworkManager::Instance().HideBanner();
}

void PopupGameOver::OnPressStartpack() {
  PopupManager::Instance().Open(PopupType::PopupStarterPack, true);
}

void PopupGameOver::SoundPlayShow() { SoundSFX::Play(SFXIndex::PopupOpenEffectSlide); }

// Plays in two parts, each held back by a tween with an empty step that serves as a timer. The
// animation changes only what is seen: OnEventOK takes its price from ContinuePrice, so a purchase
// made before the label changes already gets the discount.
void PopupGameOver::ApplySale() {
  const engine::Ref<PopupGameOver> self(this);
  if (engine::UiImage* tag = saleTag.Get()) {
    const engine::Ref<engine::UiImage> ref(tag);
    engine::tw::Value(0, 1, SALE_BADGE_DELAY, [](float) {}, tag).OnComplete([ref] {
      engine::UiImage* badge = ref.Get();
      if (badge == nullptr) return;
      badge->GetEntity().SetActive(true);
      engine::Transform& bt = badge->GetTransform();
      bt.SetLocalScale({SALE_BADGE_SCALE, SALE_BADGE_SCALE, 1});
      engine::tw::Scale(bt, engine::Vec3{1, 1, 1}, SALE_BADGE_SETTLE);
    });
  }
  engine::Text* cost = TextCostValue.Get();
  if (cost == nullptr) return;
  const engine::Ref<engine::Text> label(cost);
  engine::tw::Value(0, 1, SALE_PULSE_DELAY, [](float) {}, cost).OnComplete([label, self] {
    engine::Text* text = label.Get();
    if (text == nullptr) return;
    // A punch of 0.1 seconds played three times. The text changes as the first one ends, about
    // 2.18 seconds in; the other two write it again.
    engine::tw::PunchScale(text->GetTransform(), {0.3f, 0.3f, 0}, SALE_PULSE, 1).SetLoops(3).OnStepComplete([label] {
      if (engine::Text* t = label.Get()) t->text = std::to_string(ContinuePrice());
    });
    if (PopupGameOver* p = self.Get()) {
      if (engine::UiImage* tag = p->saleTag.Get()) engine::tw::Shake(tag->GetTransform(), 0.3f, 10.0f);
    }
  });
}

// Coins off the price by the current run of fails: 0 for none or one, 2 for two, 4 from three on.
int PopupGameOver::GetSaleAmount() {
  const int streak = AppEventManager::m_TempBox().countFailStreak;
  if (streak >= 3) return 4;
  if (streak == 2) return 2;
  return 0;
}

// The discounted label and the charge both come from here, so that they agree: a streak of 2 gives
// the full price less 2.
int PopupGameOver::ContinuePrice() { return ServerDataTable::PRICE_COIN_CONTINUE_GAME - GetSaleAmount(); }

// True means the coins are taken and saved and the caller now owes the moves. On false no continue
// has been counted or reported.
bool PopupGameOver::ChargeCoinContinue(int price) {
  PlayerDataManager& player = PlayerDataManager::Instance();
  AppEventTempBox& box = AppEventManager::m_TempBox();
  if (player.Coin() < price) {
    // The shop's reason and origin are noted before it opens, so that they are in place for what
    // happens there.
    box.coinCategory = AppEventManager::CoinCategory::Move;
    box.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    PopupManager::Instance().OpenPopupShopCoin();
    return false;
  }
  // The events carry the balance on both sides of the charge, so this one has to be read before
  // it.
  const int before = player.Coin();
  // A refused charge leaves here, ahead of any save, count or event.
  if (!player.DecreaseCoin(price)) return false;
  player.SaveCoinData();
  const int after = player.Coin();
  box.isPurchaseInGameOver = true;
  box.listUsedBoosterOrder.push_back(static_cast<int>(BoosterType::Move5));
  const int gid = MapData::main ? MapData::main->gid : 0;
  AppEventManager& events = AppEventManager::Instance();
  // Sends gameContinueCount as it stood before this purchase; the increase further down has to
  // stay behind this call.
  events.SendAppEventMovePackPurchased(static_cast<int>(BoosterType::Move5), gid, price, box.gameContinueCount, before,
                                       after, OpenGoals());
  events.SendAppEventCoinConsumed(price, gid, before, after, AppEventManager::CoinCategory::Move,
                                  "Move+ Pack : 5 Moves", COIN_CONTINUE_ITEM_ID);
  const GameMain* gm = GameMain::main.Get();
  events.SendAppEventInGameItemUsed(gid, price, 0, static_cast<int>(BoosterType::Move5),
                                    MapData::main ? MapData::main->moveCount : 0, gm != nullptr ? gm->MoveCount() : 0,
                                    OpenGoals());
  ++CurrentLevelCache::CoinMoveCount;
  ++box.gameContinueCount;
  FireBaseEvents::Instance().FireBase_Coin_Consumed_Continue(price, "Continue", "InGame");
  return true;
}

// Books a continue earned by video, with no coins involved. Unlike the coin path, _adContinueCnt
// is raised before it is sent, so the event's number includes this video.
void PopupGameOver::BookVideoContinue() {
  PlayerDataManager& player = PlayerDataManager::Instance();
  if (GameMain* gm = GameMain::main.Get()) gm->alredyGetMoveByAD = true;
  ++CurrentLevelCache::ADMoveCount;
  ++AppEventManager::m_TempBox().gameContinueCount;
  ++player._adContinueCnt;
  AppEventManager::Instance().SendAppEventAdCompleteSimple(AppEventManager::AdAccessedBy::Game_Continue,
                                                           player._adContinueCnt);
  engine::KeyValueStore& settings = PlayerStores::Current().Plain();
  // VideoOffered reads this stored count, so each reward brings the limit one nearer.
  settings.SetInt(KEY_MOVE_REWARD_COUNT, settings.GetInt(KEY_MOVE_REWARD_COUNT, 0) + 1);
}

void PopupGameOver::CloseForContinue(Popup& popup) {
  // Emptied before closing, so that the opener's close action does not run for a level that goes
  // on.
  popup.eventClose = {};
  UIManager::Instance().HideCoinCurrentMenuLayer();
  UIManager::Instance().HideLoading();
  // The qualified name picks the base version. A plain call would land in PopupGameOver's own
  // OnEventOK and charge again.
  popup.Popup::OnEventOK();
}

// When the charge fails the popup stays open, so a player short of coins can buy some and try
// again.
void PopupGameOver::OnEventOK() {
  if (!ChargeCoinContinue(ContinuePrice())) return;
  CloseForContinue(*this);
  FlyContinueMoves(COIN_CONTINUE_MOVES);
}

void PopupGameOver::OnPressAD() {
  const engine::Ref<PopupGameOver> self(this);
  auto onReward = [self](bool rewarded) {
    if (PopupGameOver* popup = self.Get()) popup->OnRewardCallback(rewarded);
  };
  AdNetworkManager& ads = AdNetworkManager::Instance();
  // A segmentation video is preferred when one is ready; otherwise the ordinary rewarded one
  // plays. Both answer to the same callback.
  if (AdNetworkManager::IsSegmentationRewardReady()) {
    ads.ShowSegmentationRewardVideo(std::move(onReward));
  } else {
    ads.ShowRewardAVIAd(std::move(onReward));
  }
}

// Without a reward nothing changes and the popup stays open. With one, the order is that of the
// coin path: book, close, then send the moves.
void PopupGameOver::OnRewardCallback(bool isRewarded) {
  if (!isRewarded) return;
  BookVideoContinue();
  CloseForContinue(*this);
  FlyContinueMoves(AD_CONTINUE_MOVES);
}

}  // namespace game
