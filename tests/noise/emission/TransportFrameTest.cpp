// The frame of a transport flow's power: the conversion of the levels a branch leaves at its
// reference distance (shown with the tram branch), the stage of levels the user gives, the last
// step, the header and conversion rows.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/SourcePower.h"
#include "noise/emission/TransportFrame.h"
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
using testsupport::kFixtureTramScale;

namespace {

// Checks how GetRoadLw-style road results turn levels at the reference distance Ro into sound
// power. The tests fill the record through Road() and Data(), then call Power(), which returns day
// and night values and also writes back MaxDelta, MaxSpectr and, for given levels, Ro. The first
// fixture lets the model calculate tram levels; the second supplies La and Lmax itself. Expected
// bands come from Spread, which takes a level, a scale and a conversion term. Protocol tests call
// StartProtocol before Power(), because the rows are written while the power is calculated.
constexpr double kTol = 1e-9;
// 60 trams an hour on a ballasted sleeper track: 10 lg 60 + 4 + 51 dBA at 7.5 m, maximum 86.
const double kTramLa = 10 * std::log10(60.0) + 55;
// With 60 trams an hour kTramLa is 17.78 + 55 = 72.78 dBA, so this maximum lies above it and the
// difference stays positive after conversion.
constexpr double kTramLmax = 86;
// 20 lg 7.5 is 17.50, and the 8 dB is 10 lg of the half space 2 pi, rounded.
const double kHalfSpacePoint = 20 * std::log10(7.5) + 8;  // the maximum sound's term, 25.50 dB

// Sixty trams an hour in both periods make day and night equal, so tests can compare both with one
// expected spectrum. The returned reference is the flow itself, which lets a test set
// LineLwEquation on it in the same statement.
class TransportFrame : public testsupport::TransportTest {
 protected:
  // 60 trams an hour day and night on a ballasted sleeper track.
  TSoundObj& Tram(double length = 100) {
    Flow(kRoadTipTram, length);
    Road().TramSurfaceTip = 1;
    Road().Na = 60;
    Road().NaNight = 60;
    return *flow;
  }
};

// The same tram level goes through the three line equations, so the term added to the bands is
// what changes between cases. The maximum level and its spectrum are expected to come out the same
// each time.
TEST_F(TransportFrame, TheLineEquationsConvertTheNonEmptyBandsIntoPowerPerMetre) {
  struct Case {
    int equation;
    double length;
    double term;
    double tolerance;
  };
  // 10 lg 7.5 is 8.75 dB, the distance term shared by the equations that convert.
  const double lgRo = 10 * std::log10(7.5);
  // For l = 15 the ratio l/2Ro is 1, so 2 arctg 1 = pi/2 and the term is 8.75 + 8 - 1.96 = 14.79
  // dB. For l = 1e7 the angle falls short of pi by about 3e-6, which shifts the result by some
  // 4e-6 dB; that is why this case needs the wider tolerance of 1e-5.
  const Case cases[] = {
      {1, 100, lgRo + 3, kTol},                                         // infinite line, 11.75 dB
      {0, 15, lgRo + 8 - 10 * std::log10(std::numbers::pi / 2), kTol},  // l = 2 Ro
      {0, 1e7, lgRo + 8 - 10 * std::log10(std::numbers::pi), 1e-5},     // very long: the limit
      {2, 100, 0, kTol},                                                // no conversion
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("equation " + std::to_string(c.equation) + ", l " + std::to_string(c.length));
    Tram(c.length).LineLwEquation = c.equation;
    const TDayNightVals lw = Power();
    const TOktavArray expected = Spread(kTramLa, kFixtureTramScale, c.term);
    ExpectBands(lw.Day.Okt, expected, c.tolerance);
    ExpectBands(lw.Night.Okt, expected, c.tolerance);
    EXPECT_EQ(lw.Day.Okt[0], 0);  // the -999 band stays empty
    // The A-level is expected to be the A-weighted sum of the converted bands, not the old level
    // with the term added.
    EXPECT_NEAR(lw.Day.La, ALevel(expected), c.tolerance);
    // The maximum is converted whatever the equation.
    EXPECT_NEAR(lw.Day.MaxLa, kTramLmax + 20 * std::log10(7.5) + 10 * std::log10(kFullSpaceTeta), kTol);
    ExpectBands(Data().MaxSpectr.Day.Okt, Spread(kTramLmax, kFixtureTramScale, kHalfSpacePoint));
    // The difference is taken after both levels are converted, so it depends on the equation
    // although MaxLa does not.
    EXPECT_NEAR(Road().MaxDelta, lw.Day.MaxLa - lw.Day.La, kTol);
  }
  EXPECT_NEAR(kHalfSpacePoint, 25.50, 0.005);
  EXPECT_NEAR(10 * std::log10(7.5) + 3, 11.75, 0.005);
}

// Two conversions of one maximum differ here on purpose. MaxLa gets 10 lg(4 pi) = 10.99 dB and
// reaches 86 + 17.50 + 10.99 = 114.49, while the spectrum keeps the fixed 8 dB. Using one term for
// both would break one of the two checks.
TEST_F(TransportFrame, TheMaximumTakesTheSolidAngleWhileItsSpectrumTakesTheHalfSpace) {
  Tram();
  Data().Teta = 4 * std::numbers::pi;
  const TDayNightVals lw = Power();
  EXPECT_NEAR(lw.Day.MaxLa, kTramLmax + 20 * std::log10(7.5) + 10.99, 0.005);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(kTramLmax, kFixtureTramScale, kHalfSpacePoint));
  EXPECT_EQ(flow->Teta, Data().Teta);  // the source takes the record's solid angle
  EXPECT_TRUE(Data().isMaxFromNearestPoint);
}

