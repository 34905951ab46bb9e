// Refreshing sources and points after edits, and copying sources into another open world.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/InteriorFixtures.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

namespace {

using interiortest::Rect;

// Moves a source and a point by writing their coordinates directly, which leaves ParentRoom as it
// was. The refresh has to look the rooms up again, sources first and points after them.
TEST(RefreshSndAndMicStates, MovedSourcesAndPointsFindTheirNewRooms) {
  interiortest::BuildingWorld b(20, 10, 12);
  TFloor* floor = interiortest::AddPlainFloor(*b.body, Rect(0, 0, 20, 10), 0, 3);
  TRoom* west = interiortest::AddRoom(*floor, Rect(1, 1, 9, 9), "west");
  TRoom* east = interiortest::AddRoom(*floor, Rect(11, 1, 19, 9), "east");
  TSoundCommander& commander = *b.world.SoundCommander;
  int powers = 0;
  // Replaces the emission model with one that counts its calls. It captures powers by reference,
  // so the counter must live as long as the function may be called.
  commander.SoundPower = [&powers](TInitialSoundVals&, bool) {
    ++powers;
    return TDayNightVals{};
  };
  auto made = std::make_unique<TSoundObj>(&b.world);
  made->SetPointGeometry(MakeXYZ(3, 3, 1));
  // The list takes ownership and made is empty afterwards; the returned plain pointer is the way
  // to reach the source from here on.
  TSoundObj* snd = commander.AddSoundToList(std::move(made));
  snd->SetRoom();
  ASSERT_EQ(snd->ParentRoom, west);
  auto point = std::make_unique<TMicrofObj>(&b.world);
  point->Coord = MakeXYZ(4, 4, 1.5);
  TMicrofObj* mic = commander.AddMicrofToList(std::move(point));
  mic->SetRoom();
  ASSERT_EQ(mic->ParentRoom, west);

  snd->PointGeometry()->pnt = MakeXYZ(15, 5, 1);
  mic->Coord = MakeXYZ(16, 5, 1.5);
  commander.RefreshSndAndMicStates();
  EXPECT_EQ(snd->ParentRoom, east);
  EXPECT_EQ(mic->ParentRoom, east);
  // The room's own list must agree with ParentRoom: the source leaves the Sounds of the old room
  // and enters those of the new one.
  EXPECT_TRUE(std::find(west->Sounds.begin(), west->Sounds.end(), snd) == west->Sounds.end());
  EXPECT_TRUE(std::find(east->Sounds.begin(), east->Sounds.end(), snd) != east->Sounds.end());
  // One source refreshed once asks for power once; adding it and calling SetRoom asked for none.
  EXPECT_EQ(powers, 1);

  // Without the emission models the refresh ends at the first source's power, and says so.
  commander.SoundPower = SoundPowerUnavailable;
  snd->PointGeometry()->pnt = MakeXYZ(3, 3, 1);
  mic->Coord = MakeXYZ(3, 4, 1.5);
  EXPECT_THROW(commander.RefreshSndAndMicStates(), ESoundPowerUnavailable);
  // The source's room is found before its power is requested, so it has already moved back when
  // the exception comes. The point keeps the room from the previous refresh.
  EXPECT_EQ(snd->ParentRoom, west);
  EXPECT_EQ(mic->ParentRoom, east) << "the points were not reached";
}

// Exports a point, a line and an area source in turn. The counts in the target world build on the
// earlier steps, so their order matters.
TEST(ExportSound, CopiesIntoTheOtherWorld) {
  TWorld here;
  TWorld there;
  TSoundCommander& commander = *here.SoundCommander;
  TBody* building = bodytest::AddBuilding(here, 0, 0, 10, 10, 0, 6);

  auto made = std::make_unique<TSoundObj>(&here);
  made->Name = "A";
  made->SetPointGeometry(MakeXYZ(1, 2, 3));
  // A body belongs to its own world, so the copy must drop this parent, and the flag that keeps
  // it, while the name, position and direction carry over.
  made->ParentBody = building;
  made->KeepParentBody = true;
  made->Direction = MakeXYZ(0, 1, 0);
  TSoundObj* point = commander.AddSoundToList(std::move(made));
  TSoundObj* copy = commander.ExportSound(point, &there);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name, "exp_A");
  EXPECT_EQ(copy->ParentWorld, &there);
  ASSERT_NE(copy->PointGeometry(), nullptr);
  // Equal coordinates in a separate object: with shared geometry, moving one source would move the
  // other.
  EXPECT_NE(copy->PointGeometry(), point->PointGeometry());
  EXPECT_EQ(copy->PointGeometry()->pnt, MakeXYZ(1, 2, 3));
  EXPECT_EQ(copy->ParentBody, nullptr);
  EXPECT_FALSE(copy->KeepParentBody);
  EXPECT_EQ(copy->Direction, MakeXYZ(0, 1, 0));
  EXPECT_EQ(there.SoundCommander->Sounds.size(), 1U);

  TPolyLineBody* axis =
      here.AddPolyLineBody({MakeXYZ(0, 20, 0), MakeXYZ(10, 20, 0), MakeXYZ(10, 30, 0)}, 4, nullptr);
  axis->Gabarit = 2;
  auto lineMade = std::make_unique<TSoundObj>(&here);
  lineMade->Name = "L";
  lineMade->GeomTip = kSoundLine;
  lineMade->Geometry = axis;
  TSoundObj* line = commander.AddSoundToList(std::move(lineMade));
  TSoundObj* lineCopy = commander.ExportSound(line, &there);
  ASSERT_NE(lineCopy, nullptr);
  ASSERT_EQ(there.WPolyLineBodyes.size(), 1U);
  // The target world owns the copied axis through its list of polyline bodies, and the source copy
  // merely refers to it.
  TPolyLineBody* copied = lineCopy->LineGeometry();
  EXPECT_EQ(copied, there.WPolyLineBodyes.front().get());
  ASSERT_EQ(copied->Verts.size(), 3U);
  EXPECT_EQ(copied->Verts[2]->pnt, MakeXYZ(10, 30, 0));
  EXPECT_DOUBLE_EQ(copied->Gabarit, 2);
  // Two legs of 10, from (0, 20) to (10, 20) and on to (10, 30), make 20.
  EXPECT_NEAR(copied->LineLength, 20, 1e-9);

  TPolygonBody* surface =
      here.AddPolygonBody({MakeXYZ(0, 40, 0), MakeXYZ(4, 40, 0), MakeXYZ(4, 44, 0), MakeXYZ(0, 44, 0)},
                          kPolygonSoundSurface, MakeXYZ(0, 0, 1));
  auto areaMade = std::make_unique<TSoundObj>(&here);
  areaMade->GeomTip = kSoundArea;
  areaMade->Geometry = surface;
  TSoundObj* areaCopy = commander.ExportSound(commander.AddSoundToList(std::move(areaMade)), &there);
  ASSERT_NE(areaCopy, nullptr);
  ASSERT_NE(areaCopy->AreaGeometry(), nullptr);
  EXPECT_EQ(areaCopy->AreaGeometry(), there.WPolygonBodyes.back().get());
  // A square of 4 by 4 has an area of 16.
  EXPECT_NEAR(areaCopy->AreaGeometry()->Surface, 16, 1e-9);

  // The same line was exported a moment ago, so its kind alone causes the refusal. The result is
  // null and the target keeps the three sources copied before.
  line->InitialData.SoundTip = kSoundTipTransport;
  EXPECT_EQ(commander.ExportSound(line, &there), nullptr);
  EXPECT_EQ(there.SoundCommander->Sounds.size(), 3U);
}

}  // namespace
