#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

// The quit popup and its choices come with the quit flow; until then the press only answers
// with the button sound.
void GameMain::OnPressButtonExit() {
  if (auto& play = PlayHooks::Get().playSound) play(SFXIndex::ButtonClick);
}

}  // namespace game
