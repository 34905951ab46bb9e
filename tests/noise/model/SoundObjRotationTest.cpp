/*
 * Checks which dependent points follow when a noise source or a measuring point is turned or
 * shifted. Angles are in degrees, counter-clockwise seen from above, about a vertical axis through
 * the given point, so z stays. Positions turn about that point, while normals and directions turn
 * about the origin and keep their length.
 */
#include <gtest/gtest.h>

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"

namespace {

// The offset (1, 1) from the pivot becomes (-1, 1), which puts the source at (0, 1, 3). Direction
// turns only while UseDirection is set; the parent point and normal turn either way.
TEST(SoundObjRotation, PointSourceTurnsWithItsParentsAndDirection) {
  struct Case {
    const char* name;
    bool useDirection;
    TXYZ direction;
  };
  const Case cases[] = {{"with a main direction", true, {0, 1, 0}}, {"without", false, {1, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    TSoundObj sound(&world);
    sound.SetPointGeometry(MakeXYZ(2, 1, 3));
    sound.UseDirection = c.useDirection;
    sound.Direction = MakeXYZ(1, 0, 0);
    sound.ParentPoint = MakeXYZ(2, 0, 3);
    sound.ParentNormal = MakeXYZ(0, 1, 0);
    sound.RotateAroundPoint(90, MakeXYZ(1, 0, 0));
    EXPECT_POINT_NEAR(sound.PointGeometry()->pnt, MakeXYZ(0, 1, 3), 1e-12);
    EXPECT_POINT_NEAR(sound.Direction, c.direction, 1e-12);
    EXPECT_POINT_NEAR(sound.ParentPoint, MakeXYZ(1, 1, 3), 1e-12);
    EXPECT_POINT_NEAR(sound.ParentNormal, MakeXYZ(-1, 0, 0), 1e-12) << "normals turn about the origin";
  }
}

// The measuring point is never placed here, yet it must match ComplexPoint with zero tolerance:
// its coordinates are taken from the turned point, not turned separately.
TEST(SoundObjRotation, CompositeSourceTurnsItsMeasuringPoint) {
  TWorld world;
  TSoundObj sound(&world);
  sound.isComplexSound = true;
  sound.ComplexPoint = MakeXYZ(3, 0, 1);
  sound.ComplexMicrof = std::make_unique<TMicrofObj>(&world);
  sound.RotateAroundPoint(180, MakeXYZ(0, 0, 0));
  EXPECT_POINT_NEAR(sound.ComplexPoint, MakeXYZ(-3, 0, 1), 1e-12);
  EXPECT_POINT_NEAR(sound.ComplexMicrof->Coord, sound.ComplexPoint, 0);
}

TEST(SoundObjRotation, LineSourceTurnsItsPolyline) {
  TWorld world;
  TPolyLineBody line;
  line.AddVertex(MakeXYZ(1, 0, 0), 1);
  line.AddVertex(MakeXYZ(2, 0, 0), 1);
  TSoundObj sound(&world);
  sound.GeomTip = kSoundLine;
  sound.Geometry = &line;
  sound.RotateAroundPoint(90, MakeXYZ(0, 0, 0));
  EXPECT_POINT_NEAR(line.Verts.back()->pnt, MakeXYZ(0, 2, 0), 1e-12);
  EXPECT_NEAR(line.LineLength, 1, 1e-12) << "the polyline was updated";
}

// Both a parent body and KeepParentBody are needed for the facade point to follow; Coord moves in
// all three cases.
TEST(MicrofMoves, ShiftMovesTheFacadePointOnlyWhenKeptOnItsBody) {
  struct Case {
    const char* name;
    bool onBody;
    bool keep;
    TXYZ parentPoint;
  };
  const Case cases[] = {
      {"kept on its body", true, true, {1, 1, 0}},
      {"on a body, not kept", true, false, {0, 0, 0}},
      {"free", false, true, {0, 0, 0}},
  };
  TBody body(kBodyBuilding);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TMicrofObj microf(nullptr);
    microf.ParentBody = c.onBody ? &body : nullptr;
    microf.KeepParentBody = c.keep;
    microf.Shift(MakeXYZ(1, 1, 0));
    EXPECT_POINT_NEAR(microf.Coord, MakeXYZ(1, 1, 0), 0);
    EXPECT_POINT_NEAR(microf.ParentPoint, c.parentPoint, 0);
  }
}

// The facade point sits on the pivot and so stays put. The normal has the same x and y as the
// pivot, so turning it about that point would leave it unchanged; (0, 1, 0) proves the turn about
// the origin.
TEST(MicrofMoves, RotateTurnsThePointItsFacadePointAndNormal) {
  TMicrofObj microf(nullptr);
  microf.Coord = MakeXYZ(2, 0, 5);
  microf.ParentPoint = MakeXYZ(1, 0, 5);
  microf.ParentNormal = MakeXYZ(1, 0, 0);
  microf.RotateAroundPoint(90, MakeXYZ(1, 0, 0));
  EXPECT_POINT_NEAR(microf.Coord, MakeXYZ(1, 1, 5), 1e-12);
  EXPECT_POINT_NEAR(microf.ParentPoint, MakeXYZ(1, 0, 5), 1e-12);
  EXPECT_POINT_NEAR(microf.ParentNormal, MakeXYZ(0, 1, 0), 1e-12);
}

}  // namespace
