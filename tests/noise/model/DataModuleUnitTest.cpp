/*
 * Runs the reference database module on SQLite files prepared for each test. Connecting first
 * chooses the file, the configured one or else hgbase.db3 in the settings folder, and then brings
 * it up to version 3332 step by step, so a test prepares its file, connects, and inspects the
 * result through dm. Failed upgrade steps show up in ConnectionWarning instead of a dialog.
 * Look-ups report a missing row by false or an empty text, while ReadRealNameTable throws when
 * reading fails on an open connection. Many expected ids, counts and texts are those of the
 * shipped data and change with it.
 */
#include "noise/model/DataModuleUnit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/GeometryTypes.h"
#include "noise/model/AcousticProps.h"
#include "platform/HeadlessUserInteraction.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"
#include "support/TestPaths.h"

using platform::SqlDatabase;
using platform::SqlValue;
using testsupport::ReferenceDatabaseTest;

namespace {

// A missing row gets a text of its own, so it cannot pass for an empty value in a comparison.
std::string Text(const std::optional<SqlValue>& value) {
  return value ? platform::SqlValueToText(*value) : std::string("<no row>");
}

// Meant for count(*) queries, which give one row even for an empty table; the fallback value
// merely keeps a query without rows from failing here.
std::int64_t Count(SqlDatabase& db, const std::string& sql) {
  return platform::SqlValueToInteger(db.QueryValue(sql).value_or(SqlValue{}));
}

// ---- Connecting ----

TEST_F(ReferenceDatabaseTest, MissingFileFailsAndCreatesNothing) {
  // SQLite's default way of opening creates a missing file, which would leave an empty database
  // behind. Neither the configured path nor the fallback may appear on disk.
  dm.HGDBFileName = (dir / "missing.db3").string();
  EXPECT_FALSE(dm.ADOConnectSQLite());
  EXPECT_FALSE(dm.Connected());
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.db3"));
  // The name fell back to the settings folder's file, which does not exist either.
  EXPECT_EQ(dm.HGDBFileName, (settings.Path() / "hgbase.db3").string());
  EXPECT_FALSE(std::filesystem::exists(settings.Path() / "hgbase.db3"));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(ReferenceDatabaseTest, MissingConfiguredFileFallsBackToTheSettingsFolder) {
  std::filesystem::path fallback = testsupport::CopyBuiltReferenceDatabase(settings.Path());
  for (const std::string& configured : {std::string(), (dir / "elsewhere" / "hgbase.db3").string()}) {
    SCOPED_TRACE(configured);
    // Connecting replaces the name with the path it settled on, so each pass has to set it again.
    // An empty name and a path that does not exist lead to the same fallback.
    dm.HGDBFileName = configured;
    ASSERT_TRUE(dm.ADOConnectSQLite());
    EXPECT_EQ(dm.HGDBFileName, fallback.string());
    EXPECT_EQ(dm.GetSourceName(1), "СНиП 23-03-2003 Защита от шума.");
  }
}

TEST_F(ReferenceDatabaseTest, ConfiguredFileIsUsedWhenItExists) {
  testsupport::CopyBuiltReferenceDatabase(settings.Path());
  std::filesystem::path own = testsupport::CopyBuiltReferenceDatabase(dir.Path(), "own base.db3");
  // The settings folder holds a usable copy as well, with the same rows. The changed text is what
  // tells which of the two files was opened.
  testsupport::RunSql(own, "update Sources set Descr='своя копия' where SourceID=1");
  dm.HGDBFileName = own.string();
  ASSERT_TRUE(dm.ADOConnectSQLite());
  EXPECT_EQ(dm.HGDBFileName, own.string());
  EXPECT_EQ(dm.GetSourceName(1), "своя копия");
}

TEST_F(ReferenceDatabaseTest, ReadOnlyFileAtCurrentVersionOpensWithoutWarning) {
  std::filesystem::path file = CopyShipped();
  testsupport::SetReadOnly(file, true);
  ASSERT_TRUE(Connect(file));
  EXPECT_TRUE(dm.Connection().IsReadOnly());
  // A writable file at this version still receives one correction on connecting. Being unable to
  // write that one must not cause a warning.
  EXPECT_EQ(dm.ConnectionWarning(), "");
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_EQ(dm.GetSubSourceName(11, 4), "Таблица 7");
}

TEST_F(ReferenceDatabaseTest, ReadOnlyFileOneVersionOlderWarnsAndGoesOn) {
  std::filesystem::path file = CopyShipped("base with blanks.db3");
  // Setting the version back by one makes the last step due, so that this connection has something
  // to write and cannot.
  testsupport::RunSql(file, "update DBParams set Value='3331' where Name='DBVersion'");
  // Taken after the version change and before the file is locked, so the later comparison covers
  // just what the connections did.
  std::string before = testsupport::FileBytes(file);
  testsupport::SetReadOnly(file, true);

  ASSERT_TRUE(Connect(file));
  EXPECT_TRUE(ui->Messages().empty()) << "the start-up tells";
  // The wording is spelled out here once, including its "\n\r" line ends. Other checks compare
  // with WriteAccessWarning, which would follow a change of wording unnoticed.
  EXPECT_EQ(dm.ConnectionWarning(),
            "Программа не может получить доступ на запись к файлу своей базы данных!\n\r"
            "Расположение файла: \"" +
                file.string() +
                "\"\n\r"
                "Обратитесь к системному администратору Вашей организации для настройки прав доступа.");
  // The file stays usable for reading after the failed step. Searching with rfind from position 0
  // is a test for a prefix.
  EXPECT_EQ(dm.GetSourceName(24).rfind("ГОСТ Р 56234.3", 0), 0u);
  dm.ADODisconnectSQLite();
  EXPECT_EQ(testsupport::FileBytes(file), before);

  // Every start warns again while the file stays read-only; a writable file clears the warning.
  ASSERT_TRUE(Connect(file));
  EXPECT_EQ(dm.ConnectionWarning(), TSQLiteDM::WriteAccessWarning(file.string()));
  dm.ADODisconnectSQLite();
  ASSERT_TRUE(Connect(CopyShipped("writable.db3")));
  EXPECT_EQ(dm.ConnectionWarning(), "");
}

// ---- The upgrade chain ----

// The chain on the file an older installation left gives exactly the shipped rows.
TEST_F(ReferenceDatabaseTest, UpgradeChainTurnsAnOldFileIntoTheShippedOne) {
  std::filesystem::path old = MakeOldDatabase();
  {
    // This separate connection closes at the end of the block, before the upgrade writes to the
    // same file.
    SqlDatabase before;
    before.Open(old);
    EXPECT_FALSE(before.TableExists("DBParams"));
    EXPECT_FALSE(before.TableExists("NewColorSheme"));
    EXPECT_EQ(before.ColumnNames("Diagramms").size(), 5u);
  }
  ASSERT_TRUE(Connect(old));
  EXPECT_TRUE(ui->Messages().empty());
  SqlDatabase& db = dm.Connection();
  EXPECT_EQ(Text(db.QueryValue("select Value from DBParams where Name='DBVersion'")), "3332");

  SqlDatabase shipped;
  shipped.Open(testsupport::BuiltReferenceDatabase());
  // Only the tables listed by UpgradedTables are compared, so a table that a new step changes has
  // to be in that list to be covered.
  for (const TableOrder& table : UpgradedTables()) {
    SCOPED_TRACE(table.name);
    EXPECT_EQ(ReadTable(db, table), ReadTable(shipped, table));
  }
}

TEST_F(ReferenceDatabaseTest, UpgradeChainWritesTheRowsOfEachStep) {
  ASSERT_TRUE(Connect(MakeOldDatabase()));
  SqlDatabase& db = dm.Connection();
  struct Case {
    const char* sql;
    const char* expected;
  };
  // Each query boils a step's result down to one text. Real columns joined with || keep a decimal,
  // as in "-999.0", while integer ones print without it. A negative start in substr counts
  // characters from the end, so -13 takes the last thirteen.
  const std::vector<Case> cases = {
      {"select ShortName from Sources where SourceID=15", "ГОСТ 33325-2015"},
      {"select substr(Descr, -13) from Sources where SourceID=15", ", ИУС №1 2020"},
      {"select ShortName from Sources where SourceID=17", "СП 271.1325800.2016"},
      {"select substr(Descr, 1, 18) from Sources where SourceID=23", "СанПиН 1.2.3685-21"},
      {"select group_concat(SubLink, '|') from (select SubLink from SubSources where SourceID=17 order by "
       "SubSourceID)",
       "Рис. 8.3а|Рис. 8.3б|Рис. 8.3в"},
      {"select count(*) from Sources where AgregatTip=-1 and SourceID between 1 and 24", "24"},
      {"select Kat0 || ' ' || Kat1 || ' ' || Kat8 from NKorrScale where Kmin=1120", "-999.0 2.8 -21.8"},
      {"select Kat5 || ' ' || RoadTip || ' ' || SourceID from RoadKorrScale where RKorrID=27", "-2.0 5 19"},
      {"select count(*) from Diagramms where Kat0 <> Val or Kat8 <> Val", "0"},
      {"select group_concat(Angle || ':' || Val, ' ') from Diagramms where DiagID=6",
       "0.0:0.0 45.0:-2.0 90.0:-5.0 "
       "135.0:-10.0 180.0:-15.0"},
      {"select count(*) from FasadMaterials", "31"},
      {"select d63 || ' ' || d500 || ' ' || n8000 from MicrofTips where Tip=3", "79.0 59.0 39.0"},
      {"select d_dBaMax || ' ' || n_dBaMax from MicrofTips where Tip=11", "110.0 110.0"},
      {"select SubLink from SubSources s join MicrofTips m on m.SubSourceID=s.SubSourceID where m.Tip=11",
       "Табл. 2"},
      {"select min(Tip) || '-' || max(Tip) from MicrofTips where SourceID=23", "12-28"},
      {"select n_dBa || ' ' || isPom from MicrofTips where Tip=16", "30.0 1"},
      {"select SubLink from SubSources s join SSList l on l.SubSourceID=s.SubSourceID where l.SSGroupID=4 "
       "limit 1",
       "Таблица 4.4."},
      {"select count(*) from NewColorSheme", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(Text(db.QueryValue(c.sql)), c.expected);
  }
}

// On an up-to-date file only the first step writes (its one correction).
TEST_F(ReferenceDatabaseTest, SecondRunWritesOnlyTheUnconditionalCorrection) {
  std::filesystem::path file = MakeOldDatabase();
  ASSERT_TRUE(Connect(file));
  ASSERT_TRUE(Connect(file));
  // SQLite counts changes per connection, so the many writes of the first run are not included and
  // the 1 belongs to the second run alone.
  EXPECT_EQ(dm.Connection().TotalChanges(), 1);
  // The row count shows that the second run did not insert the places again.
  EXPECT_EQ(Count(dm.Connection(), "select count(*) from SubSources"), 30);
  EXPECT_TRUE(ui->Messages().empty());
}

// A step that fails for a passing reason writes nothing, stays due, and completes at the next
// connection; the later versioned steps wait for it.
TEST_F(ReferenceDatabaseTest, FailedStepRollsBackAndStaysDue) {
  std::filesystem::path file = MakeOldDatabase();
  // The trigger aborts each insert into MicrofTips while Blocker holds a row. Emptying Blocker
  // later lifts the obstacle without touching the trigger or the tables being upgraded.
  testsupport::RunSql(
      file,
      "create table Blocker (x integer);"
      "insert into Blocker values (1);"
      "create trigger BlockKinds before insert on MicrofTips when exists (select 1 from Blocker) "
      "begin select raise(abort, 'locked'); end;");
  ASSERT_TRUE(Connect(file));
  SqlDatabase& db = dm.Connection();
  // The step that would lead on from 3330 is the blocked one. The version stays there, and the
  // step after it must not run, although nothing in the trigger would stop its writes to other
  // tables.
  EXPECT_EQ(Text(db.QueryValue("select Value from DBParams where Name='DBVersion'")), "3330");
  // Sources and SubSources have no trigger of their own, so rows of the blocked step can be absent
  // there only because it was undone or never got that far.
  EXPECT_EQ(Count(db, "select count(*) from Sources where SourceID in (23, 24)"), 0);
  EXPECT_EQ(Count(db, "select count(*) from SubSources where SubLink in ('Таблица 5.35.', 'Табл. 2')"), 0);
  EXPECT_EQ(Count(db, "select count(*) from MicrofTips"), 11);
  EXPECT_EQ(Count(db, "select count(*) from Sources where SourceID=22"), 1);  // the step before it stays
  EXPECT_EQ(dm.ConnectionWarning(), TSQLiteDM::WriteAccessWarning(file.string()));

  // The connection is still usable after the failed step, so the obstacle can be removed through
  // it.
  ASSERT_TRUE(dm.exec("delete from Blocker"));
  ASSERT_TRUE(Connect(file));
  // The reference was taken before reconnecting, so this relies on Connection() handing out the
  // same object for the life of dm.
  EXPECT_EQ(Text(db.QueryValue("select Value from DBParams where Name='DBVersion'")), "3332");
  EXPECT_EQ(Count(db, "select count(*) from SubSources where SubLink='Таблица 5.35.'"), 1);
  // The 11 kinds present before are joined by 22 new ones once the waiting steps have run.
  EXPECT_EQ(Count(db, "select count(*) from MicrofTips"), 33);
  EXPECT_EQ(dm.ConnectionWarning(), "") << "the step went through";
}

// A statement failing in the middle of a step leaves none of the step's rows behind.
TEST_F(ReferenceDatabaseTest, StepFailingHalfWayLeavesNothingBehind) {
  std::filesystem::path file = CopyShipped();
  // Version 3331 with the last step's rows already there: its final insert hits a taken key.
  testsupport::RunSql(file, "update DBParams set Value='3331' where Name='DBVersion'");
  ASSERT_TRUE(Connect(file));
  SqlDatabase& db = dm.Connection();
  EXPECT_EQ(Text(db.QueryValue("select Value from DBParams where Name='DBVersion'")), "3331");
  // These are the counts of the shipped file; any row that the failed step had inserted before its
  // last statement would raise them.
  EXPECT_EQ(Count(db, "select count(*) from MicrofTips"), 33);
  EXPECT_EQ(Count(db, "select count(*) from SubSources"), 30);
  // The file is writable here, yet the warning is the one about write access: it also stands for a
  // step that failed for another reason.
  EXPECT_EQ(dm.ConnectionWarning(), TSQLiteDM::WriteAccessWarning(file.string()));
}

TEST_F(ReferenceDatabaseTest, RenamingOfTheVentilationFiguresNeedsExactlyThree) {
  // With -1 one of the three figures is deleted, leaving two; with 1 a fourth is added.
  for (int extra : {-1, 1}) {
    SCOPED_TRACE(extra);
    std::filesystem::path file = MakeOldDatabase("old" + std::to_string(extra) + ".db3");
    // Bring the file to version 322 with source 17 and its three figures, then change their number.
    ASSERT_TRUE(Connect(file));
    // RunSql edits the file on its own, so the module lets go of it first.
    dm.ADODisconnectSQLite();
    // The full upgrade has already run, so the version is set back to make the steps after 322 due
    // again. The old texts put in for the source and the first figure make it visible which of
    // them the step rewrites.
    testsupport::RunSql(file,
                        "update DBParams set Value='322';"
                        "update Sources set ShortName='старое' where SourceID=17;"
                        "update SubSources set SubLink='Рис. 3.3а' where SubSourceID=18;");
    if (extra < 0)
      testsupport::RunSql(file, "delete from SubSources where SubSourceID=20");
    else
      testsupport::RunSql(file, "insert into SubSources values (99, 17, 'Рис. 3.4', -1)");
    ASSERT_TRUE(Connect(file));
    SqlDatabase& db = dm.Connection();
    // The new source name proves that the step ran. The figure keeps its old text because the
    // number of figures is not three, so the condition guards the figures and not the whole step.
    EXPECT_EQ(Text(db.QueryValue("select ShortName from Sources where SourceID=17")), "СП 271.1325800.2016");
    EXPECT_EQ(Text(db.QueryValue("select SubLink from SubSources where SubSourceID=18")), "Рис. 3.3а");
  }
}

TEST_F(ReferenceDatabaseTest, EmptyPointKindsGetTheFirstKeys) {
  std::filesystem::path file = MakeOldDatabase();
  // With 11 kinds present the same 17 rows are numbered 12 to 28. On an empty table there is no
  // highest key to continue from, and the numbering has to start at 1.
  testsupport::RunSql(file, "delete from MicrofTips");
  ASSERT_TRUE(Connect(file));
  EXPECT_EQ(Text(dm.Connection().QueryValue(
                "select min(Tip) || '-' || max(Tip) from MicrofTips where SourceID=23")),
            "1-17");
}

// ---- Look-ups ----

TEST_F(ReferenceDatabaseTest, WallLookUpsFillFromTheRow) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TSoundWallIsolation window;
  ASSERT_TRUE(dm.GetIsolationByID(45, window));
  EXPECT_EQ(window.Name, "Окно ПВХ с двухкамерным стеклопакетом 4-10-4-10-4");
  // The width is kept as text with its unit, whereas the weight is a number.
  EXPECT_EQ(window.WallWidth, "32 мм");
  EXPECT_DOUBLE_EQ(window.Weight, 30);
  EXPECT_TRUE(window.Koef.isOktav);
  EXPECT_DOUBLE_EQ(window.Koef.OktavVals[0], 17);
  EXPECT_DOUBLE_EQ(window.Koef.OktavVals[8], 37);
  EXPECT_DOUBLE_EQ(window.Koef.EqVal, 31);
  EXPECT_EQ(window.Source.SourceID, 8);
  EXPECT_EQ(window.Source.SubSourceID, 8);
  // The look-up fills in the two ids but creates no source object; texts for the ids come from
  // GetSourceName and GetSubSourceName.
  EXPECT_EQ(window.Source.SourceObj, nullptr);

  TSoundWallAbsorption glass;
  ASSERT_TRUE(dm.GetAbsorptionByID(10, glass));
  EXPECT_EQ(glass.Name, "Остекление оконное");
  EXPECT_DOUBLE_EQ(glass.Density, 2500);
  EXPECT_DOUBLE_EQ(glass.Koef.OktavVals[3], 0.25);
}

TEST_F(ReferenceDatabaseTest, WallLookUpsWithoutARowLeaveTheRecord) {
  ASSERT_TRUE(Connect(CopyShipped()));
  // Zero, a negative number and a positive number without a row must all behave alike.
  for (int id : {0, -3, 999}) {
    SCOPED_TRACE(id);
    TSoundWallAbsorption absorption;
    // Values that a fresh record would not have are set beforehand, so clearing or partly filling
    // the record would be noticed.
    absorption.Name = "своё";
    absorption.Koef.EqVal = 0.7;
    absorption.Source.SourceID = 5;
    EXPECT_FALSE(dm.GetAbsorptionByID(id, absorption));
    EXPECT_EQ(absorption.Name, "своё");
    EXPECT_FALSE(absorption.Koef.isOktav);
    EXPECT_DOUBLE_EQ(absorption.Koef.EqVal, 0.7);
    EXPECT_EQ(absorption.Source.SourceID, 5);
    TSoundWallIsolation isolation;
    isolation.Weight = 12;
    EXPECT_FALSE(dm.GetIsolationByID(id, isolation));
    EXPECT_DOUBLE_EQ(isolation.Weight, 12);
  }
}

TEST_F(ReferenceDatabaseTest, SourceTexts) {
  std::filesystem::path file = CopyShipped();
  // A place keyed 0 must never be read: an ID of 0 means "no place".
  testsupport::RunSql(file, "insert into SubSources values (0, 5, 'нулевая', -1)");
  ASSERT_TRUE(Connect(file));
  struct Case {
    int source, sub;
    const char* name;
    const char* subName;
  };
  // The pair 5/0 would find the planted row if 0 were looked up, as that row belongs to source 5.
  // Place 13 exists under source 10 but gives nothing for source 0, so both ids have to match.
  const std::vector<Case> cases = {
      {10, 13,
       "ГОСТ 31295.2-2005 (ИСО 9613-2:1996) Шум. Затухание звука при распространении на местности. Часть 2. "
       "Общий метод расчета.",
       "Таблица 4"},
      {5, 0, "Справочник проектировщика. Защита от шума / Под ред. Е.Я. Юдина. - М.: Стройиздат, 1974.", ""},
      {0, 13, "", ""},
      {-1, -1, "", ""},
      {999, 4, "", ""},
      {10, 4,
       "ГОСТ 31295.2-2005 (ИСО 9613-2:1996) Шум. Затухание звука при распространении на местности. Часть 2. "
       "Общий метод расчета.",
       ""},  // place 4 belongs to another source
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.source) + "/" + std::to_string(c.sub));
    EXPECT_EQ(dm.GetSourceName(c.source), c.name);
    EXPECT_EQ(dm.GetSubSourceName(c.source, c.sub), c.subName);
  }
}

