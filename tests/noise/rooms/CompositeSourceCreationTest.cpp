// The creation of composite sources: where the source point, the ComplexPoint and the companion
// point go for walls, slabs, windows and slab openings, out of and into the room; the refusals
// and the duplicate question; names and counts of the bulk operations; the commands of the
// building objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/CompositeSourceCommands.h"
#include "noise/rooms/CompositeSourceCreation.h"
#include "platform/ScriptedUserInteraction.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

using interiortest::Rect;

// Expected coordinates are sums of wall widths and offsets such as -W - 0.1, which rounding keeps
// from matching bit for bit, so lengths and points are compared within this tolerance.
constexpr double kTol = 1e-9;

void ExpectPoint(const TXYZ& actual, const TXYZ& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTol);
  EXPECT_NEAR(actual.y, expected.y, kTol);
  EXPECT_NEAR(actual.z, expected.z, kTol);
}

// A building 20 x 10 x 12 m whose ground storey (3 m) holds the room A of 10 x 5 m in its corner
// at the origin; its wall along y = 0 lies on the facade.
struct CreationWorld {
  // FlatTip and TerrTip get different values so that a companion point's Tip shows which of the
  // two it took: the cases expect 11 for a point serving a source out of the room and 3 for one
  // into it.
  explicit CreationWorld(double roomHeight = 3, const TAXYZ& outline = Rect(0, 0, 10, 5)) {
    floor = interiortest::AddPlainFloor(*building.body, Rect(0, 0, 20, 10), 0, 3);
    a = interiortest::AddRoom(*floor, outline, "A", roomHeight);
    a->SoundProps.FlatTip = 11;
    a->SoundProps.TerrTip = 3;
  }

  TWorld& World() { return building.world; }
  TSoundCommander& Commander() { return *building.world.SoundCommander; }
  // The far end is taken from the outline's second corner, so the lookup also works for rooms of
  // other sizes as long as that corner lies on y = 0. The result is dereferenced unchecked.
  TRoomWall& Facade() { return *interiortest::WallAlong(*a, {0, 0, 0}, {a->Perimeter[1].x, 0, 0}); }
  // A window 2 m wide and 1.5 m high, 4 m from the facade wall's start, sill at 1 m.
  TGap& Window() {
    // The window is cut on the first call and the same one is returned later, so tests can ask
    // twice for a source of one window and compare addresses. Its centre is x = 4 + 2/2 = 5, z = 1
    // + 1.5/2 = 1.75.
    if (window == nullptr) window = Facade().MakeGap(2, 1.5, 4, 1);
    return *window;
  }
  // An opening of 2 x 1 m in the middle of the room's slab.
  TFloorGap& SlabOpening(TRoomFloorWall& slab) {
    // Unlike Window(), this cuts a new opening on every call, so a test that needs the same
    // opening twice must keep the reference. The centre in plan is (5, 2.5), the same as the
    // room's.
    return *slab.MakeGap({{4, 2, 0}, {6, 2, 0}, {6, 3, 0}, {4, 3, 0}});
  }
  // The names come in the order of the commander's list, so comparing them also checks the order
  // of creation.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const auto& snd : Commander().Sounds) names.push_back(snd->Name);
    return names;
  }
  std::vector<std::string> Messages() { return messages.Messages(); }

  // Declared before the building: members are constructed in this order and destroyed in reverse,
  // so the recorder is there before the world exists and outlives it.
  bodytest::RecordedMessages messages;
  interiortest::BuildingWorld building{20, 10, 12};
  TFloor* floor = nullptr;
  TRoom* a = nullptr;
  TGap* window = nullptr;
};

// Each TEST_F gets a fresh world with the default room. Tests that need another room, or several
// worlds side by side, use TEST and build CreationWorld themselves.
class CompositeSourceCreation : public ::testing::Test, public CreationWorld {};

