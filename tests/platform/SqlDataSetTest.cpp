// The editable data set over one select: reading, moving, insert with defaults, edit, post,
// cancel, delete, failures returned with the pending change kept, nulls, details by parameter
// and the read-only rule.
#include "platform/SqlDataSet.h"

#include <gtest/gtest.h>

#include "support/TestDatabase.h"
#include "support/TestPaths.h"

using platform::SqlDataSet;
using platform::SqlValue;

namespace {

// Row 1 carries a negative AgregatTip for the read-only rule, and row 2 a null ShortName for the
// null checks. The trigger gives a post that the database itself refuses: an insert whose
// ShortName is 'нельзя' aborts with "refused". It watches inserts, so updates with that text still
// pass.
constexpr const char* kTables = R"sql(
  create table Sources (SourceID integer primary key, AgregatTip integer, Descr varchar(500), ShortName varchar(255));
  insert into Sources values (1, -1, 'СНиП 23-03-2003', 'СНиП');
  insert into Sources values (2, 0, 'ГОСТ 31295.2-2005', NULL);
  create table SubSources (SubSourceID integer primary key, SourceID integer, SubLink text, Tip integer);
  insert into SubSources values (1, 1, 'Таблица 1', 0), (2, 1, 'Таблица 2', 0), (3, 2, 'Раздел 7', 0);
  create trigger RefuseShort before insert on Sources when new.ShortName = 'нельзя'
    begin select raise(abort, 'refused'); end;
)sql";

// Googletest builds a new fixture for each test, so a row deleted in one is back in the next.
// Member order matters: destruction runs backwards, so the data set goes before the database it
// was given, and the database before the folder holding its file.
class SqlDataSetTest : public ::testing::Test {
 protected:
  // The data set member is already constructed when this body opens the database, so its
  // constructor has to manage without a connection.
  SqlDataSetTest() {
    testsupport::CreateDatabase(dir / "t.db3", kTables);
    db.Open(dir / "t.db3");
  }
  // The result is dereferenced unchecked, so the statement must return a row, as count(*) does
  // even on an empty table.
  std::int64_t Count(const char* sql) { return platform::SqlValueToInteger(*db.QueryValue(sql)); }

  testsupport::TempDir dir;
  platform::SqlDatabase db;
  SqlDataSet sources{db, "Sources", "SourceID", "select * from Sources order by SourceID"};
};

TEST_F(SqlDataSetTest, ReadsTheRowsAndMovesAmongThem) {
  int scrolls = 0;
  sources.AfterScroll = [&] { ++scrolls; };
  sources.Open();
  EXPECT_EQ(sources.RecordCount(), 2);
  EXPECT_EQ(sources.RecNo(), 0);
  EXPECT_EQ(sources.AsText("descr"), "СНиП 23-03-2003");
  EXPECT_TRUE(sources.IsNull("AgregatTip") == false);
  sources.Last();
  EXPECT_TRUE(sources.IsNull("ShortName"));
  EXPECT_EQ(sources.AsText("ShortName"), "");
  EXPECT_TRUE(sources.Locate(1));
  EXPECT_EQ(sources.RecNo(), 0);
  EXPECT_FALSE(sources.Locate(9));
  // Four calls could have moved the row, Open(), Last() and two of Locate(), yet three notices are
  // expected, which fits Locate(9) finding no row and moving nothing.
  EXPECT_EQ(scrolls, 3);
  EXPECT_THROW(sources.Field("Nope"), platform::SqlError);
}

TEST_F(SqlDataSetTest, InsertsWithDefaultsAndTakesTheKeyTheDatabaseGives) {
  // The handler runs inside Insert(), when the new row is already current, so its SetField() fills
  // that row.
  sources.OnNewRecord = [&] { sources.SetField("AgregatTip", std::int64_t{0}); };
  sources.Open();
  sources.Insert();
  EXPECT_EQ(sources.GetState(), SqlDataSet::State::Insert);
  EXPECT_EQ(sources.RecNo(), 2);
  EXPECT_EQ(sources.AsInteger("AgregatTip"), 0);
  // The key stays null until Post(). Keys 1 and 2 are taken, so SQLite gives 3, and the data set
  // must read it back into the row.
  EXPECT_TRUE(sources.IsNull("SourceID"));
  sources.SetField("Descr", std::string("Новый 'источник'"));
  sources.Post();
  EXPECT_EQ(sources.AsInteger("SourceID"), 3);
  EXPECT_EQ(platform::SqlValueToText(*db.QueryValue("select Descr from Sources where SourceID=3")), "Новый 'источник'");
}

