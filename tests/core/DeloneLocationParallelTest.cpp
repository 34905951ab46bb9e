// The field's location questions asked from the tasks of a field calculation: many at once they
// answer as one after another and change nothing in the field.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/DeloneTestSupport.h"
#include "platform/ParallelTasks.h"

TEST(DeloneLocationParallel, SameTrianglesAndNodesAsOneAfterAnother) {
  auto f = deltest::SquareField(100, 3.7);
  std::mt19937 random(15);
  std::uniform_real_distribution<double> coordinate(-5, 105);
  std::vector<TXYZ> points;
  for (int i = 0; i < 3000; ++i) points.push_back(MakeXYZ(coordinate(random), coordinate(random), 0));
  // Some points on nodes, for the node look-up.
  for (int i = 0; i < 200 && i < f->NodesList.Count(); ++i) points.push_back(f->NodesList[i]->Coord);

  struct Found {
    bool inside = false;
    const TTriang* triangle = nullptr;
    const TNode* node = nullptr;
    bool operator==(const Found&) const = default;
  };
  const TDelone& field = *f;
  const auto locate = [&field](const TXYZ& p) {
    Found found;
    TTriang* triangle = nullptr;
    found.inside = field.TriangleInPoint(p, triangle);
    found.triangle = triangle;
    found.node = field.NodeOfPoint(p);
    return found;
  };
  std::vector<Found> serial;
  for (const TXYZ& p : points) serial.push_back(locate(p));
  std::vector<Found> parallel(points.size());
  platform::ParallelFor(points.size(), [&](std::size_t i) { parallel[i] = locate(points[i]); });

  EXPECT_EQ(parallel, serial);
  EXPECT_GT(std::count_if(serial.begin(), serial.end(), [](const Found& x) { return x.inside; }), 2500);
  EXPECT_GE(std::count_if(serial.begin(), serial.end(), [](const Found& x) { return x.node != nullptr; }),
            200);
}
