// The entry of the outdoor propagation: which sources are propagated, point sources directly,
// area sources as the sum of their equivalent points.

#include "noise/propagation/PropagationEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/AreaSplitting.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointPropagationTestSupport.h"
#include "platform/NumberFormat.h"
#include "world/bodies/PolygonBody.h"

namespace {

using proptest::ExpectBandsNear;

TEST(AddEquivalentPoint, ThreePointsOfFiftyDecibels) {
  TDayNightVals point;
  point.Day.Okt[5] = 50;
  point.Day.Okt[6] = 40;
  point.Night.Okt[5] = 30;
  const double maxima[] = {55, 60, 52};
  for (const bool fromNearest : {false, true}) {
    SCOPED_TRACE(fromNearest);
    TDayNightVals sum;
    // AddEquivalentPoint adds onto what the sum already holds, so the sum has to be empty before
    // the first point.
    sum.Clear();
    // Equal levels added n times by energy give the level plus 10 lg n, so three points of 50 dB
    // make 54.77 dB. The maxima follow the flag: with fromNearest the 60 stands alone, without it
    // they add by energy to 10 lg(10^5.5 + 10^6 + 10^5.2) = 61.69 dB.
    for (double max : maxima) {
      point.Day.MaxLa = max;
      AddEquivalentPoint(sum, point, fromNearest);
    }
    // The order matters: La has to be formed from the summed bands before LaToMax can hold the
    // maximum against it. The expected maximum below therefore takes the larger of the combined
    // maxima and La.
    sum.CalcLa();
    sum.LaToMax();
    EXPECT_NEAR(sum.Day.Okt[5], 50 + 10 * std::log10(3.0), 1e-12);  // 54.77
    EXPECT_NEAR(sum.Day.Okt[6], 40 + 10 * std::log10(3.0), 1e-12);
    EXPECT_NEAR(sum.Night.Okt[5], 30 + 10 * std::log10(3.0), 1e-12);
    // A band of 0 means that there is no level, not a level of 0 dB. Three levels of 0 dB added by
    // energy would give 4.77 here.
    EXPECT_EQ(sum.Day.Okt[0], 0) << "absent bands stay absent";
    const double energy = 10 * std::log10(std::pow(10, 5.5) + std::pow(10, 6.0) + std::pow(10, 5.2));
    EXPECT_NEAR(sum.Day.MaxLa, std::max(fromNearest ? 60.0 : energy, sum.Day.La), 1e-9);
  }
}

// Area sources on open hard ground: a 10 m square 1 m up, of 80 dB per m² in every band.
class AreaSources : public proptest::PointPropagationFixture {
 protected:
  // Makes a horizontal area source from the outline, with its normal pointing up and the same
  // level per square metre in every band, day and night. The commander's list takes ownership of
  // the source, so the returned reference stays usable while the source is in that list.
  TSoundObj& AddArea(const TAXYZ& outline, double level = 80) {
    TPolygonBody* area = world.AddPolygonBody(outline, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
    // An ASSERT macro returns without a value and cannot stand in a function that returns a
    // reference, so a failed body is reported here and the method goes on.
    EXPECT_NE(area, nullptr);
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->Name = "Q";
    snd->GeomTip = kSoundArea;
    snd->Geometry = area;
    snd->Lw.Day.Okt.fill(level);
    snd->Lw.Night.Okt.fill(level);
    // La is derived from the bands, so it is computed after both fills.
    snd->Lw.CalcLa();
    // 4π is full space, so the solid angle adds nothing to the levels.
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->HeightToGround = 1;
    snd->ZeroRadius = 1000;
    return *snd;
  }
  // The corners enclose 100 m² around the centre (5, 5, 1). At 80 dB per m² the whole square
  // therefore has 80 + 10 lg 100 = 100 dB.
  static TAXYZ Square() {
    return {MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1), MakeXYZ(10, 10, 1), MakeXYZ(0, 10, 1)};
  }
  // Collects the first column of the rows written so far. Sheet rows count from 1 and the vector
  // from 0, so captions[0] is row 1 and captions[3] is row 4.
  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int row = 1; row <= rowsWritten(); ++row) captions.push_back(cell(row, 1));
    return captions;
  }
};