TEST_F(SqlDataSetTest, EditsOnlyTheChangedColumnsAndCancelGivesTheValuesBack) {
  sources.Open();
  sources.Last();
  // Setting a field while browsing starts the edit by itself; no separate call is needed.
  sources.SetField("ShortName", std::string("ГОСТ"));
  EXPECT_EQ(sources.GetState(), SqlDataSet::State::Edit);
  sources.Cancel();
  EXPECT_TRUE(sources.IsNull("ShortName"));
  sources.SetField("ShortName", std::string("ГОСТ"));
  sources.Post();
  EXPECT_EQ(platform::SqlValueToText(*db.QueryValue("select ShortName from Sources where SourceID=2")), "ГОСТ");
  // A null written back is stored as null.
  sources.SetField("ShortName", SqlValue{});
  sources.Post();
  // Row 1 has a ShortName and row 2 held 'ГОСТ' just before, so a count of 1 proves that a real
  // null was written, not an empty text.
  EXPECT_EQ(Count("select count(*) from Sources where ShortName is null"), 1);
}

TEST_F(SqlDataSetTest, AFailedPostThrowsTheReasonAndKeepsTheChangePending) {
  sources.Open();
  sources.Insert();
  sources.SetField("ShortName", std::string("нельзя"));
  std::string error;
  try {
    sources.Post();
  } catch (const platform::SqlError& e) {
    error = e.what();
  }
  // Had Post() not thrown, error would still be empty and this check would fail, so the try block
  // needs no FAIL().
  EXPECT_NE(error.find("refused"), std::string::npos);
  EXPECT_EQ(sources.GetState(), SqlDataSet::State::Insert);
  sources.Cancel();
  EXPECT_EQ(sources.RecordCount(), 2);
  EXPECT_EQ(sources.GetState(), SqlDataSet::State::Browse);
  EXPECT_EQ(Count("select count(*) from Sources"), 2);
}

TEST_F(SqlDataSetTest, DeletesTheCurrentRowFromTableAndSet) {
  sources.Open();
  ASSERT_TRUE(sources.Delete());
  EXPECT_EQ(sources.RecordCount(), 1);
  // The row after the deleted one moves up and becomes current.
  EXPECT_EQ(sources.AsInteger("SourceID"), 2);
  EXPECT_EQ(Count("select count(*) from Sources"), 1);
  ASSERT_TRUE(sources.Delete());
  EXPECT_TRUE(sources.Empty());
  EXPECT_EQ(sources.RecNo(), -1);
  EXPECT_FALSE(sources.Delete());
}

TEST_F(SqlDataSetTest, TheReadOnlyRuleRefusesEditsOfItsRows) {
  // The rule is given a row index and reads through Value(), so its answer does not depend on
  // which row is current.
  sources.ReadOnlyRow = [&](int row) {
    return platform::SqlValueToInteger(sources.Value(row, sources.FieldIndex("AgregatTip"))) < 0;
  };
  sources.Open();
  EXPECT_FALSE(sources.SetField("Descr", std::string("x")));
  EXPECT_EQ(sources.GetState(), SqlDataSet::State::Browse);
  sources.Last();
  EXPECT_TRUE(sources.SetField("Descr", std::string("x")));
}

TEST_F(SqlDataSetTest, ADetailReadsTheRowsOfItsParameterAndRequeryKeepsTheRow) {
  SqlDataSet places(db, "SubSources", "SubSourceID", "select * from SubSources where SourceID=? order by SubSourceID");
  places.SetParams({std::int64_t{1}});
  places.Open();
  EXPECT_EQ(places.RecordCount(), 2);
  places.Last();
  places.SetParams({std::int64_t{1}});
  // Key 4 sorts last, so staying on the last position would show 4. The check for key 2 below
  // proves that Requery() finds its row by key.
  db.Execute("insert into SubSources values (4, 1, 'Таблица 0', 0)");
  places.Requery();
  EXPECT_EQ(places.RecordCount(), 3);
  EXPECT_EQ(places.AsInteger("SubSourceID"), 2);
  // Source 2 owns just place 3, so the remembered key 2 is gone and the one row left becomes
  // current.
  places.SetParams({std::int64_t{2}});
  places.Requery();
  ASSERT_EQ(places.RecordCount(), 1);
  EXPECT_EQ(places.AsText("SubLink"), "Раздел 7");
  const auto lookup = platform::ReadLookup(db, "select SourceID, ShortName from Sources order by SourceID");
  ASSERT_EQ(lookup.size(), 2u);
  EXPECT_EQ(lookup[0].Key, 1);
  EXPECT_EQ(lookup[0].Text, "СНиП");
}

}  // namespace
