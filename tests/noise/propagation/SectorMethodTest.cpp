// The sector method of traffic lines: the six models, the summation of the maximum level, the
// motor-road scale, the periods and the rows of a sector.

#include "noise/propagation/SectorMethod.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PointPropagationTestSupport.h"

namespace {

// Reference distance of the road's levels in metres. The 15 m used in the tests is twice as far,
// which gives a plain ratio of 2.
constexpr double kRo = 7.5;

TRoadSector Sector(const TXYZ& p1, const TXYZ& p2) {
  TRoadSector sector;
  sector.p1 = p1;
  sector.p2 = p2;
  return sector;
}

class SectorMethod : public proptest::PointPropagationFixture {
 protected:
  // The spectrum table lives outside the fixture, so the motor-road scale is copied in the
  // initializer list, before the body overwrites it, and the destructor puts it back. Otherwise
  // tests run later would read this scale.
  SectorMethod() : savedScale_(TransportSpectrum(kMotorRoadSpectrumID)) {
    // A fixture scale: -999 marks a band without data.
    *TransportSpectrumForWriting(kMotorRoadSpectrumID) = {-999, -10, -8, -6, -4, 0, 2, -2, -5};
    // The sound list takes over the object; snd_ is only a borrowed pointer to it.
    snd_ = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd_->Name = "Дорога";
    snd_->GeomTip = kSoundLine;
    snd_->InitialData.Ro = kRo;
    snd_->InitialData.Road.La = 70;
    snd_->InitialData.Road.LaNight = 62;
    // The maxima the last power run took; the record's own ones stay "not given".
    snd_->InitialData.Road.Lmax = 0;
    snd_->InitialData.Road.LmaxNight = 0;
    snd_->InitialData.Road.EffectiveLmax = 80;
    snd_->InitialData.Road.EffectiveLmaxNight = 75;
    mic_ = &AddMicrof(MakeXYZ(0, 0, 0));
  }
  ~SectorMethod() override { *TransportSpectrumForWriting(kMotorRoadSpectrumID) = savedScale_; }

  // A fresh context for each call keeps one reduction from seeing state that another left behind.
  TDayNightVals Reduce(const TRoadSector& sector, int model) {
    TCalcContext context = Context(false);
    return RoadReduce(*snd_, sector, *mic_, model, context);
  }