// A small solid angle lowers the maximum's term to 17.50 - 6.99 = 10.51 dB, below the 11.75 dB the
// bands receive. Starting from equal levels, the equivalent level would end about 1.24 dB above
// the maximum, so the maximum is raised to it and the difference becomes 0 instead of negative.
TEST_F(TransportFrame, AConvertedLevelAboveTheConvertedMaximumLiftsItAndZerosTheDifference) {
  Tram().LineLwEquation = 1;
  Road().TramSurfaceTip = 3;
  Road().Na = 10000;  // 101 dBA, its own maximum
  Data().Teta = 0.2;  // the maximum gets 20 lg 7.5 - 7 dB, the bands 11.75 dB
  const TDayNightVals lw = Power();
  EXPECT_NEAR(lw.Day.MaxLa, lw.Day.La, kTol);
  EXPECT_EQ(Road().MaxDelta, 0);
  EXPECT_GT(lw.Day.La, 101 + 20 * std::log10(7.5) - 7);
}

// No trams by day means no day level, so there is nothing to convert. The values 123 and 456 are
// markers: the day's must survive, which shows that an empty period leaves its difference field
// alone, and the night's must be overwritten.
TEST_F(TransportFrame, AnEmptyPeriodIsNeitherConvertedNorTouched) {
  Tram().LineLwEquation = 1;
  Road().Na = 0;
  Road().NaNight = 100;
  Road().MaxDelta = 123;
  Road().MaxDeltaNight = 456;
  TDayNightVals lw = Power();
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_EQ(Bands(lw.Day.Okt), Bands(TOktavArray{}));
  EXPECT_EQ(lw.Day.La, 0);
  EXPECT_EQ(lw.Day.MaxLa, 0);
  EXPECT_EQ(Road().MaxDelta, 123);
  EXPECT_FALSE(lw.Night.isempty);
  const double nightLa = 10 * std::log10(100.0) + 55;
  // A hundred trams give 20 + 55 = 75 dBA, and equation 1 adds 11.75 dB to the bands.
  ExpectBands(lw.Night.Okt, Spread(nightLa, kFixtureTramScale, 10 * std::log10(7.5) + 3));
  EXPECT_NE(Road().MaxDeltaNight, 456);

  Data().TimeTip = 2;  // night only: the day stays empty, the night is returned
  lw = Power();
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_FALSE(lw.Night.isempty);
}

