// The indoor propagation entry: the room of calculation, the room method per room, the split of
// line and area sources into equivalent points, their energy sum and the line and area blocks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/propagation/AreaSplitting.h"
#include "noise/propagation/LineSplitting.h"
#include "noise/rooms/IndoorPropagation.h"
#include "noise/rooms/RoomLevelSP254.h"
#include "noise/rooms/RoomLevelSnip.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/queries/WorldQueries.h"

using namespace roomstest;
using testsupport::BandTexts;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Polyline kind that keeps its own heights and links to nothing.
constexpr int kFreePolyLine = 5;

// A SNiP room with one point at (5, 4, 1.5). Tests compare RoomReduce with the same splitter or
// room method called directly, so the expected values follow the real functions and not copied
// numbers.
class IndoorPropagation : public RoomAcousticsTest {
 protected:
  IndoorPropagation() {
    room->SoundProps.Bpom.fill(50);
    room->SoundProps.Kdiff.fill(1.25);
    mic = interiortest::AddMicrof(World(), {5, 4, 1.5});
    mic->ParentRoom = room;
    Commander().SoundParams.RoadPointsCutType = 2;
  }
  // The source starts as a point at (2, 2, 1); for a line or an area the kind and the geometry are
  // then replaced. Day at 80 dB and night at 70 dB keep the two periods apart in the results.
  TSoundObj& Source(std::uint8_t geomTip, TWorldBasis* geometry, const std::string& name) {
    TSoundObj* snd = interiortest::AddPointSound(World(), {2, 2, 1});
    if (geomTip != kSoundPoint) {
      snd->GeomTip = geomTip;
      snd->Geometry = geometry;
    }
    snd->Name = name;
    snd->ParentRoom = room;
    snd->InitialData.Teta = 2 * kPi;
    snd->InitialData.Fi = 1;
    snd->InitialData.SrcGabarit = 1;
    snd->Lw.Clear();
    snd->Lw.Day.Okt.fill(80);
    snd->Lw.Night.Okt.fill(70);
    snd->Lw.CalcLa();
    snd->Lw.LaToMax();
    return *snd;
  }
  TSoundObj& PointSource() { return Source(kSoundPoint, nullptr, "Насос"); }
  TSoundObj& LineSource(const TAXYZ& points) {
    TPolyLineBody* line = World().AddPolyLineBody(points, kFreePolyLine, nullptr);
    // EXPECT and not ASSERT, because a fatal assertion needs a function returning void and this
    // one returns a reference.
    EXPECT_NE(line, nullptr);
    return Source(kSoundLine, line, "Конвейер");
  }
  TSoundObj& AreaSource(const TAXYZ& outline) {
    TPolygonBody* area = World().AddPolygonBody(outline, kPolygonSoundSurface, MakeXYZ(0, 0, 1));
    EXPECT_NE(area, nullptr);
    return Source(kSoundArea, area, "Решётка");
  }
  // The column-1 texts of the rows that title an equivalent point's block.
  std::vector<std::string> PieceTitles() {
    std::vector<std::string> titles;
    for (const std::string& caption : Captions()) {
      // Keeps the text up to the first comma, for example "Источник шума: Конвейер_экв(1)". A
      // caption without a comma is kept whole, since find then returns npos.
      if (caption.rfind("Источник шума: ", 0) == 0) titles.push_back(caption.substr(0, caption.find(',')));
    }
    return titles;
  }

  TMicrofObj* mic = nullptr;
};

}  // namespace

// ComplexRoom comes first and ParentRoom is used when it is null; with both null there is no room
// of calculation.
TEST_F(IndoorPropagation, TheRoomOfCalculationIsTheRoomACompositeSourceRadiatesInto) {
  TRoom* other = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 5), "Склад", 3);
  TSoundObj& snd = PointSource();
  EXPECT_EQ(RoomOfCalc(snd), room);
  snd.ComplexRoom = other;
  EXPECT_EQ(RoomOfCalc(snd), other);
  snd.ParentRoom = nullptr;
  EXPECT_EQ(RoomOfCalc(snd), other);
  snd.ComplexRoom = nullptr;
  EXPECT_EQ(RoomOfCalc(snd), nullptr);
}

