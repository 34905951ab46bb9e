#pragma once
// A thin query layer over the sqlite3 C API for the reference database: open an existing file
// (a missing file is an error, never created), run SQL text, walk the rows of a query and read
// fields by name as integer, real or text, execute statements with bound parameters, and
// transactions. Every failure raises SqlError; callers that must never raise catch it.
//
// Each connection is set up the same way: busy time-out 100 s, synchronous mode NORMAL,
// double-quoted string literals accepted in statements (older statements of the program and of
// users' files write texts between double quotes), no extension loading.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqlError : public std::runtime_error {
 public:
  SqlError(const std::string& message, int code) : std::runtime_error(message), code_(code) {}
  // The sqlite result code (SQLITE_CONSTRAINT, SQLITE_READONLY, ...); 0 for errors of this layer.
  int Code() const { return code_; }

 private:
  int code_;
};

// A value bound to a statement parameter or read from a column; monostate is SQL NULL.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;
using SqlParams = std::vector<SqlValue>;

class SqlDatabase;

// One prepared statement and, after Next() returned true, its current row. Columns are found
// by name without regard to ASCII letter case, as SQL itself treats column names.
class SqlQuery {
 public:
  SqlQuery(SqlDatabase& db, std::string_view sql);
  SqlQuery(SqlDatabase& db, std::string_view sql, const SqlParams& params);
  ~SqlQuery();
  SqlQuery(SqlQuery&& other) noexcept;
  SqlQuery& operator=(SqlQuery&& other) noexcept;
  SqlQuery(const SqlQuery&) = delete;
  SqlQuery& operator=(const SqlQuery&) = delete;

  // Binds parameter index (from 1) or all parameters in order from 1.
  void Bind(int index, const SqlValue& value);
  void BindAll(const SqlParams& params);

  // Steps to the next row: true when a row is current, false when the rows are done.
  bool Next();
  // Back before the first row, keeping the bound values.
  void Reset();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  // The position of a column by name, -1 when the result has no such column.
  int FieldIndex(std::string_view name) const;

  bool IsNull(int column) const;
  std::int64_t AsInteger(int column) const;
  double AsReal(int column) const;
  std::string AsText(int column) const;
  bool AsBoolean(int column) const { return AsInteger(column) != 0; }
  SqlValue Value(int column) const;

  // The same by name; an unknown name raises SqlError.
  bool IsNull(std::string_view name) const { return IsNull(RequireField(name)); }
  std::int64_t AsInteger(std::string_view name) const { return AsInteger(RequireField(name)); }
  double AsReal(std::string_view name) const { return AsReal(RequireField(name)); }
  std::string AsText(std::string_view name) const { return AsText(RequireField(name)); }
  bool AsBoolean(std::string_view name) const { return AsBoolean(RequireField(name)); }

 private:
  int RequireField(std::string_view name) const;
  void RequireRow(int column) const;

  SqlDatabase* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  bool hasRow_ = false;
};

class SqlDatabase {
 public:
  static constexpr int kBusyTimeoutMs = 100000;

  SqlDatabase() = default;
  ~SqlDatabase();
  SqlDatabase(const SqlDatabase&) = delete;
  SqlDatabase& operator=(const SqlDatabase&) = delete;

  // Opens an existing database file (links followed). A missing file, a folder or a file that
  // is not an SQLite database raises SqlError and leaves the connection closed. A file that
  // cannot be written, or carries no write permission at all, is opened for reading only.
  void Open(const std::filesystem::path& file);
  void Close() noexcept;
  bool IsOpen() const { return db_ != nullptr; }
  bool IsReadOnly() const;
  const std::filesystem::path& FileName() const { return file_; }

  // Runs SQL text of one or more statements; rows they return are dropped.
  void Execute(std::string_view sql);
  // Runs one statement with its parameters bound in order from 1.
  void Execute(std::string_view sql, const SqlParams& params);

  // The first column of the first row, nullopt without a row (a NULL gives monostate).
  std::optional<SqlValue> QueryValue(std::string_view sql, const SqlParams& params = {});

  // Rows changed by the last insert, update or delete; and by all statements so far.
  int Changes() const;
  std::int64_t TotalChanges() const;

  bool TableExists(std::string_view table);
  // The column names of a table in their declared order; empty when there is no such table.
  std::vector<std::string> ColumnNames(std::string_view table);

  void Begin();
  void Commit();
  void Rollback() noexcept;
  bool InTransaction() const;

  sqlite3* Handle() const { return db_; }
  // Raises SqlError for an sqlite result code other than OK, ROW and DONE.
  void Check(int code, std::string_view what) const;

 private:
  void Configure();

  sqlite3* db_ = nullptr;
  std::filesystem::path file_;
};

// A transaction that rolls back unless committed.
class SqlTransaction {
 public:
  explicit SqlTransaction(SqlDatabase& db);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  void Commit();

 private:
  SqlDatabase& db_;
  bool done_ = false;
};

// Reads a value as the program's integer, real or text, with the conversions SQLite applies
// to columns (NULL gives 0 or the empty text).
std::int64_t SqlValueToInteger(const SqlValue& value);
double SqlValueToReal(const SqlValue& value);
std::string SqlValueToText(const SqlValue& value);

}  // namespace platform
