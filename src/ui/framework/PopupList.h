#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "ui/framework/PopupType.h"

namespace game {

// The template list of the popups: entry i of listPopupObject is the template name of the kind
// in entry i of listPopupType. Each kind is listed at most once.
class PopupList : public engine::Component {
 public:
  std::vector<PopupType> listPopupType;
  std::vector<std::string> listPopupObject;
  std::map<PopupType, std::string> dicPopupList;

  // Builds dicPopupList from the two lists; the list's wake step does it, and a list filled in
  // code afterwards calls it again.
  void BuildDictionary();
  // "" when the kind has no template.
  std::string_view GetPopup(PopupType type) const;

 protected:
  void OnCreate() override { BuildDictionary(); }
};

}  // namespace game
