/*
 * Tests the list of literature sources that data can refer to, and the places inside each source,
 * such as a table. A reference is a source pointer plus an index into that source's places, from
 * which a short alias is built. Item 0 is the default source and serves as the fallback for
 * lookups, while the other sources count their links and leave the list when the last one is
 * released. The tests build their lists in memory and need no database.
 */
#include "noise/model/SourceLib.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kDefaultName = "исходные данные";

// A world's list: item 0 and two literature sources.
struct ListWithLiterature {
  // Must stay declared before the two pointers: members are initialised in order of declaration,
  // and both pointers are obtained from this list.
  TSourceList list{kDefaultName};
  TSourceObj* handbook = list.AddSource("Справочник проектировщика", 1);
  TSourceObj* code = list.AddSource("СП 51.13330.2011", 2);
};

}  // namespace

TEST(SourceList, CreationMakesTheDefaultSource) {
  TSourceList list(kDefaultName);
  ASSERT_EQ(list.Count(), 1);
  TSourceObj* item0 = list.Item(0);
  EXPECT_EQ(item0->SourceName, kDefaultName);
  EXPECT_EQ(item0->SourceID, 0);
  EXPECT_FALSE(item0->isDefault);
  EXPECT_EQ(item0->OwnerList, &list);
  EXPECT_EQ(item0->SubSources, std::vector<std::string>{""});
  EXPECT_EQ(item0->ListID(), 0);

  // An empty name creates no default source, so there is no item 0 to fall back to, and both calls
  // below return null.
  TSourceList unnamed("");
  EXPECT_EQ(unnamed.Count(), 0);
  EXPECT_EQ(unnamed.GetSource(0), nullptr);
  EXPECT_EQ(unnamed.AddSource("", 0), nullptr);
}

TEST(SourceList, AddSourceCountsLinksAndMatchesTheExactText) {
  ListWithLiterature w;
  EXPECT_EQ(w.handbook->ListID(), 1);
  EXPECT_EQ(w.handbook->LinksCount, 1);
  EXPECT_EQ(w.handbook->SourceID, 1);

  // The text alone identifies a source. The differing key 77 is ignored, and the call only adds a
  // link.
  EXPECT_EQ(w.list.AddSource("Справочник проектировщика", 77), w.handbook);
  EXPECT_EQ(w.handbook->LinksCount, 2);
  EXPECT_EQ(w.handbook->SourceID, 1) << "a registered source keeps its key";

  TSourceObj* other = w.list.AddSource("справочник проектировщика", 5);
  EXPECT_NE(other, w.handbook) << "letter case counts for source names";
  EXPECT_EQ(other->ListID(), 3);

  TSourceObj* item0 = w.list.Item(0);
  const int linksBefore = item0->LinksCount;
  EXPECT_EQ(w.list.AddSource("", 9), item0);
  EXPECT_EQ(item0->LinksCount, linksBefore) << "the empty text counts no link";
}

// Three items make 2 the last valid index; 3 is the first one past the end, and a negative index
// is handled the same way.
TEST(SourceList, GetSourceFallsBackToItemZero) {
  ListWithLiterature w;
  EXPECT_EQ(w.list.GetSource(2), w.code);
  for (int index : {999, 3, -1}) EXPECT_EQ(w.list.GetSource(index), w.list.Item(0)) << index;
}

TEST(SourceList, RenamingTheDefaultSource) {
  ListWithLiterature w;
  w.list.SetDefaultSourceName("данные заказчика");
  EXPECT_EQ(w.list.DefaultSourceName(), "данные заказчика");
  EXPECT_EQ(w.list.Item(0)->SourceName, "данные заказчика");
  EXPECT_EQ(w.list.Count(), 3);

  // A list without a default source gets one when the name is set.
  TSourceList empty("");
  empty.SetDefaultSourceName(kDefaultName);
  ASSERT_EQ(empty.Count(), 1);
  EXPECT_EQ(empty.Item(0)->SourceName, kDefaultName);
}

// The return value is the index of the place, new or already known. Matching ignores case for
// Cyrillic too, unlike the match for source names.
TEST(SourceObj, PlacesIgnoreLetterCase) {
  ListWithLiterature w;
  EXPECT_EQ(w.handbook->AddSubSource("Таблица 2"), 1);
  EXPECT_EQ(w.handbook->AddSubSource("Таблица 8"), 2);
  EXPECT_EQ(w.handbook->AddSubSource("таблица 2"), 1);
  EXPECT_EQ(w.handbook->AddSubSource("ТАБЛИЦА 8"), 2);
  EXPECT_EQ(w.handbook->AddSubSource(""), 0);
  EXPECT_EQ(w.handbook->AddSubSource("Рис. 3.3а"), 3);
  EXPECT_EQ(w.handbook->AddSubSource("рис. 3.3А"), 3);
  EXPECT_EQ(w.handbook->SubSources.size(), 4u);
}