TEST_F(ReferenceDatabaseTest, LookUpsWithoutConnectionGiveEmptyResults) {
  TSoundWallAbsorption absorption;
  absorption.Name = "своё";
  EXPECT_FALSE(dm.GetAbsorptionByID(1, absorption));
  EXPECT_EQ(absorption.Name, "своё");
  EXPECT_EQ(dm.GetSourceName(1), "");
  EXPECT_EQ(dm.GetSubSourceName(11, 4), "");
  EXPECT_FALSE(dm.exec("delete from Sources"));
  // The request is complete, so the missing connection is the reason for the false result.
  TRealNameTable table;
  table.SourceTableName = "tau1";
  table.NamesName = "Name";
  table.FieldNames = {"val"};
  EXPECT_FALSE(dm.ReadRealNameTable(table));
}

TEST_F(ReferenceDatabaseTest, ExecReportsFailuresQuietly) {
  ASSERT_TRUE(Connect(CopyShipped()));
  EXPECT_TRUE(dm.exec("insert into Sources (SourceID, AgregatTip, Descr) values (200, 1, 'новый')"));
  // Key 1 is taken. A refused statement gives false, with no exception and no dialog, and the row
  // already there keeps its text.
  EXPECT_FALSE(dm.exec("insert into Sources (SourceID, AgregatTip, Descr) values (1, -1, 'дубль')"));
  EXPECT_FALSE(dm.exec("insert into NoSuchTable values (1)"));
  EXPECT_EQ(dm.GetSourceName(1), "СНиП 23-03-2003 Защита от шума.");
  EXPECT_TRUE(ui->Messages().empty());
}

