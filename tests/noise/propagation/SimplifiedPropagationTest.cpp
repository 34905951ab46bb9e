// The simplified propagation mode: power, directivity, divergence and air absorption only, the
// background cut of both periods, the skip test, line sources by equivalent points and area
// sources as the sum of their equivalent points.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/ReferenceLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/LineSplitting.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PointPropagationTestSupport.h"
#include "noise/propagation/PropagationEntry.h"
#include "noise/propagation/SectorMethod.h"
#include "noise/propagation/SimplifiedPropagation.h"
#include "platform/NumberFormat.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/queries/WorldQueries.h"

namespace {

using proptest::ExpectBandsNear;

// A polyline whose vertices keep their own heights.
constexpr int kOwnHeightsRoad = 5;

class SimplifiedMode : public proptest::PointPropagationFixture {
 protected:
  SimplifiedMode() {
    params().DoSimpleCalc = true;
    // With 0 a line goes through its equivalent points; the sector test at the end sets a model
    // number here instead.
    params().SimpleType = 0;
    // Soft ground: a full calculation would subtract a ground term.
    params().TerrainG = 1;
  }

  // Adds a line source with one level in all bands, the night 10 dB below the day, so a band's
  // expected value needs no spectrum table.
  TSoundObj& AddLine(const TAXYZ& points, double level = 70) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->Name = "Q";
    snd->GeomTip = kSoundLine;
    snd->Geometry = world.AddPolyLineBody(points, kOwnHeightsRoad, nullptr);
    snd->Lw.Day.Okt.fill(level);
    snd->Lw.Night.Okt.fill(level - 10);
    // La is derived from the bands, so this has to follow both fills.
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->HeightToGround = points.front().z;
    snd->ZeroRadius = 1000;
    return *snd;
  }

  // The levels before air absorption: power less divergence over d, in full space.
  static TDayNightVals BeforeAbsorption(const TSoundObj& snd, double d) {
    // The source's power is copied and stays untouched. La is computed again after the bands are
    // lowered, because the background cut compares La.
    TDayNightVals L = snd.Lw;
    L.MinusToOktNoZero(GeometricDivergence(d));
    L.CalcLa();
    return L;
  }
};

TEST_F(SimplifiedMode, PointSourceLosesOnlyDivergenceAndAirAbsorption) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 1));
  snd.InitialData.Teta = 0;  // taken as 4π
  const TMicrofObj& mic = AddMicrof(MakeXYZ(100, 0, 1));
  TCalcContext context = Context(false);
  const TDayNightVals V = AirReduce(snd, mic, TDayNightVals{}, context);
  const TOktavArray Aatm = AirAbsorption(context.Propagation(), 100);
  // Divergence over 100 m is 20 lg 100 + 11 = 51 dB, so a band keeps 100 - 51 = 49 dB before its
  // own air absorption is taken off.
  TOktavArray expected{};
  for (int band = 0; band < kOktavCount; ++band)
    expected[band] = 100 - (20 * std::log10(100.0) + 11) - Aatm[band];
  ExpectBandsNear(V.Day.Okt, expected, 1e-9);
  ExpectBandsNear(V.Night.Okt, expected, 1e-9);
  EXPECT_NEAR(expected[0] + Aatm[0], 49, 1e-12);
  // The angle used in place of 0 is found in the context's state for this source.
  EXPECT_DOUBLE_EQ(context.State(snd).Teta, 4 * std::numbers::pi);
  // The full method subtracts the soft ground.
  params().DoSimpleCalc = false;
  TCalcContext full = Context(false);
  // The margin of 1 dB shows that a whole term was subtracted and not just a rounding difference.
  EXPECT_LT(AirReduce(snd, mic, TDayNightVals{}, full).Day.Okt[3], V.Day.Okt[3] - 1);
}

