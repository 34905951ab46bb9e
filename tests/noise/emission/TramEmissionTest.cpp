// The tram branches, by the handbook and by SP 276.1325800.2016: levels at 7.5 m by the track
// base and the hourly intensity, spread by the tram scale, with their protocol rows. The flows of
// these tests keep their bands at 7.5 m (line equation 2), so the bands show the branch's levels.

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
using testsupport::kFixtureTramScale;
using testsupport::kSP276TramScale;
using testsupport::Spread;

namespace {

// Checks the levels that tram traffic gets from its track base and hourly intensity, by the
// handbook and by SP 276. A test sets up a flow through Tram(), then runs the whole power
// calculation or the SP 276 branch alone, and reads the levels in the road record, the returned
// bands, MaxSpectr and the protocol sheet. SP276Trams reuses the fixture and changes the method.
// The branch works out levels at 7.5 m and the surrounding frame converts them to power, so an
// expected value depends on which of the two was run.
class TramEmission : public testsupport::TransportTest {
 protected:
  // Creates the flow first and then fills its record. The entered distance of 12 differs from the
  // 7.5 the branch sets, so a test can tell whether that step was reached. The flow is returned so
  // that a test can choose its line equation in the same statement.
  TSoundObj& Tram(int base, double Na, double NaNight) {
    Flow(kRoadTipTram);
    Road().TramSurfaceTip = base;
    Road().Na = Na;
    Road().NaNight = NaNight;
    Data().Ro = 12;  // whatever the user entered
    return *flow;
  }
};

// The bands of a level spread by the tram scale (no 31.5 Hz band), term added to each.
TOktavArray TramBands(double level, double term = 0) {
  // The array starts as zeros and the loop begins at the second band, so the first stays 0, the
  // mark for no level. With a level of 72.8 and a scale value of -1 the second band is 71.8.
  TOktavArray bands{};
  for (int band = 1; band < kOktavCount; ++band) bands[band] = level + kFixtureTramScale[band] + term;
  return bands;
}

// The maximum spectrum after the frame made it the power of the maximum sound.
const double kMaxPowerTerm = 20 * std::log10(7.5) + 8;

// The level is 10 lg N plus a value for the base: 51, 55, 52 and 61 for bases 0 to 3. The maximum
// comes from the table, 82, 86, 83 or 92, unless the level is higher: 10 000 trams on base 3 give
// 40 + 61 = 101, which replaces 92. Without trams the level and the maximum are both 0 and the
// period is empty.
TEST_F(TramEmission, LevelsByTheTrackBaseAndTheIntensity) {
  struct Case {
    int base;
    double Na, NaNight;
    double La, Lmax, LaNight, LmaxNight;
  };
  const Case cases[] = {
      // 60 trams an hour on a ballasted sleeper track.
      {1, 60, 60, 10 * std::log10(60.0) + 55, 86, 10 * std::log10(60.0) + 55, 86},
      // No tram by day on a sleeper-and-sand track: the day's maximum is 0.
      {0, 0, 20, 0, 0, 10 * std::log10(20.0) + 51, 82},
      // 10 000 an hour on monolithic concrete: 101 dBA lifts the table's 92.
      {3, 10000, 1, 101, 101, 61, 92},
      {2, 1, 0, 52, 83, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("base " + std::to_string(c.base) + ", N " + std::to_string(c.Na));
    Tram(c.base, c.Na, c.NaNight);
    const TDayNightVals lw = Power();
    EXPECT_NEAR(Road().La, c.La, 1e-9);
    EXPECT_NEAR(Road().Lmax, c.Lmax, 1e-9);
    EXPECT_NEAR(Road().LaNight, c.LaNight, 1e-9);
    EXPECT_NEAR(Road().LmaxNight, c.LmaxNight, 1e-9);
    EXPECT_EQ(Road().EffectiveLmax, Road().Lmax);
    EXPECT_EQ(Road().EffectiveLmaxNight, Road().LmaxNight);
    EXPECT_EQ(Data().Ro, 7.5);
    EXPECT_EQ(lw.Day.isempty, c.La == 0);
    EXPECT_EQ(lw.Night.isempty, c.LaNight == 0);
    ExpectBands(lw.Day.Okt, c.La > 0 ? TramBands(c.La) : TOktavArray{});
    ExpectBands(lw.Night.Okt, c.LaNight > 0 ? TramBands(c.LaNight) : TOktavArray{});
    // The maximum spectrum is already converted to power, unlike the bands above. The term is 20
    // lg 7.5 + 8, about 25.5 dB, so a maximum of 86 is spread from about 111.5.
    ExpectBands(Data().MaxSpectr.Day.Okt, c.La > 0 ? TramBands(c.Lmax, kMaxPowerTerm) : TOktavArray{});
    ExpectBands(Data().MaxSpectr.Night.Okt,
                c.LaNight > 0 ? TramBands(c.LmaxNight, kMaxPowerTerm) : TOktavArray{});
  }
  EXPECT_NEAR(10 * std::log10(60.0) + 55, 72.8, 0.05);
  EXPECT_NEAR(10 * std::log10(20.0) + 51, 64.0, 0.05);
}

TEST_F(TramEmission, TheMaximumOfTheDayIsLiftedToItsLevel) {
  Tram(3, 10000, 0);
  // Equation 1 makes the frame convert the levels, so the lifted maximum has to be carried through
  // the conversion. Starting from the table's 92 would come out 9 dB lower.
  flow->LineLwEquation = 1;
  const TDayNightVals lw = Power();
  // Converted: the day's maximum was 101 at 7.5 m.
  EXPECT_NEAR(lw.Day.MaxLa, 101 + 20 * std::log10(7.5) + 10 * std::log10(kFullSpaceTeta), 1e-9);
}

// The 1 and 2 are markers that no calculation here would give. With trams by day they are replaced
// by the day's 72.8 and 86. With trams by night alone they must survive: the night levels are not
// shown in their place.
TEST_F(TramEmission, TheSourcesGivenValuesShowTheDayLevelsOnly) {
  Tram(1, 60, 20);
  Data().SoundVals.La = 1;
  Data().SoundVals.MaxLa = 2;
  Power();
  EXPECT_NEAR(Data().SoundVals.La, 10 * std::log10(60.0) + 55, 1e-9);
  EXPECT_EQ(Data().SoundVals.MaxLa, 86);

  Tram(1, 0, 20);
  Data().SoundVals.La = 1;
  Data().SoundVals.MaxLa = 2;
  Power();
  EXPECT_EQ(Data().SoundVals.La, 1);
  EXPECT_EQ(Data().SoundVals.MaxLa, 2);
}

// The bases of the table run from 0 to 3, so -1 and 4 are the nearest values outside it on either
// side. Although 60 trams an hour are entered, no level may come from the intensity alone. The
// eight rows are still written, with "не выбрано" for the base, 0.0 for the levels and a dash for
// the A level.
TEST_F(TramEmission, ATrackBaseOutsideTheTableGivesNoLevels) {
  for (int base : {-1, 4}) {
    SCOPED_TRACE(base);
    Tram(base, 60, 60);
    platform::Worksheet& sheet = StartProtocol(false);
    const TDayNightVals lw = Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    EXPECT_EQ(Road().La, 0);
    EXPECT_EQ(Road().Lmax, 0);
    EXPECT_EQ(Road().LmaxNight, 0);
    ASSERT_EQ(CurRow(), 3 + 8 + 2);
    EXPECT_EQ(sheet.Text(4, 5), "не выбрано");
    EXPECT_EQ(sheet.Text(6, 5), "0.0");
    EXPECT_EQ(sheet.Text(7, 5), "днём - 0.0");
    EXPECT_EQ(sheet.Text(10, 14), "—");
  }
}

TEST_F(TramEmission, ABandWithoutScaleValueStaysEmptyEverywhere) {
  *TransportSpectrumForWriting(kTramSpectrumID) = {-3, -1, -2, -999, -4, -5, -6, -7, -8};
  // The scale above has -999 in its fourth band, the mark for no value, and a real value in the
  // first. Conversion and operating hours are both switched on, since each adds a term to the
  // bands and could turn the empty one into a level.
  Tram(1, 60, 60).LineLwEquation = 1;
  Data().isPulse = true;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  for (const TSoundVals* v :
       std::vector<const TSoundVals*>{&lw.Day, &lw.Night, &Data().MaxSpectr.Day, &Data().MaxSpectr.Night}) {
    EXPECT_EQ(v->Okt[3], 0);
    EXPECT_GT(v->Okt[0], 0);
  }
  // Band columns start at 5, so the fourth band stands in column 8 and the first in column 5.
  EXPECT_EQ(sheet.Text(9, 8), "—");  // row R6 shows the band without data as no value
  EXPECT_EQ(sheet.Text(9, 5), "-3.0");
}

// The branch's rows are 4 to 11. Column 5 holds the day value and column 7 the night value where a
// row has both; in the band rows columns 5 to 13 are the bands, 14 the A level and 15 the maximum.
TEST_F(TramEmission, ProtocolRows) {
  Tram(1, 60, 20);
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  ASSERT_EQ(CurRow(), 3 + 8 + 2);
  const std::string pair = "1-3 5-6 7-8 9-15";
  ExpectRows(sheet, 4,
             {{"Вид основания путей:", "1-4 5-15", 16, ""},
              {"Интенсивность движения N, ед./ч", pair, 0, "исходные данные"},
              {"Поправка на вид основания путей DОсн, дБА:", "1-3 5-15", 0, "табл. 23.4 [5]"},
              {"Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", pair, 0, "ф-ла (23.8) [5]"},
              {"Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", pair, 0, "табл. 23.4 [5]"},
              {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 7 [11]"},
              {"Октавные уровни звукового давления от трамваев на расстоянии 7.5 м днём: L, дБ", "1-3", 40,
               "Lтрп+Dкорр_трам."},
              {"Октавные уровни звукового давления от трамваев на расстоянии 7.5 м ночью: L, дБ", "1-3", 40,
               "Lтрп+Dкорр_трам."}});
  EXPECT_EQ(sheet.Text(4, 5), "шпально-щебёночное");
  EXPECT_EQ(sheet.Text(5, 5), "днём = 60");
  EXPECT_EQ(sheet.Text(5, 7), "ночью = 20");
  // The base correction is relative to base 0: 51 + 4 = 55 for base 1. The day is then 10 lg 60 +
  // 55 = 72.8 and the night 10 lg 20 + 55 = 68.0, as the next row shows.
  EXPECT_EQ(sheet.Text(6, 5), "4.0");
  ExpectSymbolAt(sheet, 6, 1, 33, "D");
  EXPECT_EQ(sheet.Text(7, 5), "днём - 72.8");
  EXPECT_EQ(sheet.Text(7, 7), "ночью - 68.0");
  EXPECT_EQ(sheet.Text(8, 5), "днём = 86.0");
  EXPECT_EQ(sheet.Text(8, 7), "ночью = 86.0");
  EXPECT_EQ(sheet.Text(9, 3), "Dкорр_трам.");
  ExpectSymbolAt(sheet, 9, 3, 1, "D");
  EXPECT_EQ(BandTexts(sheet, 9), (std::vector<std::string>{"—", "-1.0", "-2.0", "-3.0", "-4.0", "-5.0",
                                                           "-6.0", "-7.0", "-8.0"}));
  EXPECT_EQ(sheet.Format(9, 5).Font.Size, 8);
  ExpectSymbolAt(sheet, 10, 4, 6, "D");
  // The levels at 7.5 m, before the frame converts them.
  EXPECT_EQ(sheet.Text(10, 5), "—");
  EXPECT_EQ(sheet.Text(10, 6), "71.8");
  EXPECT_EQ(sheet.Text(10, 14), "72.8");
  EXPECT_EQ(sheet.Text(10, 15), "86.0");
  EXPECT_EQ(sheet.Text(11, 14), "68.0");
  EXPECT_EQ(Bands(lw.Day.Okt), Bands(TramBands(10 * std::log10(60.0) + 55)));
  ExpectGreekStandInsOnly(sheet);
}

// ---- By SP 276.1325800.2016 ----

class SP276Trams : public TramEmission {
 protected:
  // Hides the Tram of the base fixture, so the tests of this class get the SP 276 method without
  // asking for it. The method is set after the base version has created the flow.
  TSoundObj& Tram(int base, double Na, double NaNight) {
    TramEmission::Tram(base, Na, NaNight);
    Road().MethodTip = kRoadMethodSP276;
    return *flow;
  }
};

// The values for the bases are 3 dB above the handbook's, 54, 58 and 64 for bases 0, 1 and 3,
// while the maxima of the table are the same. For base 3, 100 trams give 20 + 64 = 84 and the
// maximum stays 92; 1000 give 94 and lift it.
TEST_F(SP276Trams, LevelsByTable613) {
  struct Case {
    int base;
    double Na, NaNight;
    double La, Lmax, LaNight, LmaxNight;
  };
  const Case cases[] = {
      // 10 trams an hour by day only on a ballasted sleeper track: 10 + 4 + 54.
      {1, 10, 0, 68, 86, 0, 0},
      // 1000 an hour on monolithic concrete: 94 dBA lifts the table's 92.
      {3, 1000, 100, 94, 94, 84, 92},
      // No tram by day: the day's maximum is 0.
      {0, 0, 20, 0, 0, 10 * std::log10(20.0) + 54, 82},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("base " + std::to_string(c.base));
    Tram(c.base, c.Na, c.NaNight);
    TDayNightVals levels;
    // Runs the branch without the frame, so bands, A level and maximum are still those at 7.5 m.
    RunBranch(SP276TramEmission, levels);
    EXPECT_NEAR(Road().La, c.La, 1e-9);
    EXPECT_NEAR(Road().Lmax, c.Lmax, 1e-9);
    EXPECT_NEAR(Road().LaNight, c.LaNight, 1e-9);
    EXPECT_NEAR(Road().LmaxNight, c.LmaxNight, 1e-9);
    EXPECT_EQ(levels.Day.isempty, c.La == 0);
    EXPECT_EQ(levels.Night.isempty, c.LaNight == 0);
    if (c.La > 0) {
      ExpectBands(levels.Day.Okt, Spread(c.La, kSP276TramScale));
      EXPECT_EQ(levels.Day.Okt[0], 0);
      EXPECT_NEAR(levels.Day.La, c.La, 1e-9);
      EXPECT_NEAR(levels.Day.MaxLa, c.Lmax, 1e-9);
      // At this stage the maximum spectrum is just the maximum spread by the scale; the term that
      // turns it into power is added later by the frame.
      ExpectBands(Data().MaxSpectr.Day.Okt, Spread(c.Lmax, kSP276TramScale));
    }
    EXPECT_EQ(Data().Ro, 7.5);
  }
}

// The same 68 and 86 as in the first case above, now taken through the frame. Equation 1 adds 10
// lg 7.5 + 3, about 11.75 dB, to the bands, while the maximum has its own terms. The source's
// given values must keep the levels before conversion.
TEST_F(SP276Trams, TheFrameConvertsTheLevelsOfTheBranch) {
  Tram(1, 10, 0).LineLwEquation = 1;
  const TDayNightVals lw = SP276Power();
  ExpectBands(lw.Day.Okt, Spread(68, kSP276TramScale, 10 * std::log10(7.5) + 3));
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_NEAR(lw.Day.MaxLa, 86 + 20 * std::log10(7.5) + 10 * std::log10(kFullSpaceTeta), 1e-9);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(86, kSP276TramScale, kMaxPowerTerm));
  // The source's given values show the day's levels at 7.5 m.
  EXPECT_NEAR(Data().SoundVals.La, 68, 1e-9);
  EXPECT_NEAR(Data().SoundVals.MaxLa, 86, 1e-9);
  EXPECT_EQ(Data().Ro, 7.5);
}

TEST_F(SP276Trams, ATrackBaseOutsideTheTableGivesNoLevels) {
  for (int base : {-1, 4}) {
    SCOPED_TRACE(base);
    Tram(base, 60, 60);
    platform::Worksheet& sheet = StartProtocol(false);
    const TDayNightVals lw = SP276Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    EXPECT_EQ(Road().La, 0);
    EXPECT_EQ(Road().Lmax, 0);
    EXPECT_EQ(sheet.Text(4, 5), "не выбрано");
    // An unknown base must end in plain zeros; an infinite or undefined number in a band would
    // spread into later sums.
    for (double band : lw.Day.Okt) EXPECT_TRUE(std::isfinite(band));
  }
}

// Fixes the order inside the branch: levels first, then rows, then the distance. The first row
// already fails, yet the bands are filled with the spread of 68, and the distance still has the 12
// from Tram(). The error must pass through to the caller, not be swallowed.
TEST_F(SP276Trams, AFailingProtocolEndsTheBranchWithTheLevelsAtTheTrackAndReachesTheCaller) {
  Tram(1, 10, 0);
  StartProtocol(false);
  world.ExcelReport->CurSheet = nullptr;  // every row fails
  TDayNightVals levels;
  EXPECT_THROW(RunBranch(SP276TramEmission, levels, world.ExcelReport.get()), EExcelReportError);
  ExpectBands(levels.Day.Okt, Spread(68, kSP276TramScale));
  EXPECT_EQ(Data().Ro, 12);  // not set: the branch ended before
}

TEST_F(SP276Trams, ProtocolRows) {
  Tram(2, 60, 20);
  platform::Worksheet& sheet = StartProtocol(false);
  SP276Power();
  // Seven rows, 4 to 10, one fewer than by the handbook: there is no row for the base correction,
  // so the rows after the intensity stand one higher.
  ASSERT_EQ(CurRow(), 3 + 7 + 2);
  const std::string pair = "1-3 5-6 7-8 9-15";
  ExpectRows(sheet, 4,
             {{"Вид основания путей:", "1-4 5-15", 16, ""},
              {"Интенсивность движения N, ед./ч", pair, 0, "исходные данные"},
              {"Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", pair, 0, "табл. 6.13 [19]"},
              {"Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", pair, 0, "табл. 6.13 [19]"},
              {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 6.14 [19]"},
              {"Октавные уровни звукового давления от трамваев на расстоянии 7.5 м днём: L, дБ", "1-3", 40,
               "Lтрп+Dкорр_трам."},
              {"Октавные уровни звукового давления от трамваев на расстоянии 7.5 м ночью: L, дБ", "1-3", 40,
               "Lтрп+Dкорр_трам."}});
  EXPECT_EQ(sheet.Text(4, 5), "шпально-щебёночное на монолитной бетонной плите");
  EXPECT_EQ(sheet.Text(5, 5), "днём = 60");
  EXPECT_EQ(sheet.Text(5, 7), "ночью = 20");
  // Base 2 adds 55 to the intensity term, giving about 72.8 by day and 68.0 by night. The maximum
  // of 83 comes from the table, as both levels are below it.
  EXPECT_EQ(sheet.Text(6, 5), "днём - " + FormatFloat("0.0", 10 * std::log10(60.0) + 55));
  EXPECT_EQ(sheet.Text(6, 7), "ночью - " + FormatFloat("0.0", 10 * std::log10(20.0) + 55));
  EXPECT_EQ(sheet.Text(7, 5), "днём = 83.0");
  EXPECT_EQ(sheet.Text(8, 3), "Dкорр_трам.");
  EXPECT_EQ(BandTexts(sheet, 8), (std::vector<std::string>{"—", "-12.6", "-15.5", "-18.4", "-5.6", "-3.7",
                                                           "-6.4", "-11.5", "-23.4"}));
  EXPECT_EQ(sheet.Text(9, 5), "—");
  EXPECT_EQ(sheet.Text(9, 14), FormatFloat("0.0", 10 * std::log10(60.0) + 55));
  EXPECT_EQ(sheet.Text(9, 15), "83.0");
  ExpectSymbolAt(sheet, 8, 3, 1, "D");
  ExpectSymbolAt(sheet, 9, 4, 6, "D");
  ExpectGreekStandInsOnly(sheet);
}

}  // namespace
