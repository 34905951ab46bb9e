// The field's look-ups run on the tasks of a field calculation: their answers there equal the
// serial ones, and they write nothing into the field (no "last found" triangle, no squeezing of
// the lists).

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/DeloneTestSupport.h"
#include "platform/ParallelTasks.h"

namespace {

// Every answer the look-ups give for one probe point.
struct Answers {
  TTriang* strict = nullptr;
  TTriang* located = nullptr;
  bool found = false;
  TNode* node = nullptr;
  std::vector<TTriang*> around;
  std::vector<TTriang*> aroundStrict;
  TNode* picked = nullptr;
  TNode* atPosition = nullptr;
  int position = -1;

  bool operator==(const Answers&) const = default;
};

Answers Ask(const TDelone& f, const TXYZ& p, int k) {
  Answers a;
  a.strict = f.StrictTriangleInPoint(p);
  a.found = f.TriangleInPoint(p, a.located);
  a.node = f.NodeOfPoint(p);
  TNode* corner = a.strict != nullptr ? a.strict->NodeAt(k % 3) : nullptr;
  a.around = f.GetNodeTriangs(corner, nullptr).NodeTriangs;
  a.aroundStrict = f.GetNodeTriangsStrict(corner).NodeTriangs;
  a.picked = f.CheckNodeByLine(MakeXYZ(p.x, p.y, 10), MakeXYZ(p.x, p.y, -10));
  a.atPosition = f.NodesList[k % f.NodesList.Count()];
  a.position = f.NodesList.IndexOf(a.atPosition);
  return a;
}

}  // namespace

TEST(DeloneParallel, LookupsGiveTheSerialAnswersAndWriteNothing) {
  auto f = deltest::SquareField(200, 10);
  f->IncludedObjects.push_back({nullptr, {}, {deltest::Rectangle(40, 40, 75, 62)}});
  f->AddObjects();
  std::mt19937 rng(17);
  std::uniform_real_distribution<double> inside(0.5, 199.5), around(-20, 220);
  TAXYZ points;
  for (int k = 0; k < 3000; ++k) points.push_back(MakeXYZ(inside(rng), inside(rng), 0));
  f->AddUserPointsArray(points, true);
  f->PrepareNodesToWorld();
  ASSERT_GT(f->RibsList.SlotCount(), f->RibsList.Count());  // holes that a reader must not squeeze

  // Probes anywhere, at nodes (several triangles hold them) and near nodes.
  std::vector<TXYZ> probes;
  for (int k = 0; k < 6000; ++k) {
    if (k % 3 == 0) probes.push_back(MakeXYZ(around(rng), around(rng), 0));
    if (k % 3 == 1) probes.push_back(f->NodesList[k % f->NodesList.Count()]->Coord);
    if (k % 3 == 2) {
      const TXYZ& c = f->NodesList[(7 * k) % f->NodesList.Count()]->Coord;
      probes.push_back(MakeXYZ(c.x + 0.0005, c.y - 0.0007, 0));
    }
  }
  TTriang* const last = f->LastTriang;
  const int nodeSlots = f->NodesList.SlotCount();
  const int ribSlots = f->RibsList.SlotCount();
  const int triangSlots = f->TrianglesList.SlotCount();

  const TDelone& shared = *f;
  std::vector<Answers> serial(probes.size());
  for (size_t k = 0; k < probes.size(); ++k) serial[k] = Ask(shared, probes[k], static_cast<int>(k));
  std::vector<Answers> parallel(probes.size());
  platform::ParallelFor(probes.size(),
                        [&](size_t k) { parallel[k] = Ask(shared, probes[k], static_cast<int>(k)); });

  for (size_t k = 0; k < probes.size(); ++k) ASSERT_TRUE(parallel[k] == serial[k]) << probes[k].ToString();
  EXPECT_EQ(f->LastTriang, last);
  EXPECT_EQ(f->NodesList.SlotCount(), nodeSlots);
  EXPECT_EQ(f->RibsList.SlotCount(), ribSlots);
  EXPECT_EQ(f->TrianglesList.SlotCount(), triangSlots);
  int found = 0, nodes = 0;
  for (const Answers& a : serial) {
    found += a.found;
    nodes += a.node != nullptr;
  }
  EXPECT_GT(found, 4000);  // the probes reach the field's inside, its nodes and beyond it
  EXPECT_LT(found, 6000);
  EXPECT_GT(nodes, 3000);
}
