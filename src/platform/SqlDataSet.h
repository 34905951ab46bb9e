#pragma once
// An editable result of one select over a table of the reference database, read whole into
// memory (the rows stay as read until the next re-query): a current row, insert with defaults,
// edit, post, cancel and delete, nulls and the table's integer key given by the database on
// insert. Every write binds its values. A write that fails returns false with the database's
// text and leaves the pending change in place, so that the caller decides to cancel it.
//
// A data set may follow a master: its select then takes the master's current key value as its
// only parameter, and it is re-queried whenever the master moves to another row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SqlDatabase.h"

namespace platform {

class SqlDataSet {
 public:
  enum class State { Inactive, Browse, Edit, Insert };

  // table: the table written by posts and deletes; keyColumn: its integer primary key; select:
  // the statement that reads the rows (with ? parameters set by SetParams).
  SqlDataSet(SqlDatabase& db, std::string table, std::string keyColumn, std::string select);
  SqlDataSet(const SqlDataSet&) = delete;
  SqlDataSet& operator=(const SqlDataSet&) = delete;

  const std::string& TableName() const { return table_; }
  const std::string& KeyColumn() const { return key_; }

  // The values of the select's parameters, used from the next open or re-query.
  void SetParams(SqlParams params) { params_ = std::move(params); }
  const SqlParams& Params() const { return params_; }

  // Reads the rows and moves to the first. Raises SqlError (the set is then closed).
  void Open();
  void Close();
  bool Active() const { return state_ != State::Inactive; }
  // Reads the rows again, dropping a pending change; stays on the row of the same key when it
  // is still there, else on the first. Raises SqlError.
  void Requery();

  State GetState() const { return state_; }
  bool Editing() const { return state_ == State::Edit || state_ == State::Insert; }

  int RecordCount() const { return static_cast<int>(rows_.size()); }
  bool Empty() const { return rows_.empty(); }
  // The current row, -1 without rows.
  int RecNo() const { return current_; }
  // Moves to a row (a pending change is cancelled first); an index outside the rows is ignored.
  void MoveTo(int row);
  void First() { MoveTo(0); }
  void Last() { MoveTo(RecordCount() - 1); }
  // Moves to the row with this key; false when there is none.
  bool Locate(std::int64_t key);

  const std::vector<std::string>& Columns() const { return columns_; }
  // The position of a column (letter case ignored), -1 when there is none.
  int FieldIndex(std::string_view name) const;

  // Values of the current row; a set without rows gives null. An unknown column raises SqlError.
  SqlValue Field(std::string_view name) const;
  bool IsNull(std::string_view name) const;
  std::int64_t AsInteger(std::string_view name) const { return SqlValueToInteger(Field(name)); }
  double AsReal(std::string_view name) const { return SqlValueToReal(Field(name)); }
  std::string AsText(std::string_view name) const { return SqlValueToText(Field(name)); }
  bool AsBoolean(std::string_view name) const { return AsInteger(name) != 0; }
  // The value of a column in any row (for grids).
  SqlValue Value(int row, int column) const;

  // Appends an empty row, makes it current and starts inserting; OnNewRecord then sets the
  // defaults. A pending change is cancelled first.
  void Insert();
  // Starts editing the current row; nothing without rows.
  void Edit();
  // Writes a value into the current row, starting an edit when browsing. False (nothing written)
  // without rows, for an unknown column or on a row the read-only rule protects. OnFieldChange
  // runs after the value changed.
  bool SetField(std::string_view name, const SqlValue& value);
  // Writes the pending insert or edit into the table. A failure throws (SqlError) and keeps the
  // change pending.
  void Post();
  // Drops the pending change: an inserted row goes, an edited row gets its values back.
  void Cancel();
  // Deletes the current row from the table and from the set; false without rows. A failure
  // throws (SqlError) and leaves the row in the table and the set.
  bool Delete();

  // A row the rule calls read-only refuses SetField and Edit (the rule sees the row's index).
  std::function<bool(int row)> ReadOnlyRow;
  // After every open, re-query, move, insert and cancel (the current row may be another).
  std::function<void()> AfterScroll;
  // After Insert made the empty row, to set the defaults.
  std::function<void()> OnNewRecord;
  // After SetField changed a value.
  std::function<void(const std::string& column)> OnFieldChange;

 private:
  void ReadRows();
  // Reads the rows and browses from the first; a failure closes the set and is raised.
  void ReadAndBrowse();
  void Scrolled();
  int RequireField(std::string_view name) const;
  SqlValue KeyAsRead(int keyIndex) const;

  SqlDatabase& db_;
  std::string table_;
  std::string key_;
  std::string select_;
  SqlParams params_;
  State state_ = State::Inactive;
  std::vector<std::string> columns_;
  std::vector<std::vector<SqlValue>> rows_;
  int current_ = -1;
  // The row as it was before an edit.
  std::vector<SqlValue> original_;
};

// The rows of a two-column select (key, text) as a look-up list, in the select's order.
struct SqlLookupItem {
  std::int64_t Key = 0;
  std::string Text;
};
std::vector<SqlLookupItem> ReadLookup(SqlDatabase& db, std::string_view select, const SqlParams& params = {});

}  // namespace platform
