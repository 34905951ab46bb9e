// The emission model of ventilation systems: the fan's duct side and casing by the noise-criterion
// formulas or from the catalogue, the duct network, the energy sum and the protocol rows.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/SourcePower.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"
#include "support/EmissionFixture.h"
#include "support/ReferenceDatabaseFixture.h"
#include "support/TestDatabase.h"

using testsupport::Bands;
using testsupport::BandTexts;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectSymbolAt;

namespace {


// Checks the power EmissionSoundPower gives for a ventilation system. Two paths meet in the
// result: the duct side, corrected by DL1 and by DL2 or DL3 and lowered by the duct network, and
// the casing, lowered by its enclosure; they are added by energy. The fixture describes a supply
// fan calculated by formulas, and each test changes a few fields before calling the function.
// Besides returning day and night values, the call fills MaxSpectr and, when a protocol was
// started beforehand, writes the rows that the later tests read.
constexpr TOktavArray kDL1 = {0, 1, 2, 3, 4, 5, 6, 7, 8};
// Taken from the duct side when no duct is connected and reference [4] applies. The 31.5 Hz entry
// is 0, so that band keeps its level.
constexpr TOktavArray kDL3 = {0, 3, 3, 3, 3, 3, 3, 3, 3};
// Added to the duct side when dL2.use is set, in place of subtracting DL3. Its 31.5 Hz entry is 0
// as well.
constexpr TOktavArray kDL2 = {0, 2, 2, 2, 2, 2, 2, 2, 2};

// The numbers are chosen so that both paths have known flat levels before the corrections. DL1
// rises by 1 dB per band, so a correction applied to the wrong band shows up at once.
class VentilationFan : public testsupport::KnownDuctTablesTest {
 protected:
  void SetUp() override {
    KnownDuctTablesTest::SetUp();
    // A fatal assertion in the base SetUp returns from that function alone, so without this check
    // the code below would go on with a fixture that is not ready.
    if (HasFatalFailure()) return;
    TInitialSoundVals& data = Data();
    data.SoundTip = kSoundTipVentilation;
    TNVent& vent = data.Vent;
    // Selects the noise-criterion formulas; tests of catalogue levels switch it on themselves.
    vent.useKat = false;
    vent.isPritok = true;
    vent.L = 40;
    vent.Lvv = 30;
    vent.H = 50;
    vent.Q = 2;
    vent.D = 500;
    // A zero duty correction keeps dL out of the expected levels below.
    vent.dL = 0;
    vent.a = 300;
    vent.b = 200;
    vent.dL1 = kDL1;
  }

