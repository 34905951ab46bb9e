// The railway branch by the handbook method: freight, passenger and suburban trains with the
// track and train-length corrections, their sum and largest maximum, and the protocol rows. The
// flows keep their bands at 25 m (line equation 2).

#include <gtest/gtest.h>

#include <algorithm>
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
using testsupport::kFixtureFreightScale;
using testsupport::kFixturePassengerScale;
using testsupport::kFixtureSuburbanScale;

namespace {

// About 35.96 dB. It is passed to Spread for the maximum spectrum only, which holds sound power;
// the day and night bands stay at 25 m and are expected without it.
const double kMaxPowerTerm = 20 * std::log10(25.0) + 8;

// The tests that loop over cases call SetUp again by hand, so it has to work when repeated on the
// same object.
class RailwayHandbook : public testsupport::TransportTest {
 protected:
  void SetUp() override {
    Flow(kRoadTipRailway);
    Road().use54933 = false;
    Road().RailSurfaceTip = 1;  // no track correction
  }
  // 10 freight trains an hour by day, 60 km/h, 1200 m.
  void FreightTrains() {
    Road().GruzRailN = 10;
    Road().GruzRailV = 60;
    Road().GruzRailLen = 1200;
  }
};

// The leading 10 is 10 lg 10 for ten trains an hour, so the constant holds only with the inputs of
// FreightTrains: 10 + 23.12 + 41 = 74.12 dBA.
const double kFreightLevel = 10 + 13 * std::log10(60.0) + 41;
// Neither the number of trains nor their length enters the maximum: 40.90 + 40 = 80.90 dBA.
const double kFreightMax = 23 * std::log10(60.0) + 40;

TEST_F(RailwayHandbook, FreightTrainsOnly) {
  FreightTrains();
  const TDayNightVals lw = Power();
  // The hand-worked figures guard the two constants themselves, because every expected freight
  // spectrum is built from them.
  EXPECT_NEAR(kFreightLevel, 74.12, 0.005);
  EXPECT_NEAR(kFreightMax, 80.90, 0.005);
  const TOktavArray day = Spread(kFreightLevel, kFixtureFreightScale);
  ExpectBands(lw.Day.Okt, day);
  EXPECT_NEAR(lw.Day.La, ALevel(day), 1e-9);
  // The stored level is the A-weighted sum of the bands, not the 74.12 of the formula from which
  // the bands were spread.
  EXPECT_NEAR(Road().La, ALevel(day), 1e-9);
  // The maximum is the larger of the category maximum and the equivalent level, so it cannot fall
  // below La.
  EXPECT_NEAR(Road().Lmax, std::max(kFreightMax, ALevel(day)), 1e-9);
  EXPECT_EQ(Road().EffectiveLmax, Road().Lmax);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(kFreightMax, kFixtureFreightScale, kMaxPowerTerm));
  EXPECT_EQ(Data().Ro, 25);
  // No night trains: the night is empty with its levels 0.
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(Road().LaNight, 0);
  EXPECT_EQ(Road().LmaxNight, 0);
  EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(TOktavArray{}));
}

