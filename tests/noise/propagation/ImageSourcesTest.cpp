// Image sources: the size criterion of formula (19), which reflections count, the image's levels,
// its re-reflections, and the protocol groups of the reflected sound.

#include "noise/propagation/ImageSources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PointPropagationTestSupport.h"
#include "noise/propagation/ProtocolTrace.h"
#include "platform/NumberFormat.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/WorldQueries.h"

namespace {

using proptest::ExpectBandsNear;

constexpr double kDegree = std::numbers::pi / 180;

TEST(ReflectionCriterion, IsFormula19WithTheAngleBetweenTheLegs) {
  // The reflection point at the origin, the leg back to the source along +x; the face's
  // orientation plays no part, only the angle between the two legs.
  const TXYZ RefPnt = MakeXYZ(0, 0, 0);
  const double h = 15 * std::sqrt(3.0);  // 30 m at 120° or 60° from +x: (∓15, h)
  const struct {
    const char* legs;
    TXYZ Src, Target;
    double R1, R2, lmin;
    double C;
  } cases[] = {
      // cos β = -0.5: 2 / (4 · -0.5)² · 10 · 30 / 40
      {"120 degrees", MakeXYZ(10, 0, 0), MakeXYZ(-15, h, 0), 10, 30, 4, 3.75},
      // cos β = 0.5: the sign of the cosine does not count
      {"60 degrees", MakeXYZ(10, 0, 0), MakeXYZ(15, h, 0), 10, 30, 4, 3.75},
      // the same legs turned out of the plan
      {"120 degrees in space", MakeXYZ(0, 0, 10), MakeXYZ(0, h, -15), 10, 30, 4, 3.75},
      // straight through and straight back: cos β = ±1
      {"180 degrees", MakeXYZ(20, 0, 0), MakeXYZ(-20, 0, 0), 20, 20, 5, 0.8},
      {"0 degrees", MakeXYZ(20, 0, 0), MakeXYZ(40, 0, 0), 20, 20, 5, 0.8},
      // cos² β = 0.5: 2 / 12.5 · 20 · 20 / 40
      {"135 degrees", MakeXYZ(20, 0, 0), MakeXYZ(-20, 20, 0), 20, 20, 5, 1.6},
      // legs at right angles: lmin cos β = 0, so C = 0
      {"90 degrees", MakeXYZ(10, 0, 0), MakeXYZ(0, 30, 0), 10, 30, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.legs);
    EXPECT_NEAR(ReflectionCriterion(c.Src, RefPnt, c.Target, c.R1, c.R2, c.lmin), c.C, 1e-9);
  }
  // 1 kHz at 340 m/s has 1/λ = 2.94: C = 3.75 drops the band, 0.8 keeps it.
  EXPECT_FALSE(ReflectsBand(3.75, 0.34));
  EXPECT_TRUE(ReflectsBand(0.8, 0.34));
}

TEST(ReflectionCriterion, DegenerateLegsReflectEveryBand) {
  const TXYZ RefPnt = MakeXYZ(1, 1, 1);
  // A leg of no length counts as cos β = 1.
  EXPECT_NEAR(ReflectionCriterion(RefPnt, RefPnt, MakeXYZ(5, 1, 1), 20, 20, 5), 0.8, 1e-12);
  EXPECT_NEAR(ReflectionCriterion(MakeXYZ(5, 1, 1), RefPnt, RefPnt, 20, 20, 5), 0.8, 1e-12);
  // No value where lmin cos β = 0 or R1 + R2 = 0: C = 0, every band reflected.
  const struct {
    TXYZ Src, Target;
    double R1, R2, lmin;
  } degenerate[] = {
      {MakeXYZ(11, 1, 1), MakeXYZ(1, 11, 1), 10, 10, 5},  // legs at right angles
      {MakeXYZ(11, 1, 1), MakeXYZ(-9, 1, 1), 10, 10, 0},  // a surface of no size
      {RefPnt, RefPnt, 0, 0, 5},                          // legs of no length at all
  };
  for (const auto& d : degenerate) {
    const double C = ReflectionCriterion(d.Src, RefPnt, d.Target, d.R1, d.R2, d.lmin);
    EXPECT_EQ(C, 0);
    EXPECT_TRUE(ReflectsBand(C, 0.0425));
  }
}

TEST(ReflectionCriterion, EqualityReflects) {
  for (double lambda : {0.0425, 1.36, 10.794}) {
    EXPECT_TRUE(ReflectsBand(1 / lambda, lambda));
    EXPECT_FALSE(ReflectsBand(std::nextafter(1 / lambda, 100.0), lambda));
  }
  EXPECT_TRUE(ReflectsBand(0, 1));
}

// A street: the source at (0, 0, 2) and the receiver at (40, 0, 2) between a long wall 10 m high
// to the north (face y = 10) and, when a test adds it, another to the south (face y = -10).
class ImageSources : public proptest::PointPropagationFixture {
 protected:
  ImageSources() {
    params().UseReflection = true;
    params().ReflectionDepth = 1;
    north = AddWall("north", -50, 10, 20);
  }