// The geometry of every kind of construction, out of the room and into it.
TEST_F(CompositeSourceCreation, SourcePointComplexPointAndLinksOfEveryConstruction) {
  // The points are functions of the world, not values, because they depend on construction widths
  // known only once the case's own world is built.
  struct Case {
    const char* name;
    std::function<TSoundObj*(CreationWorld&)> make;
    std::function<TXYZ(CreationWorld&)> source, complexPoint;
    bool outward;  // else air to room
    // A negative width means that the case doesn't check the width.
    double length, width, height;
  };
  // The widths are read from the constructions instead of being written as numbers, so the
  // expected points follow whatever default thickness the rooms are given.
  const auto W = [](CreationWorld& w) { return w.Facade().Props.Width; };
  const auto Wc = [](CreationWorld& w) { return w.a->RoomUpWall->Props.Width; };
  const auto Wf = [](CreationWorld& w) { return w.a->RoomFloorWall->Props.Width; };
  // The room's area is 10 x 5 = 50 m², and a slab's source is expected to have the length and
  // height of a square of that area, about 7.07 m.
  const double side = std::sqrt(50.0);
  const Case cases[] = {
      {"wall out of the room",
       [](CreationWorld& w) {
         return MakeRoomWallComplexSound(w.Commander(), &w.Facade(), true, 0.1).Source;
       },
       [&](CreationWorld& w) {
         // The wall fills y from -W to 0 with the room on the positive side. Out of the room the
         // source stands 0.1 m beyond the outer face, at mid-length and mid-height.
         return TXYZ{5, -W(w) - 0.1, 1.5};
       },
       [](CreationWorld&) {
         // The ComplexPoint lies on the other side of the wall from the source, 2 m into the room
         // from the inner face.
         return TXYZ{5, 2, 1.5};
       },
       true, 10, -1, 3},
      {"wall into the room",
       [](CreationWorld& w) {
         return MakeRoomWallComplexSound(w.Commander(), &w.Facade(), false, 0.1).Source;
       },
       [](CreationWorld&) {
         return TXYZ{5, 0.1, 1.5};
       },
       [&](CreationWorld& w) {
         // Into the room the two points change sides, and the 2 m are counted from the outer face,
         // so the width is added here.
         return TXYZ{5, -W(w) - 2, 1.5};
       },
       false, 10, -1, 3},
      {"ceiling out of the room",
       [](CreationWorld& w) {
         return MakeRoomFloorWallComplexSound(w.Commander(), w.a->RoomUpWall.get(), true, 0.1).Source;
       },
       [&](CreationWorld& w) {
         // The ceiling slab begins at the room's height of 3 m and goes up by its width; the
         // source stands 0.1 m above its top, over the centre of the room.
         return TXYZ{5, 2.5, 3 + Wc(w) + 0.1};
       },
       [](CreationWorld&) {
         // 2 m down from the ceiling's inner face: 3 - 2 = 1.
         return TXYZ{5, 2.5, 1};
       },
       true, side, -2, side},
      {"ceiling into the room",
       [](CreationWorld& w) {
         return MakeRoomFloorWallComplexSound(w.Commander(), w.a->RoomUpWall.get(), false, 0.1).Source;
       },
       [](CreationWorld&) {
         return TXYZ{5, 2.5, 2.9};
       },
       [&](CreationWorld& w) {
         return TXYZ{5, 2.5, 3 + Wc(w) + 2};
       },
       false, side, -2, side},
      {"window out of the room",
       [](CreationWorld& w) { return MakeGapComplexSound(w.Commander(), &w.Window(), true, 0.1).Source; },
       [&](CreationWorld& w) {
         return TXYZ{5, -W(w) - 0.1, 1.75};
       },
       [](CreationWorld&) {
         return TXYZ{5, 2, 1.75};
       },
       true, 0, 2, 1.5},
      {"window into the room",
       [](CreationWorld& w) { return MakeGapComplexSound(w.Commander(), &w.Window(), false, 0.1).Source; },
       [](CreationWorld&) {
         return TXYZ{5, 0.1, 1.75};
       },
       [&](CreationWorld& w) {
         return TXYZ{5, -W(w) - 2, 1.75};
       },
       false, 0, 2, 1.5},
      {"floor opening out of the room",
       [](CreationWorld& w) {
         // The expected size is no length, the 1 m side as the width and the 2 m side as the
         // height.
         return MakeFloorGapComplexSound(w.Commander(), &w.SlabOpening(*w.a->RoomFloorWall), true, 0.1)
             .Source;
       },
       [&](CreationWorld& w) {
         // The floor slab lies below z = 0, so out of the room means downwards, and the
         // ComplexPoint is 2 m above the floor.
         return TXYZ{5, 2.5, -Wf(w) - 0.1};
       },
       [](CreationWorld&) {
         return TXYZ{5, 2.5, 2};
       },
       true, 0, 1, 2},
      {"ceiling opening into the room",
       [](CreationWorld& w) {
         return MakeFloorGapComplexSound(w.Commander(), &w.SlabOpening(*w.a->RoomUpWall), false, 0.1).Source;
       },
       [](CreationWorld&) {
         return TXYZ{5, 2.5, 2.9};
       },
       [&](CreationWorld& w) {
         return TXYZ{5, 2.5, 3 + Wc(w) + 2};
       },
       false, 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world per case keeps the cases apart: an earlier source would change the lists checked
    // below.
    CreationWorld w;
    TSoundObj* snd = c.make(w);
    ASSERT_NE(snd, nullptr);
    EXPECT_TRUE(snd->isComplexSound);
    ASSERT_NE(snd->PointGeometry(), nullptr);
    ExpectPoint(snd->PointGeometry()->pnt, c.source(w));
    // The parent point, normal and shift must lead to the same place as the source's own geometry;
    // a change to one without the others fails here.
    ExpectPoint(PointAlongDirection(snd->ParentPoint, snd->ParentNormal, snd->ParentDeltaShift), c.source(w));
    EXPECT_DOUBLE_EQ(snd->ParentDeltaShift, 0.1);
    ExpectPoint(snd->Direction, snd->ParentNormal);
    EXPECT_TRUE(snd->UseDirection);
    // The comparison allows only a few units in the last place, so 2π in place of 6.28 would fail.
    EXPECT_DOUBLE_EQ(snd->InitialData.Teta, 6.28);
    ExpectPoint(snd->ComplexPoint, c.complexPoint(w));
    EXPECT_EQ(snd->ParentRoom, w.a);
    // ParentRoom is A in both directions, because there is no room outdoors; ComplexRoom is what
    // tells them apart, being null for a source out of the room.
    EXPECT_EQ(snd->ComplexRoom, c.outward ? nullptr : w.a);
    EXPECT_EQ(snd->ParentFloor, w.floor);
    EXPECT_EQ(snd->ParentBody, w.building.body);
    // rfind from position 0 tests for a prefix. The outward prefix can't match an inward name,
    // which begins with another letter.
    EXPECT_EQ(snd->Name.rfind(c.outward ? "кИШ-" : "вкИШ-", 0), 0u) << snd->Name;
    // Registered and filed by its kind.
    EXPECT_EQ(w.Commander().Sounds.back().get(), snd);
    const auto& list = c.outward ? w.a->ComplexSounds : w.a->AirComplexSounds;
    // Exactly one entry is required, so a source filed twice fails as well as one not filed.
    EXPECT_EQ(std::count(list.begin(), list.end(), snd), 1);
    // The size of the construction.
    EXPECT_NEAR(snd->InitialData.SrcLength, c.length, kTol);
    if (c.width > 0) EXPECT_NEAR(snd->InitialData.SrcWidth, c.width, kTol);
    EXPECT_NEAR(snd->InitialData.SrcHeight, c.height, kTol);
    // The overall size is checked against the source's own three sizes, which covers the width
    // even where the case leaves it unchecked.
    EXPECT_NEAR(snd->InitialData.SrcGabarit,
                std::max({snd->InitialData.SrcLength, snd->InitialData.SrcWidth, snd->InitialData.SrcHeight}), kTol);
    // The companion point stands at the ComplexPoint and is not a point of the commander.
    ASSERT_NE(snd->ComplexMicrof, nullptr);
    ExpectPoint(snd->ComplexMicrof->Coord, snd->ComplexPoint);
    EXPECT_EQ(snd->ComplexMicrof->ComplexSound, snd);
    EXPECT_EQ(snd->ComplexMicrof->Tip, c.outward ? 11 : 3);
    EXPECT_EQ(snd->ComplexMicrof->Name, snd->Name) << "the point is shown under its source's name";
    EXPECT_TRUE(w.Commander().Microfs.empty());
    EXPECT_TRUE(w.Messages().empty());
  }
}

TEST_F(CompositeSourceCreation, OutwardWindowFacesTheFacadeBehindIt) {
  TSoundObj* snd = MakeGapComplexSound(Commander(), &Window(), true, 0.1).Source;
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->ComplexRoom, nullptr);
  EXPECT_EQ(snd->ParentRoomWall, &Facade());
  EXPECT_EQ(snd->ParentRWGap, &Window());
  ASSERT_NE(snd->ParentFace, nullptr);
  // The sign picks the facade: the opposite one at y = 10 faces the other way, with a normal of
  // +1.
  EXPECT_NEAR(snd->ParentFace->Normal.y, -1, 1e-9);  // the facade y = 0
  EXPECT_EQ(snd->ParentWall, building.body->FindWall(snd->ParentFace));
  EXPECT_EQ(snd->ComplexMicrof->ParentRoom, a);
  // The companion of an outward source stands inside, so its ParentRoom is A while its ComplexRoom
  // is null like the source's. For an inward source the two are the other way round.
  EXPECT_EQ(snd->ComplexMicrof->ComplexRoom, nullptr);
}