TEST_F(RailwayHandbook, CorrectionsOfTrackLengthAndSpeed) {
  struct Case {
    const char* what;
    int track;
    double TNRoad::*field;
    double value;
    double levelChange, maxChange;
  };
  // A null field leaves the length at 1200 m, and its value is not used. The kind of track shifts
  // the level and the maximum alike, while the length shifts only the level: 10 lg(600 / 1200) =
  // -3.01 dB with the maximum unchanged.
  const Case cases[] = {
      {"open joints on concrete sleepers", 0, nullptr, 0, 2, 2},
      {"jointless on wooden sleepers", 3, nullptr, 0, -2, -2},
      {"a track kind outside the table", 7, nullptr, 0, 0, 0},
      {"half the reference length", 1, &TNRoad::GruzRailLen, 600, -10 * std::log10(2.0), 0},
      {"the reference length", 1, &TNRoad::GruzRailLen, 1200, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    FreightTrains();
    Road().RailSurfaceTip = c.track;
    // This has to follow FreightTrains, which sets the length to 1200 m and would undo the case's
    // value.
    if (c.field != nullptr) Road().*c.field = c.value;
    // A new protocol for each case keeps the length correction in row 8, where it is read below.
    StartProtocol(false);
    const TDayNightVals lw = Power();
    ExpectBands(lw.Day.Okt, Spread(kFreightLevel + c.levelChange, kFixtureFreightScale));
    ExpectBands(Data().MaxSpectr.Day.Okt, Spread(kFreightMax + c.maxChange, kFixtureFreightScale, kMaxPowerTerm));
    // Row 8 holds the length correction alone. The track cases therefore expect 0.0 here although
    // their levels move by 2 dB.
    EXPECT_EQ(Sheet().Text(8, 5), FormatFloat("0.0", c.field != nullptr ? c.levelChange : 0));
  }
  EXPECT_NEAR(-10 * std::log10(2.0), -3.01, 0.005);
}

TEST_F(RailwayHandbook, DoublingTheSuburbanSpeed) {
  Road().PrigRailN = 4;
  Road().PrigRailV = 40;
  // 200 m is the reference length of suburban trains, so no length correction enters the expected
  // values.
  Road().PrigRailLen = 200;
  StartProtocol(false);
  Power();
  const int levelRow = FindRow("Эквивалентный уровень шума на расстоянии 25 м: Lпр, дБА");
  // The row number addresses the cells read next, so the test stops here if the label was not
  // found.
  ASSERT_GT(levelRow, 0);
  // 6.02 + 41.65 + 9 = 56.67 dBA for the level; the maximum below is 57.67 + 16 = 73.67 dBA.
  const double level = 10 * std::log10(4.0) + 26 * std::log10(40.0) + 9;
  const double maximum = 36 * std::log10(40.0) + 16;
  EXPECT_EQ(Sheet().Text(levelRow, 5), "Днём - " + FormatFloat("0.0", level));
  // The row of the maximum follows directly after that of the equivalent level.
  EXPECT_EQ(Sheet().Text(levelRow + 1, 5), "Днём - " + FormatFloat("0.0", maximum));
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(maximum, kFixtureSuburbanScale, kMaxPowerTerm));

  Road().PrigRailV = 80;
  // The protocol was read before this second run; from here on only the flow's data are compared.
  Power();
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(maximum + 36 * std::log10(2.0), kFixtureSuburbanScale, kMaxPowerTerm));
  // Speed weighs more in the maximum than in the level: a doubling adds 36 lg 2 against 26 lg 2.
  EXPECT_NEAR(26 * std::log10(2.0), 7.83, 0.005);
  EXPECT_NEAR(36 * std::log10(2.0), 10.84, 0.005);
  const TOktavArray doubled = Spread(level + 26 * std::log10(2.0), kFixtureSuburbanScale);
  EXPECT_NEAR(Road().La, ALevel(doubled), 1e-9);
}

TEST_F(RailwayHandbook, TheDaysLevelIsThatOfTheSummedSpectrum) {
  *TransportSpectrumForWriting(kFreightTrainSpectrumID) = {};
  FreightTrains();
  const TDayNightVals lw = Power();
  // A flat spectrum: the A-weighted sum of nine equal bands lies 6.99 dB above them.
  for (double band : lw.Day.Okt) EXPECT_NEAR(band, kFreightLevel, 1e-9);
  // The formula gives 74.12, yet the day's level is 81.11. This tells a level summed from the
  // spectrum apart from one copied from the formula, which a normal scale would hide within
  // fractions of a decibel.
  EXPECT_NEAR(lw.Day.La - kFreightLevel, 6.99, 0.005);
  TOktavArray flat70{};
  flat70.fill(70);
  // The same 6.99 dB checked on the helper ALevel, on which other expectations rest.
  EXPECT_NEAR(ALevel(flat70), 76.99, 0.005);
}

