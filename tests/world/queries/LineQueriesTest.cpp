// Crossings of a segment with the world's bodies: the nearest one with its filters, the relief
// crossing and the ordered crossing lists.

#include <gtest/gtest.h>

#include <memory>

#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/TracingFixtures.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/WorldQueries.h"

namespace {

// Two boxes in a row along x: near (10..12) and far (20..22), both 0..4 in y and 0..6 in z.
struct SightWorld {
  SightWorld() {
    // near is added first and far second, so the order in which the world received the bodies
    // matches their order along x for a segment going from 0 to 30.
    near = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6)), false);
    far = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(20, 0, 0), MakeXYZ(22, 4, 6)), false);
  }
  TWorld world;
  // Both pointers are borrowed: the bodies belong to world, so neither may be used after this
  // struct is gone.
  TBody* near = nullptr;
  TBody* far = nullptr;
};

TEST(CheckBodyOnLine, TheNearestFrontCrossingWins) {
  SightWorld s;
  TXYZ sec = MakeXYZ(-1, -1, -1);
  TBody* body = nullptr;
  TFace* face = nullptr;
  ASSERT_TRUE(TWorldQueries(s.world).CheckBodyOnLine(MakeXYZ(0, 1, 1), MakeXYZ(30, 1, 1), sec, body, face));
  EXPECT_EQ(body, s.near);
  EXPECT_NEAR(sec.x, 10, 1e-9);
  ASSERT_NE(face, nullptr);
  EXPECT_LT(face->Normal.x, 0) << "the face turned towards the start";
  // From the far side the far box comes first.
  ASSERT_TRUE(TWorldQueries(s.world).CheckBodyOnLine(MakeXYZ(30, 1, 1), MakeXYZ(0, 1, 1), sec, body, face));
  EXPECT_EQ(body, s.far);
  // Going towards smaller x, the segment enters the far box by its face at x = 22, the one turned
  // to the new start; its face at 20 is left from behind and the near box is farther on.
  EXPECT_NEAR(sec.x, 22, 1e-9);
}

TEST(CheckBodyOnLine, HiddenBodiesForestsBackFacesAndShortSegmentsDoNotBlock) {
  const struct {
    const char* name;
    // A plain function pointer, so a lambda in the table can capture nothing and changes the scene
    // only through its argument.
    void (*prepare)(SightWorld&);
    TXYZ pBeg;
    TXYZ pEnd;
    bool hit;
    // The expected x of the crossing, compared only where hit is true; the misses carry 0. An
    // answer of 20 means the near box was passed over. From inside it, at x = 11, the segment
    // leaves by the face at 12 from behind, which does not count, and the first front crossing is
    // the far box's at 20.
    double x;
  } cases[] = {
      {"both boxes stand", [](SightWorld&) {}, MakeXYZ(0, 1, 1), MakeXYZ(30, 1, 1), true, 10},
      {"the near box hidden", [](SightWorld& s) { s.near->Visible = false; }, MakeXYZ(0, 1, 1),
       MakeXYZ(30, 1, 1), true, 20},
      {"the near box a forest strip", [](SightWorld& s) { s.near->BodyTip = kBodyForest; }, MakeXYZ(0, 1, 1),
       MakeXYZ(30, 1, 1), true, 20},
      {"from inside the near box: its wall is left from behind", [](SightWorld&) {}, MakeXYZ(11, 1, 1),
       MakeXYZ(30, 1, 1), true, 20},
      {"ending on the near box's face", [](SightWorld&) {}, MakeXYZ(0, 1, 1), MakeXYZ(10, 1, 1), false, 0},
      {"passing above", [](SightWorld&) {}, MakeXYZ(0, 1, 7), MakeXYZ(30, 1, 7), false, 0},
      {"a road body blocks only by its active faces", [](SightWorld& s) { s.near->BodyTip = kBodyRoad; },
       MakeXYZ(0, 1, 1), MakeXYZ(30, 1, 1), true, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, since prepare changes the near box and a hidden box or a changed
    // kind would otherwise carry over into the next case.
    SightWorld s;
    c.prepare(s);
    TXYZ sec = MakeXYZ(-1, -1, -1);
    // Body and face start out non-null so that a miss has to clear them to pass. The crossing
    // point follows the opposite rule: its -1 values must survive a miss, so a caller may read sec
    // only after a true result.
    TBody* body = s.near;
    TFace* face = s.near->Faces.front().get();
    EXPECT_EQ(TWorldQueries(s.world).CheckBodyOnLine(c.pBeg, c.pEnd, sec, body, face), c.hit);
    if (c.hit) {
      EXPECT_NEAR(sec.x, c.x, 1e-9);
    } else {
      EXPECT_EQ(body, nullptr);
      EXPECT_EQ(face, nullptr);
      EXPECT_EQ(sec, MakeXYZ(-1, -1, -1)) << "not written";
    }
  }
  SightWorld road;
  road.near->BodyTip = kBodyRoad;
  // The road box that let the segment through in the table now stops it, the only difference being
  // that its faces are listed as active. The list holds plain pointers into Faces, so it is valid
  // only while those faces exist.
  for (const auto& f : road.near->Faces) road.near->ActiveFaces.push_back(f.get());
  TXYZ sec;
  TBody* body = nullptr;
  TFace* face = nullptr;
  ASSERT_TRUE(
      TWorldQueries(road.world).CheckBodyOnLine(MakeXYZ(0, 1, 1), MakeXYZ(30, 1, 1), sec, body, face));
  EXPECT_EQ(body, road.near);
}

}  // namespace

