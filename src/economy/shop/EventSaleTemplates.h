#pragma once

namespace game {

// The templates of the event sale packs: Halloween 115, Saint Patrick 117 (each with a payer
// and a non-payer layout) and the general sale 122 with its time left.
class EventSaleTemplates {
 public:
  // A second call changes nothing.
  static void Register();
};

}  // namespace game
