/*
 * Covers a noise source as a data object: its defaults, copying, group lookup, geometry text, zero
 * radius, height above ground, picking by a ray, footprint and shifting. A source refers to its
 * line or area through a plain pointer, while the world's lists own those bodies, so the helpers
 * add a body to the world first and then link it. GeomTip has to be set together with Geometry,
 * because the code chooses its branch by that kind. Most checks run as tables of cases with a new
 * source for each row, so no result leaks into the next.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "support/PointMatchers.h"
#include "world/Architect.h"
#include "world/RoomTestSupport.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// Three different components, so a swapped or dropped axis shows up in the comparison.
const TXYZ kShift = MakeXYZ(1, 2, 3);

// Adds a 4 m line along x to the end of the world's list. The world owns it, and the returned
// pointer stays valid when the list grows, because the list holds pointers and not the bodies
// themselves.
TPolyLineBody* AddLine(TWorld& world) {
  world.WPolyLineBodyes.push_back(std::make_unique<TPolyLineBody>());
  TPolyLineBody* line = world.WPolyLineBodyes.back().get();
  line->AddVertex(MakeXYZ(0, 0, 0), 1);
  line->AddVertex(MakeXYZ(4, 0, 0), 1);
  return line;
}

// Adds a right triangle with 4 m legs at z 0, owned by the world. The corners run
// counter-clockwise seen from above, which makes its only face look up; the height and picking
// tests depend on that.
TPolygonBody* AddArea(TWorld& world) {
  world.WPolygonBodyes.push_back(std::make_unique<TPolygonBody>());
  TPolygonBody* area = world.WPolygonBodyes.back().get();
  TMyVertex* a = area->AddVertex(MakeXYZ(0, 0, 0), 1);
  TMyVertex* b = area->AddVertex(MakeXYZ(4, 0, 0), 1);
  TMyVertex* c = area->AddVertex(MakeXYZ(0, 4, 0), 1);
  area->AddFace(a, b, c, kFaceTop);
  return area;
}

// Teta 12.57 is 4 pi rounded, radiation into full space. GroupID 0 already denotes the root group,
// whereas IndexInGroup -1 is no valid position. There is no geometry at all until SetPointGeometry
// is called or a body is linked.
TEST(SoundObj, ANewSourceBelongsToItsWorldsCommander) {
  TWorld world;
  TSoundObj sound(&world);
  EXPECT_EQ(sound.Name, "none");
  EXPECT_EQ(sound.GeomTip, kSoundPoint);
  EXPECT_EQ(sound.Commander, world.SoundCommander.get());
  EXPECT_EQ(sound.InitialData.Owner, &sound);
  EXPECT_EQ(sound.Geometry, nullptr);
  EXPECT_EQ(sound.PointGeometry(), nullptr);
  EXPECT_TRUE(sound.Visible);
  EXPECT_FALSE(sound.Disabled);
  EXPECT_EQ(sound.IndexInGroup, -1);
  EXPECT_EQ(sound.GroupID, 0);
  EXPECT_TRUE(sound.Lw.Day.isempty);
  EXPECT_DOUBLE_EQ(sound.Fi, 1.0);
  EXPECT_DOUBLE_EQ(sound.Teta, 12.57);
}

// Enumerated values are cast to double so that they fit the same table as the hours, speeds and
// levels.
TEST(SoundObj, ANewSourcesInitialDataHasTheWorkingDefaults) {
  TWorld world;
  TSoundObj sound(&world);
  const TInitialSoundVals& data = sound.InitialData;
  const struct {
    const char* name;
    double value;
    double expected;
  } values[] = {{"DayHours", data.DayHours, 16},
                {"NightHours", data.NightHours, 8},
                {"Teta", data.Teta, 12.57},
                {"Ro", data.Ro, 7.5},
                {"Fi", data.Fi, 1},
                {"SrcAng", data.SrcAng, 0},
                {"Lmax", data.Road.Lmax, 80},
                {"LmaxNight", data.Road.LmaxNight, 80},
                {"Va", data.Road.Va, 60},
                {"VaForN", data.Road.VaForN, 60},
                {"TrackPercent", data.Road.TrackPercent, 40},
                {"MethodTip", static_cast<double>(data.Road.MethodTip), 2},
                {"MetroRailLen", data.Road.MetroRailLen, 25},
                {"TimeTip", static_cast<double>(data.TimeTip), 0}};
  for (const auto& v : values) EXPECT_DOUBLE_EQ(v.value, v.expected) << v.name;
  EXPECT_TRUE(data.isOktav);
  EXPECT_FALSE(data.isPulse);
  EXPECT_FALSE(data.isLp);
  EXPECT_TRUE(data.Vent.useKat);
  EXPECT_TRUE(data.OktavDirectivity.Directions.empty());
  // The commander's first list entry stands for the user's own data, and a new source refers to it
  // in three places. The assertion comes first because otherwise null pointers would compare equal
  // and the checks would pass.
  TSourceObj* userData = world.SoundCommander->SourcesList.Item(0);
  ASSERT_NE(userData, nullptr);
  EXPECT_EQ(data.SourceProps.SourceObj, userData);
  EXPECT_EQ(data.KorrScale.Source.SourceObj, userData);
  EXPECT_EQ(data.OktavDirectivity.Source.SourceObj, userData);
}

// Settings and power are copied in every case. Direction is also copied unless the target sits on
// a body and the geometry was not asked for; ComplexPoint, ParentPoint and ParentNormal belong to
// the geometry, though only the first two are compared here. Name and Geometry stay the target's
// own even when the geometry is asked for.
TEST(SoundObj, AssignCopiesTheSettingsAndTheDirectionOnlyWhereAllowed) {
  TWorld world;
  TBody body(kBodyBuilding);
  TSoundObj source(&world);
  source.Name = "source";
  source.Disabled = true;
  source.isGrouped = true;
  source.GroupID = 3;
  source.Description = "fan";
  source.Fi = 2;
  source.Teta = 6.28;
  source.InitialData.SoundTip = 7;
  source.InitialData.Road.Va = 90;
  source.Lw.Day.La = 77;
  source.UseDirection = true;
  source.isComplexSound = true;
  source.Direction = MakeXYZ(1, 0, 0);
  source.ComplexPoint = MakeXYZ(5, 5, 5);
  source.ParentPoint = MakeXYZ(6, 6, 6);
  source.ParentNormal = MakeXYZ(0, 1, 0);
  // Gives the source a real geometry, so the null Geometry expected in each target shows that the
  // pointer itself is not copied.
  source.SetPointGeometry(MakeXYZ(1, 1, 1));
  const struct {
    const char* name;
    bool onBody;
    bool withGeometry;
    bool directionCopied;
    bool pointsCopied;
  } cases[] = {
      {"free source, settings only", false, false, true, false},
      {"source on a body, settings only", true, false, false, false},
      {"source on a body with the geometry", true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj target(&world);
    target.ParentBody = c.onBody ? &body : nullptr;
    target.Direction = MakeXYZ(0, 0, 1);
    target.Assign(&source, c.withGeometry);
    EXPECT_EQ(target.Name, "none");
    EXPECT_EQ(target.Geometry, nullptr);
    EXPECT_TRUE(target.Disabled);
    EXPECT_TRUE(target.isGrouped);
    EXPECT_EQ(target.GroupID, 3);
    EXPECT_EQ(target.Description, "fan");
    EXPECT_DOUBLE_EQ(target.Teta, 6.28);
    EXPECT_DOUBLE_EQ(target.InitialData.Road.Va, 90);
    // InitialData is copied as a whole, but its Owner must still point at the target, or the
    // copied settings would refer to another source.
    EXPECT_EQ(target.InitialData.Owner, &target) << "the copied data belong to the target";
    EXPECT_DOUBLE_EQ(target.Lw.Day.La, 77);
    EXPECT_TRUE(target.UseDirection);
    EXPECT_TRUE(target.isComplexSound);
    EXPECT_EQ(target.Direction, c.directionCopied ? MakeXYZ(1, 0, 0) : MakeXYZ(0, 0, 1));
    EXPECT_EQ(target.ComplexPoint, c.pointsCopied ? MakeXYZ(5, 5, 5) : MakeXYZ(0, 0, 0));
    EXPECT_EQ(target.ParentPoint, c.pointsCopied ? MakeXYZ(6, 6, 6) : MakeXYZ(0, 0, 0));
    EXPECT_EQ(target.ParentBody, c.onBody ? &body : nullptr) << "links are never copied";
  }
  // A null source is accepted and leaves the target as it was.
  TSoundObj untouched(&world);
  untouched.Assign(nullptr, true);
  EXPECT_EQ(untouched.Description, "");
}

// ParentRoom alone separates 6 (none) from 2. For a composite source ComplexRoom decides: the same
// room as ParentRoom gives 3, null gives 4, a different room gives 5. Comparing the two pointers
// is thus what tells noise coming in from noise passing between rooms.
TEST(SoundObj, TheDefaultGroupKindFollowsTheRoomLinks) {
  TWorld world;
  TBody* building =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  TFloor* floor = worldtest::AddStorey(*building, 0, 0, 10, 10, 0, 3);
  TRoom* room = worldtest::AddRoom(*floor, 0, 0, 5, 10, "a");
  TRoom* other = worldtest::AddRoom(*floor, 5, 0, 10, 10, "b");
  const struct {
    const char* name;
    TRoom* parentRoom;
    bool complex;
    TRoom* complexRoom;
    int expected;
  } cases[] = {
      {"territory", nullptr, false, nullptr, 6},
      {"in a room", room, false, nullptr, 2},
      {"composite, outdoor noise into the room", room, true, room, 3},
      {"composite, room to the outside", room, true, nullptr, 4},
      {"composite, room to room", room, true, other, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj sound(&world);
    sound.ParentRoom = c.parentRoom;
    sound.isComplexSound = c.complex;
    sound.ComplexRoom = c.complexRoom;
    EXPECT_EQ(sound.GetDefaultSoundGroupType(), c.expected);
  }
}

// GroupID is a position in the commander's list: the root is 0 and the first child added is 1.
// Numbers past the end or below zero yield null, so a caller has to check the result.
TEST(SoundObj, GetSoundsGroupReadsTheCommandersList) {
  TWorld world;
  TSoundObj sound(&world);
  TSoundsGroup* child = world.SoundCommander->RootSoundsGroup()->NewChildGroup("child");
  sound.GroupID = 1;
  EXPECT_EQ(sound.GetSoundsGroup(), child);
  sound.GroupID = 0;
  EXPECT_EQ(sound.GetSoundsGroup(), world.SoundCommander->RootSoundsGroup());
  for (int outside : {2, -1}) {
    sound.GroupID = outside;
    EXPECT_EQ(sound.GetSoundsGroup(), nullptr) << outside;
  }
}

TEST(SoundObj, TheGeometryTextNamesThePointOrTheObjectsPlace) {
  TWorld world;
  TSoundObj point(&world);
  point.SetPointGeometry(MakeXYZ(1, 2, 3));
  EXPECT_EQ(point.GeometryToStr(), "1.000:2.000:3.000;");
  point.PointGeometry()->pnt = MakeXYZ(-0.5, 1234.56789, 0.0004);
  EXPECT_EQ(point.GeometryToStr(), "-0.500:1234.568:0.000;");

  TSoundObj area(&world);
  for (int i = 0; i < 3; ++i) AddArea(world);
  area.GeomTip = kSoundArea;
  area.Geometry = world.WPolygonBodyes[2].get();
  EXPECT_EQ(area.GeometryToStr(), "2");

  TSoundObj line(&world);
  // A first line is added only so that the linked one stands at position 1, not 0.
  AddLine(world);
  line.GeomTip = kSoundLine;
  line.Geometry = AddLine(world);
  EXPECT_EQ(line.GeometryToStr(), "1");
}

// The louder of the two maxima, less 11 dB for full space, plus 10 lg(12.57 / Teta), less the
// background when UseFon is set, gives x; the radius is 10^(x/20). The background is taken from
// the same period as the louder maximum: 80 - 11 - 40 = 29 by day, 80 - 11 - 30 = 39 by night. A
// maximum of 10 gives x = -1, about 0.89 m, which is under a metre and becomes 0.
TEST(SoundObj, TheZeroRadiusIsWhereTheFreeFieldLevelMeetsTheBackground) {
  TWorld world;
  TSoundCalcParams& params = world.SoundCommander->SoundParams;
  const struct {
    const char* name;
    double dayMax;
    double nightMax;
    double teta;
    bool useFon;
    double expected;
  } cases[] = {
      {"80 dBA into full space", 80, 0, 12.57, false, std::pow(10.0, 69.0 / 20)},
      {"the louder night counts", 60, 80, 12.57, false, std::pow(10.0, 69.0 / 20)},
      {"half space adds 10 lg 2", 80, 0, 6.285, false, std::pow(10.0, (69.0 + 10 * std::log10(2.0)) / 20)},
      {"day background 40 when the day is louder", 80, 70, 12.57, true, std::pow(10.0, 29.0 / 20)},
      {"night background 30 when the night is louder", 70, 80, 12.57, true, std::pow(10.0, 39.0 / 20)},
      {"below a metre is no radius", 10, 0, 12.57, false, 0},
  };
  // Set once for all cases; the rows with useFon false show that these levels are ignored while
  // the switch is off.
  params.TerrFon.Day.La = 40;
  params.TerrFon.Night.La = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    params.UseFon = c.useFon;
    TSoundObj sound(&world);
    sound.Lw.Day.MaxLa = c.dayMax;
    sound.Lw.Night.MaxLa = c.nightMax;
    sound.Teta = c.teta;
    sound.FindZeroRadius();
    // The tolerance is relative for large radii and falls back to 1e-9 where the expected radius
    // is 0.
    EXPECT_NEAR(sound.ZeroRadius, c.expected, 1e-9 * std::max(1.0, c.expected));
  }
  TSoundObj sound(&world);
  sound.Lw.Day.MaxLa = 80;
  sound.FindZeroRadius();
  EXPECT_NEAR(sound.ZeroRadius, 2818.38, 0.005);
  // A zero solid angle leaves no finite radius, so the 2818.38 from the previous call has to
  // remain.
  sound.Teta = 0;
  sound.FindZeroRadius();
  EXPECT_NEAR(sound.ZeroRadius, 2818.38, 0.005) << "a failed computation keeps the radius";
}

// The tolerance is SearchRadius, 0.5 m, for the point and the line of zero width, but half the
// Gabarit for the road: 4 / 2 = 2 m, so 1.9 hits and 2.1 misses. The distance runs from the first
// ray point to the nearest point of the source, hence hypot(0.3, 10). A ray that meets the line
// exactly has zero separation and must still count as a hit.
TEST(SoundObj, APointOrLineSourceIsPickedWithinTheTolerance) {
  TWorld world;
  world.SearchRadius = 0.5;
  TSoundObj point(&world);
  point.SetPointGeometry(MakeXYZ(0, 0, 0));
  TSoundObj line(&world);
  line.GeomTip = kSoundLine;
  line.Geometry = AddLine(world);  // (0,0,0)-(4,0,0), Gabarit 0
  TSoundObj road(&world);
  road.GeomTip = kSoundLine;
  road.Geometry = AddLine(world);
  road.LineGeometry()->Gabarit = 4;  // half the width, 2 m, is the tolerance
  const struct {
    const char* name;
    const TSoundObj* sound;
    TXYZ p1;
    TXYZ p2;
    bool hit;
    double dist;
  } cases[] = {
      {"point within the radius", &point, MakeXYZ(0.3, 0, 10), MakeXYZ(0.3, 0, -10), true,
       std::hypot(0.3, 10)},
      {"point outside the radius", &point, MakeXYZ(0.6, 0, 10), MakeXYZ(0.6, 0, -10), false, 0},
      {"line within the radius", &line, MakeXYZ(2, 0.4, 10), MakeXYZ(2, 0.4, -10), true, std::hypot(0.4, 10)},
      {"line outside the radius", &line, MakeXYZ(2, 0.6, 10), MakeXYZ(2, 0.6, -10), false, 0},
      {"a ray right through the line", &line, MakeXYZ(2, 0, 10), MakeXYZ(2, 0, -10), true, 10},
      {"a road within half its width", &road, MakeXYZ(2, 1.9, 10), MakeXYZ(2, 1.9, -10), true,
       std::hypot(1.9, 10)},
      {"a road beyond half its width", &road, MakeXYZ(2, 2.1, 10), MakeXYZ(2, 2.1, -10), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    double dist = -1;
    EXPECT_EQ(c.sound->CheckByLine(c.p1, c.p2, dist), c.hit);
    // The distance is compared only after a hit; its value after a miss is not laid down.
    if (c.hit) {
      EXPECT_NEAR(dist, c.dist, 1e-9);
    }
  }
  // This ray passes straight through the point, so visibility is the only reason for the miss.
  point.Visible = false;
  double dist = -1;
  EXPECT_FALSE(point.CheckByLine(MakeXYZ(0, 0, 10), MakeXYZ(0, 0, -10), dist)) << "an invisible source";
}

// A relief plate at z 0 (ground factor 0.4) with a 6 m building (ground factor 0.9) on it. Probes
// keep off the plates' diagonals, where a point lies in neither triangle.
struct GroundWorld {
  // The relief reaches from -50 to 50 in x and y, so a probe at x = 80 has nothing under it. The
  // roof is at z 6, which makes a source at z 8 over the building 2 m high, not 8.
  GroundWorld() {
    world.BoundDelta = 100;
    relief = world.AddBody(worldtest::MakeBox(kBodyRelief, MakeXYZ(-50, -50, -1), MakeXYZ(50, 50, 0)), false);
    for (const auto& f : relief->Faces) f->Gval = 0.4;
    building =
        world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(10, 10, 0), MakeXYZ(20, 20, 6)), false);
    for (const auto& f : building->Faces) f->Gval = 0.9;
  }
  TWorld world;
  TBody* relief = nullptr;
  TBody* building = nullptr;
};

// The rules apply in order: a source with SoundTip 7 takes its road sound height, a level area
// takes its body's Height, and otherwise the height is measured down to the nearest surface below,
// roof or relief. Over nothing the z itself counts, but never less than 0. The first two cases
// pass z 30 to show that the position is then ignored.
TEST(SoundObj, TheHeightToGroundDependsOnTheKindOfSource) {
  GroundWorld g;
  TPolygonBody* level = AddArea(g.world);  // its first face looks straight up
  level->Height = 2.5;
  TPolygonBody* tilted = AddArea(g.world);
  // Only the stored unit normal is changed and the corners stay level, so it is the first face's
  // normal that decides whether an area counts as level.
  tilted->Faces.front()->Normal = MakeXYZ(0, 0.6, 0.8);
  tilted->Height = 2.5;
  const struct {
    const char* name;
    int soundTip;
    TPolygonBody* area;
    TXYZ position;
    double expected;
  } cases[] = {
      {"a traffic flow: its sound height", 7, nullptr, MakeXYZ(0, 0, 30), 0.5},
      {"a level area: its height", 0, level, MakeXYZ(0, 0, 30), 2.5},
      {"a tilted area: down to the relief", 0, tilted, MakeXYZ(5, -3, 3), 3},
      {"3 m above the relief", 0, nullptr, MakeXYZ(5, -3, 3), 3},
      {"2 m above the roof", 0, nullptr, MakeXYZ(14, 16, 8), 2},
      {"z 5 over nothing", 0, nullptr, MakeXYZ(80, 0, 5), 5},
      {"z -2 over nothing", 0, nullptr, MakeXYZ(80, 0, -2), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSoundObj sound(&g.world);
    sound.InitialData.SoundTip = c.soundTip;
    sound.InitialData.Road.SoundHeight = 0.5;
    if (c.area != nullptr) {
      sound.GeomTip = kSoundArea;
      sound.Geometry = c.area;
    }
    // No expected height is negative, so a result that was never written would fail.
    sound.HeightToGround = -7;
    sound.Get_HeightToGround(c.position);
    EXPECT_NEAR(sound.HeightToGround, c.expected, 1e-9);
  }
}

// An area has no tolerance: the stretch between the two points must cross a face. At (3, 3) the
// sum 6 exceeds the leg of 4, so the ray passes outside the slanted edge; the last one ends at z
// 5, before it reaches the plane.
TEST(SoundObj, AnAreaSourceIsPickedThroughItsFaces) {
  TWorld world;
  TSoundObj area(&world);
  area.GeomTip = kSoundArea;
  area.Geometry = AddArea(world);  // the triangle (0,0)-(4,0)-(0,4) at z 0
  double dist = -1;
  EXPECT_TRUE(area.CheckByLine(MakeXYZ(1, 1, 10), MakeXYZ(1, 1, -10), dist));
  EXPECT_NEAR(dist, 10, 1e-9);
  EXPECT_FALSE(area.CheckByLine(MakeXYZ(3, 3, 10), MakeXYZ(3, 3, -10), dist)) << "beside the triangle";
  EXPECT_FALSE(area.CheckByLine(MakeXYZ(1, 1, 10), MakeXYZ(1, 1, 5), dist)) << "short of it";
}

// The outline needs a source that is not composite, in a room whose CalcMethod is 1. It has five
// points, the last repeating the first to close it, all at the source's z. Before the turn the
// first corner is (-2, -1) from the centre; 90 degrees make it (1, -2), hence (6, 3, 1).
TEST(SoundObj, TheMachineFootprintIsDrawnForMeasuredSourcesInSP254Rooms) {
  TWorld world;
  TBody* building =
      world.AddBody(worldtest::MakeBox(kBodyBuilding, MakeXYZ(0, 0, 0), MakeXYZ(10, 10, 3)), false);
  TRoom* room = worldtest::AddRoom(*worldtest::AddStorey(*building, 0, 0, 10, 10, 0, 3), 0, 0, 10, 10, "r");
  TSoundObj sound(&world);
  sound.SetPointGeometry(MakeXYZ(5, 5, 1));
  sound.ParentRoom = room;
  sound.InitialData.SrcLength = 4;
  sound.InitialData.SrcWidth = 2;
  sound.InitialData.SrcAng = 90;
  room->SoundProps.CalcMethod = 0;
  sound.GetGabaritPoints();
  EXPECT_TRUE(sound.GabaritPoints.empty()) << "the building-code method draws none";
  room->SoundProps.CalcMethod = 1;
  sound.GetGabaritPoints();
  ASSERT_EQ(sound.GabaritPoints.size(), 5U);
  // Turned by 90 degrees: the 4 m length runs along y.
  EXPECT_POINT_NEAR(sound.GabaritPoints[0], MakeXYZ(6, 3, 1), 1e-9);
  EXPECT_POINT_NEAR(sound.GabaritPoints[2], MakeXYZ(4, 7, 1), 1e-9);
  EXPECT_EQ(sound.GabaritPoints[4], sound.GabaritPoints[0]);
  // The five points from the previous call must disappear: each call starts from an empty list
  // instead of leaving the old outline when none is due.
  sound.isComplexSound = true;
  sound.GetGabaritPoints();
  EXPECT_TRUE(sound.GabaritPoints.empty());
}

// A line or area moves with its source when there is no parent body, when KeepParentBody is set,
// or when the source is composite. One that merely rests on a body stays, although the source's
// ParentPoint moves in all six cases.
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
    // The two helpers return unrelated pointer types, so one branch is cast to the common base to
    // give the conditional expression a single type.
    sound.Geometry = c.geomTip == kSoundLine ? static_cast<TWorldBasis*>(AddLine(world)) : AddArea(world);
    sound.ParentBody = c.hasParentBody ? &body : nullptr;
    sound.KeepParentBody = c.keepParentBody;
    sound.isComplexSound = c.complex;
    EXPECT_EQ(sound.ShiftMovesGeometry(), c.geometryMoves);
    sound.ShiftSound(kShift, true);
    EXPECT_EQ(sound.ParentPoint, kShift);
    const TXYZ first =
        c.geomTip == kSoundLine ? sound.LineGeometry()->Verts[0]->pnt : sound.AreaGeometry()->Verts[0]->pnt;
    // Both helpers put their first vertex at the origin, so after a move it equals the shift
    // itself.
    EXPECT_EQ(first, c.geometryMoves ? kShift : MakeXYZ(0, 0, 0));
  }
}

// The second argument tells whether the rooms move too. With false an ordinary composite source
// stays where it is; with true its point, its ComplexPoint and its measuring point all move, (5,
// 5, 5) going to (6, 7, 8).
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
  // The measuring point was never placed, so (2, 3, 4) shows that it takes over the shifted
  // ComplexPoint.
  EXPECT_EQ(composite.ComplexMicrof->Coord, MakeXYZ(2, 3, 4));

  TSoundObj channel(&world);
  channel.SetPointGeometry(MakeXYZ(0, 0, 0));
  channel.isComplexSound = true;
  channel.isSoundChannel = true;
  // isSoundChannel lifts the ban on moving alone, but only for the geometry: ParentPoint and
  // ComplexPoint keep their places.
  channel.ShiftSound(kShift, false);
  EXPECT_EQ(channel.PointGeometry()->pnt, kShift) << "a sound channel's vertex moves alone";
  EXPECT_EQ(channel.ParentPoint, MakeXYZ(0, 0, 0));
  EXPECT_EQ(channel.ComplexPoint, MakeXYZ(0, 0, 0));
}

}  // namespace
