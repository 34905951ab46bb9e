// The railway branch by GOST 33325-2015: four train categories, their hourly levels with the
// track corrections, the largest maximum with its spectrum, and the protocol rows. The flows keep
// their bands at 25 m (line equation 2).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/model/ExcelReport.h"
#include "support/TransportFixture.h"

using testsupport::ALevel;
using testsupport::Bands;
using testsupport::BandTexts;
using testsupport::ExpectBands;
using testsupport::Spread;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectRows;
using testsupport::ExpectSymbolAt;
using testsupport::kGostFreightScale;
using testsupport::kGostHighSpeedScale;
using testsupport::kGostPassengerScale;

namespace {

// The maximum spectrum at 25 m becomes the power of the maximum sound: + 20 lg 25 + 8.
const double kMaxPowerTerm = 20 * std::log10(25.0) + 8;

// Each test fills in the trains of one or more categories, runs Power() and checks two results:
// the day and night levels it returns, and what it writes back into Road() and Data(), such as
// maxima, passage times and the maximum spectrum. Tests with a protocol call StartProtocol()
// before Power(), since the rows are written during that run.
class RailwayGost : public testsupport::TransportTest {
 protected:
  void SetUp() override {
    Flow(kRoadTipRailway);
    Road().use54933 = true;
    // The distance starts at a value other than 25 so that a test can see Power() replace it with
    // the 25 m the formulas refer to.
    Data().Ro = 7.5;
  }
  // Passenger trains only: 100 km/h, 500 m, 4 an hour by day and 1 by night.
  void PassengerTrains() {
    Road().PassRailV = 100;
    Road().PassRailLen = 500;
    Road().PassRailN = 4;
    Road().PassRailNNight = 1;
  }
};

// Level of one passing train, 25.3 lg V + 10 lg atan(length / 25) + 33.3. For 100 km/h lg V is 2,
// and 500 m / 25 m gives the 20, so 50.6 + 1.82 + 33.3 = 85.72 dBA.
const double kPassengerL1 = 25.3 * 2 + 10 * std::log10(std::atan(20.0)) + 33.3;
// The hourly level spreads the passages over 3600 s: 4 trains of 18 s fill 72 s, a share of 0.02,
// which takes off 16.99 dB and leaves 68.73.
const double kPassengerDay = kPassengerL1 + 10 * std::log10(18.0 * 4 / 3600);
// One train of 18 s is a share of 0.005 of the hour, so 23.01 dB come off and 62.71 remain.
const double kPassengerNight = kPassengerL1 + 10 * std::log10(18.0 / 3600);

TEST_F(RailwayGost, PassengerTrainsOnly) {
  PassengerTrains();
  const TDayNightVals lw = Power();
  EXPECT_NEAR(kPassengerL1, 85.72, 0.005);
  EXPECT_NEAR(kPassengerDay, 68.73, 0.005);
  EXPECT_NEAR(kPassengerNight, 62.71, 0.005);
  // Passage time in seconds is 3.6 * length / speed, here 3.6 * 500 / 100 = 18. It does not depend
  // on the number of trains, so day and night agree.
  EXPECT_DOUBLE_EQ(Road().OnePassRailTime, 18);
  EXPECT_DOUBLE_EQ(Road().OnePassRailNightTime, 18);
  EXPECT_EQ(Data().Ro, 25);
  // Spread() builds the expected octave bands from one A-level and the category's scale, so the
  // level and the scale are checked together.
  const TOktavArray day = Spread(kPassengerDay, kGostPassengerScale);
  ExpectBands(lw.Day.Okt, day);
  ExpectBands(lw.Night.Okt, Spread(kPassengerNight, kGostPassengerScale));
  EXPECT_EQ(lw.Day.Okt[0], 0);  // every standard scale lacks 31.5 Hz
  // The day's level is that of the summed spectrum, not the hourly level.
  EXPECT_NEAR(lw.Day.La, ALevel(day), 1e-9);
  // Summing the bands back with A-weighting gives 68.54, slightly below the hourly 68.73 the
  // spectrum was spread from. A change that returned the hourly level directly would fail here.
  EXPECT_NEAR(lw.Day.La, 68.54, 0.005);
  EXPECT_NEAR(Road().La, lw.Day.La, 1e-9);
  // The passenger maximum is 24 lg V + 42.6, so 48 + 42.6 = 90.6 at 100 km/h. It depends on speed
  // alone, which is why one night train gives the same maximum as four day trains.
  EXPECT_NEAR(Road().Lmax, 90.6, 1e-9);
  EXPECT_NEAR(Road().LmaxNight, 90.6, 1e-9);
  EXPECT_EQ(Road().EffectiveLmax, Road().Lmax);
  // The maximum spectrum carries the extra 35.96 dB of kMaxPowerTerm, while the equivalent bands
  // above are compared without any such term. Mixing up the two conventions would shift one of
  // them by about 36 dB.
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(90.6, kGostPassengerScale, kMaxPowerTerm));
  ExpectBands(Data().MaxSpectr.Night.Okt, Spread(90.6, kGostPassengerScale, kMaxPowerTerm));
}

