#pragma once
// A test fixture around the reference database module: a fresh module installed as the
// program's one module (SQLiteDM) for the test, with a settings folder of its own, copies of the
// built reference database (never the built file itself), the older file the upgrade chain
// starts from, and a recording user-interaction service.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "noise/model/DataModuleUnit.h"
#include "platform/HeadlessUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/TestPaths.h"

namespace testsupport {

class ReferenceDatabaseTest : public ::testing::Test {
 protected:
  ReferenceDatabaseTest();
  ~ReferenceDatabaseTest() override;

  // A writable copy of the built reference database in the test's folder.
  std::filesystem::path CopyShipped(const std::string& name = "hgbase.db3");
  // A copy turned back into the file of an older installation
  // (tests/noise/model/fixtures/OldReferenceDatabase.sql).
  std::filesystem::path MakeOldDatabase(const std::string& name = "old.db3");
  // Connects the module to the file.
  bool Connect(const std::filesystem::path& file);

  // The whole contents of a table, ordered by the given column, for comparisons.
  struct TableOrder {
    std::string name;
    std::string orderBy;
  };
  static std::vector<TableOrder> UpgradedTables();
  static std::vector<std::vector<std::string>> ReadTable(platform::SqlDatabase& db, const TableOrder& table);

  TempDir dir;
  TempDir settings;
  platform::HeadlessUserInteraction* ui = nullptr;

 private:
  std::unique_ptr<TSQLiteDM> previousModule_;

 protected:
  TSQLiteDM& dm;

 private:
  std::unique_ptr<platform::ScopedUserInteraction> uiScope_;
  struct SettingsOverride;
  std::unique_ptr<SettingsOverride> settingsOverride_;
};

}  // namespace testsupport