TEST_F(SimplifiedMode, BackgroundCutNeedsBothPeriodsBelowStrictly) {
  struct Case {
    bool useFon;
    double dayMargin;  // how far the contribution lies below background - 10, dBA
    double nightMargin;
    bool cut;
  };
  const Case cases[] = {
      {true, 0.1, 0.1, true},     // 34.9 / 29.9 under 45 / 40
      {true, 0.1, -1e-9, false},  // 34.9 / 30.0: the night is not below
      {true, -1e-9, 0.1, false},
      {false, 0.1, 0.1, false},  // without UseFon nothing is cut
  };
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 1), 80);
  snd.Lw.Night.Okt.fill(75);
  snd.Lw.CalcLa();
  TMicrofObj& mic = AddMicrof(MakeXYZ(50, 0, 1));
  // The cut is decided on the levels before air absorption. With absorbed levels the margins of
  // 1e-9 would not sit at the limit.
  const TDayNightVals L = BeforeAbsorption(snd, 50);
  for (const Case& c : cases) {
    params().UseFon = c.useFon;
    // The background is derived from the contribution itself. A margin of 0.1 puts the level 0.1
    // dB under background - 10, while -1e-9 puts it just above, and that one period is enough to
    // prevent the cut.
    mic.TerrFon.Day.La = L.Day.La + 10 + c.dayMargin;
    mic.TerrFon.Night.La = L.Night.La + 10 + c.nightMargin;
    // The decision must not depend on the output, so each case runs with and without rows and with
    // both forms of line report.
    for (const bool rows : {false, true}) {
      for (const bool shortRoads : {false, true}) {
        SCOPED_TRACE(testing::Message() << c.useFon << " " << c.dayMargin << " " << c.nightMargin << " rows "
                                        << rows << " short " << shortRoads);
        mic.ShortRoads = shortRoads;
        TCalcContext context = Context(rows);
        const TDayNightVals V = AirReduce(snd, mic, TDayNightVals{}, context);
        // A cut clears both periods at once, so a zero in only one of them does not count as a
        // cut.
        EXPECT_EQ(V.Day.La == 0 && V.Night.La == 0, c.cut);
        EXPECT_EQ(V.RejectReason, 0) << "the simplified mode sets no reject reason";
      }
    }
  }
}

TEST_F(SimplifiedMode, HiddenSourcesAndDisabledCompositesAreSkipped) {
  struct Case {
    bool visible;
    bool disabled;
    bool complex;
    bool computed;
  };
  // Disabled matters only together with isComplexSound: the third source is disabled but plain and
  // is still computed. An invisible source is skipped on that ground alone.
  const Case cases[] = {{true, false, false, true},
                        {false, false, false, false},
                        {true, true, false, true},
                        {true, true, true, false}};
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 1));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.visible << c.disabled << c.complex);
    snd.Visible = c.visible;
    snd.Disabled = c.disabled;
    snd.isComplexSound = c.complex;
    TCalcContext context = Context(false);
    EXPECT_EQ(SimpleAirReduce(snd, mic, 0, context).Day.La > 0, c.computed);
  }
}

TEST_F(SimplifiedMode, TimeModeOfTheSourceChoosesThePeriods) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 1));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(30, 0, 1));
  // Mode 3 matches neither period and has to give silence in both, not fall back to day and night.
  const struct {
    int TimeTip;
    bool day;
    bool night;
  } cases[] = {{0, true, true}, {1, true, false}, {2, false, true}, {3, false, false}};
  for (const auto& c : cases) {
    snd.InitialData.TimeTip = c.TimeTip;
    TCalcContext context = Context(false);
    const TDayNightVals V = AirReduce(snd, mic, TDayNightVals{}, context);
    EXPECT_EQ(V.Day.La > 0, c.day) << c.TimeTip;
    EXPECT_EQ(V.Night.La > 0, c.night) << c.TimeTip;
  }
}

