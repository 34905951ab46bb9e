// The method quantities of sky sectors, facade sectors and visible parts of a facade.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/CommonFunctions.h"
#include "daylight/KEOLib.h"
#include "daylight/KEOSector.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

constexpr double kDeg = std::numbers::pi / 180;

// A point seen from the origin at the plan angle `plan` from the outward normal -y (positive to
// the left, i.e. towards +x) and the elevation `elev`, `r` away in plan.
TXYZ Seen(double plan, double elev, double r = 100) {
  return MakeXYZ(r * std::sin(plan * kDeg), -r * std::cos(plan * kDeg), r * std::tan(elev * kDeg));
}

// The sky sector of plan angles -30..30 and elevations 10..40 seen from the origin.
TSector SkySector() {
  TSector s;
  s.BegPnt = MakeXYZ(0, 0, 0);
  s.EndPnt = Seen(0, 0);
  s.RightPnt = Seen(-30, 0);
  s.LeftPnt = Seen(30, 0);
  s.DownPnt = Seen(0, 10);
  s.UpPnt = Seen(0, 40);
  s.FullAng = 60;
  return s;
}

}  // namespace

TEST(KEOSector, SkySectorRaysAndGeometricFactor) {
  TSector s = SkySector();
  CalcSpaceSec(s);
  // n1 = 50 (cos 10° - cos 40°), n2 = (50/pi)(2 (pi/6) * 2 + 2 sin 60°), Egeom = n1 n2 / 100.
  EXPECT_NEAR(s.N1val, 10.9382, 5e-5);
  EXPECT_NEAR(s.N2val, 60.8998, 5e-5);
  EXPECT_NEAR(s.Egeom, 6.6613, 5e-5);
  EXPECT_NEAR(s.AngleHeight, 25, 1e-9);
  EXPECT_NEAR(s.QiVal, 0.7927875, 1e-9);

  // Without a view angle: no rays, but the sector's height and qi still.
  TSector closed = SkySector();
  closed.FullAng = 0;
  CalcSpaceSec(closed);
  EXPECT_EQ(closed.N1val, 0);
  EXPECT_EQ(closed.N2val, 0);
  EXPECT_EQ(closed.Egeom, 0);
  EXPECT_NEAR(closed.AngleHeight, 25, 1e-9);
  EXPECT_NEAR(closed.QiVal, 0.7927875, 1e-9);
}

namespace {

// A facade 20 m in front of a window of a room with its calculation point at the origin
// (1 m above the floor at z = -1), seen across the whole view; the facade from z 0 to Zmax.
struct FacadeCase : ::testing::Test {
  FacadeCase() {
    f.Body = building.body;
    f.BegPnt = MakeXYZ(0, 0, 0);
    f.EndPnt = Seen(0, 0);
    f.LeftPnt = MakeXYZ(5, -20, 0);
    f.RightPnt = MakeXYZ(-5, -20, 0);
    f.FrontLine = {f.LeftPnt, f.RightPnt};
    f.RightAng = 5;  // inside the view on both sides: no clipping at the jambs
    f.LeftAng = 20;
    f.ParentFullAng = 60;
    f.Zmin = 0;
    f.Zmax = 10;
    f.DownPnt = Seen(0, 0);
    f.UpPnt = Seen(0, 30);
    f.Lt = 3;
    f.dLst = 0.5;
    f.b0 = 1.5;
    f.Hwnd = 1.5;
    f.Hpod = 0.8;
    f.Hpola = -1;
    f.dP = 6;
    building.body->GlobalWallProps.KoefOtrFas = 0.4;
  }
  interiortest::BuildingWorld building{20, 10, 12};
  TSector f;
};

}  // namespace

