/*
 * Exercises list helpers that identify an element by its address, never by its value: some on
 * vectors of plain pointers, others on vectors of unique_ptr, where an element can also be handed
 * over to the caller.
 */
#include "core/ObjectLists.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Base {
  virtual ~Base() = default;
  int id = 0;
};
struct Item : Base {};

TEST(ObjectLists, ReferenceListsStayUnique) {
  int a = 0, b = 0;
  std::vector<int*> list;
  ListAddUnique(list, &a);
  ListAddUnique(list, &b);
  ListAddUnique(list, &a);
  EXPECT_EQ(list, (std::vector<int*>{&a, &b}));
  EXPECT_TRUE(ListHolds(list, &b));
  // A plain push_back forces in the duplicate that ListAddUnique refuses, so the removal has two
  // copies to drop.
  list.push_back(&a);
  ListRemoveAll(list, &a);
  EXPECT_EQ(list, (std::vector<int*>{&b}));
  EXPECT_FALSE(ListHolds(list, &a));
}

TEST(ObjectLists, OwningListsFindAndHandOverByAddress) {
  std::vector<std::unique_ptr<Item>> list;
  for (int id : {1, 2, 3}) {
    list.push_back(std::make_unique<Item>());
    list.back()->id = id;
  }
  Item* second = list[1].get();
  const Base* asBase = second;
  Item stranger;
  EXPECT_EQ(PositionIn(list, asBase), 1);
  EXPECT_EQ(PositionIn(list, &stranger), -1);
  EXPECT_TRUE(Owns(list, second));
  EXPECT_FALSE(Owns(list, &stranger));
  EXPECT_FALSE(Owns(list, static_cast<const Item*>(nullptr)));

  std::unique_ptr<Item> taken = TakeOutOf(list, asBase);
  ASSERT_EQ(taken.get(), second);
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list[0]->id, 1);
  EXPECT_EQ(list[1]->id, 3) << "the others keep their order";
  // The object is still alive in taken, so asBase does not dangle; the search fails because the
  // list gave it up.
  EXPECT_EQ(TakeOutOf(list, asBase), nullptr) << "no longer the list's";
  EXPECT_EQ(TakeOutOf(list, static_cast<const Item*>(nullptr)), nullptr);
  EXPECT_EQ(list.size(), 2U);
}

}  // namespace
