#include "noise/model/DataModuleUnit.h"

#include <filesystem>
#include <system_error>

#include "core/GeometryTypes.h"
#include "noise/model/AcousticProps.h"
#include "platform/ShellServices.h"
#include "platform/UserInteraction.h"

std::unique_ptr<TSQLiteDM> SQLiteDM;

namespace {

using platform::SqlParams;
using platform::SqlQuery;

// The columns both wall look-ups read, in order; the third is the density or the weight.
constexpr int kWallFirstBandColumn = 5;
constexpr int kWallEqValColumn = 14;
constexpr int kWallSourceIDColumn = 15;
constexpr int kWallSubSourceIDColumn = 16;

// Copies the columns shared by the absorption and insulation rows into a record of either kind.
template <typename WallRecord>
void CopyWallRow(const SqlQuery& row, WallRecord& rec, double& densityOrWeight) {
  rec.Name = row.AsText(0);
  rec.Conditions = row.AsText(1);
  densityOrWeight = row.AsReal(2);
  rec.WallWidth = row.AsText(3);
  rec.AirWidth = row.AsText(4);
  rec.Koef.isOktav = true;
  for (int band = 0; band < kOktavCount; ++band)
    rec.Koef.OktavVals[static_cast<std::size_t>(band)] = row.AsReal(kWallFirstBandColumn + band);
  rec.Koef.EqVal = row.AsReal(kWallEqValColumn);
  rec.Source.SourceID = static_cast<int>(row.AsInteger(kWallSourceIDColumn));
  rec.Source.SubSourceID = static_cast<int>(row.AsInteger(kWallSubSourceIDColumn));
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(std::filesystem::path(path), error);
}

// The first column of the first row as text; empty without a row or on an error.
std::string FirstText(platform::SqlDatabase& db, const char* sql, const SqlParams& params) {
  auto value = db.QueryValue(sql, params);
  return value ? platform::SqlValueToText(*value) : std::string();
}

}  // namespace

TSQLiteDM::TSQLiteDM() = default;
TSQLiteDM::~TSQLiteDM() = default;

std::string TSQLiteDM::WriteAccessWarning(const std::string& path) {
  return "Программа не может получить доступ на запись к файлу своей базы данных!\n\rРасположение файла: \"" +
         path + "\"\n\rОбратитесь к системному администратору Вашей организации для настройки прав доступа.";
}

bool TSQLiteDM::ChooseDatabaseFile() {
  if (FileExists(HGDBFileName)) return true;
  HGDBFileName = (std::filesystem::path(platform::Shell().GetIniDir()) / kDatabaseFileName).string();
  return true;
}

bool TSQLiteDM::ADOConnectSQLite() {
  if (!ChooseDatabaseFile()) return false;
  try {
    db_.Close();
    db_.Open(HGDBFileName);
  } catch (const std::exception&) {
    // False: the connection failed, which its caller reports.
    return false;
  }
  versionChainBroken_ = false;
  connectionWarning_.clear();
  RunUpgradeChain();
  return true;
}

void TSQLiteDM::RunUpgradeChain() {
  Update1();
  Update2();
  Update3();
  Update4();
  Update5();
  Update7();
  Update8();
  Update9();
  Update10();
  Update11();
  Update12();
  Update13();
  Update14();
  Update15();
  Update17();
  Update18();
  connectionWarning_ = Update19() ? std::string() : WriteAccessWarning(HGDBFileName);
}

void TSQLiteDM::ADODisconnectSQLite() {
  db_.Close();
}

bool TSQLiteDM::exec(const std::string& sqlstr) {
  try {
    db_.Execute(sqlstr);
    return true;
  } catch (const std::exception&) {
    // False is the statement's answer; each caller decides whether to tell (the upgrades roll
    // back).
    return false;
  }
}

bool TSQLiteDM::exec(const std::string& sqlstr, const platform::SqlParams& params) {
  try {
    db_.Execute(sqlstr, params);
    return true;
  } catch (const std::exception&) {
    // False is the statement's answer; each caller decides whether to tell (the upgrades roll
    // back).
    return false;
  }
}

bool TSQLiteDM::GetAbsorptionByID(int ID, TSoundWallAbsorption& rec) {
  if (ID <= 0 || !Connected()) return false;
  SqlQuery row(
      db_,
      "select Name,Conditions,Density,WallWidth,AirWidth,Kat0,Kat1,Kat2,Kat3,Kat4,Kat5,Kat6,Kat7,Kat8,"
      "KatAll,SourceID,SourceSubID from WallAbsorption where WallAbsorptionID=?",
      {std::int64_t{ID}});
  if (!row.Next()) return false;
  CopyWallRow(row, rec, rec.Density);
  return true;
}

bool TSQLiteDM::GetIsolationByID(int ID, TSoundWallIsolation& rec) {
  if (ID <= 0 || !Connected()) return false;
  SqlQuery row(
      db_,
      "select Name,Conditions,Weight,WallWidth,AirWidth,Kat0,Kat1,Kat2,Kat3,Kat4,Kat5,Kat6,Kat7,Kat8,"
      "KatAll,SourceID,SourceSubID from WallIsolation where WallIsolationID=?",
      {std::int64_t{ID}});
  if (!row.Next()) return false;
  CopyWallRow(row, rec, rec.Weight);
  return true;
}

std::string TSQLiteDM::GetSourceName(int SourceID) {
  if (SourceID <= 0 || !Connected()) return std::string();
  const auto lock = LockQueries();
  return FirstText(db_, "select Descr from Sources where SourceID=?", {std::int64_t{SourceID}});
}

std::string TSQLiteDM::GetSubSourceName(int SourceID, int SubSourceID) {
  if (SourceID <= 0 || SubSourceID <= 0 || !Connected()) return std::string();
  const auto lock = LockQueries();
  return FirstText(db_, "select SubLink from SubSources where SourceID=? and SubSourceID=?",
                   {std::int64_t{SourceID}, std::int64_t{SubSourceID}});
}

bool TSQLiteDM::ReadRealNameTable(TRealNameTable& rt) {
  if (!Connected()) return false;
  // Table and column names are the program's own (never user text): they are written in place.
  std::string columns = rt.NamesName;
  for (const std::string& field : rt.FieldNames) columns += "," + field;
  SqlQuery query(db_, "select " + columns + " from " + rt.SourceTableName);
  // Read whole before the table takes the rows: a row that fails leaves the table as it was.
  std::vector<TRealNameValue> rows;
  while (query.Next()) {
    TRealNameValue& row = rows.emplace_back();
    row.Name = query.AsText(0);
    row.Values.assign(rt.FieldNames.size(), 0.0);
    for (std::size_t k = 0; k < rt.FieldNames.size(); ++k)
      row.Values[k] = query.AsReal(static_cast<int>(k) + 1);
  }
  if (!rows.empty()) rt.Rows = std::move(rows);
  return true;
}