// The receiver stands 295 m from the centre of a 10 m square, far enough for one equivalent point
// to carry the whole surface. The result must then equal that of a plain point source of the same
// total power at the centre, which checks the area term without repeating the propagation
// formulas.
TEST_F(AreaSources, FarAreaIsOnePointStandingForTheWholeArea) {
  TSoundObj& area = AddArea(Square());
  ASSERT_NEAR(area.AreaGeometry()->Surface, 100, 1e-9);
  const TMicrofObj& mic = AddMicrof(MakeXYZ(5, 300, 1));
  TCalcContext context = Context(false);
  const TDayNightVals levels = AirReduce(area, mic, TDayNightVals{}, context);
  // A point source of 80 + 10 lg 100 dB at the square's centre.
  const TSoundObj& point = AddSource(MakeXYZ(5, 5, 1), 100);
  // The comparison runs in a context of its own, so nothing that the area calculation left behind
  // can enter the expected levels.
  TCalcContext pointContext = Context(false);
  const TDayNightVals expected = AirReduce(point, mic, TDayNightVals{}, pointContext);
  ExpectBandsNear(levels.Day.Okt, expected.Day.Okt, 1e-9);
  ExpectBandsNear(levels.Night.Okt, expected.Night.Okt, 1e-9);
  EXPECT_NEAR(levels.Day.La, expected.Day.La, 1e-9);
  EXPECT_EQ(levels.RejectReason, 0);
  // The state holds the equivalent point that was calculated last. With a single point its S is
  // the full 100 m².
  EXPECT_NEAR(context.State(area).SurfacePoint.S, 100, 1e-9) << "the last equivalent point stays";
  EXPECT_TRUE(context.State(area).GoodRoadPoints.empty());
}

// With the receiver 5 m from the edge the square is split. The test rebuilds the sum by hand,
// propagating each equivalent point by itself and adding the results by energy, and expects
// AirReduce to arrive at the same bands and maximum.
TEST_F(AreaSources, NearAreaSumsItsEquivalentPoints) {
  TSoundObj& area = AddArea(Square());
  const TMicrofObj& mic = AddMicrof(MakeXYZ(5, -5, 1));
  const TSurfacePointsArray points = SplitAreaToPoints(area.AreaGeometry()->Perimeter, mic.Coord, 100);
  // Guards the purpose of the test: with a single point there would be no summation to compare.
  ASSERT_GT(points.size(), 3u);
  TDayNightVals expected;
  expected.Clear();
  for (const TSurfacePoint& p : points) {
    TCalcContext one = Context(false);
    // The equivalent point is placed in the state before the call, because that is where AirReduce
    // also leaves the point it is working on. Passing p.p alone would hand over the position
    // without the point's other data, such as its surface S.
    one.State(area).SurfacePoint = p;
    TDayNightVals E;
    ISOAirReduce(area, E, p.p, mic, TDayNightVals{}, "Q", one);
    // The false makes the maxima add by energy instead of keeping the largest, and the comparison
    // of MaxLa below depends on it.
    AddEquivalentPoint(expected, E, false);
  }
  // La and its bound on the maximum are formed once, after the last point, as they belong to the
  // sum and not to a single point.
  expected.CalcLa();
  expected.LaToMax();
  TCalcContext context = Context(false);
  const TDayNightVals levels = AirReduce(area, mic, TDayNightVals{}, context);
  ExpectBandsNear(levels.Day.Okt, expected.Day.Okt, 1e-9);
  EXPECT_NEAR(levels.Day.MaxLa, expected.Day.MaxLa, 1e-9);
}

