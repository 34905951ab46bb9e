// The power dispatcher of every source with its common corrections (enclosure, measures,
// operating hours), its protocol rows, and composite sources through the room services.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/NumberText.h"
#include "noise/emission/SourcePower.h"
#include "noise/model/DataModuleUnit.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundPowerHook.h"
#include "support/EmissionFixture.h"
#include "support/TransportFixture.h"

using testsupport::Bands;
using testsupport::BandTexts;
using testsupport::ExpectGreekStandInsOnly;
using testsupport::ExpectSymbolAt;

namespace {

// Checks EmissionSoundPower, which turns the initial data of a source into its day and night sound
// power. A test fills the InitialData record, calls the dispatcher and compares the returned
// bands, La and MaxLa, and often what the call wrote back into the record, chiefly MaxSpectr. Some
// tests start a protocol first and then look up the rows written by the same call. SourcePower
// works on measured, fan and composite sources, TransportPower on traffic flows. The spectrum
// below is the usual starting point; its first band is 0, which stands for no level and must stay
// 0 under the corrections.
constexpr TOktavArray kGiven = {0, 70, 72, 74, 76, 78, 76, 74, 70};

// The base fixture supplies the sources and the protocol sheet. What is added here is a source
// whose power can be worked out by hand, so an expected value is kGiven plus or minus the
// correction under test.
class SourcePower : public testsupport::EmissionTest {
 protected:
  // A measured point source given by its octave sound power (variant 0).
  TSoundObj& GivenPowerSource(const TOktavArray& bands = kGiven) {
    TSoundObj& snd = PointSource();
    TInitialSoundVals& data = snd.InitialData;
    // These settings together lead to the path for given octave sound power, which the dispatcher
    // reports as InitialVariant 0. Without corrections the bands then come back exactly as
    // entered.
    data.SoundTip = 0;
    data.isLp = false;
    data.isAkorr = false;
    data.isOktav = true;
    // Clearing has to come before the assignment, or the bands would be lost again. A test that
    // needs a MaxLa sets it after this helper returns.
    data.SoundVals.Clear();
    data.SoundVals.Okt = bands;
    return snd;
  }
};

// Takes the A level from CalcLa itself, so a comparison with it shows which spectrum a level was
// computed from; it does not check the A weighting. The array is passed by value and the caller's
// bands stay as they are.
double ALevel(TOktavArray bands) {
  TSoundVals v;
  v.Clear();
  v.Okt = bands;
  return v.CalcLa();
}

// A solid angle of 0 and a directivity of -1 count as not entered and are replaced in the record
// that was passed in, so a later reader of the record sees 12.57 and 1. The expected value is 4π
// rounded to two decimals; a more exact constant in the code would fail here. The second half
// shows that entered values, 6.28 and 2, are kept.
TEST_F(SourcePower, DefaultsOfTheSolidAngleAndTheDirectivityAreWrittenIntoTheRecord) {
  TSoundObj& snd = GivenPowerSource();
  snd.InitialData.Teta = 0;
  snd.InitialData.Fi = -1;
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_DOUBLE_EQ(snd.InitialData.Teta, 12.57);
  EXPECT_DOUBLE_EQ(snd.InitialData.Fi, 1);

  snd.InitialData.Teta = 6.28;
  snd.InitialData.Fi = 2;
  EmissionSoundPower(snd.InitialData, false);
  EXPECT_DOUBLE_EQ(snd.InitialData.Teta, 6.28);
  EXPECT_DOUBLE_EQ(snd.InitialData.Fi, 2);
}

// With no correction the entered maximum of 100 survives, although it differs from the A level of
// the bands. The tests with an enclosure or a measure start from the same 100 and lose it. The
// maximum spectrum falls back on the given bands.
TEST_F(SourcePower, GivenPowerComesBackWithItsALevelAndMaximum) {
  TSoundObj& snd = GivenPowerSource();
  snd.InitialData.SoundVals.MaxLa = 100;
  const TDayNightVals lw = EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Bands(lw.Day.Okt), Bands(kGiven));
  EXPECT_EQ(Bands(lw.Night.Okt), Bands(kGiven));
  EXPECT_NEAR(lw.Day.La, ALevel(kGiven), 1e-9);
  EXPECT_DOUBLE_EQ(lw.Day.MaxLa, 100);
  EXPECT_EQ(Bands(snd.InitialData.MaxSpectr.Day.Okt), Bands(kGiven));
  EXPECT_EQ(snd.InitialData.InitialVariant, 0);
  // The same data give the same power again.
  const TDayNightVals again = EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Bands(again.Day.Okt), Bands(lw.Day.Okt));
  EXPECT_EQ(again.Day.MaxLa, lw.Day.MaxLa);
}

