// The world's questions that a calculation asks from its tasks (line of sight, crossing lists, the
// ground probe, reflections, the ground factor along a segment), with and without the face
// indexes: asked from many tasks at once they answer as they do one after another, and they write
// nothing (ThreadSanitizer watches this file in the parallel run).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "noise/model/GroundProbe.h"
#include "platform/ParallelTasks.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/WorldQueries.h"

namespace {

// Everything the questions answer for one segment.
struct Answers {
  bool blocked = false;
  TXYZ sec;
  const TBody* body = nullptr;
  const TFace* face = nullptr;
  std::vector<const TFace*> crossed;
  double height = 0;
  const TFace* ground = nullptr;
  std::vector<TXYZ> reflections;
  std::vector<TXYZ> reflectionsWithin;
  double g = 0;

  bool operator==(const Answers&) const = default;
};

struct Segment {
  TXYZ from;
  TXYZ to;
};

Answers Ask(const TWorld& world, const Segment& s) {
  Answers a;
  TBody* body = nullptr;
  TFace* face = nullptr;
  a.blocked = TWorldQueries(world).CheckBodyOnLine(s.from, s.to, a.sec, body, face);
  a.body = body;
  a.face = face;
  for (const TOnLineResult& crossing : TWorldQueries(world).CheckBodiesOnLine(s.from, s.to))
    a.crossed.push_back(crossing.Face);
  TBody* groundBody = nullptr;
  TFace* groundFace = nullptr;
  a.height = ProbeHeightToGround(world, s.from, groundBody, groundFace);
  a.ground = groundFace;
  for (const TReflectionResult& r : TWorldQueries(world).Reflect(s.from, s.to))
    a.reflections.push_back(r.RefPnt);
  for (const TReflectionResult& r : TWorldQueries(world).Reflect(s.from, s.to, 150))
    a.reflectionsWithin.push_back(r.RefPnt);
  a.g = world.Relief->GetGBySegment(s.from, s.to);
  return a;
}

}  // namespace

TEST(WorldQueriesParallel, SameAnswersAsOneAfterAnother) {
  TWorld world;
  TBody* relief = tracetest::AddReliefBlock(
      world, 0, 0, 200, 200, 20, 20, -10, [](double x, double y) { return 2 * std::sin(x / 30) + y / 100; });
  int k = 0;
  for (const auto& f : relief->Faces) f->Gval = (k++ % 5) * 0.25;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      tracetest::AddBuilding(world, MakeXYZ(20 + 45 * i, 30 + 55 * j, -1),
                             MakeXYZ(40 + 45 * i, 50 + 55 * j, 8 + 3 * ((i + j) % 3)));
    }
  }
  std::mt19937 random(15);
  std::uniform_real_distribution<double> plan(-10, 210);
  std::uniform_real_distribution<double> height(0.5, 20);
  std::vector<Segment> segments;
  for (int i = 0; i < 300; ++i) {
    segments.push_back({MakeXYZ(plan(random), plan(random), height(random)),
                        MakeXYZ(plan(random), plan(random), height(random))});
  }

  std::vector<Answers> serial;
  for (const Segment& s : segments) serial.push_back(Ask(world, s));
  std::vector<Answers> parallel(segments.size());
  const TWorld& readOnly = world;
  platform::ParallelFor(segments.size(), [&](std::size_t i) { parallel[i] = Ask(readOnly, segments[i]); });

  // The same questions walking the face indexes of the preparation give the scan's answers.
  world.BuildFaceIndexes();
  ASSERT_TRUE(relief->HasFaceIndex());
  std::vector<Answers> indexed(segments.size());
  platform::ParallelFor(segments.size(), [&](std::size_t i) { indexed[i] = Ask(readOnly, segments[i]); });

  ASSERT_EQ(parallel.size(), serial.size());
  int blocked = 0;
  int reflected = 0;
  for (std::size_t i = 0; i < serial.size(); ++i) {
    EXPECT_TRUE(parallel[i] == serial[i]) << "segment " << i;
    EXPECT_TRUE(indexed[i] == serial[i]) << "segment " << i << " with the face index";
    blocked += serial[i].blocked ? 1 : 0;
    reflected += serial[i].reflectionsWithin.empty() ? 0 : 1;
  }
  EXPECT_GT(blocked, 30) << "the scene must block some lines";
  EXPECT_GT(reflected, 10);
}
