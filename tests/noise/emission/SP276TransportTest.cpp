// Transport flows by SP 276.1325800.2016: the frame (entry, header rows, the branch of each kind,
// the closing into power per metre and the power of the maximum sound, the last step) and the
// motor road from the daily intensity (formula (2)) or the hourly ones (formula (7)), with its
// protocol rows.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "support/TransportFixture.h"

using testsupport::ALevel;
using testsupport::Bands;
using testsupport::BandTexts;
using testsupport::ExpectBands;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectRows;
using testsupport::ExpectSubscriptRun;
using testsupport::ExpectSymbolAt;
using testsupport::kSP276RoadScale;
using testsupport::Spread;

namespace {

constexpr double kTol = 1e-9;
// Turns a maximum level at 7.5 m into power by Lmax + 20 lg Ro + 8: 17.50 + 8 = 25.50 dB in each
// band that has a scale value.
const double kMaxPowerTerm = 20 * std::log10(7.5) + 8;

// Every test starts from the same motorway and states only what differs. The two helpers read the
// fields at the moment of the call, so use them after the test has set its inputs.
class SP276Road : public testsupport::TransportTest {
 protected:
  // Builds the default motorway and does not call the SetUp of the base, so preparation added
  // there would not run for these tests.
  void SetUp() override { Motorway(); }
  // 10 000 vehicles a day at 60 km/h with 10 % lorries on asphalt concrete, along a line of that
  // length.
  TSoundObj& Motorway(double length = 100) {
    Flow(kRoadTipMotorway, length);
    Road().MethodTip = kRoadMethodSP276;
    Road().NaSut = 10000;
    Road().Va = 60;
    Road().TrackPercent = 10;
    Road().SurfaceTip = 1;
    Road().RazdWidth = 0;
    // An entered distance other than the 7.5 and 25 m of the branches, so that a replaced Ro can
    // be told from an untouched one.
    Data().Ro = 12;
    return *flow;
  }
  // The corrections of formula (1) that both variants take.
  double SiteTerms() {
    // Surface and median terms come from the road's own functions. The tests therefore check that
    // these terms enter the sum, not how large they are.
    return Road().FindODMdSurface() + Road().FindODMdRazdWidth() + Road().DeltaCrossroads;
  }
  // Formula (7) of N vehicles an hour, all its terms.
  double HourlyLevel(double N) {
    // For 500 vehicles, 60 km/h and 10 % lorries: 25.67 + 22.48 + 8.31 + 11.39 = 67.84 before the
    // site terms. The + 1 keeps the logarithm defined for a flow without lorries.
    return 9.51 * std::log10(N) + 12.64 * std::log10(Road().Va) + 7.98 * std::log10(Road().TrackPercent + 1) +
           11.39 + SiteTerms();
  }
};

// ---- Formula (2): the daily intensity ----

TEST_F(SP276Road, TheDesignHoursComeFromTheDailyIntensity) {
  // A value other than zero, so that a lost crossroads term would show in both levels.
  Road().DeltaCrossroads = 1.5;
  const TDayNightVals lw = SP276Power();
  // From 10 000 vehicles a day come 760 an hour by day and 390 by night, that is 7.6 % and 3.9 %.
  EXPECT_NEAR(Road().Na, 760, kTol);
  EXPECT_NEAR(Road().NaNight, 390, kTol);
  // Day and night take the same corrections, so they differ only by the intensity, 8.8 lg(760 /
  // 390) = 2.55 dB.
  const double corrections = Road().FindDTrack() + Road().FindDVa() + SiteTerms();
  EXPECT_NEAR(Road().La, 8.8 * std::log10(760.0) + 50 + corrections, kTol);
  EXPECT_NEAR(Road().LaNight, 8.8 * std::log10(390.0) + 50 + corrections, kTol);
  // The speed enters relative to 50 km/h: 60 / 50 = 1.2 gives 2.53 + 80 = 82.53. The intensity has
  // no part in it, so the night maximum is the same.
  EXPECT_NEAR(Road().Lmax, 32 * std::log10(1.2) + 80, kTol);
  EXPECT_EQ(Road().LmaxNight, Road().Lmax);
  EXPECT_EQ(Road().EffectiveLmax, Road().Lmax);
  EXPECT_EQ(Data().Ro, 7.5);
  // The bands stay at 7.5 m (line equation 2); the maximum spectrum becomes power.
  ExpectBands(lw.Day.Okt, Spread(Road().La, kSP276RoadScale));
  // Under line equation 2 the night bands, like those of the day, are the level at 7.5 m plus the
  // scale, with no distance term.
  ExpectBands(lw.Night.Okt, Spread(Road().LaNight, kSP276RoadScale));
  EXPECT_EQ(lw.Day.Okt[0], 0);
  // The maximum gets its power term under each line equation, even under 2, where the equivalent
  // bands stay unconverted.
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(Road().Lmax, kSP276RoadScale, kMaxPowerTerm));
  ExpectBands(Data().MaxSpectr.Night.Okt, Spread(Road().Lmax, kSP276RoadScale, kMaxPowerTerm));
  EXPECT_TRUE(Data().isMaxFromNearestPoint);
}

