// Checks of the reference database the build makes from data/hgbase.sql: the rows the program
// relies on are there, every citation leads to a literature row and a place of that row, and
// the tables keep the rules their look-ups assume.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/SqlDatabase.h"
#include "support/TestDatabase.h"

using platform::SqlDatabase;
using platform::SqlQuery;
using platform::SqlValue;

namespace {

// The test framework makes a new fixture for each test, so each one opens the built database anew.
class ShippedReferenceDatabase : public ::testing::Test {
 protected:
  void SetUp() override { db.Open(testsupport::BuiltReferenceDatabase()); }

  // Reads a single value as an integer. When the query gives no row, a default SqlValue is
  // converted instead of reading an empty optional.
  std::int64_t Count(const std::string& sql) {
    return platform::SqlValueToInteger(db.QueryValue(sql).value_or(SqlValue{}));
  }
  // Collects the first column in the order the query returns it, so checks by position need an
  // "order by" in the SQL.
  std::vector<std::int64_t> Column(const std::string& sql) {
    std::vector<std::int64_t> values;
    SqlQuery query(db, sql);
    while (query.Next()) values.push_back(query.AsInteger(0));
    return values;
  }

  SqlDatabase db;
};

TEST_F(ShippedReferenceDatabase, IsAtTheCurrentSchemaVersion) {
  auto version = db.QueryValue("select Value from DBParams where Name='DBVersion'");
  ASSERT_TRUE(version.has_value());
  // The version is compared as text and is tied to the shipped schema; raising it means changing
  // this value too.
  EXPECT_EQ(platform::SqlValueToText(*version), "3332");
}

// Protocols cite literature by its position in the list, which is its SourceID.
TEST_F(ShippedReferenceDatabase, LiteratureIsNumberedWithoutGaps) {
  std::vector<std::int64_t> ids =
      Column("select SourceID from Sources where AgregatTip=-1 and SourceID<>0 order by SourceID");
  // Stops the test when rows are missing, since the loop below would pass on an empty list.
  ASSERT_GE(ids.size(), 24u);
  for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(ids[i], static_cast<std::int64_t>(i) + 1);
  // Rows of other kinds share the table, so they must take numbers above the literature. With 24
  // literature rows, the numbers 1 to 24 are closed to them.
  EXPECT_EQ(
      Count("select count(*) from Sources where AgregatTip<>-1 and SourceID<=" + std::to_string(ids.size())),
      0);
}

TEST_F(ShippedReferenceDatabase, EveryCitationLeadsToItsSourceAndPlace) {
  struct Citing {
    const char* table;
    const char* source;
    const char* place;
  };
  // The column for the place is named SourceSubID in some tables and SubSourceID in others, so
  // each entry carries its own names.
  const std::vector<Citing> tables = {
      {"WallAbsorption", "SourceID", "SourceSubID"}, {"WallIsolation", "SourceID", "SourceSubID"},
      {"MicrofTips", "SourceID", "SubSourceID"},     {"DiagrammsList", "SourceID", "SubSourceID"},
      {"NKorrScale", "SourceID", "SourceSubID"},     {"RoadKorrScale", "SourceID", "SourceSubID"},
      {"SSList", "SourceID", "SubSourceID"},         {"VentList", "SourceID", "SubSourceID"},
      {"GlushitelList", "SourceID", "SubSourceID"},  {"SubSources", "SourceID", "SubSourceID"},
  };
  for (const Citing& t : tables) {
    SCOPED_TRACE(t.table);
    std::string from = std::string(" from ") + t.table + " t ";
    // Counts the rows whose source does not exist; 0 stands for no citation and is left out.
    EXPECT_EQ(Count("select count(*)" + from + "where t." + t.source +
                    "<>0 and not exists (select 1 from Sources s where s.SourceID=t." + t.source + ")"),
              0);
    // The place must exist and also belong to the cited source. A row with source 3 and place 5
    // passes because SubSources holds that very pair.
    EXPECT_EQ(Count("select count(*)" + from + "where t." + t.place +
                    "<>0 and not exists (select 1 from SubSources p where p.SubSourceID=t." + t.place +
                    " and p.SourceID=t." + t.source + ")"),
              0);
    // An empty table would pass both checks above without testing anything.
    EXPECT_GT(Count(std::string("select count(*) from ") + t.table), 0);
  }
}

// Rows the program names by key.
TEST_F(ShippedReferenceDatabase, HoldsTheRowsTheProgramNames) {
  // Each query is matched by position with a count in the list below, so a new query needs its
  // number at the same place there.
  const std::vector<std::string> presentQueries = {
      "select count(*) from WallAbsorption where WallAbsorptionID in (1, 4, 6, 10)",  // 4
      "select count(*) from WallIsolation where WallIsolationID in (1, 8, 45)",       // 3
      "select count(*) from SubSources where (SubSourceID, SourceID) in (values (1, 4), (4, 11), (5, 3), "
      "(13, 10), (14, 1))",
      "select count(*) from RoadKorrScale where RKorrID between 14 and 28",
      "select count(distinct DiagID) from Diagramms where DiagID in (1, 2)",
      "select count(*) from SSGroups where SSGroupID=4 and exists (select 1 from SSList where SSGroupID=4)",
      "select count(*) from SoundTips where used=1 and Tip in (0, 1, 7)",
  };
  // The counts are exact: the keys 14 to 28, both ends included, make 15 rows, so one lost key
  // shows.
  const std::vector<std::int64_t> expected = {4, 3, 5, 15, 2, 1, 3};
  for (std::size_t i = 0; i < presentQueries.size(); ++i) {
    SCOPED_TRACE(presentQueries[i]);
    EXPECT_EQ(Count(presentQueries[i]), expected[i]);
  }
  EXPECT_GE(Count("select count(*) from MicrofTips"), 9);
  // Looks at the highest key and not at the number of rows, so a key of at least 28 must exist.
  EXPECT_GT(Count("select max(IDFasadMaterials) from FasadMaterials"), 27);
  EXPECT_EQ(Column("select ACI from ACItoRGB order by ACI").size(), 256u);
  for (const char* tau : {"tau1", "tau2", "tau3", "tau4"})
    EXPECT_GT(Count(std::string("select count(*) from ") + tau), 0) << tau;
}

TEST_F(ShippedReferenceDatabase, PointKindsHaveWholeNightNormsOrNone) {
  // A kind without a night norm carries -1 in every night value.
  EXPECT_EQ(
      Count("select count(*) from MicrofTips where n_dBa=-1 and (n_dBaMax<>-1 or n31<>-1 or n8000<>-1)"), 0);
  // Kinds that do have a night norm need positive values in the first and last band, so -1 may not
  // appear there in part.
  EXPECT_EQ(Count("select count(*) from MicrofTips where n_dBa<>-1 and (n31<=0 or n8000<=0)"), 0);
  EXPECT_EQ(Count("select count(*) from MicrofTips where d_dBa<=0 or d31<=0 or d8000<=0 or d_dBaMax<d_dBa"),
            0);
  // At least one kind must be without a night norm, or the first check would have nothing to look
  // at.
  EXPECT_GT(Count("select count(*) from MicrofTips where n_dBa=-1"), 0);
}

TEST_F(ShippedReferenceDatabase, DiagramPointsRepeatTheirValueInEveryBand) {
  EXPECT_EQ(Count("select count(*) from Diagramms where Kat0<>Val or Kat1<>Val or Kat4<>Val or Kat8<>Val"),
            0);
}

// The scales chosen by the spectrum index cover it without gaps, and spreading a level La over
// the bands by a scale gives back La when A-weighted.
TEST_F(ShippedReferenceDatabase, SpectrumIndexScalesAreContiguousAndKeepTheALevel) {
  // The standard A-weighting in dB for the nine octave bands from 31.5 Hz to 8 kHz, in the same
  // order as Kat0 to Kat8.
  static constexpr double kAWeighting[9] = {-39.4, -26.2, -16.1, -8.6, -3.2, 0, 1.2, 1.0, -1.1};
  // Rows with Kmin not below Kmax are no ranges of the index and are left out. The order by Kmin
  // is what lets each row be compared with the one before.
  SqlQuery query(db,
                 "select Kmin, Kmax, Kat0, Kat1, Kat2, Kat3, Kat4, Kat5, Kat6, Kat7, Kat8 from NKorrScale "
                 "where Kmin<Kmax order by Kmin");
  // NaN marks that there is no previous row yet, so the first range is not compared with anything.
  double previousMax = NAN;
  int rows = 0;
  while (query.Next()) {
    ++rows;
    if (!std::isnan(previousMax)) EXPECT_DOUBLE_EQ(query.AsReal(0), previousMax);
    previousMax = query.AsReal(1);
    double energy = 0;
    for (int band = 0; band < 9; ++band) {
      double correction = query.AsReal(2 + band);
      // A correction of -999 or less means the band adds nothing to the sum.
      if (correction > -999) energy += std::pow(10.0, (correction + kAWeighting[band]) / 10);
    }
    // The weighted shares of the bands must add up to 1, which is 0 dB. Two bands at about -3 dB
    // after weighting give 0.5 + 0.5 and pass; the slack of 0.1 dB allows sums from about 0.98 to
    // 1.02.
    EXPECT_NEAR(10 * std::log10(energy), 0.0, 0.1) << "scale from K " << query.AsReal(0);
  }
  EXPECT_GE(rows, 3);
}

// The bracket look-ups of the duct elements need ordered, non-overlapping brackets per kind.
TEST_F(ShippedReferenceDatabase, DuctTableBracketsDoNotOverlap) {
  // The second entry is the column that separates the kinds. Tables with a single kind use the
  // constant 0, so that all their rows are compared with each other.
  const std::vector<std::pair<std::string, std::string>> tables = {{"VozduhovodTips", "CircleFlag"},
                                                                   {"PovorotTips", "PovorotTip"},
                                                                   {"OtragenieTips", "0"},
                                                                   {"OtragenieTips25", "0"},
                                                                   {"dL3Vals", "0"}};
  for (const auto& [table, kind] : tables) {
    SCOPED_TRACE(table);
    // Sorting by the position of the columns works for the constant 0 as well as for a real column
    // name.
    SqlQuery query(db, "select " + kind + ", minval, maxval from " + table + " order by 1, 2");
    std::int64_t previousKind = -1;
    double previousMax = -1;
    int rows = 0;
    while (query.Next()) {
      ++rows;
      EXPECT_LT(query.AsReal(1), query.AsReal(2));
      // Brackets of one kind may touch or leave a gap but not overlap: after 100 to 200 a start at
      // 200 passes and one at 150 fails. A new kind starts afresh.
      if (query.AsInteger(0) == previousKind) EXPECT_GE(query.AsReal(1), previousMax);
      previousKind = query.AsInteger(0);
      previousMax = query.AsReal(2);
    }
    EXPECT_GE(rows, 4);
  }
  EXPECT_EQ(Count("select count(distinct PovorotTip) from PovorotTips"), 5);
}

}  // namespace
