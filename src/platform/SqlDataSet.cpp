/*
 * Keeps the rows of one select in memory with a current row, and turns changes to that row into
 * insert, update and delete statements. A read fills the grid and enters Browse; from there
 * SetField starts an edit by itself, Post writes the change and Cancel undoes it in memory. The
 * copy in original_ serves both to undo an edit and to find the columns an update must write. A
 * posted row is not read back, so apart from a key the database gave, values it computes show
 * after a Requery.
 */
#include "platform/SqlDataSet.h"

#include "platform/TextCase.h"

namespace platform {

SqlDataSet::SqlDataSet(SqlDatabase& db, std::string table, std::string keyColumn, std::string select)
    : db_(db), table_(std::move(table)), key_(std::move(keyColumn)), select_(std::move(select)) {}

void SqlDataSet::ReadRows() {
  SqlQuery query(db_, select_, params_);
  std::vector<std::string> columns;
  columns.reserve(static_cast<std::size_t>(query.ColumnCount()));
  for (int c = 0; c < query.ColumnCount(); ++c) columns.push_back(query.ColumnName(c));
  std::vector<std::vector<SqlValue>> rows;
  while (query.Next()) {
    std::vector<SqlValue> row;
    row.reserve(columns.size());
    for (int c = 0; c < query.ColumnCount(); ++c) row.push_back(query.Value(c));
    rows.push_back(std::move(row));
  }
  // Replaced only once the whole select was read, so a query that fails midway leaves no
  // half-filled grid.
  columns_ = std::move(columns);
  rows_ = std::move(rows);
}

void SqlDataSet::ReadAndBrowse() {
  try {
    ReadRows();
  } catch (...) {
    Close();
    throw;
  }
  state_ = State::Browse;
  current_ = rows_.empty() ? -1 : 0;
}

void SqlDataSet::Open() {
  if (Active()) return;
  ReadAndBrowse();
  Scrolled();
}

// The column names stay, so Field on a closed set still knows its columns and gives null for them.
void SqlDataSet::Close() {
  state_ = State::Inactive;
  rows_.clear();
  current_ = -1;
  original_.clear();
}

void SqlDataSet::Requery() {
  if (Editing()) Cancel();
  std::optional<std::int64_t> key;
  // Taken after the cancel, so the key is never that of a dropped insert. With five rows and an
  // insert pending at index 5, the cancel falls back to index 4 and that row's key is looked for.
  if (current_ >= 0 && FieldIndex(key_) >= 0 && !IsNull(key_)) key = AsInteger(key_);
  ReadAndBrowse();
  if (key.has_value()) {
    const int k = FieldIndex(key_);
    for (int r = 0; r < RecordCount(); ++r)
      if (SqlValueToInteger(rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) == *key) {
        current_ = r;
        break;
      }
  }
  Scrolled();
}

void SqlDataSet::Scrolled() {
  if (AfterScroll) AfterScroll();
}

void SqlDataSet::MoveTo(int row) {
  if (!Active() || row < 0 || row >= RecordCount()) return;
  if (Editing()) Cancel();
  // Cancelling an insert removes the last row, so the target is checked again. With three rows and
  // an insert at index 3, MoveTo(3) passes the first check, but afterwards only indexes 0 to 2
  // remain.
  if (row >= RecordCount()) return;
  current_ = row;
  Scrolled();
}

bool SqlDataSet::Locate(std::int64_t key) {
  const int k = FieldIndex(key_);
  if (k < 0) return false;
  // A null key is skipped because SqlValueToInteger turns it into 0, and Locate(0) would then stop
  // at a new row without a key.
  for (int r = 0; r < RecordCount(); ++r)
    if (!std::holds_alternative<std::monostate>(rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) &&
        SqlValueToInteger(rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(k)]) == key) {
      MoveTo(r);
      return true;
    }
  return false;
}

int SqlDataSet::FieldIndex(std::string_view name) const {
  for (std::size_t c = 0; c < columns_.size(); ++c)
    if (SameTextIgnoreCase(columns_[c], name)) return static_cast<int>(c);
  return -1;
}

int SqlDataSet::RequireField(std::string_view name) const {
  const int c = FieldIndex(name);
  if (c < 0) throw SqlError("В таблице " + table_ + " нет поля " + std::string(name), 0);
  return c;
}

SqlValue SqlDataSet::Field(std::string_view name) const {
  // Checked before the row, so an unknown column raises even when there are no rows.
  const int c = RequireField(name);
  if (current_ < 0) return {};
  return rows_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(c)];
}

bool SqlDataSet::IsNull(std::string_view name) const {
  return std::holds_alternative<std::monostate>(Field(name));
}

