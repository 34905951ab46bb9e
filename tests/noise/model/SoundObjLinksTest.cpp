// A source's geometry from its text, its height, and keeping it attached to its body or route.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// A point needs three fields split by colons and a closing semicolon; a missing field or semicolon
// makes no geometry. Comma and point both mark decimals, so "1.000" reads as 1 and not as a
// thousand.
TEST(RestoreGeometry, PointTexts) {
  struct Case {
    std::string text;
    bool made;
    TXYZ at;
  };
  const Case cases[] = {
      {"12.5:7:0;", true, MakeXYZ(12.5, 7, 0)},
      {"12,5:7:0;", true, MakeXYZ(12.5, 7, 0)},
      {"1.000:2.000:3.000;", true, MakeXYZ(1, 2, 3)},
      {"12.5:7;", false, {}},
      {"12.5:7:0", false, {}},
  };
  for (const Case& c : cases) {
    TWorld world;
    TSoundObj snd(&world);
    // An earlier point is set on purpose: a text that cannot be read must clear it, not leave it
    // in place.
    snd.SetPointGeometry(MakeXYZ(-1, -1, -1));
    snd.RestoreGeometry(c.text);
    if (!c.made) {
      EXPECT_EQ(snd.Geometry, nullptr) << c.text;
      continue;
    }
    ASSERT_NE(snd.PointGeometry(), nullptr) << c.text;
    EXPECT_POINT_NEAR(snd.PointGeometry()->pnt, c.at, 1e-12);
  }
}

TEST(RestoreGeometry, LineAndAreaByTheirPositionInTheWorld) {
  TWorld world;
  TPolyLineBody* line = world.AddPolyLineBody({MakeXYZ(0, 0, 0), MakeXYZ(5, 0, 0)}, 4, nullptr);
  TPolyLineBody* second = world.AddPolyLineBody({MakeXYZ(0, 5, 0), MakeXYZ(5, 5, 0)}, 4, nullptr);
  ASSERT_NE(line, nullptr);
  TSoundObj snd(&world);
  snd.GeomTip = kSoundLine;
  // The text is a zero-based index into the world's polylines, so "1" is the second line. An index
  // past the end, such as "7", leaves no geometry.
  snd.RestoreGeometry("1");
  EXPECT_EQ(snd.LineGeometry(), second);
  snd.RestoreGeometry("7");
  EXPECT_EQ(snd.Geometry, nullptr);
  TPolygonBody* area = world.AddPolygonBody({MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0)},
                                            kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  // GeomTip picks the list that the index refers to: "0" now means the first polygon, although
  // polylines exist too.
  snd.GeomTip = kSoundArea;
  snd.RestoreGeometry("0");
  EXPECT_EQ(snd.AreaGeometry(), area);
}

