// The trolleybus, vessel and open-metro flows by SP 276.1325800.2016: their levels at the
// reference distance, spread by their scales, and their protocol rows. The flows keep their
// bands at the reference distance (line equation 2).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "support/TransportFixture.h"

using testsupport::Bands;
using testsupport::BandTexts;
using testsupport::ExpectBands;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectRows;
using testsupport::ExpectSymbolAt;
using testsupport::kSP276FastVesselScale;
using testsupport::kSP276MetroScale;
using testsupport::kSP276TrolleybusScale;
using testsupport::kSP276VesselScale;
using testsupport::Spread;

namespace {

// Slack in dB for values that pass through logarithms or band sums. Values that are stored as
// given or compared between two equal runs use EXPECT_EQ instead.
constexpr double kTol = 1e-9;

// Each builder below writes a complete flow of one kind and returns it, so a test can overwrite a
// single field afterwards. The order matters: a field set before the builder call is lost if the
// builder sets it too.
class SP276Flows : public testsupport::TransportTest {
 protected:
  // Sets what the three kinds share: method, the two intensities and Ro. The builders for each
  // kind call it first and then add their own fields.
  TSoundObj& Kind(int RoadTip, double Na, double NaNight) {
    Flow(RoadTip);
    Road().MethodTip = kRoadMethodSP276;
    Road().Na = Na;
    Road().NaNight = NaNight;
    // 12 is neither of the reference distances 7.5 and 25, so a later check of Ro proves that the
    // branch replaced the entered value.
    Data().Ro = 12;  // whatever the user entered
    return *flow;
  }
  // Trolleybuses of that model at 50 km/h on 4 lanes.
  TSoundObj& Trolleybuses(int TrolleyTip, double Na, double NaNight = 0) {
    // With the default night intensity of 0 the night has no traffic, and tests use that to expect
    // an empty night level.
    Kind(kRoadTipTrolleybus, Na, NaNight);
    Road().TrolleyTip = TrolleyTip;
    Road().Va = 50;
    Road().RowsCount = 4;
    return *flow;
  }
  // Only the kind of ship and the intensities are given; no speed or lane count is set for
  // vessels.
  TSoundObj& Vessels(int ShipTip, double Na, double NaNight = 0) {
    Kind(kRoadTipVessels, Na, NaNight);
    Road().ShipTip = ShipTip;
    return *flow;
  }
  // Metro trains of 100 m at 40 km/h.
  TSoundObj& Metro(double Na, double NaNight = 0) {
    Kind(kRoadTipOpenMetro, Na, NaNight);
    Road().Va = 40;
    Road().MetroRailLen = 100;
    return *flow;
  }
};

// ---- Trolleybuses ----

TEST_F(SP276Flows, TrolleybusesOnFourLanes) {
  Trolleybuses(0, 25);
  const TDayNightVals lw = SP276Power();
  // Road().La keeps the table level without the lane correction: 59 here, while the bands below
  // are spread from 59 + 2 = 61.
  EXPECT_NEAR(Road().La, 59, kTol);
  EXPECT_NEAR(Road().Lmax, 72, kTol);
  EXPECT_NEAR(Road().LmaxNight, 0, kTol);  // no trolleybus at night
  // The lane correction 2 enters the bands and La (the closing takes La again from the bands).
  ExpectBands(lw.Day.Okt, Spread(61, kSP276TrolleybusScale));
  // The A level of the result is summed back from the bands, so it must agree with them and not
  // with Road().La.
  EXPECT_NEAR(lw.Day.La, testsupport::ALevel(lw.Day.Okt), kTol);
  // The first band has no scale value. It stays exactly 0 and is not the level plus some
  // correction; the protocol prints a dash for it.
  EXPECT_EQ(lw.Day.Okt[0], 0);
  // The maximum becomes a power level: 72 + 17.50 for the distance of 7.5 m + 10.99 for the full
  // solid angle = 100.49 dBA.
  EXPECT_NEAR(lw.Day.MaxLa, 72 + 20 * std::log10(7.5) + 10 * std::log10(kFullSpaceTeta), kTol);
  // The spectrum of the maximum takes a fixed 8 dB in place of the solid angle term: 72 + 17.50 +
  // 8 = 97.50, then spread over the bands.
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(72, kSP276TrolleybusScale, 20 * std::log10(7.5) + 8));
  EXPECT_TRUE(lw.Night.isempty);
  // SoundVals holds the levels at the reference distance, before the closing turns the maximum
  // into power: 72 here against 100.49 in the result.
  EXPECT_NEAR(Data().SoundVals.La, 61, kTol);
  EXPECT_NEAR(Data().SoundVals.MaxLa, 72, kTol);
  EXPECT_EQ(Data().Ro, 7.5);
  TDayNightVals atTrack;
  // Running the branch alone leaves out the closing, so the same flow now gives its maximum as 72
  // at 7.5 m.
  RunBranch(SP276TrolleybusEmission, atTrack);
  EXPECT_NEAR(atTrack.Day.La, 61, kTol);
  EXPECT_NEAR(atTrack.Day.MaxLa, 72, kTol);
}

