#pragma once
// The reference database module: the one owner of the connection to the reference database
// file hgbase.db3. It connects (bringing the file's schema up to date through the ordered
// upgrade steps), executes statements, serves the look-ups of literature texts, wall
// absorption and insulation and name-and-value tables, and lends its connection to the parts
// that read tables of their own. One instance exists for the whole run (SQLiteDM), created at
// start-up and used on the UI thread only: calculations running on other threads never touch it
// (everything they need is read before they start).
//
// Look-ups and exec never raise: a failure gives the empty text, false or an unchanged record.
// Values that come from users or files always travel as bound parameters, never inside the SQL
// text.

#include <memory>
#include <mutex>
#include <string>

#include "platform/SqlDatabase.h"

struct TSoundWallAbsorption;
struct TSoundWallIsolation;
struct TRealNameTable;

class TSQLiteDM {
 public:
  // The schema version the upgrade steps bring a file to.
  static constexpr int kCurrentDBVersion = 3332;
  static constexpr const char* kDatabaseFileName = "hgbase.db3";

  TSQLiteDM();
  ~TSQLiteDM();
  TSQLiteDM(const TSQLiteDM&) = delete;
  TSQLiteDM& operator=(const TSQLiteDM&) = delete;

  // The full path of the database file. The settings reader fills it before the connection;
  // ADOConnectSQLite replaces it by the settings folder's hgbase.db3 when it is empty or names
  // no existing file.
  std::string HGDBFileName;

  // Decides the file, opens it (a missing file is never created) and runs the upgrade chain.
  // False when the file could not be decided or opened.
  bool ADOConnectSQLite();
  // The warning of the last connection, for the start-up to show: WriteAccessWarning when the
  // file cannot be written while an upgrade was due; empty otherwise.
  const std::string& ConnectionWarning() const { return connectionWarning_; }
  // Closes the connection when it is open.
  void ADODisconnectSQLite();
  bool Connected() const { return db_.IsOpen(); }

  // Runs one statement that returns no rows; false when it failed (nothing is shown).
  bool exec(const std::string& sqlstr);
  // The same with parameters bound in order: the form for every value that comes from users
  // or files, whatever it holds (quotes, a text equal to a column name).
  bool exec(const std::string& sqlstr, const platform::SqlParams& params);

  // Fill rec from row ID of WallAbsorption / WallIsolation and give true. An ID of 0 or less, or
  // one without a row, or no connection, leaves rec as it came; a database error is raised.
  // The citation keys are copied; rec.Source.SourceObj and its list indexes are not touched.
  bool GetAbsorptionByID(int ID, TSoundWallAbsorption& rec);
  bool GetIsolationByID(int ID, TSoundWallIsolation& rec);

  // The full citation of a literature source; empty for an ID of 0 or less, a missing row or no
  // connection; a database error is raised.
  std::string GetSourceName(int SourceID);
  // The place cited inside a source; empty unless both IDs are above 0 and the row exists.
  std::string GetSubSourceName(int SourceID, int SubSourceID);

  // Reads every row of rt.SourceTableName: the name column rt.NamesName and the value columns
  // rt.FieldNames, in the order the database returns them. A table without rows leaves
  // rt.Rows as it was; so does a database error, which is raised. False without a connection.
  bool ReadRealNameTable(TRealNameTable& rt);

  // The schema upgrade steps, run by ADOConnectSQLite in this order: 1, 2, 3, 4, 5, 7, 8, 9,
  // 10, 11, 12, 13, 14, 15, 17, 18, 19. Each step tests itself whether it is due and writes
  // all of its rows or none (one transaction, its version row included). A versioned step that
  // fails stays due, and the later versioned steps of the same connection then wait, so that no
  // later version row can skip it. The result is true when the step was not due or succeeded
  // (the presence and structure steps give false when not due); Update19's result decides the
  // write-access warning.
  bool Update1();
  bool Update2();
  bool Update3();
  bool Update4();
  bool Update5();
  bool Update7();
  bool Update8();
  bool Update9();
  bool Update10();
  bool Update11();
  bool Update12();
  bool Update13();
  bool Update14();
  bool Update15();
  bool Update17();
  bool Update18();
  bool Update19();

  // The connection, lent to the parts that read tables of their own (catalogue dialogs, colour
  // schemes, the DXF colour table). Use it on the UI thread only.
  platform::SqlDatabase& Connection() { return db_; }

  // The look-ups the emission models share (literature texts, correction scales, duct tables)
  // hold this lock around their query, so that they stay safe should they ever be asked from
  // more than one thread at once. The lock may be taken again by the thread that holds it.
  std::unique_lock<std::recursive_mutex> LockQueries() { return std::unique_lock(queryMutex_); }

  // The warning shown when the file cannot be written.
  static std::string WriteAccessWarning(const std::string& path);

 private:
  // The upgrade chain and its steps (DataModuleUpgrades.cpp).
  class UpgradeStep;

  bool ChooseDatabaseFile();
  void RunUpgradeChain();
  bool VersionDue(int version);
  bool PresenceDue(const char* presenceQuery);
  // Run a step's statements in one transaction (a versioned step adds its version row last).
  template <typename Body>
  bool RunStep(Body body);
  template <typename Body>
  bool RunVersionedStep(int version, Body body);

  platform::SqlDatabase db_;
  std::recursive_mutex queryMutex_;
  // A versioned step failed on this connection: the later versioned steps wait for the next one.
  bool versionChainBroken_ = false;
  std::string connectionWarning_;
};

// The one reference database module of the program; null until start-up creates it.
extern std::unique_ptr<TSQLiteDM> SQLiteDM;
