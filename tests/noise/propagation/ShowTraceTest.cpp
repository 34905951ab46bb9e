// Showing the sound path between the selected source and the selected calculation point.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/PathTracingTestSupport.h"
#include "noise/propagation/ShowTrace.h"
#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/queries/WorldQueries.h"
#include "world/selection/WorldSelection.h"

namespace {

using proptest::SameTrace;
using proptest::TracingScene;

// A marker the command overwrites when it traces.
const TXYZ kUntraced = MakeXYZ(-7, -7, -7);

// The show-trace command's feedback: nobody at the desk.
platform::HeadlessFeedback feedback;

// The command works on the selection and takes the last object of a kind, so the order in which a
// test calls this matters.
void Select(TWorld& world, TWorldBasis& obj) {
  AddToSelection(world, &obj, true, false);
}

TEST(MakeTraceWithSelected, SourceAndPointInOneRoomTraceInThatRoom) {
  TracingScene scene;
  TSoundObj& snd = scene.AddSource(MakeXYZ(63, 5, 1.5));
  TMicrofObj& mic = scene.AddMicrof(MakeXYZ(77, 5, 1.5));
  // Both objects name the same room. In the next test only the source does, and the trace goes
  // outdoors.
  snd.ParentRoom = scene.hall;
  mic.ParentRoom = scene.hall;
  Select(scene.world, snd);
  Select(scene.world, mic);
  MakeTraceWithSelected(scene.world, feedback);
  // The expected trace comes from a direct query in the hall between the same ends, so the test
  // checks which query the command picks and not the tracing itself.
  EXPECT_TRUE(SameTrace(snd.CalcState.Trace, TWorldQueries(scene.world)
                                                 .TraceRoomSoundRay(scene.hall, MakeXYZ(63, 5, 1.5),
                                                                    MakeXYZ(77, 5, 1.5), 1000, false)));
}

TEST(MakeTraceWithSelected, SourceAndPointInDifferentPlacesTraceOutdoors) {
  TracingScene scene;
  const TXYZ src = MakeXYZ(63, 5, 1.5);
  const TXYZ rec = MakeXYZ(90, 5, 1.5);
  TSoundObj& snd = scene.AddSource(src);
  TMicrofObj& mic = scene.AddMicrof(rec);
  snd.ParentRoom = scene.hall;  // the point stands outside, in no room
  // The point is selected before the source, the reverse of the test above: the order between the
  // two kinds makes no difference.
  Select(scene.world, mic);
  Select(scene.world, snd);
  MakeTraceWithSelected(scene.world, feedback);
  const TTraceResult outdoors = TWorldQueries(scene.world).TraceSoundRay4(src, rec, 1000, false);
  // These two checks guard the test's own premise. If the outdoor and the room trace were equal,
  // the final comparison would pass whichever one the command took.
  ASSERT_TRUE(outdoors.HasTraces);
  ASSERT_FALSE(
      SameTrace(outdoors, TWorldQueries(scene.world).TraceRoomSoundRay(scene.hall, src, rec, 1000, false)));
  EXPECT_TRUE(SameTrace(snd.CalcState.Trace, outdoors));
}

// The last selected source and point count.
TEST(MakeTraceWithSelected, TheLastSelectedSourceAndPoint) {
  TracingScene scene;
  TSoundObj& first = scene.AddSource(MakeXYZ(-30, 0, 2));
  TSoundObj& last = scene.AddSource(MakeXYZ(-30, 1, 2));
  TMicrofObj& farPoint = scene.AddMicrof(MakeXYZ(30, 60, 2));
  TMicrofObj& point = scene.AddMicrof(MakeXYZ(30, 0, 2));
  first.CalcState.Trace.pBeg = kUntraced;
  // Sources and points alternate, so a command that stopped at the first pair would trace from
  // first to farPoint and fail below.
  for (TWorldBasis* obj : std::vector<TWorldBasis*>{&first, &farPoint, &last, &point}) Select(scene.world, *obj);
  MakeTraceWithSelected(scene.world, feedback);
  EXPECT_EQ(first.CalcState.Trace.pBeg, kUntraced);
  EXPECT_EQ(last.CalcState.Trace.pBeg, MakeXYZ(-30, 1, 2));
  EXPECT_EQ(last.CalcState.Trace.pEnd, MakeXYZ(30, 0, 2));
  EXPECT_TRUE(last.CalcState.Trace.HasTraces);
}

TEST(MakeTraceWithSelected, NothingHappensWithoutAPointOrASourcePosition) {
  struct Case {
    std::string name;
    bool point;
    std::uint8_t geometry;
  };
  // A trace needs one source position and one point. The first case lacks the point; the others
  // have it, but their source spreads along a line or over an area.
  const std::vector<Case> cases = {
      {"only a source", false, kSoundPoint},
      {"a line source", true, kSoundLine},
      {"an area source", true, kSoundArea},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TracingScene scene;
    TSoundObj& snd = scene.AddSource(MakeXYZ(-30, 0, 2));
    if (c.geometry == kSoundLine) {
      snd.Geometry = scene.world.AddPolyLineBody({MakeXYZ(-30, 0, 2), MakeXYZ(-30, 20, 2)}, 5, nullptr);
    } else if (c.geometry == kSoundArea) {
      snd.Geometry = scene.world.AddPolygonBody({MakeXYZ(-40, 0, 2), MakeXYZ(-30, 0, 2), MakeXYZ(-30, 10, 2)},
                                                kPolygonSoundSurface, MakeXYZ(0, 0, 1));
    }
    // The body has to exist, or the line and area cases might pass for want of geometry and not
    // because of the source's type.
    ASSERT_NE(snd.Geometry, nullptr);
    snd.GeomTip = c.geometry;
    snd.CalcState.Trace.pBeg = kUntraced;
    // The radius is kept to show that a command with nothing to trace leaves the source's own
    // fields alone too.
    const double zeroRadius = snd.ZeroRadius;
    Select(scene.world, snd);
    if (c.point) Select(scene.world, scene.AddMicrof(MakeXYZ(30, 0, 2)));
    MakeTraceWithSelected(scene.world, feedback);
    EXPECT_EQ(snd.CalcState.Trace.pBeg, kUntraced);
    EXPECT_EQ(snd.ZeroRadius, zeroRadius);
  }
}

// A line source of the scene south of the house.
TSoundObj& AddLineSource(TracingScene& scene) {
  // The list owns the source, so the returned reference must not outlive the scene.
  TSoundObj* snd = scene.world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&scene.world));
  snd->GeomTip = kSoundLine;
  snd->Geometry = scene.world.AddPolyLineBody({MakeXYZ(-50, -40, 1), MakeXYZ(50, -40, 1)}, 5, nullptr);
  return *snd;
}

