// The level of a source at a point of a SNiP room by formula (1) of SNiP 23-03-2003, with the
// near-field coefficient, the piece corrections, the maximum level and the protocol block.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Angles.h"
#include "core/NumberText.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/rooms/RoomLevelSnip.h"
#include "noise/rooms/RoomsTestSupport.h"

using namespace roomstest;
using testsupport::BandTexts;
using testsupport::ExpectSymbolAt;

namespace {

// Checks SNIPRoomReduce and GetSNIPNearFieldKoef against hand-derived levels, and checks the rows
// that the calculation writes to the protocol sheet. The fixture places one source and one
// calculation point in a room, so that a test changes a few fields, runs the calculation and
// compares the outcome with the closed formula or with a reference run. Source data live in the
// shared objects, while the length, area and size of a piece live in a TCalcContext, which must be
// filled before the call and can be read after it. Protocol tests call StartProtocol first and
// then address the sheet by fixed row and column, so adding or moving a row shifts the later
// expectations.
constexpr double kPi = 3.14159265358979323846;
// 90 dB, Ω = 2π, Φ = 1, r = 2 m, χ = 1, B = 50 m², k = 1.25.
const double kBaseLevel = 90 + 10 * std::log10(1 / (2 * kPi * 4) + 4 / (1.25 * 50));

// Tests reach into snd, mic and room directly and rely on the defaults set here. Much of the
// arithmetic in the expectations is derived from those defaults, so changing one of them
// invalidates expected numbers and protocol texts further down.
class RoomLevelSnip : public RoomAcousticsTest {
 protected:
  RoomLevelSnip() {
    room->SoundProps.Bpom.fill(50);
    room->SoundProps.Kdiff.fill(1.25);
    // The source and the point differ only in x, 5 against 7, so r is exactly 2 m. The direction
    // from source to point is therefore +x, which the directivity test depends on.
    snd = interiortest::AddPointSound(World(), {5, 2.5, 1});
    snd->Name = "Станок";
    snd->ParentRoom = room;
    snd->InitialData.Teta = 2 * kPi;
    snd->InitialData.Fi = 1;
    // With r = 2 and a size of 1 the ratio is 2, where the near-field coefficient has already
    // dropped to 1 and leaves the base level unchanged.
    snd->InitialData.SrcGabarit = 1;
    SetPower(*snd, 90);
    mic = interiortest::AddMicrof(World(), {7, 2.5, 1});
    mic->ParentRoom = room;
  }
  // The same power in every band by day, 10 dB less by night; La and MaxLa 3 dB apart.
  static void SetPower(TSoundObj& s, double level) {
    s.Lw.Clear();
    s.Lw.Day.Okt.fill(level);
    s.Lw.Night.Okt.fill(level - 10);
    // CalcLa has to run after the bands are filled and before the maxima are set, because both
    // MaxLa values are built from the La it produces.
    s.Lw.CalcLa();
    s.Lw.Day.MaxLa = s.Lw.Day.La + 3;
    s.Lw.Night.MaxLa = s.Lw.Night.La + 3;
  }
  // Runs the calculation in a fresh context, so no piece length or area from an earlier call can
  // leak in. The position comes from the point geometry when there is one, otherwise from the
  // fixture's own coordinates.
  TDayNightVals Level(const std::string& subName = "") {
    TCalcContext ctx(&Report());
    return SNIPRoomReduce(*snd, snd->PointGeometry() ? snd->PointGeometry()->pnt : TXYZ{5, 2.5, 1}, *mic, subName,
                               ctx);
  }
  // The level of the source as a line piece of the given length (its power per metre).
  TDayNightVals PieceLevel(double length, TCalcContext& ctx) {
    // The source stays a line after this call; a later test step that needs a point must set
    // GeomTip back, as PointLevelWithSize does for its own run.
    snd->GeomTip = kSoundLine;
    // The piece is described in the context's state for this source, not in the source itself, so
    // the same ctx must be passed on to SNIPRoomReduce. Callers that keep the ctx can then read
    // back what the calculation stored there.
    TSoundCalcState& state = ctx.State(*snd);
    state.LinePoint.Length = length;
    // The ends lie symmetrically about the source position at equal height: length 10 runs from x
    // = 0 to x = 10. The piece is level, so no gradient enters, and r is still measured from x =
    // 5.
    state.LinePoint.pBeg = {5 - length / 2, 2.5, 1};
    state.LinePoint.pEnd = {5 + length / 2, 2.5, 1};
    state.LinePoint.p = {5, 2.5, 1};
    return SNIPRoomReduce(*snd, {5, 2.5, 1}, *mic, "", ctx);
  }
  // For callers that need only the level; the context and the results stored in it are dropped on
  // return.
  TDayNightVals PieceLevel(double length) {
    TCalcContext ctx(&Report());
    return PieceLevel(length, ctx);
  }
  // The level of a point source of that size at the same place.
  TDayNightVals PointLevelWithSize(double size) {
    // The geometry type is put back afterwards, but SrcGabarit keeps the new size. This run is the
    // reference for a piece: giving the point the piece's size makes the near-field coefficient
    // equal in both, so it cancels in the difference and only the piece corrections remain.
    const std::uint8_t tip = snd->GeomTip;
    snd->GeomTip = kSoundPoint;
    snd->InitialData.SrcGabarit = size;
    TDayNightVals level = Level();
    snd->GeomTip = tip;
    return level;
  }
  // Sets the road fields only. The length and speed terms show up once the source is calculated as
  // a line piece, so PointLevelWithSize can still serve as the reference after this call.
  void MakeDriveway(double speed, double dayIntensity, double nightIntensity) {
    snd->InitialData.SoundTip = kSoundTipTransport;
    snd->InitialData.Road.RoadTip = kRoadTipSingleSource;
    snd->InitialData.Road.Va = speed;
    snd->InitialData.Road.Na = dayIntensity;
    snd->InitialData.Road.NaNight = nightIntensity;
  }

