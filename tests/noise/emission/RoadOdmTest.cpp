// The motor-road branch by ODM 218.2.013-2011: design hourly intensities, the level for standard
// conditions with its corrections, the maximum, and the protocol rows. The flows keep their
// bands at 7.5 m (line equation 2).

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
using testsupport::ExpectSubscriptRun;
using testsupport::ExpectSymbolAt;
using testsupport::kFixtureRoadScale;
using testsupport::Spread;

namespace {

// About 25.50 dB. Only the maximum spectrum gets it, so a comparison of day or night bands must
// leave it out.
const double kMaxPowerTerm = 20 * std::log10(7.5) + 8;

class RoadOdm : public testsupport::TransportTest {
 protected:
  // Every correction is either 0 or cancelled by another with these inputs, so each case below can
  // change one influence at a time.
  void SetUp() override {
    Flow(kRoadTipMotorway);
    Road().useODM = true;
    Road().MethodTip = kRoadMethodODM;
    // 10 000 vehicles a day at the speed they were counted at, no lorries, asphalt concrete.
    Road().NaSut = 10000;
    Road().Va = 50;
    // Equal to Va, which makes the speed correction 0.
    Road().VaForN = 50;
    Road().TrackPercent = 0;
    // Kind 1 is asphalt concrete in this method, whereas the handbook method has it as 0 and
    // cement concrete as 1. The index means nothing without the method.
    Road().SurfaceTip = 1;
    Road().RazdWidth = 0;
  }
};

TEST_F(RoadOdm, TheStandardRoad) {
  const TDayNightVals lw = Power();
  // Of the 10 000 vehicles a day, 7.6 % fall on an hour of the day and 3.9 % on an hour of the
  // night.
  EXPECT_NEAR(Road().Na, 760, 1e-9);
  EXPECT_NEAR(Road().NaNight, 390, 1e-9);
  // 8.8 lg N + 50 - 3 (no lorries) + 3 (cars 100 % on asphalt concrete).
  const double day = 8.8 * std::log10(760.0) + 50;
  const double night = 8.8 * std::log10(390.0) + 50;
  EXPECT_NEAR(Road().La, day, 1e-9);
  EXPECT_NEAR(Road().LaNight, night, 1e-9);
  EXPECT_NEAR(day, 75.35, 0.005);
  EXPECT_NEAR(night, 72.80, 0.005);
  // This method writes its maximum into the record, where the handbook method leaves the user's
  // value. At 50 km/h without lorries it is 74 for both periods and is not raised to the day's
  // level of 75.35.
  EXPECT_EQ(Road().Lmax, 74);
  EXPECT_EQ(Road().LmaxNight, 74);
  EXPECT_EQ(Road().EffectiveLmax, 74);
  EXPECT_EQ(Data().Ro, 7.5);
  ExpectBands(lw.Day.Okt, Spread(day, kFixtureRoadScale));
  ExpectBands(lw.Night.Okt, Spread(night, kFixtureRoadScale));
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(74, kFixtureRoadScale, kMaxPowerTerm));
  ExpectBands(Data().MaxSpectr.Night.Okt, Spread(74, kFixtureRoadScale, kMaxPowerTerm));
  EXPECT_EQ(lw.Day.Okt[0], 0);  // the -999 band
}

