// The level of a source at a point of an SP 254 room: the near-field table, the area round the
// source, the direct, screened and reflected fields by the room's shape group, the maximum level,
// the piece corrections, and the protocol block.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/Angles.h"
#include "core/NumberText.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/RoomLevelSP254.h"
#include "noise/rooms/RoomsTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"

using namespace roomstest;
using testsupport::BandTexts;
using testsupport::ExpectSymbolAt;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInf = std::numeric_limits<double>::infinity();

// The room's acoustic values are set by hand, not calculated, so the expected levels follow from
// round numbers. Source and point are r = 4 m apart at the same height; with Ω = 2π and Φ = 1 the
// direct coefficient is 1 / (2π·16) = 0.00995, and the reflected one is 4 / (k·B) = 4 / 62.5 =
// 0.064. Tests change single values of this set before they call Level.
class RoomLevelSP254 : public RoomAcousticsTest {
 protected:
  RoomLevelSP254() {
    room->SoundProps.CalcMethod = 1;
    room->SoundProps.RoomGeomType = kRoomProportionate;
    room->SoundProps.Bpom.fill(50);
    room->SoundProps.Kdiff.fill(1.25);
    room->SoundProps.AlfaMean.fill(0.2);
    room->SoundProps.avgRayLength = 4;
    snd = interiortest::AddPointSound(World(), {2, 2.5, 1});
    snd->Name = "Станок";
    snd->ParentRoom = room;
    snd->ZeroRadius = 100;
    snd->InitialData.Teta = 2 * kPi;
    snd->InitialData.Fi = 1;
    snd->InitialData.SrcGabarit = 1;
    // Has to follow the creation of the source, because SetPower writes through snd.
    SetPower(90);
    mic = interiortest::AddMicrof(World(), {6, 2.5, 1});
    mic->ParentRoom = room;
  }
  // Night lies 10 dB below day, so a mix-up of the two shows in the results.
  void SetPower(double level) {
    snd->Lw.Clear();
    snd->Lw.Day.Okt.fill(level);
    snd->Lw.Night.Okt.fill(level - 10);
    // La is derived from the bands, so it is calculated after they are filled and before the
    // maximum levels are set 3 dB above it.
    snd->Lw.CalcLa();
    snd->Lw.Day.MaxLa = snd->Lw.Day.La + 3;
    snd->Lw.Night.MaxLa = snd->Lw.Night.La + 3;
  }
  TDayNightVals Level(const TXYZ& src = {2, 2.5, 1}) {
    // A new context for each call, so nothing of an earlier piece or trace is carried over. Tests
    // that set up or read that state make their own context and call SP254RoomReduce directly.
    TCalcContext ctx(&Report());
    return SP254RoomReduce(*snd, src, *mic, "", ctx);
  }
  // A box of the source: 2 x 1 m in plan round (2, 2.5), 1.5 m high, standing on its centre's height.
  void GiveBox() {
    snd->InitialData.SrcLength = 2;
    snd->InitialData.SrcWidth = 1;
    snd->InitialData.SrcHeight = 1.5;
    snd->InitialData.SrcGabarit = 2;
    // The outline is closed by repeating its first corner. The corners are the centre plus and
    // minus half the size: x = 2 ± 1 and y = 2.5 ± 0.5.
    snd->GabaritPoints = {{1, 2, 1}, {3, 2, 1}, {3, 3, 1}, {1, 3, 1}, {1, 2, 1}};
  }
  // A box of the world standing in the room, as the tracing meets it.
  TBody* AddObstacle(std::uint8_t tip, const TXYZ& min, const TXYZ& max) {
    // The body is added to the world and also listed in the room, and it is made visible
    // explicitly.
    TBody* body = World().AddBody(worldtest::MakeBox(tip, min, max), false);
    body->Visible = true;
    room->Bodies.push_back(body);
    return body;
  }
  // A screen across the room between the source and the point, 2 m high.
  TBody* AddScreen() { return AddObstacle(kBodyScreen, {3.9, 1, 0}, {4.1, 4.4, 2}); }

  TSoundObj* snd = nullptr;
  TMicrofObj* mic = nullptr;
};