// Texts that would break a statement with the values written in place round-trip through the
// bound form the catalogue writes use.
TEST_F(ReferenceDatabaseTest, CatalogueTextsRoundTripWhateverTheyHold) {
  ASSERT_TRUE(Connect(CopyShipped()));
  // Besides quotes and a comment sign, the list holds column names: SQLite reads a double-quoted
  // word that matches a column as that column, so such a text written into a statement could turn
  // into another value.
  const std::vector<std::string> texts = {"Шум \"в кавычках\"", "ShortName", "Descr", "\"",
                                          "д'Артаньян",         "a\"b'c;--"};
  // Starts above the ids used in the shipped tables. Source and place share the number, which is
  // why the place is looked up with the same id twice.
  int id = 300;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    ASSERT_TRUE(dm.exec("insert into Sources (SourceID, AgregatTip, Descr, ShortName) values (?, 1, ?, ?)",
                        {std::int64_t{id}, text, text}));
    ASSERT_TRUE(dm.exec("insert into SubSources (SubSourceID, SourceID, SubLink, Tip) values (?, ?, ?, 0)",
                        {std::int64_t{id}, std::int64_t{id}, text}));
    EXPECT_EQ(dm.GetSourceName(id), text);
    EXPECT_EQ(dm.GetSubSourceName(id, id), text);
    ++id;
  }
}