// TimeTip 0 keeps both periods, 1 the day and 2 the night. The flow has trams in both periods, so
// an empty result can come from the time mode alone.
TEST_F(TransportFrame, TheTimeModeClearsThePeriodTheSourceDoesNotWorkIn) {
  struct Case {
    int TimeTip;
    bool day;
    bool night;
  };
  for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, true}}) {
    SCOPED_TRACE(c.TimeTip);
    Tram();
    Data().TimeTip = c.TimeTip;
    const TDayNightVals lw = Power();
    EXPECT_EQ(!lw.Day.isempty, c.day);
    EXPECT_EQ(!lw.Night.isempty, c.night);
    // The maximum spectrum has to be cleared together with the power. Band 4 (500 Hz) serves as
    // the probe because the fixture's scale gives it a level, unlike band 0.
    EXPECT_EQ(Data().MaxSpectr.Day.Okt[4] > 0, c.day);
    EXPECT_EQ(Data().MaxSpectr.Night.Okt[4] > 0, c.night);
  }
}

// The infinite term must not reach the results: the whole day, including its maximum and the
// maximum spectrum, is expected to be zero and marked empty.
TEST_F(TransportFrame, ASourceWithoutLengthGetsNoPowerByTheFiniteLineEquation) {
  // A flow whose source is no line has l = 0: -10 lg(2 arctg 0) is infinite.
  flow = &PointSource();
  // Tram() is bypassed here, so the record's kind, the road kind, CalcLa and the tram data are set
  // by hand.
  Data().SoundTip = kSoundTipTransport;
  Road().RoadTip = kRoadTipTram;
  Road().CalcLa = true;
  Road().TramSurfaceTip = 1;
  Road().Na = 60;
  flow->LineLwEquation = 0;
  const TDayNightVals lw = Power();
  EXPECT_TRUE(lw.Day.isempty);
  for (double band : lw.Day.Okt) EXPECT_EQ(band, 0);
  for (double band : Data().MaxSpectr.Day.Okt) EXPECT_EQ(band, 0);
  EXPECT_EQ(lw.Day.La, 0);
  EXPECT_EQ(lw.Day.MaxLa, 0);
}

// A free-standing record has no source object to supply the length and line equation, so the
// calculation throws instead of assuming values.
TEST_F(TransportFrame, ARecordWithoutItsSourceIsRefused) {
  TInitialSoundVals alone;
  alone.SoundTip = kSoundTipTransport;
  alone.Road.CalcLa = true;
  EXPECT_THROW(GetRoadLw(alone), std::logic_error);
}

// Comparisons are exact because writing rows must not alter a single bit of the result. The third
// run repeats the calculation on the same record, which shows that values written back by earlier
// runs do not feed into later ones.
TEST_F(TransportFrame, TheSameDataGiveTheSamePowerWithTheProtocolOnOrOff) {
  Tram().LineLwEquation = 0;
  const TDayNightVals quiet = Power();
  StartProtocol(false);
  const TDayNightVals written = Power();
  const TDayNightVals again = Power();
  for (const TDayNightVals* lw : {&written, &again}) {
    EXPECT_EQ(Bands(lw->Day.Okt), Bands(quiet.Day.Okt));
    EXPECT_EQ(lw->Day.La, quiet.Day.La);
    EXPECT_EQ(lw->Night.MaxLa, quiet.Night.MaxLa);
  }
  // Guards the comparison itself: rows really were written during the protocol runs.
  EXPECT_GT(CurRow(), 0);
}

// ---- Levels the user gives ----

class GivenTransportLevels : public testsupport::TransportTest {
 protected:
  // The -999 entry empties the 31.5 Hz band. Elsewhere the entry is added to the level, so 70 dBA
  // gives 70 - 2 = 68 dB in band 4.
  static constexpr TOktavArray kScale = {-999, -5, -4, -3, -2, 0, 1, -1, -6};
  TSoundObj& Given(int RoadTip, double La, double Lmax, double LaNight, double LmaxNight) {
    Flow(RoadTip);
    Road().CalcLa = false;
    Road().La = La;
    Road().Lmax = Lmax;
    Road().LaNight = LaNight;
    Road().LmaxNight = LmaxNight;
    Data().KorrScale.Scale = kScale;
    Data().Ro = 7.5;
    return *flow;
  }
};

