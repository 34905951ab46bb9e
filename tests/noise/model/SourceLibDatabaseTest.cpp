// Registering literature sources of the reference database in a world's source list.

#include <gtest/gtest.h>

#include "noise/model/SourceLib.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"

using testsupport::ReferenceDatabaseTest;

namespace {

class FindSourceInDBTest : public ReferenceDatabaseTest {
 protected:
  // Starts with the default source as item 0, so the first source registered from the database
  // gets list number 1.
  TSourceList list{"исходные данные"};
};

// Every successful lookup counts one more link, but a place already listed is not added again. The
// empty entry at index 0 stands for a reference without a place.
TEST_F(FindSourceInDBTest, RegistersTheSourceAndItsPlaceOnce) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TSourceObj* source = list.FindSourceInDB(10, 13);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->SourceID, 10);
  EXPECT_EQ(source->SourceName, dm.GetSourceName(10));
  EXPECT_EQ(source->ListID(), 1);
  EXPECT_EQ(source->LinksCount, 1);
  EXPECT_EQ(source->SubSources, (std::vector<std::string>{"", "Таблица 4"}));

  EXPECT_EQ(list.FindSourceInDB(10, 13), source);
  EXPECT_EQ(source->LinksCount, 2);
  EXPECT_EQ(source->SubSources.size(), 2u);
  EXPECT_EQ(list.FindSourceInDB(10, 0), source);  // no place: the empty entry
  EXPECT_EQ(source->SubSources.size(), 2u);
  EXPECT_EQ(list.Count(), 2);
}

// A key missing from the database adds nothing to the list and falls back to item 0.
TEST_F(FindSourceInDBTest, UnknownSourceGivesTheDefaultItem) {
  ASSERT_TRUE(Connect(CopyShipped()));
  EXPECT_EQ(list.FindSourceInDB(999, 4), list.Item(0));
  EXPECT_EQ(list.Count(), 1);
}

// The place has the same text as its column, and the citation contains double quotes. Both are
// bound as parameters and must come back as plain text, not as SQL.
TEST_F(FindSourceInDBTest, TextsWithQuotesOrColumnNamesArriveUnchanged) {
  ASSERT_TRUE(Connect(CopyShipped()));
  const std::string citation = "Каталог \"Шум\", ред. 2";
  ASSERT_TRUE(dm.exec("insert into Sources (SourceID, AgregatTip, Descr) values (?, 1, ?)",
                      {std::int64_t{400}, citation}));
  ASSERT_TRUE(dm.exec("insert into SubSources (SubSourceID, SourceID, SubLink, Tip) values (?, ?, ?, 0)",
                      {std::int64_t{400}, std::int64_t{400}, std::string("SubLink")}));
  TSourceObj* source = list.FindSourceInDB(400, 400);
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->SourceName, citation);
  EXPECT_EQ(source->SubSources.back(), "SubLink");
}

// Uses no fixture, so no database module exists; the first check makes sure of that. The result is
// null here, unlike the fallback to item 0 for an unknown key.
TEST(FindSourceInDB, NothingWithoutTheDatabaseModule) {
  ASSERT_EQ(SQLiteDM, nullptr);
  TSourceList list("исходные данные");
  EXPECT_EQ(list.FindSourceInDB(10, 13), nullptr);
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