// The track, curve and bridge corrections add up to one number that shifts each band of the day
// and night spectra equally. The maximum stays at 90.6 whatever the track.
TEST_F(RailwayGost, TrackCorrectionsRaiseTheHourlyLevelsButNotTheMaxima) {
  struct Case {
    int track, curve, bridge;
    double DL;
  };
  // The fourth case combines two tables: curve kind 1 gives 3 and bridge kind 3 gives another 3,
  // so 6 in all. Track kind 0 adds nothing, while kinds 1 and 2 give -2 and 3.
  const Case cases[] = {{0, 2, 1, 18}, {1, 0, 0, -2}, {2, 0, 0, 3}, {0, 1, 3, 6}, {0, 0, 2, 5},
                        // A kind outside its table adds nothing.
                        {3, -1, 6, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.track) + " " + std::to_string(c.curve) + " " + std::to_string(c.bridge));
    // The trains and all three track kinds are set anew in each pass, so no correction carries
    // over from the case before.
    PassengerTrains();
    Road().GostRailSurfaceTip = c.track;
    Road().GostRailCurveTip = c.curve;
    Road().GostBridgeTip = c.bridge;
    const TDayNightVals lw = Power();
    ExpectBands(lw.Day.Okt, Spread(kPassengerDay + c.DL, kGostPassengerScale));
    ExpectBands(lw.Night.Okt, Spread(kPassengerNight + c.DL, kGostPassengerScale));
    EXPECT_NEAR(Road().Lmax, 90.6, 1e-9);
  }
}

// The same trains are computed twice with only the low-noise flag changed. The maximum drops by 3
// dBA, from 90.35 to 87.35, while the equivalent bands must stay as they were.
TEST_F(RailwayGost, LowNoiseHighSpeedTrainsHaveALowerMaximumOnly) {
  Road().SpeedRailV = 250;
  Road().SpeedRailLen = 400;
  Road().SpeedRailN = 2;
  const TDayNightVals normal = Power();
  EXPECT_NEAR(Road().Lmax, 90.35, 0.005);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(Road().Lmax, kGostHighSpeedScale, kMaxPowerTerm));

  Road().LowSoundSpeedRail = true;
  // The protocol is started only for the second run, so the row found below belongs to the
  // low-noise trains.
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lowNoise = Power();
  EXPECT_NEAR(Road().Lmax, 87.35, 0.005);
  ExpectBands(lowNoise.Day.Okt, normal.Day.Okt);
  const int maxRow = FindRow("Максимальный уровень шума на расстоянии 25 м: Lск_макс, дБА");
  ASSERT_GT(maxRow, 0);
  EXPECT_EQ(sheet.Text(maxRow, 5), "Днём: 87.35");
  EXPECT_EQ(sheet.Text(maxRow, 11), "c поправкой -3 дБА на малошумность поездов");
}