  // Duct-side level from L, H and Q: 40 + 33.98 + 3.01 = 76.99 dB. The literals repeat the
  // fixture's values and must change with them.
  static double Ld() { return 40 + 20 * std::log10(50.0) + 10 * std::log10(2.0); }
  // Casing level from Lvv, H and D: 30 + 33.98 + 26.99 = 90.97 dB. The diameter enters here in
  // millimetres and Q does not enter at all.
  static double Lc() { return 30 + 20 * std::log10(50.0) + 10 * std::log10(500.0); }
};

// The two literal checks pin the helpers to hand-calculated numbers, because the other tests build
// their expectations from Ld() and Lc().
TEST_F(VentilationFan, TheNoiseCriteriaGiveTheFlatLevels) {
  EXPECT_NEAR(Ld(), 76.99, 0.005);
  EXPECT_NEAR(Lc(), 90.97, 0.005);
  // By reference [17] with no correction there is no casing and nothing else: Ld in every band.
  Vent().useSP = true;
  Vent().dL1 = TOktavArray{};
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  for (int band = 0; band < kOktavCount; ++band) EXPECT_NEAR(lw.Day.Okt[band], Ld(), 1e-9) << band;
}

// In the 63 Hz band the duct side is 76.99 - 1 - 3 = 72.99 and the casing 90.97 - 1 = 89.97, which
// sum by energy to about 90.06 dB. The louder casing nearly decides the result, so tests of the
// duct side have to remove it.
TEST_F(VentilationFan, DuctSideAndCasingAreSummedByEnergy) {
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  for (int band = 0; band < kOktavCount; ++band) {
    const double duct = Ld() - kDL1[band] - kDL3[band];
    const double casing = Lc() - kDL1[band];
    EXPECT_NEAR(lw.Day.Okt[band], EnergySum(duct, casing), 1e-9) << band;
    EXPECT_DOUBLE_EQ(lw.Night.Okt[band], lw.Day.Okt[band]);
  }
  // A copy is used because CalcLa() recalculates the level from the bands, and the returned values
  // are const.
  TSoundVals expected = lw.Day;
  EXPECT_NEAR(lw.Day.La, expected.CalcLa(), 1e-9);
  EXPECT_GT(lw.Day.La, 0);
  // A fan's noise is treated as steady: its maximum spectrum equals its power spectrum.
  EXPECT_EQ(Bands(Data().MaxSpectr.Day.Okt), Bands(lw.Day.Okt));
  EXPECT_EQ(Data().MaxSpectr.Night.La, lw.Night.La);
}

// With useSP set the duct side loses DL1 alone, so band 4 is 76.99 - 4 = 72.99 dB.
TEST_F(VentilationFan, ReferenceSeventeenHasNoCasingAndNoDL3) {
  Vent().useSP = true;
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  for (int band = 0; band < kOktavCount; ++band) EXPECT_NEAR(lw.Day.Okt[band], Ld() - kDL1[band], 1e-9) << band;
}

// The fan room silences the casing, which leaves the duct side on its own. At 63 Hz it is 76.99 -
// 1 + 2 = 77.99 dB.
TEST_F(VentilationFan, ADuctConnectionAddsDL2InsteadOfTakingDL3) {
  Vent().dL2.use = true;
  Vent().dL2.D = 400;
  Vent().inVentkamera = true;
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_NEAR(lw.Day.Okt[band], Ld() - kDL1[band] + kDL2[band], 1e-9) << band;
}

// The 50 dB enclosure is large enough to be unmistakable if it were subtracted from the duct side
// by mistake.
TEST_F(VentilationFan, InAFanRoomTheCasingIsNotHeardNorItsEnclosure) {
  Vent().inVentkamera = true;
  Data().Koguh.Exists = true;
  Data().Koguh.Vals = {50, 50, 50, 50, 50, 50, 50, 50, 50};
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_NEAR(lw.Day.Okt[band], Ld() - kDL1[band] - kDL3[band], 1e-9) << band;
}

// At 63 Hz the casing falls from 89.97 to 79.97 dB while the duct side stays at 72.99, giving
// about 80.76 dB in total.
TEST_F(VentilationFan, TheEnclosureLowersTheCasingOnly) {
  Data().Koguh.Exists = true;
  Data().Koguh.Vals = {10, 10, 10, 10, 10, 10, 10, 10, 10};
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  for (int band = 0; band < kOktavCount; ++band)
    EXPECT_NEAR(lw.Day.Okt[band], EnergySum(Ld() - kDL1[band] - kDL3[band], Lc() - kDL1[band] - 10), 1e-9);
}

// Pressure and flow stand under logarithms of the duct side, so a zero or negative value leaves no
// level to calculate. The diameter occurs in the casing formula alone, and it matters just where
// the casing counts.
TEST_F(VentilationFan, AFanWhoseLevelsDoNotExistHasNoPower) {
  struct Case {
    double H, Q, D;
    bool useSP, inVentkamera;
    bool empty;
  };
  const std::vector<Case> cases = {
      {0, 2, 500, false, false, true},   {-5, 2, 500, true, false, true}, {50, 0, 500, false, false, true},
      {50, 2, 0, false, false, true},    {50, 2, -1, false, false, true},
      {50, 2, 0, true, false, false},    // reference [17] needs no diameter
      {50, 2, 0, false, true, false},    // nor does a fan whose casing is not heard
  };
  // The five fields are set anew on each pass, so no case inherits a value from the one before.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.H) + " " + std::to_string(c.Q) + " " + std::to_string(c.D));
    Vent().H = c.H;
    Vent().Q = c.Q;
    Vent().D = c.D;
    Vent().useSP = c.useSP;
    Vent().inVentkamera = c.inVentkamera;
    const TDayNightVals lw = EmissionSoundPower(Data(), false);
    EXPECT_EQ(lw.Day.isempty, c.empty);
    EXPECT_EQ(lw.Night.isempty, c.empty);
    // A negative argument of a logarithm gives NaN, which must not reach the bands.
    for (double band : lw.Day.Okt) EXPECT_FALSE(std::isnan(band));
    if (c.empty) {
      EXPECT_EQ(Bands(lw.Day.Okt), std::vector<double>(9, 0));
    }
  }
}