TEST_F(GivenTransportLevels, ASingleSourceBecomesThePowerOfOnePassFromItsMaximum) {
  Given(kRoadTipSingleSource, 0, 70, 0, 60);
  const TDayNightVals lw = Power();
  // Both periods are described by the maximum levels.
  EXPECT_EQ(Road().La, 70);
  EXPECT_EQ(Road().LaNight, 60);
  ExpectBands(lw.Day.Okt, Spread(70, kScale, kHalfSpacePoint));
  ExpectBands(lw.Night.Okt, Spread(60, kScale, kHalfSpacePoint));
  // The A-levels stay at the 70 dBA given for the distance Ro, although the bands beside them are
  // already power. With La equal to the maximum, MaxDelta is 0.
  EXPECT_EQ(lw.Day.La, 70);
  EXPECT_EQ(lw.Day.MaxLa, 70);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(70, kScale, kHalfSpacePoint));
  EXPECT_EQ(Road().MaxDelta, 0);
  EXPECT_EQ(Road().EffectiveLmax, 70);
}

// An unknown kind leaves the name cell blank but does not stop the calculation: the given levels
// still yield a day result.
TEST_F(GivenTransportLevels, AKindOutsideTheListHasNoNameInTheHeader) {
  Given(9, 70, 80, 65, 75);
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  EXPECT_EQ(sheet.Text(1, 1), "Тип источника шума:");
  EXPECT_EQ(sheet.Text(1, 5), "");
  EXPECT_FALSE(lw.Day.isempty);
}

// Band 4 shows the path: 70 - 2 + 11.75 = 79.75 dB per metre. The night has a maximum of 75 but an
// equivalent level of 0, and the missing equivalent level alone makes the period empty.
TEST_F(GivenTransportLevels, GivenLevelsOfALineBecomePowerPerMetre) {
  Given(kRoadTipMotorway, 70, 80, 0, 75).LineLwEquation = 1;
  const TDayNightVals lw = Power();
  const TOktavArray day = Spread(70, kScale, 10 * std::log10(7.5) + 3);
  ExpectBands(lw.Day.Okt, day);
  EXPECT_NEAR(lw.Day.La, ALevel(day), kTol);
  // The maximum of given levels takes the half space, not the solid angle.
  EXPECT_NEAR(lw.Day.MaxLa, 80 + kHalfSpacePoint, kTol);
  EXPECT_NEAR(Road().MaxDelta, lw.Day.MaxLa - lw.Day.La, kTol);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(80, kScale, kHalfSpacePoint));
  // No night level: the night stays empty with its maximum spectrum.
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(TOktavArray{}));
}

// At Ro = 0 the logarithm would be infinite, so 1 m replaces it and is stored in the record. Since
// lg 1 = 0, just the constants remain: 3 dB for the bands and 8 dB for the maximum, 80 + 8 = 88.
TEST_F(GivenTransportLevels, LevelsGivenAtNoDistanceAreTakenAtOneMetre) {
  Given(kRoadTipMotorway, 70, 80, 65, 75).LineLwEquation = 1;
  Data().Ro = 0;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  EXPECT_EQ(Data().Ro, 1);
  ExpectBands(lw.Day.Okt, Spread(70, kScale, 3));
  EXPECT_NEAR(lw.Day.MaxLa, 88, kTol);
  ExpectBands(Data().MaxSpectr.Night.Okt, Spread(75, kScale, 8));
  // The given levels were written before the distance was replaced.
  EXPECT_EQ(sheet.Text(4, 1), "Эквивалентный уровень шума на расстоянии 0 м: Lтрп, дБА");
  EXPECT_EQ(sheet.Text(5, 1), "Максимальный уровень шума на расстоянии 0 м: Lтрп_макс, дБА");
  // The conversion row comes after the replacement, so it shows 1 m while rows 4 and 5 still show
  // 0 m.
  EXPECT_EQ(sheet.Text(9, 3), "Ro = 1 м\nl = 100 м");
}

// ---- Protocol rows ----