TEST_F(IndoorPropagation, OnlyMethodOneIsSP254) {
  for (int method : {0, 2, -1, 5}) {
    room->SoundProps.CalcMethod = method;
    EXPECT_EQ(RoomMethodOf(*room), TRoomMethod::Snip) << method;
  }
  room->SoundProps.CalcMethod = 1;
  EXPECT_EQ(RoomMethodOf(*room), TRoomMethod::SP254);
}

// From 6 m up the shift is half the width less 1.5 m: 10 / 2 - 1.5 = 3.5 and 20 / 2 - 1.5 = 8.5.
// The change is a jump: at 5 m the shift is 0 and not 1.
TEST(RoadSplitShift, HalfTheWidthLessTheMarginAndNoneBelowIt) {
  const struct {
    double width, shift;
  } cases[] = {{10, 3.5}, {6, 1.5}, {5, 0}, {0, 0}, {-4, 0}, {20, 8.5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(RoadSplitShift(c.width), c.shift) << c.width;
}

TEST_F(IndoorPropagation, APointSourceIsTheRoomMethodsLevel) {
  TSoundObj& snd = PointSource();
  // Values other than the fixture's, so that the context's state can be seen to come from this
  // source's data.
  snd.InitialData.Teta = 3;
  snd.InitialData.Fi = 1.5;
  TCalcContext ctx(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, ctx);
  // A context of its own, so the direct call cannot pick up state left by RoomReduce.
  TCalcContext direct(&Report());
  const TDayNightVals expected = SNIPRoomReduce(snd, {2, 2, 1}, *mic, "Насос", direct);
  EXPECT_EQ(level.Day.Okt, expected.Day.Okt);
  EXPECT_EQ(level.Night.MaxLa, expected.Night.MaxLa);
  EXPECT_GT(level.Day.La, 0);
  EXPECT_EQ(ctx.State(snd).Teta, 3);
  EXPECT_EQ(ctx.State(snd).Fi, 1.5);
}

TEST_F(IndoorPropagation, NoRoomOrAnotherGeometryGivesAnEmptyLevelAndNoRows) {
  TSoundObj& snd = PointSource();
  // Started before both calls, so the single check of CurRow at the end covers the unknown
  // geometry as well as the missing room.
  StartProtocol();
  snd.GeomTip = 3;
  TCalcContext ctx(&Report());
  TDayNightVals level = RoomReduce(snd, *mic, ctx);
  EXPECT_TRUE(level.Day.isempty);
  EXPECT_TRUE(level.Night.isempty);
  EXPECT_EQ(level.Day.MaxLa, 0);
  snd.GeomTip = kSoundPoint;
  snd.ParentRoom = nullptr;
  level = RoomReduce(snd, *mic, ctx);
  EXPECT_TRUE(level.Day.isempty);
  EXPECT_EQ(CurRow(), 0);
}

// The source belongs to an SP 254 room but radiates into a SNiP room. The point is moved to (12,
// 2, 1.5), inside the second room, because that is where the level is calculated.
TEST_F(IndoorPropagation, ACompositeSourceUsesTheMethodOfTheRoomItRadiatesInto) {
  TRoom* snipRoom = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 5), "Склад", 3);
  snipRoom->SoundProps.Bpom.fill(50);
  snipRoom->SoundProps.Kdiff.fill(1.25);
  room->SoundProps.CalcMethod = 1;  // the room the sound comes from is an SP 254 room
  TSoundObj& snd = PointSource();
  snd.isComplexSound = true;
  snd.ComplexRoom = snipRoom;
  mic->ParentRoom = snipRoom;
  mic->Coord = {12, 2, 1.5};
  StartProtocol();
  TCalcContext ctx(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, ctx);
  EXPECT_GT(level.Day.La, 0);
  const std::vector<std::string> captions = Captions();
  ASSERT_FALSE(captions.empty());
  EXPECT_EQ(captions.back(), "Уровни звукового давления от источника Насос в расчётной точке ночью, дБ")
      << "the SNiP block of the room of calculation";
}