namespace {

using tracetest::AddBuilding;

TEST(CheckBodyOnLine, ASegmentEndingOnAFaceMeetsNothing) {
  TWorld world;
  AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  TXYZ sec;
  TBody* body = nullptr;
  TFace* face = nullptr;
  bool isFront = true;
  EXPECT_FALSE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(0, 1, 1), MakeXYZ(10, 1, 1), sec, body, face));
  EXPECT_FALSE(TWorldQueries(world).CheckBackFrontBodyOnLine(MakeXYZ(0, 1, 1), MakeXYZ(10, 1, 1), sec, body,
                                                             face, isFront));
  EXPECT_FALSE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(10, 1, 1), MakeXYZ(0, 1, 1), sec, body, face))
      << "starting on the face";
  // The control case: one centimetre past the face is enough for a hit, so the misses above come
  // from the end lying on the face and not from a line that passes the box by.
  EXPECT_TRUE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(0, 1, 1), MakeXYZ(10.01, 1, 1), sec, body, face));
}

// From a room of a building to the outside the segment leaves through a wall from behind.
TEST(CheckBodyOnLine, LeavingABuildingIsSeenOnlyFromBehind) {
  TWorld world;
  TBody* house = AddBuilding(world, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 6));
  TFloor* storey = worldtest::AddStorey(*house, 0, 0, 10, 10, 0, 3);
  TRoom* room = worldtest::AddRoom(*storey, 0, 0, 10, 10, "hall");
  const TXYZ inRoom = MakeXYZ(5, 5, 1.5);
  const TXYZ outside = MakeXYZ(30, 5, 1.5);
  // Fixes the precondition first: the start really is in the room, so the miss that follows is due
  // to the wall's side.
  ASSERT_EQ(TWorldQueries(world).RoomOfPoint(inRoom), room);

  TXYZ sec;
  TBody* body = house;
  TFace* face = house->Faces.front().get();
  EXPECT_FALSE(TWorldQueries(world).CheckBodyOnLine(inRoom, outside, sec, body, face));
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(face, nullptr);

  // Set to the opposite of the expected answer before each call, here and below, so a flag that is
  // never written fails the test.
  bool isFront = true;
  ASSERT_TRUE(TWorldQueries(world).CheckBackFrontBodyOnLine(inRoom, outside, sec, body, face, isFront));
  EXPECT_EQ(body, house);
  EXPECT_FALSE(isFront);
  EXPECT_POINT_NEAR(sec, MakeXYZ(10, 5, 1.5), 1e-9);

  isFront = false;
  ASSERT_TRUE(TWorldQueries(world).CheckBackFrontBodyOnLine(outside, inRoom, sec, body, face, isFront));
  EXPECT_TRUE(isFront) << "entering from outside";
}