TEST_F(TransportFrame, HeaderAndConversionRows) {
  Tram(50).LineLwEquation = 0;
  Road().RoadName = "ул. Лесная";
  Road().RoadWidth = 12.345;
  Road().RowsCount = 4;
  Road().RazdWidth = 2.5;
  Data().isPulse = true;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();

  ExpectRows(sheet, 1,
             {{"Тип источника шума:", "1-4 5-15", 16, ""},
              {"Название: ", "2-4 5-7 8-10 11-15", 16, ""},
              {"Пространственный угол излучения, рад.", "1-2", 0, "исходные данные"}});
  EXPECT_EQ(sheet.Text(1, 5), "трамвайные пути");
  EXPECT_EQ(sheet.Text(2, 2), "ул. Лесная");
  // The width is rounded to two decimals, 12.345 to 12.35, whereas 2.5 below is printed without a
  // padding zero.
  EXPECT_EQ(sheet.Text(2, 5), "Ширина = 12.35 м");
  EXPECT_EQ(sheet.Text(2, 8), "Кол-во полос = 4");
  EXPECT_EQ(sheet.Text(2, 11), "Ширина разд. полосы = 2.5 м");
  EXPECT_EQ(sheet.Text(3, 3), "W = 12.57");
  ExpectSymbolAt(sheet, 3, 3, 1, "W");

  // The tram's eight rows, then the conversion.
  const int first = 12;
  // Three header rows and eight tram rows put the conversion at row 12. CurRow() is the last row
  // written, so four conversion rows end at 15.
  ASSERT_EQ(CurRow(), first + 3);
  const std::string formula = "Lw = L + 10lg(Ro) + 8 - 10lg(2arctg(l/2Ro))";
  ExpectRows(sheet, first,
             {{"Октавные уровни удельной (на 1 м) звуковой мощности источника днём: Lw, дБ", "1-2", 40, formula},
              {"Октавные уровни звуковой мощности максимального звука источника днём: Lwmax, дБ", "1-2", 40,
               "Lwmax = Lmax + 20lg(Ro) + 8"},
              {"Октавные уровни удельной (на 1 м) звуковой мощности источника ночью: Lw, дБ", "1-2", 40, formula},
              {"Октавные уровни звуковой мощности максимального звука источника ночью: Lwmax, дБ", "1-2", 40,
               "Lwmax = Lmax + 20lg(Ro) + 8"}});
  EXPECT_EQ(sheet.Text(first, 3), "Ro = 7.5 м\nl = 50 м");
  EXPECT_EQ(sheet.Text(first + 1, 3), "Ro = 7.5 м");
  EXPECT_EQ(sheet.Format(first, 5).Font.Size, 8);
  EXPECT_EQ(sheet.Format(first, 15).Font.Size, 8);
  EXPECT_EQ(sheet.Text(first, 5), "—");
  // Columns 5 to 13 hold the nine bands, so column 9 is band 4; columns 14 and 15 hold La and
  // MaxLa.
  EXPECT_EQ(sheet.Text(first, 9), FormatFloat("0.0", lw.Day.Okt[4]));
  EXPECT_EQ(sheet.Text(first + 1, 9), FormatFloat("0.0", Data().MaxSpectr.Day.Okt[4]));
  EXPECT_EQ(sheet.Text(first, 14), "");  // power per metre has no A-levels in the row
  ExpectGreekStandInsOnly(sheet);

  // Without isPulse the maximum's rows are left out; equation 2 has no formula.
  Data().isPulse = false;
  flow->LineLwEquation = 2;
  StartProtocol(false);
  Power();
  // Two conversion rows remain, one for the day and one for the night, so the first of them is one
  // above the last written row.
  const int conversion = CurRow() - 1;
  EXPECT_EQ(Sheet().Text(conversion, 1),
            "Октавные уровни удельной (на 1 м) звуковой мощности источника днём: Lw, дБ");
  EXPECT_EQ(Sheet().Text(conversion, 4), "");
  EXPECT_EQ(Sheet().Text(conversion + 1, 1),
            "Октавные уровни удельной (на 1 м) звуковой мощности источника ночью: Lw, дБ");
}