// Follows the sheet from top to bottom: the source's name, the description with the number of
// points, the power per square metre, a titled block for each equivalent point and finally the
// total.
TEST_F(AreaSources, ProtocolNamesTheEquivalentPoints) {
  TSoundObj& area = AddArea(Square());
  // With 1 as the second argument the sheet ends with the day total. In
  // ShortRoadsKeepsOnlyTheAreaRows, where the argument is left out, a night total follows it.
  const TMicrofObj& mic = AddMicrof(MakeXYZ(5, -5, 1), 1);
  // The same split that the calculation is expected to make, so the count in the text and the
  // number of titles are checked against it and not against a fixed number.
  const std::size_t count = SplitAreaToPoints(area.AreaGeometry()->Perimeter, mic.Coord, 100).size();
  TCalcContext context = Context(true);
  const TDayNightVals levels = AirReduce(area, mic, TDayNightVals{}, context);
  const std::vector<std::string> captions = Captions();
  // Stops the test before captions is indexed if too few rows were written.
  ASSERT_GT(captions.size(), 4u);
  EXPECT_EQ(captions[0], "Q");
  EXPECT_EQ(sheet().RowHeight(1), 50);
  EXPECT_TRUE(sheet().Format(1, 1).Font.Bold);
  EXPECT_EQ(captions[1], "Источник площадной, площадь = 100.00 м. По положениям ГОСТ 31295-2 разбит на серию"
                         " точечных эквивалентных источников. Количество эквивалентных источников: " +
                             std::to_string(count) + ". Расчёт эквивалентных источников шума: ");
  EXPECT_TRUE(merged(2, 1, 2, 15));
  EXPECT_EQ(captions[2], "Октавные уровни удельной звуковой мощности источника днем, Lw, дБ/м2");
  EXPECT_EQ(cell(3, 4), "исходные данные");
  EXPECT_EQ(cell(3, 5), "80.0");
  // rfind with start position 0 can match only at the beginning of the text, so a result of 0
  // means that the caption starts with this title.
  EXPECT_EQ(captions[3].rfind("Источник шума: Q_экв(1), координаты источника", 0), 0u);
  int titles = 0;
  for (const std::string& c : captions) titles += c.rfind("Источник шума: Q_экв(", 0) == 0 ? 1 : 0;
  EXPECT_EQ(titles, static_cast<int>(count));
  EXPECT_NE(std::find(captions.begin(), captions.end(),
                      "Источник шума: Q_экв(2), координаты источника (x,y,z), м =[" +
                          FormatFloat("0.00", SplitAreaToPoints(area.AreaGeometry()->Perimeter, mic.Coord, 100)[1].p.x) +
                          "," +
                          FormatFloat("0.00", SplitAreaToPoints(area.AreaGeometry()->Perimeter, mic.Coord, 100)[1].p.y) +
                          ",1.00]"),
            captions.end());
  const int last = rowsWritten();
  EXPECT_EQ(captions.back(), "Суммарные уровни звукового давления от площадного источника Q в расчётной точке днём, дБ");
  EXPECT_EQ(cell(last, 4), "ф-ла (19) [1]");
  // The total row has to show the same La that the caller receives, rounded to one decimal.
  EXPECT_EQ(cell(last, 14), FormatFloat("0.0", levels.Day.La));
  EXPECT_EQ(sheet().RowHeight(last), 40);
  EXPECT_TRUE(sheet().Format(last, 1).Font.Bold);
}

// With ShortRoads the rows of the individual equivalent points are dropped. Of the six rows left,
// the first four describe the area and the last two are the day and night totals, at indexes 4 and
// 5.
TEST_F(AreaSources, ShortRoadsKeepsOnlyTheAreaRows) {
  TSoundObj& area = AddArea(Square());
  TMicrofObj& mic = AddMicrof(MakeXYZ(5, -5, 1));
  mic.ShortRoads = true;
  TCalcContext context = Context(true);
  AirReduce(area, mic, TDayNightVals{}, context);
  const std::vector<std::string> captions = Captions();
  ASSERT_EQ(captions.size(), 6u);
  EXPECT_EQ(captions[4], "Суммарные уровни звукового давления от площадного источника Q в расчётной точке днём, дБ");
  EXPECT_EQ(captions[5], "Суммарные уровни звукового давления от площадного источника Q в расчётной точке ночью, дБ");
}

