// Thinning a relief by a height tolerance.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "world/WorldTestSupport.h"
#include "world/bodies/InteriorFixtures.h"

namespace {

// 1 m high at (3, 3), flat elsewhere.
double Bump(double x, double y) {
  return x == 3 && y == 3 ? 1.0 : 0.0;
}

bool HasVertexAt(const TBody& body, const TXYZ& p) {
  return std::any_of(body.Verts.begin(), body.Verts.end(),
                     [&p](const auto& v) { return SamePoint3D(v->pnt, p, 1e-9); });
}

}  // namespace

TEST(ReliefSimplify, FlatVerticesGoAndTheBumpStays) {
  bodytest::RecordedMessages messages;
  auto relief = bodytest::MakeReliefGrid(6, 6, 1, Bump);
  const std::size_t before = relief->Verts.size();
  const TEditOutcome outcome = relief->SimplifyVerts(0.5);
  const std::size_t after = relief->Verts.size();
  EXPECT_TRUE(outcome.done);
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"Удалено вершин:" + std::to_string(before - after)});
  EXPECT_TRUE(messages.Messages().empty()) << "the model tells nothing itself";
  EXPECT_LT(after, before);
  EXPECT_TRUE(HasVertexAt(*relief, {3, 3, 1}));
  // The bump's neighbours have a neighbour 1 m higher: they stay.
  EXPECT_TRUE(HasVertexAt(*relief, {2, 3, 0}));
  EXPECT_TRUE(HasVertexAt(*relief, {3, 2, 0}));
  EXPECT_FALSE(HasVertexAt(*relief, {1, 5, 0}) && HasVertexAt(*relief, {5, 1, 0}) &&
               HasVertexAt(*relief, {1, 1, 0}));
  EXPECT_TRUE(relief->CheckGeometry());
  EXPECT_EQ(relief->BodyGeometryHistory.size(), 1u);
  // With a tolerance above the bump everything thins; undo brings the mesh back.
  relief->UndoLastBodyGeometry();
  EXPECT_EQ(relief->Verts.size(), before);

  // Other bodies are left alone.
  TBody building(kBodyBuilding);
  worldtest::AddBoxFaces(building, {0, 0, 0}, {1, 1, 1});
  building.SimplifyVerts(10);
  EXPECT_EQ(building.Verts.size(), 8u);
  EXPECT_TRUE(building.BodyGeometryHistory.empty());
}
