#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/StackList.h"

namespace engine {
namespace {

// Counts the live copies, so a list that leaks or destroys twice shows up in the balance.
struct Tracked {
  static inline int live = 0;
  std::string text;
  explicit Tracked(std::string t) : text(std::move(t)) { ++live; }
  Tracked(const Tracked& o) : text(o.text) { ++live; }
  Tracked(Tracked&& o) noexcept : text(std::move(o.text)) { ++live; }
  ~Tracked() { --live; }
};

constexpr std::size_t INLINE = 4;

struct Fill {
  const char* what;
  std::size_t count;
};

// Around the stack part's end, where the list moves to the heap, and well past it.
const Fill FILLS[] = {
    {"empty", 0}, {"one", 1}, {"just under the stack part", INLINE - 1}, {"exactly the stack part", INLINE},
    {"one onto the heap", INLINE + 1}, {"grown twice", 3 * INLINE + 2},
};

TEST(StackList, KeepsEveryElementInOrderAcrossTheMoveToTheHeap) {
  for (const Fill& f : FILLS) {
    SCOPED_TRACE(f.what);
    Tracked::live = 0;
    {
      StackList<Tracked, INLINE> list;
      std::vector<std::string> expected;
      for (std::size_t i = 0; i < f.count; ++i) {
        // Every other element copies the first one in place, which a growth must not pull from
        // under it.
        if (i % 2 == 1) {
          list.items.emplace_back(list.items[0]);
          expected.push_back(expected[0]);
        } else {
          list.items.push_back(Tracked("e" + std::to_string(i)));
          expected.push_back("e" + std::to_string(i));
        }
        ASSERT_EQ(list.items.size(), i + 1);
        ASSERT_EQ(list.items.back().text, expected.back());
      }
      EXPECT_EQ(list.items.empty(), f.count == 0);
      std::vector<std::string> seen;
      for (const Tracked& t : list.items) seen.push_back(t.text);
      EXPECT_EQ(seen, expected);
      EXPECT_EQ(Tracked::live, static_cast<int>(f.count));
    }
    EXPECT_EQ(Tracked::live, 0);
  }
}

TEST(StackList, AssignReplacesWhatWasThere) {
  for (const Fill& before : FILLS) {
    for (const Fill& after : FILLS) {
      SCOPED_TRACE(std::string(before.what) + " then " + after.what);
      Tracked::live = 0;
      {
        StackList<Tracked, INLINE> list;
        for (std::size_t i = 0; i < before.count; ++i) list.items.emplace_back("old" + std::to_string(i));
        std::vector<Tracked> source;
        for (std::size_t i = 0; i < after.count; ++i) source.emplace_back("new" + std::to_string(i));
        list.items.assign(source.begin(), source.end());
        ASSERT_EQ(list.items.size(), after.count);
        for (std::size_t i = 0; i < after.count; ++i) EXPECT_EQ(list.items[i].text, source[i].text);
        EXPECT_EQ(Tracked::live, static_cast<int>(2 * after.count));
        list.items.clear();
        EXPECT_TRUE(list.items.empty());
        EXPECT_EQ(Tracked::live, static_cast<int>(after.count));
      }
      EXPECT_EQ(Tracked::live, 0);
    }
  }
}

}  // namespace
}  // namespace engine
