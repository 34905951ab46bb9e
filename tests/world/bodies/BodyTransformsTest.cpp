/*
 * Checks how moving, turning and resizing a body changes its geometry and everything that hangs on
 * it. Scenes are built from small fixtures, one operation is applied, and vertex positions,
 * bounds, links or active faces are compared with values worked out by hand or with the shared
 * rotation helper. Height and factor edits follow one pattern: a call reports success and messages
 * in its outcome, and the recorded message window must stay empty. The later tests cover parent
 * and link bookkeeping, including cycles, and what a geometry update recomputes for each kind of
 * body.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/CommonFunctions.h"
#include "support/PointMatchers.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/Floor.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

using bodytest::AddBuilding;
using bodytest::AttachMicrof;
using bodytest::AttachSound;
using bodytest::MakeChild;

// ---- Followers ---------------------------------------------------------------------------------

// A building with a balcony attached to it, a grandchild on the balcony that is not attached, a
// child of the building that is not attached, and sources and points on the building and on the
// balcony, attached or not.
struct FollowerScene {
  // Buildings are given as two plan corners, a base and a height, so the balcony fills x 10 to 12
  // and z 3 to 4. The last argument of the child, sound and point helpers says whether the
  // follower is attached.
  FollowerScene() {
    building = AddBuilding(world, 0, 0, 10, 10, 0, 20);
    balcony = AddBuilding(world, 10, 0, 12, 2, 3, 1);
    onBalcony = AddBuilding(world, 12, 0, 13, 1, 3, 1);
    loose = AddBuilding(world, 20, 20, 22, 22, 0, 3);
    MakeChild(*building, *balcony, true);
    MakeChild(*balcony, *onBalcony, false);
    MakeChild(*building, *loose, false);
    keptSound = AttachSound(world, *building, MakeXYZ(5, -1, 2), true);
    freeSound = AttachSound(world, *building, MakeXYZ(6, -1, 2), false);
    keptMicrof = AttachMicrof(world, *building, MakeXYZ(5, 11, 2), true);
    freeMicrof = AttachMicrof(world, *building, MakeXYZ(6, 11, 2), false);
    balconyMicrof = AttachMicrof(world, *balcony, MakeXYZ(11, -1, 4), true);
  }

  // One point per follower that shows where it went.
  std::map<std::string, TXYZ> Positions() const {
    // These names are the keys that the test cases list as moved. A name misspelt there matches no
    // follower, and the real one would then be expected to stay in place.
    return {{"building", building->Verts.front()->pnt},
            {"balcony", balcony->Verts.front()->pnt},
            {"on balcony", onBalcony->Verts.front()->pnt},
            {"loose child", loose->Verts.front()->pnt},
            {"kept source", keptSound->PointGeometry()->pnt},
            {"free source", freeSound->PointGeometry()->pnt},
            {"kept point", keptMicrof->Coord},
            {"free point", freeMicrof->Coord},
            {"balcony point", balconyMicrof->Coord}};
  }

  TWorld world;
  TBody* building = nullptr;
  TBody* balcony = nullptr;
  TBody* onBalcony = nullptr;
  TBody* loose = nullptr;
  TSoundObj* keptSound = nullptr;
  TSoundObj* freeSound = nullptr;
  TMicrofObj* keptMicrof = nullptr;
  TMicrofObj* freeMicrof = nullptr;
  TMicrofObj* balconyMicrof = nullptr;
};

TEST(BodyTransforms, FollowersMoveAndTurnWithTheBody) {
  const TXYZ shift = MakeXYZ(10, 0, 0);
  const TXYZ centre = MakeXYZ(5, 5, 10);  // the building's bounding-box centre
  const TXYZ origin = MakeXYZ(0, 0, 0);
  struct Case {
    const char* name;
    std::function<void(FollowerScene&)> op;
    std::function<TXYZ(const TXYZ&)> move;
    // Followers not named here must keep their position, so each case checks both who moves and
    // who stays.
    std::vector<std::string> moved;
  };
  // The set of followers grows from case to case. A shift takes only what is attached all the way
  // up to the building. A turn about the centre also takes the unattached grandchild on the
  // balcony, and a turn about a given point takes the loose child too. The free source and the
  // free point stay behind in all three.
  const std::vector<Case> cases = {
      {"shift",
       [&](FollowerScene& s) { s.building->ShiftBody(shift); },
       [&](const TXYZ& p) { return AddXYZ(p, shift); },
       {"building", "balcony", "kept source", "kept point", "balcony point"}},
      {"turn about the centre",
       [](FollowerScene& s) { s.building->RotateBody(90); },
       [&](const TXYZ& p) { return RotatePointAround(p, centre, 0, 0, 90); },
       {"building", "balcony", "on balcony", "kept source", "kept point", "balcony point"}},
      {"turn about a point",
       [&](FollowerScene& s) { s.building->RotateBody(90, origin); },
       [&](const TXYZ& p) { return RotatePointAround(p, origin, 0, 0, 90); },
       {"building", "balcony", "on balcony", "loose child", "kept source", "kept point", "balcony point"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case keeps one operation from adding to the last.
    FollowerScene scene;
    const auto before = scene.Positions();
    c.op(scene);
    const auto after = scene.Positions();
    for (const auto& [name, p] : before) {
      SCOPED_TRACE(name);
      const bool moves = std::find(c.moved.begin(), c.moved.end(), name) != c.moved.end();
      // For the shift, the kept source goes from (5, -1, 2) to (15, -1, 2), while the free source
      // must still be at (6, -1, 2).
      EXPECT_POINT_NEAR(after.at(name), moves ? c.move(p) : p, 1e-9);
    }
    // The operation was called on the building, yet its attached child has to be marked for a
    // rebuild as well.
    EXPECT_TRUE(scene.balcony->NeedRebuild);
  }
}

TEST(BodyTransforms, PolylineAndPolygonObjectsFollowByKind) {
  TWorld world;
  TBody* screen = AddBuilding(world, 0, 0, 10, 1, 0, 3);
  std::vector<std::unique_ptr<TPolyLineBody>> lines;
  // This order fixes the indexes used below: 0 is the road, 1 and 2 are the screens, 3 is the line
  // on a body. Only the two screen kinds follow their parent.
  for (std::uint8_t kind : {kPolyLineRoad, kPolyLineScreen, kPolyLineClosedScreen, kPolyLineOnBody}) {
    lines.push_back(std::make_unique<TPolyLineBody>());
    lines.back()->PLBodyTip = kind;
    lines.back()->AddVertex(MakeXYZ(0, 0, 0), 1);
    lines.back()->AddVertex(MakeXYZ(10, 0, 0), 1);
    // The link is made by hand in both directions. The local vector owns the polyline, and the
    // body gets only a plain pointer to it.
    lines.back()->ParentBody = screen;
    screen->LinkedPLBodyes.push_back(lines.back().get());
  }
  std::vector<std::unique_ptr<TPolygonBody>> areas;
  for (std::uint8_t kind : {kPolygonForest, kPolygonSoundSurface}) {
    areas.push_back(std::make_unique<TPolygonBody>());
    TPolygonBody& area = *areas.back();
    area.PLGBodyTip = kind;
    TMyVertex* a = area.AddVertex(MakeXYZ(0, 0, 0), 0);
    TMyVertex* b = area.AddVertex(MakeXYZ(1, 0, 0), 0);
    TMyVertex* c = area.AddVertex(MakeXYZ(0, 1, 0), 0);
    area.AddFace(a, b, c, 0);
    areas.back()->ParentBody = screen;
    screen->LinkedPLGBodyes.push_back(areas.back().get());
  }

  screen->ShiftBody(MakeXYZ(0, 5, 0));
  // One entry per kind in the loop above: all lines start at y = 0, and those that follow gain the
  // 5 m of the shift.
  const double expectedLineY[] = {0, 5, 5, 0};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_DOUBLE_EQ(lines[i]->Verts.front()->pnt.y, expectedLineY[i]) << "polyline kind " << i;
  }
  EXPECT_DOUBLE_EQ(areas[0]->Verts.front()->pnt.y, 5) << "a forest area follows";
  EXPECT_DOUBLE_EQ(areas[1]->Verts.front()->pnt.y, 0) << "a source surface does not";

  // A half turn about the screen's own centre (5, 5.5) takes the axis end (10, 5) to (0, 6).
  screen->RotateBody(180);
  EXPECT_POINT_NEAR(lines[1]->Verts.back()->pnt, MakeXYZ(0, 6, 0), 1e-9);
  // The road line has ignored both the shift and the turn, so its end is still where it was added.
  EXPECT_POINT_NEAR(lines[0]->Verts.back()->pnt, MakeXYZ(10, 0, 0), 1e-9);
}

TEST(BodyTransforms, ParentLinksThatCloseACycleMoveEveryBodyOnce) {
  TWorld world;
  TBody* a = AddBuilding(world, 0, 0, 1, 1, 0, 1);
  TBody* b = AddBuilding(world, 5, 0, 6, 1, 0, 1);
  MakeChild(*a, *b, true);
  MakeChild(*b, *a, true);
  TMicrofObj* onB = AttachMicrof(world, *b, MakeXYZ(5, -1, 0), true);

  // Each body is the attached parent of the other, so a walk along the children comes back to its
  // start. A height of 2 shows that every body was moved once; a second visit would give 4, and a
  // walk without an end condition would not return.
  a->ShiftBody(MakeXYZ(0, 0, 2));
  EXPECT_DOUBLE_EQ(a->BoundBox[0].z, 2);
  EXPECT_DOUBLE_EQ(b->BoundBox[0].z, 2);
  EXPECT_DOUBLE_EQ(onB->Coord.z, 2);

  a->RotateBody(90, MakeXYZ(0, 0, 0));
  // The point on b already carries the lift of 2, hence the start at (5, -1, 2) instead of the
  // coordinates it was attached with.
  const TXYZ turned = RotatePointAround(MakeXYZ(5, -1, 2), MakeXYZ(0, 0, 0), 0, 0, 90);
  EXPECT_POINT_NEAR(onB->Coord, turned, 1e-9);
  // A turn without a given point uses the body's own centre. It is read here, after the first turn
  // has moved it and before the second one starts.
  const TXYZ centre = a->BoundCentr;
  a->RotateBody(90);
  EXPECT_POINT_NEAR(onB->Coord, RotatePointAround(turned, centre, 0, 0, 90), 1e-9);
}

TEST(BodyTransforms, ChangeBody0HeightLiftsTheLowestPointToTheBase) {
  TWorld world;
  TBody* b = AddBuilding(world, 0, 0, 4, 4, 2, 4);
  // The field holds the wanted base and the call applies it. The lowest point rises from 2 to 5,
  // and the top goes with it from 6 to 9, so the height of 4 is kept.
  b->Body0Height = 5;
  b->ChangeBody0Height();
  EXPECT_DOUBLE_EQ(b->BoundBox[0].z, 5);
  EXPECT_DOUBLE_EQ(b->BoundBox[1].z, 9);
}

// ---- Heights -----------------------------------------------------------------------------------

TEST(BodyTransforms, ChangeBodyHeightRespectsTheStoreys) {
  struct Case {
    double wanted;
    bool refused;
    double top;
  };
  // Two storeys of 3 m, each with a 0.3 m base, add up to 2 x (3 + 0.3) = 6.6 m. That lies between
  // the refused 6 and the accepted 7. The last row asks for the height the building already has,
  // which counts as done.
  const Case cases[] = {{6, true, 20}, {7, false, 7}, {25, false, 25}, {20, false, 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    // Catches messages shown directly to the user. The refusal text must come back in the outcome
    // instead, so this recorder has to stay empty in every case.
    bodytest::RecordedMessages messages;
    TWorld world;
    TBody* b = AddBuilding(world, 0, 0, 10, 10, 0, 20);
    for (int i = 0; i < 2; ++i) {
      b->Floors.push_back(std::make_unique<TFloor>(b));
      b->Floors.back()->FloorHeight = 3;
      b->Floors.back()->FloorBaseDz = 0.3;
    }
    // The wanted height is written to the field before the call. When the call refuses, it puts
    // the field back to the real height, so asking for 6 leaves 20 in both the field and the
    // bounds.
    b->BodyHeight = c.wanted;
    const TEditOutcome outcome = b->ChangeBodyHeight();
    EXPECT_DOUBLE_EQ(b->BoundBox[1].z, c.top);
    EXPECT_DOUBLE_EQ(b->BoundBox[0].z, 0);
    EXPECT_DOUBLE_EQ(b->BodyHeight, c.top);
    EXPECT_EQ(outcome.done, !c.refused);
    if (c.refused) {
      EXPECT_EQ(outcome.messages,
                std::vector<std::string>{"Нельзя настолько уменьшить высоту здания - мешают этажи!"});
    } else {
      EXPECT_TRUE(outcome.messages.empty());
    }
    EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  }
}

TEST(BodyTransforms, ChangeBodyHeightWithoutWallsKeepsTheGeometry) {
  TWorld world;
  TBody* box = world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(1, 1, 5)), false);
  // A plain box has no walls to stretch, so a new height leaves its vertices alone and the top
  // stays at 5.
  box->BodyHeight = 3;
  box->ChangeBodyHeight();
  EXPECT_DOUBLE_EQ(box->BoundBox[1].z, 5);
}

TEST(BodyTransforms, ChangeBodyHeightRaisesAForestStripTop) {
  TBody forest(kBodyForest);
  TMyVertex* foot = forest.AddVertex(MakeXYZ(0, 0, 1), kVertexFixed, true);
  forest.AddVertex(MakeXYZ(5, 0, 1), kVertexFixed, true);
  TMyVertex* top = forest.AddVertex(MakeXYZ(0, 0, 9), kVertexOutline, true);
  TMyVertex* otherTop = forest.AddVertex(MakeXYZ(5, 0, 9), kVertexOutline, true);
  // The height counts from the foot of the strip, not from zero: 1 + 12 = 13. Both outline
  // vertices at the top are set to it and the fixed ones at the foot stay.
  forest.BodyHeight = 12;
  forest.ChangeBodyHeight();
  EXPECT_DOUBLE_EQ(top->pnt.z, 13);
  EXPECT_DOUBLE_EQ(otherTop->pnt.z, 13);
  EXPECT_DOUBLE_EQ(foot->pnt.z, 1);
}

// A screen of five cross-sections 10 m apart along x: lower edges at z 0, upper edges at z 10.
struct CrossEdgeRun {
  // Each pass adds one lower and one upper edge at the same x, so equal indexes in the two lists
  // mean the same cross-section.
  CrossEdgeRun() {
    for (int i = 0; i < 5; ++i) {
      const double x = 10.0 * i;
      body.DownPLEdges.push_back(body.AddEdge(MakeXYZ(x, 0, 0), MakeXYZ(x, 1, 0), kEdgeFeature));
      body.UpPLEdges.push_back(body.AddEdge(MakeXYZ(x, 0, 10), MakeXYZ(x, 1, 10), kEdgeFeature));
    }
  }
  std::vector<double> UpperHeights() const {
    std::vector<double> heights;
    // One height per edge, taken at its centre; a tilt between the two ends would not show in this
    // result.
    for (const TEdge* e : body.UpPLEdges) heights.push_back(e->GetCenterPoint().z);
    return heights;
  }
  // The kind matters here: the ramp over cross edges is applied to this screen but not once it is
  // turned into a building.
  TBody body{kBodyScreen};
};

TEST(BodyTransforms, ChangeEdgesHeightRampsTheCrossEdges) {
  struct Case {
    const char* name;
    int from;
    int to;
    double z1;
    double z2;
    std::vector<double> heights;
  };
  // Heights between the two given edges follow the distance along the run. Climbing from 2 to 6
  // over 40 m gives 2 + 4 x 20 / 40 = 4 at the middle edge. In the partial run, edges 0 and 4 lie
  // outside and keep 10. With a rise of only 0.0005 the edges in between take the first height,
  // while the last edge still gets exactly the height asked for.
  const Case cases[] = {
      {"even climb", 0, 4, 2, 6, {2, 3, 4, 5, 6}},
      {"edges given the other way", 4, 0, 6, 2, {2, 3, 4, 5, 6}},
      {"a part of the run", 1, 3, 0, 1, {10, 0, 0.5, 1, 10}},
      {"a rise below a millimetre is none", 0, 4, 2, 2.0005, {2, 2, 2, 2, 2.0005}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CrossEdgeRun run;
    run.body.ChangeEdgesHeight(run.body.UpPLEdges[c.from], run.body.UpPLEdges[c.to], c.z1, c.z2);
    const std::vector<double> heights = run.UpperHeights();
    ASSERT_EQ(heights.size(), c.heights.size());
    for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], c.heights[i], 1e-9) << i;
  }
}

TEST(BodyTransforms, ChangeEdgesHeightIgnoresForeignEdgesAndOtherBodies) {
  CrossEdgeRun run;
  TBody other(kBodyScreen);
  TEdge* foreign = other.AddEdge(MakeXYZ(0, 0, 0), MakeXYZ(0, 1, 0), 1);
  // An edge of another body cannot end a run, and neither can the same edge given twice. Both
  // calls must leave all five upper edges at 10.
  run.body.ChangeEdgesHeight(run.body.UpPLEdges[0], foreign, 2, 6);
  run.body.ChangeEdgesHeight(run.body.UpPLEdges[0], run.body.UpPLEdges[0], 2, 6);
  EXPECT_EQ(run.UpperHeights(), std::vector<double>(5, 10));

  // Lower edges form a run of their own.
  run.body.ChangeEdgesHeight(run.body.DownPLEdges[0], run.body.DownPLEdges[2], -2, 0);
  // The edge halfway between -2 and 0 ends at -1.
  EXPECT_NEAR(run.body.DownPLEdges[1]->GetCenterPoint().z, -1, 1e-9);

  run.body.BodyTip = kBodyBuilding;
  run.body.ChangeEdgesHeight(run.body.UpPLEdges[0], run.body.UpPLEdges[4], 2, 6);
  EXPECT_EQ(run.UpperHeights(), std::vector<double>(5, 10));
}

TEST(BodyTransforms, UpdateGeometryPutsARisenLowerCrossEdgeBelowTheUpperOne) {
  CrossEdgeRun run;
  TEdge* down = run.body.DownPLEdges[2];
  // One end reaches the upper edge at z = 10 while the other stays lower. That is enough for the
  // update to set both ends to 9.9, which is 0.1 below the upper edge.
  down->v2->pnt.z = 10;
  down->v1->pnt.z = 3;
  run.body.UpdateGeometry(true);
  EXPECT_DOUBLE_EQ(down->v1->pnt.z, 9.9);
  EXPECT_DOUBLE_EQ(down->v2->pnt.z, 9.9);
  EXPECT_DOUBLE_EQ(run.body.DownPLEdges[1]->v1->pnt.z, 0) << "a lower edge below its upper edge stays";
}

TEST(BodyTransforms, ChangeBodyHeightLiftsTheUpperCrossEdgesOfAScreen) {
  CrossEdgeRun run;
  // Raises the foot of one cross-section, to show that the height is measured from each section's
  // own lower edge: 1 + 4 = 5 there, 0 + 4 = 4 elsewhere.
  run.body.DownPLEdges[3]->v1->pnt.z = 1;
  run.body.DownPLEdges[3]->v2->pnt.z = 1;
  run.body.BodyHeight = 4;
  run.body.ChangeBodyHeight();
  EXPECT_EQ(run.UpperHeights(), (std::vector<double>{4, 4, 4, 5, 4}));
}

TEST(BodyTransforms, ChangeGValTakesOnlyFactorsFromZeroToOne) {
  struct Case {
    const char* text;
    double gval;
    bool refused;
  };
  // Both limits, 0 and 1, are accepted, and a comma works as the decimal sign. A refused value
  // leaves the starting 0.7 in place and returns one message.
  const Case cases[] = {{"0.3", 0.3, false}, {"0,5", 0.5, false}, {"1", 1, false},
                        {"0", 0, false},     {"1.5", 0.7, true},  {"-0.1", 0.7, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    bodytest::RecordedMessages messages;
    TBody body(kBodyRelief);
    body.Gval = 0.7;
    const TEditOutcome outcome = body.ChangeGVal(c.text);
    EXPECT_DOUBLE_EQ(body.Gval, c.gval);
    EXPECT_EQ(outcome.done, !c.refused);
    EXPECT_EQ(outcome.messages.size(), c.refused ? 1U : 0U);
    if (c.refused) {
      EXPECT_EQ(outcome.messages.front(), "Нужно ввести число в диапазоне от 0 до 1");
    }
    EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  }
  TBody body(kBodyRelief);
  // Text that is no number at all is not reported as a refusal: the call throws, so a caller has
  // to handle both ways of failing.
  EXPECT_THROW(body.ChangeGVal("abc"), EConvertError);
}

// ---- Edge moves --------------------------------------------------------------------------------

TEST(EdgeMoves, ExtendAndMoveSingleEdges) {
  struct Case {
    const char* name;
    TXYZ a;
    TXYZ b;
    std::function<void(TEdge&)> op;
    TXYZ newA;
    TXYZ newB;
  };
  const TXYZ a4 = MakeXYZ(0, 0, 0), b4 = MakeXYZ(4, 0, 0);
  // The plain edge is 4 m long, and a positive amount moves an end outwards. Taking 2 off each
  // side makes both ends meet at x = 2; taking 3 would make them pass each other, so nothing
  // happens. Setting the height moves the midpoint and keeps the slope: ends at 1 and 3 have their
  // middle at 2, so going to 5 adds 3 to both and gives 4 and 6.
  const Case cases[] = {
      {"shorten by more than half: nothing", a4, b4, [](TEdge& e) { e.ExtendV1V2(-3); }, a4, b4},
      {"shorten by 1 on each side", a4, b4, [](TEdge& e) { e.ExtendV1V2(-1); }, {1, 0, 0}, {3, 0, 0}},
      {"lengthen by 1 on each side", a4, b4, [](TEdge& e) { e.ExtendV1V2(1); }, {-1, 0, 0}, {5, 0, 0}},
      {"shorten by half collapses", a4, b4, [](TEdge& e) { e.ExtendV1V2(-2); }, {2, 0, 0}, {2, 0, 0}},
      {"extend the first end", a4, b4, [](TEdge& e) { e.ExtendV1(1); }, {-1, 0, 0}, b4},
      {"extend the second end", a4, b4, [](TEdge& e) { e.ExtendV2(-1); }, a4, {3, 0, 0}},
      {"to the right of the direction",
       a4,
       {10, 0, 0},
       [](TEdge& e) { e.ShiftByNormal(1); },
       {0, -1, 0},
       {10, -1, 0}},
      {"midpoint to a height", {0, 0, 1}, {4, 0, 3}, [](TEdge& e) { e.SetZ(5); }, {0, 0, 4}, {4, 0, 6}},
      {"shift", a4, b4, [](TEdge& e) { e.Shift(MakeXYZ(1, 2, 3)); }, {1, 2, 3}, {5, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBody body(kBodyRelief);
    TEdge* e = body.AddEdge(c.a, c.b, 0);
    c.op(*e);
    EXPECT_POINT_NEAR(e->v1->pnt, c.newA, 1e-9);
    EXPECT_POINT_NEAR(e->v2->pnt, c.newB, 1e-9);
  }
}

TEST(EdgeMoves, ShiftCarriesThePolylineVerticesMadeFromTheEdge) {
  TBody road(kBodyRoad);
  TEdge* cross = road.AddEdge(MakeXYZ(0, 0, 0), MakeXYZ(0, 4, 0), kEdgeFeature);
  TPolyLineBody axis;
  TMyVertex* made = axis.AddVertex(MakeXYZ(0, 2, 0), 1);
  axis.AddVertex(MakeXYZ(10, 2, 0), 1);
  // The tie needs both directions: the vertex names its edge, and the edge lists the vertices it
  // must carry along.
  made->PLEdge = cross;
  cross->PLVerts.push_back(made);
  // Fills the perimeter while the axis still lies at z = 0, so the 3 found after the move can only
  // come from a later update.
  axis.UpdateGeometry();

  cross->SetZ(3);
  EXPECT_POINT_NEAR(made->pnt, MakeXYZ(0, 2, 3), 1e-12);
  EXPECT_DOUBLE_EQ(axis.Perimeter.front().z, 3) << "the polyline object was updated";
}

TEST(EdgeMoves, VertexShiftTakesItsSkirtCornerAndScaleMultiplies) {
  TMyVertex corner(MakeXYZ(1, 2, 3), kVertexOutline);
  TMyVertex skirt(MakeXYZ(1, 2, -10), kVertexFixed);
  // The skirt corner lies below the outline corner and takes the same shift, from -10 to -9 in z.
  // The scale below then multiplies the already shifted (2, 3, 4) by 2, measured from the origin.
  corner.PairVertex = &skirt;
  corner.Shift(MakeXYZ(1, 1, 1));
  EXPECT_POINT_NEAR(skirt.pnt, MakeXYZ(2, 3, -9), 1e-12);
  corner.SetScale(2);
  EXPECT_POINT_NEAR(corner.pnt, MakeXYZ(4, 6, 8), 1e-12);
}

// ---- Links -------------------------------------------------------------------------------------

TEST(BodyLinks, FirstParentClimbsAttachedParents) {
  struct Case {
    const char* name;
    bool childKeeps;
    bool parentKeeps;
    bool parentHasParent;
    const char* expected;
  };
  // The climb goes on only while the current body is attached to its parent. It stops at the child
  // itself if that is not attached, and at the parent if that has no parent or does not follow it.
  const Case cases[] = {
      {"through an attached parent", true, true, true, "grandparent"},
      {"a child that does not follow", false, true, true, "child"},
      {"a parent without parent", true, true, false, "parent"},
      {"a parent that does not follow its own", true, false, true, "parent"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TBody grandparent(kBodyBuilding), parent(kBodyBuilding), child(kBodyBuilding);
    grandparent.Name = "grandparent";
    parent.Name = "parent";
    child.Name = "child";
    if (c.parentHasParent) MakeChild(grandparent, parent, c.parentKeeps);
    MakeChild(parent, child, c.childKeeps);
    EXPECT_EQ(child.FirstParent()->Name, c.expected);
    // These bodies are locals, so the pointers between them are cleared before they go out of
    // scope.
    child.ParentBody = nullptr;
    parent.ParentBody = nullptr;
    parent.ChildBodyes.clear();
    grandparent.ChildBodyes.clear();
  }
}

TEST(BodyLinks, WalksOverACycleOfParentsEnd) {
  TBody a(kBodyBuilding), b(kBodyBuilding), c(kBodyBuilding), stranger(kBodyBuilding);
  MakeChild(a, b, true);
  MakeChild(b, c, true);
  MakeChild(c, a, true);
  // A closed loop has no topmost body, so the test asks only that the climb ends with some body,
  // not which one.
  EXPECT_NE(a.FirstParent(), nullptr);
  EXPECT_TRUE(a.HasBodyInLinks(&c));
  // A body outside the loop is the hard case: the search has to visit the whole loop and still
  // stop.
  EXPECT_FALSE(a.HasBodyInLinks(&stranger));
  for (TBody* body : {&a, &b, &c}) {
    body->ParentBody = nullptr;
    body->ChildBodyes.clear();
  }
}

TEST(BodyLinks, HasBodyInLinksFollowsChildrenDownwards) {
  TBody top(kBodyBuilding), middle(kBodyBuilding), bottom(kBodyBuilding), sibling(kBodyBuilding);
  // None of the children is attached, which shows that this search follows the parent and child
  // links whether or not a child moves with its parent.
  MakeChild(top, middle, false);
  MakeChild(middle, bottom, false);
  MakeChild(top, sibling, false);
  EXPECT_TRUE(top.HasBodyInLinks(&top));
  EXPECT_TRUE(top.HasBodyInLinks(&bottom));
  EXPECT_TRUE(bottom.HasBodyInLinks(&middle)) << "the parent";
  EXPECT_FALSE(bottom.HasBodyInLinks(&top)) << "only the direct parent counts upwards";
  // The sibling could be reached only by going up to the top and down again, and the search does
  // not turn around like that.
  EXPECT_FALSE(middle.HasBodyInLinks(&sibling));
  for (TBody* body : {&top, &middle, &bottom, &sibling}) {
    body->ParentBody = nullptr;
    body->ChildBodyes.clear();
  }
}

TEST(BodyLinks, LinksAreKeptOnBothSidesWithTheReliefFlag) {
  TBody relief(kBodyRelief), house(kBodyBuilding), shed(kBodyBuilding);
  house.AddToLinkedBodyes(&relief);
  // Adding the same body again and adding null both change nothing, so one entry is expected on
  // each side.
  house.AddToLinkedBodyes(&relief);
  house.AddToLinkedBodyes(nullptr);
  EXPECT_EQ(house.LinkedBodyes, std::vector<TBody*>{&relief});
  EXPECT_EQ(relief.LinkedBodyes, std::vector<TBody*>{&house});
  // The flag says that a partner is relief. It is therefore set on the house and not on the relief
  // body itself.
  EXPECT_TRUE(house.LinkedToRelief);
  EXPECT_FALSE(relief.LinkedToRelief);

  house.AddToLinkedBodyes(&shed);
  EXPECT_FALSE(shed.LinkedToRelief);
  // Removal from the relief's side clears both lists and the flag on the house. The link to the
  // shed remains, so the flag depends on the relief link and not on having links at all.
  relief.DeleteFromLinkedBodyes(&house);
  EXPECT_EQ(house.LinkedBodyes, std::vector<TBody*>{&shed});
  EXPECT_TRUE(relief.LinkedBodyes.empty());
  EXPECT_FALSE(house.LinkedToRelief);
  house.DeleteFromLinkedBodyes(&shed);
}

TEST(BodyLinks, UnLinkLeavesTheParent) {
  bodytest::RecordedMessages messages;
  TBody parent(kBodyBuilding), child(kBodyBuilding);
  parent.Name = "Здание-1";
  MakeChild(parent, child, true);
  EXPECT_EQ(child.DoFindFirstParent().messages, std::vector<std::string>{"First Parent = Здание-1"});
  EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  // Leaving the parent has to undo three things together: the pointer to the parent, the attached
  // flag and the entry in the parent's list of children.
  child.UnLink();
  EXPECT_EQ(child.ParentBody, nullptr);
  EXPECT_FALSE(child.KeepParentBody);
  EXPECT_TRUE(parent.ChildBodyes.empty());
}

// ---- Recomputation -----------------------------------------------------------------------------

TEST(BodyTransforms, UpdateGeometryChoosesTheActiveFacesByKind) {
  // Relief: a level square and a sloped one.
  auto relief = bodytest::MakeReliefGrid(2, 1, 10, [](double x, double) { return x > 10 ? 2.0 : 0.0; });
  // The height function gives 2 only beyond x = 10, so the first 10 m square is level and the
  // second climbs to its far side. Each square consists of two triangles.
  relief->UpdateGeometry(true);
  EXPECT_EQ(relief->ActiveFaces.size(), 2U) << "the two sloped triangles of the second square";
  for (const TFace* f : relief->ActiveFaces) EXPECT_GT(f->Centroid.x, 10);

  // A screen: only its side faces; a road: faces whose shortest edge exceeds 0.2 m.
  auto screen = worldtest::MakeBox(kBodyScreen, MakeXYZ(0, 0, 0), MakeXYZ(10, 0.3, 3));
  screen->UpdateGeometry(true);
  // A box has six sides of two triangles each. Without top and bottom, 4 x 2 = 8 remain, and the
  // 0.3 m thickness does not matter for a screen.
  EXPECT_EQ(screen->ActiveFaces.size(), 8U);
  auto road = worldtest::MakeBox(kBodyRoad, MakeXYZ(0, 0, 0), MakeXYZ(10, 6, 0.1));
  road->UpdateGeometry(true);
  EXPECT_EQ(road->ActiveFaces.size(), 4U) << "bottom and top; the sides are 0.1 m high";
  auto house = worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 6, 3));
  house->UpdateGeometry(true);
  EXPECT_TRUE(house->ActiveFaces.empty());
}

TEST(BodyTransforms, UpdateGeometryMarksReliefCreasesAsFeatureEdges) {
  auto relief = bodytest::MakeReliefGrid(2, 1, 10, [](double x, double) { return x > 10 ? 2.0 : 0.0; });
  // Every edge starts as a feature edge, so an interior one found later proves that the update
  // reclassified it. The skirt edge is added after this loop and keeps its own kind.
  for (const auto& e : relief->Edges) e->tip = kEdgeFeature;
  TEdge* skirt = relief->AddEdge(MakeXYZ(0, 0, 0), MakeXYZ(0, 0, -5), kEdgeReliefSkirt);
  relief->UpdateGeometry(true);
  TEdge* inFlat =
      relief->GetEdge(relief->FindVertex(MakeXYZ(0, 0, 0)), relief->FindVertex(MakeXYZ(10, 10, 0)));
  TEdge* crease =
      relief->GetEdge(relief->FindVertex(MakeXYZ(10, 0, 0)), relief->FindVertex(MakeXYZ(10, 10, 0)));
  TEdge* border =
      relief->GetEdge(relief->FindVertex(MakeXYZ(0, 0, 0)), relief->FindVertex(MakeXYZ(10, 0, 0)));
  // The diagonal of the level square lies between two triangles in one plane and becomes interior.
  // The edge at x = 10 separates level from sloped ground, and the border edge has a triangle on
  // one side only; both stay feature edges.
  EXPECT_EQ(inFlat->tip, kEdgeInterior);
  EXPECT_EQ(crease->tip, kEdgeFeature);
  EXPECT_EQ(border->tip, kEdgeFeature);
  EXPECT_EQ(skirt->tip, kEdgeReliefSkirt);
}

TEST(BodyTransforms, TurnedWallsTakeTheirFirstFaceNormalAndNewBounds) {
  TWorld world;
  TBody* b = AddBuilding(world, 0, 0, 10, 4, 0, 6);
  b->RotateBody(90);
  for (const auto& wall : b->Walls) {
    ASSERT_FALSE(wall->WallFaces.empty());
    EXPECT_POINT_NEAR(wall->Normal, wall->WallFaces.front()->Normal, 1e-12);
  }
  const TWall* first = b->Walls.front().get();
  // The plan is 10 by 4 around (5, 2). A quarter turn makes it span x 3 to 7 and y -3 to 7, so the
  // first wall, 10 m long, now stands on x = 7.
  EXPECT_POINT_NEAR(first->BoundBox[0], MakeXYZ(7, -3, 0), 1e-9);
  EXPECT_POINT_NEAR(first->BoundBox[1], MakeXYZ(7, 7, 6), 1e-9);
}

}  // namespace
