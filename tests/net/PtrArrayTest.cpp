// The pointer array: growth by its step with the order kept, the index rules (the end is not an
// insertion point, -1 is out of range), insertion and removal, and freeing what it owns.
#include "net/PtrArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An item that counts how many of its kind are alive.
struct Item {
  explicit Item(int v) : value(v) { ++alive; }
  ~Item() { --alive; }
  int value;
  static inline int alive = 0;
};

std::vector<int> Values(const PtrArray<Item>& a) {
  std::vector<int> v;
  for (uint32_t i = 0; i < a.Count(); ++i) v.push_back(a.Get(i) ? a.Get(i)->value : -1);
  return v;
}

TEST(PtrArray, GrowsByItsStepKeepingTheOrder) {
  PtrArray<Item> a;
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(a.Add(new Item(i)));
  EXPECT_EQ(a.Capacity(), 25u);
  ASSERT_TRUE(a.Add(new Item(25)));
  EXPECT_EQ(a.Capacity(), 50u);
  EXPECT_EQ(a.Count(), 26u);
  for (int i = 0; i < 26; ++i) EXPECT_EQ(a.Get(static_cast<uint32_t>(i))->value, i);
}

TEST(PtrArray, IndexesPastTheEndAreRefused) {
  PtrArray<Item> a;
  Item* spare = new Item(9);
  EXPECT_FALSE(a.InsertAt(0, spare)) << "an empty array has no index 0";
  a.Add(new Item(1));
  a.Add(new Item(2));
  EXPECT_FALSE(a.InsertAt(2, spare)) << "the end is for Add";
  EXPECT_FALSE(a.Set(2, spare));
  EXPECT_FALSE(a.RemoveAt(2));
  EXPECT_EQ(a.Get(static_cast<uint32_t>(-1)), nullptr);
  EXPECT_EQ(a.Get(2), nullptr);
  EXPECT_EQ(Values(a), (std::vector<int>{1, 2}));
  delete spare;
}

TEST(PtrArray, InsertAndRemoveMoveTheOthers) {
  PtrArray<Item> a(2);
  a.Add(new Item(1));
  a.Add(new Item(2));
  ASSERT_TRUE(a.InsertAt(0, new Item(0)));  // grows: the last item moves to the new slot
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 2}));
  ASSERT_TRUE(a.InsertAt(2, new Item(5)));
  EXPECT_EQ(Values(a), (std::vector<int>{0, 1, 5, 2}));
  Item* taken = a.Get(1);
  ASSERT_TRUE(a.RemoveAt(1));  // the caller took the item over
  EXPECT_EQ(Values(a), (std::vector<int>{0, 5, 2}));
  delete taken;
}

TEST(PtrArray, FreeingFreesEveryItemAndSkipsEmptySlots) {
  const int before = Item::alive;
  {
    PtrArray<Item> a;
    a.Add(new Item(1));
    a.Add(nullptr);  // a record that could not be made
    a.Add(new Item(3));
    EXPECT_EQ(Item::alive, before + 2);
  }
  EXPECT_EQ(Item::alive, before);
  PtrArray<Item> kept;
  Item keep(4);
  kept.Add(&keep);
  kept.Clear(false);  // the items stay the caller's
  EXPECT_EQ(kept.Count(), 0u);
  EXPECT_EQ(kept.Capacity(), 0u);
  EXPECT_EQ(keep.value, 4);
}

}  // namespace