TEST_F(IndoorPropagation, PiecesAddUpByEnergyAndTheMaximumIsTheGreaterOne) {
  TDayNightVals first;
  first.Clear();
  // With one band at 1000 Hz, where the A-weighting is zero, La equals the band level and the sums
  // can be checked by hand.
  first.Day.Okt[5] = 50;  // 1000 Hz: La 50
  first.Day.CalcLa();
  first.Day.MaxLa = 60;
  TDayNightVals second;
  second.Clear();
  second.Day.Okt[5] = 55;
  second.Day.CalcLa();
  second.Day.MaxLa = 70;
  TDayNightVals sum;
  sum.Clear();
  AddRoomPiece(sum, first);
  AddRoomPiece(sum, second);
  // The pieces are added first and the sum is finished afterwards. Here La becomes 56.2 dB, from
  // 50 and 55 dB, while MaxLa stays at the 70 dB of the louder piece.
  FinishRoomPieces(sum);
  EXPECT_EQ(sum.Day.MaxLa, 70) << "the maximum, not the energy sum 70.4";
  EXPECT_NEAR(sum.Day.La, 10 * std::log10(std::pow(10, 5.0) + std::pow(10, 5.5)), 1e-9);
  EXPECT_NEAR(sum.Day.La, 56.2, 0.05);
  EXPECT_TRUE(sum.Night.isempty);
  // La above the greatest maximum raises it.
  TDayNightVals loud;
  loud.Clear();
  loud.Day.Okt[5] = 75;
  loud.Day.MaxLa = 0;
  // A finished sum can take a further piece and be finished again. The bands now add up to about
  // 75.06 dB, above the 70 dB maximum so far. The piece's own La was not calculated, so the total
  // has to come from the bands.
  AddRoomPiece(sum, loud);
  FinishRoomPieces(sum);
  EXPECT_EQ(sum.Day.MaxLa, sum.Day.La);
}

TEST_F(IndoorPropagation, ALineSourceIsSplitFromTheNearestPointWhateverTheCutTypeOutsideZeroOneThree) {
  TSoundObj& snd = LineSource({{1, 1, 1}, {9, 1, 1}});
  const TLinePointsArray pieces = SplitLineFromNearestPoint({{1, 1, 1}, {9, 1, 1}}, mic->Coord, 0);
  // With a single piece the test could not tell a split source from an unsplit one.
  ASSERT_GE(pieces.size(), 2u);
  for (int cutType : {2, 7, -1}) {
    Commander().SoundParams.RoadPointsCutType = cutType;
    // A new protocol for each cut type, so PieceTitles finds the titles of this run alone.
    StartProtocol();
    TCalcContext ctx(&Report());
    const TDayNightVals level = RoomReduce(snd, *mic, ctx);
    EXPECT_GT(level.Day.La, 0) << cutType;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < pieces.size(); ++i)
      expected.push_back("Источник шума: Конвейер_экв(" + std::to_string(i + 1) + ")");
    EXPECT_EQ(PieceTitles(), expected) << cutType;
    // The context keeps the state of the piece calculated last, which also shows that the pieces
    // are taken in the splitter's order.
    EXPECT_EQ(ctx.State(snd).LinePoint.p, pieces.back().p) << "the last piece stays in the context";
  }
}

