// The emission model of measured sources: power given directly, and levels measured at a
// distance converted over a box, a sphere part, per metre of a line or per m² of an area.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "noise/emission/SourcePower.h"
#include "noise/model/ExcelReport.h"
#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"
#include "support/EmissionFixture.h"
#include "world/bodies/PolygonBody.h"

using testsupport::Bands;

namespace {

constexpr TOktavArray kLevels = {0, 60, 62, 64, 66, 68, 66, 64, 60};

class MeasuredSource : public testsupport::EmissionTest {
 protected:
  // Octave sound pressure levels at d (variant 2); K is then each band's rise.
  static void GivenAtDistance(TSoundObj& snd, double d, double Teta) {
    TInitialSoundVals& data = snd.InitialData;
    data.SoundTip = 0;
    data.isLp = true;
    data.isAkorr = false;
    data.isOktav = true;
    data.Ro = d;
    data.Teta = Teta;
    data.SoundVals.Clear();
    data.SoundVals.Okt = kLevels;
  }
  // The correction the model applied: the rise of the 63 Hz band.
  static double K(const TDayNightVals& lw) { return lw.Day.Okt[1] - kLevels[1]; }

  // A single non-constant A-level 80 dBA with its maximum 90 dBA at d (variant 3).
  static void SingleLevelAt(TSoundObj& snd, double d, double Teta, const TOktavArray& scale) {
    TInitialSoundVals& data = snd.InitialData;
    data.isLp = true;
    data.isOktav = false;
    data.isAkorr = true;
    data.isPulse = true;
    data.Ro = d;
    data.Teta = Teta;
    data.SoundVals.La = 80;
    data.SoundVals.MaxLa = 90;
    data.KorrScale.Scale = scale;
  }

  static void Box(TSoundObj& snd, double l1, double l2, double l3) {
    snd.InitialData.SrcLength = l1;
    snd.InitialData.SrcWidth = l2;
    snd.InitialData.SrcHeight = l3;
  }
};

TEST_F(MeasuredSource, PointSourceCorrectionByMeasurementSurface) {
  struct Case {
    double d, size, W;
    double K;  // dB
  };
  const std::vector<Case> cases = {
      {1, 1, 6.28, 10 * std::log10(33.0)},   // box, formula (9): 15.19 dB
      {1, 1, 3.14, 10 * std::log10(20.0)},   // formula (10): 13.01 dB
      {1, 1, 1.57, 10 * std::log10(12.0)},   // formula (11): 10.79 dB
      {1, 1, 6, 10 * std::log10(20.0)},      // exactly 6: formula (10)
      {1, 1, 3, 10 * std::log10(12.0)},      // exactly 3: formula (11)
      {2, 1, 6.28, 10 * std::log10(4 * (2.5 * 2.5 + 2 * 2.5 * 3))},  // d exactly twice the size: box
      {10, 1, 6.28, 20 + 10 * std::log10(6.28)},                     // sphere part: 27.98 dB
      {0, 0, 6.28, 0},                                               // no box at all: K 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("d " + std::to_string(c.d) + " W " + std::to_string(c.W));
    TSoundObj& snd = PointSource();
    GivenAtDistance(snd, c.d, c.W);
    Box(snd, c.size, c.size, c.size);
    const TDayNightVals lw = EmissionSoundPower(snd.InitialData, false);
    EXPECT_NEAR(K(lw), c.K, 1e-9);
  }
  EXPECT_NEAR(10 * std::log10(33.0), 15.19, 0.005);
  EXPECT_NEAR(10 * std::log10(20.0), 13.01, 0.005);
  EXPECT_NEAR(10 * std::log10(12.0), 10.79, 0.005);
  EXPECT_NEAR(20 + 10 * std::log10(6.28), 27.98, 0.005);
}

TEST_F(MeasuredSource, OctaveLevelsKeepTheirEmptyBandsAndUnweightedAWeightedInput) {
  TSoundObj& snd = PointSource();
  GivenAtDistance(snd, 10, 12.57);
  Box(snd, 1, 1, 1);
  TDayNightVals lw = EmissionSoundPower(snd.InitialData, false);
  const double k = 20 + 10 * std::log10(12.57);
  EXPECT_EQ(lw.Day.Okt[0], 0);
  EXPECT_NEAR(lw.Day.Okt[5], 68 + k, 1e-9);
  EXPECT_EQ(Bands(snd.InitialData.MaxSpectr.Day.Okt), Bands(lw.Day.Okt));

  snd.InitialData.isAkorr = true;  // variant 6
  lw = EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(snd.InitialData.InitialVariant, 6);
  EXPECT_EQ(lw.Day.Okt[0], 0);
  EXPECT_NEAR(lw.Day.Okt[1], 60 + k + 26.2, 1e-9);
  EXPECT_NEAR(lw.Day.Okt[8], 60 + k + 1.1, 1e-9);
}

TEST_F(MeasuredSource, LineSourcePerMetre) {
  struct Case {
    int equation;
    double length, d;
    double K;
  };
  const std::vector<Case> cases = {
      {1, 100, 7.5, 10 * std::log10(7.5) + 3},                                             // 11.75 dB
      {0, 100, 7.5, 10 * std::log10(7.5) + 8 - 10 * std::log10(2 * std::atan(100 / 15.0))},  // 12.21 dB
      {2, 100, 7.5, 0},  // no conversion of that kind: the levels are taken per metre
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.equation);
    TSoundObj& snd = LineSource(c.length);
    snd.LineLwEquation = c.equation;
    GivenAtDistance(snd, c.d, 12.57);
    const TDayNightVals lw = EmissionSoundPower(snd.InitialData, false);
    EXPECT_NEAR(K(lw), c.K, 1e-9);
  }
  EXPECT_NEAR(cases[0].K, 11.75, 0.005);
  EXPECT_NEAR(cases[1].K, 12.21, 0.005);
}

