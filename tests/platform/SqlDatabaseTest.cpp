/*
 * Checks the SQLite wrapper on a small catalogue file: opening, reading fields by name, binding
 * parameters, transactions and error codes. The fixture writes the file and opens one connection,
 * which the queries and transactions of a test then share. A query has to be stepped with Next()
 * before its fields can be read, and failures arrive as SqlError with the SQLite result code.
 * Tests that ask what the file really holds, or that change its attributes, close the connection
 * first and open it again.
 */
#include "platform/SqlDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "support/TestDatabase.h"
#include "support/TestPaths.h"

using platform::SqlDatabase;
using platform::SqlError;
using platform::SqlParams;
using platform::SqlQuery;
using platform::SqlTransaction;
using platform::SqlValue;

namespace {

constexpr const char* kCatalogue = R"sql(
  create table Sources (SourceID integer primary key, AgregatTip integer, Descr varchar(500), ShortName varchar(255));
  insert into Sources values (1, -1, 'СНиП 23-03-2003', 'СНиП');
  insert into Sources values (2, 0, 'ГОСТ 31295.2-2005', NULL);
  create table Scale (Name text, Kat0 real, Kat1 real);
  insert into Scale values ('шкала', -999, 2.5);
)sql";

// Each test gets its own file, so deletes and inserts do not reach the next one. The folder is
// declared before the connection and therefore outlives it.
class SqlDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    file_ = dir_ / "catalogue.db3";
    testsupport::CreateDatabase(file_, kCatalogue);
    db_.Open(file_);
  }

  testsupport::TempDir dir_;
  std::filesystem::path file_;
  SqlDatabase db_;
};

TEST(SqlDatabaseOpen, RefusesWhatIsNoDatabaseAndCreatesNothing) {
  testsupport::TempDir dir;
  // The temporary stream closes at the end of this statement, so the text is on disk before Open()
  // looks at it. SQLite reads a file's header at first access and not on opening, so Open() must
  // touch the content to refuse this file.
  std::ofstream(dir / "notes.db3") << "это не база данных, а просто текст достаточной длины для заголовка";
  std::filesystem::create_directory(dir / "folder.db3");
  for (const char* name : {"missing.db3", "notes.db3", "folder.db3"}) {
    SCOPED_TRACE(name);
    SqlDatabase db;
    EXPECT_THROW(db.Open(dir / name), SqlError);
    EXPECT_FALSE(db.IsOpen());
  }
  // SQLite's plain open call creates a file that is missing; this shows that Open() does not.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.db3"));
}

TEST_F(SqlDatabaseTest, ReadsFieldsByNameWithConversions) {
  SqlQuery query(db_, "select sourceid, Descr, ShortName, AgregatTip from Sources order by SourceID");
  ASSERT_TRUE(query.Next());
  EXPECT_EQ(query.AsInteger("SourceID"), 1);
  EXPECT_EQ(query.AsText("descr"), "СНиП 23-03-2003");
  EXPECT_EQ(query.AsText("SourceID"), "1");
  EXPECT_DOUBLE_EQ(query.AsReal("AgregatTip"), -1.0);
  ASSERT_TRUE(query.Next());
  EXPECT_TRUE(query.IsNull("ShortName"));
  EXPECT_EQ(query.AsText("ShortName"), "");
  // A null reads as 0 or as empty text, so callers who must tell it from a real 0 have to ask
  // IsNull().
  EXPECT_EQ(query.AsInteger("ShortName"), 0);
  EXPECT_FALSE(query.Next());
  EXPECT_THROW(query.AsText("Descr"), SqlError);  // no current row
}

TEST_F(SqlDatabaseTest, UnknownFieldRaises) {
  SqlQuery query(db_, "select Name from Scale");
  ASSERT_TRUE(query.Next());
  // The index lookup reports an unknown name with -1, while the typed readers throw for the same
  // name.
  EXPECT_EQ(query.FieldIndex("Kat0"), -1);
  EXPECT_THROW(query.AsReal("Kat0"), SqlError);
}

TEST_F(SqlDatabaseTest, RealsKeepTheirValueWhatever) {
  SqlQuery query(db_, "select Kat0, Kat1 from Scale");
  ASSERT_TRUE(query.Next());
  EXPECT_DOUBLE_EQ(query.AsReal("Kat0"), -999.0);
  EXPECT_DOUBLE_EQ(query.AsReal("Kat1"), 2.5);
  EXPECT_EQ(query.AsText("Kat1"), "2.5");
}

// Texts that break statements written with the values in place go through bound parameters.
TEST_F(SqlDatabaseTest, BoundTextsRoundTripWhateverTheyHold) {
  // Quotes, an apostrophe and a semicolon would break a statement pasted together from text, and
  // "ShortName" or "Descr" in double quotes would be read as columns.
  const std::vector<std::string> texts = {"ГОСТ \"Шум\"", "ShortName", "Descr", "it's", "a;b", ""};
  // Ids start at 10 to stay clear of the catalogue's keys 1 and 2.
  int id = 10;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    db_.Execute("insert into Sources (SourceID,AgregatTip,Descr,ShortName) values(?,-1,?,?)",
                {std::int64_t{id}, text, text});
    auto back = db_.QueryValue("select Descr from Sources where SourceID=?", {std::int64_t{id}});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(platform::SqlValueToText(*back), text);
    ++id;
  }
}