TEST_F(CompositeSourceCreation, AirToRoomWindowsCompanionFacesTheFacadeAndIsNamedLikeTheSource) {
  // The extra source makes the count before the addition 1 and the count after it 2, so the number
  // in the name shows which was used.
  interiortest::AddPointSound(World(), {30, 30, 1});
  TSoundObj* snd = MakeGapComplexSound(Commander(), &Window(), false, 0.1).Source;
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->Name, "вкИШ-1");  // the sources before the addition
  EXPECT_EQ(snd->ComplexMicrof->Name, "вкИШ-1");
  EXPECT_EQ(snd->ComplexMicrof->ComplexRoom, a);
  EXPECT_EQ(snd->ComplexMicrof->ParentRoom, nullptr);
  ASSERT_NE(snd->ComplexMicrof->ParentFace, nullptr);
  EXPECT_NEAR(snd->ComplexMicrof->ParentFace->Normal.y, -1, 1e-9);
}

TEST(CompositeSourceCreationRooms, ALowRoomPutsTheSlabsComplexPoint1_4mFromItsInnerFace) {
  // In a room 1.5 m high the usual 2 m down from the ceiling would end at z = -0.5, below the
  // floor.
  CreationWorld w(1.5);
  TSoundObj* snd = MakeRoomFloorWallComplexSound(w.Commander(), w.a->RoomUpWall.get(), true, 0.1).Source;
  ASSERT_NE(snd, nullptr);
  EXPECT_NEAR(snd->ComplexPoint.z, 1.5 - 1.4, kTol);
}