  TBody* AddWall(const std::string& name, double x0, double y0, double y1) {
    TBody* wall = tracetest::AddBuilding(world, MakeXYZ(x0, y0, 0), MakeXYZ(90, y1, 10));
    wall->Name = name;
    SetCoefficients(*wall, false, 0.8);
    return wall;
  }
  void AddSouthWall() { south = AddWall("south", -50, -20, -10); }

  static void SetCoefficients(TBody& body, bool octave, double r) {
    TSoundKoef& koef = body.GlobalWallProps.SoundProps.Reflection.Koef;
    koef.isOktav = octave;
    koef.EqVal = r;
    koef.OktavVals.fill(r);
  }

  // The face of `body` that holds the point.
  static TFace* FaceAt(TBody& body, const TXYZ& p) {
    for (const auto& face : body.Faces)
      if (std::fabs(DotVectors3D(SubtractXYZ(p, face->Centroid), face->Normal)) < 0.2 && face->Normal.y != 0)
        return face.get();
    return nullptr;
  }

  TDayNightVals Levels(bool rows = false) {
    TCalcContext context = Context(rows);
    return Propagate(*source, *mic, context);
  }
  // The same scene without reflections.
  TDayNightVals Direct() {
    params().UseReflection = false;
    const TDayNightVals direct = Levels();
    params().UseReflection = true;
    return direct;
  }