// The expected level of a free path from its two coefficients.
double FreeLevel(double power, double aDirect, double aReflected) {
  return power + 10 * std::log10(aDirect + aReflected);
}

}  // namespace

// The factor depends on r / lmax: the ratios 0.2 and 0.4 both give 3.8, ratio 1 gives 2.6, and
// from 2 upwards it stays at 1. A size of zero or less also gives 1, so no ratio is formed with
// it.
TEST(GetSP254NearFieldKoef, FollowsTableOne) {
  const struct {
    double r, lmax, c;
  } cases[] = {{0.8, 2, 3.8}, {0.4, 2, 3.8}, {1.2, 2, 3.5}, {3.2, 2, 1.45}, {4, 2, 1.0},
               {9, 2, 1.0},   {2, 2, 2.6},  {1, 0, 1.0},   {1, -2, 1.0},  {3.4, 2, 1.3}};
  for (const auto& c : cases) EXPECT_NEAR(GetSP254NearFieldKoef(c.r, c.lmax), c.c, 1e-12) << c.r << "/" << c.lmax;
}

TEST_F(RoomLevelSP254, AProportionateRoomByFormulasTwoAndEight) {
  const TDayNightVals level = Level();
  // r = 4 > 2·lmax: S = Ω·r², c = 1.
  const double aDirect = 1 / (2 * kPi * 16);
  const double aReflected = 4 / (1.25 * 50);
  for (int i = 0; i < kOktavCount; ++i) {
    EXPECT_NEAR(level.Day.Okt[i], FreeLevel(90, aDirect, aReflected), 1e-9) << i;
    EXPECT_NEAR(level.Night.Okt[i], FreeLevel(80, aDirect, aReflected), 1e-9) << i;
  }
  // For a source that is not transport, the 3 dB between the source's maximum and its La is
  // carried over to the point.
  EXPECT_NEAR(level.Day.MaxLa, level.Day.La + 3, 1e-9);
}

TEST_F(RoomLevelSP254, FlatAndLongRoomsByTheirReflectionFunction) {
  // Height and width enter the reflected term directly, so they are fixed here along with the
  // room's shape group.
  room->RoomHeight = 3;
  room->avgRoomWidth = 5;
  const double r = 4, H = 3, W = 5, alfa = 0.2, l = 4;
  // r′ = |ln 0.8 · 4 / 4| = 0.223, which gives J = 0.1 / (0.2 + 0.0576) = 0.388.
  const double reduced = std::fabs(std::log(1 - alfa) * r / l);
  const double J = 0.1 / (alfa + reduced * reduced * std::exp(0.65 * reduced));
  EXPECT_NEAR(GetSP254ReducedDistance(alfa, r, l), reduced, 1e-15);
  EXPECT_NEAR(GetSP254ReflectionFunction(alfa, reduced), J, 1e-15);
  // At zero distance the second term of the divisor vanishes and J = 0.1 / 0.25.
  EXPECT_NEAR(GetSP254ReflectionFunction(0.25, 0), 0.4, 1e-15);
  const double aDirect = 1 / (2 * kPi * 16);
  room->SoundProps.RoomGeomType = kRoomFlat;
  // 0.388·0.8 / (3·7) = 0.0148. The width plays no part in a flat room; in the long room below it
  // raises the coefficient by (4 + 5) / 5 = 1.8 times to 0.0266.
  EXPECT_NEAR(Level().Day.Okt[4], FreeLevel(90, aDirect, J * (1 - alfa) / (H * (r + H))), 1e-9);
  room->SoundProps.RoomGeomType = kRoomLong;
  EXPECT_NEAR(Level().Day.Okt[4], FreeLevel(90, aDirect, J * (1 - alfa) * (r + W) / (H * W * (r + H))), 1e-9);
}