// Both references share one source, so each keeps its own place index. The alias is the place
// followed by the source's list number in brackets, here 3 after item 0 and the two prepared
// sources.
TEST(SourceObj, TwoReferencesWithDifferentPlaces) {
  ListWithLiterature w;
  TSourceProps first;
  first.SourceObj = w.list.AddSource("ГОСТ 31295.2-2005", 10);
  first.SSListIDX = first.SourceObj->AddSubSource("Таблица 2");
  TSourceProps second;
  second.SourceObj = w.list.AddSource("ГОСТ 31295.2-2005", 10);
  second.SSListIDX = second.SourceObj->AddSubSource("Таблица 8");
  ASSERT_EQ(first.SourceObj, second.SourceObj);
  EXPECT_EQ(first.SourceObj->LinksCount, 2);
  EXPECT_EQ(first.SourceObj->SubSources, (std::vector<std::string>{"", "Таблица 2", "Таблица 8"}));
  EXPECT_EQ(first.Alias(), "Таблица 2[3]");
  EXPECT_EQ(second.Alias(), "Таблица 8[3]");
}

TEST(SourceProps, AliasCases) {
  ListWithLiterature w;
  w.handbook->AddSubSource("Таблица 2");
  TSourceObj* item0 = w.list.Item(0);
  item0->AddSubSource("Паспорт");
  struct Case {
    const char* what;
    TSourceObj* source;
    int place;
    const char* alias;
  };
  // An index outside the places is treated like no place, leaving just the number. Item 0 has no
  // number in its alias: it shows the place, or its own name when there is none.
  const Case cases[] = {
      {"no source", nullptr, 1, "Исходные данные"},
      {"source without place", w.handbook, 0, "[1]"},
      {"place index out of range", w.handbook, 5, "[1]"},
      {"negative place index", w.handbook, -1, "[1]"},
      {"place of a literature source", w.handbook, 1, "Таблица 2[1]"},
      {"item 0 without place", item0, 0, kDefaultName},
      {"place of item 0", item0, 1, "Паспорт"},
  };
  for (const Case& c : cases) {
    TSourceProps props;
    props.SourceObj = c.source;
    props.SSListIDX = c.place;
    EXPECT_EQ(props.Alias(), c.alias) << c.what;
  }
}

// A source outside any list has no position, which ListID reports as -1, and its alias stays
// empty.
TEST(SourceObj, AliasOfAnUnlistedSource) {
  TSourceObj loose;
  EXPECT_EQ(loose.GetAlias(), "");
  EXPECT_EQ(loose.ListID(), -1);
}

TEST(SourceObj, SubSourceString) {
  ListWithLiterature w;
  w.handbook->AddSubSource("Таблица 2");
  w.handbook->AddSubSource("Таблица 8");
  EXPECT_EQ(w.handbook->GenSubSourcesString(), ";Таблица 2;Таблица 8;");

  struct Case {
    const char* text;
    std::vector<std::string> places;
  };
  // A colon separates places as well as a semicolon, and text after the last separator is dropped,
  // so a string without any separator yields no places. The leading semicolon produces the empty
  // entry at index 0; without it, a real place takes that index. Only a wholly empty string still
  // gives the empty entry.
  const Case cases[] = {
      {";Таблица 2;Таблица 8;", {"", "Таблица 2", "Таблица 8"}},
      {";Таблица 2:Таблица 8;хвост", {"", "Таблица 2", "Таблица 8"}},
      {";Таблица 2;таблица 2;", {"", "Таблица 2"}},
      {"Таблица 2", {}},
      {"Таблица 2;", {"Таблица 2"}},
      {"", {""}},
  };
  for (const Case& c : cases) {
    // The same source is reused for each case, so the call must replace the former places rather
    // than add to them.
    w.code->MakeSubSourcesFromString(c.text);
    EXPECT_EQ(w.code->SubSources, c.places) << c.text;
  }
}

TEST(SourceObj, KillMeIfReleasesLinksOfOrdinarySourcesOnly) {
  ListWithLiterature w;
  // A source flagged as default is exempt: the call neither lowers its link count nor removes it.
  w.handbook->isDefault = true;
  w.handbook->KillMeIf();
  EXPECT_EQ(w.list.Count(), 3);
  EXPECT_EQ(w.handbook->LinksCount, 1);

  w.list.AddSource("СП 51.13330.2011", 2);  // a second link to the code
  w.code->KillMeIf();
  ASSERT_EQ(w.list.Count(), 3);
  EXPECT_EQ(w.code->LinksCount, 1);
  // Releases the last link, which removes the source from the list, so w.code is not used after
  // this.
  w.code->KillMeIf();
  EXPECT_EQ(w.list.Count(), 2);
  EXPECT_EQ(w.list.IndexOf(w.handbook), 1);
}
