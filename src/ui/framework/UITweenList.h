#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/tween/FactorTweener.h"

namespace game {

// The tweeners a popup plays when it opens and when it closes. They wait disabled at their
// beginning until played, the ones of the largest delay first.
class UITweenList : public engine::Component {
 public:
  std::vector<engine::Ref<engine::FactorTweener>> m_listTweenOpen;
  std::vector<engine::Ref<engine::FactorTweener>> m_listTweenClose;

  void PlayTweenListOpen();
  void PlayTweenListClose();

 protected:
  void OnStart() override;

 private:
  // Builders fill the lists after the component is made, so the lists are put in order and
  // stopped the first time they are needed.
  void Prepare();
  bool prepared_ = false;
};

// Plays several tween lists at once; bound to interface events.
class UITweenListPlayer : public engine::Component {
 public:
  std::vector<engine::Ref<UITweenList>> arrUITweenList;

  void PlayTweenListOpen();
  void PlayTweenListClose();
};

}  // namespace game
