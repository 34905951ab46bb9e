#include <gtest/gtest.h>

#include <memory>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

const TXYZ kShift = MakeXYZ(1, 2, 3);

TPolyLineBody* AddLine(TWorld& world) {
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* line = world.WPolyLineBodyes.back().get();
  line->AddVertex(MakeXYZ(0, 0, 0), 1);
  line->AddVertex(MakeXYZ(4, 0, 0), 1);
  return line;
}

TPolygonBody* AddArea(TWorld& world) {
  world.WPolygonBodyes.push_back(std::make_unique<TPolygonBody>());
  TPolygonBody* area = world.WPolygonBodyes.back().get();
  TMyVertex* a = area->AddVertex(MakeXYZ(0, 0, 0), 1);
  TMyVertex* b = area->AddVertex(MakeXYZ(4, 0, 0), 1);
  TMyVertex* c = area->AddVertex(MakeXYZ(0, 4, 0), 1);
  area->AddFace(a, b, c, kFaceTop);
  return area;
}

TEST(SoundObj, ANewSourceBelongsToItsWorldsCommander) {
  TWorld world;
  TSoundObj sound(&world);
  EXPECT_EQ(sound.Name, "none");
  EXPECT_EQ(sound.GeomTip, kSoundPoint);
  EXPECT_EQ(sound.Commander, world.SoundCommander.get());
  EXPECT_EQ(sound.InitialData.Owner, &sound);
  EXPECT_EQ(sound.Geometry, nullptr);
  EXPECT_EQ(sound.PointGeometry(), nullptr);
}

TEST(SoundObj, ShiftSoundMovesTheGeometryThatFollowsTheSource) {
  TWorld world;
  TBody body(kBodyBuilding);
  const struct {
    const char* name;
    std::uint8_t geomTip;
    bool hasParentBody;
    bool keepParentBody;
    bool complex;
    bool geometryMoves;
  } cases[] = {
      {"free line", kSoundLine, false, false, false, true},
      {"line resting on a body", kSoundLine, true, false, false, false},
      {"line following its body", kSoundLine, true, true, false, true},
      {"free area", kSoundArea, false, false, false, true},
      {"area resting on a body", kSoundArea, true, false, false, false},
      {"composite area on a body", kSoundArea, true, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj sound(&world);
    sound.GeomTip = c.geomTip;
    sound.Geometry = c.geomTip == kSoundLine ? static_cast<TWorldBasis*>(AddLine(world)) : AddArea(world);
    sound.ParentBody = c.hasParentBody ? &body : nullptr;
    sound.KeepParentBody = c.keepParentBody;
    sound.isComplexSound = c.complex;
    EXPECT_EQ(sound.ShiftMovesGeometry(), c.geometryMoves);
    sound.ShiftSound(kShift, true);
    EXPECT_EQ(sound.ParentPoint, kShift);
    const TXYZ first =
        c.geomTip == kSoundLine ? sound.LineGeometry()->Verts[0]->pnt : sound.AreaGeometry()->Verts[0]->pnt;
    EXPECT_EQ(first, c.geometryMoves ? kShift : MakeXYZ(0, 0, 0));
  }
}

TEST(SoundObj, CompositeSourcesMoveOnlyWithTheirRooms) {
  TWorld world;
  TSoundObj composite(&world);
  composite.SetPointGeometry(MakeXYZ(5, 5, 5));
  composite.isComplexSound = true;
  composite.ComplexPoint = MakeXYZ(1, 1, 1);
  composite.ComplexMicrof = std::make_unique<TMicrofObj>(&world);
  composite.ShiftSound(kShift, false);
  EXPECT_EQ(composite.PointGeometry()->pnt, MakeXYZ(5, 5, 5)) << "alone it stays";
  composite.ShiftSound(kShift, true);
  EXPECT_EQ(composite.PointGeometry()->pnt, MakeXYZ(6, 7, 8));
  EXPECT_EQ(composite.ComplexPoint, MakeXYZ(2, 3, 4));
  EXPECT_EQ(composite.ComplexMicrof->Coord, MakeXYZ(2, 3, 4));

  TSoundObj channel(&world);
  channel.SetPointGeometry(MakeXYZ(0, 0, 0));
  channel.isComplexSound = true;
  channel.isSoundChannel = true;
  channel.ShiftSound(kShift, false);
  EXPECT_EQ(channel.PointGeometry()->pnt, kShift) << "a sound channel's vertex moves alone";
  EXPECT_EQ(channel.ParentPoint, MakeXYZ(0, 0, 0));
  EXPECT_EQ(channel.ComplexPoint, MakeXYZ(0, 0, 0));
}

}  // namespace