// With no day trains the category still gets its rows, computed from the night flow, and the day's
// cells show 0 or a dash. The 77 set beforehand marks the day's passage time, so any write to it
// would show.
TEST_F(RailwayGost, ACategoryWithNightTrainsOnlyShowsItsNightComputation) {
  Road().GruzRailV = 60;
  Road().GruzRailLen = 1000;
  Road().GruzRailN = 0;
  Road().GruzRailNNight = 3;
  Road().OneGruzRailTime = 77;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_FALSE(lw.Night.isempty);
  EXPECT_EQ(Road().OneGruzRailTime, 77);  // the day was not computed
  // 3.6 * 1000 / 60 = 60 s for one freight train.
  EXPECT_DOUBLE_EQ(Road().OneGruzRailNightTime, 60);
  EXPECT_EQ(Road().La, 0);
  EXPECT_EQ(Road().Lmax, 0);
  EXPECT_EQ(Bands(Data().MaxSpectr.Day.Okt), Bands(TOktavArray{}));
  // The category block starts at row 8, after the four track rows 4 to 7. The offsets below count
  // from its first row, the intensity.
  const int first = FindRow("Интенсивность движения грузовых поездов Nгр, ед./ч");
  ASSERT_EQ(first, 8);
  EXPECT_EQ(sheet.Text(first + 3, 5), "60.0");  // t
  // The freight form of the one-train level: 20.4 lg 60 + 10 lg atan(1000 / 25) + 46, about 84.2
  // dBA. It is shown although only the night has trains.
  const double L1 = 20.4 * std::log10(60.0) + 10 * std::log10(std::atan(40.0)) + 46;
  EXPECT_EQ(sheet.Text(first + 4, 5), FormatFloat("0.0", L1));
  EXPECT_EQ(sheet.Text(first + 5, 5), "Днём: 0");
  // The night share is 60 * 3 / 3600 = 0.05, so the correction is -13.01 dB; the day has no share
  // to take a logarithm of and shows 0.
  EXPECT_EQ(sheet.Text(first + 5, 8), "Ночью: " + FormatFloat("0.##", 10 * std::log10(60.0 * 3 / 3600)));
  EXPECT_EQ(sheet.Text(first + 6, 5), "Днём: 0");
  EXPECT_EQ(sheet.Text(first + 7, 5), "Днём: 0");
  EXPECT_EQ(sheet.Text(first + 9, 14), "—");  // the day's octave row
}

// A category counts only with traffic, speed and length together; otherwise both periods end up
// empty. The 5 placed in the time fields shows how far each case got: a zero length yields a
// passage time of 0 for a period with trains, while zero speed or zero traffic stops before the
// time is written.
TEST_F(RailwayGost, ACategoryWithoutLengthOrTrafficIsLeftOut) {
  struct Case {
    double N, NNight, V, length;
    double dayTime, nightTime;  // the passage-time fields afterwards (5 before)
  };
  const Case cases[] = {
      {4, 1, 100, 0, 0, 0},  // no length: both periods gone, the times written
      {4, 0, 100, 0, 0, 5},
      {4, 1, 0, 500, 5, 5},  // no speed
      {0, 0, 100, 500, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.N) + " " + std::to_string(c.V) + " " + std::to_string(c.length));
    Road().PassRailN = c.N;
    Road().PassRailNNight = c.NNight;
    Road().PassRailV = c.V;
    Road().PassRailLen = c.length;
    Road().OnePassRailTime = 5;
    Road().OnePassRailNightTime = 5;
    StartProtocol(false);
    const TDayNightVals lw = Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    EXPECT_EQ(Road().OnePassRailTime, c.dayTime);
    EXPECT_EQ(Road().OnePassRailNightTime, c.nightTime);
    // FindRow() gives 0 when no row has the text, so the category must have left no row at all.
    EXPECT_EQ(FindRow("Интенсивность движения пассажирских поездов Nпс, ед./ч"), 0);
    // Only the four track rows (4 to 7) and the two totals (8 and 9) are written, and the current
    // row ends at 11, two below the last total.
    EXPECT_EQ(CurRow(), 3 + 4 + 2 + 2);
  }
}