// Two boxes of the same shape: every crossing lies at the same distance in both.
TEST(CheckBodyOnLine, OfEqualDistancesTheEarlierBodyWins) {
  TWorld world;
  TBody* first = AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  TBody* second = AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  const TXYZ a = MakeXYZ(0, 1, 1);
  const TXYZ b = MakeXYZ(30, 1, 1);
  TXYZ sec;
  TBody* body = nullptr;
  TFace* face = nullptr;
  bool isFront = false;
  // Both boxes are entered at distance 10. A tie keeps the body met first, so a later one has to
  // be strictly nearer to replace it; letting an equal distance win would return second.
  ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(a, b, sec, body, face));
  EXPECT_EQ(body, first);
  ASSERT_TRUE(TWorldQueries(world).CheckBackFrontBodyOnLine(a, b, sec, body, face, isFront));
  EXPECT_EQ(body, first);
  ASSERT_TRUE(TWorldQueries(world).CheckListBodyOnLine({second, first}, a, b, sec, body, face, isFront));
  EXPECT_EQ(body, second) << "the list's order counts";
}

TEST(CheckListBodyOnLine, OnlyTheListedBodiesAreTestedWithTheUsualFilters) {
  TWorld world;
  TBody* near = AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  TBody* far = AddBuilding(world, MakeXYZ(20, 0, 0), MakeXYZ(22, 4, 6));
  const TXYZ a = MakeXYZ(0, 1, 1);
  const TXYZ b = MakeXYZ(30, 1, 1);
  TXYZ sec;
  TBody* body = nullptr;
  TFace* face = nullptr;
  bool isFront = false;
  // The near box stands in the way at x = 10 but is not in the list, so it cannot block and the
  // crossing found is the far box's.
  ASSERT_TRUE(TWorldQueries(world).CheckListBodyOnLine({far}, a, b, sec, body, face, isFront));
  EXPECT_EQ(body, far);
  EXPECT_TRUE(isFront);
  far->Visible = false;
  EXPECT_FALSE(TWorldQueries(world).CheckListBodyOnLine({far}, a, b, sec, body, face, isFront)) << "hidden";
  EXPECT_FALSE(TWorldQueries(world).CheckListBodyOnLine({}, a, b, sec, body, face, isFront));
  std::vector<TBody*> filterList{near};
  // The first list names the bodies to test, the second those to leave out, the third crossing
  // points to ignore. With nothing filtered the near box is found.
  ASSERT_TRUE(
      TWorldQueries(world).CheckListBodyOnLineWithFilterList({near, far}, {}, {}, a, b, sec, body, face));
  EXPECT_EQ(body, near);
  // The far box has to be visible again before the next call: with near filtered out it is the
  // only body left to hit.
  far->Visible = true;
  ASSERT_TRUE(TWorldQueries(world).CheckListBodyOnLineWithFilterList({near, far}, filterList, {}, a, b, sec,
                                                                     body, face));
  EXPECT_EQ(body, far);
}

// A relief with two ridges across x (tops 5 m high at x = 20 and x = 40) and a building beyond:
// a segment 2 m above the valley floor enters both ridges and the building from the front.
struct RidgeWorld {
  RidgeWorld() {
    // The nodes stand 10 m apart in x, so each ridge climbs from 0 to 5 m over 10 m. At height 2
    // the first is entered at 10 + 10 * 2 / 5 = 14 and left at 26, the second entered at 34 and
    // left at 46. The exact comparison with 20 and 40 works because nodes fall on those values.
    relief = tracetest::AddReliefBlock(world, 0, -10, 80, 10, 8, 2, -20,
                                       [](double x, double) { return (x == 20 || x == 40) ? 5.0 : 0.0; });
    house = AddBuilding(world, MakeXYZ(60, -5, 0), MakeXYZ(70, 5, 10));
  }
  TWorld world;
  TBody* relief = nullptr;
  TBody* house = nullptr;
  // The segment starts at x = 0 and runs parallel to x, so a crossing's distance from the start
  // equals its x.
  const TXYZ a = MakeXYZ(0, 2, 2);
  const TXYZ b = MakeXYZ(75, 2, 2);
};