  TSoundObj* snd = nullptr;
  TMicrofObj* mic = nullptr;
};

}  // namespace

// The coefficient depends on the ratio r/lmax: 1.4/2 = 0.7 gives 2.75, and 2.7/2 = 1.35 gives
// 1.425. It is held at 3 for small ratios, including r = 0, and at 1 from a ratio of 2 upwards. A
// size of zero or below also gives 1, so a missing size is treated as the far field.
TEST(GetSNIPNearFieldKoef, FollowsTableTwo) {
  const struct {
    double r, lmax, chi;
  } cases[] = {{1.2, 2, 3.0}, {1.4, 2, 2.75}, {2.7, 2, 1.425}, {5, 2, 1.0},  {0.5, 2, 3.0},
               {2, 2, 2.0},   {3, 2, 1.25},   {4, 2, 1.0},     {1, 0, 1.0},  {1, -1, 1.0}, {0, 1, 3.0}};
  for (const auto& c : cases) EXPECT_NEAR(GetSNIPNearFieldKoef(c.r, c.lmax), c.chi, 1e-12) << c.r << "/" << c.lmax;
}

TEST_F(RoomLevelSnip, PointSourceByFormulaOne) {
  const TDayNightVals level = Level();
  for (int i = 0; i < kOktavCount; ++i) {
    EXPECT_NEAR(level.Day.Okt[i], kBaseLevel, 1e-9) << i;
    EXPECT_NEAR(level.Night.Okt[i], kBaseLevel - 10, 1e-9) << i;
  }
  // Pins the constant itself to a number worked out by hand, so a slip in the shared expression
  // cannot go unnoticed by agreeing with itself.
  EXPECT_NEAR(kBaseLevel, 80.16, 0.005);
  TSoundVals expected;
  expected.Okt.fill(kBaseLevel);
  // The level in dBA must come from the resulting band levels, so it is compared with CalcLa
  // applied to a spectrum of the expected values.
  EXPECT_NEAR(level.Day.La, expected.CalcLa(), 1e-9);
  EXPECT_FALSE(level.Day.isempty);
}

TEST_F(RoomLevelSnip, AtTheSourceOnlyTheReverberantFieldCounts) {
  // With r = 0 the direct term 1/(Ω·r²) would divide by zero, so it has to be left out. What
  // remains is 10·lg(0.064), about -11.9 dB, giving roughly 78.1 dB.
  mic->Coord = {5, 2.5, 1};
  const TDayNightVals level = Level();
  EXPECT_NEAR(level.Day.Okt[4], 90 + 10 * std::log10(4 / 62.5), 1e-9);
}

TEST_F(RoomLevelSnip, FullAbsorptionLeavesTheDirectFieldOnly) {
  // An infinite room constant turns 4/(k·B) into exactly 0, leaving 10·lg(1/(8π)) = -14.0 dB and a
  // level of about 76.0 dB. The result must stay finite.
  room->SoundProps.Bpom.fill(std::numeric_limits<double>::infinity());
  const TDayNightVals level = Level();
  EXPECT_NEAR(level.Day.Okt[4], 90 + 10 * std::log10(1 / (2 * kPi * 4)), 1e-9);
}

TEST_F(RoomLevelSnip, ABandWithoutPowerStaysWithoutLevel) {
  snd->Lw.Day.Okt[0] = 0;
  snd->Lw.Night.Okt[0] = 0;
  // A power of 0 means that the band is absent, and a tiny positive value such as 0.0005 must
  // count as absent too. Adding the room term to it would yield a meaningless negative level.
  snd->Lw.Day.Okt[8] = 0.0005;
  const TDayNightVals level = Level();
  EXPECT_EQ(level.Day.Okt[0], 0);
  EXPECT_EQ(level.Night.Okt[0], 0);
  EXPECT_EQ(level.Day.Okt[8], 0);
  EXPECT_NEAR(level.Day.Okt[1], kBaseLevel, 1e-9);
  // The same for a piece with its length term.
  const TDayNightVals piece = PieceLevel(10);
  // Ten metres add 10 dB, so without the check for an absent band the zero would turn into a level
  // of its own.
  EXPECT_EQ(piece.Day.Okt[0], 0);
  EXPECT_GT(piece.Day.Okt[1], 0);
}