TEST(CompositeSourceCreationRooms, ANarrowRoomFallsBackToTheConstruction) {
  // The room is 0.05 m deep, so a point 2 m in from the facade lies far outside it, and so does
  // one 0.1 m in. The window and the wall fall back differently.
  CreationWorld w(3, Rect(0, 0, 10, 0.05));
  const double W = w.Facade().Props.Width;
  TSoundObj* window = MakeGapComplexSound(w.Commander(), &w.Window(), true, 0.1).Source;
  ASSERT_NE(window, nullptr);
  ExpectPoint(window->ComplexPoint, TXYZ{5, -W, 1.75});  // the centre of the outer face
  TSoundObj* wall = MakeRoomWallComplexSound(w.Commander(), &w.Facade(), true, 0.1).Source;
  ASSERT_NE(wall, nullptr);
  ExpectPoint(wall->ComplexPoint, TXYZ{5, 0.1, 1.5});  // 0.1 m from the inner face
}

TEST_F(CompositeSourceCreation, ADoorBetweenTwoRoomsGivesARoomToRoomSource) {
  TRoom* b = interiortest::AddRoom(*floor, Rect(10, 0, 20, 5), "B", 3);
  TRoomWall* shared = interiortest::WallAlong(*a, {10, 0, 0}, {10, 5, 0});
  ASSERT_NE(shared, nullptr);
  TGap* door = shared->MakeGap(1, 2, 2, 0);
  ASSERT_NE(door, nullptr);
  // Window() was not called, so the door is the only opening and the count is 1: walls without
  // openings add nothing in bulk.
  EXPECT_EQ(MakeRoomComplexSounds(Commander(), a), 1);
  TSoundObj* snd = Commander().Sounds.back().get();
  EXPECT_EQ(snd->ParentRoom, a);
  EXPECT_EQ(snd->ComplexRoom, b);
  EXPECT_EQ(snd->ParentRWGap, door);
  EXPECT_EQ(b->InSounds, std::vector<TSoundObj*>{snd});
  EXPECT_EQ(a->ComplexSounds, std::vector<TSoundObj*>{snd});
  EXPECT_EQ(snd->ComplexMicrof->Tip, 11);
  EXPECT_EQ(snd->Name.rfind("кИШ-", 0), 0u);
}

