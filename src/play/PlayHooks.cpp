/*
 * Holds the one table of callbacks shared by those who install hooks and those who call them, and
 * reports which are set. The table starts empty on the first Get, so callers must test an entry
 * before using it.
 */
#include "play/PlayHooks.h"

namespace game {

PlayHooks& PlayHooks::Get() {
  static PlayHooks hooks;
  return hooks;
}

std::vector<std::pair<std::string_view, bool>> PlayHooks::Entries() const {
// Takes the text and the state from the same member name, so the two cannot disagree.
#define PLAY_HOOK(name) {#name, static_cast<bool>(name)}
  // Kept by hand in the header's order: a hook added to the struct is reported only once it has
  // its own line here.
  return {PLAY_HOOK(reset),
          PLAY_HOOK(setTargetScore),
          PLAY_HOOK(setMoveCount),
          PLAY_HOOK(updateCollect),
          PLAY_HOOK(collectIconPosition),
          PLAY_HOOK(setActiveButtonAdBooster),
          PLAY_HOOK(isOrientationPortrait),
          PLAY_HOOK(showUITween),
          PLAY_HOOK(updateTextBoosterCount),
          PLAY_HOOK(throwPurchasedMoves),
          PLAY_HOOK(showTouchToSkipEndBonus),
          PLAY_HOOK(runPartyEventBooster),
          PLAY_HOOK(playCap),
          PLAY_HOOK(playSound),
          PLAY_HOOK(playSoundDelayed),
          PLAY_HOOK(setEventSystem),
          PLAY_HOOK(isMapToolScene),
          PLAY_HOOK(cameFromMapTool),
          PLAY_HOOK(openStartBanner),
          PLAY_HOOK(startBannerMovesByAd),
          PLAY_HOOK(openLiteTutorial),
          PLAY_HOOK(isOpenPopupNow),
          PLAY_HOOK(isPartyTimeOn),
          PLAY_HOOK(isPartyTimeShown),
          PLAY_HOOK(partyTimeMoveDecreaseCount),
          PLAY_HOOK(showForcedInterstitial),
          PLAY_HOOK(levelControllerCreated),
          PLAY_HOOK(levelStarted),
          PLAY_HOOK(addUsedMoveCount),
          PLAY_HOOK(initGamePlay),
          PLAY_HOOK(completeGameStart),
          PLAY_HOOK(setTotalCollectCount),
          PLAY_HOOK(setDidAreaTutorialPlay),
          PLAY_HOOK(countUnmatchedMove),
          PLAY_HOOK(countMadeSpecial),
          PLAY_HOOK(sendPreBoosterUsed),
          PLAY_HOOK(sendLobbyTimeSpent)};
#undef PLAY_HOOK
}

}  // namespace game