// Where the reflected term cannot be formed it drops out, and the level must be the direct field
// alone, 90 - 20.0 = 70.0 dB, and not infinite or undefined.
TEST_F(RoomLevelSP254, BandsWithoutReflectedField) {
  const double direct = 90 + 10 * std::log10(1 / (2 * kPi * 16));
  // k·B = 0 in a proportionate room.
  room->SoundProps.Bpom[2] = 0;
  EXPECT_NEAR(Level().Day.Okt[2], direct, 1e-9);
  // α 0 (J infinite) and α 1 (r′ infinite, J 0) in a flat room; a mean free path of 0.
  room->SoundProps.RoomGeomType = kRoomFlat;
  room->SoundProps.AlfaMean[3] = 0;
  room->SoundProps.AlfaMean[4] = 1;
  TDayNightVals level = Level();
  EXPECT_NEAR(level.Day.Okt[3], direct, 1e-9);
  EXPECT_NEAR(level.Day.Okt[4], direct, 1e-9);
  // This band keeps α = 0.2 and so its reflected field: the special bands must not switch it off
  // for their neighbours.
  EXPECT_GT(level.Day.Okt[5], direct + 0.1);
  // r′ divides by the mean free path, so zero makes it undefined for all bands at once.
  room->SoundProps.avgRayLength = 0;
  room->SoundProps.RoomGeomType = kRoomLong;
  EXPECT_NEAR(Level().Day.Okt[5], direct, 1e-9);
  // Each shape group is called with a zero second argument, with an infinite fifth one and with
  // zeros for the last two. The result has to be finite because it is added to the direct
  // coefficient under a logarithm.
  for (int group : {kRoomProportionate, kRoomFlat, kRoomLong}) {
    for (double a : {SP254ReflectedCoefficient(group, 0, 50, 0.2, 0.1, 4, 3, 5),
                     SP254ReflectedCoefficient(group, 1, 50, 0.2, kInf, 4, 3, 5),
                     SP254ReflectedCoefficient(group, 1, 50, 0.2, 0.1, 4, 0, 0)})
      EXPECT_TRUE(std::isfinite(a)) << group;
  }
}

// The area is chosen by where the point lies: a sphere part Ω·r² far away, the faces of a grown
// box near the source, or the box's own faces when the point is inside. The last argument is an
// output that reports the inside case. The bottom face is left out of each box.
TEST_F(RoomLevelSP254, TheAreaRoundABoxedSource) {
  GiveBox();
  bool inside = false;
  // Beyond 2·lmax the box does not count.
  EXPECT_NEAR(GetSP254SurroundingArea(*snd, {2, 2.5, 1}, {7, 2.5, 1}, 5, 2, inside), 2 * kPi * 25, 1e-9);
  EXPECT_FALSE(inside);
  // Near it: the box grown by d = the distance to its nearest side (0.5 m) on every side.
  const double d = 0.5, h = 1.5;
  // The point at y = 3.5 is 0.5 m from the side at y = 3. The box grows to 3 x 2 m in plan and 2 m
  // in height: 12 + 8 + 6 = 26 m².
  EXPECT_NEAR(GetSP254SurroundingArea(*snd, {2, 2.5, 1}, {2, 3.5, 1.2}, 1.02, 2, inside),
              2 * (2 + 2 * d) * (h + d) + 2 * (1 + 2 * d) * (h + d) + (2 + 2 * d) * (1 + 2 * d), 1e-9);
  // Above the grown box: up to the point.
  EXPECT_NEAR(GetSP254SurroundingArea(*snd, {2, 2.5, 1}, {2, 3.5, 3.5}, 2.7, 2, inside),
              2 * (2 + 2 * d) * 2.5 + 2 * (1 + 2 * d) * 2.5 + (2 + 2 * d) * (1 + 2 * d), 1e-9);
  EXPECT_FALSE(inside);
  // Inside the box.
  EXPECT_NEAR(GetSP254SurroundingArea(*snd, {2, 2.5, 1}, {2.5, 2.5, 2}, 1.1, 2, inside),
              2 * 2 * 1.5 + 2 * 1 * 1.5 + 2 * 1, 1e-12);
  EXPECT_TRUE(inside);
}

TEST_F(RoomLevelSP254, APointInsideTheSourcesBoxReceivesItsPower) {
  GiveBox();
  // The box spans z from 1 to 2.5, so this point is within it in all three directions.
  mic->Coord = {2.5, 2.5, 2};
  const TDayNightVals level = Level();
  // Exact equality: the power is passed on as it is, with no coefficient and no logarithm applied.
  EXPECT_EQ(level.Day.Okt, snd->Lw.Day.Okt);
  EXPECT_EQ(level.Night.La, snd->Lw.Night.La);
  EXPECT_EQ(level.Day.MaxLa, snd->Lw.Day.MaxLa);
}

