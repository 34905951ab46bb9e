#pragma once
// The catalogue's tests run on a copy of the shipped reference database with rows of their own
// added, and answer the catalogue's questions from a script.

#include <memory>

#include "platform/ScriptedUserInteraction.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"

namespace cataloguetest {

class CatalogueDatabaseTest : public testsupport::ReferenceDatabaseTest {
 protected:
  // rows: the SQL that adds the test's rows to the copy the module connects to.
  explicit CatalogueDatabaseTest(const char* rows) {
    const auto file = CopyShipped();
    testsupport::RunSql(file, rows);
    EXPECT_TRUE(Connect(file));
    auto owned = std::make_unique<platform::ScriptedUserInteraction>();
    answers = owned.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(owned));
  }

  platform::ScriptedUserInteraction* answers = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

}  // namespace cataloguetest
