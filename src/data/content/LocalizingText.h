#pragma once

#include <string>

#include "engine/core/Entity.h"

namespace game {

// Fills the UI text on its object from a key on its first frame. A key without a text leaves the
// designed text in place.
class LocalizingText : public engine::Component {
 public:
  std::string StringKey;

  void Refresh();

 protected:
  void OnStart() override { Refresh(); }
};

}  // namespace game