TEST_F(GivenTransportLevels, RowsOfGivenLevelsAndTheirConversion) {
  Given(kRoadTipMotorway, 70, 80, 65, 75).LineLwEquation = 1;
  Data().isPulse = true;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  // Three header rows, five rows for the given levels and their spectra, then four conversion
  // rows: 12 in all.
  ASSERT_EQ(CurRow(), 3 + 5 + 4);
  const std::string formula = "Lw = L + 10lg(Ro) + 3";
  ExpectRows(
      sheet, 4,
      {{"Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", "1-3 5-7 8-10 11-15", 0,
        "исходные данные"},
       {"Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", "1-3 5-7 8-10 11-15", 0,
        "исходные данные"},
       {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, Data().KorrScale.Source.Alias()},
       {"Октавные уровни звукового давления на расстоянии 7.5 м днём: Lтрп, дБ", "1-3", 40, "Lтрп-Dкорр."},
       {"Октавные уровни звукового давления на расстоянии 7.5 м ночью: Lтрп, дБ", "1-3", 40, "Lтрп-Dкорр."},
       {"Удельные (на 1м) октавные уровни звуковой мощности источника днём: Lw, дБ", "1-2", 40, formula},
       {"Октавные уровни звуковой мощности максимального звука источника днём: Lwmax, дБ", "1-2", 40,
        "Lwmax = Lmax + 20lg(Ro) + 8"},
       {"Удельные (на 1м) октавные уровни звуковой мощности источника ночью: Lw, дБ", "1-2", 40, formula},
       {"Октавные уровни звуковой мощности максимального звука источника ночью: Lwmax, дБ", "1-2", 40,
        "Lwmax = Lmax + 20lg(Ro) + 8"}});
  EXPECT_EQ(sheet.Text(4, 5), "Днём - 70.0");
  EXPECT_EQ(sheet.Text(4, 8), "Ночью - 65.0");
  EXPECT_EQ(sheet.Text(5, 5), "Днём - 80.0");
  EXPECT_EQ(sheet.Text(6, 3), "Dкорр.");
  ExpectSymbolAt(sheet, 6, 3, 1, "D");
  EXPECT_EQ(BandTexts(sheet, 6), (std::vector<std::string>{"—", "-5.0", "-4.0", "-3.0", "-2.0", "0.0", "1.0",
                                                            "-1.0", "-6.0"}));
  // The levels at Ro before the conversion, with La and MaxLa.
  EXPECT_EQ(sheet.Text(7, 9), "68.0");
  EXPECT_EQ(sheet.Text(7, 14), "70.0");
  EXPECT_EQ(sheet.Text(7, 15), "80.0");
  // The same band after conversion: the 68.0 of row 7 plus 11.75 dB.
  EXPECT_EQ(sheet.Text(9, 9), FormatFloat("0.0", lw.Day.Okt[4]));
  ExpectGreekStandInsOnly(sheet);
}

TEST_F(GivenTransportLevels, ASingleSourceWritesOnlyItsMaximumRows) {
  Given(kRoadTipSingleSource, 0, 70, 0, 60);
  platform::Worksheet& sheet = StartProtocol(false);
  Power();
  EXPECT_EQ(sheet.Text(1, 5), "проезд малой интенсивности");
  // The four rows are the maximum level, the scale, and the day and night spectra.
  ASSERT_EQ(CurRow(), 3 + 4);  // no equivalent-level row, no conversion rows without isPulse
  EXPECT_EQ(sheet.Text(4, 1), "Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА");
  EXPECT_EQ(sheet.Text(6, 4), "Lтрп_макс-Dкорр.");

  Data().isPulse = true;
  StartProtocol(false);
  Power();
  // With isPulse set, the two maximum-power rows are added at 8 and 9. No per-metre rows appear,
  // because one pass is treated as a point source.
  ASSERT_EQ(CurRow(), 3 + 4 + 2);
  ExpectRows(Sheet(), 8,
             {{"Октавные уровни звуковой мощности максимального звука источника днём: Lwmax, дБ", "1-2", 40,
               "Lwmax = Lтрп + 20lg(Ro) + 8"},
              {"Октавные уровни звуковой мощности максимального звука источника ночью: Lwmax, дБ", "1-2", 40,
               "Lwmax = Lтрп + 20lg(Ro) + 8"}});
}

}  // namespace
