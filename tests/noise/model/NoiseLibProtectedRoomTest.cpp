// The protected room behind a facade point: its insulation, the required insulation of its
// window, the level in the room and the protocol rows of the full and the short form.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SummationTestSupport.h"
#include "platform/Workbook.h"

using namespace sumtest;

namespace {

// Index of the 125 Hz band in the Okt arrays. The tests read this band where the multiplier chosen
// by the room volume must show, and the 1000 Hz band where B enters unscaled.
constexpr int k125 = 2;
constexpr int k1000 = 5;

// Supplies a fully described room and a way to collect the report rows of one calculation.
// CalcFlat reads its input from the point and leaves its results there too, so a test first
// changes the fields it is about, then calls CalcFlat, then reads FlatIsolation, LpFlat and
// NeedableFlatIsolation. Another call overwrites these results, so values needed for a comparison
// must be copied before it.
class ProtectedRoom : public SummationTest {
 protected:
  // The room of the worked example: window 2 m², B1000 25 m², 100 m³, k 1, R 30 dB; outdoors
  // 70 dB in every band; 40 dB permitted in the room.
  TMicrofObj& ExampleRoom() {
    // Adds a new point at each call, so a loop that asks for the room again does not inherit what
    // CalcFlat wrote in the previous case.
    TMicrofObj& mic = AddPoint();
    mic.useBarier = true;
    mic.Sbar = 2;
    mic.Bpom = 25;
    mic.Vpom = 100;
    // A k of 1 contributes 10 lg 1 = 0 dB, which keeps the diffuseness out of the expected sums
    // until a test changes it.
    mic.Kdif = 1;
    mic.Barier.Okt.fill(30);
    mic.Barier.La = 30;
    // Marks the bands as given. With an empty record CalcFlat fills them from La instead.
    mic.Barier.isempty = false;
    mic.Lp = Levels(70, 70);
    // The same 40 dB for day and night; the 9 reappears as "kind 9" in the heading row of the full
    // form.
    mic.PDUFlat = Norm(9, 40, 40);
    return mic;
  }