TEST_F(MeasuredSource, ALineMeasuredAtNoDistanceIsTakenAtOneMetre) {
  TSoundObj& snd = LineSource(50);
  snd.LineLwEquation = 1;
  GivenAtDistance(snd, 0, 12.57);
  const TDayNightVals lw = EmissionSoundPower(snd.InitialData, false);
  EXPECT_NEAR(K(lw), 3, 1e-9);
  EXPECT_EQ(snd.InitialData.Ro, 1);
}

TEST_F(MeasuredSource, AreaSourcePerSquareMetreByTheSurfaceAroundItsOutline) {
  const TAXYZ ccw = {MakeXYZ(0, 0, 2), MakeXYZ(10, 0, 2), MakeXYZ(10, 10, 2), MakeXYZ(0, 10, 2)};
  const TAXYZ cw = {MakeXYZ(0, 0, 2), MakeXYZ(0, 10, 2), MakeXYZ(10, 10, 2), MakeXYZ(10, 0, 2)};
  for (const TAXYZ* outline : {&ccw, &cw}) {
    TSoundObj& snd = AreaSource(*outline);
    GivenAtDistance(snd, 5, 12.57);
    StartProtocol();
    const TDayNightVals lw = EmissionSoundPower(snd.InitialData, false);
    EXPECT_NEAR(K(lw), 10 * std::log10(400.0 / 100), 1e-9);
    EXPECT_NEAR(K(lw), 6.02, 0.005);
    EXPECT_EQ(snd.InitialData.SrcLength, 10);
    EXPECT_EQ(snd.InitialData.SrcWidth, 10);
    EXPECT_EQ(snd.InitialData.SrcHeight, 0);
    const int sd = FindRow(
        "Площадь измерительной поверхности, расположенной на расстоянии d от внешнего контура источника "
        "шума Sd, м2");
    ASSERT_GT(sd, 0);
    EXPECT_EQ(Sheet().Text(sd, 5), "400.00");
  }
}