TEST_F(CompositeSourceCreation, RefusalsOfTheOpenings) {
  // Checks that a refused request carries neither a source nor the duplicate mark, and hands back
  // its text. It uses EXPECT because ASSERT can't be used in a function that returns a value.
  const auto refusal = [](const TCompositeOutcome& outcome) {
    EXPECT_EQ(outcome.Source, nullptr);
    EXPECT_FALSE(outcome.DuplicateFound);
    return outcome.Refusal;
  };
  // Another building 2 m outside the window.
  bodytest::AddBuilding(World(), 0, -6, 20, -1.5, 0, 12);
  // Into the room the ComplexPoint would be at y = -W - 2, inside the other building, which covers
  // y from -6 to -1.5.
  EXPECT_EQ(refusal(MakeGapComplexSound(Commander(), &Window(), false, 0.1)),
            "Мешает смежное здание! Операция отменена!");
  // In bulk the window is skipped silently.
  EXPECT_EQ(MakeRoomAirComplexSounds(Commander(), a, false), 0);
  EXPECT_TRUE(Commander().Sounds.empty());

  // The source point of a window in the inner wall lies in the storey, in no room.
  TRoomWall* inner = interiortest::WallAlong(*a, {10, 0, 0}, {10, 5, 0});
  // The wall stands at x = 10 and the storey goes on to x = 20, but this test adds no room B
  // there, unlike the test of the door.
  TGap* blind = inner->MakeGap(1, 2, 2, 0);
  EXPECT_EQ(refusal(MakeGapComplexSound(Commander(), blind, true, 0.1)),
            "Точка источника попала в перекрытие. Операция отменена!");

  // A second source of the same window and kind.
  const TCompositeOutcome made = MakeGapComplexSound(Commander(), &Window(), true, 0.1);
  ASSERT_NE(made.Source, nullptr);
  EXPECT_EQ(made.Refusal, "");
  EXPECT_EQ(refusal(MakeGapComplexSound(Commander(), &Window(), true, 0.1)),
            "У этого проёма уже есть комплексный источник!");
  // The reference is kept because another call of SlabOpening would cut a second opening, which
  // has no source yet.
  TFloorGap& opening = SlabOpening(*a->RoomUpWall);
  ASSERT_NE(MakeFloorGapComplexSound(Commander(), &opening, false, 0.1).Source, nullptr);
  EXPECT_EQ(refusal(MakeFloorGapComplexSound(Commander(), &opening, false, 0.1)),
            "У этого проёма уже есть внешний комплексный источник!");
  // Only the outward window source and the inward slab opening source remain; the refused requests
  // left nothing behind.
  EXPECT_EQ(Commander().Sounds.size(), 2u);
  EXPECT_TRUE(Messages().empty()) << "the command tells";
}