// Catalogue levels are taken as they stand: neither DL1 nor DL3 is subtracted. A supply system
// uses KatIn, and KatOkr is the casing's part.
TEST_F(VentilationFan, CatalogueLevels) {
  Vent().useKat = true;
  Vent().KatIn = {0, 70, 0, 70, 70, 70, 70, 70, 70};
  Vent().KatOut = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  Vent().KatOkr = {0, 0, 0, 0, 60, 0, 0, 0, 0};
  TDayNightVals lw = EmissionSoundPower(Data(), false);
  // The exact 70 shows that a casing entry of 0 means no sound rather than 0 dB, which would add a
  // trace of energy.
  EXPECT_EQ(lw.Day.Okt[1], 70);
  EXPECT_EQ(lw.Day.Okt[2], 0);
  // 70 and 60 dB sum by energy to about 70.41 dB.
  EXPECT_NEAR(lw.Day.Okt[4], EnergySum(70, 60), 1e-9);

  // A-weighted with a duct connection: the A-weighting comes off the bands with a level, DL2 goes
  // onto every band, so a band entered as 0 becomes the DL2 value.
  Data().isAkorr = true;
  Vent().dL2.use = true;
  lw = EmissionSoundPower(Data(), false);
  EXPECT_EQ(lw.Day.Okt[0], 0);  // DL2 has no 31.5 Hz band
  EXPECT_NEAR(lw.Day.Okt[1], 70 + 26.2 + 2, 1e-9);
  EXPECT_NEAR(lw.Day.Okt[2], 2, 1e-9);
  // Both parts lose the A-weighting of -3.2 dB, but DL2 belongs to the duct side: 75.2 and 63.2 dB
  // give about 75.47.
  EXPECT_NEAR(lw.Day.Okt[4], EnergySum(70 + 3.2 + 2, 60 + 3.2), 1e-9);

  // An exhaust system takes its outlet.
  Vent().isPritok = false;
  Vent().dL2.use = false;
  Data().isAkorr = false;
  Vent().KatOkr = TOktavArray{};
  lw = EmissionSoundPower(Data(), false);
  // With no casing levels the outlet's 1 dB comes through unchanged. Counting the zeros as 0 dB
  // sources would give about 3.54 dB instead.
  EXPECT_EQ(Bands(lw.Day.Okt), Bands(Vent().KatOut));
}

// The catalogue is switched on but no levels are entered. Such a spectrum is reported as empty in
// both periods and in the maximum, not as a source of 0 dB.
TEST_F(VentilationFan, AnAllZeroSpectrumIsEmpty) {
  Vent().useKat = true;
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_TRUE(lw.Night.isempty);
  EXPECT_EQ(lw.Day.La, 0);
  EXPECT_TRUE(Data().MaxSpectr.Day.isempty);
}

// Mode 1 leaves the day and mode 2 the night. The maximum spectra are compared in both periods, so
// the cleared one has to be cleared there too.
TEST_F(VentilationFan, ThePeriodsFollowTheTimeMode) {
  for (int time : {1, 2}) {
    SCOPED_TRACE(time);
    Data().TimeTip = time;
    const TDayNightVals lw = EmissionSoundPower(Data(), false);
    EXPECT_EQ(lw.Day.isempty, time == 2);
    EXPECT_EQ(lw.Night.isempty, time == 1);
    EXPECT_EQ(Bands(Data().MaxSpectr.Day.Okt), Bands(lw.Day.Okt));
    EXPECT_EQ(Bands(Data().MaxSpectr.Night.Okt), Bands(lw.Night.Okt));
  }
}

