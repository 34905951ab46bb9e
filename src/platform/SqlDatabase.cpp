/*
 * Wraps an SQLite connection, its prepared statements and its transactions, so that failures come
 * out as SqlError and destructors release the handles. Open attaches, configures and probes the
 * file; a SqlQuery then prepares a statement, binds values, steps with Next and gives column
 * values only while a row is current. Result codes of prepare, bind and step go through Check,
 * which takes the text from the connection and so must run before another call replaces it. A
 * query points to its SqlDatabase, which must outlive its use.
 */
#include "platform/SqlDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// Folds case byte by byte, which suits ASCII names. The casts matter because tolower is undefined
// for a negative char.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// A file the process may not write, or one whose permission bits deny writing to everybody
// (the read-only mark a user puts on a file, honoured even for the superuser).
bool FileIsWritable(const std::filesystem::path& file) {
  struct stat info {};
  if (::stat(file.c_str(), &info) != 0) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(file.c_str(), W_OK) == 0;
}

std::string FormatReal(double value) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

// ---- SqlQuery ----

SqlQuery::SqlQuery(SqlDatabase& db, std::string_view sql) : db_(&db) {
  if (!db.IsOpen()) throw SqlError("database is not open", 0);
  const char* tail = nullptr;
  // The length is passed because a string_view need not end in a zero byte.
  int code = sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
  db.Check(code, sql);
  // SQLite reports success without a statement for blank or comment-only text.
  if (stmt_ == nullptr) throw SqlError("empty statement", 0);
}

// Once the delegated constructor is done the destructor is sure to run, so the statement is
// finalized even when BindAll throws.
SqlQuery::SqlQuery(SqlDatabase& db, std::string_view sql, const SqlParams& params) : SqlQuery(db, sql) {
  BindAll(params);
}

SqlQuery::~SqlQuery() {
  if (stmt_ != nullptr) sqlite3_finalize(stmt_);
}

SqlQuery::SqlQuery(SqlQuery&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      hasRow_(std::exchange(other.hasRow_, false)) {}

SqlQuery& SqlQuery::operator=(SqlQuery&& other) noexcept {
  if (this != &other) {
    if (stmt_ != nullptr) sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = std::exchange(other.stmt_, nullptr);
    hasRow_ = std::exchange(other.hasRow_, false);
  }
  return *this;
}

void SqlQuery::Bind(int index, const SqlValue& value) {
  int code = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value)) {
    code = sqlite3_bind_null(stmt_, index);
  } else if (auto* i = std::get_if<std::int64_t>(&value)) {
    code = sqlite3_bind_int64(stmt_, index, *i);
  } else if (auto* d = std::get_if<double>(&value)) {
    code = sqlite3_bind_double(stmt_, index, *d);
  } else {
    const std::string& text = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the text, so the value may be gone before the first step.
    code = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }
  db_->Check(code, "bind");
}

void SqlQuery::BindAll(const SqlParams& params) {
  // SQLite would silently take an unbound parameter as null, so a wrong count is refused before
  // anything runs.
  if (static_cast<int>(params.size()) != sqlite3_bind_parameter_count(stmt_))
    throw SqlError("parameter count does not match the statement", SQLITE_RANGE);
  for (std::size_t i = 0; i < params.size(); ++i) Bind(static_cast<int>(i) + 1, params[i]);
}

bool SqlQuery::Next() {
  int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) {
    hasRow_ = true;
    return true;
  }
  hasRow_ = false;
  if (code == SQLITE_DONE) return false;
  // sqlite3_step leaves the detailed code in the connection; reset hands it back.
  int detailed = sqlite3_reset(stmt_);
  // When reset has no error to give, the step's own code is reported.
  db_->Check(detailed != SQLITE_OK ? detailed : code, sqlite3_sql(stmt_));
  return false;
}

// Bound values survive a reset, so the statement can run again with them. The result is ignored
// because it only repeats the failure of the last step.
void SqlQuery::Reset() {
  sqlite3_reset(stmt_);
  hasRow_ = false;
}

int SqlQuery::ColumnCount() const {
  return sqlite3_column_count(stmt_);
}

std::string SqlQuery::ColumnName(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name != nullptr ? name : std::string();
}

