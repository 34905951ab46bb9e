// The protocol rows of one point source at one calculation point: the header (group A), the
// obstacle row (B) and the final rows (F) as the point propagation writes them; the groups of the
// image sources (C, D, E) are in ImageSourcesTest.cpp.

#include "noise/propagation/PointProtocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointPropagationTestSupport.h"
#include "platform/NumberFormat.h"
#include "platform/Workbook.h"

namespace {

// Each test drives one ISOAirReduce call with the protocol switched on and reads the sheet back by
// fixed cell positions. Captions stand in column 1, parameters in 3, formulas or origins in 4, the
// nine bands in 5 to 13, La in 14 and MaxLa in 15, so a moved column or an inserted row shifts the
// numbers used throughout these tests.
class PointProtocol : public proptest::PointPropagationFixture {
 protected:
  // Reads column 1 from row 1 to the last written row, so comparing the whole list catches a
  // missing, extra or reordered row and not just a wrong text.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int row = 1; row <= rowsWritten(); ++row) captions.push_back(cell(row, 1));
    return captions;
  }

  // The point P of the source written at a calculation point of that period kind.
  void Write(TSoundObj& snd, const TXYZ& P, int TimeTip, const std::function<void(TCalcContext&)>& prepare = {}) {
    // The calculation point lies 30 m along x at the height of P, so the distance is 30 m and the
    // path is horizontal whatever P is. The distance and angle texts expected below depend on this
    // offset.
    const TMicrofObj& mic = AddMicrof(MakeXYZ(P.x + 30, P.y, P.z), TimeTip);
    TCalcContext context = Context(true);
    // The piece state belongs to the context created here, so a test can fill it only through this
    // callback, and it has to run before the propagation reads the piece length, area or ends.
    if (prepare) prepare(context);
    TDayNightVals result;
    ISOAirReduce(snd, result, P, mic, TDayNightVals{}, snd.Name, context);
  }
};

// The order is that of the rows on the sheet, directly after the power rows. The Latin letters in
// "DW" and "a" are intentional: single characters get the Symbol font, which draws W as Ω and a as
// α.
const std::vector<std::string> kFreeFieldRows = {
    "Поправка на телесный угол DW, дБ",
    "Показатель направленности источника Di, дБ",
    "Поправка на направленность источника Dc, дБ",
    "Затухание из-за геометрической дивергенции, Adiv, дБ",
    "Коэффициент затухания звука в атмосфере a, дБ/км",
    "Учет затухания звука в атмосфере Aatm, дБ",
};
// These rows follow the atmospheric absorption row and close the attenuation part, before the
// resulting levels.
const std::vector<std::string> kGroundRows = {
    "Снижение поверхностью земли возле источника As, дБ",
    "Снижение поверхностью земли возле приёмника Ar, дБ",
    "Снижение поверхностью земли в средней зоне, Am дБ",
    "Суммарное снижение поверхностью земли на траектории распространения звука Agr, дБ",
};

