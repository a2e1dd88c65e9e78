#pragma once

#include <cstdint>
#include <string>

namespace game {

// One product of the social network's canvas payments, as its product list gives it.
struct ProductInfo {
  std::string product_id;
  // As shown to the player.
  std::string price;
  std::string price_currency_code;
  std::int32_t price_amount_cents = 0;
};

// A purchase's payload record; nothing creates or reads one.
struct c_Iap {
  std::string Payload;
};

}  // namespace game