TEST_F(RoomLevelSP254, NoAreaNoDirectField) {
  // A zero angle makes S = Ω·r² zero. The direct term has to be left out, not divided by it, and
  // the reflected field alone gives 90 - 11.9 = 78.1 dB.
  snd->InitialData.Teta = 0;
  const TDayNightVals level = Level();
  EXPECT_NEAR(level.Day.Okt[4], 90 + 10 * std::log10(4 / 62.5), 1e-9);
}

TEST_F(RoomLevelSP254, AbsentBandsStayAbsentEvenNearASmallSource) {
  // r = 0.2 m from a source of 0.1 m: a = c·Φ/(Ω·r²) = 1/(2π·0.04) > 1.
  snd->InitialData.SrcGabarit = 0.05;
  mic->Coord = {2.2, 2.5, 1};
  // Zero marks an absent band. The coefficient near 4 raises present bands by about 6 dB, and
  // adding that to the zero would produce a level where the source has none.
  snd->Lw.Day.Okt[0] = 0;
  const TDayNightVals level = Level();
  EXPECT_EQ(level.Day.Okt[0], 0);
  EXPECT_GT(level.Day.Okt[1], 90);
}

TEST_F(RoomLevelSP254, PieceCorrectionsAsInTheSnipRooms) {
  snd->GeomTip = kSoundLine;
  snd->InitialData.SoundTip = kSoundTipTransport;
  snd->InitialData.Road.RoadTip = kRoadTipMotorway;
  snd->InitialData.Road.CalcLa = true;
  TCalcContext ctx(&Report());
  // A reference into the context's state, which is how the call learns the piece. The same context
  // must be passed on: Level would make a new one and lose the piece.
  TLinePoint& piece = ctx.State(*snd).LinePoint;
  piece.Length = 1;
  piece.pBeg = {1.5, 2.5, 1};
  // The piece rises 0.08 m over 1 m in plan, a slope of about 8 %.
  piece.pEnd = {2.5, 2.5, 1.08};
  const double gradient = snd->InitialData.Road.FindDUklon(SlopePercent(piece.pBeg, piece.pEnd));
  // Without a correction above zero the comparison below could not tell whether the gradient was
  // applied.
  ASSERT_GT(gradient, 0);
  // lmax 1 m: c = 1 at r = 4.
  const double aDirect = 1 / (2 * kPi * 16);
  const double aReflected = 4 / 62.5;
  EXPECT_NEAR(SP254RoomReduce(*snd, {2, 2.5, 1}, *mic, "", ctx).Day.Okt[4], FreeLevel(90 + gradient, aDirect, aReflected),
              1e-9)
      << "a 1 m piece keeps its gradient";
  // The length of the piece is kept as its size in the context, so the shared source object is not
  // changed by calculating one of its pieces.
  EXPECT_EQ(ctx.State(*snd).PieceGabarit, 1);
  EXPECT_EQ(snd->InitialData.SrcGabarit, 1) << "the source's own size stays";

  // A driveway without speed at 1 km/h; its data stay.
  snd->InitialData.Road.RoadTip = kRoadTipSingleSource;
  // With no speed given, 1 km/h is used in the calculation: 10·lg(1.5 / (1000·1)) = -28.2 dB.
  // Neither the gradient nor a term for zero vehicles may be added, since the logarithm of zero is
  // infinite.
  snd->InitialData.Road.Va = 0;
  snd->InitialData.Road.Na = 0;
  piece.Length = 1.5;  // r > 2·lmax: still c = 1 and S = Ω·r²
  EXPECT_NEAR(SP254RoomReduce(*snd, {2, 2.5, 1}, *mic, "", ctx).Day.Okt[4],
              FreeLevel(90 + 10 * std::log10(1.5 / 1000.0), aDirect, aReflected), 1e-9)
      << "no intensity term for Na 0";
  EXPECT_EQ(snd->InitialData.Road.Va, 0);
  // A length of zero would also put zero under the logarithm, so the result must be marked empty.
  piece.Length = 0;
  const TDayNightVals none = SP254RoomReduce(*snd, {2, 2.5, 1}, *mic, "", ctx);
  EXPECT_TRUE(none.Day.isempty) << "a driveway piece of no length contributes nothing";
}