// Appends copies of the parts in the given order, so an expected sheet reads top to bottom: title,
// power rows, free field, ground, results.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The period kind of the calculation point picks the rows: 1 gives day, 2 gives night, 0 gives
// both. A constant source at one period takes 1 + 1 + 6 + 4 + 1 = 13 rows; an impulsive one at
// both takes 5 + 6 + 4 + 2 = 17.
TEST_F(PointProtocol, PointSourceRowsByPeriodAndImpulsiveness) {
  const std::string title = "Источник шума: Q, координаты источника (x,y,z), м =[1.00,2.00,3.46]";
  const std::string dayResult = "Уровни звукового давления от источника Q в расчётной точке днём, дБ";
  const std::string nightResult = "Уровни звукового давления от источника Q в расчётной точке ночью, дБ";
  const std::string dayLw = "Уровни звуковой мощности источника днём, Lw, дБ";
  const std::string dayLwx = "Уровни звуковой мощности максимального звука источника днём, Lwx, дБ";
  const std::string nightLw = "Уровни звуковой мощности источника ночью, Lw, дБ";
  const std::string nightLwx = "Уровни звуковой мощности максимального звука источника ночью, Lwx, дБ";
  const struct {
    const char* what;
    int TimeTip;
    bool pulse;
    std::vector<std::string> rows;
  } cases[] = {
      {"day, constant", 1, false, Joined({{title, dayLw}, kFreeFieldRows, kGroundRows, {dayResult}})},
      {"night, constant", 2, false, Joined({{title, nightLw}, kFreeFieldRows, kGroundRows, {nightResult}})},
      {"day and night, impulsive", 0, true,
       Joined({{title, dayLw, dayLwx, nightLw, nightLwx}, kFreeFieldRows, kGroundRows, {dayResult, nightResult}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new sheet together with a row counter at 0 makes every case start at row 1. Without both,
    // the rows of the previous case would shift the cell numbers or stay in the captions.
    report().ForceNewSheet();
    report().CurRow = 0;
    TSoundObj& snd = AddSource(MakeXYZ(1, 2, 3.456));
    snd.InitialData.isPulse = c.pulse;
    // The maximum levels are set for constant sources too, which shows that isPulse, not the
    // presence of a spectrum, brings in the Lwx rows. Day and night differ so that swapped periods
    // would be noticed.
    snd.InitialData.MaxSpectr.Day.Okt.fill(107);
    snd.InitialData.MaxSpectr.Night.Okt.fill(104);
    Write(snd, MakeXYZ(1, 2, 3.456), c.TimeTip);
    EXPECT_EQ(Captions(), c.rows);
    if (c.pulse) {
      // With both periods the order is day Lw in row 2, day Lwx in 3, night Lw in 4 and night Lwx
      // in 5, hence 107 in row 3 and 104 in row 5.
      EXPECT_EQ(cell(3, 5), "107.0");
      EXPECT_EQ(cell(5, 5), "104.0");
    }
    EXPECT_EQ(cell(2, 4), "исходные данные");
    EXPECT_EQ(cell(2, 5), "100.0");
    EXPECT_TRUE(sheet().Format(2, 1).Font.Bold);
    EXPECT_EQ(sheet().Format(2, 4).Font.Size, 8);
    EXPECT_TRUE(merged(2, 1, 2, 3));
  }
}

TEST_F(PointProtocol, TitleHasOnlyItsCoordinatesNotBold) {
  TSoundObj& snd = AddSource(MakeXYZ(1, 2, 3.456));
  Write(snd, MakeXYZ(1, 2, 3.456), 1);
  const std::string text = cell(1, 1);
  // An assertion rather than an expectation, because the character positions checked below mean
  // nothing if the text differs.
  ASSERT_EQ(text, "Источник шума: Q, координаты источника (x,y,z), м =[1.00,2.00,3.46]");
  EXPECT_TRUE(merged(1, 1, 1, 15));
  EXPECT_EQ(sheet().RowHeight(1), 50);
  EXPECT_EQ(sheet().Format(1, 1).Font.Size, 11);
  // Font positions are 1-based and count characters, while a Cyrillic letter takes two bytes in
  // UTF-8. The lead is 16 characters long, so bold must end at the Q in position 16 and the comma
  // in position 17 must be plain.
  const int lead = platform::Utf8Length("Источник шума: Q");
  for (int position = 1; position <= platform::Utf8Length(text); ++position)
    EXPECT_EQ(sheet().CharacterFont(1, 1, position).Bold, position <= lead) << position;
}

TEST_F(PointProtocol, FreeFieldRows) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  // With the solid angle taken as 4π the correction is 10 lg(4π/4π) = 0, which gives the nine
  // "0.0" bands of row 3.
  snd.InitialData.Teta = 0;
  Write(snd, MakeXYZ(0, 0, 2), 1);
  // Rows 3 to 8 after the title and the day power.
  EXPECT_EQ(cell(3, 3), "W = 12.57") << "Teta 0 is taken as 4π";
  EXPECT_EQ(cell(3, 4), "10Lg(4p/W)");
  EXPECT_EQ(bands(3), std::vector<std::string>(9, "0.0"));
  // Position 28 is the W of "DW" in the caption. In "10Lg(4p/W)" positions 7 and 9 are p and W,
  // which the Symbol font draws as π and Ω. Rewording a caption or formula moves these positions.
  EXPECT_EQ(sheet().CharacterFont(3, 1, 28).Name, "Symbol");
  EXPECT_EQ(sheet().CharacterFont(3, 3, 1).Name, "Symbol");
  EXPECT_EQ(sheet().CharacterFont(3, 4, 7).Name, "Symbol");
  EXPECT_EQ(sheet().CharacterFont(3, 4, 9).Name, "Symbol");
  EXPECT_TRUE(sheet().Format(3, 5).Font.Bold);
  EXPECT_EQ(cell(4, 3), "") << "no direction, no angle";
  EXPECT_EQ(cell(5, 3), "Dc");
  EXPECT_EQ(cell(5, 4), "DW + Di");
  EXPECT_EQ(sheet().CharacterFont(5, 4, 2).Name, "Symbol");
  EXPECT_EQ(cell(6, 3), "расстояние = 30.00 м");
  EXPECT_EQ(cell(6, 4), "ф-ла (7) [10]");
  // 20 lg 30 + 11 = 40.5 dB. Divergence is the same in every band, so one value spans the merged
  // columns 5 to 13.
  EXPECT_EQ(cell(6, 5), FormatFloat("0.0", 20 * std::log10(30.0) + 11));
  EXPECT_TRUE(merged(6, 5, 6, 13));
  EXPECT_EQ(cell(7, 3), "Ta=20,°C  Pa=101.33,кПа  hотн.=70%");
  EXPECT_EQ(cell(7, 4), "ф-ла (5) [9]");
  // Column 13 holds the ninth band, index 8, because the bands start at column 5. The expected
  // coefficient comes from a second context without protocol, so it follows the scene's air
  // conditions.
  EXPECT_EQ(cell(7, 13), FormatFloat("0.00", Context(false).Propagation().AtmAlfa[8]));
  EXPECT_EQ(sheet().RowHeight(7), 40);
  EXPECT_EQ(sheet().CharacterFont(7, 1, 41).Name, "Symbol");
  EXPECT_EQ(sheet().CharacterFont(7, 1, 42).Name, "Symbol");
  EXPECT_EQ(cell(8, 4), "ф-ла (8) [10]");
  EXPECT_TRUE(merged(8, 1, 8, 3));
  EXPECT_EQ(sheet().RowHeight(8), 40);
}

TEST_F(PointProtocol, DirectivityRowShowsTheAngleAndTheDiagram) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  snd.UseDirection = true;
  // The source faces +y while the calculation point lies towards +x, so the angle is 90°. That is
  // halfway between the diagram's 3 dB at 0° and -3 dB at 180°, where the expected index is 0.0.
  snd.Direction = MakeXYZ(0, 1, 0);
  snd.InitialData.OktavDirectivity.AddDirection(0, 3.0);
  snd.InitialData.OktavDirectivity.AddDirection(180, -3.0);
  Write(snd, MakeXYZ(0, 0, 2), 1);
  EXPECT_EQ(cell(4, 3), "угол разности = 90.0 °");
  EXPECT_EQ(cell(4, 5), "0.0");
  EXPECT_EQ(cell(4, 4), snd.InitialData.OktavDirectivity.Source.Alias());
}

// The power rows of a piece name the quantity that scales the specific level: length for a line,
// area for a surface, length and speed for a driveway. When the maximum is taken from the nearest
// point, the Lwx row has no parameter and cites the initial data instead, since no scaling
// applies.
TEST_F(PointProtocol, PiecePowerRows) {
  const std::string lineDay = "Приведённые уровни звуковой мощности источника днём, Lw, дБ";
  const std::string lineNight = "Приведённые уровни звуковой мощности источника ночью, Lw, дБ";
  const struct {
    const char* what;
    std::uint8_t geometry;
    bool driveway;
    bool pulse;
    bool fromNearest;
    double NaNight;
    int TimeTip;
    // Caption, parameter text and formula of the rows after the title.
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"line piece", kSoundLine, false, false, false, 0, 0,
       {{lineDay, "Lseg = 10.0 м", "Lw(удельн.) + 10Lg(Lseg)"}, {lineNight, "Lseg = 10.0 м", "Lw(удельн.) + 10Lg(Lseg)"}}},
      {"impulsive line piece", kSoundLine, false, true, false, 0, 1,
       {{lineDay, "Lseg = 10.0 м", "Lw(удельн.) + 10Lg(Lseg)"},
        {"Приведённые уровни звуковой мощности максимального звука источника днём, Lwx, дБ", "Lseg = 10.0 м",
         "Lwx(удельн.) + 10Lg(Lseg)"}}},
      {"impulsive line piece with the nearest maximum", kSoundLine, false, true, true, 0, 2,
       {{lineNight, "Lseg = 10.0 м", "Lw(удельн.) + 10Lg(Lseg)"},
        {"Уровни звуковой мощности максимального звука источника ночью, Lwx, дБ", "", "[исходные данные]"}}},
      {"driveway piece, no night traffic", kSoundLine, true, false, false, 0, 0,
       {{"Уровни звуковой мощности источника днём, Lw, дБ", "ls = 10.0 м\nV = 1.0 км/ч", "Lw = Lwmax + 10lg(ls/1000V)"},
        {"Поправка на интенсивность движения днём, dLN, дБ", "Nд = 100 ед/ч", "10Lg(Nд)"},
        {"Уровни звуковой мощности источника ночью, Lw, дБ", "ls = 10.0 м\nV = 1.0 км/ч",
         "Lw = Lwmax + 10lg(ls/1000V)"}}},
      {"driveway piece with night traffic", kSoundLine, true, false, false, 2.5, 2,
       {{"Уровни звуковой мощности источника ночью, Lw, дБ", "ls = 10.0 м\nV = 1.0 км/ч",
         "Lw = Lwmax + 10lg(ls/1000V)"},
        {"Поправка на интенсивность движения ночью, dLN, дБ", "Nн = 2.5 ед/ч", "10Lg(Nн)"}}},
      {"area piece", kSoundArea, false, true, false, 0, 1,
       {{lineDay, "Sх = 25.0 м2", "Lw(удельн.) + 10Lg(Sx)"},
        {"Приведённые уровни звуковой мощности максимального звука источника днём, Lwx, дБ", "Sх = 25.0 м2",
         "Lwx(удельн.) + 10Lg(Sx)"}}},
      {"area piece with the nearest maximum", kSoundArea, false, true, true, 0, 1,
       {{lineDay, "Sх = 25.0 м2", "Lw(удельн.) + 10Lg(Sx)"},
        {"Уровни звуковой мощности максимального звука источника днём, Lwx, дБ", "", "[исходные данные]"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    report().ForceNewSheet();
    report().CurRow = 0;
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2), 70);
    // The source keeps its point geometry; changing the kind alone makes the protocol treat P as
    // the point of a line or area piece.
    snd.GeomTip = c.geometry;
    snd.InitialData.isPulse = c.pulse;
    snd.InitialData.isMaxFromNearestPoint = c.fromNearest;
    snd.InitialData.MaxSpectr.Day.Okt.fill(80);
    snd.InitialData.MaxSpectr.Night.Okt.fill(80);
    if (c.driveway) {
      snd.InitialData.SoundTip = kSoundTipTransport;
      snd.InitialData.Road.RoadTip = kRoadTipSingleSource;
      // Speed 0 is printed as V = 1.0, which keeps the quotient ls/1000V in the formula finite.
      snd.InitialData.Road.Va = 0;
      snd.InitialData.Road.Na = 100;
      // A night flow of 0 leaves out the night traffic row, as 10 lg 0 has no finite value, while
      // 2.5 brings it in.
      snd.InitialData.Road.NaNight = c.NaNight;
    }
    // Length and area are both set in every case; the geometry kind decides which of them appears
    // in the row.
    Write(snd, MakeXYZ(0, 0, 2), c.TimeTip, [&](TCalcContext& context) {
      context.State(snd).LinePoint.Length = 10;
      context.State(snd).SurfacePoint.S = 25;
    });
    EXPECT_EQ(sheet().Format(1, 1).Font.Size, 10) << "the title of a piece";
    for (std::size_t k = 0; k < c.rows.size(); ++k) {
      const int row = static_cast<int>(k) + 2;
      EXPECT_EQ(cell(row, 1), c.rows[k][0]);
      EXPECT_EQ(cell(row, 3), c.rows[k][1]);
      EXPECT_EQ(cell(row, 4), c.rows[k][2]);
      EXPECT_FALSE(sheet().Format(row, 1).Font.Bold) << row;
    }
    // The solid angle row must come straight after the listed ones, which proves that no further
    // power row was written.
    EXPECT_EQ(cell(static_cast<int>(c.rows.size()) + 2, 1), "Поправка на телесный угол DW, дБ");
  }
}

TEST_F(PointProtocol, PiecePowerValues) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2), 70);
  snd.GeomTip = kSoundLine;
  snd.InitialData.SoundTip = kSoundTipTransport;
  snd.InitialData.Road.RoadTip = kRoadTipSingleSource;
  snd.InitialData.Road.Va = 20;
  snd.InitialData.Road.Na = 100;
  Write(snd, MakeXYZ(0, 0, 2), 1, [&](TCalcContext& context) { context.State(snd).LinePoint.Length = 10; });
  // 70 + 10 lg(10 / 20000) = 37.0; the traffic term apart.
  EXPECT_EQ(cell(2, 5), "37.0");
  EXPECT_EQ(sheet().RowHeight(2), 40);
  // 10 lg 100 = 20 dB for 100 vehicles per hour, one value for all bands. It stays out of the
  // power row, which would otherwise read 57.0.
  EXPECT_EQ(cell(3, 5), "20.0");
  EXPECT_TRUE(merged(3, 5, 3, 13));
}