TEST_F(RoomLevelSnip, ALinePieceAddsTenLgOfItsLength) {
  // The reference size is 10 because a line piece uses its length as lmax. Both runs then have the
  // ratio 2/10 = 0.2 and the same coefficient 3, and the remaining difference is 10·lg(10) = 10
  // dB.
  const TDayNightVals point = PointLevelWithSize(10);
  const TDayNightVals piece = PieceLevel(10);
  for (int i = 0; i < kOktavCount; ++i) {
    EXPECT_NEAR(piece.Day.Okt[i], point.Day.Okt[i] + 10, 1e-9) << i;
    EXPECT_NEAR(piece.Night.Okt[i], point.Night.Okt[i] + 10, 1e-9) << i;
  }
}

TEST_F(RoomLevelSnip, AnAreaPieceAddsTenLgOfItsAreaAndTakesItsRootForSize) {
  // An area of 4 m² has the root 2, hence the reference size 2; both runs get the ratio 1 and the
  // coefficient 2. The area itself adds 10·lg(4) ≈ 6.02 dB.
  const TDayNightVals point = PointLevelWithSize(2);
  snd->GeomTip = kSoundArea;
  TCalcContext ctx(&Report());
  ctx.State(*snd).SurfacePoint.S = 4;
  const TDayNightVals piece = SNIPRoomReduce(*snd, {5, 2.5, 1}, *mic, "", ctx);
  EXPECT_NEAR(piece.Day.Okt[3], point.Day.Okt[3] + 10 * std::log10(4.0), 1e-9);
  // The size used is left in the context's state. Exact comparison works because the root of 4 has
  // an exact floating-point value.
  EXPECT_EQ(ctx.State(*snd).PieceGabarit, 2);
}

TEST_F(RoomLevelSnip, ADrivewayPieceTakesItsTimeShareAndIntensity) {
  MakeDriveway(20, 100, 0);
  const TDayNightVals point = PointLevelWithSize(10);
  TCalcContext ctx(&Report());
  const TDayNightVals piece = PieceLevel(10, ctx);
  // The time share is ls/(1000·V) = 10/20000, or -33.01 dB, and 100 vehicles per hour add 20 dB,
  // giving -13.01 dB by day. At night the intensity is 0, whose logarithm does not exist, so the
  // intensity term is left out and -33.01 dB remains.
  EXPECT_NEAR(piece.Day.Okt[4] - point.Day.Okt[4], 10 * std::log10(10 / 20000.0) + 20, 1e-9);
  EXPECT_NEAR(piece.Day.Okt[4] - point.Day.Okt[4], -13.0, 0.05);
  EXPECT_NEAR(piece.Night.Okt[4] - point.Night.Okt[4], 10 * std::log10(10 / 20000.0), 1e-9);
  EXPECT_EQ(ctx.State(*snd).DrivewaySpeed, 20);
}

TEST_F(RoomLevelSnip, ADrivewayWithoutSpeedIsCalculatedAtOneKilometrePerHourAndKeepsItsData) {
  MakeDriveway(0, 10, 0);
  const TDayNightVals point = PointLevelWithSize(10);
  TCalcContext ctx(&Report());
  const TDayNightVals piece = PieceLevel(10, ctx);
  // Speed 0 would divide by zero, so 1 km/h takes its place: 10·lg(10/1000) = -20 dB, plus 10 dB
  // for ten vehicles, makes -10 dB.
  EXPECT_NEAR(piece.Day.Okt[4] - point.Day.Okt[4], 10 * std::log10(10 / 1000.0) + 10, 1e-9);
  EXPECT_EQ(snd->InitialData.Road.Va, 0) << "the source's data are not written";
  // The replacement speed is kept in the context's state, while the source keeps the value that
  // was entered. Repeated calculations therefore start from the same data.
  EXPECT_EQ(ctx.State(*snd).DrivewaySpeed, 1);
  // A negative speed takes the same path as zero and has to give the same level.
  MakeDriveway(-5, 10, 0);
  EXPECT_NEAR(PieceLevel(10).Day.Okt[4], piece.Day.Okt[4], 1e-9);
}