TEST_F(SP276Road, TheMaximumOfFormula6) {
  struct Case {
    double Va, TrackPercent, Lmax;
  };
  // Without lorries the base is 74, with 5 % it is already the same 80 as with 10 %. Doubling the
  // speed to 100 km/h adds 32 lg 2 = 9.63 dB.
  for (const Case& c : {Case{50, 0, 74}, Case{50, 5, 80}, Case{100, 10, 32 * std::log10(2.0) + 80}}) {
    SCOPED_TRACE(c.Va);
    Road().Va = c.Va;
    Road().TrackPercent = c.TrackPercent;
    SP276Power();
    EXPECT_NEAR(Road().Lmax, c.Lmax, kTol);
    EXPECT_NEAR(Road().LmaxNight, c.Lmax, kTol);
  }
}

TEST_F(SP276Road, NoSpeedOrNoDailyTrafficGivesNoLevelWhileTheStoredMaximaStay) {
  // One input is missing at a time: first the speed, then the daily traffic.
  for (const auto& [NaSut, Va] : {std::pair{10000.0, 0.0}, std::pair{0.0, 60.0}}) {
    SCOPED_TRACE(NaSut);
    Road().NaSut = NaSut;
    Road().Va = Va;
    // Recognisable old values: the maxima must survive the run, while the 50 stored as the
    // equivalent levels must be cleared to 0.
    Road().Lmax = 77;
    Road().LmaxNight = 66;
    Road().La = Road().LaNight = 50;
    platform::Worksheet& sheet = StartProtocol(false);
    const TDayNightVals lw = SP276Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    EXPECT_EQ(Road().La, 0);
    EXPECT_EQ(Road().LaNight, 0);
    EXPECT_EQ(Road().Lmax, 77);
    EXPECT_EQ(Road().LmaxNight, 66);
    // Although the stored maxima stay, no spectrum may be built from them; both arrays must be all
    // zero.
    EXPECT_EQ(Bands(Data().MaxSpectr.Day.Okt), Bands(TOktavArray{}));
    EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(TOktavArray{}));
    // Every row is still written, the standard level from the design hours.
    EXPECT_EQ(CurRow(), 3 + 18 + 2);
    // Without speed the row still shows 8.8 lg 760 + 50 = 75.4, since the design hours need only
    // the daily intensity. Without daily traffic there is no logarithm to take and the row shows
    // 0.
    EXPECT_EQ(sheet.Text(10, 5), NaSut > 0 ? "Днём: 75.4" : "Днём: 0");
    // The row prints the stored maximum of 77, which this run did not compute.
    EXPECT_EQ(sheet.Text(18, 5), "Днём - 77.0");
  }
}

// ---- Formula (7): the hourly intensities ----

