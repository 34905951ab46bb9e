/*
 * Makes and alters SQLite files for tests by calling the sqlite3 library directly. Creating a file
 * and running SQL in an existing one share a routine and differ in their open flags. Each call
 * closes its connection before it returns or throws, so calls share no state but the file.
 */
#include "support/TestDatabase.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "support/TestPaths.h"

namespace testsupport {
namespace {

void Run(const std::filesystem::path& file, std::string_view sql, int flags) {
  sqlite3* db = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still yields a handle that must be closed; closing null does nothing.
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + file.string());
  }
  char* message = nullptr;
  code = sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &message);
  std::string reason = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  if (code != SQLITE_OK) throw std::runtime_error("SQL failed in " + file.string() + ": " + reason);
}

}  // namespace

void CreateDatabase(const std::filesystem::path& file, std::string_view sql) {
  std::filesystem::remove(file);
  Run(file, sql, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

void RunSql(const std::filesystem::path& file, std::string_view sql) {
  // Without the create flag a missing file raises an error instead of becoming an empty database.
  Run(file, sql, SQLITE_OPEN_READWRITE);
}

std::filesystem::path BuiltReferenceDatabase() {
  return BinaryDir() / "hgbase.db3";
}

std::filesystem::path CopyBuiltReferenceDatabase(const std::filesystem::path& folder,
                                                 const std::filesystem::path& name) {
  std::filesystem::path target = folder / name;
  std::filesystem::copy_file(BuiltReferenceDatabase(), target,
                             std::filesystem::copy_options::overwrite_existing);
  SetReadOnly(target, false);
  return target;
}

void SetReadOnly(const std::filesystem::path& file, bool readOnly) {
  using std::filesystem::perms;
  perms writeAll = perms::owner_write | perms::group_write | perms::others_write;
  // The two directions differ: mode 664 becomes 444 when made read-only, then 644 when made
  // writable again.
  if (readOnly)
    std::filesystem::permissions(file, writeAll, std::filesystem::perm_options::remove);
  else
    std::filesystem::permissions(file, perms::owner_write, std::filesystem::perm_options::add);
}

}  // namespace testsupport