SqlValue SqlDataSet::Value(int row, int column) const {
  if (row < 0 || row >= RecordCount() || column < 0 || column >= static_cast<int>(columns_.size())) return {};
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void SqlDataSet::Insert() {
  if (!Active()) return;
  if (Editing()) Cancel();
  rows_.emplace_back(columns_.size());
  current_ = RecordCount() - 1;
  original_.clear();
  // Set before OnNewRecord runs, so that SetField in the handler writes straight into the new row
  // without passing through Edit and its read-only rule.
  state_ = State::Insert;
  if (OnNewRecord) OnNewRecord();
  Scrolled();
}

void SqlDataSet::Edit() {
  if (state_ != State::Browse || current_ < 0) return;
  if (ReadOnlyRow && ReadOnlyRow(current_)) return;
  original_ = rows_[static_cast<std::size_t>(current_)];
  state_ = State::Edit;
}

bool SqlDataSet::SetField(std::string_view name, const SqlValue& value) {
  const int c = FieldIndex(name);
  if (c < 0 || current_ < 0 || !Active()) return false;
  if (state_ == State::Browse) {
    Edit();
    if (state_ != State::Edit) return false;
  } else if (state_ == State::Edit && ReadOnlyRow && ReadOnlyRow(current_)) {
    return false;
  }
  SqlValue& cell = rows_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(c)];
  // An equal value does not run OnFieldChange, which also ends the recursion when a handler sets a
  // field to what it already holds. An edit begun above stays pending all the same.
  if (cell == value) return true;
  cell = value;
  if (OnFieldChange) OnFieldChange(columns_[static_cast<std::size_t>(c)]);
  return true;
}

void SqlDataSet::Post() {
  if (!Editing()) return;
  std::vector<SqlValue>& row = rows_[static_cast<std::size_t>(current_)];
  const int keyIndex = FieldIndex(key_);
  std::string names;
  std::string marks;
  SqlParams values;
  if (state_ == State::Insert) {
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      // Null columns are left out, so that the table's own defaults and a key given by the
      // database apply.
      if (std::holds_alternative<std::monostate>(row[c])) continue;
      names += (names.empty() ? "" : ",") + columns_[c];
      marks += marks.empty() ? "?" : ",?";
      values.push_back(row[c]);
    }
    const std::string sql = names.empty() ? "insert into " + table_ + " default values"
                                          : "insert into " + table_ + " (" + names + ") values (" + marks + ")";
    db_.Execute(sql, values);
    if (keyIndex >= 0 && std::holds_alternative<std::monostate>(row[static_cast<std::size_t>(keyIndex)]))
      row[static_cast<std::size_t>(keyIndex)] = *db_.QueryValue("select last_insert_rowid()");
  } else {
    if (keyIndex < 0) throw SqlError("В таблице " + table_ + " нет ключа " + key_, 0);
    // For changed columns A and B this builds "A=?,B=?" with their values; the key follows as the
    // value of the last mark.
    for (std::size_t c = 0; c < columns_.size(); ++c) {
      if (c < original_.size() && original_[c] == row[c]) continue;
      names += (names.empty() ? "" : ",") + columns_[c] + "=?";
      values.push_back(row[c]);
    }
    if (!names.empty()) {
      const SqlValue key = KeyAsRead(keyIndex);
      values.push_back(key);
      db_.Execute("update " + table_ + " set " + names + " where " + key_ + "=?", values);
    }
  }
  // Reached only when nothing above threw; otherwise state_ and original_ stay, so Post can be
  // repeated or Cancel called.
  state_ = State::Browse;
  original_.clear();
}

SqlValue SqlDataSet::KeyAsRead(int keyIndex) const {
  // The key as read: an edit of the key column itself still finds its row.
  const std::vector<SqlValue>& source =
      original_.empty() ? rows_[static_cast<std::size_t>(current_)] : original_;
  return source[static_cast<std::size_t>(keyIndex)];
}

void SqlDataSet::Cancel() {
  if (state_ == State::Insert) {
    rows_.erase(rows_.begin() + current_);
    current_ = rows_.empty() ? -1 : std::min(current_, RecordCount() - 1);
    state_ = State::Browse;
    Scrolled();
  } else if (state_ == State::Edit) {
    rows_[static_cast<std::size_t>(current_)] = original_;
    state_ = State::Browse;
    Scrolled();
  }
  original_.clear();
}

bool SqlDataSet::Delete() {
  if (!Active() || current_ < 0) return false;
  if (state_ == State::Insert) {
    Cancel();
    return true;
  }
  if (Editing()) Cancel();
  const int keyIndex = FieldIndex(key_);
  if (keyIndex < 0) throw SqlError("В таблице " + table_ + " нет ключа " + key_, 0);
  db_.Execute("delete from " + table_ + " where " + key_ + "=?",
              {rows_[static_cast<std::size_t>(current_)][static_cast<std::size_t>(keyIndex)]});
  // Removed only after the database agreed. Of five rows, deleting index 1 stays at 1, now the
  // following row, and deleting index 4 goes back to 3.
  rows_.erase(rows_.begin() + current_);
  current_ = rows_.empty() ? -1 : std::min(current_, RecordCount() - 1);
  Scrolled();
  return true;
}

// A null key comes out as 0 and a null text as empty; a select of one column raises SqlError on
// its first row.
std::vector<SqlLookupItem> ReadLookup(SqlDatabase& db, std::string_view select, const SqlParams& params) {
  std::vector<SqlLookupItem> items;
  SqlQuery query(db, select, params);
  while (query.Next()) items.push_back({query.AsInteger(0), query.AsText(1)});
  return items;
}

}  // namespace platform
