// The motor-road branch by the handbook method: the level by formula (23.5), the maximum the user
// gives or, not given, the run's own equivalent level, and the protocol rows. The flows keep their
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
using testsupport::Spread;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectRows;
using testsupport::ExpectSymbolAt;
using testsupport::kFixtureRoadScale;

namespace {

// About 25.50 dB, added to the bands of the maximum spectrum only; the day and night bands stay at
// 7.5 m.
const double kMaxPowerTerm = 20 * std::log10(7.5) + 8;

class RoadHandbook : public testsupport::TransportTest {
 protected:
  // LorriesAndSurface calls this again for each case, so it restores every input that the case
  // changes.
  void SetUp() override {
    Flow(kRoadTipMotorway);
    Road().useODM = false;
    Road().MethodTip = kRoadMethodHandbook;
    // 1000 vehicles an hour at 60 km/h, no lorries, asphalt concrete, no maximum given.
    Road().Na = 1000;
    Road().NaNight = 1000;
    Road().Va = 60;
    Road().TrackPercent = 0;
    Road().SurfaceTip = 0;
    // A maximum of 0 means "not given" and makes the run fall back on its own equivalent level.
    Road().Lmax = 0;
    Road().LmaxNight = 0;
  }
};

// 30 is 10 lg 1000 for the traffic: 30 + 23.65 + 15 = 68.65 dBA. The constant holds only for the
// traffic, speed and surface of SetUp.
const double kLevel = 30 + 13.3 * std::log10(60.0) + 15;

TEST_F(RoadHandbook, AMaximumNotGivenIsTheRunsEquivalentLevel) {
  const TDayNightVals lw = Power();
  EXPECT_NEAR(kLevel, 68.65, 0.005);
  EXPECT_NEAR(Road().La, kLevel, 1e-9);
  // The fallback goes to the effective maximum, a field apart from the user's Lmax. Written into
  // Lmax, it would look like a given value in the next run.
  EXPECT_NEAR(Road().EffectiveLmax, kLevel, 1e-9);
  EXPECT_NEAR(Road().EffectiveLmaxNight, kLevel, 1e-9);
  // The record keeps "not given".
  EXPECT_EQ(Road().Lmax, 0);
  EXPECT_EQ(Road().LmaxNight, 0);
  EXPECT_EQ(Data().Ro, 7.5);
  ExpectBands(lw.Day.Okt, Spread(kLevel, kFixtureRoadScale));
  // The maximum spectrum is the day's spectrum (made the power of the maximum sound).
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(kLevel, kFixtureRoadScale, kMaxPowerTerm));
  // MaxLa is raised from 7.5 m with kFullSpaceTeta, while the bands of the maximum spectrum take
  // the fixed 8 dB, so the two do not share one term.
  EXPECT_NEAR(lw.Day.MaxLa, kLevel + 20 * std::log10(7.5) + 10 * std::log10(kFullSpaceTeta), 1e-9);

  // Other traffic: the maximum follows the new level, and the record still holds "not given".
  Road().Na = 100;
  Power();
  EXPECT_NEAR(Road().EffectiveLmax, kLevel - 10, 1e-9);
  EXPECT_NEAR(Road().EffectiveLmaxNight, kLevel, 1e-9);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(kLevel - 10, kFixtureRoadScale, kMaxPowerTerm));
  EXPECT_EQ(Road().Lmax, 0);
}

TEST_F(RoadHandbook, AGivenMaximumStays) {
  // Both values differ from the computed 68.65 and from each other, so a fallback or a mix-up of
  // day and night would show.
  Road().Lmax = 80;
  Road().LmaxNight = 75;
  const TDayNightVals lw = Power();
  EXPECT_EQ(Road().Lmax, 80);
  EXPECT_EQ(Road().EffectiveLmax, 80);
  EXPECT_EQ(Road().EffectiveLmaxNight, 75);
  EXPECT_NEAR(lw.Day.MaxLa, 80 + 20 * std::log10(7.5) + 10 * std::log10(kFullSpaceTeta), 1e-9);
  // The given maximum is spread with the same road scale as the equivalent level.
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(80, kFixtureRoadScale, kMaxPowerTerm));
  ExpectBands(Data().MaxSpectr.Night.Okt, Spread(75, kFixtureRoadScale, kMaxPowerTerm));
}

TEST_F(RoadHandbook, LorriesAndSurface) {
  struct Case {
    const char* what;
    double TrackPercent;
    int SurfaceTip;
    double change;
  };
  // The corrections add up in decibels: 4 for the lorries and 3 for cement concrete make 7. Inputs
  // outside their range give no correction and no error.
  const Case cases[] = {
      {"9 % lorries", 9, 0, 4},
      {"9 % lorries on cement concrete", 9, 1, 7},
      {"cement concrete", 0, 1, 3},
      {"a surface outside the table", 0, 2, 0},
      {"a share of lorries below 0 counts as none", -5, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    Road().TrackPercent = c.TrackPercent;
    Road().SurfaceTip = c.SurfaceTip;
    const TDayNightVals lw = Power();
    // For a road the stored level is that of the formula, not an A-weighted sum of the bands.
    EXPECT_NEAR(Road().La, kLevel + c.change, 1e-9);
    ExpectBands(lw.Day.Okt, Spread(kLevel + c.change, kFixtureRoadScale));
  }
  EXPECT_NEAR(kLevel + 4, 72.65, 0.005);
}

TEST_F(RoadHandbook, APeriodWithoutTrafficOrSpeedIsEmpty) {
  Road().NaNight = 0;
  // A maximum is given for a night without traffic: the record keeps the 70, but the night and its
  // maximum spectrum stay empty all the same.
  Road().LmaxNight = 70;
  TDayNightVals lw = Power();
  EXPECT_FALSE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Road().LaNight, 0);
  EXPECT_EQ(Road().LmaxNight, 70);
  EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(TOktavArray{}));

  // Day and night share one speed, so a speed of 0 empties both, although the day still has its
  // 1000 vehicles.
  Road().Va = 0;
  lw = Power();
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Road().La, 0);
  EXPECT_EQ(Road().LaNight, 0);
}