TEST_F(RoadOdm, LorriesSpeedSurfaceAndStrip) {
  struct Case {
    const char* what;
    double TrackPercent, Va, VaForN, RazdWidth;
    int SurfaceTip;
    double lorries, speed, surface, strip, Lmax;
  };
  // The surface correction of asphalt concrete depends on the share of cars: 3 dB from 90 %, 1.5
  // at 80 % and 0.5 at 38 %. The speed correction follows the difference between Va and VaForN, so
  // 100 km/h counted at 100 gives 0. The maximum follows Va itself, 32 lg(Va / 50) above 74
  // without lorries or 80 with them, and ignores surface and strip.
  const Case cases[] = {
      {"10 % lorries, cars exactly 90 %", 10, 50, 50, 0, 1, -2, 0, 3, 0, 80},
      {"20 % lorries", 20, 50, 50, 0, 1, -1, 0, 1.5, 0, 80},
      {"62 % lorries", 62, 50, 50, 0, 1, 1.4, 0, 0.5, 0, 80},
      {"66 % lorries", 66, 50, 50, 0, 1, 3, 0, 0.5, 0, 80},
      {"100 km/h", 10, 100, 100, 0, 1, -2, 0, 3, 0, 32 * std::log10(2.0) + 80},
      {"10 km/h slower", 0, 40, 50, 0, 1, -3, -2, 3, 0, 32 * std::log10(0.8) + 74},
      {"10 km/h faster", 0, 60, 50, 0, 1, -3, 1.375, 3, 0, 32 * std::log10(1.2) + 74},
      {"25 km/h faster", 0, 75, 50, 0, 1, -3, 2.5, 3, 0, 32 * std::log10(1.5) + 74},
      {"a strip of 3 m", 0, 50, 50, 3, 1, -3, 0, 3, -0.25, 74},
      {"a strip of 15 m", 0, 50, 50, 15, 1, -3, 0, 3, -1.25, 74},
      {"a strip of 30 m", 0, 50, 50, 30, 1, -3, 0, 3, -1.5, 74},
      {"rough surface treatment", 0, 50, 50, 0, 0, -3, 0, 4, 0, 74},
      {"stone mastic asphalt", 0, 50, 50, 0, 2, -3, 0, -2, 0, 74},
      {"an unknown surface", 0, 50, 50, 0, 5, -3, 0, 0, 0, 74},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts back the inputs of the standard road before the case sets its own five.
    SetUp();
    Road().TrackPercent = c.TrackPercent;
    Road().Va = c.Va;
    Road().VaForN = c.VaForN;
    Road().RazdWidth = c.RazdWidth;
    Road().SurfaceTip = c.SurfaceTip;
    platform::Worksheet& sheet = StartProtocol(false);
    Power();
    // The corrections are added as plain decibels. For 20 % lorries, -1 + 0 + 1.5 + 0 = 0.5, so
    // the day's 75.35 becomes 75.85.
    const double sum = c.lorries + c.speed + c.surface + c.strip;
    // The intensities stay 760 and 390 in every case, since none of them changes the daily
    // traffic.
    EXPECT_NEAR(Road().La, 8.8 * std::log10(760.0) + 50 + sum, 1e-9);
    EXPECT_NEAR(Road().LaNight, 8.8 * std::log10(390.0) + 50 + sum, 1e-9);
    EXPECT_NEAR(Road().Lmax, c.Lmax, 1e-9);
    EXPECT_EQ(Road().LmaxNight, Road().Lmax);
    // On the sheet the speed comes before the lorries, unlike in the case table. These two rows
    // show one decimal, so 1.375 appears rounded, while surface and strip show two.
    EXPECT_EQ(sheet.Text(12, 5), FormatFloat("0.#", c.speed));
    EXPECT_EQ(sheet.Text(13, 5), FormatFloat("0.#", c.lorries));
    EXPECT_EQ(sheet.Text(14, 5), FormatFloat("0.##", c.surface));
    EXPECT_EQ(sheet.Text(15, 5), FormatFloat("0.##", c.strip));
  }
  // The one maximum with both lorries and another speed, worked by hand: 9.63 + 80.
  EXPECT_NEAR(32 * std::log10(2.0) + 80, 89.63, 0.005);
}

