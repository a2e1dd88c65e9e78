/*
 * Checks that the number given to a type is distinct, nonzero and stable. A template stamps out
 * 200 types, a first pass records the number of each, and later passes ask again in other orders
 * and compare with that record.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/ObjectCast.h"

namespace engine {
namespace {

template <std::size_t I>
struct Kind {};

// The pack expands to one typeid per index. The pointers stay valid because type_info objects live
// until the program ends.
template <std::size_t... I>
std::vector<const std::type_info*> KindInfos(std::index_sequence<I...>) {
  return {&typeid(Kind<I>)...};
}

// Far more types than the numbers kept by address have room for, so many share a place there.
constexpr std::size_t KINDS = 200;

struct Order {
  const char* what;
  std::function<std::size_t(std::size_t)> at;
};

TEST(TypeIndexOf, EveryTypeKeepsItsOwnNumberWhateverTheOrderOfAsking) {
  const std::vector<const std::type_info*> infos = KindInfos(std::make_index_sequence<KINDS>{});
  std::vector<std::uint32_t> first;
  for (const std::type_info* t : infos) first.push_back(detail::TypeIndexOf(*t));
  EXPECT_EQ(std::set<std::uint32_t>(first.begin(), first.end()).size(), KINDS);
  EXPECT_EQ(std::set<std::uint32_t>(first.begin(), first.end()).count(0), 0u);

  // Each order maps a step to a type's position. Alternating ends gives 0, 199, 1, 198; strides
  // give 0, 64, 128, 192, then 57.
  const Order orders[] = {
      {"the same order", [](std::size_t k) { return k; }},
      {"backwards", [](std::size_t k) { return KINDS - 1 - k; }},
      {"alternating ends", [](std::size_t k) { return k % 2 == 0 ? k / 2 : KINDS - 1 - k / 2; }},
      {"in strides", [](std::size_t k) { return (k * 64) % KINDS + (k * 64) / KINDS % 64; }},
      {"each twice running", [](std::size_t k) { return k / 2; }},
  };
  for (const Order& o : orders) {
    SCOPED_TRACE(o.what);
    for (std::size_t k = 0; k < KINDS; ++k) {
      // The stride formula can reach past the end: step 28 gives 192 + 8 = 200, which wraps to 0.
      const std::size_t i = o.at(k) % KINDS;
      EXPECT_EQ(detail::TypeIndexOf(*infos[i]), first[i]) << "kind " << i;
    }
  }
}

}  // namespace
}  // namespace engine