TEST_F(RoadHandbook, ABandWithoutScaleValueStaysEmpty) {
  *TransportSpectrumForWriting(kMotorRoadSpectrumID) = {-1, -2, -3, -999, -5, -6, -7, -8, -9};
  const TDayNightVals lw = Power();
  // All four spectra are checked because the maximum ones get 25.50 dB on top: an empty band has
  // to remain 0 and not become 25.50.
  for (const TSoundVals* v : std::vector<const TSoundVals*>{&lw.Day, &lw.Night, &Data().MaxSpectr.Day,
                                                            &Data().MaxSpectr.Night}) {
    EXPECT_EQ(v->Okt[3], 0);
    // The neighbouring bands keep their values; the first is 68.65 - 1 = 67.65 dB in the day's
    // spectrum.
    EXPECT_GT(v->Okt[0], 0);
  }
}

TEST_F(RoadHandbook, ProtocolRows) {
  Road().NaNight = 200;
  // Three decimals show the rounding of the share to two, "12.35".
  Road().TrackPercent = 12.345;
  Road().SurfaceTip = 1;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  // Eleven rows from row 4 end at row 14, and the current row stands two further on, at 16.
  ASSERT_EQ(CurRow(), 3 + 11 + 2);
  const std::string single = "1-3 5-15";
  const std::string pair = "1-3 5-7 8-10 11-15";
  // Entry n of the list is row n + 3, the numbering that the single cells below rely on.
  ExpectRows(
      sheet, 4,
      {{"Вид дорожного покрытия", single, 16, "исходные данные"},
       {"Интенсивность движения автотранспорта N, авт./ч", pair, 16, "исходные данные"},
       {"% грузового транспорта в потоке", single, 16, "исходные данные"},
       {"средняя скорость потока, км/ч", single, 16, "исходные данные"},
       {"поправка на вид дорожного покрытия DLд, дБА", single, 16, "[5]"},
       {"* поправка на продольный уклон дорожного полотна учитывается непосредственно при расчёте каждого из "
        "точечных эквивалентных источников, дБА",
        "1-15", 16, ""},
       {"Эквивалентный уровень шума на расстоянии 7.5 м: Lтрп, дБА", pair, 0, "ф-ла (23.5) [5]"},
       {"Максимальный уровень шума на расстоянии 7.5 м: Lтрп_макс, дБА", pair, 0, "исходные данные"},
       {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 7 [11]"},
       {"Октавные уровни звукового давления на расстоянии 7.5 м днём: L, дБ", "1-3", 40, "Lтрп+Dкорр_авт."},
       {"Октавные уровни звукового давления на расстоянии 7.5 м ночью: L, дБ", "1-3", 40,
        "Lтрп+Dкорр_авт."}});
  EXPECT_EQ(sheet.Text(4, 5), "цементобетон");
  EXPECT_EQ(sheet.Text(5, 5), "Днём - 1000");
  EXPECT_EQ(sheet.Text(5, 8), "Ночью - 200");
  EXPECT_EQ(sheet.Text(6, 5), "12.35");
  EXPECT_EQ(sheet.Text(7, 5), "60");
  EXPECT_EQ(sheet.Text(8, 5), "3");
  EXPECT_EQ(sheet.Text(10, 5), "Днём - " + FormatFloat("0.0", Road().La));
  EXPECT_EQ(sheet.Text(10, 8), "Ночью - " + FormatFloat("0.0", Road().LaNight));
  // The maxima this run took, not the "not given" of the record.
  EXPECT_EQ(sheet.Text(11, 5), "Днём - " + FormatFloat("0.0", Road().La));
  EXPECT_EQ(sheet.Text(11, 8), "Ночью - " + FormatFloat("0.0", Road().LaNight));
  EXPECT_EQ(sheet.Text(12, 3), "Dкорр_авт.");
  EXPECT_EQ(BandTexts(sheet, 12),
            (std::vector<std::string>{"—", "-2.0", "-4.0", "-6.0", "-8.0", "-3.0", "-10.0", "-14.0", "-20.0"}));
  // Column 15 is the maximum. It equals the level here because SetUp gives none.
  EXPECT_EQ(sheet.Text(13, 15), FormatFloat("0.0", Road().La));
  // Column 9 is the fifth band, with -8 in the scale, since the bands begin in column 5.
  EXPECT_EQ(sheet.Text(13, 9), FormatFloat("0.0", Road().La - 8));
  EXPECT_EQ(sheet.Format(13, 5).Font.Size, 8);
  ExpectSymbolAt(sheet, 8, 1, 36, "D");
  ExpectSymbolAt(sheet, 12, 3, 1, "D");
  // The source text of a row stands in column 4; the D is its sixth character, after "Lтрп+".
  ExpectSymbolAt(sheet, 13, 4, 6, "D");
  ExpectGreekStandInsOnly(sheet);
  EXPECT_FALSE(lw.Night.isempty);

  // A kind outside the table is computed and shown as asphalt concrete.
  Road().SurfaceTip = 2;
  // A new protocol puts the surface and its correction back in rows 4 and 8.
  StartProtocol(false);
  Power();
  EXPECT_EQ(Sheet().Text(4, 5), "асфальтобетон");
  EXPECT_EQ(Sheet().Text(8, 5), "0");
}

}  // namespace