TEST_F(RoadOdm, NoDailyTrafficGivesNoLevels) {
  Road().NaSut = 0;
  // Values that the method itself would not give, so it is visible that a run without traffic does
  // not overwrite them.
  Road().Lmax = 77;
  Road().LmaxNight = 66;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  EXPECT_EQ(Road().Na, 0);
  EXPECT_EQ(Road().NaNight, 0);
  EXPECT_EQ(Road().La, 0);
  EXPECT_EQ(Road().LaNight, 0);
  EXPECT_EQ(Road().Lmax, 77);  // the stored maxima stay
  EXPECT_EQ(Road().LmaxNight, 66);
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  // No intensity means no logarithm to take: the standard level is shown as 0.
  EXPECT_EQ(sheet.Text(11, 5), "Днём: 0");
  EXPECT_EQ(sheet.Text(11, 8), "Ночью: 0");
  EXPECT_EQ(sheet.Text(17, 5), "Днём - 0.0");
}

TEST_F(RoadOdm, NoSpeedGivesNoLevelsWhileTheStandardLevelsAreShown) {
  // VaForN stays 50; only the actual speed is missing.
  Road().Va = 0;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  EXPECT_EQ(Road().La, 0);
  EXPECT_EQ(Road().LaNight, 0);
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Bands(Data().MaxSpectr.Day.Okt), Bands(TOktavArray{}));
  // The standard level needs the intensity alone, so the sheet still shows it, 75.35 before
  // rounding, although the run ends without levels.
  EXPECT_EQ(sheet.Text(11, 5), "Днём: " + FormatFloat("0.#", 8.8 * std::log10(760.0) + 50));
  EXPECT_EQ(sheet.Text(11, 8), "Ночью: " + FormatFloat("0.#", 8.8 * std::log10(390.0) + 50));
}

TEST_F(RoadOdm, ABandWithoutScaleValueStaysEmpty) {
  *TransportSpectrumForWriting(kMotorRoadSpectrumID) = {-1, -2, -999, -4, -5, -6, -7, -8, -9};
  const TDayNightVals lw = Power();
  // The maximum spectra are included because the power term must not turn their empty band into
  // 25.50.
  for (const TSoundVals* v :
       std::vector<const TSoundVals*>{&lw.Day, &lw.Night, &Data().MaxSpectr.Day, &Data().MaxSpectr.Night}) {
    EXPECT_EQ(v->Okt[2], 0);
    EXPECT_GT(v->Okt[0], 0);
  }
}