TEST_F(SP276Flows, TheLaneCorrection) {
  // The pairs stand at the ends of each step: up to 2 lanes 3 dB, 3 and 4 lanes 2 dB, 5 and 6
  // lanes 1.5 dB, 7 to 10 lanes 1 dB, from 11 lanes nothing. An unset count of 0 is treated like
  // 2, and 255 is the largest value the byte can hold.
  const std::vector<std::pair<int, double>> cases = {{0, 3},   {2, 3}, {3, 2},  {4, 2},  {5, 1.5},
                                                     {6, 1.5}, {7, 1}, {10, 1}, {11, 0}, {255, 0}};
  for (const auto& [lanes, D] : cases) {
    SCOPED_TRACE(lanes);
    // The builder sets 4 lanes, so the count of the case has to be written after it, through the
    // returned flow.
    Trolleybuses(0, 25).InitialData.Road.RowsCount = static_cast<std::uint8_t>(lanes);
    TDayNightVals levels;
    RunBranch(SP276TrolleybusEmission, levels);
    // Road().La lacks the correction and the branch result includes it, so their difference is the
    // correction alone, for 4 lanes 61 - 59 = 2.
    EXPECT_NEAR(levels.Day.La - Road().La, D, kTol);
  }
}

TEST_F(SP276Flows, TheTrolleybusLevelByIntensityAndMaximumBySpeed) {
  struct Case {
    int TrolleyTip;
    double Na, Va;
    double La, Lmax;
  };
  // The equivalent level follows the intensity and the maximum follows the speed. The last rows of
  // model 1 show the ends: 70 and 100 km/h both give 79, 20 and 40 km/h both give 72, and 60 and
  // 100 vehicles an hour both give 65.
  const Case cases[] = {
      {0, 10, 40, 57, 70},  {0, 25, 50, 59, 72}, {0, 45, 65, 61.5, 75.5}, {0, 100, 80, 63, 77},
      {1, 10, 40, 59, 72},  {1, 25, 50, 61, 74}, {1, 45, 55, 63.5, 75.5}, {1, 60, 60, 65, 77},
      {1, 100, 65, 65, 78}, {1, 15, 70, 59, 79}, {1, 15, 100, 59, 79},    {1, 15, 20, 59, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.TrolleyTip) + " " + std::to_string(c.Na) + " " + std::to_string(c.Va));
    // The same intensity goes to day and night, so one row checks both periods. The speed replaces
    // the 50 km/h of the builder.
    Trolleybuses(c.TrolleyTip, c.Na, c.Na).InitialData.Road.Va = c.Va;
    TDayNightVals levels;
    RunBranch(SP276TrolleybusEmission, levels);
    // The flow has 4 lanes, yet the expected level has no 2 dB added, because Road().La is stored
    // without the lane correction.
    EXPECT_NEAR(Road().La, c.La, kTol);
    EXPECT_NEAR(Road().LaNight, c.La, kTol);
    EXPECT_NEAR(Road().Lmax, c.Lmax, kTol);
    EXPECT_NEAR(Road().LmaxNight, c.Lmax, kTol);
  }
}

