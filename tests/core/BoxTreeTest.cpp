// The box hierarchy answers with exactly the boxes a segment reaches (the box test of the line
// questions) and a superset of those a plane passes through, in ascending list positions.

#include "core/BoxTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "core/SpaceRoutines.h"

namespace {

std::vector<TBoxTree::TItemBox> RandomBoxes(std::mt19937& random, int count) {
  std::uniform_real_distribution<double> at(-100, 100);
  std::uniform_real_distribution<double> size(0, 15);
  std::vector<TBoxTree::TItemBox> boxes;
  for (int i = 0; i < count; ++i) {
    const TXYZ min = MakeXYZ(at(random), at(random), at(random) / 5);
    boxes.push_back({min, MakeXYZ(min.x + size(random), min.y + size(random), min.z + size(random))});
  }
  // Flat and point boxes, duplicates, and boxes that are not numbers.
  boxes.push_back({MakeXYZ(1, 1, 1), MakeXYZ(1, 1, 1)});
  boxes.push_back({MakeXYZ(-5, 2, 0), MakeXYZ(5, 2, 0)});
  boxes.push_back(boxes.back());  // the flat box again, whatever the count before it
  boxes.push_back({MakeXYZ(NAN, 0, 0), MakeXYZ(1, 1, 1)});
  boxes.push_back({MakeXYZ(0, 0, 0), MakeXYZ(INFINITY, 1, 1)});
  return boxes;
}

bool Finite(const TBoxTree::TItemBox& b) {
  return std::isfinite(b.Min.x + b.Min.y + b.Min.z + b.Max.x + b.Max.y + b.Max.z);
}

}  // namespace

TEST(BoxTree, ASegmentGetsExactlyTheBoxesItsBoxTestPasses) {
  std::mt19937 random(3);
  for (const int count : {0, 1, 3, 4, 5, 17, 600}) {
    const auto boxes = RandomBoxes(random, count);
    const TBoxTree tree(boxes);
    EXPECT_EQ(tree.Size(), boxes.size());
    std::uniform_real_distribution<double> at(-130, 130);
    std::vector<int> got;
    for (int s = 0; s < 300; ++s) {
      TXYZ a = MakeXYZ(at(random), at(random), at(random) / 4);
      TXYZ b = s % 3 == 0 ? MakeXYZ(a.x, a.y, a.z - 50) : MakeXYZ(at(random), at(random), at(random) / 4);
      if (s == 7) a = MakeXYZ(1, 1, 1);  // touching the point box
      if (s == 8) b = MakeXYZ(NAN, 0, 0);
      tree.NearSegment(a, b, got);
      std::vector<int> expected;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!Finite(boxes[i]) || SegmentBoxOverlap(a, b, boxes[i].Min, boxes[i].Max))
          expected.push_back(static_cast<int>(i));
      }
      ASSERT_EQ(got, expected) << "count " << count << " segment " << s;
    }
  }
}

TEST(BoxTree, APlaneGetsEveryBoxItPassesAndFewOthers) {
  std::mt19937 random(4);
  const auto boxes = RandomBoxes(random, 800);
  const TBoxTree tree(boxes);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::uniform_real_distribution<double> at(-100, 100);
  std::vector<int> got;
  std::size_t taken = 0, passed = 0;
  for (int s = 0; s < 200; ++s) {
    // Normals of every length, level and vertical planes among them.
    const double scale = std::pow(10.0, s % 7 - 3);
    double A = unit(random) * scale, B = unit(random) * scale, C = unit(random) * scale;
    if (s % 5 == 0) C = 0;
    if (s % 5 == 1) A = B = 0;
    const double D = -(A * at(random) + B * at(random) + C * at(random) / 5);
    tree.NearPlane(A, B, C, D, 0.001, got);
    ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const auto& b = boxes[i];
      const bool listed = std::binary_search(got.begin(), got.end(), static_cast<int>(i));
      if (!Finite(b)) {
        EXPECT_TRUE(listed);
        continue;
      }
      double lo = INFINITY, hi = -INFINITY;
      for (int corner = 0; corner < 8; ++corner) {
        const TXYZ p = MakeXYZ(corner & 1 ? b.Max.x : b.Min.x, corner & 2 ? b.Max.y : b.Min.y,
                               corner & 4 ? b.Max.z : b.Min.z);
        const double w = A * p.x + B * p.y + C * p.z + D;
        lo = std::min(lo, w);
        hi = std::max(hi, w);
      }
      const bool near = lo < 0.001 && hi > -0.001;
      if (near) EXPECT_TRUE(listed) << "plane " << s << " box " << i;
      // Beyond the tolerance by a clear margin: left out.
      if (lo > 0.002 || hi < -0.002) EXPECT_FALSE(listed) << "plane " << s << " box " << i;
      taken += listed ? 1 : 0;
      passed += near ? 1 : 0;
    }
  }
  EXPECT_GT(passed, 1000u);
  EXPECT_LT(taken, 200 * boxes.size() / 2) << "a plane must not take most boxes";
}