  // The captions of the protocol rows a calculation wrote (column 1).
  std::vector<std::string> ProtocolOf(TMicrofObj& mic, int CalcTip) {
    TExcelReport& report = *world.ExcelReport;
    report.Init();
    report.ForceNewSheet();
    // Counting restarts here, so that CurRow afterwards is both the number of rows written and the
    // number of the last one.
    report.CurRow = 0;
    SetExcelProtocol(true);
    // The context takes over the protocol switch when it is constructed, so the switch must be on
    // before this line. It can go off again before CalcFlat runs, and the rows are still written;
    // later tests then find it off.
    TCalcContext ctx(&report);
    SetExcelProtocol(false);
    mic.CalcFlat(CalcTip, ctx);
    std::vector<std::string> captions;
    for (int row = 1; row <= report.CurRow; ++row) captions.push_back(report.CurSheet->Text(row, 1));
    return captions;
  }
};

TEST_F(ProtectedRoom, TheWorkedExample) {
  TMicrofObj& mic = ExampleRoom();
  mic.CalcFlat(0);
  const double E = 10 * std::log10(2.0);
  // The terms are 10 lg 25 = 13.9794 for the room constant and E = 3.0103 for the 2 m² window, so
  // the room insulates by 30 + 13.9794 - 3.0103 = 40.9691 dB.
  EXPECT_NEAR(mic.FlatIsolation.Okt[k1000], 30 + 10 * std::log10(25.0) - E, 1e-9);
  EXPECT_NEAR(mic.FlatIsolation.Okt[k1000], 40.9691, 1e-4);
  // The room level is the outdoor level less that insulation: 70 - 40.9691 = 29.0309.
  EXPECT_NEAR(mic.LpFlat.Day.Okt[k1000], 29.0309, 1e-4);
  EXPECT_NEAR(mic.LpFlat.Night.Okt[k1000], 29.0309, 1e-4);
  // What the window must provide uses the same room terms with opposite sign: 70 - 40 - 13.9794 +
  // 3.0103 = 19.0309.
  EXPECT_NEAR(mic.NeedableFlatIsolation.Okt[k1000], 19.0309, 1e-4);
  // La and MaxLa are calculated with the unscaled B of 25, so they equal the 1000 Hz band here.
  EXPECT_NEAR(mic.FlatIsolation.La, 40.9691, 1e-4);
  EXPECT_NEAR(mic.FlatIsolation.MaxLa, 40.9691, 1e-4);
  // 125 Hz of a room below 200 m³: B = 25 × 0.75.
  EXPECT_NEAR(mic.FlatIsolation.Okt[k125], 30 + 10 * std::log10(18.75) - E, 1e-9);
  // ExampleRoom does not set this field; the calculation leaves it equal to La.
  EXPECT_NEAR(mic.Barier.MaxLa, 30, 1e-12);
}

TEST_F(ProtectedRoom, TheRoomVolumeChoosesTheFrequencyMultiplier) {
  const struct {
    double V;
    double mu125;
  } cases[] = {{100, 0.75}, {199.9, 0.75}, {200, 0.62}, {600, 0.62}, {1000, 0.62}, {1000.1, 0.5}};
  for (const auto& c : cases) {
    TMicrofObj& mic = ExampleRoom();
    mic.Vpom = c.V;
    mic.CalcFlat(0);
    // For 200 m³, B becomes 25 × 0.62 = 15.5, which gives 30 + 11.90 - 3.01 = 38.89 dB.
    EXPECT_NEAR(mic.FlatIsolation.Okt[k125], 30 + 10 * std::log10(25 * c.mu125) - 10 * std::log10(2.0), 1e-9) << c.V;
  }
}

TEST_F(ProtectedRoom, RoomDataByBandTakeTheDiffusenessFromTheMeanAbsorption) {
  TMicrofObj& mic = ExampleRoom();
  // Method 1 takes B and the mean absorption from the arrays by band. The single values Bpom 25
  // and Kdif 1 stay set but must not enter the result.
  mic.BarrierCalcMethod = 1;
  mic.OktBpom.fill(30);
  mic.OktAlfaMean.fill(0.3);
  mic.CalcFlat(0);
  // α 0.3 lies halfway between 0.2 (k 1.25) and 0.4 (k 1.6).
  EXPECT_NEAR(mic.FlatIsolation.Okt[k1000], 30 + 10 * std::log10(30.0) + 10 * std::log10(1.425) - 10 * std::log10(2.0),
              1e-9);
  mic.BarrierCalcMethod = 2;  // no room data: B and k drop out
  mic.CalcFlat(0);
  EXPECT_NEAR(mic.FlatIsolation.Okt[k1000], 30 - 10 * std::log10(2.0), 1e-9);
}

TEST_F(ProtectedRoom, TheWindowAreaComesFromItsSizeAndNonPositiveTermsDropOut) {
  TMicrofObj& mic = ExampleRoom();
  // A size of 2 × 1.5 m replaces the area of 2 m² that ExampleRoom set, and CalcFlat writes the
  // resulting 3 m² back to Sbar.
  mic.GapWidth = 2;
  mic.GapHeight = 1.5;
  // The logarithm of 0 is not finite, so a zero B or k has to be left out of the sum rather than
  // evaluated. What remains is 30 - 4.77 = 25.23 dB.
  mic.Bpom = 0;
  mic.Kdif = 0;
  mic.CalcFlat(0);
  EXPECT_DOUBLE_EQ(mic.Sbar, 3);
  EXPECT_NEAR(mic.FlatIsolation.Okt[k1000], 30 - 10 * std::log10(3.0), 1e-9);
}

TEST_F(ProtectedRoom, AnEmptyInsulationRecordStandsForEveryBandWithItsLa) {
  TMicrofObj& mic = ExampleRoom();
  mic.Barier.Okt.fill(0);
  mic.Barier.isempty = true;
  mic.Barier.La = 32;
  mic.CalcFlat(0);
  // The bands are filled in the point's own record, not in a temporary copy, so the 32 dB remain
  // there after the calculation.
  for (int b = 0; b < kOktavCount; ++b) EXPECT_EQ(mic.Barier.Okt[b], 32) << b;
  EXPECT_NEAR(mic.FlatIsolation.Okt[k1000], 42.9691, 1e-4);
}

TEST_F(ProtectedRoom, RequirementsBelowZeroAreShownAsZero) {
  TMicrofObj& mic = ExampleRoom();
  // By day the requirement would be 30 - 40 - 10.97 = -20.97 dB, and the room level by night 20 -
  // 40.97 = -20.97 dB. Both are cut to 0.
  mic.Lp = Levels(30, 20);
  mic.CalcFlat(0);
  for (int b = 0; b < kOktavCount; ++b) EXPECT_EQ(mic.NeedableFlatIsolation.Okt[b], 0) << b;
  EXPECT_EQ(mic.NeedableFlatIsolation.La, 0);
  EXPECT_EQ(mic.LpFlat.Night.Okt[k1000], 0) << "a room band below 0 becomes 0";
}

TEST_F(ProtectedRoom, TheBackgroundAddsToTheRoomWithoutChangingThePointsRecord) {
  TMicrofObj& mic = ExampleRoom();
  mic.FlatFon = Levels(25, 20, 50, 45);
  mic.CalcFlat(0);
  // A copy, because the next CalcFlat overwrites LpFlat. It holds the room level without
  // background, since UseFon is not yet set.
  const TDayNightVals transmitted = mic.LpFlat;
  Params().UseFon = true;
  mic.CalcFlat(0);
  EXPECT_GT(mic.LpFlat.Day.La, transmitted.Day.La);
  // The maximum is summed by energy with the background's La, not with its entered maximum of 50.
  EXPECT_NEAR(mic.LpFlat.Day.MaxLa, 10 * std::log10(std::pow(10, transmitted.Day.MaxLa / 10) +
                                                      std::pow(10, mic.FlatFon.Day.La / 10)),
              1e-9);
  EXPECT_DOUBLE_EQ(mic.FlatFon.Day.MaxLa, 50) << "the maximum entered stays";
  // With this switch the greater of the two values is taken instead of their energy sum: 29 and 25
  // dB would give 29 rather than about 30.5.
  Params().DoGrowMax = true;
  mic.CalcFlat(0);
  EXPECT_DOUBLE_EQ(mic.LpFlat.Day.MaxLa, std::max(transmitted.Day.MaxLa, mic.FlatFon.Day.La));
}

TEST_F(ProtectedRoom, TheProtocolRowsOfTheFullForm) {
  const std::string transmittedDay = "УЗД прошедшего звука в помещении Lпом днём, дБ";
  const std::string transmittedNight = "УЗД прошедшего звука в помещении Lпом ночью, дБ";
  const std::string requiredDay = "Требуемая звукоизоляция окном днём, Rтр(день), дБ";
  const std::string requiredNight = "Требуемая звукоизоляция окном ночью, Rтр(ночь), дБ";
  const std::vector<std::string> head = {"Расчёт уровней звукового давления в помещении (kind 9)",
                                         "Частотный множитель m", "Постоянная помещения B, м2",
                                         "Коэффициент диффузности звукового поля, k"};
  const std::string maximal = "Максимальная требуемая звукоизоляция окном , Rтр, дБ";
  const std::string actual = "Фактическая звукоизоляция ограждающей конструкцией R, дБ";
  const struct {
    int timeTip;
    std::vector<std::string> rows;
  } cases[] = {
      {0,
       {requiredDay, requiredNight, maximal, actual, transmittedDay, transmittedNight, "Допускаемые УЗД днём, Lдоп, дБ",
        "Допускаемые УЗД ночью, Lдоп, дБ", "Превышение днём, дБ", "Превышение ночью, дБ"}},
      {1, {requiredDay, maximal, actual, transmittedDay, "Допускаемые УЗД днём, Lдоп, дБ", "Превышение днём, дБ"}},
      {2,
       {requiredNight, maximal, actual, transmittedNight, "Допускаемые УЗД ночью, Lдоп, дБ", "Превышение ночью, дБ"}},
  };
  // TimeTip 0 writes the rows of both periods, 1 those of the day and 2 those of the night. The
  // heading, the room rows, the maximum requirement and the actual insulation appear in all three
  // forms.
  for (const auto& c : cases) {
    TMicrofObj& mic = ExampleRoom();
    mic.TimeTip = c.timeTip;
    std::vector<std::string> expected = head;
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    EXPECT_EQ(ProtocolOf(mic, 0), expected) << c.timeTip;
  }
  // The exceedance of the example by day at 1000 Hz: 29.03 - 40.
  TMicrofObj& mic = ExampleRoom();
  ProtocolOf(mic, 0);
  const platform::Worksheet& sheet = *world.ExcelReport->CurSheet;
  // The exceedance by night is the last row, so the one by day stands directly above it.
  const int excess = world.ExcelReport->CurRow - 1;
  EXPECT_EQ(sheet.Text(excess, kFirstBandColumn + k1000), "-11.0");
  EXPECT_EQ(sheet.Text(excess, kOriginColumn), "Lпом - Lдоп");
}

TEST_F(ProtectedRoom, TheBackgroundRowsAndTheRoomDataByBand) {
  TMicrofObj& mic = ExampleRoom();
  mic.TimeTip = 1;
  mic.BarrierCalcMethod = 1;
  mic.OktBpom.fill(30);
  mic.OktAlfaMean.fill(0.3);
  mic.UseMinus5 = true;
  // Both corrections are switched on, yet the expected rows contain just the -5 dB one.
  mic.UsePlus10 = true;
  Params().UseFon = true;
  // Room data by band replace the row of the frequency multiplier with one for the mean
  // absorption, and UseFon adds two rows: the background itself and the room level including it.
  EXPECT_EQ(ProtocolOf(mic, 0),
            (std::vector<std::string>{"Расчёт уровней звукового давления в помещении (kind 9)",
                                      "Постоянная помещения B, м2", "Средний коэффициент звукопоглощения, aср",
                                      "Коэффициент диффузности звукового поля, k",
                                      "Требуемая звукоизоляция окном днём, Rтр(день), дБ",
                                      "Максимальная требуемая звукоизоляция окном , Rтр, дБ",
                                      "Фактическая звукоизоляция ограждающей конструкцией R, дБ",
                                      "УЗД прошедшего звука в помещении Lпом днём, дБ",
                                      "Октавные уровни фонового шума в помещении днём, дБ",
                                      "Октавные УЗД с учётом фона в помещении днём Lпом, дБ",
                                      "Допускаемые УЗД днём, Lдоп, дБ",
                                      "  c учётом поправки -5 дБ на работу технологического оборудования",
                                      "Превышение днём, дБ"}));
  const platform::Worksheet& sheet = *world.ExcelReport->CurSheet;
  EXPECT_EQ(sheet.Text(4, kFirstBandColumn), "1.43") << "k of α 0.3";
}

TEST_F(ProtectedRoom, TheShortForm) {
  TMicrofObj& mic = ExampleRoom();
  mic.UsePlus10 = true;
  // Form 4 starts with the room's insulation and leaves out the heading, the room data and the
  // requirements.
  EXPECT_EQ(ProtocolOf(mic, 4),
            (std::vector<std::string>{
                "Изоляция помещением проникающего звука, дБ",
                "Суммарные уровни звукового давления в помещении днём, Lпом, дБ",
                "Суммарные уровни звукового давления в помещении ночью, Lпом, дБ", "Допускаемые УЗД днём, Lдоп, дБ",
                "Допускаемые УЗД ночью, Lдоп, дБ",
                "  c учётом поправки +10 дБ на эквивалентный и максимальный уровни звука для автомобильного и ж/д "
                "транспорта в 2м от фасадов шумозащитных домов",
                "Превышение днём, дБ", "Превышение ночью, дБ"}));
  const platform::Worksheet& sheet = *world.ExcelReport->CurSheet;
  EXPECT_EQ(sheet.Text(1, kFirstBandColumn + k1000), "41.0");
  EXPECT_EQ(sheet.Text(world.ExcelReport->CurRow, kOriginColumn), "") << "no formula in the short form";
}

TEST_F(ProtectedRoom, NoRowsWithoutTheProtocolSwitch) {
  TMicrofObj& mic = ExampleRoom();
  TExcelReport& report = *world.ExcelReport;
  report.Init();
  report.ForceNewSheet();
  report.CurRow = 0;
  // The context has a report but is constructed with the switch off, so having a report is not
  // enough for rows to be written.
  TCalcContext ctx(&report);
  mic.CalcFlat(0, ctx);
  EXPECT_EQ(report.CurRow, 0);
}

}  // namespace