TEST_F(IndoorPropagation, ALineSourceIsCutByDistanceOrIntoRegularPiecesByItsCutType) {
  // The axis runs to x = 29, well past the end of the room, so that it is long enough for the two
  // cuts to differ.
  const TAXYZ axis{{1, 1, 1}, {29, 1, 1}};
  TSoundObj& snd = LineSource(axis);
  Commander().SoundParams.RegularRoadPointsLength = 4;
  const struct {
    int cutType;
    TLinePointsArray pieces;
  } cases[] = {{1, SplitLineByDistance(axis, mic->Coord, 0)}, {3, SplitLineRegular(axis, mic->Coord, 0, 4)}};
  for (const auto& c : cases) {
    ASSERT_GE(c.pieces.size(), 2u) << c.cutType;
    Commander().SoundParams.RoadPointsCutType = c.cutType;
    StartProtocol();
    TCalcContext ctx(&Report());
    const TDayNightVals level = RoomReduce(snd, *mic, ctx);
    EXPECT_GT(level.Day.La, 0) << c.cutType;
    EXPECT_EQ(PieceTitles().size(), c.pieces.size()) << c.cutType;
    EXPECT_EQ(ctx.State(snd).LinePoint.p, c.pieces.back().p) << c.cutType;
  }
  // 28 m in pieces of at most 4 m: the regular cut differs from the cut by distance.
  EXPECT_EQ(cases[1].pieces.size(), 7u);
  // If both cuts gave the same number of pieces, comparing counts in the loop could not tell which
  // one was used.
  EXPECT_NE(cases[0].pieces.size(), cases[1].pieces.size());
}

TEST_F(IndoorPropagation, ALineSourceBySectorsTakesTheWorldsSplit) {
  TSoundObj& snd = LineSource({{1, 1, 1}, {9, 1, 1}});
  Commander().SoundParams.RoadPointsCutType = 0;
  const TLinePointsArray pieces =
      TWorldQueries(World()).MakeISORoadPointsBySectors({{1, 1, 1}, {9, 1, 1}}, mic->Coord, 0);
  StartProtocol();
  TCalcContext ctx(&Report());
  RoomReduce(snd, *mic, ctx);
  EXPECT_EQ(PieceTitles().size(), pieces.size());
  // The split by sectors may give no pieces, and back() on an empty vector is undefined, hence the
  // condition.
  if (!pieces.empty()) EXPECT_EQ(ctx.State(snd).LinePoint.p, pieces.back().p);
}

// The point lies at y = 4 and the axis at y = 1, so the shift goes towards greater y: a width of
// 10 m moves the pieces to 4.5, 6 m to 2.5, and 5 m leaves them at 1.
TEST_F(IndoorPropagation, ARoadIsSplitAtItsSoundHeightAndShiftedTowardsThePoint) {
  const TAXYZ axis{{1, 1, 1}, {9, 1, 1}};
  TSoundObj& snd = LineSource(axis);
  snd.InitialData.SoundTip = kSoundTipTransport;
  snd.InitialData.Road.RoadTip = kRoadTipMotorway;
  snd.InitialData.Road.SoundHeight = 0.5;
  const struct {
    double width, shift;
  } cases[] = {{10, 3.5}, {6, 1.5}, {5, 0}};
  for (const auto& c : cases) {
    snd.InitialData.Road.RoadWidth = c.width;
    TAXYZ raised = axis;
    // The splitter is given the raised axis, z = 1 + 0.5 = 1.5. The source's own line must stay at
    // 1, because the same source serves the three widths: if the height were added to the stored
    // line, the second pass would give 2.0.
    for (TXYZ& p : raised) p.z += 0.5;
    const TLinePointsArray pieces = SplitLineFromNearestPoint(raised, mic->Coord, c.shift);
    TCalcContext ctx(&Report());
    RoomReduce(snd, *mic, ctx);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(ctx.State(snd).LinePoint.p, pieces.back().p) << c.width;
    EXPECT_DOUBLE_EQ(ctx.State(snd).LinePoint.p.z, 1.5);
    EXPECT_DOUBLE_EQ(ctx.State(snd).LinePoint.p.y, 1 + c.shift) << c.width;
  }
  const TPolyLineBody* line = snd.LineGeometry();
  EXPECT_EQ(line->Perimeter, axis) << "the source's own line stays";
}