// The enclosure is subtracted band by band: 70 - 5 = 65, 72 - 6 = 66, down to 70 - 12 = 58. The
// first band has no level and stays 0 instead of becoming -5. The entered maximum of 100 no longer
// fits the lowered spectrum, so it is replaced by the A level of the reduced bands, for day and
// night alike.
TEST_F(SourcePower, AnEnclosureLowersTheBandsAndTheMaximumBecomesThatOfTheReducedSpectrum) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.SoundVals.MaxLa = 100;
  data.Koguh.Exists = true;
  data.Koguh.Vals = {5, 5, 6, 7, 8, 9, 10, 11, 12};
  const TDayNightVals lw = EmissionSoundPower(data, false);
  const TOktavArray reduced = {0, 65, 66, 67, 68, 69, 66, 63, 58};
  for (int band = 0; band < kOktavCount; ++band) {
    EXPECT_NEAR(lw.Day.Okt[band], reduced[band], 1e-9) << band;
    EXPECT_NEAR(data.MaxSpectr.Night.Okt[band], reduced[band], 1e-9) << band;
  }
  EXPECT_NEAR(lw.Day.MaxLa, ALevel(reduced), 1e-9);
  EXPECT_NEAR(lw.Night.MaxLa, lw.Night.La, 1e-9);
}

// The fan's power comes from KatIn, 60 in each band. An enclosure of 10 dB would give 50 if the
// common correction were applied to it; the bands must stay at 60, so the dispatcher has to leave
// fans out of that step.
TEST_F(SourcePower, AFanAppliesItsEnclosureToTheCasingOnly) {
  TSoundObj& snd = PointSource();
  TInitialSoundVals& data = snd.InitialData;
  data.SoundTip = kSoundTipVentilation;
  data.Vent.useKat = true;
  data.Vent.isPritok = true;
  data.Vent.KatIn = {60, 60, 60, 60, 60, 60, 60, 60, 60};
  const TDayNightVals without = EmissionSoundPower(data, false);
  data.Koguh.Exists = true;
  data.Koguh.Vals = {10, 10, 10, 10, 10, 10, 10, 10, 10};
  const TDayNightVals with = EmissionSoundPower(data, false);
  EXPECT_EQ(Bands(with.Day.Okt), Bands(without.Day.Okt));
  EXPECT_EQ(Bands(with.Day.Okt), Bands(data.Vent.KatIn));
}

// The mere presence of an entry in LossActions is enough to replace the entered maximum of 100 by
// the A level of the bands, even with use set to false. The 20 dB of the measure must not show in
// any band.
TEST_F(SourcePower, AMeasureOutOfUseChangesNoBandButFoldsTheMaximum) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.SoundVals.MaxLa = 100;
  TLossAction measure;
  measure.use = false;
  measure.Val = {20, 20, 20, 20, 20, 20, 20, 20, 20};
  data.LossActions = {measure};
  const TDayNightVals lw = EmissionSoundPower(data, false);
  EXPECT_EQ(Bands(lw.Day.Okt), Bands(kGiven));
  EXPECT_NEAR(lw.Day.MaxLa, ALevel(kGiven), 1e-9);
}

// Measures in use add up: the second band of kGiven gives 70 - 3 - 1 = 66. The last band would
// give 70 - 3 - 80 = -13, and a result below zero ends as 0, the mark for no level. The first band
// starts at 0 and is not lowered. The maximum spectrum gets the same reductions.
TEST_F(SourcePower, MeasuresInUseComeOffTheBandsThatHoldALevel) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  TLossAction first, second;
  first.use = true;
  first.Val = {3, 3, 3, 3, 3, 3, 3, 3, 3};
  second.use = true;
  second.Val = {1, 1, 2, 2, 2, 2, 2, 2, 80};
  data.LossActions = {first, second};
  const TDayNightVals lw = EmissionSoundPower(data, false);
  const TOktavArray expected = {0, 66, 67, 69, 71, 73, 71, 69, 0};
  for (int band = 0; band < kOktavCount; ++band) {
    EXPECT_NEAR(lw.Day.Okt[band], expected[band], 1e-9) << band;
    EXPECT_NEAR(data.MaxSpectr.Day.Okt[band], expected[band], 1e-9) << band;
  }
}