int SqlQuery::FieldIndex(std::string_view name) const {
  int count = ColumnCount();
  for (int i = 0; i < count; ++i) {
    const char* column = sqlite3_column_name(stmt_, i);
    if (column != nullptr && SameNameIgnoringCase(column, name)) return i;
  }
  return -1;
}

int SqlQuery::RequireField(std::string_view name) const {
  int index = FieldIndex(name);
  if (index < 0) throw SqlError("no field " + std::string(name), 0);
  return index;
}

void SqlQuery::RequireRow(int column) const {
  // SQLite's column functions are undefined without a current row, hence the check before each
  // read.
  if (!hasRow_) throw SqlError("no current row", 0);
  if (column < 0 || column >= ColumnCount()) throw SqlError("no column " + std::to_string(column), 0);
}

bool SqlQuery::IsNull(int column) const {
  RequireRow(column);
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t SqlQuery::AsInteger(int column) const {
  RequireRow(column);
  return sqlite3_column_int64(stmt_, column);
}

double SqlQuery::AsReal(int column) const {
  RequireRow(column);
  return sqlite3_column_double(stmt_, column);
}

std::string SqlQuery::AsText(int column) const {
  RequireRow(column);
  // Asked before the byte count, since this call may convert the value and the count must be that
  // of the converted text. Using the count also keeps zero bytes inside the text.
  const unsigned char* text = sqlite3_column_text(stmt_, column);
  if (text == nullptr) return std::string();
  return std::string(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

SqlValue SqlQuery::Value(int column) const {
  RequireRow(column);
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL:
      return std::monostate{};
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt_, column);
    // A blob comes here too and is returned as a string of its bytes.
    default:
      return AsText(column);
  }
}

// ---- SqlDatabase ----

SqlDatabase::~SqlDatabase() {
  Close();
}

void SqlDatabase::Open(const std::filesystem::path& file) {
  Close();
  std::error_code error;
  std::filesystem::path target = std::filesystem::canonical(file, error);
  if (error || !std::filesystem::is_regular_file(target, error))
    throw SqlError("database file not found: " + file.string(), SQLITE_CANTOPEN);

  int flags = FileIsWritable(target) ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
  sqlite3* handle = nullptr;
  int code = sqlite3_open_v2(target.c_str(), &handle, flags, nullptr);
  if (code != SQLITE_OK) {
    // SQLite may hand out a handle even when opening fails; its message must be read before the
    // handle is closed.
    std::string message = handle != nullptr ? sqlite3_errmsg(handle) : "out of memory";
    sqlite3_close(handle);
    throw SqlError("cannot open database " + file.string() + ": " + message, code);
  }
  // Set before the configuration, because Configure and Execute work through db_.
  db_ = handle;
  file_ = file;
  try {
    Configure();
    // SQLite reads the file lazily; reading the catalogue here refuses a file that is no
    // database at once instead of at the first look-up.
    Execute("select count(*) from sqlite_master");
  } catch (...) {
    Close();
    throw;
  }
}

void SqlDatabase::Configure() {
  sqlite3_extended_result_codes(db_, 0);
  // A locked database is waited for up to this time instead of failing at once.
  Check(sqlite3_busy_timeout(db_, kBusyTimeoutMs), "busy timeout");
  // Lets a double-quoted word that names no column stand for a string, in queries here and in
  // schema statements below.
  Check(sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DML, 1, nullptr), "double-quoted strings");
  Check(sqlite3_db_config(db_, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr), "double-quoted strings");
  Check(sqlite3_db_config(db_, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr), "extensions");
  if (!IsReadOnly()) Execute("PRAGMA synchronous=NORMAL");
}

void SqlDatabase::Close() noexcept {
  if (db_ == nullptr) return;
  // With statements still alive, close_v2 puts off the real closing until the last is finalized,
  // so a SqlQuery may be destroyed after this.
  sqlite3_close_v2(db_);
  db_ = nullptr;
  file_.clear();
}

bool SqlDatabase::IsReadOnly() const {
  // Asks the connection, not the flags of Open, because SQLite can fall back to read-only when
  // read-write was requested.
  return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}