TEST_F(SP276Flows, ATrolleybusModelOutsideTheTablesHasNoLevel) {
  // 2 and -1 lie directly beside the models 0 and 1. Traffic is given in both periods, so only the
  // model can be the cause of the empty levels.
  for (int model : {2, -1}) {
    SCOPED_TRACE(model);
    Trolleybuses(model, 25, 25);
    const TDayNightVals lw = SP276Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    EXPECT_EQ(Road().La, 0);
    EXPECT_EQ(Road().Lmax, 0);
  }
}

// ---- Vessels ----

TEST_F(SP276Flows, VesselsByTable620) {
  struct Case {
    int ShipTip;
    double Na;
    double La, Lmax;
    const TOktavArray* scale;
  };
  // Between two intensities the level is linear: for 7 an hour 58 + (7 - 6) / (8 - 6) * (59 - 58)
  // = 58.5. The dredger shows that the maximum may not lie below the equivalent level, so 82 is
  // raised to 85.
  const Case cases[] = {
      {0, 7, 58.5, 75, &kSP276VesselScale},      // between 6 (58) and 8 (59) an hour
      {0, 1, 53, 75, &kSP276VesselScale},        // below the first intensity
      {0, 40, 65, 75, &kSP276VesselScale},       // above the last
      {3, 7, 63.5, 82, &kSP276FastVesselScale},  // a fast vessel
      {10, 1, 85, 85, &kSP276VesselScale},       // a dredger louder than its maximum of 82
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.ShipTip) + " " + std::to_string(c.Na));
    Vessels(c.ShipTip, c.Na);
    TDayNightVals levels;
    RunBranch(SP276VesselEmission, levels);
    EXPECT_NEAR(Road().La, c.La, kTol);
    EXPECT_NEAR(Road().Lmax, c.Lmax, kTol);
    // No closing runs here, so the maximum in the result is still the level at 25 m and equals
    // Road().Lmax.
    EXPECT_NEAR(levels.Day.MaxLa, c.Lmax, kTol);
    ExpectBands(levels.Day.Okt, Spread(c.La, *c.scale));
    // The maximum uses the same scale as the equivalent level, and without the closing no power
    // term is added to it.
    ExpectBands(Data().MaxSpectr.Day.Okt, Spread(c.Lmax, *c.scale));
    EXPECT_EQ(levels.Day.Okt[0], 0);
    EXPECT_TRUE(levels.Night.isempty);
    EXPECT_EQ(Road().LmaxNight, 0);
    EXPECT_EQ(Data().Ro, 25);
  }
}

TEST_F(SP276Flows, AVesselKindOutsideTheTableHasNoLevel) {
  // Both periods have 10 vessels an hour, so the empty result can only come from the kind.
  for (int kind : {-1, 12}) {
    SCOPED_TRACE(kind);
    Vessels(kind, 10, 10);
    const TDayNightVals lw = SP276Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    EXPECT_EQ(Road().La, 0);
    EXPECT_EQ(Road().Lmax, 0);
  }
}

// ---- Open metro lines ----

TEST_F(SP276Flows, MetroTrainsAt25Metres) {
  // Half the day's traffic runs at night, which makes the expected difference between the periods
  // a plain 10 lg 2.
  Metro(10, 5);
  TDayNightVals levels;
  RunBranch(SP276MetroEmission, levels);
  // 10 lg 10 + 24.91 lg 40 + 10 lg 4 + 2 = 10 + 39.91 + 6.02 + 2 = 57.93, where 10 lg 4 belongs to
  // trains of 100 m.
  EXPECT_NEAR(Road().La, 57.93, 0.005);
  EXPECT_NEAR(Road().Lmax, 70.23, 0.005);
  EXPECT_NEAR(Road().LaNight, Road().La - 10 * std::log10(2.0), kTol);
  // The maximum belongs to a single train and does not depend on the intensity, so day and night
  // must match exactly as long as trains run in both.
  EXPECT_EQ(Road().LmaxNight, Road().Lmax);
  ExpectBands(levels.Day.Okt, Spread(Road().La, kSP276MetroScale));
  ExpectBands(Data().MaxSpectr.Night.Okt, Spread(Road().Lmax, kSP276MetroScale));
  EXPECT_EQ(levels.Day.Okt[0], 0);
  EXPECT_EQ(Data().Ro, 25);
}

