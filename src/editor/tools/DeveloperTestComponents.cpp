/*
 * Lets a developer try animator states and label fonts from the number keys, and starts the audio
 * file check; it is compiled only into developer builds. The two key-driven components poll the
 * input each update and share keys 1 and 2, so one release acts on both when a scene holds both.
 */
#include "editor/tools/DeveloperTestComponents.h"

#if CHIPFALL_DEVELOPER_BUILD

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "ui/framework/SoundSFX.h"

namespace game {

void TestAnimator::OnUpdate() {
  for (auto& ref : testAnimators) {
    engine::Animator* animator = ref.Get();
    // An unset or vanished animator is skipped and the others still react.
    if (animator == nullptr) continue;
    // The chain lets one key act per update, the first match winning; 1 and 2 act on release, 3 to
    // 5 on press.
    if (engine::Input::KeyUp(engine::Key::Num1)) {
      animator->SetTrigger("setClick");
    } else if (engine::Input::KeyUp(engine::Key::Num2)) {
      animator->SetBool("isHint", true);
    } else if (engine::Input::KeyDown(engine::Key::Num3)) {
      animator->SetTrigger("setBounce");
    } else if (engine::Input::KeyDown(engine::Key::Num4)) {
      animator->SetBool("isHint", false);
    } else if (engine::Input::KeyDown(engine::Key::Num5)) {
      animator->Play("Idle");
    }
  }
}

void TestPerformance::OnUpdate() {
  engine::Text* label = testLabel.Get();
  if (label == nullptr) return;
  if (engine::Input::KeyUp(engine::Key::Num1)) {
    label->font = test[0];
  } else if (engine::Input::KeyUp(engine::Key::Num2)) {
    label->font = test[1];
  }
}

void CheckMissingAudio::OnStart() { SoundSFX::CheckMissingAudioFile(); }

}  // namespace game

#endif  // CHIPFALL_DEVELOPER_BUILD
