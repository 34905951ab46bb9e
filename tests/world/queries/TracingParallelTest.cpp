// The line-of-sight queries, the tracing, the near-path search and the line-source sectors run on
// the worker tasks of the parallel point calculation: many calls from tbb tasks give exactly the
// answers of the same calls one after another, and none of them writes the world's display
// fields.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/ParallelTasks.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/queries/WorldQueries.h"

namespace {

// A rolling relief with a grid of blocks of different heights and a few screens.
struct Town {
  // The scene and the segments come from fixed formulas with no random numbers, so every Town
  // holds the same world and the same 120 segments in the same order.
  Town() {
    tracetest::AddReliefBlock(world, -150, -150, 150, 150, 15, 15, -20, [](double x, double y) {
      // The two waves add up to at most 3.5 m either way, so the ground stays above -3.5 m and the
      // blocks and screens, which start at -4 m, leave no gap beneath them.
      return 2 * std::sin(x / 40) + 1.5 * std::cos(y / 35);
    });
    for (int i = 0; i < 5; ++i) {
      for (int j = 0; j < 5; ++j) {
        const double x = -100 + 45 * i;
        const double y = -100 + 45 * j;
        // Blocks are 12 to 20 m wide and 16 to 20 m deep on a 45 m pitch, so streets of at least
        // 25 m stay open between them. Their tops cycle through 8, 11, 14 and 17 m with (i + j) %
        // 4: block (2, 3) gives 5 % 4 = 1 and a top at 11 m.
        tracetest::AddBuilding(world, MakeXYZ(x, y, -4),
                               MakeXYZ(x + 12 + 2 * i, y + 20 - j, 8 + 3 * ((i + j) % 4)));
      }
    }
    tracetest::AddBox(world, kBodyScreen, MakeXYZ(-125, -30, -4), MakeXYZ(-124.8, 40, 6));
    tracetest::AddBox(world, kBodyScreen, MakeXYZ(30, 115, -4), MakeXYZ(90, 115.2, 5));
    // The first ends lie on a circle of radius 130 m, the second ends on a wider-ranging curve, so
    // the segments cross the town in many directions. For k = 0 the segment runs from (130, 0, 6)
    // to (-125, 0, 4).
    for (int k = 0; k < 120; ++k) {
      const double a = 0.37 * k;
      segments.push_back({MakeXYZ(130 * std::cos(a), 130 * std::sin(a), 6 + k % 5),
                          MakeXYZ(-125 * std::cos(1.7 * a), 120 * std::sin(2.3 * a), 4 + k % 7)});
    }
  }
  TWorld world;
  std::vector<std::pair<TXYZ, TXYZ>> segments;
};

// Compared with no tolerance: a task runs the same arithmetic on the same input, so even a
// difference in the last bit counts as a failure.
bool SameTrace(const TTrace& a, const TTrace& b) {
  return a.OffTrace == b.OffTrace && a.TracePoints == b.TracePoints && a.TraceDist == b.TraceDist;
}

bool SameResult(const TTraceResult& a, const TTraceResult& b) {
  return a.Exists == b.Exists && a.HasTraces == b.HasTraces && a.NoShieldsTraces == b.NoShieldsTraces &&
         a.pBeg == b.pBeg && a.pEnd == b.pEnd && SameTrace(a.UpTrace, b.UpTrace) &&
         SameTrace(a.DownTrace, b.DownTrace) && SameTrace(a.LeftTrace, b.LeftTrace) &&
         SameTrace(a.RightTrace, b.RightTrace);
}

TEST(TracingParallel, TracesOnTasksEqualSerialTracesAndWriteNothingShared) {
  Town town;
  const TAXYZ mark{MakeXYZ(-1, -2, -3)};
  // Recognisable values go in before the serial run, so a call of either run that clears or
  // refills one of these fields shows in the checks at the end.
  town.world.TempPolygons = {mark};
  town.world.LastVertCut = mark;
  town.world.LastHorCut = mark;
  const std::size_t n = town.segments.size();
  std::vector<TTraceResult> serial(n);
  for (std::size_t i = 0; i < n; ++i) {
    serial[i] =
        TWorldQueries(town.world).TraceSoundRay4(town.segments[i].first, town.segments[i].second, 400, false);
  }
  // Sized before the tasks start: each task assigns only its own element, so the vector never
  // reallocates and needs no lock.
  std::vector<TTraceResult> parallel(n);
  platform::ParallelFor(n, [&](std::size_t i) {
    // DrawResult without a display draws nothing, whichever thread asks.
    parallel[i] = TWorldQueries(town.world)
                      .TraceSoundRay4(town.segments[i].first, town.segments[i].second, 400, i % 2 == 0);
  });
  int withTraces = 0;
  // The serial run passed false throughout while the even indexes of the parallel run passed true,
  // so this also shows that the flag leaves the result unchanged.
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(SameResult(serial[i], parallel[i])) << "segment " << i;
    withTraces += serial[i].HasTraces ? 1 : 0;
  }
  // Together the two bounds make sure that both outcomes were compared: more than 40 of the 120
  // segments have traces and at least one has none.
  EXPECT_GT(withTraces, 40) << "the town blocks most segments";
  EXPECT_LT(withTraces, static_cast<int>(n));
  EXPECT_EQ(town.world.TempPolygons, std::vector<TAXYZ>{mark});
  EXPECT_EQ(town.world.LastVertCut, mark);
  EXPECT_EQ(town.world.LastHorCut, mark);
  EXPECT_TRUE(town.world.Selection.empty());
}