TEST(MakePointsWithSelected, WithoutASelectedPointNothingChanges) {
  TracingScene scene;
  TSoundObj& snd = scene.AddSource(MakeXYZ(-30, 0, 2));
  // This entry plays the result of an earlier run, which has to survive a command that finds no
  // point.
  scene.world.RoadPointsForShow = {{MakeXYZ(1, 1, 1)}};
  Select(scene.world, snd);
  MakePointsWithSelected(scene.world);
  ASSERT_EQ(scene.world.RoadPointsForShow.size(), 1u);
  EXPECT_EQ(scene.world.RoadPointsForShow[0], TAXYZ{MakeXYZ(1, 1, 1)});
}

TEST(MakePointsWithSelected, OneEntryPerSelectedSourceAndSectorsOfLines) {
  TracingScene scene;
  TSoundObj& point = scene.AddSource(MakeXYZ(-30, 0, 2));
  scene.AddSource(MakeXYZ(30, 0, 2));  // not selected
  TSoundObj& line = AddLineSource(scene);
  TMicrofObj& mic = scene.AddMicrof(MakeXYZ(0, -60, 1.5));
  // The leftovers have other sizes, 3 and 2 against the expected 2 and 1, so appending to the
  // lists or keeping old entries would show.
  scene.world.RoadPointsForShow = {{MakeXYZ(1, 1, 1)}, {}, {}};
  scene.world.RoadSectorsForShow = {{}, {}};
  Select(scene.world, point);
  Select(scene.world, line);
  Select(scene.world, mic);
  MakePointsWithSelected(scene.world);
  const std::vector<TAXYZ>& points = scene.world.RoadPointsForShow;
  ASSERT_EQ(points.size(), 2u);
  // An entry begins with the calculation point's own position and the source's points follow: one
  // for a point source, at least two for the line.
  EXPECT_EQ(points[0], (TAXYZ{mic.Coord, MakeXYZ(-30, 0, 2)}));
  ASSERT_GT(points[1].size(), 2u);
  EXPECT_EQ(points[1][0], mic.Coord);
  // Only the line adds a list of sectors, so the two arrays do not share indices: the line is
  // entry 1 among the points but entry 0 here.
  ASSERT_EQ(scene.world.RoadSectorsForShow.size(), 1u);
  EXPECT_FALSE(scene.world.RoadSectorsForShow[0].empty());
}

}  // namespace
