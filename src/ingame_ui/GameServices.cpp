/*
 * Connects lower-level code (server tables, player data, map data, board pieces) to the interface,
 * popups, scenes and analytics by filling tables of callbacks, so that code can reach these
 * without including them. One install call fills the tables, and afterwards control flows from a
 * caller through a table slot into a lambda here. The lambdas capture nothing and look up their
 * manager, panel or map when they run, so a panel or level replaced later is picked up without
 * installing again. Enum values often cross as plain integers and are cast back here, so both
 * sides must agree on the numbers.
 */
#include "ingame_ui/GameServices.h"

#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "board/model/PacketGameLevelData.h"
#include "board/model/PacketGameMapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/server/PacketBase.h"
#include "data/server/ServerDataHooks.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/shop/SeasonSpinEventData.h"
#include "data/server/IRVManager.h"
#include "economy/shop/IAPManager.h"
#include "economy/shop/OfferData.h"
#include "economy/shop/PopupInGameItemStore.h"
#include "economy/shop/StartPackData.h"
#include "editor/MapToolManager.h"
#include "engine/art/ArtCatalog.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/InGameUIOrientationVariable.h"
#include "ingame_ui/PlayServices.h"
#include "ingame_ui/PopupGameMessage.h"
#include "ingame_ui/PopupGameStart.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceTemplates.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/analytics/CurrentLevelCache.h"
#include "services/analytics/QBBIUser.h"
#include "services/analytics/QBSingular.h"
#include "services/social/FacebookManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/LobbyManager.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneFirstLoad.h"

namespace game {

namespace {

// Compares against the scene type at the moment of the call, so hooks built on it follow scene
// changes.
bool InScene(SceneType type) { return SceneControlManager::Instance().CurrentSceneType == type; }

// The server tables' and the start-up loader's hooks: the level record stores, the scenes, the
// popups and the analytics they reach.
void InstallServerDataServices() {
  ServerDataHooks& server = ServerDataHooks::Get();
  // The raw JSON rows are turned into typed packets here, so MapData receives only
  // PacketGameLevelData records; the map rows below go the same way with their own packet type.
  server.receiveServerGameData = [](const std::vector<engine::Json>& rows) {
    MapData::ReceiveServerGameData(ReadPacketRows<PacketGameLevelData>(rows));
  };
  server.receiveServerMapData = [](const std::vector<engine::Json>& rows) {
    MapData::ReceiveServerMapData(ReadPacketRows<PacketGameMapData>(rows));
  };
  // Either lobby variant counts as the lobby, so callers need not know which of the two is on
  // screen.
  server.isLobbyScene = [] { return InScene(SceneType::Lobby) || InScene(SceneType::Lobby_New); };
  server.isLoadingScene = [] { return SceneControlManager::Instance().IsLoadingScene; };
  server.isSocialLogin = [] { return FacebookManager::Instance().IsLogin; };
  server.loadLobbyScene = [] { SceneFirstLoad::MoveToLobby(); };
  // The current scene is removed before the load is requested. The target is always
  // SceneType::Lobby, even when the scene being left is Lobby_New, which isLobbyScene also
  // accepts.
  server.reloadLobbyScene = [] {
    SceneControlManager& scenes = SceneControlManager::Instance();
    scenes.RemoveCurrentScene();
    scenes.ChageLoadScene(SceneType::Lobby, SceneChangeEffect::None, {0, 0, 0, 0});
  };
  server.closeAllPopups = [] { PopupManager::Instance().CloseAllPopup(); };
  server.showLoading = [] { UIManager::Instance().ShowLoading(); };
  server.hideLoading = [] { UIManager::Instance().HideLoading(); };
  server.hideCoinBar = [] { UIManager::Instance().HideCoinCurrentMenuLayer(); };
  server.onEventRecvLevelData = [] { LobbyManager::Instance().OnEventRecvLevelData(); };
  // Reads and clears the flag in one step, so a request is answered once: after refreshLobby is
  // set, the first call returns true and the next returns false unless it was set again in
  // between.
  server.takeRefreshLobby = [] {
    UIManager& ui = UIManager::Instance();
    const bool refresh = ui.refreshLobby;
    ui.refreshLobby = false;
    return refresh;
  };
  server.openInfoPopup = [](const std::string& title, const std::string& message, std::function<void()> onClose) {
    // The same callback fills both handler arguments, so the caller is told in the same way
    // whichever of the two the popup invokes.
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonInfo, title, message, onClose, onClose);
  };
  server.loadEventOptions = [](const ServerDataHooks::Options& options) {
    CommonServerDataTable::Instance().LoadTableSpecOption(options);
  };
  server.loadSeasonEventReward = [](const std::vector<PacketDataSpecEventReward>& rows) {
    CommonServerDataTable::Instance().LoadTableSpecSeasonEventReward(rows);
  };
  server.loadSeasonEvent = [](const std::vector<PacketDataSpecEvent>& rows) {
    std::vector<AbstractPacketSeasonEvent> events;
    events.reserve(rows.size());
    for (const PacketDataSpecEvent& r : rows) {
      // The ten values are matched by position, not by name, so their order must follow that of
      // AbstractPacketSeasonEvent. Swapping two neighbours of the same type, such as start_month
      // and start_day, would still compile and give wrong dates.
      events.push_back({r.id, r.event_name, r.event_type, r.start_month, r.start_day, r.end_month, r.end_day,
                        r.open_yn, r.description, r.updated_at});
    }
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent(events);
  };
  // Only assigns the scene type; this hook requests no scene load itself.
  server.setFirstLoadScene = [] { SceneControlManager::Instance().CurrentSceneType = SceneType::FirstLoad; };
  server.sendDailyPlayerStatus = [] { AppEventManager::Instance().SendAppEventDailyPlayerStatus(); };
  server.playButtonClick = [] { SoundSFX::Play(SFXIndex::ButtonClick); };
}

}  // namespace