// With the casing out of the way the result is the duct side itself. 200 m of duct would bring 63
// Hz to 76.99 - 1 - 100, about -24 dB, and the level is held at 0.
TEST_F(VentilationFan, TheNetworkComesOffTheDuctSideOnly) {
  Vent().useSP = true;  // no casing
  TNVozduhovod duct;
  duct.CircleFlag = 1;
  duct.Sechenie = 200;
  duct.L = 200;  // 100 dB in every band from 63 Hz: the duct side is driven below 0
  Vent().Vozduhovod = {duct};
  TDayNightVals lw = EmissionSoundPower(Data(), false);
  EXPECT_NEAR(lw.Day.Okt[0], Ld(), 1e-9);  // the duct table has no 31.5 Hz band
  for (int band = 1; band < kOktavCount; ++band) EXPECT_EQ(lw.Day.Okt[band], 0) << band;

  duct.L = 4;  // 2 dB
  // The list holds its own copy of the duct, so a changed length has to be assigned again.
  Vent().Vozduhovod = {duct};
  lw = EmissionSoundPower(Data(), false);
  // Four metres take 2 dB: 76.99 - 3 - 2 = 71.99 dB in band 3.
  EXPECT_NEAR(lw.Day.Okt[3], Ld() - kDL1[3] - 2, 1e-9);
}

// ---- Protocol ----

TEST_F(VentilationFan, FormulaRowsByReferenceFour) {
  Vent().VentName = "ВЦ 4-75";
  Data().Teta = 6.28;
  Data().Koguh.Exists = true;
  Data().Koguh.Name = "Кожух";
  Data().Koguh.Vals = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The protocol has to be started before the calculation, since the rows are written during it.
  platform::Worksheet& sheet = env->StartProtocol(false);
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  // The caption list fixes both the presence and the order of the rows, and the row numbers used
  // below, 1 to 20, follow from it.
  EXPECT_EQ(env->Captions(),
            (std::vector<std::string>{
                "Тип источника шума:", "Вентустановка: ", "Тип вентсистемы: ",
                "Пространственный угол излучения, рад.", "Критерий шумности для стороны всасывания L, дБ",
                "Критерий шумности вокруг вентилятора Lв.в., дБ", "Полное давление Н, кгс/м2", "Расход Q, м3/с",
                "Поправка на режим работы вентилятора dL, дБ", "Окружная скорость  u, м/с", "Диаметр D, мм",
                "Размер выхлопного патрубка а, мм", "Размер выхлопного патрубка b, мм", "Поправка DL1, дБ",
                "Поправка DL3, дБ",
                "Октавные уровни звуковой мощности механического шума вентилятора, Lpвв, дБ",
                "Снижение УЗМ механического шума вентилятора кожухом, DLкж, дБ",
                "Октавные УЗМ механического шума вентилятора с учётом снижения кожухом, Lpвв, дБ",
                "Октавные уровни звуковой мощности вентилятора, излучаемой через патрубок в воздуховод Lp, дБ",
                "Суммарный (по энергии) уровень звуковой мощности вентсистемы, Lw, дБ"}));
  EXPECT_EQ(sheet.Text(1, 5), "вентиляционная система");
  EXPECT_EQ(sheet.Text(2, 5), "ВЦ 4-75");
  EXPECT_EQ(sheet.Text(3, 5), "приточная");
  EXPECT_EQ(sheet.Text(4, 3), "W = 6.28");
  EXPECT_EQ(sheet.Text(5, 3), "40.0");
  EXPECT_EQ(sheet.Text(5, 4), "паспортные данные");
  EXPECT_EQ(sheet.Text(8, 3), "2.0");
  // Every letter of the Russian words is Cyrillic: "Расход Q, м3/с" ends in a Cyrillic с, the
  // captions of the fan's spectra begin with a Cyrillic О.
  EXPECT_TRUE(sheet.Text(8, 1).ends_with("м3/с"));
  EXPECT_TRUE(sheet.Text(19, 1).starts_with("Октавные"));
  EXPECT_EQ(sheet.Text(14, 4), "табл.4 [4]");
  EXPECT_EQ(BandTexts(sheet, 14)[2], "2.0");
  // The position counts characters from 1, not bytes: nine characters, the space included, stand
  // before the D.
  ExpectSymbolAt(sheet, 14, 1, 10, "D");
  EXPECT_EQ(sheet.Text(15, 4), "табл. 6 [4]");
  EXPECT_EQ(BandTexts(sheet, 15)[1], "3.0");
  EXPECT_EQ(sheet.Text(16, 4), "ф-ла (3) [4]");
  EXPECT_EQ(BandTexts(sheet, 16)[1], FormatFloat("##0.0", Lc() - 1));
  EXPECT_EQ(sheet.Text(17, 3), "Кожух");
  ExpectSymbolAt(sheet, 17, 1, 54, "D");
  EXPECT_EQ(sheet.Text(18, 4), "Lpвв - DLкж");
  ExpectSymbolAt(sheet, 18, 4, 8, "D");
  // The enclosure's 1 dB comes off after DL1, so row 18 is one dB below row 16: 88.97 against
  // 89.97.
  EXPECT_EQ(BandTexts(sheet, 18)[1], FormatFloat("##0.0", Lc() - 2));
  EXPECT_EQ(sheet.Text(19, 4), "ф-ла (2) [4]");
  // The duct side before the energy sum: 76.99 - 1 - 3 = 72.99 dB.
  EXPECT_EQ(BandTexts(sheet, 19)[1], FormatFloat("##0.0", Ld() - 1 - 3));
  // The total: 30 points high, distributed vertically, the Cyrillic р of "Lрпр".
  EXPECT_EQ(sheet.Text(20, 4), "Эн.сум( Lрпр , Lрвв )");
  EXPECT_EQ(sheet.RowHeight(20), 30);
  EXPECT_EQ(sheet.Format(20, 7).Vertical, platform::XlAlign::Distributed);
  EXPECT_EQ(BandTexts(sheet, 20)[1], FormatFloat("0.0", lw.Day.Okt[1]));
  EXPECT_EQ(sheet.Text(20, 14), "");
  ExpectGreekStandInsOnly(sheet);
}