TEST_F(SP276Road, TheHourlyFormulaTakesTheIntensitiesAsGiven) {
  // Switches from formula (2) to formula (7). The daily 10 000 of the fixture stays set, so the
  // checks below can show that it is ignored.
  Road().useTEOFormula = true;
  Road().Na = 500;
  Road().NaNight = 0;
  // Median and crossroads terms are set so that the total differs from the standard level in the
  // row, which leaves them out.
  Road().RazdWidth = 5;
  Road().DeltaCrossroads = 2;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = SP276Power();
  EXPECT_EQ(Road().Na, 500);  // not from the daily intensity
  EXPECT_EQ(Road().NaNight, 0);
  // Neither the lorry nor the speed correction enters formula (7).
  EXPECT_NEAR(Road().La, HourlyLevel(500), kTol);
  EXPECT_NEAR(Road().Lmax, 32 * std::log10(1.2) + 80, kTol);
  ExpectBands(lw.Day.Okt, Spread(Road().La, kSP276RoadScale));
  // No vehicles at night means an empty level with zero maxima, although the speed alone would
  // give a maximum.
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Road().LaNight, 0);
  EXPECT_EQ(Road().LmaxNight, 0);
  EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(TOktavArray{}));
  // The row shows formula (7) before the site terms, 67.84 printed as 67.8; the crossroads 2 dB
  // and the median term are not in it.
  EXPECT_EQ(sheet.Text(10, 5),
            "Днём: " + FormatFloat("0.#", 9.51 * std::log10(500.0) + 12.64 * std::log10(60.0) +
                                              7.98 * std::log10(11.0) + 11.39));
  EXPECT_EQ(sheet.Text(10, 8), "Ночью: 0");
}

TEST_F(SP276Road, TheHourlyFormulaWithoutSpeedGivesNoLevel) {
  Road().useTEOFormula = true;
  // Both periods have traffic, so the missing speed is the only reason for the empty levels and
  // the zeros in the row.
  Road().Na = 500;
  Road().NaNight = 100;
  Road().Va = 0;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = SP276Power();
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  for (double v : {Road().La, Road().LaNight, Road().Lmax, Road().LmaxNight}) EXPECT_EQ(v, 0);
  EXPECT_EQ(sheet.Text(10, 5), "Днём: 0");
  EXPECT_EQ(sheet.Text(10, 8), "Ночью: 0");
}

// ---- The closing ----

TEST_F(SP276Road, TheLineEquationsMakePowerPerMetre) {
  struct Case {
    int equation;
    double length;
    // What the closing adds to each band with a scale value to get from the level at Ro to power
    // per metre.
    double term;
  };
  const double lgRo = 10 * std::log10(7.5);
  for (const Case& c : {Case{1, 100, lgRo + 3}, Case{0, 1e7, lgRo + 8 - 10 * std::log10(std::numbers::pi)},
                        Case{2, 100, 0}}) {
    SCOPED_TRACE(c.equation);
    // The motorway is built anew for each case, because the length is given at that point; the
    // equation is set on the returned flow.
    Motorway(c.length).LineLwEquation = c.equation;
    const TDayNightVals lw = SP276Power();
    ExpectBands(lw.Day.Okt, Spread(Road().La, kSP276RoadScale, c.term), 1e-5);
    EXPECT_NEAR(lw.Day.La, ALevel(lw.Day.Okt), kTol);
    // The maximum is converted as a point source over the full solid angle, so it is the same
    // under the three equations.
    EXPECT_NEAR(lw.Day.MaxLa, Road().Lmax + 20 * std::log10(7.5) + 10 * std::log10(kFullSpaceTeta), kTol);
    // The difference is taken after the conversion, so it shrinks when the line equation raises
    // the equivalent level.
    EXPECT_NEAR(Road().MaxDelta, lw.Day.MaxLa - lw.Day.La, kTol);
    ExpectBands(Data().MaxSpectr.Day.Okt, Spread(Road().Lmax, kSP276RoadScale, kMaxPowerTerm));
  }
  // A line much longer than Ro nearly as the infinite line.
  EXPECT_NEAR(lgRo + 8 - 10 * std::log10(std::numbers::pi), lgRo + 3, 0.04);
  EXPECT_NEAR(lgRo + 3, 11.75, 0.005);
  // Fixes the solid angle term used in the expected maxima: 10 lg(4 pi) = 10.99.
  EXPECT_NEAR(10 * std::log10(kFullSpaceTeta), 10.99, 0.005);
}

