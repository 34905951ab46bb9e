/*
 * Moves the whole list of colour schemes between memory and two tables linked by ColorShemeID.
 * Loading builds the list in a local vector, with one query for the schemes and then one per
 * scheme for its colours. Saving empties both tables and inserts everything again inside one
 * transaction, so identifiers are given anew and may differ from those loaded.
 */
#include "platform/ColorShemeStore.h"

#include "platform/SqlDatabase.h"
#include "platform/UserInteraction.h"

namespace platform {

namespace {

std::vector<TColorSheme> ReadSchemes(SqlDatabase& db) {
  std::vector<TColorSheme> schemes;
  {
    // The block ends this query before the colour queries below begin on the same database.
    SqlQuery query(db,
                   "select ColorShemeID,ColorShemeName,ColorShemeStep,ColorShemeMinValue from NewColorSheme "
                   "order by ColorShemeID");
    while (query.Next()) {
      TColorSheme scheme;
      scheme.ColorShemeID = static_cast<int>(query.AsInteger(0));
      scheme.ColorShemeName = query.AsText(1);
      scheme.ColorShemeStep = query.AsReal(2);
      scheme.ColorShemeMinValue = query.AsReal(3);
      schemes.push_back(std::move(scheme));
    }
  }
  for (TColorSheme& scheme : schemes) {
    SqlQuery colours(db, "select Color from ColorShemeList where ColorShemeID=? order by ColorIndex",
                     {std::int64_t{scheme.ColorShemeID}});
    while (colours.Next()) scheme.ColorSheme.push_back(static_cast<TColor>(colours.AsInteger(0)));
  }
  return schemes;
}

}  // namespace

bool LoadColorShemas(SqlDatabase& db, std::vector<TColorSheme>& schemes, int& currentIndex) {
  schemes.clear();
  currentIndex = 0;
  try {
    schemes = ReadSchemes(db);
  } catch (const std::exception& e) {
    schemes.clear();
    ShowMessage(std::string("Не удалось прочитать цветовые схемы: ") + e.what());
    return false;
  }
  // An empty table gives false without a message, unlike a failed read.
  return !schemes.empty();
}

bool SaveColorShemas(SqlDatabase& db, const std::vector<TColorSheme>& schemes) {
  try {
    SqlTransaction transaction(db);
    db.Execute("delete from NewColorSheme");
    db.Execute("delete from ColorShemeList");
    std::int64_t id = -1;
    for (const TColorSheme& scheme : schemes) {
      if (scheme.Deleted) continue;
      // Deleted schemes take no number: with the second of three deleted, the others are stored as
      // 0 and 1, while their ColorShemeID in the array keeps its old value.
      ++id;
      db.Execute(
          "insert into NewColorSheme (ColorShemeID,ColorShemeName,ColorShemeStep,ColorShemeMinValue) "
          "values(?,?,?,?)",
          {id, scheme.ColorShemeName, scheme.ColorShemeStep, scheme.ColorShemeMinValue});
      for (std::size_t j = 0; j < scheme.ColorSheme.size(); ++j)
        db.Execute("insert into ColorShemeList (ColorShemeID,ColorIndex,Color) values(?,?,?)",
                   {id, static_cast<std::int64_t>(j), static_cast<std::int64_t>(scheme.ColorSheme[j])});
    }
    transaction.Commit();
  } catch (const std::exception&) {
    // The transaction rolled back: both tables hold what they held before.
    ShowMessage(kColorShemasNotSaved);
    return false;
  }
  return true;
}

}  // namespace platform