TEST(CheckBodyOnLineWithFilterList, TheReliefIsAlwaysTestedButItsFilterPointsAreSkipped) {
  RidgeWorld r;
  const struct {
    const char* name;
    std::vector<TBody*> filterList;
    TAXYZ filterPoints;
    double x;
  } cases[] = {
      {"no filters: the first ridge", {}, {}, 14},
      {"the relief in the list is still tested", {r.relief}, {}, 14},
      {"the first ridge's crossing dealt with: the second ridge", {r.relief}, {MakeXYZ(14, 2, 2)}, 34},
      {"a filter point a little off still counts", {}, {MakeXYZ(14.002, 2, 2)}, 14},
      {"both ridges dealt with: the building", {}, {MakeXYZ(14, 2, 2), MakeXYZ(34, 2, 2)}, 60},
  };
  // Listing the relief as filtered changes nothing; only a point at the crossing itself takes it
  // out. The point at 14.002 leaves the crossing at 14 in place, so 2 mm off is already too far to
  // match.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TXYZ sec;
    TBody* body = nullptr;
    TFace* face = nullptr;
    ASSERT_TRUE(TWorldQueries(r.world).CheckBodyOnLineWithFilterList(c.filterList, c.filterPoints, r.a, r.b,
                                                                     sec, body, face));
    EXPECT_NEAR(sec.x, c.x, 1e-9);
    EXPECT_EQ(body, c.x < 60 ? r.relief : r.house);
  }
  TXYZ sec = MakeXYZ(-1, -1, -1);
  TBody* body = r.house;
  TFace* face = nullptr;
  // An ordinary body, unlike the relief, is skipped once it is in the filter list. With both ridge
  // crossings ignored too, nothing is left, body is cleared and sec stays as it was.
  EXPECT_FALSE(TWorldQueries(r.world).CheckBodyOnLineWithFilterList(
      {r.house}, {MakeXYZ(14, 2, 2), MakeXYZ(34, 2, 2)}, r.a, r.b, sec, body, face))
      << "the building filtered out";
  EXPECT_EQ(body, nullptr);
  EXPECT_EQ(sec, MakeXYZ(-1, -1, -1));
}

TEST(CheckReliefOnLine, TheFirstFaceInListOrderNotTheNearest) {
  // Faces are listed x-ascending per row, so from the far end the second ridge is met first on
  // the line but the first ridge's face comes first in the list.
  RidgeWorld r;
  TXYZ sec;
  ASSERT_TRUE(TWorldQueries(r.world).CheckReliefOnLine(r.a, r.b, sec));
  EXPECT_NEAR(sec.x, 14, 1e-9);
  // From x = 55 the second ridge is entered at 46, 9 m away, and the first at 26, 29 m away, yet
  // 26 is returned. The result answers whether the relief is crossed, and its point must not be
  // taken for the nearest.
  ASSERT_TRUE(TWorldQueries(r.world).CheckReliefOnLine(MakeXYZ(55, 2, 2), MakeXYZ(0, 2, 2), sec));
  EXPECT_NEAR(sec.x, 26, 1e-9) << "the first ridge's far side, though the second ridge is nearer";
  // At height 6 this segment still runs through the house, which is 10 m high, so the miss also
  // shows that other bodies are not tested.
  EXPECT_FALSE(TWorldQueries(r.world).CheckReliefOnLine(MakeXYZ(0, 2, 6), MakeXYZ(75, 2, 6), sec))
      << "above the ridges";
  TWorld bare;
  EXPECT_FALSE(TWorldQueries(bare).CheckReliefOnLine(r.a, r.b, sec)) << "no relief";
}