TEST_F(IndoorPropagation, AnAreaSourceIsSplitOnItsOutlineLiftedOffItsFace) {
  const TAXYZ outline{{2, 1, 0}, {6, 1, 0}, {6, 3, 0}, {2, 3, 0}, {2, 1, 0}};
  TSoundObj& snd = AreaSource(outline);
  snd.ParentDeltaShift = 0.5;
  const TPolygonBody* area = snd.AreaGeometry();
  TAXYZ lifted = area->Perimeter;
  // The face looks straight up, so a shift of 0.5 along its normal is a shift in z.
  for (TXYZ& p : lifted) p.z += 0.5;
  const TSurfacePointsArray pieces = SplitAreaToPoints(lifted, mic->Coord, area->Surface);
  ASSERT_GE(pieces.size(), 2u);
  StartProtocol();
  TCalcContext ctx(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, ctx);
  EXPECT_GT(level.Day.La, 0);
  EXPECT_EQ(PieceTitles().size(), pieces.size());
  EXPECT_EQ(ctx.State(snd).SurfacePoint.p, pieces.back().p);
  EXPECT_DOUBLE_EQ(ctx.State(snd).SurfacePoint.p.z, 0.5);
  // The sum of the pieces, each by the room method with its own area.
  TDayNightVals expected;
  expected.Clear();
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Each piece gets a fresh context without a report, so it writes no rows and carries nothing
    // over from the piece before. SurfacePoint must be set before the room method is called.
    TCalcContext pieceCtx(nullptr);
    pieceCtx.State(snd).SurfacePoint = pieces[i];
    AddRoomPiece(expected, SNIPRoomReduce(snd, pieces[i].p, *mic, "", pieceCtx));
  }
  FinishRoomPieces(expected);
  // Exact equality holds because the pieces are added in the same order as in RoomReduce;
  // floating-point sums can change with the order.
  EXPECT_EQ(level.Day.Okt, expected.Day.Okt);
  EXPECT_EQ(level.Night.La, expected.Night.La);
}

