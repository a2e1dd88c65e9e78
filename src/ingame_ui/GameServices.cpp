#include "ingame_ui/GameServices.h"

#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "board/model/PacketGameLevelData.h"
#include "board/model/PacketGameMapData.h"
#include "data/player/PlayerDataHooks.h"
#include "data/server/ServerDataHooks.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "engine/art/ArtCatalog.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/PlayServices.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/PieceTemplates.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/QBBIUser.h"
#include "services/analytics/QBSingular.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/PopupType.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/LobbyManager.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneFirstLoad.h"

namespace game {

namespace {

bool InScene(SceneType type) { return SceneControlManager::Instance().CurrentSceneType == type; }

template <class Row>
std::vector<Row> ReadLevelRows(const std::vector<engine::Json>& rows) {
  std::vector<Row> out;
  out.reserve(rows.size());
  for (const engine::Json& j : rows) {
    Row row;
    if (j.is_object()) FromJson(j, row);
    out.push_back(std::move(row));
  }
  return out;
}

// The server tables' and the start-up loader's hooks: the level record stores, the scenes, the
// popups and the analytics they reach.
void InstallServerDataServices() {
  ServerDataHooks& server = ServerDataHooks::Get();
  server.receiveServerGameData = [](const std::vector<engine::Json>& rows) {
    MapData::ReceiveServerGameData(ReadLevelRows<PacketGameLevelData>(rows));
  };
  server.receiveServerMapData = [](const std::vector<engine::Json>& rows) {
    MapData::ReceiveServerMapData(ReadLevelRows<PacketGameMapData>(rows));
  };
  server.isLobbyScene = [] { return InScene(SceneType::Lobby) || InScene(SceneType::Lobby_New); };
  server.isLoadingScene = [] { return SceneControlManager::Instance().IsLoadingScene; };
  server.loadLobbyScene = [] { SceneFirstLoad::MoveToLobby(); };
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
  server.takeRefreshLobby = [] {
    UIManager& ui = UIManager::Instance();
    const bool refresh = ui.refreshLobby;
    ui.refreshLobby = false;
    return refresh;
  };
  server.openInfoPopup = [](const std::string& title, const std::string& message, std::function<void()> onClose) {
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonInfo, title, message, onClose, onClose);
  };
  server.loadEventOptions = [](const ServerDataHooks::Options& options) {
    CommonServerDataTable::Instance().LoadTableSpecOption(options);
  };
  server.loadSeasonEvent = [](const std::vector<PacketDataSpecEvent>& rows) {
    std::vector<AbstractPacketSeasonEvent> events;
    events.reserve(rows.size());
    for (const PacketDataSpecEvent& r : rows) {
      events.push_back({r.id, r.event_name, r.event_type, r.start_month, r.start_day, r.end_month, r.end_day,
                        r.open_yn, r.description, r.updated_at});
    }
    CommonServerDataTable::Instance().LoadTableSpecSeasonEvent(events);
  };
  server.setFirstLoadScene = [] { SceneControlManager::Instance().CurrentSceneType = SceneType::FirstLoad; };
  server.sendDailyPlayerStatus = [] { AppEventManager::Instance().SendAppEventDailyPlayerStatus(); };
  server.playButtonClick = [] { SoundSFX::Play(SFXIndex::ButtonClick); };
}

}  // namespace

void InstallGameServices() {
  InstallPlayServices();
  InstallServerDataServices();

  PlayerDataHooks& player = PlayerDataHooks::Get();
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
  player.setHoldOnUpdateCoin = [](bool hold) { UIManager::holdOnUpdateCoin = hold; };
  player.isGameScene = [] { return InScene(SceneType::Game); };
  player.isMapToolScene = [] { return InScene(SceneType::MapTool); };

  player.updateInGameBoosterCounts = [] {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) ui->UpdateTextBoosterCount();
  };
  player.makeEventStateRegistry = [] { return std::make_shared<CommonUserLocalData>(); };

  MapDataHooks& map = MapDataHooks::Get();
  map.isMapToolScene = [] { return InScene(SceneType::MapTool); };
  map.openCommonAlarm = [](std::string_view title, std::string_view message) {
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonAlarm, std::string(title), std::string(message));
  };

  // Per runtime: the pieces' answers from the display, the interface manager and the popups.
  LevelLink& link = LevelLink::Get();
  link.collectKindsOnDisplay = [] {
    std::vector<CollectBlockType> kinds;
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      for (const auto& [kind, count] : ui->collectCounts) kinds.push_back(kind);
    }
    return kinds;
  };
  link.serverRewardItemTypeSprite = [](std::int32_t itemIndex) {
    return UIManager::Instance().GetServerRewardItemTypeSprite(itemIndex);
  };
  link.blockTypeSprite = [](std::int32_t colour) {
    const std::vector<engine::SpriteRef>& sprites = UIManager::Instance().SpriteBlockType;
    const auto index = static_cast<std::size_t>(colour);
    if (colour >= 0 && index < sprites.size() && sprites[index]) return sprites[index];
    return engine::ArtCatalog::Get().Sprite(ChipArtName(colour));
  };
  link.isPopupOpen = [] { return PopupManager::Instance().CurrentPopup.Get() != nullptr; };
  link.playSound = [](SFXIndex index) { SoundSFX::Play(index); };
  link.boardPosition = [] {
    CPanelGameUI* ui = CPanelGameUI::Instance();
    return ui != nullptr ? ui->GetBoardPosition() : engine::Vec3{};
  };
  link.initGameCameraMasking = [](std::int32_t maskingType) {
    if (CPanelGameUI* ui = CPanelGameUI::Instance()) {
      ui->EnableGameCameraMasking(static_cast<CPanelGameUI::GameCameraMaskingType>(maskingType));
    }
  };
}

}  // namespace game