// The old levels are set first because a run without trains must overwrite them with 0; otherwise
// the road would keep the result of an earlier calculation. The distance still becomes 25, and the
// totals are still written, with dashes.
TEST_F(RailwayGost, NoTrafficAtAll) {
  Road().La = 70;
  Road().Lmax = 80;
  Road().LaNight = 60;
  Road().LmaxNight = 70;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  for (double v : {Road().La, Road().Lmax, Road().LaNight, Road().LmaxNight}) EXPECT_EQ(v, 0);
  EXPECT_EQ(Data().Ro, 25);
  ASSERT_EQ(CurRow(), 3 + 4 + 2 + 2);
  EXPECT_EQ(sheet.Text(8, 1),
            "Суммарные уровни звукового давления от ж/д на расстоянии 25 м днём: L, дБ; La,Lmax, дБА");
  EXPECT_EQ(sheet.Text(8, 14), "—");
  EXPECT_EQ(sheet.Text(9, 15), "—");
}

// The speed near start at which two maxima c1 lg V + d1 and c2 lg V + d2 come out exactly equal.
double SpeedOfEqualMaxima(double start, double c1, double d1, double c2, double d2) {
  double V = start;
  for (int step = 0; step < 100000; ++step) {
    const double a = c1 * std::log10(V) + d1, b = c2 * std::log10(V) + d2;
    if (a == b) return V;
    V = std::nextafter(V, a < b ? 1e9 : 0.0);
  }
  // ADD_FAILURE() does not end the test, so a speed must still be returned for the caller to go on
  // with.
  ADD_FAILURE() << "no speed gives equal maxima";
  return start;
}

TEST_F(RailwayGost, EqualHighestMaximaTakeTheSpectrumOfTheFirstCategoryCompared) {
  // Passenger 24 lg V + 42.6 and freight 15 lg V + 61.7 meet at lg V = 19.1 / 9.
  const double V = SpeedOfEqualMaxima(std::pow(10.0, 19.1 / 9), 24, 42.6, 15, 61.7);
  for (double TNRoad::*speed : {&TNRoad::PassRailV, &TNRoad::GruzRailV}) Road().*speed = V;
  Road().PassRailLen = Road().GruzRailLen = 500;
  Road().PassRailN = Road().GruzRailN = 2;
  const TDayNightVals lw = Power();
  const double top = 24 * std::log10(V) + 42.6;
  EXPECT_EQ(Road().Lmax, top);
  // Freight is compared first and keeps the maximum: its spectrum is the maximum's.
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(top, kGostFreightScale, kMaxPowerTerm));
  // No night flow is set, so the night is empty and its maximum spectrum is all zeros, even though
  // the day has one.
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(TOktavArray{}));
}

// Freight has the higher hourly level here, about 73.2 against 68.7 dBA, but passenger trains have
// the higher maximum. The maximum spectrum must therefore follow the maxima and not the equivalent
// levels.
TEST_F(RailwayGost, TheLoudestMaximumGivesTheMaximumSpectrum) {
  PassengerTrains();  // 90.6
  Road().GruzRailV = 60;
  Road().GruzRailLen = 800;
  Road().GruzRailN = 6;  // 15 lg 60 + 61.7 = 88.37
  const TDayNightVals lw = Power();
  EXPECT_NEAR(Road().Lmax, 90.6, 1e-9);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(90.6, kGostPassengerScale, kMaxPowerTerm));
  // The bands are the energy sum of both categories.
  const double freightL1 = 20.4 * std::log10(60.0) + 10 * std::log10(std::atan(32.0)) + 46;
  // The passage lasts 3.6 * 800 / 60 = 48 s; six of them fill 0.08 of the hour, which takes off
  // 10.97 dB.
  const double freightDay = freightL1 + 10 * std::log10(3.6 * 800 / 60 * 6 / 3600);
  const TOktavArray passenger = Spread(kPassengerDay, kGostPassengerScale);
  const TOktavArray freight = Spread(freightDay, kGostFreightScale);
  // The loop starts at band 1 because neither scale has a value for 31.5 Hz.
  for (int band = 1; band < kOktavCount; ++band)
    EXPECT_NEAR(lw.Day.Okt[band], EnergySum(passenger[band], freight[band]), 1e-9) << band;
}