TEST_F(RailwayHandbook, TheCategoriesAreSummedBandByBand) {
  FreightTrains();
  Road().PassRailN = 5;
  Road().PassRailV = 100;
  // 500 m is the reference length of passenger trains, so their level needs no correction.
  Road().PassRailLen = 500;
  *TransportSpectrumForWriting(kPassengerTrainSpectrumID) = {-10, -999, -14, -16, -6, -4, -6, -11, -22};
  StartProtocol(false);
  const TDayNightVals lw = Power();
  // 13 * 2 is 13 lg 100 for the speed: 6.99 + 26 + 34 = 66.99 dBA.
  const double passenger = 10 * std::log10(5.0) + 13 * 2 + 34;
  const TOktavArray freightBands = Spread(kFreightLevel, kFixtureFreightScale);
  const TOktavArray passengerBands =
      Spread(passenger, TOktavArray{-10, -999, -14, -16, -6, -4, -6, -11, -22});
  // An empty band has to add no energy at all. Taken as a sound of 0 dB it would raise the
  // passenger trains' 56.99 dB at 31.5 Hz by about 0.000009 dB, which the tolerance of 1e-9 would
  // catch.
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_NEAR(lw.Day.Okt[band], EnergySum(freightBands[band], passengerBands[band]), 1e-9) << band;
  // The 63 Hz band comes from the freight trains alone, 31.5 Hz from the passenger trains.
  EXPECT_NEAR(lw.Day.Okt[1], freightBands[1], 1e-9);
  EXPECT_NEAR(lw.Day.Okt[0], passengerBands[0], 1e-9);
  // The same label stands in the block of each category. The search begins at row 12, past the
  // freight scale in row 11, and so finds the passenger one.
  const int scaleRow = FindRow("Шкала перевода эквивалентного уровня в октавные УЗД, дБ", 12);
  ASSERT_GT(scaleRow, 0);
  EXPECT_EQ(Sheet().Text(scaleRow, 3), "Dкорр_пасс.");
  // The bands start in column 5, so column 6 is 63 Hz, whose -999 is shown as a dash.
  EXPECT_EQ(Sheet().Text(scaleRow, 6), "—");
  // The passenger maximum 23 lg 100 + 37 = 83 is the largest.
  EXPECT_NEAR(Road().Lmax, 83, 1e-9);
}

// The speed near start at which the passenger maximum equals the freight maximum at Vf exactly.
double PassengerSpeedOfEqualMaxima(double Vf) {
  const double target = 23 * std::log10(Vf) + 40;
  // The formulas differ by 3 dB in their constants, so equality needs 23 lg(V / Vf) = 3. For 60
  // km/h that is about 81.02 km/h, correct up to rounding.
  double V = Vf * std::pow(10.0, 3.0 / 23);
  // The bound ends the search if rounding lets no double hit the target and V swings between two
  // neighbours.
  for (int step = 0; step < 100000; ++step) {
    const double maximum = 23 * std::log10(V) + 37;
    // The exact comparison is intended: a difference in the last bit would already make one
    // category the highest, and there would be no tie to test.
    if (maximum == target) return V;
    // One representable double up if the maximum is too low, one down if it is too high.
    V = std::nextafter(V, maximum < target ? 1e9 : 0.0);
  }
  // ADD_FAILURE marks the test as failed without leaving the function, which still has to return a
  // value.
  ADD_FAILURE() << "no speed gives equal maxima";
  return V;
}

TEST_F(RailwayHandbook, EqualHighestMaximaTakeTheFreightSpectrum) {
  FreightTrains();
  Road().PassRailN = 1;
  Road().PassRailV = PassengerSpeedOfEqualMaxima(60);
  Road().PassRailLen = 500;
  Power();
  // Lmax is the same whichever category wins the tie, so it is the bands in the next check that
  // show the choice.
  EXPECT_EQ(Road().Lmax, kFreightMax);
  ExpectBands(Data().MaxSpectr.Day.Okt, Spread(kFreightMax, kFixtureFreightScale, kMaxPowerTerm));
}