// Under reference [17] the spectra are lettered Lw instead of Lp and cite other tables. For an
// exhaust system the criterion's caption names the discharge side instead of the suction side.
TEST_F(VentilationFan, FormulaRowsByReferenceSeventeenWithADuctConnection) {
  Vent().useSP = true;
  Vent().isPritok = false;
  Vent().dL2.use = true;
  Vent().dL2.D = 315;
  platform::Worksheet& sheet = env->StartProtocol(false);
  EmissionSoundPower(Data(), false);
  EXPECT_EQ(sheet.Text(3, 5), "вытяжная");
  EXPECT_EQ(sheet.Text(5, 1), "Критерий шумности для стороны нагнетания L, дБ");
  EXPECT_EQ(sheet.Text(13, 1), "Размер выхлопного патрубка b, мм");
  EXPECT_EQ(sheet.Text(14, 4), "табл.6.1 [17]");
  EXPECT_EQ(sheet.Text(15, 1), "Поправка DL2 на присоединение воздуховода, дБ");
  EXPECT_EQ(sheet.Text(15, 2), "диаметр воздуховода или корень из площади, мм");
  EXPECT_EQ(sheet.Format(15, 2).Font.Size, 7);
  EXPECT_EQ(sheet.Text(15, 3), "315");
  EXPECT_EQ(sheet.Text(15, 4), "табл. 6.2 [17]");
  EXPECT_EQ(sheet.RowHeight(15), 40);
  EXPECT_EQ(sheet.Text(16, 1),
            "Октавные уровни звуковой мощности вентилятора, излучаемой через патрубок в воздуховод Lw, дБ");
  EXPECT_EQ(sheet.Text(16, 4), "ф-ла (1) [17]");
  EXPECT_EQ(sheet.Text(17, 4), "Эн.сум( Lwпр , Lwвв )");
  EXPECT_EQ(env->CurRow(), 17);  // no DL3, no casing rows
}