void SqlDatabase::Check(int code, std::string_view what) const {
  if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) return;
  std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  // The low byte is the primary code: a unique-constraint failure 2067 is 8 * 256 + 19 and gives
  // 19.
  throw SqlError(message + " [" + std::string(what) + "]", code & 0xff);
}

// Runs several statements separated by semicolons and stops at the first failure; those before it
// stay done unless a transaction is rolled back. The overload with parameters runs a single
// statement.
void SqlDatabase::Execute(std::string_view sql) {
  if (db_ == nullptr) throw SqlError("database is not open", 0);
  std::string text(sql);
  char* message = nullptr;
  int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
  if (code != SQLITE_OK) {
    std::string reason = message != nullptr ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    throw SqlError(reason + " [" + text + "]", code & 0xff);
  }
}

void SqlDatabase::Execute(std::string_view sql, const SqlParams& params) {
  SqlQuery query(*this, sql, params);
  while (query.Next()) {
  }
}

// No row gives nullopt, while a row holding null gives a null value, as "select max(x)" does over
// an empty table.
std::optional<SqlValue> SqlDatabase::QueryValue(std::string_view sql, const SqlParams& params) {
  SqlQuery query(*this, sql, params);
  if (!query.Next()) return std::nullopt;
  return query.Value(0);
}

int SqlDatabase::Changes() const {
  return db_ != nullptr ? sqlite3_changes(db_) : 0;
}

std::int64_t SqlDatabase::TotalChanges() const {
  return db_ != nullptr ? sqlite3_total_changes64(db_) : 0;
}

bool SqlDatabase::TableExists(std::string_view table) {
  // This comparison minds letter case, though SQL statements find a table in either case; views
  // are not counted.
  return QueryValue("select name from sqlite_master where type='table' and name=?", {std::string(table)})
      .has_value();
}

std::vector<std::string> SqlDatabase::ColumnNames(std::string_view table) {
  std::vector<std::string> names;
  SqlQuery query(*this, "select name from pragma_table_info(?)", {std::string(table)});
  while (query.Next()) names.push_back(query.AsText(0));
  return names;
}

void SqlDatabase::Begin() {
  Execute("BEGIN");
}

void SqlDatabase::Commit() {
  Execute("COMMIT");
}

void SqlDatabase::Rollback() noexcept {
  // SQLite ends a transaction by itself after some errors, so it is asked first. The result is
  // dropped because this runs from a destructor.
  if (db_ != nullptr && InTransaction()) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqlDatabase::InTransaction() const {
  return db_ != nullptr && sqlite3_get_autocommit(db_) == 0;
}

// ---- SqlTransaction ----

SqlTransaction::SqlTransaction(SqlDatabase& db) : db_(db) {
  db_.Begin();
}

SqlTransaction::~SqlTransaction() {
  if (!done_) db_.Rollback();
}

void SqlTransaction::Commit() {
  db_.Commit();
  // Stays false when the commit throws, so the destructor still rolls back.
  done_ = true;
}

// ---- value conversions ----

std::int64_t SqlValueToInteger(const SqlValue& value) {
  if (auto* i = std::get_if<std::int64_t>(&value)) return *i;
  // Cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
  if (auto* d = std::get_if<double>(&value)) return static_cast<std::int64_t>(*d);
  if (auto* s = std::get_if<std::string>(&value)) {
    // Stays 0 unless the text begins with a number that fits: "12abc" gives 12, while "abc" and "
    // 7" give 0.
    std::int64_t result = 0;
    std::from_chars(s->data(), s->data() + s->size(), result);
    return result;
  }
  return 0;
}

double SqlValueToReal(const SqlValue& value) {
  if (auto* i = std::get_if<std::int64_t>(&value)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&value)) return *d;
  if (auto* s = std::get_if<std::string>(&value)) {
    double result = 0;
    // The decimal sign is a point in every locale, so "3.5" gives 3.5 but "3,5" gives 3.
    std::from_chars(s->data(), s->data() + s->size(), result);
    return result;
  }
  return 0;
}

std::string SqlValueToText(const SqlValue& value) {
  if (auto* i = std::get_if<std::int64_t>(&value)) return std::to_string(*i);
  if (auto* d = std::get_if<double>(&value)) return FormatReal(*d);
  if (auto* s = std::get_if<std::string>(&value)) return *s;
  return std::string();
}

}  // namespace platform
