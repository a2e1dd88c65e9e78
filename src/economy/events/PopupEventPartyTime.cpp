/*
 * Shows how far the player has come in party time and, when the party has an end, a countdown.
 * OnStart's order matters: SetLimit decides isUnLimit before SetTimeText reads it, and SetGauge
 * fetches userData before SetOpenGauge and the countdown use it. Without user data the popup shows
 * step 0 and an empty remaining time.
 */
#include "economy/events/PopupEventPartyTime.h"

#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::Entity>& obj, bool shown) {
  if (engine::Entity* e = obj.Get()) e->SetActive(shown);
}

UserLocalPartyTime* PartyState() {
  auto* registry = dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
  return registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
}

}  // namespace

void PopupEventPartyTimeAlert::OnStart() {
  Popup::OnStart();
  SetLimit();
  SetTimeText();
  SetGauge();
  SetOpenGauge();
  if (!isUnLimit) {
    counting_ = true;
    StartRoutine(Countdown());
  }
}

// Missing server data counts as a limited party, so the time display and its routine still run.
void PopupEventPartyTimeAlert::SetLimit() {
  const auto* server = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
  isUnLimit = server != nullptr && server->IsUnLimit();
}

void PopupEventPartyTimeAlert::SetTimeText() { Show(objTimeLimit, !isUnLimit); }

void PopupEventPartyTimeAlert::SetGauge() {
  userData = PartyState();
  if (engine::Slider* s = slider.Get()) s->SetValue(userData ? static_cast<float>(userData->AchievementGoalCount) : 0);
}

// At step 2, items 1 and 2 show open and item 3 closed, but only item 2 has its animator enabled
// and playing. Items below it stay open without replaying.
void PopupEventPartyTimeAlert::SetOpenGauge() {
  const int step = userData ? userData->AchievementGoalCount : 0;
  for (const StepItem& item : listItems) {
    const bool reached = step >= item.stepId;
    Show(item.objClose, !reached);
    Show(item.objOpen, reached);
    Show(item.particalShield, false);
    Show(item.particalExplosion, false);
    engine::Animator* animator = item.aniOpen.Get();
    if (animator == nullptr) continue;
    animator->SetEnabled(step == item.stepId);
    if (step == item.stepId) animator->Play(OPEN_STATE);
  }
}

// Lives with the popup: its routines end when the popup goes.
engine::Routine PopupEventPartyTimeAlert::Countdown() {
  // The text is written before the wait, so the time appears at once instead of a second late.
  for (;;) {
    if (engine::Text* t = txtLeftTime.Get()) {
      const std::string remain = userData ? userData->GetRemainTimeToString() : std::string();
      t->text = LocalizingStringManager::Instance().GetLangValue(REMAIN_TEXT_KEY) + " : " + remain;
    }
    co_await engine::Seconds{COUNTDOWN_SECONDS};
  }
}

}  // namespace game