// A fan room replaces the casing's spectra with one row that says why there are none. The
// enclosure is switched on to show that its row is left out as well, both with formulas and with
// the catalogue.
TEST_F(VentilationFan, FanRoomRows) {
  Vent().inVentkamera = true;
  Data().Koguh.Exists = true;
  platform::Worksheet& sheet = env->StartProtocol(false);
  EmissionSoundPower(Data(), false);
  // FindRow gives 0 for a caption that is absent; sheet rows are numbered from 1, so 0 cannot be a
  // real row.
  EXPECT_EQ(env->FindRow("Снижение УЗМ механического шума вентилятора кожухом, DLкж, дБ"), 0);
  const int f16 = env->FindRow("Октавные уровни звуковой мощности вентилятора, излучаемой корпусом, Lpвв, дБ");
  ASSERT_GT(f16, 0);
  EXPECT_EQ(sheet.Text(f16, 4), "вентилятор в венткамере");
  EXPECT_EQ(BandTexts(sheet, f16), std::vector<std::string>(9, "—"));
  EXPECT_EQ(env->FindRow("Октавные уровни звуковой мощности механического шума вентилятора, Lpвв, дБ"), 0);

  Vent().useKat = true;
  env->StartProtocol(false);
  EmissionSoundPower(Data(), false);
  const int k6 = env->FindRow("Октавные уровни звуковой мощности вентилятора, излучаемой корпусом, Lpвв, дБ");
  ASSERT_GT(k6, 0);
  EXPECT_EQ(env->Sheet().Text(k6, 4), "паспортные данные");
  EXPECT_EQ(env->Sheet().Text(k6, 5), " = 0 (вентилятор в венткамере)");
  // With catalogue data the note replaces the dashes and spans the nine band columns, 5 to 13.
  EXPECT_EQ(env->Sheet().MergeAreaOf(k6, 5), (platform::TCellRange{k6, 5, k6, 13}));
  EXPECT_EQ(env->FindRow("Снижение УЗМ механического шума вентилятора кожухом, DLкж, дБ"), 0);
}

// Follows the 63 Hz band down the sheet. The casing's 60 dBA becomes 60 + 26.2 = 86.2 dB; the duct
// side goes from 70 dBA to 96.2 dB and, with DL2, to 98.2 dB.
TEST_F(VentilationFan, CatalogueRowsOfAWeightedLevels) {
  Vent().useKat = true;
  Data().isAkorr = true;
  Vent().dL2.use = true;
  Vent().dL2.D = 250;
  Vent().KatIn = {0, 70, 70, 70, 70, 70, 70, 70, 70};
  Vent().KatOkr = {0, 60, 60, 60, 60, 60, 60, 60, 60};
  Data().Koguh.Exists = true;
  platform::Worksheet& sheet = env->StartProtocol(false);
  EmissionSoundPower(Data(), false);
  EXPECT_EQ(env->Captions(),
            (std::vector<std::string>{
                "Тип источника шума:", "Вентустановка: ", "Тип вентсистемы: ",
                "Пространственный угол излучения, рад.",
                "Октавные уровни звуковой мощности вентилятора, излучаемой корпусом, LpввA, дБА",
                "Октавные уровни звуковой мощности вентилятора, излучаемой корпусом без коррекции А, Lpвв, дБ",
                "Снижение УЗМ механического шума вентилятора кожухом, DLкж, дБ",
                "УЗМ механического шума вентилятора с учётом снижения кожухом Lpвв, дБ",
                "Октавные уровни звуковой мощности вентилятора, LpА, дБА",
                "Октавные уровни звуковой мощности вентилятора без коррекции А, Lp, дБ",
                "Поправка DL2 на присоединение воздуховода, дБ",
                "Октавные уровни звуковой мощности вентилятора, излучаемой в воздуховод, Lp, дБ",
                "Суммарный (по энергии) уровень звуковой мощности вентсистемы, Lw, дБ"}));
  EXPECT_EQ(sheet.Text(6, 4), "LpввА - Акорр.");
  EXPECT_EQ(BandTexts(sheet, 6)[1], "86.2");
  EXPECT_EQ(sheet.Text(9, 3), "на входе");
  EXPECT_EQ(BandTexts(sheet, 9)[1], "70.0");
  EXPECT_EQ(sheet.Text(10, 4), "LpA - Акорр.");
  EXPECT_EQ(BandTexts(sheet, 10)[1], "96.2");
  EXPECT_EQ(sheet.Text(11, 4), "табл.5 [4]");
  EXPECT_EQ(sheet.Text(12, 4), "Lp + DL2");
  ExpectSymbolAt(sheet, 12, 4, 6, "D");
  EXPECT_EQ(BandTexts(sheet, 12)[1], "98.2");
  // Band 0 was entered as 0 and DL2 adds nothing there, so it is shown as a dash.
  EXPECT_EQ(BandTexts(sheet, 12)[0], "—");
  ExpectGreekStandInsOnly(sheet);

  // An exhaust system's A-weighted caption and side are Latin-lettered: "A, дБА".
  Vent().isPritok = false;
  Data().isAkorr = true;
  env->StartProtocol(false);
  EmissionSoundPower(Data(), false);
  // The search compares the text itself, so a Cyrillic letter in place of a look-alike Latin one
  // makes a different caption.
  EXPECT_GT(env->FindRow("Октавные уровни звуковой мощности вентилятора, LpA, дБА"), 0);
}

