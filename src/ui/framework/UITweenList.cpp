/*
 * Holds a popup's opening and closing tweeners ready and restarts one set on request. Every entry
 * point goes through Prepare, which sorts and stops both lists once.
 */
#include "ui/framework/UITweenList.h"

#include <algorithm>

namespace game {

namespace {

using List = std::vector<engine::Ref<engine::FactorTweener>>;

// Delays of 0, 0.5 and 0.2 become 0.5, 0.2, 0. A missing tweener counts as 0, and equal delays
// keep their order.
void SortByDelay(List& list) {
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    const float da = a.Get() != nullptr ? a->delay : 0;
    const float db = b.Get() != nullptr ? b->delay : 0;
    return da > db;
  });
}

void Stop(const List& list) {
  for (const auto& t : list) {
    if (engine::FactorTweener* tweener = t.Get()) {
      tweener->SetEnabled(false);
      tweener->ResetToBeginning();
    }
  }
}

void Restart(const List& list) {
  for (const auto& t : list) {
    if (engine::FactorTweener* tweener = t.Get()) {
      tweener->ResetToBeginning();
      tweener->SetEnabled(true);
    }
  }
}

}  // namespace

void UITweenList::Prepare() {
  // If a play call comes before OnStart, this guard keeps OnStart from stopping the tweeners just
  // started.
  if (prepared_) return;
  prepared_ = true;
  SortByDelay(m_listTweenOpen);
  SortByDelay(m_listTweenClose);
  Stop(m_listTweenClose);
  // Reset last, so where both lists drive one property, the opening list's beginning is what
  // remains.
  Stop(m_listTweenOpen);
}

void UITweenList::OnStart() { Prepare(); }

void UITweenList::PlayTweenListOpen() {
  Prepare();
  Restart(m_listTweenOpen);
}

void UITweenList::PlayTweenListClose() {
  Prepare();
  Restart(m_listTweenClose);
}

void UITweenListPlayer::PlayTweenListOpen() {
  for (const auto& list : arrUITweenList) {
    if (UITweenList* l = list.Get()) l->PlayTweenListOpen();
  }
}

void UITweenListPlayer::PlayTweenListClose() {
  for (const auto& list : arrUITweenList) {
    if (UITweenList* l = list.Get()) l->PlayTweenListClose();
  }
}

}  // namespace game