TEST_F(IndoorPropagation, LineBlockHeaderAndSumRows) {
  TSoundObj& snd = LineSource({{1, 1, 1}, {9, 1, 1}});
  const std::size_t count = SplitLineFromNearestPoint({{1, 1, 1}, {9, 1, 1}}, mic->Coord, 0).size();
  platform::Worksheet& sheet = StartProtocol();
  TCalcContext ctx(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, ctx);
  const std::vector<std::string> captions = Captions();
  // Four header rows and two sum rows make six, so more than six means that at least one piece
  // wrote its block.
  ASSERT_GT(captions.size(), 6u);
  // The captions count from 0 and the sheet's rows from 1, so captions[2] is the text of row 3.
  // Likewise captions[last - 1] below belongs to row last.
  EXPECT_EQ(captions[0], "Конвейер");
  EXPECT_EQ(sheet.MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 15}));
  EXPECT_EQ(sheet.RowHeight(1), 50);
  EXPECT_TRUE(sheet.Format(1, 1).Font.Bold);
  EXPECT_EQ(sheet.Format(1, 1).Font.Size, 11);
  EXPECT_EQ(captions[1], "Источник линейный, протяжённость = 8.00 м. По положениям ГОСТ 31295-2 разбит на серию "
                         "точечных эквивалентных источников. Количество эквивалентных источников: " +
                             std::to_string(count) + ". Расчёт эквивалентных источников шума: ");
  EXPECT_EQ(sheet.MergeAreaOf(2, 1), (platform::TCellRange{2, 1, 2, 15}));
  EXPECT_EQ(captions[2], "Октавные уровни удельной звуковой мощности источника днем, Lw, дБ/м");
  EXPECT_EQ(sheet.Text(3, 4), "исходные данные");
  EXPECT_EQ(sheet.Format(3, 4).Font.Size, kSmallFontSize);
  EXPECT_EQ(BandTexts(sheet, 3), std::vector<std::string>(kOktavCount, "80.0"));
  EXPECT_EQ(captions[3], "Октавные уровни удельной звуковой мощности источника ночью, Lw, дБ/м");
  const int last = CurRow();
  EXPECT_EQ(captions[last - 2], "Суммарные уровни звукового давления от линейного источника Конвейер в расчётной точке днём, дБ");
  EXPECT_EQ(captions[last - 1], "Суммарные уровни звукового давления от линейного источника Конвейер в расчётной точке ночью, дБ");
  for (int row : {last - 1, last}) {
    EXPECT_EQ(sheet.Text(row, 4), "ф-ла (19) [1]");
    EXPECT_EQ(sheet.RowHeight(row), 40);
    EXPECT_TRUE(sheet.Format(row, 1).Font.Bold);
    EXPECT_EQ(sheet.MergeAreaOf(row, 1), (platform::TCellRange{row, 1, row, 3}));
  }
  // Column 14 holds La and column 15 MaxLa. The rows are compared with the returned level, so the
  // table and the result cannot drift apart.
  EXPECT_EQ(sheet.Text(last - 1, 14), FormatFloat("0.0", level.Day.La));
  EXPECT_EQ(sheet.Text(last, 15), FormatFloat("0.0", level.Night.MaxLa));
}

TEST_F(IndoorPropagation, AreaBlockHeaderAndSumRowsForADayPoint) {
  TSoundObj& snd = AreaSource({{2, 1, 0}, {6, 1, 0}, {6, 3, 0}, {2, 3, 0}, {2, 1, 0}});
  // A point for the day period: the night rows are left out of the header, the pieces and the
  // sums, as the search for "ночью" through the captions confirms. The 8.00 in the header is the
  // outline's 4 by 2 m.
  mic->TimeTip = 1;
  StartProtocol();
  TCalcContext ctx(&Report());
  RoomReduce(snd, *mic, ctx);
  const std::vector<std::string> captions = Captions();
  EXPECT_EQ(captions[1].rfind("Источник площадной, площадь = 8.00 м. По положениям ГОСТ 31295-2", 0), 0u);
  EXPECT_EQ(captions[2], "Октавные уровни удельной звуковой мощности источника днем, Lw, дБ/м2");
  EXPECT_EQ(captions.back(), "Суммарные уровни звукового давления от площадного источника Решётка в расчётной точке днём, дБ");
  for (const std::string& caption : captions) EXPECT_EQ(caption.find("ночью"), std::string::npos) << caption;
}

TEST_F(IndoorPropagation, NoPiecesStillWriteTheHeaderAndSumRows) {
  // A line left with one vertex: the split gives nothing.
  TSoundObj& snd = LineSource({{1, 1, 1}, {9, 1, 1}});
  // The line is shortened after its creation, so the source still has a geometry but nothing that
  // could be split.
  snd.LineGeometry()->Perimeter = {{1, 1, 1}};
  ASSERT_TRUE(SplitLineFromNearestPoint({{1, 1, 1}}, mic->Coord, 0).empty());
  platform::Worksheet& sheet = StartProtocol();
  TCalcContext ctx(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, ctx);
  EXPECT_TRUE(level.Day.isempty);
  // Four header rows and two sum rows with no piece between them. Row 5 is the day sum, where an
  // empty level shows as a dash and not as 0.0.
  EXPECT_EQ(CurRow(), 6);
  EXPECT_NE(sheet.Text(2, 1).find("Количество эквивалентных источников: 0."), std::string::npos);
  EXPECT_EQ(sheet.Text(5, 14), "—");
}