// Hours are related to a day of 16 and a night of 8. Four day hours give 10 lg(4/16) = -6.02 dB,
// so 70 becomes about 63.98; eight night hours give 10 lg(8/8) = 0 and leave the night as it was.
// The maximum does not depend on how long the source runs, so MaxLa stays 95 and MaxSpectr keeps
// the uncorrected bands.
TEST_F(SourcePower, OperatingHoursCorrectTheEquivalentButNotTheMaximum) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.isPulse = true;
  data.SoundVals.MaxLa = 95;
  data.DayHours = 4;
  data.NightHours = 8;
  const TDayNightVals lw = EmissionSoundPower(data, false);
  const double correction = 10 * std::log10(4.0 / 16);
  EXPECT_NEAR(correction, -6.02, 0.005);
  for (int band = 0; band < kOktavCount; ++band) {
    // A band without a level must not turn into -6.02, hence the separate case for 0.
    EXPECT_NEAR(lw.Day.Okt[band], kGiven[band] == 0 ? 0 : kGiven[band] + correction, 1e-9) << band;
    EXPECT_DOUBLE_EQ(lw.Night.Okt[band], kGiven[band]) << band;
  }
  // The day's A level must follow from the corrected bands, so the same correction is applied here
  // by hand, again passing over the empty band.
  TOktavArray corrected = kGiven;
  for (double& band : corrected)
    if (band != 0) band += correction;
  EXPECT_NEAR(lw.Day.La, ALevel(corrected), 1e-9);
  EXPECT_DOUBLE_EQ(lw.Day.MaxLa, 95);
  EXPECT_DOUBLE_EQ(lw.Night.MaxLa, 95);
  EXPECT_EQ(Bands(data.MaxSpectr.Day.Okt), Bands(kGiven));
}

// Hours above the length of the period are not cut off: 20 of 16 and 10 of 8 both give a ratio of
// 1.25, or +0.97 dB. A positive correction is the case where an empty band could wrongly gain a
// level, so the first band is checked for 0 in both periods.
TEST_F(SourcePower, LongHoursCreateNoBand) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.isPulse = true;
  data.DayHours = 20;
  data.NightHours = 10;
  const TDayNightVals lw = EmissionSoundPower(data, false);
  EXPECT_EQ(lw.Day.Okt[0], 0);
  EXPECT_EQ(lw.Night.Okt[0], 0);
  EXPECT_NEAR(lw.Day.Okt[1], 70 + 10 * std::log10(20.0 / 16), 1e-9);
  EXPECT_NEAR(lw.Day.Okt[1] - 70, 0.97, 0.005);
  EXPECT_NEAR(lw.Night.Okt[8], 70 + 10 * std::log10(10.0 / 8), 1e-9);
}

// Zero hours would mean the logarithm of 0, so the period is marked empty with plain zeros
// instead. Its maximum spectrum is emptied too, unlike with short hours, where the maximum is
// kept. The night with its full 8 hours is not affected.
TEST_F(SourcePower, APeriodWithoutHoursIsEmptyWithItsMaximumSpectrum) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.isPulse = true;
  data.DayHours = 0;
  data.NightHours = 8;
  const TDayNightVals lw = EmissionSoundPower(data, false);
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_EQ(Bands(lw.Day.Okt), std::vector<double>(9, 0));
  EXPECT_EQ(lw.Day.La, 0);
  EXPECT_EQ(lw.Day.MaxLa, 0);
  EXPECT_TRUE(data.MaxSpectr.Day.isempty);
  EXPECT_EQ(data.MaxSpectr.Day.La, 0);
  EXPECT_FALSE(lw.Night.isempty);
  EXPECT_EQ(Bands(data.MaxSpectr.Night.Okt), Bands(kGiven));
}