// A wall or slab that has its source already makes a second one only when the command allows it
// (the person said yes to kCompositeDuplicateQuestion).
TEST_F(CompositeSourceCreation, ASecondSourceOfAWallOrSlabIsMadeOnlyWhenAllowed) {
  interiortest::AddPointSound(World(), {30, 30, 1});
  TSoundObj* first = MakeRoomWallComplexSound(Commander(), &Facade(), true, 0.1).Source;
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name, "кИШ-2");  // the sources after the addition
  const TCompositeOutcome found = MakeRoomWallComplexSound(Commander(), &Facade(), true, 0.1);
  // An opening's duplicate is refused with a text, but a wall's only sets this mark, which leaves
  // the decision to the caller.
  EXPECT_TRUE(found.DuplicateFound);
  EXPECT_EQ(found.Source, nullptr);
  EXPECT_EQ(Commander().Sounds.size(), 2u);
  TSoundObj* second = MakeRoomWallComplexSound(Commander(), &Facade(), true, 0.1, true).Source;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->Name, "кИШ-3");
  EXPECT_EQ(second->ParentRoomWall, first->ParentRoomWall);

  TSoundObj* air = MakeRoomFloorWallComplexSound(Commander(), a->RoomUpWall.get(), false, 0.1).Source;
  ASSERT_NE(air, nullptr);
  // Three sources exist before this one, so slabs also number by the count after the addition,
  // while a single inward window takes the count before it.
  EXPECT_EQ(air->Name, "вкИШ-4");
  EXPECT_TRUE(MakeRoomFloorWallComplexSound(Commander(), a->RoomUpWall.get(), false, 0.1).DuplicateFound);
  EXPECT_EQ(Commander().Sounds.size(), 4u);
  EXPECT_TRUE(messages.ui->Shown().empty()) << "the command asks";
}

TEST_F(CompositeSourceCreation, AWallIntoTheRoomFromTheNeighbourStartsInTheNeighbour) {
  TRoom* b = interiortest::AddRoom(*floor, Rect(10, 0, 20, 5), "B", 3);
  TRoomWall* shared = interiortest::WallAlong(*a, {10, 0, 0}, {10, 5, 0});
  TSoundObj* snd = MakeRoomWallComplexSound(Commander(), shared, false, 0.1).Source;
  ASSERT_NE(snd, nullptr);
  EXPECT_EQ(snd->ParentRoom, b);
  EXPECT_EQ(snd->ComplexRoom, a);
  // The call passed A's wall, yet the source must hold B's own wall on the same border, since the
  // sound starts in B.
  ASSERT_NE(snd->ParentRoomWall, nullptr);
  EXPECT_EQ(snd->ParentRoomWall->ParentRoom, b);
  EXPECT_TRUE(b->PointInRoom(snd->ComplexPoint, false, 0));
  EXPECT_EQ(snd->ComplexMicrof->ParentRoom, b);
  EXPECT_EQ(a->InSounds, std::vector<TSoundObj*>{snd});
}

TEST_F(CompositeSourceCreation, BulkCreationNamesCountsAndIdempotence) {
  interiortest::AddPointSound(World(), {30, 30, 1});
  interiortest::AddPointSound(World(), {31, 30, 1});
  Window();
  // The levels are set to a nonzero value first so that their reset by the bulk creation can be
  // seen.
  a->SoundProps.AllLw.Day.La = 80;
  a->SoundProps.OwnLw.Day.La = 80;
  MakeFloorComplexSounds(Commander(), floor);
  // Both numbers are counts before the addition: 2 for the inward source, made first, and 3 for
  // the outward one. Only the window gives sources.
  EXPECT_EQ(Names(), (std::vector<std::string>{"none", "none", "вкИШ-2", "кИШ-3"}));
  EXPECT_EQ(Commander().Sounds[2]->ComplexMicrof->Name, "вкИШ-1");  // the running count of the call
  EXPECT_EQ(a->SoundProps.AllLw.Day.La, 0);
  EXPECT_EQ(a->SoundProps.OwnLw.Day.La, 0);
  // The second run finds both of the window's sources in place and must add none, without a
  // message.
  MakeFloorComplexSounds(Commander(), floor);
  EXPECT_EQ(Commander().Sounds.size(), 4u);
  EXPECT_TRUE(Messages().empty());
}