TEST_F(IndoorPropagation, NothingIsWrittenWithEitherSwitchOffAndTheLevelIsTheSame) {
  TSoundObj& snd = LineSource({{1, 1, 1}, {9, 1, 1}});
  StartProtocol();
  TCalcContext written(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, written);
  // Starting the protocol again sets the row count back to 0. It stays there through the second
  // calculation, while the level equals the written one exactly.
  StartProtocol(true, false);
  TCalcContext quiet(&Report());
  EXPECT_EQ(RoomReduce(snd, *mic, quiet).Day.Okt, level.Day.Okt);
  EXPECT_EQ(CurRow(), 0);
}

TEST_F(IndoorPropagation, AnSP254RoomTakesEveryPieceToTheSP254Method) {
  room->SoundProps.CalcMethod = 1;
  room->SoundProps.AlfaMean.fill(0.2);
  TSoundObj& snd = LineSource({{1, 1, 1}, {9, 1, 1}});
  const TLinePointsArray pieces = SplitLineFromNearestPoint({{1, 1, 1}, {9, 1, 1}}, mic->Coord, 0);
  ASSERT_GE(pieces.size(), 2u);
  StartProtocol();
  TCalcContext ctx(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, ctx);
  // The expected level is built from the same pieces through the SP 254 method directly. Each
  // piece has its own context with LinePoint set first, and the pieces are added in the splitter's
  // order.
  TDayNightVals expected;
  expected.Clear();
  for (const TLinePoint& piece : pieces) {
    TCalcContext pieceCtx(nullptr);
    pieceCtx.State(snd).LinePoint = piece;
    AddRoomPiece(expected, SP254RoomReduce(snd, piece.p, *mic, "", pieceCtx));
  }
  FinishRoomPieces(expected);
  EXPECT_GT(level.Day.La, 0);
  EXPECT_EQ(level.Day.Okt, expected.Day.Okt);
  int sp254Blocks = 0;
  // The comparison adds 1 for each row with this reference. The count equals the number of pieces,
  // so none of them went to the other method.
  for (int row = 1; row <= CurRow(); ++row) sp254Blocks += Sheet().Text(row, 4) == "Табл.1 [21]";
  EXPECT_EQ(sp254Blocks, static_cast<int>(pieces.size()));
}

// The reverse of the SNiP case above: the source's own room is a SNiP room and the point stands in
// the SP 254 room.
TEST_F(IndoorPropagation, ACompositeSourceIntoAnSP254RoomUsesThatRoomsMethod) {
  TRoom* sp254Room = interiortest::AddRoom(*floor, interiortest::Rect(10, 0, 20, 5), "Склад", 3);
  sp254Room->SoundProps.CalcMethod = 1;
  sp254Room->SoundProps.Bpom.fill(50);
  sp254Room->SoundProps.Kdiff.fill(1.25);
  TSoundObj& snd = PointSource();  // its own room is a SNiP room
  snd.isComplexSound = true;
  snd.ComplexRoom = sp254Room;
  mic->ParentRoom = sp254Room;
  mic->Coord = {14, 2, 1.5};
  StartProtocol();
  TCalcContext ctx(&Report());
  const TDayNightVals level = RoomReduce(snd, *mic, ctx);
  TCalcContext direct(nullptr);
  // The direct call has no report while RoomReduce writes one, so the equality also shows that
  // writing rows does not change the level.
  EXPECT_EQ(level.Day.Okt, SP254RoomReduce(snd, {2, 2, 1}, *mic, "", direct).Day.Okt);
  EXPECT_EQ(Captions().back(), "Уровни звукового давления от источника Насос в расчётной точке ночью, дБ");
  // The formula reference in the last row written shows that the block came from the SP 254
  // method.
  EXPECT_EQ(Sheet().Text(CurRow(), 4), "ф-ла(13)[21]");
}