// TimeTip 2 takes precedence over the hours: 16 day hours would mean a correction of 0 dB, yet the
// day stays empty. The night is corrected as usual, 10 lg(4/8) = -3.01 dB.
TEST_F(SourcePower, ANightOnlySourceHasNoDayPowerEvenWithHours) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.TimeTip = 2;
  data.isPulse = true;
  data.DayHours = 16;
  data.NightHours = 4;
  const TDayNightVals lw = EmissionSoundPower(data, false);
  EXPECT_TRUE(lw.Day.isempty);
  EXPECT_EQ(lw.Day.La, 0);
  EXPECT_NEAR(lw.Night.Okt[1], 70 + 10 * std::log10(0.5), 1e-9);
}

// Finds the enclosure row by its text and reads the others relative to it, so the order is fixed:
// enclosure, measures in use, day hours, night hours, day result, night result. Rows put in
// earlier may move the block, but a row added inside it breaks the offsets. Symbol positions count
// characters from 1: in "Lw + DTд" the D is the sixth.
TEST_F(SourcePower, TheRowsOfTheCorrectionsFollowTheModelsRows) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.isPulse = true;
  data.DayHours = 4;
  data.NightHours = 0;
  data.Koguh.Exists = true;
  data.Koguh.Name = "Кожух К-1";
  data.Koguh.Vals = {0, 5, 6, 7, 8, 9, 10, 11, 12};
  TLossAction unused, used;
  unused.Name = "Экран";
  used.Name = "Глушитель";
  used.use = true;
  used.Val = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The unused measure comes first on purpose. The used one is then second in the list and must
  // appear as DLм2, not as DLм1.
  data.LossActions = {unused, used};
  platform::Worksheet& sheet = StartProtocol();
  const TDayNightVals lw = EmissionSoundPower(data, false);

  const int k = FindRow("Снижение УЗМ установленным кожухом, DLкж, дБ");
  ASSERT_GT(k, 0);
  EXPECT_EQ(sheet.Text(k, 3), "Кожух К-1");
  EXPECT_EQ(sheet.Text(k, 4), "паспортные данные");
  EXPECT_EQ(BandTexts(sheet, k)[1], "5.0");
  ExpectSymbolAt(sheet, k, 1, 37, "D");
  // Only the measure in use has a row, numbered by its place in the list.
  EXPECT_EQ(sheet.Text(k + 1, 1), "Снижение УЗМ за счёт мероприятия, DLм2, дБ");
  EXPECT_EQ(sheet.Text(k + 1, 3), "Глушитель");
  EXPECT_EQ(sheet.Text(k + 1, 4), "исходные данные");
  ExpectSymbolAt(sheet, k + 1, 1, 35, "D");

  const int t1 = k + 2;
  EXPECT_EQ(sheet.Text(t1, 1), "Поправка на время работы источника днём DTд, дБ");
  ExpectSymbolAt(sheet, t1, 1, 41, "D");
  EXPECT_EQ(sheet.Text(t1, 3), "t = 4 ч\nвремя работы");
  ExpectSymbolAt(sheet, t1, 3, 1, "t");
  EXPECT_EQ(sheet.Text(t1, 4), "10Lg(t/16)");
  ExpectSymbolAt(sheet, t1, 4, 6, "t");
  // With 4 of 16 hours the row shows -6.02 rounded to one decimal, as one value across the merged
  // band columns, since the correction is the same for each band. The night row puts a sentence in
  // the same cell, because 0 hours have no finite correction.
  EXPECT_EQ(sheet.Text(t1, 5), "-6.0");
  EXPECT_EQ(sheet.Format(t1, 3).Font.Size, 8);
  EXPECT_EQ(sheet.MergeAreaOf(t1, 5), (platform::TCellRange{t1, 5, t1, 13}));
  EXPECT_TRUE(sheet.Format(t1, 5).Font.Bold);

  EXPECT_EQ(sheet.Text(t1 + 1, 1), "Поправка на время работы источника ночью DTн, дБ");
  ExpectSymbolAt(sheet, t1 + 1, 1, 42, "D");
  EXPECT_EQ(sheet.Text(t1 + 1, 3), "t = 0 ч\nвремя работы");
  EXPECT_EQ(sheet.Text(t1 + 1, 4), "10Lg(t/8)");
  EXPECT_EQ(sheet.Text(t1 + 1, 5), "источник не работает в ночное время");

  EXPECT_EQ(sheet.Text(t1 + 2, 1), "Эквивалентные уровни звуковой мощности источника днём, Lw, дБ");
  EXPECT_EQ(sheet.Text(t1 + 2, 4), "Lw + DTд");
  ExpectSymbolAt(sheet, t1 + 2, 4, 6, "D");
  // The day row shows the power after all corrections: the third band is 72 - 6 - 1 - 6.02, about
  // 59.0. The night does not run, so its row has dashes, and it is the last row written.
  EXPECT_EQ(BandTexts(sheet, t1 + 2)[2], FormatFloat("0.0", lw.Day.Okt[2]));
  EXPECT_EQ(sheet.Text(t1 + 3, 1), "Эквивалентные уровни звуковой мощности источника ночью, Lw, дБ");
  EXPECT_EQ(sheet.Text(t1 + 3, 4), "Lw + DTн");
  EXPECT_EQ(BandTexts(sheet, t1 + 3)[2], "—");
  EXPECT_EQ(CurRow(), t1 + 3);
  ExpectGreekStandInsOnly(sheet);
}