TEST_F(SP276Road, AConvertedLevelAboveTheMaximumLiftsIt) {
  // Equation 1 raises the equivalent level by 11.75 dB, which helps it to pass the maximum.
  flow->LineLwEquation = 1;
  Data().Teta = 0.1;  // the maximum gets 20 lg 7.5 - 10 dB
  Road().Va = 50;
  Road().TrackPercent = 0;  // maximum 74
  // 76 000 vehicles an hour by day give 8.8 lg 76000 + 50 = 92.95 before the corrections, and
  // about 104.7 after the conversion. The maximum reaches only 74 + 7.5 = 81.5 and has to be
  // lifted.
  Road().NaSut = 1e6;
  const TDayNightVals lw = SP276Power();
  EXPECT_NEAR(lw.Day.MaxLa, lw.Day.La, kTol);
  // After the lift both levels are equal, so the difference is exactly 0 and not negative.
  EXPECT_EQ(Road().MaxDelta, 0);
  EXPECT_EQ(Road().MaxDeltaNight, 0);
}

TEST_F(SP276Road, ADayOnlySourceLosesItsNightAfterTheRows) {
  Data().TimeTip = 1;
  // A non-constant source gets two more closing rows for the maximum sound, hence four closing
  // rows and not two.
  Data().isPulse = true;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = SP276Power();
  EXPECT_FALSE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(TOktavArray{}));
  // The closing rows, written before, show the night.
  ASSERT_EQ(CurRow(), 3 + 18 + 4);
  // The closing rows run from 22 to 25: day power, day maximum, night power, night maximum.
  EXPECT_EQ(sheet.Text(24, 1), "Октавные уровни удельной (на 1 м) звуковой мощности источника ночью: Lw, дБ");
  // Column 5 is the first band, so column 9 is the fifth, whose scale value is -3.8. The line
  // equation adds nothing here.
  EXPECT_EQ(sheet.Text(24, 9), FormatFloat("0.0", Road().LaNight - 3.8));
  // 82.53 - 3.8 + 25.50 = 104.2, the same band of the night maximum with its power term.
  EXPECT_EQ(sheet.Text(25, 9), FormatFloat("0.0", Road().Lmax - 3.8 + kMaxPowerTerm));
}

TEST_F(SP276Road, EachKindGoesToItsBranch) {
  struct Case {
    int RoadTip;
    const char* kind;
    bool levels;
    double Ro;
  };
  // Kinds that are not listed, such as 9 and -1, are computed as a motor road with an empty name.
  // The railway and the single source get no level here and leave the entered Ro of 12 as it is.
  const Case cases[] = {
      {kRoadTipMotorway, "автодорога", true, 7.5},
      {9, "", true, 7.5},  // computed as a motor road, no kind name
      {-1, "", true, 7.5},
      {kRoadTipTram, "трамвайные пути", true, 7.5},
      {kRoadTipTrolleybus, "поток троллейбусов", true, 7.5},
      {kRoadTipVessels, "поток водных судов", true, 25},
      {kRoadTipOpenMetro, "поток метропоездов на открытых линиях метрополитена", true, 25},
      {kRoadTipRailway, "железная дорога", false, 12},
      {kRoadTipSingleSource, "проезд малой интенсивности", false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.RoadTip);
    Road().RoadTip = c.RoadTip;
    // The hourly values feed the tram, trolleybus, vessel and metro branches. The motor road
    // replaces them with its design hours from the daily intensity.
    Road().Na = Road().NaNight = 20;
    Road().TramSurfaceTip = 1;
    Road().MetroRailLen = 100;
    // Maxima are stored beforehand so that the kinds without a branch can show that no spectrum is
    // made from old values.
    Road().Lmax = Road().LmaxNight = 70;
    Data().Ro = 12;
    platform::Worksheet& sheet = StartProtocol(false);
    const TDayNightVals lw = SP276Power();
    EXPECT_EQ(!lw.Day.isempty, c.levels);
    EXPECT_EQ(!lw.Night.isempty, c.levels);
    EXPECT_EQ(Data().Ro, c.Ro);
    EXPECT_EQ(sheet.Text(1, 5), c.kind);
    if (!c.levels) {
      EXPECT_EQ(Bands(Data().MaxSpectr.Day.Okt), Bands(TOktavArray{}));
      EXPECT_EQ(CurRow(), 3 + 2);  // the header and the closing rows only
    }
    // A logarithm of zero would leave an infinity or NaN in a band; this catches it for each kind.
    for (double band : lw.Day.Okt) EXPECT_TRUE(std::isfinite(band));
  }
}