TEST_F(RailwayHandbook, ACategoryWithoutSpeedOrLengthHasNoLevels) {
  // Each input is zeroed in turn while the other stays valid, so either one alone has to empty the
  // category. A logarithm of 0 must not reach the levels.
  for (double TNRoad::*field : {&TNRoad::GruzRailV, &TNRoad::GruzRailLen}) {
    SetUp();
    FreightTrains();
    Road().*field = 0;
    // With night trains given, the empty night below comes from the missing speed or length and
    // not from missing traffic.
    Road().GruzRailNNight = 3;
    const TDayNightVals lw = Power();
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_TRUE(lw.Night.isempty);
    EXPECT_EQ(Road().La, 0);
    EXPECT_EQ(Road().Lmax, 0);
    for (double band : lw.Day.Okt) EXPECT_EQ(band, 0);
    EXPECT_EQ(Bands(Data().MaxSpectr.Day.Okt), Bands(TOktavArray{}));
  }
}

TEST_F(RailwayHandbook, ProtocolRows) {
  FreightTrains();
  Road().GruzRailNNight = 2.25;
  Road().RailSurfaceTip = 0;
  platform::Worksheet& sheet = StartProtocol(false);
  const TDayNightVals lw = Power();
  // Three rows above the table, two for the track, six for each of three categories and two totals
  // end at row 25; the current row then stands two further on, at 27. The fixed row numbers below
  // depend on this layout.
  ASSERT_EQ(CurRow(), 3 + 2 + 3 * 6 + 2 + 2);
  // Column ranges of a row: in a pair the day's text begins in column 5 and the night's in column
  // 8, while a single value takes columns 5-15.
  const std::string pair = "1-3 5-7 8-10 11-15";
  const std::string single = "1-3 5-15";
  // The first entry is row 4, so entry n is row n + 3. An inserted row shifts every number used
  // below.
  ExpectRows(sheet, 4,
             {{"Вид путей", "1-4 5-15", 22, ""},
              {"Поправка на вид путей DП, дБА:", single, 0, "стр. 440 [5]"},
              {"Интенсивность движения грузовых поездов Nгр, ед./ч", pair, 0, "исходные данные"},
              {"Средняя скорость движения грузовых поездов Vгр, км/ч", single, 0, "исходные данные"},
              {"Поправка на длину состава DLсост, дБА", "1-2 5-15", 0, "10lg(lср./1200)"},
              {"Эквивалентный уровень шума на расстоянии 25 м: Lгр, дБА", pair, 0, "ф-ла (23.11) [5]"},
              {"Максимальный уровень шума на расстоянии 25 м: Lгр_макс, дБА", pair, 0, "ф-ла (23.14) [5]"},
              {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 7 [11]"},
              {"Интенсивность движения пассажирских поездов Nпс, ед./ч", pair, 0, "исходные данные"},
              {"Средняя скорость движения пассажирских поездов Vпс, км/ч", single, 0, "исходные данные"},
              {"Поправка на длину состава DLсост, дБА", "1-2 5-15", 0, "10lg(lср./500)"},
              {"Эквивалентный уровень шума на расстоянии 25 м: Lпс, дБА", pair, 0, "ф-ла (23.10) [5]"},
              {"Максимальный уровень шума на расстоянии 25 м: Lпс_макс, дБА", pair, 0, "ф-ла (23.13) [5]"},
              {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 7 [11]"},
              {"Интенсивность движения пригородных поездов Nпр, ед./ч", pair, 0, "исходные данные"},
              {"Средняя скорость движения пассажирских поездов Vпр, км/ч", single, 0, "исходные данные"},
              {"Поправка на длину состава DLсост, дБА", "1-2 5-15", 0, "10lg(lср./200)"},
              {"Эквивалентный уровень шума на расстоянии 25 м: Lпр, дБА", pair, 0, "ф-ла (23.9) [5]"},
              {"Максимальный уровень шума на расстоянии 25 м: Lпр_макс, дБА", pair, 0, "ф-ла (23.12) [5]"},
              {"Шкала перевода эквивалентного уровня в октавные УЗД, дБ", "1-2", 0, "табл. 7 [11]"},
              {"Общие октавные уровни звукового давления от ж/д на расстоянии 25 м днём: L, дБ", "1-3", 40,
               "ф-ла (23.7) [5]"},
              {"Общие октавные уровни звукового давления от ж/д на расстоянии 25 м ночью: L, дБ", "1-3", 40,
               "ф-ла (23.7) [5]"}});
  EXPECT_EQ(sheet.Text(4, 5), "с открытыми стыками на железобетонных шпалах");
  EXPECT_EQ(sheet.Text(5, 5), "2.0");
  EXPECT_EQ(sheet.Text(6, 5), "Днём - 10");
  EXPECT_EQ(sheet.Text(6, 8), "Ночью - 2.3");  // the freight intensity shows one decimal
  EXPECT_EQ(sheet.Text(7, 5), "60");
  EXPECT_EQ(sheet.Text(8, 3), "lср. = 1200 м");
  EXPECT_EQ(sheet.Text(8, 5), "0.0");
  // This row shows the formula level with the track correction, 76.12, whereas row 24 shows the
  // level summed from the bands.
  EXPECT_EQ(sheet.Text(9, 5), "Днём - " + FormatFloat("0.0", kFreightLevel + 2));
  EXPECT_EQ(sheet.Text(10, 5), "Днём - " + FormatFloat("0.0", kFreightMax + 2));
  EXPECT_EQ(sheet.Text(11, 3), "Dкорр_груз.");
  EXPECT_EQ(BandTexts(sheet, 11),
            (std::vector<std::string>{"—", "2.0", "-5.0", "-6.0", "-3.0", "-5.0", "-7.0", "-12.0", "-21.0"}));
  // Categories without trains show zeros.
  EXPECT_EQ(sheet.Text(12, 5), "Днём - 0");
  EXPECT_EQ(sheet.Text(15, 5), "Днём - 0.0");
  EXPECT_EQ(sheet.Text(16, 8), "Ночью - 0.0");
  EXPECT_EQ(sheet.Text(17, 3), "Dкорр_пасс.");
  EXPECT_EQ(sheet.Text(23, 3), "Dкорр_приг.");
  // The totals rows hold the nine bands in columns 5-13, then the level in column 14 and the
  // maximum in column 15.
  EXPECT_EQ(sheet.Text(24, 14), FormatFloat("0.0", Road().La));
  EXPECT_EQ(sheet.Text(24, 15), FormatFloat("0.0", kFreightMax + 2));
  EXPECT_EQ(sheet.Format(24, 5).Font.Size, 8);
  EXPECT_EQ(sheet.Text(24, 9), FormatFloat("0.0", lw.Day.Okt[4]));
  // The position counts characters from 1: 22 characters of the label precede this D. Rewording a
  // label moves it.
  ExpectSymbolAt(sheet, 5, 1, 23, "D");
  ExpectSymbolAt(sheet, 8, 1, 27, "D");
  ExpectSymbolAt(sheet, 11, 3, 1, "D");
  ExpectGreekStandInsOnly(sheet);

  // Kinds 0 to 3 have been seen to have a name or a correction; 4 is the first one past them and
  // gives no correction.
  Road().RailSurfaceTip = 4;
  StartProtocol(false);
  Power();
  // Read through Sheet(), since the reference above was taken from the earlier protocol.
  EXPECT_EQ(Sheet().Text(4, 5), "не выбран");
  EXPECT_EQ(Sheet().Text(5, 5), "0.0");
}

}  // namespace