// The wording depends on the geometry: power per metre for a line, per square metre for an area.
// Both sources are filled before the protocol starts and then write to the same sheet one after
// the other, so the texts must differ for the rows to be told apart.
TEST_F(SourcePower, TheHoursRowsNameTheSourceByItsGeometry) {
  TSoundObj& line = LineSource(10);
  TSoundObj& area = AreaSource({MakeXYZ(0, 0, 0), MakeXYZ(4, 0, 0), MakeXYZ(4, 4, 0), MakeXYZ(0, 4, 0)});
  for (TSoundObj* snd : {&line, &area}) {
    TInitialSoundVals& data = snd->InitialData;
    data.SoundTip = 0;
    data.isLp = false;
    data.isOktav = true;
    data.SoundVals.Okt = kGiven;
    data.isPulse = true;
    data.DayHours = 8;
    data.NightHours = 8;
  }
  platform::Worksheet& sheet = StartProtocol();
  EmissionSoundPower(line.InitialData, false);
  EXPECT_GT(FindRow("Эквивалентные уровни удельной (на 1м) звуковой мощности источника днём, Lw, дБ"), 0);
  EXPECT_GT(FindRow("Эквивалентные уровни удельной (на 1м) звуковой мощности источника ночью, Lw, дБ"), 0);
  EmissionSoundPower(area.InitialData, false);
  const int day = FindRow("Эквивалентные уровни удельной (на 1м2) звуковой мощности источника днём, Lw, дБ");
  ASSERT_GT(day, 0);
  // Character 37 of the text is the 2 of "1м2", which has to be printed as a superscript.
  EXPECT_EQ(sheet.CharacterFont(day, 1, 37).Script, platform::FontScript::Superscript);
  EXPECT_GT(FindRow("Эквивалентные уровни удельной (на 1м2) звуковой мощности источника ночью, Lw, дБ"), 0);
  ExpectGreekStandInsOnly(sheet);
}

// Computes the same data without a protocol, with one lacking detail and with one showing it, and
// compares the results exactly: writing rows must have no effect on the numbers. FindRow gives 0
// for a text it does not find, which is how the missing rows are checked.
TEST_F(SourcePower, CorrectionRowsNeedTheDetailSwitchAndNeverChangeThePower) {
  TSoundObj& snd = GivenPowerSource();
  TInitialSoundVals& data = snd.InitialData;
  data.isPulse = true;
  data.DayHours = 4;
  data.Koguh.Exists = true;
  data.Koguh.Vals = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  const TDayNightVals quiet = EmissionSoundPower(data, false);

  StartProtocol(false);
  const TDayNightVals noDetail = EmissionSoundPower(data, false);
  EXPECT_EQ(FindRow("Снижение УЗМ установленным кожухом, DLкж, дБ"), 0);
  EXPECT_EQ(FindRow("Поправка на время работы источника днём DTд, дБ"), 0);

  // The switch is turned on for the protocol already running, so the next call writes its rows to
  // the same sheet.
  ExcelProtocolDetail = true;
  const TDayNightVals detail = EmissionSoundPower(data, false);
  EXPECT_GT(FindRow("Снижение УЗМ установленным кожухом, DLкж, дБ"), 0);
  for (const TDayNightVals* lw : {&noDetail, &detail}) {
    EXPECT_EQ(Bands(lw->Day.Okt), Bands(quiet.Day.Okt));
    EXPECT_EQ(lw->Day.La, quiet.Day.La);
    EXPECT_EQ(lw->Day.MaxLa, quiet.Day.MaxLa);
  }
  // A report without a sheet: rows that cannot be written reach the preparation that asked.
  world.ExcelReport->CurSheet = nullptr;
  EXPECT_THROW(EmissionSoundPower(data, false), EExcelReportError);
}