TEST_F(RoadOdm, ProtocolRows) {
  // The share is shown with one decimal here, "12.3", against two in the handbook protocol.
  Road().TrackPercent = 12.34;
  Road().RazdWidth = 5;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  // Eighteen rows from row 4 end at row 21, and the current row is then 23.
  ASSERT_EQ(CurRow(), 3 + 18 + 2);
  const std::string single = "1-3 5-15";
  const std::string pair = "1-3 5-7 8-10 11-15";
  // Entry n is row n + 3; the cell reads and the character positions below are tied to this order.
  ExpectRows(
      sheet, 4,
      {{"Вид дорожного покрытия", single, 16, "исходные данные"},
       {"Суточная интенсивность движения автотранспорта Nсут, авт./сутки", single, 16, "исходные данные"},
       {"Скорость потока при измерении суточной интенсивности, км/ч", single, 16, "исходные данные"},
       {"Фактическая скорость потока, км/ч", single, 16, "исходные данные"},
       {"% грузового транспорта в потоке", single, 16, "исходные данные"},
       {"Расчетная интенсивность движения в дневное время Nд, авт./час", single, 16, "ф-ла (6.3) [16]"},
       {"Расчетная интенсивность движения в ночное время Nн, авт./час", single, 16, "ф-ла (6.4) [16]"},
       {"Расчетный эквивалентный уровень звука на расстоянии 7.5 м для стандартных условий LАтрп7.5, дБА ",
        pair, 32, "ф-ла (6.2) [16]"},
       {"Поправка на отличие фактической скорости потока DLAск, дБА", single, 16, "Табл. 6.3 [16]"},
       {"Поправка на долю грузового транспорта в потоке DLAгруз, дБА", single, 16, "Табл. 6.2 [16]"},
       {"Поправка на вид дорожного покрытия DLАпок, дБА", single, 16, "Табл. 6.5 [16]"},
       {"Поправка на ширину разделительной полосы DLАрп, дБА", single, 16, "Табл. 6.6 [16]"},
       {"* поправка на продольный уклон дорожного полотна учитывается непосредственно при расчёте каждого из "
        "точечных эквивалентных источников, дБА",
        "1-15", 16, ""},
       {"Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", pair, 0, "ф-ла (6.1) [16]"},
       {"Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", pair, 0, "ф-ла (6.6) [16]"},
       {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 7 [11]"},
       {"Октавные уровни звукового давления на расстоянии 7.5 м днём: L, дБ", "1-3", 40, "Lтрп+Dкорр_авт."},
       {"Октавные уровни звукового давления на расстоянии 7.5 м ночью: L, дБ", "1-3", 40,
        "Lтрп+Dкорр_авт."}});
  EXPECT_EQ(sheet.Text(4, 5), "асфальтобетон");
  EXPECT_EQ(sheet.Text(5, 5), "10000");
  EXPECT_EQ(sheet.Text(6, 5), "50");
  EXPECT_EQ(sheet.Text(8, 5), "12.3");
  EXPECT_EQ(sheet.Text(9, 5), "760");
  EXPECT_EQ(sheet.Text(10, 5), "390");
  // Row 11 is the level before the corrections; row 17 is the one with them.
  EXPECT_EQ(sheet.Text(11, 5), "Днём: 75.4");
  EXPECT_EQ(sheet.Text(11, 8), "Ночью: 72.8");
  // The strip of 5 m gives a correction that needs the second decimal.
  EXPECT_EQ(sheet.Text(15, 5), "-0.63");
  EXPECT_EQ(sheet.Text(17, 5), "Днём - " + FormatFloat("0.0", Road().La));
  // Any lorries raise the base of the maximum from 74 to 80, and 50 km/h adds nothing to it.
  EXPECT_EQ(sheet.Text(18, 5), "Днём - 80.0");
  EXPECT_EQ(sheet.Text(18, 8), "Ночью - 80.0");
  EXPECT_EQ(sheet.Text(19, 3), "Dкорр_авт.");
  EXPECT_EQ(BandTexts(sheet, 19), (std::vector<std::string>{"—", "-2.0", "-4.0", "-6.0", "-8.0", "-3.0",
                                                            "-10.0", "-14.0", "-20.0"}));
  // Columns 14 and 15 close the row of bands with the level and the maximum.
  EXPECT_EQ(sheet.Text(20, 14), FormatFloat("0.0", Road().La));
  EXPECT_EQ(sheet.Text(20, 15), "80.0");
  EXPECT_EQ(sheet.Text(20, 9), FormatFloat("0.0", lw.Day.Okt[4]));

  // The subscripts: "Атрп7.5" of the standard level, the indices after each "DL".
  ExpectSubscriptRun(sheet, 11, 84, 7, "Атрп7.5");
  ExpectSubscriptRun(sheet, 12, 51, 3, "Aск");
  ExpectSubscriptRun(sheet, 13, 50, 5, "Aгруз");
  ExpectSubscriptRun(sheet, 14, 38, 4, "Апок");
  ExpectSubscriptRun(sheet, 15, 44, 3, "Арп");
  // In these four labels the D stands two characters before its subscript, here 49 against 51, so
  // both numbers have to move together when a label changes.
  ExpectSymbolAt(sheet, 12, 1, 49, "D");
  ExpectSymbolAt(sheet, 13, 1, 48, "D");
  ExpectSymbolAt(sheet, 14, 1, 36, "D");
  ExpectSymbolAt(sheet, 15, 1, 42, "D");
  ExpectSymbolAt(sheet, 19, 3, 1, "D");
  ExpectSymbolAt(sheet, 20, 4, 6, "D");
  ExpectGreekStandInsOnly(sheet);
}

}  // namespace