// Two metres of duct take 1 dB from 63 Hz upwards and the silencer 5 dB in every band, so the
// network totals 5.0 dB at 31.5 Hz and 6.0 dB at 63 Hz.
TEST_F(VentilationFan, NetworkRowsFollowTheFan) {
  TNVozduhovod duct;
  duct.CircleFlag = 1;
  duct.Sechenie = 200;
  duct.L = 2;
  TNGlushitel silencer;
  silencer.Name = "ГП-1";
  silencer.Val = {5, 5, 5, 5, 5, 5, 5, 5, 5};
  Vent().Glushitel = {silencer};
  Vent().Vozduhovod = {duct};
  Vent().useSP = true;
  platform::Worksheet& sheet = env->StartProtocol(false);
  const TDayNightVals lw = EmissionSoundPower(Data(), false);
  const int ductRow = env->FindRow("Снижение уровня звуковой мощности в воздуховоде, DLвв, дБ");
  ASSERT_GT(ductRow, 0);
  EXPECT_EQ(sheet.Text(ductRow, 4), "табл. 7.1 [17]");
  EXPECT_EQ(sheet.Text(ductRow + 2, 1), "Снижение уровня звуковой мощности в шумоглушителе, DLгл, дБ");
  EXPECT_EQ(sheet.Text(ductRow + 3, 1), "Суммарное снижение звуковой мощности, DLwсети, дБ");
  EXPECT_EQ(sheet.Text(ductRow + 3, 4), "ф-ла (15) [17]");
  ExpectSymbolAt(sheet, ductRow + 3, 1, 39, "D");
  EXPECT_EQ(BandTexts(sheet, ductRow + 3)[0], "5.0");
  EXPECT_EQ(BandTexts(sheet, ductRow + 3)[1], "6.0");
  EXPECT_EQ(sheet.Text(ductRow + 4, 1),
            "Октавные уровни звуковой мощности шума, прошедшего через воздуховод, Lwпр, дБ");
  EXPECT_EQ(sheet.Text(ductRow + 4, 4), "Lwпр = Lw - DLwсети");
  ExpectSymbolAt(sheet, ductRow + 4, 4, 13, "D");
  // Under reference [17] there is no casing, so the level behind the network is already the
  // system's total and can be compared with the returned power.
  EXPECT_EQ(BandTexts(sheet, ductRow + 4)[1], FormatFloat("0.0", lw.Day.Okt[1]));
  EXPECT_EQ(sheet.Text(ductRow + 5, 1), "Суммарный (по энергии) уровень звуковой мощности вентсистемы, Lw, дБ");
  EXPECT_EQ(env->CurRow(), ductRow + 5);
  ExpectGreekStandInsOnly(sheet);
}

// Neither ducts nor silencers are entered here, so the total reduction has nothing to sum and its
// row is left out.
TEST_F(VentilationFan, WithoutANetworkThereAreNoNetworkRows) {
  env->StartProtocol(false);
  EmissionSoundPower(Data(), false);
  EXPECT_EQ(env->FindRow("Суммарное снижение звуковой мощности, DLpсети, дБ"), 0);
}

}  // namespace