TEST_F(RoomLevelSP254, MaximumLevelOfTransportAndOtherSources) {
  snd->InitialData.SoundTip = kSoundTipTransport;
  // For transport the maximum is La at the point plus these additions, separate for day and night,
  // and the 3 dB set on the source no longer count.
  snd->InitialData.Road.MaxDelta = 12;
  snd->InitialData.Road.MaxDeltaNight = 15;
  const TDayNightVals level = Level();
  EXPECT_NEAR(level.Day.MaxLa, level.Day.La + 12, 1e-9);
  EXPECT_NEAR(level.Night.MaxLa, level.Night.La + 15, 1e-9);
}

TEST_F(RoomLevelSP254, AScreenLowersTheDirectFieldOnly) {
  const TDayNightVals free = Level();
  AddScreen();
  // Kept outside the call so that the trace can be read afterwards.
  TCalcContext ctx(&Report());
  const TDayNightVals screened = SP254RoomReduce(*snd, {2, 2.5, 1}, *mic, "", ctx);
  const TTraceResult& trace = ctx.State(*snd).Trace;
  ASSERT_TRUE(trace.Exists);
  ASSERT_TRUE(trace.HasTraces);
  // The margin is small on purpose: the reflected field dominates, and even a complete loss of the
  // direct field would lower the level by only 0.6 dB, from 78.7 to 78.1.
  EXPECT_LT(screened.Day.Okt[8], free.Day.Okt[8] - 0.01);
  // The reflected field alone is the floor of the screened level.
  EXPECT_GT(screened.Day.Okt[8], 90 + 10 * std::log10(4 / 62.5));
}

TEST_F(RoomLevelSP254, ASourceInsideAnObstacleIsLeftOutWithOneRedRow) {
  // The box encloses the source at (2, 2.5, 1) but not the point at x = 6.
  AddObstacle(kBodyBuilding, {1, 2, 0}, {3, 3.4, 2.3});
  platform::Worksheet& sheet = StartProtocol();
  const TDayNightVals level = Level();
  EXPECT_TRUE(level.Day.isempty);
  EXPECT_TRUE(level.Night.isempty);
  // The warning takes the place of the whole block: no source row and no coefficients are written
  // with it.
  ASSERT_EQ(CurRow(), 1);
  EXPECT_EQ(sheet.Text(1, 1), "Источник внутри препятствия. Не принят к расчёту.");
  EXPECT_EQ(sheet.MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 15}));
  EXPECT_EQ(sheet.Format(1, 1).Font.ColorIndex, platform::kRedColorIndex);
}

TEST_F(RoomLevelSP254, NoRoomAtThePointNoLevelAndNoRow) {
  mic->ParentRoom = nullptr;
  StartProtocol();
  EXPECT_TRUE(Level().Day.isempty);
  EXPECT_EQ(CurRow(), 0);
}

// ---- Protocol block ----

