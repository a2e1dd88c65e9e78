/*
 * Pairs the two parallel lists into a map by kind, ignoring the surplus entries of the longer
 * list.
 */
#include "ui/framework/PopupList.h"

#include <algorithm>

namespace game {

void PopupList::BuildDictionary() {
  dicPopupList.clear();
  const std::size_t n = std::min(listPopupType.size(), listPopupObject.size());
  for (std::size_t i = 0; i < n; ++i) dicPopupList.emplace(listPopupType[i], listPopupObject[i]);
}

std::string_view PopupList::GetPopup(PopupType type) const {
  auto it = dicPopupList.find(type);
  // The view points into the map's own string, so the next BuildDictionary invalidates it.
  return it == dicPopupList.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace game