// A line's equivalent points by every cut type, each through the simplified propagation of a
// point standing for its piece, summed by energy.
TEST_F(SimplifiedMode, LineIsTheSumOfItsEquivalentPoints) {
  // The legs are 100 m and 50 m long with a bend at (40, 0), so the pieces do not share one
  // direction.
  TSoundObj& snd = AddLine({MakeXYZ(-60, 0, 1), MakeXYZ(40, 0, 1), MakeXYZ(80, 30, 1)});
  const TMicrofObj& mic = AddMicrof(MakeXYZ(0, 25, 1.5));
  params().RegularRoadPointsLength = 10;
  for (const int cutType : {0, 1, 2, 3}) {
    SCOPED_TRACE(cutType);
    params().RoadPointsCutType = cutType;
    TCalcContext context = Context(false);
    const TDayNightVals V = AirReduce(snd, mic, TDayNightVals{}, context);
    const TLineSourcePolyline line = LineSourcePolyline(snd);
    // The pieces come from CutLineSource itself, so the test covers how they are propagated and
    // summed, not where the line is cut.
    const TLinePointsArray pieces = CutLineSource(snd, line.Points, mic.Coord, line.Offset);
    ASSERT_GT(pieces.size(), 2u);
    // A separate context keeps the state left by the run above out of the expected value.
    TCalcContext own = Context(false);
    // SimpleISOAirReduce is called here without AirReduce in front of it, so the radiation angle
    // has to be put into the state by hand.
    own.State(snd).Teta = snd.InitialData.Teta;
    TDayNightVals sum;
    sum.Clear();
    for (const TLinePoint& piece : pieces) {
      // The piece has to be in the state before the next call, whose arguments carry only its
      // position.
      own.State(snd).LinePoint = piece;
      AddEquivalentPoint(sum, SimpleISOAirReduce(snd, piece.p, mic, "x", own), false);
    }
    // The order matters: La is first derived from the summed bands, and only then can it serve for
    // the maximum level.
    sum.CalcLa();
    sum.LaToMax();
    ExpectBandsNear(V.Day.Okt, sum.Day.Okt, 1e-9);
    EXPECT_NEAR(V.Night.La, sum.Night.La, 1e-9);
    EXPECT_NEAR(V.Day.MaxLa, sum.Day.MaxLa, 1e-9);
    // Each piece radiates along its own direction.
    EXPECT_EQ(context.State(snd).Direction.x, pieces.back().direction.x);
  }
}