// Checks the whole sheet for one category: captions, merged columns, row heights and origins
// first, then the values. Rows 4 to 7 hold the track, 8 to 18 the category and 19 to 20 the
// totals, so a row added or removed shifts the numbers below.
TEST_F(RailwayGost, ProtocolRows) {
  PassengerTrains();
  Road().GostRailCurveTip = 1;
  Road().GostBridgeTip = 2;
  platform::Worksheet& sheet = StartProtocol(false);
  Power();
  ASSERT_EQ(CurRow(), 3 + 4 + 11 + 2 + 2);
  const std::string pair = "1-3 5-7 8-10 11-15";
  const std::string single = "1-3 5-15";
  ExpectRows(
      sheet, 4,
      {{"Тип пути", "1-4 5-15", 22, ""},
       {"Поправка на тип пути DLпуть, дБА:", single, 0, "Таблица (2) [15]"},
       {"Поправка на прохождение кривых участков пути DLкр, дБА:", single, 0, "Таблица 3 [15]"},
       {"Поправка на прохождение мостов DLмост, дБА:", single, 0, "Таблица 4 [15]"},
       {"Интенсивность движения пассажирских поездов Nпс, ед./ч", pair, 0, "исходные данные"},
       {"Средняя скорость движения пассажирских поездов Vпс, км/ч", single, 0, "исходные данные"},
       {"Средняя длина пассажирских поездов lпс, м", single, 0, "исходные данные"},
       {"Время прохождения одного состава tпс, сек.", single, 0, "3.6*(lпс / Vпс)"},
       {"Эквивалентный уровень шума одного состава на расстоянии 25 м: Lпс, дБА", single, 0, "ф-ла (1) [15]"},
       {"Поправка на время оценки за дневной / ночной период DLh, дБА", pair, 0, "10lg(tпс*Nпс/3600)"},
       {"Часовой зквивалентный уровень воздействия пассажирских поездов La_пс с учётом всех поправок, дБА", pair,
        0, "ф-ла (5) [15]"},
       {"Максимальный уровень шума на расстоянии 25 м: Lпс_макс, дБА", pair, 0, "ф-ла (8) [15]"},
       {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "Таблица 5 [15]"},
       {"Октавные УЗД от пассажирских поездов на расстоянии 25 м днём, дБ", "1-3", 0, "Lа_пс+Dкорр_пасс."},
       {"Октавные УЗД от пассажирских поездов на расстоянии 25 м ночью, дБ", "1-3", 0, "Lа_пс+Dкорр_пасс."},
       {"Суммарные уровни звукового давления от ж/д на расстоянии 25 м днём: L, дБ; La,Lmax, дБА", "1-3", 40,
        "ф-лы (6,7,12,13) [15]"},
       {"Суммарные уровни звукового давления от ж/д на расстоянии 25 м ночью: L, дБ; La,Lmax, дБА", "1-3", 40,
        "ф-лы (6,7,12,13) [15]"}});
  EXPECT_EQ(sheet.Text(4, 5), "путь с бетонными шпалами");
  EXPECT_EQ(sheet.Text(5, 5), "0.0");
  EXPECT_EQ(sheet.Text(6, 5), "3.0 (кривые участки с радиусом 300-650 м)");
  EXPECT_EQ(sheet.Text(7, 5), "5.0 (стальной мост с балластным слоем)");
  EXPECT_EQ(sheet.Text(8, 5), "Днём: 4");
  EXPECT_EQ(sheet.Text(8, 8), "Ночью: 1");
  EXPECT_EQ(sheet.Text(9, 5), "100");
  EXPECT_EQ(sheet.Text(10, 5), "500 м");
  EXPECT_EQ(sheet.Text(11, 5), "18.0");
  // The one-train level is shown before corrections; the 3 dB of the curve and the 5 dB of the
  // bridge enter only at the hourly level in row 14: 68.73 + 8 = 76.73.
  EXPECT_EQ(sheet.Text(12, 5), "85.7");
  EXPECT_EQ(sheet.Text(13, 5), "Днём: -16.99");
  EXPECT_EQ(sheet.Text(13, 8), "Ночью: -23.01");
  EXPECT_EQ(sheet.Text(14, 5), "Днём: 76.73");
  EXPECT_EQ(sheet.Text(14, 8), "Ночью: 70.71");
  EXPECT_EQ(sheet.Text(15, 5), "Днём: 90.6");
  EXPECT_EQ(sheet.Text(15, 11), "");
  EXPECT_EQ(sheet.Text(16, 3), "Dкорр_пасс.");
  EXPECT_EQ(BandTexts(sheet, 16), (std::vector<std::string>{"—", "-12.6", "-15.5", "-18.4", "-5.6", "-3.7",
                                                             "-6.4", "-11.5", "-23.4"}));
  EXPECT_EQ(sheet.Format(17, 5).Font.Size, 8);
  // The category's octave row shows the hourly level, 76.73 rounded to 76.7. The A-level summed
  // from the spectrum would be 76.54 and would print as 76.5.
  EXPECT_EQ(sheet.Text(17, 14), "76.7");
  EXPECT_EQ(sheet.Text(17, 15), "90.6");
  EXPECT_EQ(sheet.Text(19, 15), "90.6");
  // The position counts characters from 1, not bytes: the D of "DLпуть" is the 22nd character of
  // its caption. Rewording a caption before the letter moves the expected position.
  ExpectSymbolAt(sheet, 5, 1, 22, "D");
  ExpectSymbolAt(sheet, 6, 1, 46, "D");
  ExpectSymbolAt(sheet, 7, 1, 32, "D");
  ExpectSymbolAt(sheet, 13, 1, 53, "D");
  ExpectSymbolAt(sheet, 16, 3, 1, "D");
  ExpectSymbolAt(sheet, 17, 4, 7, "D");
  ExpectGreekStandInsOnly(sheet);
}