TEST_F(SP276Flows, MetroTrainsWithoutSpeedLengthOrTrafficHaveNoLevel) {
  struct Case {
    double Na, Va, length;
  };
  // Each case spoils one factor and keeps the others valid. A logarithm of zero or of a negative
  // speed would give an infinity or NaN, so the branch has to answer with zeros and an empty
  // level.
  for (const Case& c : {Case{10, 0, 100}, Case{10, 40, 0}, Case{0, 40, 100}, Case{10, -5, 100}}) {
    SCOPED_TRACE(std::to_string(c.Na) + " " + std::to_string(c.Va) + " " + std::to_string(c.length));
    Metro(c.Na, c.Na);
    // Metro() writes 40 km/h and 100 m itself, so the values of the case must come after it.
    Road().Va = c.Va;
    Road().MetroRailLen = c.length;
    const TDayNightVals lw = SP276Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    for (double v : {Road().La, Road().LaNight, Road().Lmax, Road().LmaxNight}) EXPECT_EQ(v, 0);
  }
}

// ---- All kinds ----

TEST_F(SP276Flows, TheProtocolChangesNoValueAndAnErrorInItEndsTheBranchAndReachesTheCaller) {
  struct Case {
    const char* what;
    void (*branch)(TTransportRun&);
    int RoadTip;
    // Tells whether Ro was set before or after the rows that fail: vessels and metro already have
    // their 25, while trams and trolleybuses still show the entered 12.
    double RoAfterError;
  };
  const Case cases[] = {
      {"trams", SP276TramEmission, kRoadTipTram, 12},
      {"trolleybuses", SP276TrolleybusEmission, kRoadTipTrolleybus, 12},
      {"vessels", SP276VesselEmission, kRoadTipVessels, 25},
      {"metro", SP276MetroEmission, kRoadTipOpenMetro, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Speed and train length come from the metro builder; the lines below change the kind and add
    // the tram surface and the ship kind, so one setup serves the four branches.
    Metro(20, 10);
    Road().RoadTip = c.RoadTip;
    Road().TramSurfaceTip = 1;
    Road().ShipTip = 2;
    // Equation 1 makes the closing convert the bands, so the comparison with and without protocol
    // covers that step too.
    flow->LineLwEquation = 1;
    ExcelProtocolOn = false;
    // Later passes of the loop start with rows left from the pass before, hence a comparison with
    // the earlier row and not with 0.
    const int rowsBefore = CurRow();
    const TDayNightVals quiet = SP276Power();
    EXPECT_EQ(CurRow(), rowsBefore);
    EXPECT_EQ(quiet.Day.Okt[0], 0);
    EXPECT_FALSE(quiet.Night.isempty);
    StartProtocol(false);
    const TDayNightVals written = SP276Power();
    // Exact equality is intended: writing rows must not change a single bit of the computed bands.
    EXPECT_EQ(Bands(written.Day.Okt), Bands(quiet.Day.Okt));
    EXPECT_EQ(Bands(written.Night.Okt), Bands(quiet.Night.Okt));
    EXPECT_EQ(written.Day.MaxLa, quiet.Day.MaxLa);
    // Three header rows and two closing rows make 5, so a higher row proves that the branch wrote
    // rows of its own.
    EXPECT_GT(CurRow(), 5);

    // A protocol that fails after the header rows: the levels at the reference distance.
    Data().Ro = 12;
    TDayNightVals atDistance;
    RunBranch(c.branch, atDistance);
    const double Ro = Data().Ro;
    // Ro is reset because the complete run above has changed it; otherwise its value could pass
    // for one set by the failing run.
    Data().Ro = 12;
    // Without a current sheet the next write raises EExcelReportError, which stands for a protocol
    // that breaks off in the middle.
    world.ExcelReport->CurSheet = nullptr;
    TDayNightVals ended;
    EXPECT_THROW(RunBranch(c.branch, ended, world.ExcelReport.get()), EExcelReportError);
    // The bands must already be in the output when the error leaves the branch, and they must
    // equal those of the complete run.
    EXPECT_EQ(Bands(ended.Day.Okt), Bands(atDistance.Day.Okt));
    EXPECT_EQ(Data().Ro, c.RoAfterError);
    // Confirms that a complete run does replace the 12. Only then does a 12 after the error mean
    // that the assignment was not reached.
    EXPECT_NE(Ro, 12);
  }
}

// ---- Rows ----

TEST_F(SP276Flows, ProtocolRowsOfEachKind) {
  // Column spans of the merged cells in a row: the day value in 5-6, the night value in 7-8.
  // Column 4 stays single and carries the source reference.
  const std::string pair = "1-3 5-6 7-8 9-15";
  const std::string single = "1-3 5-15";
  struct Case {
    const char* what;
    int RoadTip;
    std::vector<testsupport::TExpectedRow> rows;
    std::vector<std::pair<int, std::string>> values;  // row (from 4) and its cell-5 text
    std::string dayLevel;                             // the day's La at the reference distance
    std::string scaleSymbol;
    std::vector<std::string> scale;
  };
  // The day levels follow from 25 an hour: trolleybuses 59 + 2 for 4 lanes = 61, vessels 64 from
  // the table, metro 13.98 + 42.32 + 6.02 + 2 = 64.32, printed as 64.3.
  const std::vector<Case> cases = {
      {"trolleybuses",
       kRoadTipTrolleybus,
       {{"Интенсивность движения N, ед./ч", pair, 0, "исходные данные"},
        {"Скорость движения троллейбусов, км/ч", single, 0, "исходные данные"},
        {"Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", pair, 0, "табл. 6.9 [19]"},
        {"Коррекция на число полос движения транспорта, дБА", single, 0, "табл. 6.10 [19]"},
        {"Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", pair, 0, "табл. 6.11 [19]"},
        {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 6.12 [19]"},
        {"Октавные уровни звукового давления от троллейбусов на расстоянии 7.5 м днём: L, дБ", "1-3", 40,
         "Lтрп+Dкорр_трол."},
        {"Октавные уровни звукового давления от троллейбусов на расстоянии 7.5 м ночью: L, дБ", "1-3", 40,
         "Lтрп+Dкорр_трол."}},
       {{4, "днём = 25"}, {5, "50.0"}, {6, "днём - 59.0"}, {7, "2.0"}, {8, "днём = 72.0"}},
       "61.0",
       "Dкорр_трол.",
       {"—", "8.4", "2.0", "-1.0", "-3.8", "-3.7", "-7.4", "-12.3", "-20.3"}},
      {"vessels",
       kRoadTipVessels,
       {{"Интенсивность движения N, ед./ч", pair, 0, "исходные данные"},
        {"Эквивалентный уровень шума на расстоянии 25 м: Lтрп, дБА", pair, 0, "табл. 6.20 [19]"},
        {"Максимальный уровень шума на расстоянии 25 м: Lтрп_макс, дБА", pair, 0, "табл. 6.20 [19]"},
        {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 6.21 [19]"},
        {"Октавные уровни звукового давления от судов на расстоянии 25 м днём: L, дБ", "1-3", 40,
         "Lтрп+Dкорр_суд."},
        {"Октавные уровни звукового давления от судов на расстоянии 25 м ночью: L, дБ", "1-3", 40,
         "Lтрп+Dкорр_суд."}},
       {{4, "днём = 25"}, {5, "днём - 64.0"}, {6, "днём = 75.0"}},
       "64.0",
       "Dкорр_суд.",
       {"—", "-10.0", "-8.0", "-7.0", "-10.0", "-4.0", "-5.0", "-14.0", "-23.0"}},
      {"metro",
       kRoadTipOpenMetro,
       {{"Интенсивность движения N, пар/ч", pair, 0, "исходные данные"},
        {"Скорость состава, км/ч", single, 16, "исходные данные"},
        {"Длина состава, м", single, 16, "исходные данные"},
        {"Эквивалентный уровень шума на расстоянии 25 м: Lтрп, дБА", pair, 0, "ф-ла (3.60) [20]"},
        {"Максимальный уровень шума на расстоянии 25 м: Lтрп_макс, дБА", pair, 0, "ф-ла (3.64) [20]"},
        {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 6.19 [19]"},
        {"Октавные уровни звукового давления потока метропоездов на расстоянии 25 м днём: L, дБ", "1-3", 40,
         "Lтрп+Dкорр_метро"},
        {"Октавные уровни звукового давления потока метропоездов на расстоянии 25 м ночью: L, дБ", "1-3", 40,
         "Lтрп+Dкорр_метро"}},
       {{4, "днём = 25"}, {5, "50"}, {6, "100"}},
       FormatFloat("0.0", 10 * std::log10(25.0) + 24.91 * std::log10(50.0) + 10 * std::log10(4.0) + 2),
       "Dкорр_метро",
       {"—", "-14.3", "-14.7", "-17.5", "-4.2", "-3.5", "-6.2", "-12.4", "-23.4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Kind(c.RoadTip, 25, 0);
    Road().Va = 50;
    Road().RowsCount = 4;
    Road().MetroRailLen = 100;
    platform::Worksheet& sheet = StartProtocol(false);
    const TDayNightVals lw = SP276Power();
    const int rows = static_cast<int>(c.rows.size());
    // Three header rows, the rows of the kind and two closing rows: for trolleybuses 3 + 8 + 2 =
    // 13. It must hold before fixed row numbers are read, hence ASSERT.
    ASSERT_EQ(CurRow(), 3 + rows + 2);
    ExpectRows(sheet, 4, c.rows);
    for (const auto& [row, text] : c.values) EXPECT_EQ(sheet.Text(row, 5), text) << row;
    EXPECT_EQ(sheet.Text(4, 7), "ночью = 0");
    // The last three rows of a kind are the scale, the day and the night, so the scale is at 3 +
    // rows - 2, for trolleybuses row 9.
    const int scaleRow = 3 + rows - 2;
    EXPECT_EQ(sheet.Text(scaleRow, 3), c.scaleSymbol);
    ExpectSymbolAt(sheet, scaleRow, 3, 1, "D");
    EXPECT_EQ(BandTexts(sheet, scaleRow), c.scale);
    EXPECT_EQ(sheet.Format(scaleRow, 5).Font.Size, 8);
    // Positions count from 1: in "Lтрп+Dкорр" the D that is shown as a Greek delta is the sixth
    // character.
    ExpectSymbolAt(sheet, scaleRow + 1, 4, 6, "D");
    // The day's octave levels at the reference distance; the night without flow has no level.
    EXPECT_EQ(sheet.Text(scaleRow + 1, 5), "—");
    // Columns 5 to 13 hold the nine bands, column 14 the A level and column 15 the maximum.
    EXPECT_EQ(sheet.Text(scaleRow + 1, 14), c.dayLevel);
    EXPECT_FALSE(lw.Day.isempty);
    EXPECT_EQ(BandTexts(sheet, scaleRow + 2), std::vector<std::string>(9, "—"));
    EXPECT_EQ(sheet.Text(scaleRow + 2, 14), "—");
    ExpectGreekStandInsOnly(sheet);
  }
}

TEST_F(SP276Flows, TheTrolleybusRowsShowTheLevelWithoutAndTheOctavesWithTheLaneCorrection) {
  Trolleybuses(0, 25);
  platform::Worksheet& sheet = StartProtocol(false);
  SP276Power();
  EXPECT_EQ(sheet.Text(6, 5), "днём - 59.0");
  EXPECT_EQ(sheet.Text(10, 14), "61.0");
  // The lane correction raises the equivalent level from 59 to 61 but leaves the maximum at 72.
  EXPECT_EQ(sheet.Text(10, 15), "72.0");
}

TEST_F(SP276Flows, AFastVesselShowsItsOwnScale) {
  Vessels(5, 10);
  platform::Worksheet& sheet = StartProtocol(false);
  SP276Power();
  EXPECT_EQ(sheet.Text(7, 3), "Dкорр_ск.суд.");
  EXPECT_EQ(sheet.Text(7, 4), "табл. 6.21 [19]");
  EXPECT_EQ(BandTexts(sheet, 7), (std::vector<std::string>{"—", "-12.0", "-9.0", "-6.0", "-6.0", "-2.0",
                                                           "-11.0", "-22.0", "-34.0"}));
  // The formula cell keeps the general vessel symbol even for a fast vessel; only the scale row
  // names the fast scale.
  EXPECT_EQ(sheet.Text(8, 4), "Lтрп+Dкорр_суд.");
}

}  // namespace