// The outline lies at z = 1 with the normal (0, 0, 1), so a shift of 0.5 puts the equivalent point
// at z = 1.5. The receiver is far away, which leaves one point at the centre.
TEST_F(AreaSources, DistanceFromTheCarrierLiftsTheOutlineAlongItsNormal) {
  TSoundObj& area = AddArea(Square());
  area.ParentDeltaShift = 0.5;
  // A copy taken before the calculation, against which the source's outline is compared
  // afterwards.
  const TAXYZ outline = area.AreaGeometry()->Perimeter;
  const TMicrofObj& mic = AddMicrof(MakeXYZ(5, 300, 1), 1);
  TCalcContext context = Context(true);
  AirReduce(area, mic, TDayNightVals{}, context);
  EXPECT_EQ(cell(4, 1), "Источник шума: Q_экв(1), координаты источника (x,y,z), м =[5.00,5.00,1.50]");
  EXPECT_EQ(area.AreaGeometry()->Perimeter, outline) << "the source's own outline stays";
  EXPECT_NEAR(context.State(area).SurfacePoint.p.z, 1.5, 1e-12);
}

TEST_F(AreaSources, AnAreaWithoutEquivalentPointsAddsNothing) {
  TSoundObj& area = AddArea(Square());
  // The receiver on the outline's near edge in line with its centre: no point can be made.
  const TMicrofObj& mic = AddMicrof(MakeXYZ(5, 0, 1));
  // Rows are switched on because the description in row 2 has to be written, with a count of 0,
  // even though nothing is propagated.
  TCalcContext context = Context(true);
  EXPECT_TRUE(AirReduce(area, mic, TDayNightVals{}, context).isEmpty());
  EXPECT_NE(cell(2, 1).find("Количество эквивалентных источников: 0."), std::string::npos);
  EXPECT_EQ(context.FailedContributions(), std::vector<std::string>{"Q"}) << "the lost contribution is recorded";
}

class AirReduceEntry : public proptest::PointPropagationFixture {};

// Each row of the table sets the flags of a new source and states whether levels are expected.
// Disabled stops a source here only together with isComplexSound; a source that is merely disabled
// still gets its levels.
TEST_F(AirReduceEntry, WhichSourcesArePropagated) {
  const TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 2));
  const struct {
    const char* what;
    bool visible, disabled, composite;
    std::uint8_t geometry;
    bool propagated;
  } cases[] = {
      {"a visible point source", true, false, false, kSoundPoint, true},
      {"a hidden source", false, false, false, kSoundPoint, false},
      {"a disabled composite source", true, true, true, kSoundPoint, false},
      {"a disabled ordinary source (the summation skips it)", true, true, false, kSoundPoint, true},
      {"an enabled composite source", true, false, true, kSoundPoint, true},
      {"a geometry kind without a calculation", true, false, false, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
    snd.Visible = c.visible;
    snd.Disabled = c.disabled;
    snd.isComplexSound = c.composite;
    snd.GeomTip = c.geometry;
    TCalcContext context = Context(false);
    // A leftover point is planted in the state, so the last check proves that the list is emptied
    // even for sources that are turned away.
    context.State(snd).GoodRoadPoints = {MakeXYZ(1, 1, 1)};
    const TDayNightVals levels = AirReduce(snd, mic, TDayNightVals{}, context);
    EXPECT_EQ(levels.Day.La > 0, c.propagated);
    if (!c.propagated) {
      EXPECT_TRUE(levels.isEmpty());
    }
    EXPECT_TRUE(context.State(snd).GoodRoadPoints.empty()) << "emptied at every call";
  }
}