TEST_F(ReferenceDatabaseTest, ReadRealNameTableReadsEveryRow) {
  ASSERT_TRUE(Connect(CopyShipped()));
  TRealNameTable table;
  table.SourceTableName = "FasadMaterials";
  table.NamesName = "Name";
  table.FieldNames = {"KoefOtrFas", "KoefOtrMat"};
  // More rows than the table has are put in first: ending with 31 shows that the old rows are
  // replaced, neither added to nor partly kept.
  table.Rows.resize(50);
  ASSERT_TRUE(dm.ReadRealNameTable(table));
  ASSERT_EQ(table.Rows.size(), 31u);
  EXPECT_EQ(table.Rows[0].Name, "кирпич силикатный белый");
  // The values follow the order of FieldNames, so 0.36 is KoefOtrFas and 0.45 is KoefOtrMat.
  EXPECT_EQ(table.Rows[0].Values, (std::vector<double>{0.36, 0.45}));
  EXPECT_EQ(table.Rows[30].Name, "платинированная бронза");
}

TEST_F(ReferenceDatabaseTest, ReadRealNameTableKeepsRowsOnEmptyTableAndOnFailureWhichItRaises) {
  std::filesystem::path file = CopyShipped();
  // Reading the third row of the view fails (an integer overflow raised while stepping).
  testsupport::RunSql(file,
                      "create table Shaky (Name text, val real);"
                      "insert into Shaky values ('a', 1), ('b', 2), ('c', 3), ('d', 4);"
                      "create view Breaking as select Name, case when val < 3 then val "
                      "else abs(-9223372036854775807 - 1) end as val from Shaky;"
                      "create table Bare (Name text, val real);");
  ASSERT_TRUE(Connect(file));
  TRealNameTable table;
  table.NamesName = "Name";
  table.FieldNames = {"val"};
  table.Rows = {{"прежняя", {9}}};

  table.SourceTableName = "Bare";
  // An empty table counts as success but leaves the old rows in place, so true alone does not mean
  // that the rows are new.
  EXPECT_TRUE(dm.ReadRealNameTable(table));
  ASSERT_EQ(table.Rows.size(), 1u);
  EXPECT_EQ(table.Rows[0].Name, "прежняя");

  table.SourceTableName = "Breaking";
  // Two rows have been read by the time the error comes, so the new rows may replace the old ones
  // only after the last has arrived.
  EXPECT_THROW(dm.ReadRealNameTable(table), platform::SqlError);
  ASSERT_EQ(table.Rows.size(), 1u) << "never a table half read";
  EXPECT_EQ(table.Rows[0].Name, "прежняя");

  table.SourceTableName = "NoSuchTable";
  EXPECT_THROW(dm.ReadRealNameTable(table), platform::SqlError) << "a missing table is no empty one";
  ASSERT_EQ(table.Rows.size(), 1u);
  EXPECT_EQ(table.Rows[0].Name, "прежняя");

  dm.ADODisconnectSQLite();
  // The table name is still the missing one, which threw a moment ago. Without a connection the
  // answer is false and no exception, so callers have two kinds of failure to handle.
  EXPECT_FALSE(dm.ReadRealNameTable(table)) << "without a connection";
}

}  // namespace
