/*
 * Checks that an open popup blocks board input once the game's services are installed. The test
 * opens a popup, tries a drag and then a direct swap, and closes the popup to show that the same
 * drag now starts a swap. The fixture builds both assistants after the services are in place.
 */
#include <gtest/gtest.h>

#include "ingame_ui/GameServices.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"
#include "play/PlayFixture.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupManager.h"

namespace game {
namespace {

// The board input in the game as installed: the popups it must give way to.
class BoardInputServicesTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    InstallGameServices();
    assistant = &engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
    control = &engine::Entity::Create("ControlAssistant").AddComponent<ControlAssistant>();
  }
  void TearDown() override {
    PopupManager::Instance().CloseAllPopup();
    PlayFixture::TearDown();
  }

  AnimationAssistant* assistant = nullptr;
  ControlAssistant* control = nullptr;
};

TEST_F(BoardInputServicesTest, AnOpenPopupCancelsTheDragAndRefusesTheSwap) {
  test::PopupRecorder popups{PopupType::PopupSetting};
  Start(testing::QuietCells());
  // Waits for the board to be idle first; a refusal on a busy board would say nothing about the
  // popup.
  ASSERT_TRUE(StepUntil([this] { return !gm->isFirstBoardSetting && gm->isTurnResultEnd && gm->CanIWait(); }, 300));
  PopupManager::Instance().CloseAllPopup();
  ASSERT_NE(PopupManager::Instance().Open(PopupType::PopupSetting), nullptr);

  Chip* chip = ChipAt(3, 3);
  control->pressedChip = chip;
  control->CheckSwap({40, 0});
  EXPECT_EQ(control->pressedChip.Get(), nullptr) << "the drag only forgets the chip";
  EXPECT_FALSE(assistant->Swaping());
  assistant->SwapTwoItem(chip, ChipAt(4, 3), Side::Right);
  EXPECT_FALSE(assistant->Swaping()) << "the swap routine refuses too";

  PopupManager::Instance().CloseAllPopup();
  // The blocked drag cleared pressedChip, so the chip is pressed again before the retry.
  control->pressedChip = chip;
  control->CheckSwap({40, 0});
  EXPECT_TRUE(assistant->Swaping());
}

}  // namespace
}  // namespace game