TEST_F(AirReduceEntry, TakesTheSolidAngleFromTheInitialDataIntoTheCalculation) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  // Three places could supply the angle, so they differ on purpose. The 2π given here yields 10
  // lg(4π / 2π) = 3.01 dB, while the 1 in the source's own Teta would yield 10 lg(4π) = 10.99 dB.
  snd.InitialData.Teta = 2 * std::numbers::pi;
  snd.InitialData.Fi = 2;
  snd.Teta = 1;
  const TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 2));
  TCalcContext context = Context(false);
  const TDayNightVals levels = AirReduce(snd, mic, TDayNightVals{}, context);
  ExpectBandsNear(levels.Day.Okt, FreeField(snd, mic, MakeXYZ(0, 0, 2), 100, 10 * std::log10(2.0)), 1e-9);
  EXPECT_EQ(context.State(snd).Teta, 2 * std::numbers::pi);
  EXPECT_EQ(context.State(snd).Fi, 2);
  EXPECT_EQ(snd.Teta, 1) << "the source's own field stays";

  // The angle is a divisor in 4π / Teta, so 0 is replaced by 4π, which adds 0 dB.
  snd.InitialData.Teta = 0;
  TCalcContext zero = Context(false);
  AirReduce(snd, mic, TDayNightVals{}, zero);
  EXPECT_EQ(zero.State(snd).Teta, 4 * std::numbers::pi) << "no solid angle means full space";
}

TEST_F(AirReduceEntry, ErrorsLeaveTheContributionEmpty) {
  const TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 2));
  TSoundObj& noVertex = AddSource(MakeXYZ(0, 0, 2));
  noVertex.Geometry = nullptr;
  TCalcContext context = Context(false);
  EXPECT_TRUE(AirReduce(noVertex, mic, TDayNightVals{}, context).isEmpty());
  TSoundObj& noPolygon = AddSource(MakeXYZ(0, 0, 2));
  // The geometry is still the vertex made by AddSource, so the source claims to be an area but has
  // no polygon.
  noPolygon.GeomTip = kSoundArea;
  EXPECT_TRUE(AirReduce(noPolygon, mic, TDayNightVals{}, context).isEmpty());
  TSoundObj& noCommander = AddSource(MakeXYZ(0, 0, 2));
  noCommander.Commander = nullptr;
  EXPECT_TRUE(AirReduce(noCommander, mic, TDayNightVals{}, context).isEmpty());
  // Each failure is recorded with the source's name, once per source.
  noVertex.Name = "без точки";
  noPolygon.Name = "без полигона";
  noCommander.Name = "без командира";
  // A new context is needed, since the earlier calls have already gone through the first one while
  // the sources had other names.
  TCalcContext recorded = Context(false);
  // The second pass repeats every failure, and the list must still hold each name once, in the
  // order in which the failures first occurred.
  for (int pass = 0; pass < 2; ++pass)
    for (TSoundObj* snd : {&noVertex, &noPolygon, &noCommander}) AirReduce(*snd, mic, TDayNightVals{}, recorded);
  EXPECT_EQ(recorded.FailedContributions(), (std::vector<std::string>{"без полигона", "без командира"}))
      << "a point source without its vertex has nothing to propagate, which is no failure";
}

// The points are appended in call order to the state kept by the context. The source is passed as
// const and its own CalcState stays empty.
TEST_F(AirReduceEntry, GoodRoadPointsGrowOneByOne) {
  const TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  TCalcContext context = Context(false);
  AddToGoodRoadPoints(snd, MakeXYZ(1, 2, 3), context);
  AddToGoodRoadPoints(snd, MakeXYZ(4, 5, 6), context);
  EXPECT_EQ(context.State(snd).GoodRoadPoints, (TAXYZ{MakeXYZ(1, 2, 3), MakeXYZ(4, 5, 6)}));
  EXPECT_TRUE(snd.CalcState.GoodRoadPoints.empty()) << "the source keeps what the last calculation left";
}

}  // namespace