// The method number selects the table cited as the origin, and a number outside 0 to 2 leaves that
// cell empty while the correction is still written.
TEST_F(PointProtocol, GradientRowOfAMotorRoadPiece) {
  const struct {
    int method;
    const char* origin;
  } cases[] = {{0, "табл. 23.2 [5]"}, {1, "табл. 6.4 [16]"}, {2, "табл. 6.4 [19]"}, {3, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    report().ForceNewSheet();
    report().CurRow = 0;
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2), 70);
    snd.GeomTip = kSoundLine;
    snd.InitialData.SoundTip = kSoundTipTransport;
    snd.InitialData.Road.RoadTip = kRoadTipMotorway;
    snd.InitialData.Road.CalcLa = true;
    snd.InitialData.Road.MethodTip = c.method;
    Write(snd, MakeXYZ(0, 0, 2), 1, [&](TCalcContext& context) {
      TLinePoint& piece = context.State(snd).LinePoint;
      piece.Length = 10;
      // The ends lie 10 m apart horizontally and differ by 0.45 m in height, which gives the 4.5 %
      // slope expected below.
      piece.pBeg = MakeXYZ(-5, 0, 0);
      piece.pEnd = MakeXYZ(5, 0, 0.45);
    });
    EXPECT_EQ(cell(3, 1), "Поправка на продольный уклон дороги, дБ");
    EXPECT_EQ(cell(3, 3), "уклон = 4.5 %");
    EXPECT_EQ(cell(3, 4), c.origin);
    // The expected value comes from FindDUklon itself, so this checks that the row shows the
    // road's own correction, not the table figures.
    EXPECT_EQ(cell(3, 13), FormatFloat("0.0", snd.InitialData.Road.FindDUklon(4.5)));
  }
}