TEST_F(RoomLevelSnip, AMotorRoadPieceOfOneMetreKeepsItsGradientCorrection) {
  snd->InitialData.SoundTip = kSoundTipTransport;
  snd->InitialData.Road.RoadTip = kRoadTipMotorway;
  snd->InitialData.Road.CalcLa = true;
  const TXYZ pBeg{4.5, 2.5, 1};
  // A rise of 0.08 m over a run of 1 m is the 8 % slope. The length of 1 m is chosen because
  // 10·lg(1) = 0, so nothing but the gradient can separate the piece from the point.
  const TXYZ pEnd{5.5, 2.5, 1.08};  // 8 %
  const double gradient = snd->InitialData.Road.FindDUklon(SlopePercent(pBeg, pEnd));
  // If the correction were zero, the comparisons below would pass even with the gradient ignored,
  // so the test stops here in that case.
  ASSERT_GT(gradient, 0);
  const TDayNightVals point = PointLevelWithSize(1);
  snd->GeomTip = kSoundLine;
  TCalcContext ctx(&Report());
  TLinePoint& piece = ctx.State(*snd).LinePoint;
  piece.Length = 1;
  piece.pBeg = pBeg;
  piece.pEnd = pEnd;
  const TDayNightVals level = SNIPRoomReduce(*snd, {5, 2.5, 1}, *mic, "", ctx);
  EXPECT_NEAR(level.Day.Okt[4], point.Day.Okt[4] + gradient, 1e-9);
  EXPECT_NEAR(level.Night.Okt[4], point.Night.Okt[4] + gradient, 1e-9);
  // Without CalcLa no gradient.
  snd->InitialData.Road.CalcLa = false;
  // The same context and piece are used again, so the flag is the only change between the two
  // results.
  EXPECT_NEAR(SNIPRoomReduce(*snd, {5, 2.5, 1}, *mic, "", ctx).Day.Okt[4], point.Day.Okt[4], 1e-9);
}

TEST_F(RoomLevelSnip, MaximumLevelOfRoadsAndOfOtherSources) {
  TDayNightVals level = Level();
  // For an ordinary source the maximum keeps the distance between MaxLa and La of its power, the 3
  // dB set in SetPower. For the road below, MaxDelta and MaxDeltaNight replace that distance,
  // separately for each period.
  EXPECT_NEAR(level.Day.MaxLa, level.Day.La + 3, 1e-9) << "the spread of the power";
  EXPECT_NEAR(level.Night.MaxLa, level.Night.La + 3, 1e-9);
  snd->InitialData.SoundTip = kSoundTipTransport;
  snd->InitialData.Road.RoadTip = kRoadTipMotorway;
  snd->InitialData.Road.MaxDelta = 12;
  snd->InitialData.Road.MaxDeltaNight = 15;
  level = Level();
  EXPECT_NEAR(level.Day.MaxLa, level.Day.La + 12, 1e-9);
  EXPECT_NEAR(level.Night.MaxLa, level.Night.La + 15, 1e-9);
  // A period without any level has no maximum either.
  snd->Lw.Night.Okt.fill(0);
  // Without the check for an empty period the night would show a maximum of 15, the bare
  // MaxDeltaNight.
  EXPECT_EQ(Level().Night.MaxLa, 0);
}

TEST_F(RoomLevelSnip, DirectivityIsAddedToTheBandsThatHaveALevel) {
  snd->UseDirection = true;
  // The source faces +x, straight at the point, so the angle is 0 and the first spectrum applies:
  // band i gains i + 1 dB. The spectrum for 180° has the opposite signs, so a reversed angle would
  // show at once.
  snd->Direction = {1, 0, 0};
  snd->InitialData.OktavDirectivity.AddDirection(0, TOktavArray{1, 2, 3, 4, 5, 6, 7, 8, 9});
  snd->InitialData.OktavDirectivity.AddDirection(180, TOktavArray{-1, -2, -3, -4, -5, -6, -7, -8, -9});
  snd->Lw.Day.Okt[0] = 0;
  const TDayNightVals level = Level();
  // The correction for this band is +1 dB, but a band without power must stay at 0 instead of
  // becoming 1.
  EXPECT_EQ(level.Day.Okt[0], 0);
  for (int i = 1; i < kOktavCount; ++i) EXPECT_NEAR(level.Day.Okt[i], kBaseLevel + i + 1, 1e-9) << i;
}

TEST_F(RoomLevelSnip, APointWithoutARoomGetsNothing) {
  mic->ParentRoom = nullptr;
  StartProtocol();
  const TDayNightVals level = Level();
  EXPECT_TRUE(level.Day.isempty);
  EXPECT_TRUE(level.Night.isempty);
  EXPECT_EQ(level.Day.La, 0);
  // The protocol is switched on here to show that the calculation leaves before it writes even a
  // title row.
  EXPECT_EQ(CurRow(), 0);
}

// ---- Protocol rows ----