TEST_F(SqlDatabaseTest, DoubleQuotedStringLiteralsAreAccepted) {
  // SQLite takes a double-quoted word as a string when no column has that name, and a build can
  // switch this off. The test fails if the library in use does so.
  db_.Execute(
      R"(insert into Sources (SourceID,AgregatTip,Descr,ShortName) values(5,-1,"Полное имя","Краткое"))");
  auto back = db_.QueryValue(R"(select ShortName from Sources where Descr="Полное имя")");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(platform::SqlValueToText(*back), "Краткое");
}

TEST_F(SqlDatabaseTest, KeyViolationRaisesWithItsCode) {
  try {
    db_.Execute("insert into Sources (SourceID,AgregatTip) values(1,-1)");
    FAIL() << "a duplicate key must raise";
  } catch (const SqlError& error) {
    // This is the general constraint code, not the extended one for a primary key, so callers can
    // compare with the plain SQLITE_ constants.
    EXPECT_EQ(error.Code(), SQLITE_CONSTRAINT);
  }
}

TEST_F(SqlDatabaseTest, ParameterCountMustMatch) {
  // SQLite itself treats an unbound parameter as null and would run this statement, so the wrapper
  // has to compare the counts.
  EXPECT_THROW(db_.Execute("select * from Sources where SourceID=?", {}), SqlError);
  EXPECT_THROW(db_.Execute("select * from Sources where SourceID=?", {std::int64_t{1}, std::int64_t{2}}),
               SqlError);
}

TEST_F(SqlDatabaseTest, TransactionRollsBackUnlessCommitted) {
  {
    SqlTransaction transaction(db_);
    db_.Execute("delete from Sources");
    EXPECT_TRUE(db_.InTransaction());
  }
  // The scope ended without Commit(), so the destructor rolled back and both rows return.
  EXPECT_FALSE(db_.InTransaction());
  EXPECT_EQ(platform::SqlValueToInteger(*db_.QueryValue("select count(*) from Sources")), 2);
  {
    SqlTransaction transaction(db_);
    db_.Execute("delete from Sources where SourceID=2");
    transaction.Commit();
  }
  // Reopening the file proves that the commit reached the disk and was not just visible on this
  // connection.
  db_.Close();
  db_.Open(file_);
  EXPECT_EQ(platform::SqlValueToInteger(*db_.QueryValue("select count(*) from Sources")), 1);
}

TEST_F(SqlDatabaseTest, CatalogueQueries) {
  EXPECT_TRUE(db_.TableExists("Sources"));
  EXPECT_FALSE(db_.TableExists("SubSources"));
  EXPECT_EQ(db_.ColumnNames("Scale"), (std::vector<std::string>{"Name", "Kat0", "Kat1"}));
  EXPECT_TRUE(db_.ColumnNames("SubSources").empty());
  EXPECT_FALSE(db_.QueryValue("select Descr from Sources where SourceID=99").has_value());
}

TEST_F(SqlDatabaseTest, ChangesCountWrittenRows) {
  std::int64_t before = db_.TotalChanges();
  db_.Execute("update Sources set AgregatTip=-1");
  // Row 1 already held -1, but SQLite counts the rows an update matches, not those whose values
  // differ, hence 2.
  EXPECT_EQ(db_.Changes(), 2);
  db_.Execute("update Sources set AgregatTip=-1 where SourceID=99");
  EXPECT_EQ(db_.Changes(), 0);
  // The total runs on over the connection's life, so the test compares it with its earlier value:
  // 2 + 0 = 2.
  EXPECT_EQ(db_.TotalChanges() - before, 2);
}

TEST_F(SqlDatabaseTest, ReadOnlyFileReadsButRefusesWrites) {
  db_.Close();
  // The attribute is changed while the file is closed because access is settled when Open() runs.
  testsupport::SetReadOnly(file_, true);
  db_.Open(file_);
  EXPECT_TRUE(db_.IsReadOnly());
  EXPECT_EQ(platform::SqlValueToInteger(*db_.QueryValue("select count(*) from Sources")), 2);
  try {
    db_.Execute("delete from Sources");
    FAIL() << "a read-only file must refuse writes";
  } catch (const SqlError& error) {
    EXPECT_EQ(error.Code(), SQLITE_READONLY);
  }
  db_.Close();
  testsupport::SetReadOnly(file_, false);
  db_.Open(file_);
  EXPECT_FALSE(db_.IsReadOnly());
}

TEST(SqlValueConversions, FollowTheColumnRules) {
  struct Case {
    SqlValue value;
    std::int64_t integer;
    double real;
    std::string text;
  };
  // Reals lose their fraction as integers, so 2.5 gives 2 and -0.03333 gives 0. Text that holds no
  // number gives 0 and does not raise.
  const std::vector<Case> cases = {
      {std::monostate{}, 0, 0.0, ""},
      {std::int64_t{3332}, 3332, 3332.0, "3332"},
      {2.5, 2, 2.5, "2.5"},
      {-0.03333, 0, -0.03333, "-0.03333"},
      {std::string("319"), 319, 319.0, "319"},
      {std::string("текст"), 0, 0.0, "текст"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(platform::SqlValueToInteger(c.value), c.integer);
    EXPECT_DOUBLE_EQ(platform::SqlValueToReal(c.value), c.real);
    EXPECT_EQ(platform::SqlValueToText(c.value), c.text);
  }
}

}  // namespace
