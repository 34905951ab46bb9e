/*
 * Puts a fresh module in the program-wide SQLiteDM while a test lives, and gives the test database
 * files to connect it to. The constructor sets up the module first, then the recording user
 * interaction, then the settings folder; the destructor disconnects and hands the old module back.
 * A test makes a file with CopyShipped or MakeOldDatabase, passes its path to Connect, and can
 * compare contents through ReadTable, for which UpgradedTables gives names and sort columns.
 */
#include "support/ReferenceDatabaseFixture.h"

#include "platform/ShellServices.h"
#include "support/TestDatabase.h"

namespace testsupport {

// Points the settings folder of the program at the test's own folder.
struct ReferenceDatabaseTest::SettingsOverride {
  explicit SettingsOverride(const std::filesystem::path& folder)
      : scope(std::make_unique<platform::FakeShellServices>(folder.string())) {}
  platform::ScopedShellServices scope;
};

namespace {

// Installs a fresh module as the program's one and hands back the one it replaces.
TSQLiteDM& InstallFreshModule(std::unique_ptr<TSQLiteDM>& previous) {
  // The old module is moved out first: assigning over it would destroy it, and nothing could be
  // put back after the test.
  previous = std::move(SQLiteDM);
  SQLiteDM = std::make_unique<TSQLiteDM>();
  return *SQLiteDM;
}

}  // namespace

// previousModule_ is declared ahead of dm in the class, so it is already constructed when this
// initializer moves the old module into it.
ReferenceDatabaseTest::ReferenceDatabaseTest() : dm(InstallFreshModule(previousModule_)) {
  auto service = std::make_unique<platform::HeadlessUserInteraction>();
  ui = service.get();
  uiScope_ = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
  settingsOverride_ = std::make_unique<SettingsOverride>(settings.Path());
}

ReferenceDatabaseTest::~ReferenceDatabaseTest() {
  // The disconnect comes before the swap, because the assignment below destroys the module dm
  // refers to.
  dm.ADODisconnectSQLite();
  SQLiteDM = std::move(previousModule_);
}

std::filesystem::path ReferenceDatabaseTest::CopyShipped(const std::string& name) {
  return CopyBuiltReferenceDatabase(dir.Path(), name);
}

std::filesystem::path ReferenceDatabaseTest::MakeOldDatabase(const std::string& name) {
  std::filesystem::path file = CopyShipped(name);
  RunSql(file, FileBytes(SourceDir() / "tests/noise/model/fixtures/OldReferenceDatabase.sql"));
  return file;
}

bool ReferenceDatabaseTest::Connect(const std::filesystem::path& file) {
  dm.HGDBFileName = file.string();
  return dm.ADOConnectSQLite();
}

std::vector<ReferenceDatabaseTest::TableOrder> ReferenceDatabaseTest::UpgradedTables() {
  return {{"DBParams", "Name"},
          {"Sources", "SourceID"},
          {"SubSources", "SubSourceID"},
          {"NKorrScale", "KorrID"},
          {"RoadKorrScale", "RKorrID"},
          {"DiagrammsList", "DiagID"},
          {"Diagramms", "DID"},
          {"FasadMaterials", "IDFasadMaterials"},
          {"MicrofTips", "Tip"},
          {"SSList", "SSID"},
          {"NewColorSheme", "ColorShemeID"}};
}

std::vector<std::vector<std::string>> ReferenceDatabaseTest::ReadTable(platform::SqlDatabase& db,
                                                                       const TableOrder& table) {
  std::vector<std::vector<std::string>> rows;
  // Name and column go into the SQL unquoted, so both must be plain identifiers. The fixed order
  // lets two reads be compared row by row.
  platform::SqlQuery query(db, "select * from " + table.name + " order by " + table.orderBy);
  while (query.Next()) {
    std::vector<std::string> row;
    for (int column = 0; column < query.ColumnCount(); ++column) {
      platform::SqlValue value = query.Value(column);
      // The kind of value is part of the comparison: NULL, integer, real and text differ.
      row.push_back(std::to_string(value.index()) + ":" + platform::SqlValueToText(value));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace testsupport