TEST_F(RoomLevelSnip, PointSourceBlock) {
  // The factor differs from the default 1 so that the row for it can prove that it prints the
  // value in use.
  snd->InitialData.Fi = 2;
  platform::Worksheet& sheet = StartProtocol();
  const TDayNightVals level = Level();
  // The captions are in row order, and sheet rows count from 1, so captions[n] belongs to row n +
  // 1 in this and the following tests.
  EXPECT_EQ(Captions(), (std::vector<std::string>{
                            "Источник шума: Станок, координаты источника (x,y,z), м =[5.00,2.50,1.00]",
                            "Уровни звуковой мощности источника днём, Lw, дБ",
                            "Уровни звуковой мощности источника ночью, Lw, дБ",
                            "Расстояние между расчётной точкой и источником шума r, м",
                            "Пространственный угол излучения источника W, рад",
                            "Фактор направленности источника f",
                            "Коэффициент влияния ближнего поля c",
                            "Уровни звукового давления от источника Станок в расчётной точке днём, дБ",
                            "Уровни звукового давления от источника Станок в расчётной точке ночью, дБ",
                        }));
  // Title: merged, bold but the coordinates, 50 points, size 11.
  EXPECT_EQ(sheet.MergeAreaOf(1, 1), (platform::TCellRange{1, 1, 1, 15}));
  EXPECT_EQ(sheet.RowHeight(1), 50);
  EXPECT_TRUE(sheet.CharacterFont(1, 1, 1).Bold);
  // Positions count characters from 1, not bytes: "Источник шума: " takes 15 of them and the name
  // fills 16 to 21. A byte count would go wrong because Cyrillic letters take two bytes in UTF-8.
  EXPECT_TRUE(sheet.CharacterFont(1, 1, 21).Bold);   // the "к" of "Станок"
  EXPECT_FALSE(sheet.CharacterFont(1, 1, 22).Bold);  // the "," before "координаты"
  EXPECT_EQ(sheet.CharacterFont(1, 1, 1).Size, 11);
  // Power rows.
  EXPECT_EQ(sheet.Text(2, 4), "исходные данные");
  EXPECT_EQ(sheet.Format(2, 4).Font.Size, kSmallFontSize);
  EXPECT_TRUE(sheet.Format(2, 5).Font.Bold);
  // Columns 5 to 13 hold the nine octave bands, 14 holds La and 15 MaxLa. A single value for all
  // bands is written to column 5 and merged across to column 13.
  EXPECT_EQ(BandTexts(sheet, 2), std::vector<std::string>(kOktavCount, "90.0"));
  EXPECT_EQ(BandTexts(sheet, 3), std::vector<std::string>(kOktavCount, "80.0"));
  // Parameter rows with single values.
  EXPECT_EQ(sheet.MergeAreaOf(4, 5), (platform::TCellRange{4, 5, 4, 13}));
  EXPECT_EQ(sheet.Text(4, 5), "2.00");
  ExpectSymbolAt(sheet, 5, 1, 43, "W");
  EXPECT_EQ(sheet.Text(5, 5), "6.28");
  ExpectSymbolAt(sheet, 6, 1, 33, "f");
  EXPECT_EQ(sheet.Text(6, 5), "2.0") << "the factor used, not 1";
  ExpectSymbolAt(sheet, 7, 1, 35, "c");
  EXPECT_EQ(sheet.MergeAreaOf(7, 1), (platform::TCellRange{7, 1, 7, 2}));
  EXPECT_EQ(sheet.Text(7, 3), "r/lмакс. = 2.00/1.00");
  // Characters 4 to 7 of the text are "макс", the index of l; the full stop after it is not
  // lowered.
  EXPECT_EQ(Subscripts(sheet, 7, 3), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(sheet.Text(7, 4), "Табл.2 [1]");
  EXPECT_EQ(sheet.Text(7, 5), "1.0");
  // Level rows.
  EXPECT_EQ(sheet.Text(8, 4), "ф-ла(1)[1]");
  EXPECT_TRUE(sheet.Format(8, 1).Font.Bold);
  EXPECT_EQ(sheet.Text(8, 5), FormatFloat("0.0", level.Day.Okt[0]));
  EXPECT_EQ(sheet.Text(8, 14), FormatFloat("0.0", level.Day.La));
  EXPECT_EQ(sheet.Text(8, 15), FormatFloat("0.0", level.Day.MaxLa));
  EXPECT_EQ(sheet.Text(9, 14), FormatFloat("0.0", level.Night.La));
  testsupport::ExpectGreekStandInsOnly(sheet);
}

TEST_F(RoomLevelSnip, OnlyThePeriodsOfThePointGetRows) {
  for (int timeTip : {1, 2}) {
    mic->TimeTip = timeTip;
    StartProtocol();
    const TDayNightVals level = Level();
    const std::string unwanted = timeTip == 1 ? "ночью" : "днём";
    for (const std::string& caption : Captions()) EXPECT_EQ(caption.find(unwanted), std::string::npos) << caption;
    // The full block has nine rows; leaving out one period drops its power row and its level row.
    // The levels of both periods are still calculated, since the period setting affects the
    // protocol alone.
    EXPECT_EQ(CurRow(), 7);
    EXPECT_GT(level.Day.La, 0);
    EXPECT_GT(level.Night.La, 0);
  }
}

TEST_F(RoomLevelSnip, NothingIsWrittenWithEitherSwitchOffAndTheLevelIsTheSame) {
  StartProtocol();
  const TDayNightVals written = Level();
  // Each pair leaves one of the two switches on, so neither of them alone is enough to produce
  // rows.
  for (const auto& [on, detail] : {std::pair{true, false}, std::pair{false, true}}) {
    StartProtocol(on, detail);
    const TDayNightVals level = Level();
    EXPECT_EQ(CurRow(), 0);
    EXPECT_EQ(level.Day.Okt, written.Day.Okt);
    EXPECT_EQ(level.Night.MaxLa, written.Night.MaxLa);
  }
}

TEST_F(RoomLevelSnip, LinePieceBlock) {
  // A pulse source also has a spectrum of maximum power, which adds one Lwx row per period and
  // brings the block from nine rows to eleven.
  snd->InitialData.isPulse = true;
  snd->InitialData.MaxSpectr.Day.Okt.fill(95);
  snd->InitialData.MaxSpectr.Night.Okt.fill(85);
  platform::Worksheet& sheet = StartProtocol();
  TCalcContext ctx(&Report());
  snd->GeomTip = kSoundLine;
  // Only the length is set, as the rows checked here use nothing else of the piece. Both spectra
  // are raised by 10·lg(10) = 10 dB: 90 becomes 100 and the maximum 95 becomes 105.
  ctx.State(*snd).LinePoint.Length = 10;
  SNIPRoomReduce(*snd, {5, 2.5, 1}, *mic, "Станок_экв(2)", ctx);
  const std::vector<std::string> captions = Captions();
  ASSERT_EQ(captions.size(), 11u);
  EXPECT_EQ(captions[0], "Источник шума: Станок_экв(2), координаты источника (x,y,z), м =[5.00,2.50,1.00]");
  // A named piece gets a smaller title than a whole source: size 10 in place of 11, and no row
  // height of 50.
  EXPECT_EQ(sheet.CharacterFont(1, 1, 1).Size, 10);
  EXPECT_FALSE(sheet.HasRowHeight(1) && sheet.RowHeight(1) == 50);
  EXPECT_EQ(captions[1], "Приведённые уровни звуковой мощности источника днём, Lw, дБ");
  EXPECT_EQ(sheet.MergeAreaOf(2, 1), (platform::TCellRange{2, 1, 2, 2}));
  EXPECT_EQ(sheet.Text(2, 3), "Lseg = 10.0 м");
  EXPECT_EQ(sheet.Text(2, 4), "Lw(удельн.) + 10Lg(Lseg)");
  EXPECT_EQ(sheet.Format(2, 3).Font.Size, kSmallFontSize);
  EXPECT_EQ(BandTexts(sheet, 2), std::vector<std::string>(kOktavCount, "100.0"));
  EXPECT_EQ(captions[2], "Приведённые уровни звуковой мощности максимального звука источника днём, Lwx, дБ");
  EXPECT_EQ(sheet.Text(3, 4), "Lwx(удельн.) + 10Lg(Lseg)");
  EXPECT_EQ(BandTexts(sheet, 3), std::vector<std::string>(kOktavCount, "105.0"));
  EXPECT_EQ(captions[3], "Приведённые уровни звуковой мощности источника ночью, Lw, дБ");
  EXPECT_EQ(captions[4], "Приведённые уровни звуковой мощности максимального звука источника ночью, Lwx, дБ");
  EXPECT_EQ(BandTexts(sheet, 5), std::vector<std::string>(kOktavCount, "95.0"));
  EXPECT_EQ(sheet.Text(9, 3), "r/lмакс. = 2.00/10.00");
  EXPECT_EQ(captions.back(),
            "Уровни звукового давления от источника Станок_экв(2) в расчётной точке ночью, дБ")
      << "the rows name the piece they are about";
}

// A source whose dimensions are not given has no size to put beside r: «—», not 0.00; the
// coefficient is that of the far field.
TEST_F(RoomLevelSnip, ASourceWithoutDimensionsShowsNoSizeInTheNearFieldRow) {
  snd->InitialData.SrcGabarit = 0;
  platform::Worksheet& sheet = StartProtocol();
  Level();
  EXPECT_EQ(sheet.Text(7, 3), "r/lмакс. = 2.00/—");
  EXPECT_EQ(Subscripts(sheet, 7, 3), (std::vector<int>{4, 5, 6, 7}));
  EXPECT_EQ(sheet.Text(7, 5), "1.0");
}

TEST_F(RoomLevelSnip, DrivewayPieceBlock) {
  MakeDriveway(20, 100, 4);
  snd->InitialData.isPulse = true;
  snd->InitialData.MaxSpectr.Day.Okt.fill(95);
  platform::Worksheet& sheet = StartProtocol();
  TCalcContext ctx(&Report());
  PieceLevel(10, ctx);
  const std::vector<std::string> captions = Captions();
  ASSERT_EQ(captions.size(), 13u);
  EXPECT_EQ(captions[1], "Уровни звуковой мощности источника днём, Lw, дБ");
  EXPECT_EQ(sheet.RowHeight(2), 40);
  EXPECT_EQ(sheet.Text(2, 3), "ls = 10.0 м\nV = 20.0 км/ч");
  EXPECT_EQ(sheet.Text(2, 4), "Lw = Lwmax + 10lg(ls/1000V)");
  // The row shows the power after the time share but before the intensity: 90 - 33.0 = 57.0. The
  // intensity follows as a row of its own, 20.0 by day and 10·lg(4) = 6.0 by night.
  EXPECT_EQ(sheet.Text(2, 5), FormatFloat("0.0", 90 + 10 * std::log10(10 / 20000.0)));
  EXPECT_EQ(captions[2], "Поправка на интенсивность движения днём, dLN, дБ");
  EXPECT_EQ(sheet.Text(3, 3), "Nд = 100 ед/ч");
  EXPECT_EQ(sheet.Text(3, 4), "10Lg(Nд)");
  EXPECT_EQ(sheet.MergeAreaOf(3, 5), (platform::TCellRange{3, 5, 3, 13}));
  EXPECT_EQ(sheet.Text(3, 5), "20.0");
  EXPECT_EQ(captions[3], "Уровни звуковой мощности максимального звука источника днём, Lwx, дБ");
  EXPECT_EQ(sheet.Text(4, 4), "[исходные данные]");
  // The maximum belongs to a single pass, so neither the length and speed term nor the intensity
  // is added to it.
  EXPECT_EQ(BandTexts(sheet, 4), std::vector<std::string>(kOktavCount, "95.0")) << "as entered";
  EXPECT_EQ(captions[4], "Уровни звуковой мощности источника ночью, Lw, дБ");
  EXPECT_EQ(captions[5], "Поправка на интенсивность движения ночью, dLN, дБ");
  EXPECT_EQ(sheet.Text(6, 3), "Nн = 4 ед/ч");
  EXPECT_EQ(sheet.Text(6, 5), "6.0");
  EXPECT_EQ(captions[6], "Уровни звуковой мощности максимального звука источника ночью, Lwx, дБ");

  // One unit or none by night: no night intensity row.
  MakeDriveway(20, 100, 1);
  StartProtocol();
  PieceLevel(10);
  EXPECT_EQ(Captions().size(), 12u);
  for (const std::string& caption : Captions()) EXPECT_NE(caption, "Поправка на интенсивность движения ночью, dLN, дБ");
}

TEST_F(RoomLevelSnip, AreaPieceBlock) {
  snd->GeomTip = kSoundArea;
  snd->InitialData.isPulse = true;
  // With the maximum taken from the nearest point, its power is not scaled by the area. The Lwx
  // row therefore loses the word "Приведённые" and cites the input data, while the ordinary power
  // row still gets 10·lg(S).
  snd->InitialData.isMaxFromNearestPoint = true;
  mic->TimeTip = 1;
  platform::Worksheet& sheet = StartProtocol();
  TCalcContext ctx(&Report());
  ctx.State(*snd).SurfacePoint.S = 2.5;
  SNIPRoomReduce(*snd, {5, 2.5, 1}, *mic, "", ctx);
  const std::vector<std::string> captions = Captions();
  ASSERT_EQ(captions.size(), 8u);
  EXPECT_EQ(captions[1], "Приведённые уровни звуковой мощности источника днём, Lw, дБ");
  EXPECT_EQ(sheet.Text(2, 3), "Sх = 2.5 м2");
  EXPECT_EQ(sheet.Text(2, 4), "Lw(удельн.) + 10Lg(Sx)");
  EXPECT_EQ(captions[2], "Уровни звуковой мощности максимального звука источника днём, Lwx, дБ");
  EXPECT_EQ(sheet.Text(3, 4), "[исходные данные]");
}

TEST_F(RoomLevelSnip, CompositeSourceBlock) {
  TRoomWall& wall = *room->RoomWalls[1];
  AddGap(wall, 1, 2, 0.1);
  // The source is tied to the second gap, so the label in the caption also proves that the right
  // opening was looked up. An opening of 1 by 2 m gives the area correction 10·lg(2) = 3.0 dB
  // expected below.
  TGap& window = AddGap(wall, 1, 2, 0.1);
  snd->isComplexSound = true;
  snd->ParentRoomWall = &wall;
  snd->ParentRWGap = &window;
  // A ComplexRoom equal to the source's own room marks sound from outdoors; null, as set further
  // down, marks sound from a neighbouring room. The choice decides the origin caption and the
  // incidence correction, 0 dB from outdoors and 6 dB from a room.
  snd->ComplexRoom = room;  // outdoor sound entering the room
  snd->ComplexLp.Day.Okt.fill(60);
  snd->ComplexLp.Day.La = 65;
  platform::Worksheet& sheet = StartProtocol();
  Level();
  std::vector<std::string> captions = Captions();
  ASSERT_EQ(captions.size(), 15u);
  EXPECT_EQ(captions[1],
            "Источник образован шумом с прилегающей территории, проходящим через преграду:  Проём_22");
  EXPECT_EQ(sheet.MergeAreaOf(2, 1), (platform::TCellRange{2, 1, 2, 15}));
  EXPECT_EQ(captions[2], "Уровни звукового давления в 2 м от ограждающей поверхности днём");
  EXPECT_EQ(sheet.Text(3, 4), "см. расчёт");
  EXPECT_EQ(sheet.Text(3, 14), "65.0");
  EXPECT_EQ(sheet.RowHeight(3), 40);
  EXPECT_EQ(captions[3], "Уровни звукового давления в 2 м от ограждающей поверхности ночью");
  // The insulation rows of the window, then the incidence correction.
  EXPECT_EQ(captions[4], "Изоляция ограждающей конструкции Rо, дБ");
  EXPECT_EQ(captions[5], "Поправка на площадь ограждающей конструкции");
  EXPECT_EQ(BandTexts(sheet, 6), std::vector<std::string>(kOktavCount, "3.0"));
  EXPECT_EQ(captions[6], "Поправка dд при падении шума на ограждающую поверхность с территории, дБ");
  ExpectSymbolAt(sheet, 7, 1, 10, "d");
  EXPECT_EQ(Subscripts(sheet, 7, 1), (std::vector<int>{11}));
  EXPECT_EQ(sheet.Text(7, 4), "[5]");
  EXPECT_EQ(BandTexts(sheet, 7), std::vector<std::string>(kOktavCount, "0.0"));
  EXPECT_EQ(captions[7], "Уровни звуковой мощности комплексного источника днём");
  EXPECT_EQ(sheet.Text(8, 4), "ф-ла (16.28) [5]");
  EXPECT_TRUE(sheet.Format(8, 1).Font.Bold);
  EXPECT_EQ(captions[8], "Уровни звуковой мощности комплексного источника ночью");

  // From the neighbouring room through the ceiling.
  snd->ParentRoomWall = nullptr;
  snd->ParentRWGap = nullptr;
  snd->ParentRoomFloorWall = room->RoomUpWall.get();
  snd->ComplexRoom = nullptr;
  snd->ComplexSurface = 50;
  platform::Worksheet& throughCeiling = StartProtocol();
  Level();
  captions = Captions();
  EXPECT_EQ(captions[1], "Источник образован шумом из соседнего помещения, проходящим через преграду:  потолок помещения");
  EXPECT_EQ(captions[4], "Изоляция ограждающей конструкции R, дБ");
  // rfind with position 0 tests only the beginning of the text, so the name of the material may
  // change without breaking the test.
  EXPECT_EQ(throughCeiling.Text(5, 2).rfind("S=50 м2. Материал: ", 0), 0u);
  EXPECT_EQ(captions[6], "Поправка dд при падении шума на ограждающую поверхность из помещения, дБ");
  EXPECT_EQ(BandTexts(throughCeiling, 7), std::vector<std::string>(kOktavCount, "6.0"));
}

TEST_F(RoomLevelSnip, CompositeAreaPieceBlockShowsThePowerPerSquareMetreAndOfThePiece) {
  snd->isComplexSound = true;
  snd->GeomTip = kSoundArea;
  snd->ParentRoomFloorWall = room->RoomFloorWall.get();
  snd->ComplexRoom = room;
  // One absent band is included to follow it into the row for the piece, where it must not turn
  // into 10·lg(4) = 6.0.
  snd->Lw.Night.Okt[0] = 0;
  mic->TimeTip = 2;
  platform::Worksheet& sheet = StartProtocol();
  TCalcContext ctx(&Report());
  ctx.State(*snd).SurfacePoint.S = 4;
  SNIPRoomReduce(*snd, {5, 2.5, 1}, *mic, "", ctx);
  const std::vector<std::string> captions = Captions();
  ASSERT_GE(captions.size(), 9u);
  EXPECT_EQ(captions[1], "Источник образован шумом с прилегающей территории, проходящим через преграду:  пол помещения");
  EXPECT_EQ(captions[2], "Уровни звукового давления в 2 м от ограждающей поверхности ночью");
  // The slab's insulation over an area of 0: the area row keeps its texts only.
  EXPECT_EQ(captions[3], "Изоляция ограждающей конструкции R, дБ");
  EXPECT_EQ(captions[4], "Поправка на площадь ограждающей конструкции");
  EXPECT_EQ(sheet.Text(5, 5), "");
  EXPECT_EQ(captions[5], "Поправка dд при падении шума на ограждающую поверхность с территории, дБ");
  // For an area the composite power is given per square metre and is only an intermediate value,
  // so its row is not bold. The next row adds 10·lg(4) ≈ 6.02 dB for the piece, 80.0 becoming
  // 86.0, and that one is bold.
  EXPECT_EQ(captions[6], "Уровни удельной звуковой мощности комплексного источника ночью, дБ/м2");
  EXPECT_FALSE(sheet.Format(7, 1).Font.Bold);
  EXPECT_EQ(sheet.RowHeight(7), 40);
  EXPECT_EQ(sheet.Text(7, 6), "80.0");
  EXPECT_EQ(captions[7], "Приведённые уровни звуковой мощности источника ночью, Lw, дБ");
  EXPECT_EQ(sheet.MergeAreaOf(8, 1), (platform::TCellRange{8, 1, 8, 2}));
  EXPECT_EQ(sheet.Text(8, 3), "Sх = 4.0 м2");
  EXPECT_EQ(sheet.Text(8, 4), "Lw(удельн.) + 10Lg(Sx)");
  EXPECT_TRUE(sheet.Format(8, 1).Font.Bold);
  EXPECT_EQ(sheet.Text(8, 5), "—") << "an absent band reads so";
  EXPECT_EQ(sheet.Text(8, 6), FormatFloat("0.0", 80 + 10 * std::log10(4.0)));
  EXPECT_EQ(captions[8], "Расстояние между расчётной точкой и источником шума r, м");
}