// The area source's equivalent points (the mode itself gives none): far away, one point standing
// for the whole area, with 10 lg S of the power.
TEST_F(SimplifiedMode, AreaSourceIsTheSumOfItsEquivalentPoints) {
  TPolygonBody* area =
      world.AddPolygonBody({MakeXYZ(0, 0, 1), MakeXYZ(10, 0, 1), MakeXYZ(10, 10, 1), MakeXYZ(0, 10, 1)},
                           kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  ASSERT_NE(area, nullptr);
  TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
  snd->Name = "Q";
  snd->GeomTip = kSoundArea;
  snd->Geometry = area;
  snd->Lw.Day.Okt.fill(90);
  snd->Lw.Night.Okt.fill(90);
  snd->Lw.CalcLa();
  snd->InitialData.Teta = 4 * std::numbers::pi;
  // The point is 300 m from the centre of a square with 10 m sides, far enough for a single
  // equivalent point.
  const TMicrofObj& mic = AddMicrof(MakeXYZ(305, 5, 1));
  TCalcContext context = Context(false);
  const TDayNightVals V = AirReduce(*snd, mic, TDayNightVals{}, context);
  ASSERT_GT(V.Day.La, 0);
  // The position is read from the state the run left behind, so the test does not assume that the
  // point sits at the centre.
  const TXYZ P = context.State(*snd).SurfacePoint.p;
  const double d = Distance3D(P, mic.Coord);
  const TOktavArray Aatm = AirAbsorption(context.Propagation(), d);
  // The area adds 10 lg 100 = 20 dB to the power of 90. From the centre, divergence over 300 m is
  // 20 lg 300 + 11 = 60.5 dB, which leaves about 49.5 dB before absorption.
  TOktavArray expected{};
  for (int band = 0; band < kOktavCount; ++band)
    expected[band] =
        90 + 10 * std::log10(context.State(*snd).SurfacePoint.S) - GeometricDivergence(d) - Aatm[band];
  // This is the whole 10 by 10 m square, so no part of it went to another equivalent point.
  EXPECT_NEAR(context.State(*snd).SurfacePoint.S, 100, 1e-6);
  ExpectBandsNear(V.Day.Okt, expected, 1e-9);
}

TEST_F(SimplifiedMode, SourceInsideAnObstacleShowsItsTitleAndTheRedRow) {
  tracetest::AddBuilding(world, MakeXYZ(-5, -5, 0), MakeXYZ(5, 5, 10));
  // The source stands 2 m above the ground inside a block that is 10 m wide and 10 m high; the
  // point is well outside it.
  const TSoundObj& snd = AddSource(MakeXYZ(0, 0, 2));
  const TMicrofObj& mic = AddMicrof(MakeXYZ(50, 0, 2));
  report().CurRow = 0;
  TCalcContext context = Context(true);
  EXPECT_TRUE(AirReduce(snd, mic, TDayNightVals{}, context).isEmpty());
  ASSERT_EQ(rowsWritten(), 2);
  // A search limited to position 0 is a prefix test, so the coordinates later in the title are not
  // checked.
  EXPECT_EQ(cell(1, 1).rfind("Источник шума: Q", 0), 0u);
  EXPECT_EQ(cell(2, 1), "Источник внутри препятствия. Не принят к расчёту.");
  EXPECT_EQ(sheet().Format(2, 1).Font.ColorIndex, 3);
}

// The rows of a point: its terms, then the cut with the levels at that step, or the air
// absorption and the final levels; with ShortRoads a line's piece shows its title and final rows.
TEST_F(SimplifiedMode, RowsOfThePointAndOfTheBackgroundCut) {
  TSoundObj& snd = AddSource(MakeXYZ(0, 0, 1), 80);
  TMicrofObj& mic = AddMicrof(MakeXYZ(50, 0, 1));
  const TDayNightVals L = BeforeAbsorption(snd, 50);
  const std::string cut =
      "УЗД источника в расчётной точке меньше фонового значения. Дальнейший расчёт нецелесообразен.";
  const std::string dayLevels = "Уровни звукового давления от источника Q в расчётной точке днём, дБ";
  const std::string nightLevels = "Уровни звукового давления от источника Q в расчётной точке ночью, дБ";
  const struct {
    bool cutOff;
    int TimeTip;
    std::vector<std::string> tail;
  } cases[] = {{true, 0, {cut, dayLevels, nightLevels}},
               {true, 1, {cut, dayLevels}},
               {false, 0, {dayLevels, nightLevels}},
               {false, 2, {nightLevels}}};
  params().UseFon = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cutOff << " " << c.TimeTip);
    mic.TimeTip = c.TimeTip;
    // A background 11 dB above the contribution puts it 1 dB under the limit of background - 10.
    // With a background of 0 the limit is -10 dBA, and nothing is cut although UseFon is on.
    mic.TerrFon.Day.La = c.cutOff ? L.Day.La + 11 : 0;
    mic.TerrFon.Night.La = c.cutOff ? L.Night.La + 11 : 0;
    report().CurRow = 0;
    TCalcContext context = Context(true);
    const TDayNightVals V = AirReduce(snd, mic, TDayNightVals{}, context);
    EXPECT_EQ(V.isEmpty(), c.cutOff);
    const int last = rowsWritten();
    ASSERT_GT(last, static_cast<int>(c.tail.size()) + 1);
    // The number of term rows is not fixed by the test, so the tail is counted back from the last
    // row: three entries with last = n are rows n - 2, n - 1 and n.
    for (std::size_t k = 0; k < c.tail.size(); ++k)
      EXPECT_EQ(cell(last - static_cast<int>(c.tail.size() - 1 - k), 1), c.tail[k]);
    EXPECT_EQ(cell(last, 4), "ф-ла(3)[10]");
    if (c.cutOff) {
      const int cutRow = last - static_cast<int>(c.tail.size()) + 1;
      EXPECT_EQ(sheet().Format(cutRow, 1).Font.ColorIndex, 3);
      // Column 14 follows the nine bands and holds La. The returned value is empty after a cut,
      // yet the rows show the levels reached; the last row is the day's for mode 1 and the night's
      // otherwise.
      EXPECT_EQ(cell(last, 14), FormatFloat("0.0", c.TimeTip == 1 ? L.Day.La : L.Night.La))
          << "the levels at the cut";
    }
  }
}

