/*
 * Holds the single shared set of callbacks through which the level's end flows reach the layers
 * above, and reports which of them are set. Installer and callers meet in the object Get returns,
 * so an entry filled there is seen by all its users.
 */
#include "play/VerdictHooks.h"

namespace game {

// The object is built empty on the first call and lives until the program ends; Clear empties it
// in place, so references to it stay valid.
VerdictHooks& VerdictHooks::Get() {
  static VerdictHooks hooks;
  return hooks;
}

// Converting a std::function to bool tests for a target without calling it. The names are string
// literals, so the views outlast the hooks.
std::vector<std::pair<std::string_view, bool>> VerdictHooks::Entries() const {
#define VERDICT_HOOK(name) \
  { #name, static_cast < bool>(name) }
  // This list is kept by hand: a new field must be added here too, at its place in the declaration
  // order, or it goes unreported.
  return {VERDICT_HOOK(hideUITween),
          VERDICT_HOOK(updateStarPoint),
          VERDICT_HOOK(hideScorePanel),
          VERDICT_HOOK(playSoundHandle),
          VERDICT_HOOK(cancelBooster),
          VERDICT_HOOK(hideCoinCurrentMenuLayer),
          VERDICT_HOOK(openStoreUrl),
          VERDICT_HOOK(closeAllPopups),
          VERDICT_HOOK(closeCurrentPopup),
          VERDICT_HOOK(openGameQuit),
          VERDICT_HOOK(partyTimeStep),
          VERDICT_HOOK(openBlockCollectQuit),
          VERDICT_HOOK(openGameOver),
          VERDICT_HOOK(openGameRestart),
          VERDICT_HOOK(openInGamePig),
          VERDICT_HOOK(openPiggyBank),
          VERDICT_HOOK(openGameClear),
          VERDICT_HOOK(openRatingPrompt),
          VERDICT_HOOK(queueGameStart),
          VERDICT_HOOK(openBonusLevelClearReward),
          VERDICT_HOOK(loadLobby),
          VERDICT_HOOK(setLobbyAfterFailed),
          VERDICT_HOOK(reloadGameScene),
          VERDICT_HOOK(backToMapTool),
          VERDICT_HOOK(refreshLobbyControllers),
          VERDICT_HOOK(showInterstitialAdOrRewardAd),
          VERDICT_HOOK(countGameClearForAd),
          VERDICT_HOOK(showBanner),
          VERDICT_HOOK(isPay),
          VERDICT_HOOK(coinMoveCount),
          VERDICT_HOOK(usedBoosterCounts),
          VERDICT_HOOK(setDidPlayerQuit),
          VERDICT_HOOK(addFailStreak),
          VERDICT_HOOK(levelClearAnalytics),
          VERDICT_HOOK(levelFailAnalytics),
          VERDICT_HOOK(levelQuitAnalytics),
          VERDICT_HOOK(sendLevelResetWithoutUsingMove),
          VERDICT_HOOK(sendTimeSpentInGame),
          VERDICT_HOOK(sendSingularLevelClear),
          VERDICT_HOOK(logLevelCache)};
#undef VERDICT_HOOK
}

}  // namespace game
