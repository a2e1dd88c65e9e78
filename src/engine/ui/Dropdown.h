#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

// Picks one of a list of texts (for the editor tools). A click opens a list of buttons below the
// dropdown (above it when there is no room below) on top of the canvas; a click on an option
// picks it, a click anywhere else closes the list.
class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  UiEvent<int> onValueChanged;
  float itemHeight = 60;
  int itemFontSize = 28;
  Color listColor{0.95f, 0.95f, 0.95f, 1};
  Color itemColor{1, 1, 1, 1};
  Color currentItemColor{0.80f, 0.88f, 1, 1};
  Color itemTextColor{0.1f, 0.1f, 0.1f, 1};

  int Value() const { return value_; }
  void SetValue(int value) { Set(value, true); }
  void SetValueWithoutNotify(int value) { Set(value, false); }
  // The caption shows the current option.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  // The open list, nullptr when closed.
  Entity* List() const { return list_.Get(); }

  void OnPointerClick(PointerEventData& data) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int value, bool notify);
  int value_ = 0;
  Ref<Entity> list_;
  Ref<Entity> blocker_;
};

}  // namespace engine