TEST_F(SimplifiedMode, ShortRoadsLeavesTheTitleAndFinalRowsOfEachPiece) {
  TSoundObj& snd = AddLine({MakeXYZ(-10, 0, 1), MakeXYZ(10, 0, 1)});
  TMicrofObj& mic = AddMicrof(MakeXYZ(0, 30, 1));
  params().RoadPointsCutType = 3;
  // A line of 20 m in pieces of 10 m gives two pieces, hence the two titles expected below.
  params().RegularRoadPointsLength = 10;
  for (const bool shortRoads : {false, true}) {
    SCOPED_TRACE(shortRoads);
    mic.ShortRoads = shortRoads;
    report().CurRow = 0;
    TCalcContext context = Context(true);
    AirReduce(snd, mic, TDayNightVals{}, context);
    std::vector<std::string> titles;
    // The substring is counted in bytes: in UTF-8 the fixed part of the title takes 27 and
    // Q_экв(1) takes 11, together 38.
    for (int row = 1; row <= rowsWritten(); ++row)
      if (cell(row, 1).rfind("Источник шума: ", 0) == 0) titles.push_back(cell(row, 1).substr(0, 38));
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0].rfind("Источник шума: Q_экв(1)", 0), 0u);
    EXPECT_EQ(titles[1].rfind("Источник шума: Q_экв(2)", 0), 0u);
    if (shortRoads) EXPECT_EQ(rowsWritten(), 2 * 3) << "title, day and night rows of each piece";
    // The short form suppresses detail rows during the run. Were the switch left off, sources
    // computed later with the same context would lose theirs.
    EXPECT_TRUE(context.ProtocolDetail()) << "the detail rows are on again";
  }
}

// The sector method: the line as the energy sum of its sectors' La, not recomputed from bands.
TEST_F(SimplifiedMode, SectorMethodSumsTheSectorLevels) {
  TSoundObj& snd = AddLine({MakeXYZ(-60, 20, 0), MakeXYZ(0, 20, 0), MakeXYZ(40, 60, 0)});
  snd.InitialData.Ro = 7.5;
  snd.InitialData.Road.La = 70;
  snd.InitialData.Road.LaNight = 65;
  snd.InitialData.Road.Lmax = 80;
  snd.InitialData.Road.LmaxNight = 78;
  const TMicrofObj& mic = AddMicrof(MakeXYZ(0, 0, 0));
  const TRoadSectors sectors =
      TWorldQueries(world).MakeRoadSectors(LineSourcePolyline(snd).Points, mic.Coord, 0);
  // With a single sector the sum would equal its only term and the test would say nothing about
  // summing.
  ASSERT_GT(sectors.size(), 1u);
  for (const int model : {4, 5, 6}) {
    SCOPED_TRACE(model);
    // The setting is the model number itself, the same value that is passed to RoadReduce below.
    params().SimpleType = model;
    TCalcContext context = Context(false);
    const TDayNightVals V = AirReduce(snd, mic, TDayNightVals{}, context);
    double La = 0;
    double MaxLa = 0;
    for (const TRoadSector& sector : sectors) {
      TCalcContext own = Context(false);
      const TDayNightVals S = RoadReduce(snd, sector, mic, model, own);
      // The A-levels are added by energy, so two sectors of 60 dB would make 63.01. The maximum
      // levels are summed in the same way and not reduced to the loudest sector.
      La = EnergySum(La, S.Night.La);
      MaxLa = EnergySum(MaxLa, S.Night.MaxLa);
    }
    EXPECT_NEAR(V.Night.La, La, 1e-9);
    EXPECT_NEAR(V.Night.MaxLa, MaxLa, 1e-9);
  }
  // No sector model: every sector silent, nothing at all.
  params().SimpleType = 9;
  // A total without any sound has to be reported as empty, not as a level of 0 dB.
  TCalcContext context = Context(false);
  EXPECT_TRUE(AirReduce(snd, mic, TDayNightVals{}, context).isEmpty());
}

}  // namespace