// A damaged source has no power to give: the failure reaches the preparation, which tells it,
// instead of a power of nothing that would pass for the source's.
TEST_F(MeasuredSource, AnAreaSourceWithoutItsPolygonGivesNoPowerButAFailure) {
  TSoundObj& snd = PointSource();
  snd.GeomTip = kSoundArea;
  GivenAtDistance(snd, 5, 12.57);
  EXPECT_THROW(EmissionSoundPower(snd.InitialData, false), std::runtime_error);
}

// A single A-level at d with its maximum (variant 3).
TEST_F(MeasuredSource, TheMaximumOfASingleLevelIsSettledInTheRecordFirst) {
  struct Case {
    bool pulse;
    double MaxLa;
    double after;
  };
  for (const Case& c : std::vector<Case>{{false, 95, 90}, {true, 95, 95}, {true, 85, 90}}) {
    SCOPED_TRACE(std::to_string(c.pulse) + " " + std::to_string(c.MaxLa));
    TSoundObj& snd = PointSource();
    TInitialSoundVals& data = snd.InitialData;
    data.isLp = true;
    data.isOktav = false;
    data.isAkorr = true;
    data.isPulse = c.pulse;
    data.SoundVals.La = 90;
    data.SoundVals.MaxLa = c.MaxLa;
    GetSimpleLw(data);
    EXPECT_EQ(data.SoundVals.MaxLa, c.after);
  }
}

constexpr TOktavArray kScale = {-999, -12, -9, -6, -4, -4, -6, -9, -13};

TEST_F(MeasuredSource, ASingleLevelIsSpreadByTheScaleWithItsMaximumSpectrum) {
  TSoundObj& snd = PointSource();
  SingleLevelAt(snd, 7.5, 6.28, kScale);
  TInitialSoundVals& data = snd.InitialData;
  const TDayNightVals lw = GetSimpleLw(data);
  const double K = 20 * std::log10(7.5) + 10 * std::log10(6.28);
  EXPECT_EQ(lw.Day.Okt[0], 0);  // no scale value: no band
  EXPECT_EQ(data.MaxSpectr.Day.Okt[0], 0);
  for (int band = 1; band < kOktavCount; ++band) {
    EXPECT_NEAR(lw.Day.Okt[band], 80 + K + kScale[band], 1e-9) << band;
    EXPECT_NEAR(data.MaxSpectr.Night.Okt[band], 90 + K + kScale[band], 1e-9) << band;
  }
  EXPECT_EQ(lw.Day.MaxLa, 0);
  EXPECT_GT(lw.Day.La, 0);
  EXPECT_GT(data.MaxSpectr.Day.La, lw.Day.La);
}

TEST_F(MeasuredSource, TheMaximumOfALineFromItsNearestPointIsThatOfAPointSource) {
  TSoundObj& snd = LineSource(100);
  snd.LineLwEquation = 1;
  SingleLevelAt(snd, 7.5, 12.57, TOktavArray{});
  TInitialSoundVals& data = snd.InitialData;
  data.isMaxFromNearestPoint = true;
  GetSimpleLw(data);
  EXPECT_NEAR(data.MaxSpectr.Day.Okt[3], 90 + 20 * std::log10(7.5) + 10 * std::log10(12.57), 1e-9);
  data.isMaxFromNearestPoint = false;
  EmissionSoundPower(data, false);
  EXPECT_NEAR(data.MaxSpectr.Day.Okt[3], 90 + 10 * std::log10(7.5) + 3, 1e-9);
}