TEST(TracingParallel, LineQueriesOnTasksEqualSerialQueries) {
  Town town;
  const std::size_t n = town.segments.size();
  struct Answer {
    bool hit = false;
    TXYZ sec;
    // Compared as a pointer, so both runs must find the very same object, which works because they
    // query one world.
    TBody* body = nullptr;
    bool isFront = false;
    std::size_t crossings = 0;
    double forest = 0;
    std::size_t reflections = 0;
    bool operator==(const Answer&) const = default;
  };
  const auto ask = [&town](const std::pair<TXYZ, TXYZ>& s) {
    Answer a;
    // Filled by the query but left out of the comparison.
    TFace* face = nullptr;
    a.hit =
        TWorldQueries(town.world).CheckBackFrontBodyOnLine(s.first, s.second, a.sec, a.body, face, a.isFront);
    a.crossings = TWorldQueries(town.world).CheckBodiesOnLine(s.first, s.second).size();
    a.forest = TWorldQueries(town.world).GetForestLength(s.first, s.second);
    a.reflections = TWorldQueries(town.world).Reflect(s.first, s.second, 300).size();
    return a;
  };
  std::vector<Answer> serial(n);
  for (std::size_t i = 0; i < n; ++i) serial[i] = ask(town.segments[i]);
  std::vector<Answer> parallel(n);
  platform::ParallelFor(n, [&](std::size_t i) { parallel[i] = ask(town.segments[i]); });
  EXPECT_EQ(parallel, serial);
}

bool SameSectors(const TRoadSectors& a, const TRoadSectors& b) {
  // The sizes must match first, since the loop uses the indexes of a to read b.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].blended != b[i].blended || a[i].p1 != b[i].p1 || a[i].p2 != b[i].p2 ||
        a[i].ViewPoint != b[i].ViewPoint)
      return false;
  }
  return true;
}

bool SamePoints(const TLinePointsArray& a, const TLinePointsArray& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].p != b[i].p || a[i].pBeg != b[i].pBeg || a[i].pEnd != b[i].pEnd || a[i].Length != b[i].Length)
      return false;
  }
  return true;
}

TEST(TracingParallel, NearPathsAndSectorsOnTasksEqualSerialOnes) {
  Town town;
  // A road through the town seen from many receivers.
  const TAXYZ road{MakeXYZ(-140, -60, 0.5), MakeXYZ(-20, -20, 0.5), MakeXYZ(60, 10, 0.5),
                   MakeXYZ(140, 70, 0.5)};
  const std::size_t n = town.segments.size();
  struct Answer {
    TTraceResult near;
    TRoadSectors sectors;
    TLinePointsArray points;
  };
  const auto ask = [&](std::size_t i) {
    const TXYZ& mic = town.segments[i].first;
    // The near path uses both ends of the segment, while the road queries take only its first end
    // as the receiver. The last argument, i % 3, runs through 0, 1 and 2, and depends on i alone
    // so that both runs ask the same question.
    return Answer{
        TWorldQueries(town.world).TraceNearRay2(town.segments[i].first, town.segments[i].second, 11, false),
        TWorldQueries(town.world).MakeRoadSectors(road, mic, i % 3),
        TWorldQueries(town.world).MakeISORoadPointsBySectors(road, mic, i % 3)};
  };
  std::vector<Answer> serial(n);
  for (std::size_t i = 0; i < n; ++i) serial[i] = ask(i);
  std::vector<Answer> parallel(n);
  platform::ParallelFor(n, [&](std::size_t i) { parallel[i] = ask(i); });
  int hidden = 0;
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_TRUE(SameResult(serial[i].near, parallel[i].near)) << i;
    EXPECT_TRUE(SameSectors(serial[i].sectors, parallel[i].sectors)) << i;
    EXPECT_TRUE(SamePoints(serial[i].points, parallel[i].points)) << i;
    for (const TRoadSector& sector : serial[i].sectors) hidden += sector.blended ? 1 : 0;
  }
  // Without a blended sector the comparison would cover only roads in full view.
  EXPECT_GT(hidden, 0) << "the town hides parts of the road";
}

}  // namespace