  TOktavArray savedScale_;
  TSoundObj* snd_ = nullptr;
  TMicrofObj* mic_ = nullptr;
};

// r = 2 Ro seen under 90°: A = 10 lg 2, C = 10 lg 0.5.
TEST_F(SectorMethod, Model4AtTwiceTheReferenceDistanceUnderARightAngle) {
  const TDayNightVals V = Reduce(Sector(MakeXYZ(-15, 15, 0), MakeXYZ(15, 15, 0)), 4);
  // The ends lie 45° to either side, half of the full 180°. The doubled distance costs 3.01 dB and
  // the angle another 3.01, which leaves 70 - 6.02 = 63.98 by day.
  const double loss = 20 * std::log10(2.0);  // 6.02
  EXPECT_NEAR(V.Day.La, 70 - loss, 1e-9);
  EXPECT_NEAR(V.Night.La, 62 - loss, 1e-9);
  EXPECT_NEAR(V.Day.MaxLa, 80 - loss, 1e-9);
  EXPECT_NEAR(V.Night.MaxLa, 75 - loss, 1e-9);
  // The bands are La with the scale; the band without data stays non-positive.
  EXPECT_LE(V.Day.Okt[0], 0);
  // A band is La plus its scale entry: 0 in band 5, +2 in band 6 (72), and -10 in band 1, which
  // makes 62 - 10 = 52 at night, each less the loss.
  EXPECT_NEAR(V.Day.Okt[5], 70 - loss, 1e-9);
  EXPECT_NEAR(V.Day.Okt[6], 72 - loss, 1e-9);
  EXPECT_NEAR(V.Night.Okt[1], 52 - loss, 1e-9);
}

TEST_F(SectorMethod, Model1OfAVeryLongSectorTendsToTheDistanceRatio) {
  snd_->Comment = "2";
  const TDayNightVals V = Reduce(Sector(MakeXYZ(-1e5, 15, 0), MakeXYZ(1e5, 15, 0)), 1);
  // What remains is 70 - 3.01 = 66.99. The sector stops about 3e-4 rad short of a straight angle,
  // worth some 0.0004 dB in 10 lg(angle / 180°), hence the wider tolerance.
  EXPECT_NEAR(V.Day.La, 70 - 10 * std::log10(15 / kRo), 1e-3);
}

TEST_F(SectorMethod, ASectorSeenEdgeOnGivesNothingWithAnAngleTerm) {
  // The point at the origin lies on the sector's own line, so the view angle is 0 and its
  // logarithm is not finite. The level has to come out as 0 and not as minus infinity or NaN.
  const TRoadSector edgeOn = Sector(MakeXYZ(0, 10, 0), MakeXYZ(0, 20, 0));
  snd_->Comment = "2";
  for (const int model : {1, 2, 4, 5}) {
    const TDayNightVals V = Reduce(edgeOn, model);
    EXPECT_EQ(V.Day.La, 0) << model;
    EXPECT_FALSE(std::isnan(V.Day.MaxLa)) << model;
    EXPECT_EQ(V.Day.Okt[5], 0) << model;
  }
}

TEST_F(SectorMethod, NonFiniteLevelsAndUnknownModelsGiveNothing) {
  const TRoadSector onTheLine = Sector(MakeXYZ(10, 0, 0), MakeXYZ(20, 0, 0));  // r = 0
  const TRoadSector zeroLength = Sector(MakeXYZ(10, 10, 0), MakeXYZ(10, 10, 0));
  const TRoadSector open = Sector(MakeXYZ(-15, 15, 0), MakeXYZ(15, 15, 0));
  for (const int model : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(model);
    EXPECT_EQ(Reduce(onTheLine, model).Day.La, 0);
    EXPECT_EQ(Reduce(zeroLength, model).Day.La, 0);
  }
  // With Ro = 0 the ratio r / Ro is infinite. Ro is restored afterwards, so that the zeros of the
  // last loop come from the model number alone.
  snd_->InitialData.Ro = 0;
  EXPECT_EQ(Reduce(open, 4).Day.La, 0);
  snd_->InitialData.Ro = kRo;
  for (const int model : {0, 7, -1}) EXPECT_EQ(Reduce(open, model).Day.La, 0) << model;
}

// Without the angle term every sector adds the road's level less 10 lg(r / Ro).
TEST_F(SectorMethod, Model6IgnoresTheViewAngle) {
  const TDayNightVals shortOne = Reduce(Sector(MakeXYZ(-1, 15, 0), MakeXYZ(1, 15, 0)), 6);
  const TDayNightVals longOne = Reduce(Sector(MakeXYZ(1, 15, 0), MakeXYZ(500, 15, 0)), 6);
  EXPECT_NEAR(shortOne.Day.La, 70 - 10 * std::log10(2.0), 1e-9);
  // The longer sector's nearest point is 15.03 m away, yet the levels agree: r is measured square
  // to the sector's line, 15 m for both.
  EXPECT_DOUBLE_EQ(shortOne.Day.La, longOne.Day.La);
  EXPECT_NEAR(EnergySum(shortOne.Day.La, longOne.Day.La) - shortOne.Day.La, 10 * std::log10(2.0), 1e-9);
}

TEST_F(SectorMethod, ADayOnlySourceHasNoNight) {
  // The record still holds a night level of 62, so the zeros below come from the time mode and not
  // from absent data.
  snd_->InitialData.TimeTip = 1;
  const TDayNightVals V = Reduce(Sector(MakeXYZ(-15, 15, 0), MakeXYZ(15, 15, 0)), 4);
  EXPECT_GT(V.Day.La, 0);
  EXPECT_EQ(V.Night.La, 0);
  EXPECT_EQ(V.Night.Okt[5], 0);
}

TEST(SectorSumDistances, TermsByModelAndStep) {
  struct Case {
    int model;
    double L;
    double x;
    std::vector<double> distances;
  };
  const double d0 = 3;
  // Model 2 starts at d0 = 3 and steps by x up to d0 + L = 13, while models 1 and 3 start at 0. A
  // sector shorter than the step, or a step of zero or less, still leaves the first term, so the
  // sum is not left without terms.
  const Case cases[] = {
      {2, 10, 2, {3, 5, 7, 9, 11, 13}},
      {1, 10, 2, {0, 2, 4, 6}},
      {3, 10, 2, {0, 2, 4, 6}},
      {2, 1, 2, {3}},
      {1, 1, 2, {0}},
      {2, 10, -2, {3}},
      {1, 10, -2, {0}},
      {2, 10, 0, {3}},
      {3, 10, 0, {0}},
  };
  for (const Case& c : cases) {
    TSectorGeometry g;
    g.L = c.L;
    g.d0 = d0;
    const std::vector<double> d = SectorSumDistances(g, c.model, c.x);
    ASSERT_EQ(d.size(), c.distances.size()) << c.model << " " << c.L << " " << c.x;
    for (std::size_t i = 0; i < d.size(); ++i) EXPECT_DOUBLE_EQ(d[i], c.distances[i]);
  }
}

TEST(SectorSumReduce, OneTermIsTheDistanceRatioAndFailureIsZero) {
  TSectorGeometry g;
  g.L = 1;
  g.r = 15;
  // L = 1 with a step of 2 leaves the single term at distance 0, so the result is just 20 lg(15 /
  // 7.5) = 6.02 dB.
  EXPECT_NEAR(SectorSumReduce(g, kRo, 1, 2), 20 * std::log10(15 / kRo), 1e-12);
  g.L = 0;
  EXPECT_EQ(SectorSumReduce(g, kRo, 1, 2), 0);
}

TEST_F(SectorMethod, HeaderAndFinalRows) {
  const struct {
    int TimeTip;
    int rows;
    const char* last;
  } cases[] = {{0, 3, "Уровни звукового давления от источника Дорога в расчётной точке ночью, дБ"},
               {1, 2, "Уровни звукового давления от источника Дорога в расчётной точке днём, дБ"},
               {2, 2, "Уровни звукового давления от источника Дорога в расчётной точке ночью, дБ"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.TimeTip);
    // The point's time mode decides which level rows follow the header: day and night for 0, day
    // for 1, night for 2. With 0 the night row is the last one.
    mic_->TimeTip = c.TimeTip;
    report().CurRow = 0;
    TCalcContext context = Context(true);
    RoadReduce(*snd_, Sector(MakeXYZ(-15, 15, 0), MakeXYZ(15, 15, 1.5)), *mic_, 4, context);
    ASSERT_EQ(rowsWritten(), c.rows);
    EXPECT_EQ(
        cell(1, 1),
        "Источник шума: Дорога, координаты источника (x,y,z), м =[-15.00,15.00,0.00] - [15.00,15.00,1.50]");
    EXPECT_EQ(cell(c.rows, 1), c.last);
    EXPECT_EQ(cell(c.rows, 4), "ф-ла(3)[10]");
  }
}

}  // namespace