// Fills the hook tables and registers the start popups. Run it before code that calls through
// these tables, because the slots assigned here do not lead to these services until then.
// InstallPlayServices comes first, so a slot assigned both there and here keeps the value given
// here.
void InstallGameServices() {
  InstallPlayServices();
  PopupGameStart::Register();
  PopupGameMessageStart::Register();
  InstallServerDataServices();

  PlayerDataHooks& player = PlayerDataHooks::Get();
  // The source of the coins arrives as an int and is cast to ItemEarnedBy without a range check,
  // so callers must pass that enum's numeric values.
  player.sendCoinEarned = [](int gid, int before, int amount, int after, int earnedBy) {
    AppEventManager::Instance().SendAppEventCoinEarned(gid, before, amount, after,
                                                       static_cast<AppEventManager::ItemEarnedBy>(earnedBy));
  };
  player.sendInGameItemEarned = [](BoosterType kind, int earnedBy, int amount, int price, int countInStock) {
    AppEventManager::Instance().SendAppEventInGameItemEarned(static_cast<int>(kind),
                                                             static_cast<AppEventManager::ItemEarnedBy>(earnedBy),
                                                             amount, price, countInStock);
  };
  player.sendAbTest = [](const std::string& group) { AppEventManager::Instance().SendAppEvenABTest(group); };
  player.initBiUser = [] { QBBIUser::Instance().Init(); };
  player.reportBiProgress = [](int step) { QBBIUser::Instance().ReportProgress(step); };
  player.sendRetention = [] { QBSingular::Instance().SendSingularEventRetention(); };
  player.setSelectedInterstitialCountryAD = [](bool on) { AdNetworkManager::SelectedInterstitialCountryAD = on; };
  // With no token present this yields an empty string rather than failing, so the caller tests for
  // emptiness.
  player.accessToken = [] { return FacebookManager::fbAccessToken.value_or(std::string()); };
  player.setHoldOnUpdateCoin = [](bool hold) { UIManager::holdOnUpdateCoin = hold; };
  player.isGameScene = [] { return InScene(SceneType::Game); };
  player.isMapToolScene = [] { return InScene(SceneType::MapTool); };

  player.updateInGameBoosterCounts = [] {
    // The panel pointer may be null, for instance when no game display exists; the count change
    // then needs no redraw and the call does nothing.
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->UpdateTextBoosterCount();
  };
  // Each call makes a new object and hands over shared ownership; nothing is kept here, so the
  // caller must hold the result for its state to last. The two factories below work the same way.
  player.makeEventStateRegistry = [] { return std::make_shared<CommonUserLocalData>(); };
  player.makeOfferData = [] { return std::make_shared<OfferData>(); };
  player.makeStarterPackTimer = [] { return std::make_shared<StartPackData>(); };
  // Every value other than None counts as a running event, so a newly added event type is covered
  // without a change here.
  player.isSeasonSpinEventRunning = [] {
    return SeasonSpinEventData::GetCurrentEvent() != SeasonSpinEventData::SeasonSpinEvent::None;
  };

  // A verified network restarts a store initialisation that failed.
  IRVManager::StoreHooks& store = IRVManager::Store();
  store.isStoreInitialized = [] { return IAPManager::Instance().IsStoreInitialized; };
  store.isStoreInitFailed = [] { return IAPManager::Instance().IsStoreInitFailed; };
  store.initialize = [] { IAPManager::Instance().Initialize(); };

  MapDataHooks& map = MapDataHooks::Get();
  map.isMapToolScene = [] { return InScene(SceneType::MapTool); };
  map.openCommonAlarm = [](std::string_view title, std::string_view message) {
    // The views are copied into strings before the popup gets them, so the caller's text only has
    // to live until this call returns.
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonAlarm, std::string(title), std::string(message));
  };
  // Asked only from the editor scene, where the editor's manager lives.
  map.mapToolMapDataReset = [] { MapToolManager::Instance().MapDataReset(); };
  map.mapToolChangeLevel = [](int gid) {
    // The new map must be in place before ChangeLevel runs, so that the editor switches with the
    // requested gid's data as MapData::main instead of the previous level's.
    MapData::main = std::make_shared<MapData>(gid);
    MapToolManager::Instance().ChangeLevel();
  };

  // Per runtime: the pieces' answers from the display, the interface manager and the popups.
  LevelLink& link = LevelLink::Get();
  // Gives an empty list when there is no panel or no layout yet. Entries whose icon reference has
  // become null are skipped, so the result can be shorter than dicCollectObjs.
  link.collectKindsOnDisplay = [] {
    std::vector<CollectBlockType> kinds;
    CPanelGameUI* ui = CPanelGameUI::Instance();
    const InGameUIOrientationVariable* layout = ui != nullptr ? ui->Layout() : nullptr;
    if (layout == nullptr) return kinds;
    for (const auto& [kind, icon] : layout->dicCollectObjs) {
      if (icon.Get() != nullptr) kinds.push_back(kind);
    }
    return kinds;
  };
  // Returns a pointer to the icon's own counter, not a copy, so writing through it changes what
  // the icon holds. The icon keeps ownership: use the pointer at once and do not store it past the
  // icon's life. It is null when the panel, the layout or an icon for this kind is missing.
  link.collectRemainCount = [](CollectBlockType kind) -> int* {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    const InGameUIOrientationVariable* layout = ui != nullptr ? ui->Layout() : nullptr;
    InGameUICollectBlock* icon = layout != nullptr ? layout->CollectObj(kind) : nullptr;
    return icon != nullptr ? &icon->remainCnt : nullptr;
  };
  // The returned id is the only handle to the subscription; keep it and pass it to
  // unsubscribeCancelBooster, or the callback stays registered after its owner is gone.
  link.subscribeCancelBooster = [](std::function<void()> cancel) {
    return UIManager::Instance().eventCancelBooster.Add(std::move(cancel));
  };
  link.unsubscribeCancelBooster = [](int id) { UIManager::Instance().eventCancelBooster.Remove(id); };
  link.stopBoosterShake = [] { UIManager::Instance().shakeSelectedBooster = false; };
  link.openBoosterPopup = [](std::int32_t popupType, BoosterType kind) {
    Popup* popup = PopupManager::Instance().Open(static_cast<PopupType>(popupType), true, {}, {}, {}, false, false,
                                                 false, false, false, true);
    // The cast gives null both for a failed open and for a popup of another class, so kind is used
    // only when the opened popup is the item store.
    if (auto* itemStore = dynamic_cast<PopupInGameItemStore*>(popup)) itemStore->SetPopup(kind, false);
  };
  link.openPopupShopCoin = [](bool preBooster) {
    // The shared analytics box is filled before the shop opens, so the category and access route
    // are already there for events sent from the popup.
    AppEventTempBox& box = AppEventManager::m_TempBox();
    box.coinCategory =
        preBooster ? AppEventManager::CoinCategory::PreBooster : AppEventManager::CoinCategory::InGameItem;
    box.adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    PopupManager::Instance().OpenPopupShopCoin();
  };
  link.showRewardAVIAd = [](std::function<void(bool)> handler) {
    AdNetworkManager::Instance().ShowRewardAVIAd(std::move(handler));
  };
  link.setBoosterUseState = [](bool playing, bool open) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      ui->isPlayingBoosterItem = playing;
      ui->isOpenBoosterItem = open;
    }
  };
  // Records one booster use in three places: the ordered list of used kinds, the per-level slot
  // counters and the analytics events. The list and the general event take every kind, while the
  // counters take only the five kinds in the switch.
  link.boosterUsed = [](BoosterType kind, bool tutorial, std::int32_t countAfter) {
    AppEventManager::m_TempBox().listUsedBoosterOrder.push_back(static_cast<int>(kind));
    // The level statistics keep the in-game kinds in their own slots.
    int slot = -1;
    switch (kind) {
      case BoosterType::Hammer: slot = 7; break;
      case BoosterType::CandyPack: slot = 6; break;
      case BoosterType::HBomb: slot = 5; break;
      case BoosterType::VBomb: slot = 4; break;
      case BoosterType::Shuffle: slot = 3; break;
      default: break;
    }
    // A Hammer gives slot 7 and raises UsedBoosterCounts[7]; a kind such as PrePlusMove leaves
    // slot at -1. The test must stay, since -1 cast to size_t would become a huge index.
    if (slot >= 0) ++CurrentLevelCache::UsedBoosterCounts[static_cast<std::size_t>(slot)];
    const GameMain* gm = GameMain::main.Get();
    // Without a loaded map the level id and given moves are reported as 0; without a GameMain the
    // moves left are 0 and the list of open targets is empty.
    const int gid = MapData::main ? MapData::main->gid : 0;
    const int given = MapData::main ? MapData::main->moveCount : 0;
    const int left = gm != nullptr ? gm->MoveCount() : 0;
    std::vector<int> open;
    if (gm != nullptr) open.assign(gm->countOfEachTargetCount.begin(), gm->countOfEachTargetCount.end());
    AppEventManager& events = AppEventManager::Instance();
    events.SendAppEventInGameItemUsed(gid, PopupInGameItemStore::Get1BoosterPrice(kind), countAfter, static_cast<int>(kind), given, left, open);
    // A tutorial use sends this event in addition to the general one above, so adding the two
    // totals would count it twice.
    if (tutorial) events.SendAppEventFreeInGameItemUsed(gid, countAfter, static_cast<int>(kind), given, left, open);
  };
  // One purchase sends two events: the booster bought, and the coins spent with the balance before
  // and after.
  link.preBoosterPurchased = [](BoosterType kind, std::int32_t price, std::int32_t before, std::int32_t after) {
    AppEventManager& events = AppEventManager::Instance();
    const int gid = MapData::main ? MapData::main->gid : 0;
    events.SendAppEventPreBoosterPurchased(gid, AppEventCommonParameters::GetBoosterName(static_cast<int>(kind)));
    // The label goes out as event data, so rewording it splits the reported series. Any kind other
    // than PreHBomb and PrePlusMove gets the last label.
    const char* what = kind == BoosterType::PreHBomb       ? "4*1 Booster Pack"
                       : kind == BoosterType::PrePlusMove ? "Plus Move"
                                                          : "3X3 Booster Pack";
    events.SendAppEventCoinConsumed(price, -1, before, after, AppEventManager::CoinCategory::PreBooster, what, 0);
  };
  link.preBoosterAdFunnel = [](std::int32_t step) {
    for (const engine::Ref<Popup>& open : PopupManager::Instance().listOpenedPopupObject) {
      // The open popups are searched by class, so the step reaches a start popup even when another
      // popup lies over it, and is dropped when none is open.
      if (auto* start = dynamic_cast<PopupGameStart*>(open.Get())) {
        start->SendAppEventAdWatchingFunnel(0, static_cast<AppEventManager::AdCompletedStepReached>(step));
      }
    }
  };
  link.serverRewardItemTypeSprite = [](std::int32_t itemIndex) {
    return UIManager::Instance().GetServerRewardItemTypeSprite(itemIndex);
  };
  link.blockTypeSprite = [](std::int32_t colour) {
    const std::vector<engine::SpriteRef>& sprites = UIManager::Instance().SpriteBlockType;
    const auto index = static_cast<std::size_t>(colour);
    // Uses the loaded sprite if the index is valid and the entry is set, otherwise the art
    // catalog. With six sprites, colour 2 reads sprites[2], while colour 6, colour -1 or an unset
    // entry goes to the catalog by name.
    if (colour >= 0 && index < sprites.size() && sprites[index]) return sprites[index];
    return engine::ArtCatalog::Get().Sprite(ChipArtName(colour));
  };
  link.isPopupOpen = [] { return PopupManager::Instance().CurrentPopup.Get() != nullptr; };
  link.playSound = [](SFXIndex index) { SoundSFX::Play(index); };
  link.boardPosition = [] {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    // Without a panel the caller gets a default Vec3, which it cannot tell apart from a real
    // position of the same value.
    return ui != nullptr ? ui->GetBoardPosition() : engine::Vec3{};
  };
  link.initGameCameraMasking = [](std::int32_t maskingType) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      ui->InitGameCameraMasking(static_cast<CPanelGameUI::GameCameraMaskingType>(maskingType));
    }
  };
}

}  // namespace game