TEST_F(RoomLevelSP254, PointSourceBlockInAProportionateRoom) {
  // A factor other than 1 shows that the value is written in its row and also enters the direct
  // coefficient, which doubles to 0.01989.
  snd->InitialData.Fi = 2;
  platform::Worksheet& sheet = StartProtocol();
  const TDayNightVals level = Level();
  EXPECT_EQ(
      Captions(),
      (std::vector<std::string>{
          "Источник шума: Станок, координаты источника (x,y,z), м =[2.00,2.50,1.00]",
          "Уровни звуковой мощности источника днём, Lw, дБ",
          "Уровни звуковой мощности источника ночью, Lw, дБ",
          "Расстояние между расчётной точкой и источником шума r, м",
          "Пространственный угол излучения источника W, рад",
          "Фактор направленности источника f",
          "Коэффициент влияния ближнего поля c",
          "Площадь поверхности, окружающей источник шума и проходящей через расчетную точку, S, м2",
          "Коэффициент, описывающий распространение прямого звука, aпр",
          "Коэффициент, описывающий распространение отражённого звука, aотр",
          "Уровни звукового давления прямого звука от источника Станок в расчётной точке днём, Lпр, дБ",
          "Уровни звукового давления отражённого звука от источника Станок в расчётной точке днём, дБ",
          "Уровни звукового давления от источника Станок в расчётной точке днём, дБ",
          "Уровни звукового давления прямого звука от источника Станок в расчётной точке ночью, Lпр, дБ",
          "Уровни звукового давления отражённого звука от источника Станок в расчётной точке ночью, дБ",
          "Уровни звукового давления от источника Станок в расчётной точке ночью, дБ",
      }));
  EXPECT_EQ(sheet.Text(6, 5), "2.0") << "the factor used";
  EXPECT_EQ(sheet.Text(7, 3), "r/lмакс. = 4.00/1.00");
  EXPECT_EQ(sheet.Text(7, 4), "Табл.1 [21]");
  EXPECT_EQ(sheet.Text(7, 5), "1.0");
  // The 87th and last character of the caption, the 2 of the square metres.
  EXPECT_EQ(Superscripts(sheet, 8, 1), (std::vector<int>{87}));
  EXPECT_EQ(sheet.Text(8, 4), "п.5.2.3 [21]");
  EXPECT_EQ(sheet.Format(8, 4).Font.Size, kSmallFontSize);
  EXPECT_EQ(sheet.Text(8, 5), FormatFloat("0.0", 2 * kPi * 16));
  ExpectSymbolAt(sheet, 9, 1, 57, "a");
  // The index letters follow directly after the symbol, so their positions are those after 57.
  EXPECT_EQ(Subscripts(sheet, 9, 1), (std::vector<int>{58, 59}));
  EXPECT_EQ(sheet.Text(9, 4), "ф-ла(2)[21]");
  EXPECT_EQ(sheet.Text(9, 5), FormatFloat("0.#####", 2 / (2 * kPi * 16)));
  ExpectSymbolAt(sheet, 10, 1, 61, "a");
  EXPECT_EQ(Subscripts(sheet, 10, 1), (std::vector<int>{62, 63, 64}));
  EXPECT_EQ(sheet.Text(10, 4), "ф-ла(8)[21]");
  EXPECT_EQ(sheet.Text(10, 5), "0.064");
  EXPECT_EQ(sheet.Text(11, 4), "ф-ла(1)[21]");
  EXPECT_EQ(sheet.Text(12, 4), "ф-ла(7)[21]");
  EXPECT_EQ(sheet.Text(13, 4), "ф-ла(13)[21]");
  EXPECT_TRUE(sheet.Format(13, 1).Font.Bold);
  // Columns 14 and 15 hold La and the maximum level, after the bands that begin in column 5.
  EXPECT_EQ(sheet.Text(13, 14), FormatFloat("0.0", level.Day.La));
  EXPECT_EQ(sheet.Text(13, 15), FormatFloat("0.0", level.Day.MaxLa));
}