TEST_F(FacadeCase, FacadeBelowTheUpperViewRayIsCutAtItsTop) {
  CalcPlane(f, MakeXYZ(0, 1, 0));
  EXPECT_FALSE(f.isDead);
  EXPECT_FALSE(f.Blend);
  EXPECT_NEAR(f.Azd, 10, 1e-9);
  EXPECT_NEAR(f.Lzd, 16.5, 1e-9);  // 20 m from the point, less lт and the wall
  EXPECT_NEAR(f.DownAng, 0, 1e-9);
  EXPECT_NEAR(f.UpPnt.z, 10, 1e-9);
  EXPECT_NEAR(f.UpAng, std::atan(10.0 / 20) / kDeg, 1e-9);
  EXPECT_NEAR(f.FullUpAng, f.UpAng, 1e-9);
  EXPECT_NEAR(f.N1val, RaysCountN1(0, f.UpAng), 1e-9);
  EXPECT_NEAR(f.N2val, RaysCountN2(SignedAngleAtVertex(f.BegPnt, f.LeftPnt, f.EndPnt),
                                   SignedAngleAtVertex(f.BegPnt, f.RightPnt, f.EndPnt)),
              1e-12);
  EXPECT_NEAR(f.Hp, 11, 1e-9);
  // Z1 = a (lт + d) / (L b0) = 10 * 3.5 / (20 * 1.5); Z2 = Hp (lт + d) / (L (Hwnd + Hpod)).
  EXPECT_NEAR(f.Zindex1, 35.0 / 30, 1e-9);
  EXPECT_NEAR(f.Zindex2, 11 * 3.5 / (20 * 2.3), 1e-9);
  EXPECT_NEAR(f.Kzd0Args[0], f.Zindex2, 1e-12);
  EXPECT_NEAR(f.Kzd0Args[1], f.Zindex1, 1e-12);
  EXPECT_EQ(f.Kzd0Args[2], 0.5);  // always 0.5, not the room's mean reflectance
  EXPECT_EQ(f.Kzd0Args[3], 0.4);
  EXPECT_NEAR(f.Kzd0Args[4], 0.5, 1e-12);
  EXPECT_NEAR(f.BfVal, GetBf(0.4, 16.5, 10, 11), 1e-12);
}

TEST_F(FacadeCase, FacadeAboveTheUpperViewRayKeepsTheHitAndBlends) {
  f.Zmax = 30;
  CalcPlane(f, MakeXYZ(0, 1, 0));
  EXPECT_FALSE(f.isDead);
  EXPECT_TRUE(f.Blend);
  EXPECT_NEAR(f.UpAng, 30, 1e-9);
  EXPECT_NEAR(f.FullUpAng, std::atan(30.0 / 20) / kDeg, 1e-9);
}

TEST_F(FacadeCase, FacadeOutsideTheLowerViewRayIsDead) {
  struct TCase {
    double Zmin, Zmax;
  };
  for (const TCase& c : {TCase{-5, -0.01}, TCase{0.01, 10}}) {
    SCOPED_TRACE(c.Zmin);
    TSector s = f;
    s.Zmin = c.Zmin;
    s.Zmax = c.Zmax;
    CalcPlane(s, MakeXYZ(0, 1, 0));
    EXPECT_TRUE(s.isDead);
    EXPECT_EQ(s.N1val, 0);
  }
}

TEST_F(FacadeCase, ZeroWidthWindowAndFacadeWithoutBody) {
  f.b0 = 0;
  CalcPlane(f, MakeXYZ(0, 1, 0));
  EXPECT_EQ(f.Zindex1, 0);

  TSector none = f;
  none.Body = nullptr;
  none.Azd = 7;
  CalcPlane(none, MakeXYZ(0, 1, 0));
  EXPECT_EQ(none.CLeftPnt, none.LeftPnt);
  EXPECT_EQ(none.CRightPnt, none.RightPnt);
  EXPECT_EQ(none.Azd, 7);  // nothing further is computed
}

TEST(KEOSector, SubSectorsSumTheFacadeParts) {
  TSector f = SkySector();
  TSubSector part;
  part.RightPnt = Seen(-30, 0);
  part.LeftPnt = Seen(30, 0);
  part.DownPnt = Seen(0, 10);
  part.UpPnt = Seen(0, 40);
  TSubSector sky = part;
  sky.isSpace = true;
  f.SubSectors = {part, sky};
  f.isDead = true;
  CalcSubSectors(f);
  EXPECT_FALSE(f.isDead);
  EXPECT_NEAR(f.SubSectors[0].Egeom, 6.6613, 5e-5);
  EXPECT_NEAR(f.Egeom, f.SubSectors[0].Egeom, 1e-12);  // the sky copy does not count

  f.SubSectors.clear();
  CalcSubSectors(f);
  EXPECT_TRUE(f.isDead);
}

TEST(KEOSector, GlazingTransmission) {
  TGapProps props;
  props.tau1 = 0.8;
  props.tau2 = 0.75;
  props.tau3 = props.tau4 = props.tau5 = 1;
  EXPECT_NEAR(props.tau(), 0.6, 1e-12);
  EXPECT_NEAR(props.tau0, 0.6, 1e-12);
}