TEST_F(MeasuredSource, GivenPowerByVariant) {
  TSoundObj& snd = PointSource();
  TInitialSoundVals& data = snd.InitialData;
  data.isLp = false;
  data.isOktav = true;
  data.isAkorr = false;
  data.SoundVals.Okt = {0, 70, 70, 70, 70, 70, 70, 70, 70};
  data.SoundVals.La = 50;  // does not match the bands: octave power keeps what was given
  data.SoundVals.MaxLa = 55;
  TDayNightVals lw = GetSimpleLw(data);
  EXPECT_EQ(lw.Day.La, 50);
  EXPECT_EQ(lw.Day.MaxLa, 55);
  EXPECT_EQ(Bands(lw.Night.Okt), Bands(data.SoundVals.Okt));
  EXPECT_FALSE(lw.Day.isempty);

  data.isAkorr = true;  // variant 1: the A-weighting comes off; a band ending below 0 is no band
  data.SoundVals.Okt = {0, 70, 70, 70, 70, 70, 1.0, 70, 70};
  lw = GetSimpleLw(data);
  EXPECT_NEAR(lw.Day.Okt[1], 96.2, 1e-9);
  EXPECT_EQ(lw.Day.Okt[6], 0);
  EXPECT_NEAR(lw.Day.Okt[7], 69, 1e-9);
  EXPECT_EQ(Bands(data.MaxSpectr.Day.Okt), Bands(lw.Day.Okt));

  data.isOktav = false;  // variant 7: one A-weighted power spread by the scale
  data.SoundVals.La = 90;
  data.KorrScale.Scale = kScale;
  lw = GetSimpleLw(data);
  EXPECT_EQ(lw.Day.Okt[0], 0);
  EXPECT_NEAR(lw.Day.Okt[4], 86, 1e-9);
  EXPECT_EQ(lw.Day.MaxLa, 0);
}

TEST_F(MeasuredSource, AnAllZeroGivenSpectrumIsAPowerOfNothingButNotEmpty) {
  TSoundObj& snd = PointSource();
  TInitialSoundVals& data = snd.InitialData;
  data.isLp = false;
  data.isOktav = true;
  data.SoundVals.Clear();
  const TDayNightVals lw = GetSimpleLw(data);
  EXPECT_FALSE(lw.Day.isempty);
  EXPECT_EQ(Bands(lw.Day.Okt), std::vector<double>(9, 0));
}

TEST_F(MeasuredSource, APeriodTheSourceDoesNotWorkInIsEmptyWithItsMaximum) {
  struct Case {
    int TimeTip;
    bool day, night;
  };
  for (const Case& c : std::vector<Case>{{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}}) {
    SCOPED_TRACE(c.TimeTip);
    TSoundObj& snd = PointSource();
    GivenAtDistance(snd, 10, 12.57);
    snd.InitialData.TimeTip = c.TimeTip;
    const TDayNightVals lw = GetSimpleLw(snd.InitialData);
    EXPECT_EQ(lw.Day.isempty, !c.day);
    EXPECT_EQ(lw.Night.isempty, !c.night);
    EXPECT_EQ(lw.Day.Okt[1] > 0, c.day);
    EXPECT_EQ(lw.Night.Okt[1] > 0, c.night);
    // The maximum spectrum of a period the source does not work in is cleared (an unknown time
    // mode assigns no period and clears nothing).
    const std::vector<double> none(9, 0);
    if (c.TimeTip <= 2) {
      EXPECT_EQ(Bands(snd.InitialData.MaxSpectr.Day.Okt) != none, c.day);
      EXPECT_EQ(Bands(snd.InitialData.MaxSpectr.Night.Okt) != none, c.night);
    }
  }
}

TEST_F(MeasuredSource, ThePowerDoesNotDependOnTheProtocolAndAFailingProtocolIsNoPower) {
  TSoundObj& snd = AreaSource({MakeXYZ(0, 0, 0), MakeXYZ(8, 0, 0), MakeXYZ(8, 5, 0), MakeXYZ(0, 5, 0)});
  GivenAtDistance(snd, 3, 6.28);
  const TDayNightVals quiet = EmissionSoundPower(snd.InitialData, false);
  StartProtocol();
  const TDayNightVals written = EmissionSoundPower(snd.InitialData, false);
  EXPECT_EQ(Bands(written.Day.Okt), Bands(quiet.Day.Okt));
  EXPECT_EQ(written.Day.La, quiet.Day.La);
  // Rows that cannot be written reach the preparation that asked, which tells them.
  world.ExcelReport->CurSheet = nullptr;
  EXPECT_THROW(EmissionSoundPower(snd.InitialData, false), EExcelReportError);
}

}  // namespace