  std::vector<std::string> Captions() {
    std::vector<std::string> captions;
    for (int row = 1; row <= rowsWritten(); ++row) captions.push_back(cell(row, 1));
    return captions;
  }
  int CountRows(const std::string& prefix) {
    const std::vector<std::string> captions = Captions();
    return static_cast<int>(std::count_if(captions.begin(), captions.end(),
                                          [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
  }
  int RowOf(const std::string& caption) {
    const std::vector<std::string> captions = Captions();
    const auto it = std::find(captions.begin(), captions.end(), caption);
    return it == captions.end() ? 0 : static_cast<int>(it - captions.begin()) + 1;
  }

  // The reflections of the source towards the point, the source radiating into the full sphere.
  TReflectionResultArray FreeSourceReflections(TCalcContext& context) {
    context.State(*source).Teta = 4 * std::numbers::pi;
    return TWorldQueries(world).Reflect(MakeXYZ(0, 0, 2), mic->Coord, source->ZeroRadius);
  }

  TBody* north = nullptr;
  TBody* south = nullptr;
  TSoundObj* source = &AddSource(MakeXYZ(0, 0, 2));
  TMicrofObj* mic = &AddMicrof(MakeXYZ(40, 0, 2));
};

TEST_F(ImageSources, FirstOrderImageByFormulas20And19) {
  TCalcContext context = Context(false);
  const TReflectionResultArray found = FreeSourceReflections(context);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_NEAR(found[0].RefPnt.y, 9.9, 1e-9);
  const TDayNightVals image = ISOMirrorAirReduce(*source, found, *mic, "Q_мн.(1)", context);
  // Path R = 2 √(20² + 9.9²); hard ground with both ends 2 m up: Agr = -3 dB.
  const double R = 2 * std::hypot(20.0, 9.9);
  const double C = ReflectionCriterion(found[0].Src, found[0].RefPnt, mic->Coord, R / 2, R / 2, 10);
  for (int band = 0; band < kOktavCount; ++band) {
    const double expected = 100 + 10 * std::log10(0.8) - (20 * std::log10(R) + 11) -
                            context.Propagation().AtmAlfa[band] * R / 1000 + 3;
    const bool kept = ReflectsBand(C, context.Propagation().WaveLength[band]);
    EXPECT_NEAR(image.Day.Okt[band], kept ? expected : 0, 1e-9) << band;
  }
  // The legs meet at 127.3° (cos β = -0.606, C = 0.607): 125 Hz (1/λ = 0.37) is dropped and
  // 250 Hz (1/λ = 0.74) kept. The angle of incidence against the face (63.7°) would have
  // dropped 250 Hz as well.
  EXPECT_NEAR(C, 2 / std::pow(10 * (301.99 / 498.01), 2) * R / 4, 1e-3);
  EXPECT_EQ(image.Day.Okt[2], 0);
  EXPECT_GT(image.Day.Okt[3], 0);
  EXPECT_GT(image.Day.La, 0);
  EXPECT_GE(image.Day.MaxLa, image.Day.La);
}

TEST_F(ImageSources, OrderOfReflectionLimitsTheImages) {
  AddSouthWall();
  const TDayNightVals direct = Direct();
  const struct {
    int depth;
    int images;
    int reReflections;
    int thirdOrder;
  } cases[] = {{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 2, 2, 0}, {3, 2, 2, 2}};
  TDayNightVals previous = direct;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.depth);
    params().ReflectionDepth = static_cast<std::uint8_t>(c.depth);
    report().ForceNewSheet();
    report().CurRow = 0;
    const TDayNightVals levels = Levels(true);
    EXPECT_EQ(CountRows("Мнимый источник Q_мн.(") - CountRows("Мнимый источник Q_мн.(1)_") -
                  CountRows("Мнимый источник Q_мн.(2)_"),
              c.images);
    EXPECT_EQ(CountRows("Мнимый источник Q_мн.(1)_мн.(0),") + CountRows("Мнимый источник Q_мн.(2)_мн.(0),"),
              c.reReflections);
    EXPECT_EQ(CountRows("Мнимый источник Q_мн.(1)_мн.(0)_мн.(0),") + CountRows("Мнимый источник Q_мн.(2)_мн.(0)_мн.(0),"),
              c.thirdOrder);
    EXPECT_EQ(CountRows("Расчёт переотражённого звука"), c.reReflections + c.thirdOrder);
    if (c.depth == 0) {
      EXPECT_EQ(levels.Day.Okt, direct.Day.Okt);
    } else if (c.depth <= 2) {
      EXPECT_GT(levels.Day.Okt[5], previous.Day.Okt[5] + 0.1) << "each order adds";
    }
    if (c.depth == 3) {
      // Between two parallel walls the third order finds the wall the first came from; the
      // re-reflection of a re-reflection counts from 0 again.
      EXPECT_GE(levels.Day.Okt[5], previous.Day.Okt[5]);
    }
    previous = levels;
  }
}

TEST_F(ImageSources, FacesTooNearOrTheSurfacesOfSourceAndPointDoNotReflect) {
  const TDayNightVals direct = Direct();
  EXPECT_GT(Levels().Day.Okt[5], direct.Day.Okt[5] + 0.1) << "the wall reflects";

  mic->Coord = MakeXYZ(40, 9.85, 2);
  EXPECT_EQ(Levels().Day.Okt, Direct().Day.Okt) << "a receiver within NoReflectionRadius of the face";
  mic->Coord = MakeXYZ(40, 0, 2);

  source->SetPointGeometry(MakeXYZ(0, 9.75, 2));
  EXPECT_EQ(Levels().Day.Okt, Direct().Day.Okt) << "a source within NoReflectionRadius of the face";
  params().NoReflectionRadius = 0.1;
  EXPECT_GT(Levels().Day.Okt[5], Direct().Day.Okt[5]) << "beyond a smaller radius";
  params().NoReflectionRadius = 0.2;
  source->SetPointGeometry(MakeXYZ(0, 0, 2));

  // The point's own facade: excluded only when the point also calculates the room behind it.
  mic->ParentFace = FaceAt(*north, MakeXYZ(20, 10, 2));
  ASSERT_NE(mic->ParentFace, nullptr);
  mic->useBarier = false;
  EXPECT_GT(Levels().Day.Okt[5], direct.Day.Okt[5] + 0.1);
  mic->useBarier = true;
  EXPECT_EQ(Levels().Day.Okt, direct.Day.Okt);
  mic->ParentFace = nullptr;

  // The source's own surface: excluded when it keeps its body (or is a composite source).
  source->ParentFace = FaceAt(*north, MakeXYZ(20, 10, 2));
  source->KeepParentBody = false;
  EXPECT_GT(Levels().Day.Okt[5], direct.Day.Okt[5] + 0.1);
  source->KeepParentBody = true;
  EXPECT_EQ(Levels().Day.Okt, direct.Day.Okt);
  source->KeepParentBody = false;
  source->isComplexSound = true;
  EXPECT_EQ(Levels().Day.Okt, direct.Day.Okt);
}

TEST_F(ImageSources, ReflectionCoefficients) {
  const TDayNightVals direct = Direct();
  TSoundKoef& koef = north->GlobalWallProps.SoundProps.Reflection.Koef;

  // A single value of 0 at 31.5 Hz: the surface reflects nothing.
  koef.isOktav = false;
  koef.OktavVals[0] = 0;
  EXPECT_EQ(Levels().Day.Okt, direct.Day.Okt);

  // Per band: only the bands of 0 vanish.
  koef.isOktav = true;
  koef.OktavVals.fill(0.8);
  koef.OktavVals[5] = 0;
  const TDayNightVals levels = Levels();
  EXPECT_EQ(levels.Day.Okt[5], direct.Day.Okt[5]);
  EXPECT_GT(levels.Day.Okt[6], direct.Day.Okt[6] + 0.1);

  // A facade wall's own record would take precedence; a body without walls uses its record.
  koef.OktavVals.fill(1);
  const TDayNightVals full = Levels();
  EXPECT_GT(full.Day.Okt[6], levels.Day.Okt[6]);
}

TEST_F(ImageSources, SecondOrderMultipliesTheCoefficients) {
  AddSouthWall();
  SetCoefficients(*south, false, 0.5);
  params().ReflectionDepth = 2;
  TCalcContext context = Context(true);
  Propagate(*source, *mic, context);
  const int image = RowOf("Мнимый источник Q_мн.(1)_мн.(0), образованный отражением от поверхности препятствия south");
  ASSERT_GT(image, 0);
  EXPECT_EQ(cell(image + 2, 1), "Коэффициент отражения поверхности r");
  EXPECT_EQ(cell(image + 2, 5), "0.4") << "0.5 of the south wall times 0.8 of the north wall";
  EXPECT_EQ(sheet().CharacterFont(image + 2, 1, 35).Name, "Symbol");
}

TEST_F(ImageSources, ReliefReflectsByItsGroundFactor) {
  // A bank rising to the north at 45° from y = 10; source and receiver high above the ground.
  TBody* relief = tracetest::AddReliefBlock(world, -50, -50, 90, 50, 28, 20, -10,
                                            [](double, double y) { return y > 10 ? y - 10 : 0.0; });
  for (const auto& face : relief->Faces) face->Gval = 0.3;
  north->Visible = false;
  params().UseReliefReflection = true;
  params().UseReliefG = true;
  source->SetPointGeometry(MakeXYZ(0, 0, 15));
  source->HeightToGround = 15;
  mic->Coord = MakeXYZ(40, 0, 15);
  mic->HeightToGround = 15;
  TCalcContext context = Context(true);
  Propagate(*source, *mic, context);
  const int r = RowOf("Коэффициент отражения поверхности r");
  ASSERT_GT(r, 0);
  EXPECT_EQ(bands(r), std::vector<std::string>(9, "0.7"));
}

TEST_F(ImageSources, ObstacleOnTheLastLeg) {
  // A box between the reflection point (20, 9.9) and the receiver, clear of the direct path.
  tracetest::AddBuilding(world, MakeXYZ(29, 4, 0), MakeXYZ(31, 6, 5));
  const TDayNightVals direct = Direct();
  params().UseDiffractionOnReflections = false;
  TCalcContext context = Context(true);
  const TDayNightVals levels = Propagate(*source, *mic, context);
  EXPECT_EQ(levels.Day.Okt, direct.Day.Okt) << "the image adds nothing";
  const int message = RowOf("Трасса мнимого источника экранирована. Не принят к расчёту.");
  ASSERT_GT(message, 0);
  EXPECT_EQ(sheet().Format(message, 1).Font.ColorIndex, 3);
  EXPECT_EQ(cell(message - 1, 1), "Учет затухания звука в атмосфере Aatm, дБ");
  EXPECT_EQ(cell(message + 1, 1), "Уровни звукового давления от источника Q в расчётной точке днём, дБ")
      << "nothing else of the image";

  // With diffraction on reflections the leg goes round the box.
  params().UseDiffractionOnReflections = true;
  const TDayNightVals diffracted = Levels();
  EXPECT_GT(diffracted.Day.Okt[5], direct.Day.Okt[5]);
}

TEST_F(ImageSources, BackgroundDropsQuietImages) {
  const TDayNightVals direct = Direct();
  // The image alone is about 59 dBA: below a background of 70 by day and by night it is dropped
  // before any of its rows.
  mic->TerrFon.Day.La = 70;
  mic->TerrFon.Night.La = 70;
  params().UseFon = true;
  TCalcContext context = Context(true);
  const TDayNightVals levels = Propagate(*source, *mic, context);
  EXPECT_EQ(levels.Day.Okt, direct.Day.Okt);
  EXPECT_EQ(CountRows("Мнимый источник"), 0);
  // A background by day only keeps it.
  mic->TerrFon.Night.La = 0;
  EXPECT_GT(Levels().Day.Okt[5], direct.Day.Okt[5]);
}

TEST_F(ImageSources, FonBelowAnImageWithFurtherOrdersDropsIt) {
  AddSouthWall();
  params().ReflectionDepth = 2;
  params().UseFon = true;
  params().Fon = 80;
  params().UseReflection = false;
  const TDayNightVals direct = Levels();
  params().UseReflection = true;
  TCalcContext context = Context(true);
  const TDayNightVals levels = Propagate(*source, *mic, context);
  EXPECT_EQ(levels.Day.Okt, direct.Day.Okt) << "both images are dropped after their rows";
  EXPECT_EQ(CountRows("Мнимый источник Q_мн.(1), "), 1);
  EXPECT_EQ(CountRows("Расчёт переотражённого звука"), 0);
}

TEST_F(ImageSources, ReReflectionSumRowsOnlyForTwoOrMore) {
  AddSouthWall();
  params().ReflectionDepth = 2;
  {
    TCalcContext context = Context(true);
    Propagate(*source, *mic, context);
    EXPECT_EQ(CountRows("Суммарные уровни звукового давления от мнимых источников в расчётной точке днём"), 1)
        << "group E only: each image has one re-reflection";
  }
  // A block across the street's end gives the first image a second surface to re-reflect on.
  TBody* end = tracetest::AddBuilding(world, MakeXYZ(60, -9, 0), MakeXYZ(70, 9, 10));
  end->Name = "end";
  SetCoefficients(*end, false, 0.8);
  report().ForceNewSheet();
  report().CurRow = 0;
  TCalcContext context = Context(true);
  Propagate(*source, *mic, context);
  const int sum = RowOf("Суммарные уровни звукового давления от мнимых источников в расчётной точке днём, дБ");
  ASSERT_GT(sum, 0);
  EXPECT_EQ(cell(sum, 4), "Эн.сумма(Li_мним.)") << "rows 17 and 18 of an image come first";
  EXPECT_EQ(cell(sum + 1, 1), "Суммарные уровни звукового давления от мнимых источников в расчётной точке ночью, дБ");
  EXPECT_GT(CountRows("Мнимый источник Q_мн.(1)_мн.(1),"), 0) << "re-reflections count from 0";
}

// Groups C, D, E and F of the point protocol.
TEST_F(ImageSources, ProtocolOfTheReflectedSound) {
  const std::string directDay = "Уровни звукового давления прямого звука от источника Q в расчётной точке днём, дБ";
  const std::string sumDay = "Суммарные уровни звукового давления от мнимых источников в расчётной точке днём, дБ";
  const std::string finalDay = "Уровни звукового давления от источника Q в расчётной точке днём, дБ";
  const std::string shortImage = "Уровни звукового давления от мнимого источника Q_мн.(1) в расчётной точке днём, дБ";
  const struct {
    const char* what;
    bool twoWalls;
    bool shortReflections;
    bool pulse;
    int direct, title, sum, images, shortRows;
    const char* citation;
  } cases[] = {
      {"one reflection", false, false, false, 1, 1, 0, 1, 1, "ф-ла (19)[1]"},
      {"impulsive", false, false, true, 1, 1, 0, 1, 1, "ф-ла (19)[1]"},
      {"two reflections", true, false, false, 1, 1, 1, 2, 1, "ф-ла (19)[1]"},
      {"short images", true, true, false, 1, 1, 1, 0, 1, "ф-ла (19)[1]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.twoWalls && south == nullptr) AddSouthWall();
    mic->ShortReflections = c.shortReflections;
    mic->TimeTip = 1;
    source->InitialData.isPulse = c.pulse;
    source->InitialData.MaxSpectr.Day.Okt.fill(c.pulse ? 105 : 0);
    report().ForceNewSheet();
    report().CurRow = 0;
    TCalcContext context = Context(true);
    const TDayNightVals levels = Propagate(*source, *mic, context);
    EXPECT_EQ(CountRows(directDay), c.direct);
    EXPECT_EQ(CountRows("Расчёт отражённого звука"), c.title);
    EXPECT_EQ(CountRows(sumDay), c.sum);
    EXPECT_EQ(CountRows("Мнимый источник Q_мн.("), c.images);
    EXPECT_EQ(CountRows(shortImage), c.shortRows);
    EXPECT_EQ(CountRows("* уровни звукового давления для определения максимального прямого звука"), c.pulse ? 1 : 0);
    const int direct = RowOf(directDay);
    EXPECT_TRUE(sheet().Format(direct, 1).Font.Bold);
    EXPECT_EQ(cell(direct, 4), "ф-ла(3)[10]");
    EXPECT_TRUE(sheet().Format(RowOf("Расчёт отражённого звука"), 1).Font.Bold);
    if (c.pulse) {
      const int max = direct + 1;
      EXPECT_FALSE(sheet().Format(max, 1).Font.Bold);
      EXPECT_EQ(cell(max, 15), "");
    }
    if (c.sum > 0) {
      const int sum = RowOf(sumDay);
      EXPECT_EQ(cell(sum, 4), "ф-ла (19) [1]");
      EXPECT_NE(cell(sum, 14), "0.0") << "the A-level of the summed bands";
    }
    if (c.shortReflections) {
      EXPECT_EQ(CountRows("Критерий наличия отражения"), 0);
      EXPECT_EQ(cell(RowOf(shortImage), 4), "ф-ла(3)[10]");
      EXPECT_TRUE(context.ProtocolDetail()) << "the detail rows come back after the images";
    }
    const int final = RowOf(finalDay);
    ASSERT_EQ(final, rowsWritten());
    EXPECT_EQ(cell(final, 4), c.citation);
    EXPECT_EQ(cell(final, 14), FormatFloat("0.0", levels.Day.La));
  }
}

TEST_F(ImageSources, NoAcceptedReflectionCitesTheDirectSoundOnly) {
  north->Visible = false;
  TCalcContext context = Context(true);
  Propagate(*source, *mic, context);
  EXPECT_EQ(CountRows("Уровни звукового давления прямого звука"), 0);
  EXPECT_EQ(cell(rowsWritten(), 4), "ф-ла(3)[10]");
}

TEST_F(ImageSources, ImageRowsOfTheReflection) {
  mic->TimeTip = 1;
  TCalcContext context = Context(true);
  Propagate(*source, *mic, context);
  const int title = RowOf("Мнимый источник Q_мн.(1), образованный отражением от поверхности препятствия north");
  ASSERT_GT(title, 0);
  EXPECT_TRUE(merged(title, 1, title, 15));
  EXPECT_EQ(cell(title + 1, 1), "Координаты точки отражения (x,y,z), м");
  EXPECT_EQ(cell(title + 1, 3), "(20.0,9.9,2.0)");
  EXPECT_EQ(cell(title + 1, 4),
            "Дистанция между  ИШ и ИШм: R(ИШ-ИШм) = 22.3м  Дистанция между ИШм и РТ:  R(ИШм-РТ) = 22.3м");
  EXPECT_TRUE(merged(title + 1, 4, title + 1, 15));
  EXPECT_EQ(cell(title + 4, 1), "Показатель направленности источника Di, дБ");
  EXPECT_EQ(cell(title + 5, 1), "Поправка на направленность источника Dir, дБ");
  EXPECT_EQ(cell(title + 5, 3), "Dir");
  EXPECT_EQ(cell(title + 6, 1), "Уровни звуковой мощности мнимого источника днём, дБ");
  EXPECT_EQ(cell(title + 6, 4), "ф-ла (20)[10]");
  EXPECT_EQ(cell(title + 6, 5), "99.0") << "100 dB with r = 0.8";
  EXPECT_EQ(cell(title + 7, 3), "расстояние = 44.63 м");
  EXPECT_EQ(cell(title + 8, 3), "Ta=20,°C  Pa=101.33,кПа  hотн.=70%");
  const int criterion = RowOf("Критерий наличия отражения в октавной полосе");
  EXPECT_EQ(cell(criterion, 3), "lmin = 10 м");
  EXPECT_EQ(cell(criterion, 4), "ф-ла (19)[10]");
  EXPECT_EQ(bands(criterion), (std::vector<std::string>{"нет", "нет", "нет", "да", "да", "да", "да", "да", "да"}));
  const int result = RowOf("Уровни звукового давления от мнимого источника Q_мн.(1) в расчётной точке днём, дБ");
  EXPECT_EQ(cell(result, 5), "—") << "no reflection at 31.5 Hz: no level";
  EXPECT_EQ(cell(result + 1, 1), "") << "a separator";
  EXPECT_EQ(sheet().RowHeight(result + 1), 15);
}

// The image's rows show its way's record and the terms given, not the world: a face of a body the
// world does not hold, a reflection point and legs that no tracing would give.
TEST_F(ImageSources, ImageRowsShowTheWaysRecordAndItsTerms) {
  TImageWay way;
  TOktavArray r{};
  r.fill(0.6);
  way.Faces.push_back(TReflectingFace{"фасад", MakeXYZ(1.25, 2.5, 3), r, false});
  way.R1 = 12.3;
  way.R2 = 45.6;
  way.Path.Distance = 57.9;
  way.Path.Teta = kFourPi;
  way.lmin = 4.5;
  TImageTerms terms;
  terms.Loss.r = {0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.6, 0.4};
  terms.Loss.Adiv = 46.25;
  TSizeCriterion criterion;
  criterion.Kept = {false, false, true, true, true, true, true, true, true};
  TCalcContext context = Context(false);
  TImageProtocol rows(report(), *source, *mic, "Q_мн.(7)");
  rows.WriteImage(way, terms, context.Propagation());
  rows.WriteCriterion(way, criterion);
  const int title =
      RowOf("Мнимый источник Q_мн.(7), образованный отражением от поверхности препятствия фасад");
  ASSERT_GT(title, 0);
  EXPECT_EQ(cell(title + 1, 3), "(1.3,2.5,3.0)");
  EXPECT_EQ(cell(title + 1, 4),
            "Дистанция между  ИШ и ИШм: R(ИШ-ИШм) = 12.3м  Дистанция между ИШм и РТ:  R(ИШм-РТ) = 45.6м");
  EXPECT_EQ(bands(title + 2).back(), "0.4") << "the chain's coefficient from the terms";
  EXPECT_EQ(cell(RowOf("Затухание из-за геометрической дивергенции, Adiv, дБ"), 3), "расстояние = 57.90 м");
  const int row = RowOf("Критерий наличия отражения в октавной полосе");
  EXPECT_EQ(cell(row, 3), "lmin = 4.5 м");
  EXPECT_EQ(bands(row), (std::vector<std::string>{"нет", "нет", "да", "да", "да", "да", "да", "да", "да"}));
}

// The ground under the image's whole unfolded way is part of the image's record, and the ground
// rows written for it show that record and the terms computed from it alone.
TEST_F(ImageSources, TheImagesGroundIsInItsRecordAndItsRowsShowIt) {
  TCalcContext context = Context(true);
  const TReflectionResultArray found = FreeSourceReflections(context);
  ASSERT_EQ(found.size(), 1u);
  TProtocolTrace trace;
  context.SetOpenTrace(&trace);
  ISOMirrorAirReduce(*source, found, *mic, "Q_мн.(1)", context);
  context.SetOpenTrace(nullptr);
  EXPECT_EQ(rowsWritten(), 0);
  ASSERT_EQ(trace.Entries().size(), 1u);
  const auto* image = std::get_if<TImageWayRows>(&trace.Entries().front());
  ASSERT_NE(image, nullptr);
  ASSERT_TRUE(image->Way.Path.Ground.has_value());
  const TGroundRegions& recorded = *image->Way.Path.Ground;
  // Unfolded over the reflection point at (20, 9.9): twice the plan length of one leg.
  EXPECT_NEAR(recorded.dp, 2 * std::hypot(20.0, 9.9), 1e-9);
  ASSERT_TRUE(image->Terms.LastLeg.Ground.has_value());
  EXPECT_EQ(image->Terms.LastLeg.Ground->Agr, GroundTermsOf(recorded).Agr);
  WriteTraceRows(report(), trace.Entries(), context.Propagation());
  const int ground = RowOf("Снижение поверхностью земли в средней зоне, Am дБ");
  ASSERT_GT(ground, 0);
  EXPECT_EQ(cell(ground, 3), "Gm = " + FormatFloat("0.#", recorded.Gm));
}

// The screens on the image's last leg are part of its record: the screening rows written for the
// leg show the paths computed from them; an image with a free last leg records none.
class ImageLastLeg : public ImageSources {
 protected:
  ImageLastLeg() {
    params().UseDiffractionOnReflections = true;
    params().UseGOST56234 = false;
  }

  // The trace of the first-order image, and in it the image's way and terms.
  void Record() {
    TCalcContext context = Context(true);
    const TReflectionResultArray found = FreeSourceReflections(context);
    ASSERT_EQ(found.size(), 1u);
    context.SetOpenTrace(&trace);
    ISOMirrorAirReduce(*source, found, *mic, "Q_мн.(1)", context);
    context.SetOpenTrace(nullptr);
    ASSERT_EQ(trace.Entries().size(), 1u);
    image = std::get_if<TImageWayRows>(&trace.Entries().front());
    ASSERT_NE(image, nullptr);
    way = &image->Way;
  }

  TProtocolTrace trace;
  const TImageWayRows* image = nullptr;
  const TImageWay* way = nullptr;
};

TEST_F(ImageLastLeg, AFreeLegRecordsNoScreens) {
  Record();
  ASSERT_NE(way, nullptr);
  EXPECT_EQ(way->LastLeg, TObstacles::Free);
  EXPECT_TRUE(way->LastLegScreens.Paths.empty());
  EXPECT_FALSE(image->Terms.LastLeg.Screens.has_value());
}

TEST_F(ImageLastLeg, TheScreensOfTheLegAreInTheImagesRecord) {
  // A box between the reflection point (20, 9.9) and the receiver, clear of the direct path.
  tracetest::AddBuilding(world, MakeXYZ(29, 4, 0), MakeXYZ(31, 6, 5));
  Record();
  ASSERT_NE(way, nullptr);
  EXPECT_EQ(way->LastLeg, TObstacles::Screened);
  const TScreens& recorded = way->LastLegScreens;
  ASSERT_GT(recorded.Paths.size(), 0u);
  ASSERT_TRUE(image->Terms.LastLeg.Screens.has_value());
  const TScreeningOutcome& computed = *image->Terms.LastLeg.Screens;
  const TScreeningOutcome fromRecord = ScreeningOf(recorded, params().Use2025, Context(false).Propagation());
  ASSERT_EQ(recorded.Paths.size(), computed.Paths.size());
  for (std::size_t i = 0; i < recorded.Paths.size(); ++i) {
    const TScreeningPath& path = recorded.Paths.begin()[i];
    EXPECT_GT(path.z, 0) << "the box screens the leg";
    EXPECT_EQ(path.z, computed.Paths.begin()[i].z);
    EXPECT_EQ(fromRecord.Paths.begin()[i].Dz, computed.Paths.begin()[i].Dz);
  }
  EXPECT_EQ(fromRecord.Total, computed.Total);
  EXPECT_FALSE(image->Terms.LastLeg.Barrier.has_value());
}

TEST_F(ImageLastLeg, TheBarrierVariantsScreensAreInTheImagesRecord) {
  params().UseGOST56234 = true;
  tracetest::AddBuilding(world, MakeXYZ(29, 4, 0), MakeXYZ(31, 6, 5));
  Record();
  ASSERT_NE(way, nullptr);
  ASSERT_TRUE(image->Terms.LastLeg.Barrier.has_value());
  EXPECT_FALSE(image->Terms.LastLeg.Screens.has_value());
  const TScreens& recorded = way->LastLegScreens;
  const TBarrierOutcome& computed = *image->Terms.LastLeg.Barrier;
  ASSERT_GT(recorded.Paths.size(), 0u);
  ASSERT_EQ(recorded.Paths.size(), computed.Paths.size());
  ASSERT_TRUE(image->Terms.LastLeg.Ground.has_value());
  const TBarrierOutcome fromRecord = BarrierOf(recorded, params().Use2025, params().UseStrictGOST56234,
                                               image->Terms.LastLeg.Ground->Agr, Context(false).Propagation());
  for (std::size_t i = 0; i < recorded.Paths.size(); ++i) {
    EXPECT_EQ(recorded.Paths.begin()[i].z, computed.Paths.begin()[i].Path.z);
    EXPECT_EQ(fromRecord.Paths.begin()[i].Abar, computed.Paths.begin()[i].Abar);
  }
}

}  // namespace