TEST(CompositeSourceCreationSwitches, WhenTheWorldCreatesSourcesByItself) {
  struct Case {
    const char* name;
    bool manual;
    bool onlyComposite;
    std::size_t created;
  };
  const Case cases[] = {
      {"default", false, false, 2},
      {"ManualCreateComplexSounds", true, false, 0},
      {"every source composite", false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreationWorld w;
    w.Window();
    w.Commander().SoundParams.ManualCreateComplexSounds = c.manual;
    // Each case starts with exactly one source, which is the 1 in the sum below; what differs is
    // whether that source is composite.
    if (c.onlyComposite) {
      interiortest::AddComplexSound(w.World(), *w.a, {5, -1, 1});
    } else {
      interiortest::AddPointSound(w.World(), {30, 30, 1});
    }
    MakeAllComplexSounds(w.Commander());
    EXPECT_EQ(w.Commander().Sounds.size(), 1 + c.created);
    // The commands create whatever the switch says.
    MakeFloorComplexSounds(w.Commander(), w.floor);
    // The starting source and the window's two make 3 in every case: by default the two exist
    // already and aren't doubled, in the other cases they are made only now.
    EXPECT_EQ(w.Commander().Sounds.size(), 3u);
  }
}

TEST(CompositeSourceCreationCommands, StoreyAndBodyCommandsDoWhatTheCommanderDoes) {
  // Each way of creating gets a world of its own, because a second creation in the same world
  // would add nothing and leave nothing to compare.
  CreationWorld byCommander;
  byCommander.Window();
  MakeFloorComplexSounds(byCommander.Commander(), byCommander.floor);
  CreationWorld byStorey;
  byStorey.Window();
  MakeComplexSounds(*byStorey.floor);
  CreationWorld byBody;
  byBody.Window();
  MakeComplexSounds(*byBody.building.body);
  // Without this check three empty lists would count as equal.
  ASSERT_EQ(byCommander.Names().size(), 2u);
  EXPECT_EQ(byStorey.Names(), byCommander.Names());
  EXPECT_EQ(byBody.Names(), byCommander.Names());
}

TEST_F(CompositeSourceCreation, TheCommandsOfAWindowMakeItsTwoSourcesAndRepaintTheViews) {
  worldtest::RecordingMirror view(World(), true);
  MakeComplexSoundFrom(Window());
  // One command gives one repaint, so the counter follows the number of commands.
  EXPECT_EQ(view.repaints, 1);
  MakeComplexSoundTo(Window());
  EXPECT_EQ(view.repaints, 2);
  ASSERT_EQ(Commander().Sounds.size(), 2u);
  EXPECT_EQ(Commander().Sounds[0]->ComplexRoom, nullptr);
  EXPECT_EQ(Commander().Sounds[1]->ComplexRoom, a);
  for (const auto& snd : Commander().Sounds) EXPECT_EQ(snd->ParentRWGap, &Window());

  // Three more commands, each with one source and one repaint, bring both counts from 2 to 5. The
  // ceiling and the opening cut in it each get a source of their own.
  MakeComplexSoundFrom(Facade());
  MakeComplexSoundTo(*a->RoomUpWall);
  MakeComplexSoundTo(SlabOpening(*a->RoomUpWall));
  EXPECT_EQ(Commander().Sounds.size(), 5u);
  EXPECT_EQ(view.repaints, 5);
}

}  // namespace