// Runs the other three categories through the same eleven rows. Pointers to members let one loop
// fill the flow, speed and length fields of whichever category the case names.
TEST_F(RailwayGost, TheTextsOfTheOtherCategories) {
  struct Case {
    double TNRoad::*N;
    double TNRoad::*V;
    double TNRoad::*length;
    std::vector<std::string> captions;
    std::vector<std::string> origins;
    std::string scaleName;
    // The place of D in the origin text depends on the length of the category's index: "Lа_гр+D"
    // puts it 7th, "Lа_м+D" 6th.
    int octaveSymbolAt;
  };
  const Case cases[] = {
      {&TNRoad::GruzRailN,
       &TNRoad::GruzRailV,
       &TNRoad::GruzRailLen,
       {"Интенсивность движения грузовых поездов Nгр, ед./ч", "Средняя скорость движения грузовых поездов Vгр, км/ч",
        "Средняя длина грузовых поездов lгр, м", "Время прохождения одного состава tгр, сек.",
        "Эквивалентный уровень шума одного состава на расстоянии 25 м: Lгр, дБА",
        "Поправка на время оценки за дневной / ночной период DLh, дБА",
        "Часовой эквивалентный уровень воздействия грузовых поездов La_гр с учётом всех поправок, дБА",
        "Максимальный уровень шума на расстоянии 25 м: Lгр_макс, дБА",
        "Шкала перевода эквивалентного уровня в октавные УЗД, дБ",
        "Октавные УЗД от грузовых поездов на расстоянии 25 м днём, дБ",
        "Октавные УЗД от грузовых поездов на расстоянии 25 м ночью, дБ"},
       {"исходные данные", "исходные данные", "исходные данные", "3.6*(lгр / Vгр)", "ф-ла (2) [15]",
        "10lg(tгр*Nгр/3600)", "ф-ла (5) [15]", "ф-ла (9) [15]", "Таблица 5 [15]", "Lа_гр+Dкорр_гр.",
        "Lа_гр+Dкорр_гр."},
       "Dкорр_гр.",
       7},
      {&TNRoad::PrigRailN,
       &TNRoad::PrigRailV,
       &TNRoad::PrigRailLen,
       {"Интенсивность движения моторвагонных поездов Nм, ед./ч",
        "Средняя скорость движения моторвагонных поездов Vм, км/ч", "Средняя длина моторвагонных поездов lм, м",
        "Время прохождения одного состава tм, сек.",
        "Эквивалентный уровень шума одного состава на расстоянии 25 м: Lм, дБА",
        "Поправка на время оценки за дневной / ночной период DLh, дБА",
        "Часовой эквивалентный уровень воздействия моторвагонных поездов La_м с учётом всех поправок, дБА",
        "Максимальный уровень шума на расстоянии 25 м: Lм_макс, дБА",
        "Шкала перевода эквивалентного уровня в октавные УЗД, дБ",
        "Октавные УЗД от моторвагонных поездов на расстоянии 25 м днём, дБ",
        "Октавные УЗД от моторвагонных поездов на расстоянии 25 м ночью, дБ"},
       {"исходные данные", "исходные данные", "исходные данные", "3.6*(lм / Vм)", "ф-ла (3) [15]",
        "10lg(tм*Nм/3600)", "ф-ла (5) [15]", "ф-ла (10) [15]", "Таблица 5 [15]", "Lа_м+Dкорр_м.", "Lа_м+Dкорр_м."},
       "Dкорр_м.",
       6},
      {&TNRoad::SpeedRailN,
       &TNRoad::SpeedRailV,
       &TNRoad::SpeedRailLen,
       {"Интенсивность движения высокоскоростных поездов Nск, ед./ч",
        "Средняя скорость движения высокоскоростных поездов Vск, км/ч",
        "Средняя длина высокоскоростных поездов lск, м", "Время прохождения одного состава tск, сек.",
        "Эквивалентный уровень шума одного состава на расстоянии 25 м: Lск, дБА",
        "Поправка на время оценки за дневной / ночной период DLh, дБА",
        "Часовой эквивалентный уровень воздействия высокоскоростных поездов La_ск с учётом всех поправок, дБА",
        "Максимальный уровень шума на расстоянии 25 м: Lск_макс, дБА",
        "Шкала перевода эквивалентного уровня в октавные УЗД, дБ",
        "Октавные УЗД от высокоскоростных поездов на расстоянии 25 м днём, дБ",
        "Октавные УЗД от высокоскоростных поездов на расстоянии 25 м ночью, дБ"},
       {"исходные данные", "исходные данные", "исходные данные", "3.6*(lск / Vск)", "ф-ла (4) [15]",
        "10lg(tск*Nск/3600)", "ф-ла (5) [15]", "ф-ла (11) [15]", "Таблица 5 [15]", "Lа_ск+Dкорр_ск.",
        "Lа_ск+Dкорр_ск."},
       "Dкорр_ск.",
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaleName);
    // The fixture is set up again for each category. If the trains of the previous case remained,
    // their eleven rows would be written too and the row count below would not hold.
    SetUp();
    Road().*c.N = 3;
    Road().*c.V = 120;
    Road().*c.length = 300;
    platform::Worksheet& sheet = StartProtocol(false);
    Power();
    ASSERT_EQ(CurRow(), 3 + 4 + 11 + 2 + 2);
    // Caption and origin k belong to row 8 + k, so both lists of a case need exactly eleven
    // entries in the order of the rows.
    for (int k = 0; k < 11; ++k) {
      EXPECT_EQ(sheet.Text(8 + k, 1), c.captions[k]);
      EXPECT_EQ(sheet.Text(8 + k, kOriginColumn), c.origins[k]);
    }
    EXPECT_EQ(sheet.Text(16, 3), c.scaleName);
    ExpectSymbolAt(sheet, 17, 4, c.octaveSymbolAt, "D");
    ExpectSymbolAt(sheet, 18, 4, c.octaveSymbolAt, "D");
    ExpectGreekStandInsOnly(sheet);
  }
}

}  // namespace