// ---- Transport flows ----

class TransportPower : public testsupport::TransportTest {
 protected:
  // A motor road of 1000 vehicles an hour, given as a measured source would be.
  TInitialSoundVals& Road(int RoadTip, int MethodTip) {
    // The flow is set up first and then marked as a measured octave power, which a traffic flow is
    // not. The dispatcher has to overwrite isOktav and isLp itself, and the tests check that it
    // does.
    Flow(RoadTip);
    TInitialSoundVals& data = Data();
    data.isOktav = true;
    data.isLp = false;
    data.Road.MethodTip = MethodTip;
    data.Road.Na = data.Road.NaNight = 1000;
    data.Road.NaSut = 10000;
    data.Road.Va = data.Road.VaForN = 60;
    data.Road.PassRailN = 4;
    data.Road.PassRailV = 100;
    data.Road.PassRailLen = 500;
    return data;
  }
};

// The reference distance shows which method ran: the computed roads and the single source leave
// 7.5, the railway 25, while levels given by the user keep the entered 12. The railway and the
// single source ask for SP 276 but must not be sent there.
TEST_F(TransportPower, EachFlowGoesToItsMethod) {
  struct Case {
    const char* what;
    int RoadTip, MethodTip;
    bool CalcLa;
    double Ro;  // the reference distance its method leaves
    bool useODM;
  };
  const Case cases[] = {
      {"a motor road by the handbook", kRoadTipMotorway, kRoadMethodHandbook, true, 7.5, false},
      {"a motor road by ODM", kRoadTipMotorway, kRoadMethodODM, true, 7.5, true},
      {"a railway, whatever its method", kRoadTipRailway, kRoadMethodSP276, true, 25, false},
      {"a single source never by SP 276", kRoadTipSingleSource, kRoadMethodSP276, true, 7.5, false},
      {"levels given by the user", kRoadTipTrolleybus, kRoadMethodSP276, false, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TInitialSoundVals& data = Road(c.RoadTip, c.MethodTip);
    data.Road.CalcLa = c.CalcLa;
    data.Road.La = 70;
    data.Ro = 12;
    // Starts from the opposite of the expected flag, so a dispatcher that leaves it alone cannot
    // pass.
    data.Road.useODM = !c.useODM;
    const TDayNightVals lw = EmissionSoundPower(data, false);
    EXPECT_EQ(data.Road.useODM, c.useODM);
    EXPECT_EQ(data.Ro, c.Ro);
    EXPECT_FALSE(lw.Day.isempty);
    EXPECT_TRUE(data.isMaxFromNearestPoint);
    // A transport flow is given as levels at a distance.
    EXPECT_EQ(data.InitialVariant, 5);
    EXPECT_TRUE(data.isLp);
    EXPECT_FALSE(data.isOktav);
  }
  // The ODM method wrote its design hour.
  TInitialSoundVals& data = Road(kRoadTipMotorway, kRoadMethodODM);
  data.Road.CalcLa = true;
  EmissionSoundPower(data, false);
  // Road() entered 1000 vehicles an hour. The ODM method replaces that by a value from the daily
  // flow: 760 is 0.076 of the 10 000 in NaSut.
  EXPECT_NEAR(data.Road.Na, 760, 1e-9);
}

// The expected levels come from 1000 units an hour, where 10 lg 1000 = 30, so trams give 30 + 54 =
// 84. The motor road uses the design hour of 760 instead, about 75.4 before its corrections.
// Trolleybuses and vessels have fixed levels here.
TEST_F(TransportPower, FlowsComputedBySP276TakeItsMethod) {
  struct Case {
    const char* what;
    int RoadTip;
    double La;  // Road.La by SP 276.1325800.2016
    double Ro;
  };
  const double trafficLevel = 8.8 * std::log10(760.0) + 50;  // formula (2) of the design hour
  const Case cases[] = {
      {"a motor road", kRoadTipMotorway, trafficLevel, 7.5},
      {"trams, table 6.13", kRoadTipTram, 30 + 54, 7.5},
      {"trolleybuses, table 6.9", kRoadTipTrolleybus, 63, 7.5},
      {"vessels, table 6.20", kRoadTipVessels, 65, 25},
      {"metro trains, formula (3.60)", kRoadTipOpenMetro,
       30 + 24.91 * std::log10(60.0) + 10 * std::log10(100.0 / 25) + 2, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TInitialSoundVals& data = Road(c.RoadTip, kRoadMethodSP276);
    data.Road.CalcLa = true;
    data.Road.MetroRailLen = 100;
    data.Road.useODM = true;
    // Read before the call, from the record as entered. The level of the motor road is the formula
    // plus these four terms; for the other flows nothing may be added.
    const double corrections = c.RoadTip == kRoadTipMotorway
                                   ? data.Road.FindDTrack() + data.Road.FindDVa() +
                                         data.Road.FindODMdSurface() + data.Road.FindODMdRazdWidth()
                                   : 0;
    const TDayNightVals lw = EmissionSoundPower(data, false);
    EXPECT_NEAR(data.Road.La, c.La + corrections, 1e-9);
    EXPECT_EQ(data.Ro, c.Ro);
    EXPECT_FALSE(lw.Day.isempty);
    EXPECT_TRUE(data.Road.useODM);  // only the other methods set it
    EXPECT_TRUE(data.isMaxFromNearestPoint);
  }
}

// The 10 dB enclosure changes no band, first alone and then together with operating hours. The
// hours do apply: 4 of 16 take 6.02 dB off the day, and the maximum stays that of the plain flow.
TEST_F(TransportPower, AnEnclosureIsIgnoredWhileOperatingHoursApply) {
  TInitialSoundVals& data = Road(kRoadTipMotorway, kRoadMethodHandbook);
  data.Road.CalcLa = true;
  const TDayNightVals plain = EmissionSoundPower(data, false);
  data.Koguh.Exists = true;
  data.Koguh.Vals = {10, 10, 10, 10, 10, 10, 10, 10, 10};
  const TDayNightVals enclosed = EmissionSoundPower(data, false);
  EXPECT_EQ(Bands(enclosed.Day.Okt), Bands(plain.Day.Okt));
  data.isPulse = true;
  data.DayHours = 4;
  const TDayNightVals fourHours = EmissionSoundPower(data, false);
  for (int band = 0; band < kOktavCount; ++band) {
    // An empty band gets no correction, so there is no shifted value to compare it with.
    if (plain.Day.Okt[band] == 0) continue;
    EXPECT_NEAR(fourHours.Day.Okt[band], plain.Day.Okt[band] + 10 * std::log10(4.0 / 16), 1e-9) << band;
  }
  EXPECT_EQ(fourHours.Day.MaxLa, plain.Day.MaxLa);
}

// The bands of kGiven are still in the record, so a dispatcher that overlooked isComplexSound
// would return them. The second argument asks for the rooms to be prepared first; with no room to
// draw on, both settings must end in an empty day.
TEST_F(SourcePower, ACompositeSourceTakesTheRoomAcousticsPowerAndNeedsTheRoomPreparation) {
  TSoundObj& snd = GivenPowerSource();
  snd.isComplexSound = true;
  // Without a room the composite power is empty, not the power of the initial data, whether or
  // not the rooms are prepared first.
  for (const bool prepareRooms : {false, true}) {
    SCOPED_TRACE(prepareRooms);
    const TDayNightVals lw = EmissionSoundPower(snd.InitialData, prepareRooms);
    EXPECT_TRUE(lw.Day.isempty);
    EXPECT_EQ(lw.Day.La, 0);
  }
}

// PrepareForCalc fills Lw through the hook, and the direct call must give the same values. The
// last check matters because two empty results would agree as well.
TEST_F(SourcePower, TheCommandersPowerHookIsTheDispatcher) {
  TSoundObj& snd = GivenPowerSource();
  snd.PrepareForCalc();
  const TDayNightVals direct = EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Bands(snd.Lw.Day.Okt), Bands(direct.Day.Okt));
  EXPECT_EQ(snd.Lw.Day.La, direct.Day.La);
  EXPECT_GT(snd.Lw.Day.La, 0);
}

}  // namespace