TEST(CheckBodiesOnLine, EveryFrontCrossingByDistance) {
  RidgeWorld r;
  // One body may appear several times: the relief gives the entries at 14 and 34, while the exits
  // at 26, 46 and 70 are left out.
  const TOnLineResultArray all = TWorldQueries(r.world).CheckBodiesOnLine(r.a, r.b);
  ASSERT_EQ(all.size(), 3u) << "two ridges and the building, entered once each";
  EXPECT_NEAR(all[0].DistToBeg, 14, 1e-9);
  EXPECT_NEAR(all[1].DistToBeg, 34, 1e-9);
  EXPECT_NEAR(all[2].DistToBeg, 60, 1e-9);
  EXPECT_EQ(all[2].Body, r.house);
  for (const TOnLineResult& c : all) {
    EXPECT_TRUE(c.isFront);
    EXPECT_NEAR(c.sec.x, c.DistToBeg, 1e-9);
    EXPECT_NE(c.Face, nullptr);
  }
  EXPECT_TRUE(TWorldQueries(r.world).CheckBodiesOnLine(MakeXYZ(0, 2, 12), MakeXYZ(75, 2, 12)).empty())
      << "free space";
  const TOnLineResultArray through =
      TWorldQueries(r.world).CheckBodiesOnLine(MakeXYZ(55, 2, 2), MakeXYZ(75, 2, 2));
  ASSERT_EQ(through.size(), 1u) << "through the closed building: only its entry";
  EXPECT_EQ(through[0].Body, r.house);
}

TEST(CheckBodiesOnLine, EqualDistancesKeepTheOrderFound) {
  TWorld world;
  TBody* first = AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  TBody* second = AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  TBody* nearer = AddBuilding(world, MakeXYZ(5, 0, 0), MakeXYZ(6, 4, 6));
  // Found at distances 10, 10 and 5, the crossings come back as 5, 10, 10 with first still ahead
  // of second; a sort that is not stable could swap those two.
  const TOnLineResultArray all = TWorldQueries(world).CheckBodiesOnLine(MakeXYZ(0, 1, 1), MakeXYZ(30, 1, 1));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].Body, nearer) << "found last, moved to the front";
  EXPECT_EQ(all[1].Body, first);
  EXPECT_EQ(all[2].Body, second);
}

TEST(CheckForestsOnLine, CrossingsOfForestsOnlyWithTheirSide) {
  TWorld world;
  TBody* forest = tracetest::AddBox(world, kBodyForest, MakeXYZ(10, -10, 0), MakeXYZ(60, 10, 20));
  AddBuilding(world, MakeXYZ(2, -5, 0), MakeXYZ(4, 5, 6));
  EXPECT_TRUE(TWorldQueries(world).CheckBodiesOnLine(MakeXYZ(0, 0, 2), MakeXYZ(100, 0, 2)).size() == 1u)
      << "a forest strip is no obstacle";

  // Unlike the search for obstacles, this one reports exits as well as entries, so a strip crossed
  // whole gives a pair, here at 10 and 60, whose difference is the 50 m travelled inside.
  const TOnLineResultArray across =
      TWorldQueries(world).CheckForestsOnLine(MakeXYZ(0, 0, 2), MakeXYZ(100, 0, 2));
  ASSERT_EQ(across.size(), 2u) << "the building is no forest";
  EXPECT_EQ(across[0].Body, forest);
  EXPECT_NEAR(across[0].DistToBeg, 10, 1e-9);
  EXPECT_TRUE(across[0].isFront);
  EXPECT_NEAR(across[1].DistToBeg, 60, 1e-9);
  EXPECT_FALSE(across[1].isFront);

  const TOnLineResultArray fromInside =
      TWorldQueries(world).CheckForestsOnLine(MakeXYZ(30, 0, 2), MakeXYZ(100, 0, 2));
  ASSERT_EQ(fromInside.size(), 1u);
  EXPECT_FALSE(fromInside[0].isFront);
  // Measured from the segment's start: the exit at x = 60 lies 30 m from x = 30. A first crossing
  // that is not a front one tells that the start is inside the forest.
  EXPECT_NEAR(fromInside[0].DistToBeg, 30, 1e-9);

  forest->Visible = false;
  EXPECT_TRUE(TWorldQueries(world).CheckForestsOnLine(MakeXYZ(0, 0, 2), MakeXYZ(100, 0, 2)).empty());
}

}  // namespace