TEST_F(RoomLevelSP254, FlatRoomBlockWithAScreenAndOnlyTheNightRows) {
  room->SoundProps.RoomGeomType = kRoomFlat;
  room->RoomHeight = 3;
  AddScreen();
  // With this value only the night rows are expected; the loop at the end checks that no caption
  // mentions the day.
  mic->TimeTip = 2;
  mic->ShortDifractions = true;
  platform::Worksheet& sheet = StartProtocol();
  Level();
  const std::vector<std::string> captions = Captions();
  // Turns a caption into its sheet row, counted from 1. A missing caption gives one past the last
  // row, which the ASSERT_LE checks catch before the row is used.
  const auto at = [&](const std::string& caption) {
    return static_cast<int>(std::find(captions.begin(), captions.end(), caption) - captions.begin()) + 1;
  };
  const int reduced = at("Приведенное расстояние от акустического центра до расчетной точки, r, м");
  ASSERT_LE(reduced, CurRow());
  ExpectSymbolAt(sheet, reduced, 1, 68, "r");
  EXPECT_EQ(sheet.Text(reduced, 4), "ф-ла(12)[21]");
  // Captions count from 0, so captions[reduced] is the row after the one named reduced.
  EXPECT_EQ(captions[reduced], "Функция, описывающая поле отраженного звука в несоразмерных помещениях, J(α,r)");
  ExpectSymbolAt(sheet, reduced + 1, 1, 77, "r");
  EXPECT_EQ(sheet.Text(reduced + 1, 4), "ф-ла(11)[21]");
  EXPECT_EQ(sheet.Text(reduced + 2, 4), "ф-ла(9)[21]");
  EXPECT_EQ(captions[reduced + 2],
            "Снижение уровня звукового давления экраном между источником шума и расчетной точкой");
  // Only the beginning is compared, as the rest of this caption is not fixed here.
  EXPECT_EQ(captions[reduced + 3].rfind("Снижение уровня звукового давления на пути", 0), 0u);
  const int screened = at(
      "Уровни звукового давления прямого звука от источника Станок в расчётной точке ночью с учетом снижения "
      "уровня звука препятствием, Lпр.экр, дБ");
  ASSERT_LE(screened, CurRow());
  EXPECT_EQ(sheet.Text(screened, 4), "Lпр.экр = Lпр - DLэкр");
  ExpectSymbolAt(sheet, screened, 4, 17, "D");
  EXPECT_EQ(captions.back(), "Уровни звукового давления от источника Станок в расчётной точке ночью, дБ");
  EXPECT_EQ(sheet.Text(CurRow(), 4), "ф-ла(46)[21]");
  for (const std::string& caption : captions) EXPECT_EQ(caption.find("днём"), std::string::npos) << caption;
}

TEST_F(RoomLevelSP254, CompositeSourceBlockHasItsInsulationRowsAndNoIncidenceRow) {
  // The second wall and its first opening; the protocol names them together as 21.
  TRoomWall& wall = *room->RoomWalls[1];
  TGap& window = AddGap(wall, 1, 2, 0.1);
  snd->isComplexSound = true;
  snd->ParentRoomWall = &wall;
  snd->ParentRWGap = &window;
  snd->ComplexRoom = nullptr;  // from a neighbouring room's point of view: not entering
  // The area matches the 1 x 2 m opening created above.
  snd->ComplexSurface = 2;
  snd->ComplexLp.Day.Okt.fill(60);
  StartProtocol();
  Level();
  const std::vector<std::string> captions = Captions();
  // Guards the fixed indexes below, which would otherwise read past the end of a short block.
  ASSERT_GT(captions.size(), 8u);
  EXPECT_EQ(captions[1], "Источник образован шумом из соседнего помещения, проходящим через преграду:  Проём_21");
  EXPECT_EQ(captions[2], "Уровни звукового давления в 2 м от ограждающей поверхности днём");
  EXPECT_EQ(captions[3], "Уровни звукового давления в 2 м от ограждающей поверхности ночью");
  EXPECT_EQ(captions[4], "Изоляция ограждающей конструкции Rо, дБ");
  EXPECT_EQ(captions[5], "Поправка на площадь ограждающей конструкции");
  EXPECT_EQ(captions[6], "Уровни звуковой мощности комплексного источника днём");
  EXPECT_EQ(captions[7], "Уровни звуковой мощности комплексного источника ночью");
  for (const std::string& caption : captions) EXPECT_EQ(caption.find("Поправка dд"), std::string::npos);
  // The composite source's enclosing area: both faces of its construction.
  EXPECT_NE(std::find(captions.begin(), captions.end(),
                      "Площадь поверхности, окружающей источник шума и проходящей через расчетную точку, S, м2"),
            captions.end());
}

TEST_F(RoomLevelSP254, NothingIsWrittenWithEitherSwitchOffAndTheLevelIsTheSame) {
  // The screen makes the comparison cover the traced path as well, not only the free field.
  AddScreen();
  StartProtocol();
  const TDayNightVals written = Level();
  for (const auto& [on, detail] : {std::pair{true, false}, std::pair{false, true}}) {
    StartProtocol(on, detail);
    const TDayNightVals level = Level();
    EXPECT_EQ(CurRow(), 0);
    // Compared exactly: the switches decide about rows only, and the calculation must run the same
    // way with and without them.
    EXPECT_EQ(level.Day.Okt, written.Day.Okt);
    EXPECT_EQ(level.Night.MaxLa, written.Night.MaxLa);
  }
}