TEST(RestoreGeometry, AnEmptyTextOfAnOlderProject) {
  TWorld world;
  TSoundObj point(&world);
  // With no text to read, the point is taken from PointCoord, and the source is made visible
  // again.
  point.PointCoord = MakeXYZ(3, 4, 5);
  point.Visible = false;
  point.InitialData.SoundTip = 1;
  point.RestoreGeometry("");
  ASSERT_NE(point.PointGeometry(), nullptr);
  EXPECT_EQ(point.PointGeometry()->pnt, MakeXYZ(3, 4, 5));
  EXPECT_TRUE(point.Visible);

  auto flow = std::make_unique<TSoundObj>(&world);
  flow->InitialData.SoundTip = kSoundTipTransport;
  // A traffic source rebuilds its route from this axis line, together with a road body that
  // becomes its parent.
  flow->InitialData.Road.AxisLine = {MakeXYZ(0, 0, 0), MakeXYZ(20, 0, 0), MakeXYZ(20, 20, 0)};
  flow->InitialData.Road.RoadWidth = 6;
  flow->RestoreGeometry("");
  TPolyLineBody* route = flow->LineGeometry();
  ASSERT_NE(route, nullptr);
  // The world owns the new route and holds it last in its list; the source only refers to it.
  EXPECT_EQ(world.WPolyLineBodyes.back().get(), route);
  ASSERT_NE(route->ParentBody, nullptr);
  TBody* road = route->ParentBody;
  EXPECT_EQ(road->BodyTip, kBodyRoad);
  EXPECT_TRUE(road->Visible);
  EXPECT_EQ(flow->ParentBody, road);
  EXPECT_TRUE(flow->KeepParentBody);
  // The link runs both ways: the source names the road as its parent, and the road lists the
  // source.
  EXPECT_NE(std::find(road->LinkedSounds.begin(), road->LinkedSounds.end(), flow.get()),
            road->LinkedSounds.end());
  EXPECT_DOUBLE_EQ(route->Gabarit, 6);
  // Three axis points make two stretches, each drawn as two triangles.
  EXPECT_EQ(route->TriagnsForDraw.size(), 4U);

  // The route follows its lateral shift across the road's cross edges.
  flow->InitialData.Road.ShiftFromAxisLine = 1;
  flow->ShiftRoad();
  // Each route vertex keeps the road's cross edge it lies on. The distance from that edge's middle
  // must equal the shift, 1.
  for (const TMyVertex* v : route->Verts) {
    ASSERT_NE(v->PLEdge, nullptr);
    const TXYZ mid = MakeXYZ((v->PLEdge->v1->pnt.x + v->PLEdge->v2->pnt.x) / 2,
                             (v->PLEdge->v1->pnt.y + v->PLEdge->v2->pnt.y) / 2,
                             (v->PLEdge->v1->pnt.z + v->PLEdge->v2->pnt.z) / 2);
    EXPECT_NEAR(Distance3D(v->pnt, mid), 1, 1e-9);
  }
  EXPECT_NEAR(route->Verts[0]->pnt.y, -1, 1e-9) << "towards the cross edge's second end, the right side";

  // Both ends of the link have to go, or the road would keep a pointer to a source that no longer
  // belongs to it.
  flow->UnLink();
  EXPECT_FALSE(flow->KeepParentBody);
  EXPECT_EQ(flow->ParentBody, nullptr);
  EXPECT_TRUE(road->LinkedSounds.empty());
  // Ownership passes to the commander here, so flow must not be used afterwards.
  world.SoundCommander->AddSoundToList(std::move(flow));
}

TEST(OnChangeParentDeltaShift, APointSourceStandsOffItsBody) {
  TWorld world;
  TBody* building = bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 9);
  TSoundObj* snd = bodytest::AttachSound(world, *building, MakeXYZ(4, -2, 3), true);
  snd->ParentNormal = MakeXYZ(0, -1, 0);
  // Below the smallest distance allowed: the value is raised to 0.1, and this call leaves the
  // source where it stands.
  snd->ParentDeltaShift = 0.05;
  snd->OnChangeParentDeltaShift();
  EXPECT_DOUBLE_EQ(snd->ParentDeltaShift, 0.1);
  EXPECT_POINT_NEAR(snd->PointGeometry()->pnt, MakeXYZ(4, -2, 3), 0) << "not moved";
  // The wall is at y = 0 and faces -y, so 1.5 puts the source at y = -1.5.
  snd->ParentDeltaShift = 1.5;
  snd->OnChangeParentDeltaShift();
  EXPECT_POINT_NEAR(snd->PointGeometry()->pnt, MakeXYZ(4, -1.5, 3), 1e-9);
  snd->KeepParentBody = false;
  snd->ParentDeltaShift = 3;
  snd->OnChangeParentDeltaShift();
  EXPECT_POINT_NEAR(snd->PointGeometry()->pnt, MakeXYZ(4, -1.5, 3), 1e-9) << "a loose source stays";
}

TEST(Get_HeightToGround, DownToTheFirstFaceOrItsOwnHeight) {
  TWorld world;
  bodytest::AddBuilding(world, 0, 0, 10, 10, 0, 9);
  world.BoundDelta = 100;
  TSoundObj snd(&world);
  struct Case {
    TXYZ at;
    double height;
  };
  // Above the roof at 9 the height is 12 - 9 = 3. Beside the building nothing lies below, so the
  // point's own z of 12 counts, and a point under zero gives 0.
  const Case cases[] = {{MakeXYZ(3, 4, 12), 3}, {MakeXYZ(30, 4, 12), 12}, {MakeXYZ(30, 4, -2), 0}};
  for (const Case& c : cases) {
    snd.Get_HeightToGround(c.at);
    EXPECT_NEAR(snd.HeightToGround, c.height, 1e-9) << c.at.x << " " << c.at.z;
  }
  // For traffic the road's own sound height is used and the faces below are ignored: the same
  // point gave 3 before.
  snd.InitialData.SoundTip = kSoundTipTransport;
  snd.InitialData.Road.SoundHeight = 0.5;
  snd.Get_HeightToGround(MakeXYZ(3, 4, 12));
  EXPECT_DOUBLE_EQ(snd.HeightToGround, 0.5);
}

}  // namespace