TEST_F(PointProtocol, NothingWithoutBothSwitches) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(20, 0, 2));
  // The helper supplies the contexts, so the propagation is called directly instead of through
  // Write, which would build its own context with the protocol on.
  ExpectRowsOnlyWithBothSwitches([&](TCalcContext& context) {
    TDayNightVals result;
    ISOAirReduce(snd, result, MakeXYZ(0, 0, 2), mic, TDayNightVals{}, "Q", context);
  });
}

TEST_F(PointProtocol, FinalRowsShowTheResultAndNoLevelForAPeriodTheSourceLacks) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  // The source works by day only while the calculation point asks for both periods, so the night
  // row is still written but carries dashes instead of levels.
  snd.InitialData.TimeTip = 1;
  const TMicrofObj& mic = AddMicrof(MakeXYZ(20, 0, 2), 0);
  TCalcContext context = Context(true);
  TDayNightVals result;
  ISOAirReduce(snd, result, MakeXYZ(0, 0, 2), mic, TDayNightVals{}, "Q", context);
  // Counting back from the last row finds the two result rows without depending on how many rows
  // come before them.
  const int last = rowsWritten();
  EXPECT_EQ(cell(last - 1, 1), "Уровни звукового давления от источника Q в расчётной точке днём, дБ");
  EXPECT_EQ(cell(last - 1, 4), "ф-ла(3)[10]");
  EXPECT_EQ(cell(last - 1, 5), FormatFloat("0.0", result.Day.Okt[0]));
  EXPECT_EQ(cell(last - 1, 14), FormatFloat("0.0", result.Day.La));
  EXPECT_EQ(cell(last - 1, 15), FormatFloat("0.0", result.Day.MaxLa));
  EXPECT_TRUE(sheet().Format(last - 1, 1).Font.Bold);
  EXPECT_EQ(cell(last, 1), "Уровни звукового давления от источника Q в расчётной точке ночью, дБ");
  EXPECT_EQ(cell(last, 5), "—");
  EXPECT_EQ(cell(last, 14), "—");
}

}  // namespace
