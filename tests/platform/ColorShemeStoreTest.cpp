// Loading and saving the colour schemes of the reference database.
#include "platform/ColorShemeStore.h"

#include <gtest/gtest.h>

#include "platform/HeadlessUserInteraction.h"
#include "platform/SqlDatabase.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

using platform::TColorSheme;

namespace {

// Neither table has a foreign key or a unique colour index, so the schema itself does not keep
// schemes and colours in step.
constexpr const char* kTables = R"sql(
  create table NewColorSheme (ColorShemeID INTEGER PRIMARY KEY, ColorShemeName text, ColorShemeStep real, ColorShemeMinValue real);
  create table ColorShemeList (ColorShemeID integer, ColorIndex integer, Color integer);
)sql";

// Step and minimum are the same for each scheme. Both have exact binary values, so they can be
// compared as the texts 2.5 and -10.0.
TColorSheme Scheme(int id, const std::string& name, std::vector<TColor> colours, bool deleted = false) {
  TColorSheme s;
  s.ColorShemeID = id;
  s.ColorShemeName = name;
  s.ColorShemeStep = 2.5;
  s.ColorShemeMinValue = -10;
  s.ColorSheme = std::move(colours);
  s.Deleted = deleted;
  return s;
}

// Gives each test an open database with the two empty tables, and a headless desk that records the
// messages shown. The members' order matters: dir comes before db, so the database object is
// destroyed first, and ui comes before scope, which is built from its address.
class ColorShemeStoreTest : public ::testing::Test {
 protected:
  ColorShemeStoreTest() {
    testsupport::CreateDatabase(dir / "c.db3", kTables);
    db.Open(dir / "c.db3");
  }
  // Turns each row into one string with a bar after every column, the last included, so whole
  // tables can be compared at once. Without an order by, the order of the rows is up to SQLite.
  std::vector<std::string> Rows(const char* sql) {
    std::vector<std::string> rows;
    platform::SqlQuery q(db, sql);
    while (q.Next()) {
      std::string row;
      for (int c = 0; c < q.ColumnCount(); ++c) row += q.AsText(c) + "|";
      rows.push_back(row);
    }
    return rows;
  }

  testsupport::TempDir dir;
  platform::SqlDatabase db;
  // The object is handed to scope through a unique_ptr on the next line; this reference only keeps
  // the concrete type within reach and must not delete it.
  platform::HeadlessUserInteraction& ui = *new platform::HeadlessUserInteraction;
  platform::ScopedUserInteraction scope{std::unique_ptr<platform::IUserInteraction>(&ui)};
};

// The ids 3, 7 and 9 become 0, none and 1: numbers are given in list order, and a deleted scheme
// uses up none. The quotes in the second name must survive the SQL.
TEST_F(ColorShemeStoreTest, SavingRenumbersTheKeptSchemesAndSkipsTheDeleted) {
  const std::vector<TColorSheme> schemes = {Scheme(3, "Шум", {255, 65280}), Scheme(7, "Удалена", {1, 2, 3}, true),
                                            Scheme(9, "Схема 'А'", {16711680})};
  ASSERT_TRUE(platform::SaveColorShemas(db, schemes));
  EXPECT_EQ(Rows("select * from NewColorSheme order by ColorShemeID"),
            (std::vector<std::string>{"0|Шум|2.5|-10.0|", "1|Схема 'А'|2.5|-10.0|"}));
  EXPECT_EQ(Rows("select * from ColorShemeList order by ColorShemeID, ColorIndex"),
            (std::vector<std::string>{"0|0|255|", "0|1|65280|", "1|0|16711680|"}));

  std::vector<TColorSheme> loaded;
  // Starts at a value that is not the expected one, so the check shows that loading resets the
  // selection to the first scheme.
  int current = 5;
  ASSERT_TRUE(platform::LoadColorShemas(db, loaded, current));
  EXPECT_EQ(current, 0);
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[1].ColorShemeID, 1);
  EXPECT_EQ(loaded[1].ColorShemeName, "Схема 'А'");
  EXPECT_EQ(loaded[1].ColorSheme, (std::vector<TColor>{16711680}));
  EXPECT_EQ(loaded[0].ColorSheme, (std::vector<TColor>{255, 65280}));
  EXPECT_DOUBLE_EQ(loaded[0].ColorShemeStep, 2.5);
  EXPECT_DOUBLE_EQ(loaded[0].ColorShemeMinValue, -10);
  EXPECT_FALSE(loaded[0].Deleted);
}

TEST_F(ColorShemeStoreTest, ASchemeWithoutColoursWritesItsRowOnly) {
  ASSERT_TRUE(platform::SaveColorShemas(db, {Scheme(4, "Пустая", {})}));
  EXPECT_EQ(Rows("select ColorShemeID, ColorShemeName from NewColorSheme"), (std::vector<std::string>{"0|Пустая|"}));
  EXPECT_TRUE(Rows("select * from ColorShemeList").empty());
}

TEST_F(ColorShemeStoreTest, AFailureHalfwayLeavesBothTablesAsTheyWere) {
  ASSERT_TRUE(platform::SaveColorShemas(db, {Scheme(0, "Старая", {7, 8})}));
  // The trigger refuses only colour 999, the last colour of the second scheme, so a save has a
  // good scheme before it that must be undone as well.
  db.Execute(
      "create trigger RefuseLast before insert on ColorShemeList when new.Color = 999 "
      "begin select raise(abort, 'refused'); end");
  const auto before = Rows("select * from NewColorSheme");
  const auto coloursBefore = Rows("select * from ColorShemeList");
  EXPECT_FALSE(platform::SaveColorShemas(db, {Scheme(0, "Новая", {1}), Scheme(1, "Вторая", {2, 999})}));
  EXPECT_EQ(Rows("select * from NewColorSheme"), before);
  EXPECT_EQ(Rows("select * from ColorShemeList"), coloursBefore);
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{platform::kColorShemasNotSaved}));
  // A transaction left open would hold the half-done work and get in the way of the next save.
  EXPECT_FALSE(db.InTransaction());
}

TEST_F(ColorShemeStoreTest, AnEmptyTableLoadsNothing) {
  // The list and the index start out filled, to show that loading clears old contents even when it
  // returns false. An empty table is no error, so no message is shown.
  std::vector<TColorSheme> loaded = {Scheme(1, "была", {1})};
  int current = 3;
  EXPECT_FALSE(platform::LoadColorShemas(db, loaded, current));
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(current, 0);
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ColorShemeStoreTest, AnUnreadableDatabaseIsToldAndLoadsNothing) {
  // The scheme's own row stays readable and only its colours are gone, so the list must not come
  // back with a scheme half loaded.
  db.Execute("drop table ColorShemeList");
  db.Execute("insert into NewColorSheme values (0, 'a', 1, 0)");
  std::vector<TColorSheme> loaded;
  int current = 2;
  EXPECT_FALSE(platform::LoadColorShemas(db, loaded, current));
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(ui.Messages().size(), 1u);
}

}  // namespace