TEST_F(SP276Road, TheProtocolChangesNoValue) {
  // Equation 0 takes the length of the line into account, so the compared values include the
  // conversion with the most inputs.
  flow->LineLwEquation = 0;
  const TDayNightVals quiet = SP276Power();
  StartProtocol(false);
  const TDayNightVals written = SP276Power();
  // The two runs must agree exactly, without a tolerance, because the rows only report the values.
  EXPECT_EQ(Bands(written.Day.Okt), Bands(quiet.Day.Okt));
  EXPECT_EQ(Bands(written.Night.Okt), Bands(quiet.Night.Okt));
  EXPECT_EQ(written.Day.MaxLa, quiet.Day.MaxLa);
  EXPECT_GT(CurRow(), 0);
}

// ---- Rows ----

TEST_F(SP276Road, ProtocolRowsOfTheDailyIntensity) {
  Road().DeltaCrossroads = 1.3;
  Road().RazdWidth = 3;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = SP276Power();
  ASSERT_EQ(CurRow(), 3 + 18 + 2);
  const std::string single = "1-3 5-15";
  // Day value in columns 5-7 and night value in 8-10, a wider split than for the intensity rows of
  // the hourly variant.
  const std::string pair = "1-3 5-7 8-10 11-15";
  // Twenty rows from row 4 to row 23: the 18 of the motor road and the two closing ones.
  ExpectRows(
      sheet, 4,
      {{"Вид дорожного покрытия", single, 16, "исходные данные"},
       {"Суточная интенсивность движения автотранспорта Nсут, авт./сутки", single, 16, "исходные данные"},
       {"Скорость потока, км/ч", single, 16, "исходные данные"},
       {"% грузового транспорта в потоке", single, 16, "исходные данные"},
       {"Расчетная интенсивность движения в дневное время Nд, авт./час", single, 16, "ф-ла (3) [19]"},
       {"Расчетная интенсивность движения в ночное время Nн, авт./час", single, 16, "ф-ла (4) [19]"},
       {"Расчетный эквивалентный уровень звука на расстоянии 7.5 м для стандартных условий LАтрп7.5, дБА ",
        pair, 40, "ф-ла (2) [19]"},
       {"Поправка на долю грузового транспорта в потоке DLAгруз, дБА", single, 16, "Табл. 6.2 [19]"},
       {"Поправка на отличие фактической скорости потока DLAск, дБА", single, 16, "Табл. 6.3 [19]"},
       {"Поправка на вид дорожного покрытия DLАпок, дБА", single, 16, "Табл. 6.5 [19]"},
       {"Поправка на ширину разделительной полосы DLАрп, дБА", single, 16, "Табл. 6.6 [19]"},
       {"Поправка на пересечение дорог, дБА", single, 16, "исходные данные"},
       {"* поправка на продольный уклон дорожного полотна учитывается непосредственно при расчёте каждого из "
        "точечных эквивалентных источников",
        "1-15", 16, ""},
       {"Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", pair, 0, "ф-ла (1) [19]"},
       {"Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", pair, 0, "ф-ла (6) [19]"},
       {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 6.8 [19]"},
       {"Октавные уровни звукового давления на расстоянии 7.5 м днём: L, дБ", "1-3", 40, "Lтрп+Dкорр_авт."},
       {"Октавные уровни звукового давления на расстоянии 7.5 м ночью: L, дБ", "1-3", 40, "Lтрп+Dкорр_авт."},
       {"Октавные уровни удельной (на 1 м) звуковой мощности источника днём: Lw, дБ", "1-2", 40, ""},
       {"Октавные уровни удельной (на 1 м) звуковой мощности источника ночью: Lw, дБ", "1-2", 40, ""}});
  // Rows 10, 16 and 19 are missing on purpose: 10 and 19 are checked below, and 16 is a note
  // merged over all 15 columns.
  const std::vector<std::pair<int, std::string>> values = {
      {4, "асфальтобетон"},
      {5, "10000"},
      {6, "60"},
      {7, "10"},
      {8, "760"},
      {9, "390"},
      {11, FormatFloat("0.#", Road().FindDTrack())},
      {12, FormatFloat("0.#", Road().FindDVa())},
      {13, FormatFloat("0.##", Road().FindODMdSurface())},
      {14, "-0.25"},
      {15, "1.3"},
      {17, "Днём - " + FormatFloat("0.0", Road().La)},
      {18, "Днём - 82.5"},
      {20, "—"},
  };
  for (const auto& [row, text] : values) EXPECT_EQ(sheet.Text(row, 5), text) << row;
  // 8.8 lg 760 + 50 = 75.35 by day and 8.8 lg 390 + 50 = 72.80 by night, both without corrections.
  EXPECT_EQ(sheet.Text(10, 5), "Днём: 75.4");
  EXPECT_EQ(sheet.Text(10, 8), "Ночью: 72.8");
  EXPECT_EQ(sheet.Text(18, 8), "Ночью - 82.5");
  EXPECT_EQ(sheet.Text(19, 3), "Dкорр_авт.");
  EXPECT_EQ(BandTexts(sheet, 19), (std::vector<std::string>{"—", "8.4", "2.0", "-1.0", "-3.8", "-3.7",
                                                            "-7.4", "-12.3", "-20.3"}));
  EXPECT_EQ(sheet.Format(19, 5).Font.Size, 8);
  EXPECT_EQ(sheet.Text(20, 14), FormatFloat("0.0", Road().La));
  EXPECT_EQ(sheet.Text(20, 15), "82.5");
  // One cell with a line break holds the distance and the length, the two inputs for the
  // conversion into power per metre.
  EXPECT_EQ(sheet.Text(22, 3), "Ro = 7.5 м\nl = 100 м");
  EXPECT_EQ(BandTexts(sheet, 22), BandTexts(sheet, 20));  // line equation 2: no conversion
  // Start and length of the subscript count characters from 1, so any change in the wording of the
  // label moves them.
  ExpectSubscriptRun(sheet, 10, 84, 7, "Атрп7.5");
  ExpectSubscriptRun(sheet, 11, 50, 5, "Aгруз");
  ExpectSubscriptRun(sheet, 12, 51, 3, "Aск");
  ExpectSubscriptRun(sheet, 13, 38, 4, "Апок");
  ExpectSubscriptRun(sheet, 14, 44, 3, "Арп");
  // The delta stands two characters before its subscript, with the L between them: 48 and 50 here,
  // 49 and 51 in the next row.
  ExpectSymbolAt(sheet, 11, 1, 48, "D");
  ExpectSymbolAt(sheet, 12, 1, 49, "D");
  ExpectSymbolAt(sheet, 13, 1, 36, "D");
  ExpectSymbolAt(sheet, 14, 1, 42, "D");
  ExpectSymbolAt(sheet, 19, 3, 1, "D");
  ExpectSymbolAt(sheet, 20, 4, 6, "D");
  ExpectGreekStandInsOnly(sheet);
  EXPECT_FALSE(lw.Day.isempty);
}

TEST_F(SP276Road, ProtocolRowsOfTheHourlyIntensities) {
  Road().useTEOFormula = true;
  Road().Na = 600;
  Road().NaNight = 150;
  // Makes the source non-constant, which brings in the rows for the maximum sound checked at the
  // end.
  Data().isPulse = true;
  platform::Worksheet& sheet = StartProtocol(false);
  SP276Power();
  // Against the 18 rows of the daily variant, the hourly intensities replace the daily one, and
  // the lorry and speed corrections drop out: 18 - 2 = 16.
  ASSERT_EQ(CurRow(), 3 + 16 + 4);
  const std::string single = "1-3 5-15";
  const std::string pair = "1-3 5-7 8-10 11-15";
  // Only the first ten rows are compared, since the differences from the daily variant lie there.
  ExpectRows(sheet, 4,
             {{"Вид дорожного покрытия", single, 16, "исходные данные"},
              {"Интенсивность движения N, ед./ч", "1-3 5-6 7-8 9-15", 0, "исходные данные"},
              {"Скорость потока, км/ч", single, 16, "исходные данные"},
              {"% грузового транспорта в потоке", single, 16, "исходные данные"},
              {"Расчетная интенсивность движения в дневное время Nд, авт./час", single, 16, "ф-ла (3) [19]"},
              {"Расчетная интенсивность движения в ночное время Nн, авт./час", single, 16, "ф-ла (4) [19]"},
              {"Прогнозируемый эквивалентный уровень звука на расстоянии 7.5 м  LАтрп7.5, дБА ", pair, 40,
               "ф-ла (7) [19]"},
              {"Поправка на вид дорожного покрытия DLАпок, дБА", single, 16, "Табл. 6.5 [19]"},
              {"Поправка на ширину разделительной полосы DLАрп, дБА", single, 16, "Табл. 6.6 [19]"},
              {"Поправка на пересечение дорог, дБА", single, 16, "исходные данные"}});
  EXPECT_EQ(sheet.Text(5, 5), "днём = 600");
  EXPECT_EQ(sheet.Text(5, 7), "ночью = 150");
  // The design hour rows repeat the given 600 and 150 unchanged, without any share of the daily
  // intensity.
  EXPECT_EQ(sheet.Text(8, 5), "600");
  EXPECT_EQ(sheet.Text(9, 5), "150");
  // 20.69 + 22.48 + 8.31 + 11.39 = 62.87, printed as 62.9, again without the site terms.
  EXPECT_EQ(sheet.Text(10, 8),
            "Ночью: " + FormatFloat("0.#", 9.51 * std::log10(150.0) + 12.64 * std::log10(60.0) +
                                               7.98 * std::log10(11.0) + 11.39));
  // The shorter label of formula (7) puts the same subscript at 66, not at 84 as in the daily
  // variant.
  ExpectSubscriptRun(sheet, 10, 66, 7, "Атрп7.5");
  ExpectSymbolAt(sheet, 11, 1, 36, "D");
  ExpectSymbolAt(sheet, 12, 1, 42, "D");
  // The maximum-sound rows of a non-constant source.
  EXPECT_EQ(sheet.Text(21, 1),
            "Октавные уровни звуковой мощности максимального звука источника днём: Lwmax, дБ");
  // No length is given here, unlike in the power rows, because the maximum is converted from the
  // distance alone.
  EXPECT_EQ(sheet.Text(21, 3), "Ro = 7.5 м");
  EXPECT_EQ(sheet.Text(21, 4), "Lwmax = Lmax + 20lg(Ro) + 8");
  ExpectGreekStandInsOnly(sheet);
}

}  // namespace
