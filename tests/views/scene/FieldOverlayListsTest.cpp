// The vertex lists of a field's overlay are made again exactly when what they show changed, and
// only then: every change that alters a picture is seen, and a frame of an unchanged field reuses
// them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/Delone.h"
#include "views/scene/FieldOverlayLists.h"

namespace {

// Builds a small triangulated field and a mapping to the scene, then checks when
// TFieldOverlayLists makes its edge and node vertices again and how it lays them out. The lists
// take field and mapping on each update, return whether they were made again and raise their
// Revision by one when they were. The first test changes one thing at a time between two updates;
// the second compares the runs of edge vertices with the field's edges.
struct TFieldFixture {
  TFieldFixture() {
    const TAXYZ outline = {MakeXYZ(0, 0, 1), MakeXYZ(20, 0, 1), MakeXYZ(20, 10, 1), MakeXYZ(0, 10, 1),
                           MakeXYZ(0, 0, 1)};
    field.SetLimits(outline, 5, outline.front(), MakeXYZ(0, 0, 1), 0);
    field.PrepareNodesToWorld();
    for (TNode* n : field.NodesList) n->ColorVal = 0x336699;
    field.LiveRibs.Add(field.RibsList[0]);
    field.AlfaBlend = 0.5;
    // The mapping drops z, yet a height changed by 1e-9 must still be noticed, so comparing the
    // mapped vertices would not be enough.
    mapping.ToScene = [](const TXYZ& p) { return TVector3f{static_cast<float>(p.x), static_cast<float>(p.y), 0}; };
    mapping.Stamp = {0, 0, 0, 1, 1};
  }
  TDelone field;
  TSceneMappingOfPoints mapping;
};

TEST(FieldOverlayLists, AreMadeAgainExactlyWhenWhatTheyShowChanged) {
  // The mapping case changes the Stamp and leaves ToScene alone, so a new mapping is recognised by
  // its Stamp.
  const struct {
    const char* change;
    std::function<void(TFieldFixture&)> apply;
    bool ribs;
    bool nodes;
  } cases[] = {
      {"nothing", [](TFieldFixture&) {}, false, false},
      {"a node moved by 1 mm", [](TFieldFixture& f) { f.field.NodesList[3]->Coord3D.y += 0.001; }, true, true},
      {"a node's height", [](TFieldFixture& f) { f.field.NodesList[2]->Coord3D.z += 1e-9; }, true, true},
      {"an edge's kind", [](TFieldFixture& f) { f.field.RibsList[4]->tip = 2; }, true, false},
      {"an edge's state", [](TFieldFixture& f) { f.field.RibsList[5]->state = 1; }, true, false},
      {"an open edge more", [](TFieldFixture& f) { f.field.LiveRibs.Add(f.field.RibsList[6]); }, true, false},
      {"an open edge fewer", [](TFieldFixture& f) { f.field.LiveRibs.Clear(); }, true, false},
      {"a node's colour", [](TFieldFixture& f) { f.field.NodesList[1]->ColorVal = 0x336698; }, false, true},
      {"the field's alpha", [](TFieldFixture& f) { f.field.AlfaBlend = 0.51; }, false, true},
      {"the scene's mapping", [](TFieldFixture& f) { f.mapping.Stamp[4] = 2; }, true, true},
  };
  for (const auto& c : cases) {
    // A new field and new lists for each case, so no change carries over into the next.
    TFieldFixture f;
    TFieldOverlayLists lists;
    EXPECT_TRUE(lists.UpdateRibs(f.field, f.mapping)) << "made at first";
    EXPECT_TRUE(lists.UpdateNodes(f.field, f.mapping));
    const std::uint64_t ribs = lists.Ribs().Revision;
    const std::uint64_t nodes = lists.Nodes().Revision;
    c.apply(f);
    EXPECT_EQ(lists.UpdateRibs(f.field, f.mapping), c.ribs) << c.change;
    EXPECT_EQ(lists.UpdateNodes(f.field, f.mapping), c.nodes) << c.change;
    EXPECT_EQ(lists.Ribs().Revision, ribs + (c.ribs ? 1 : 0)) << c.change;
    EXPECT_EQ(lists.Nodes().Revision, nodes + (c.nodes ? 1 : 0)) << c.change;
    // The update above must also have stored the changed state, or the lists would be made again
    // on every frame.
    EXPECT_FALSE(lists.UpdateRibs(f.field, f.mapping)) << c.change << ": then kept";
    EXPECT_FALSE(lists.UpdateNodes(f.field, f.mapping)) << c.change << ": then kept";
  }
}

TEST(FieldOverlayLists, HoldTwoVerticesPerEdgeInRunsOfOneWidthAndOnePerNode) {
  TFieldFixture f;
  int k = 0;
  // Widens every third edge of kind 0, so that narrow and wide edges alternate and several runs
  // arise.
  for (TRib* rib : f.field.RibsList)
    if (rib->tip == 0 && k++ % 3 == 0) rib->tip = 2;
  TFieldOverlayLists lists;
  lists.UpdateRibs(f.field, f.mapping);
  lists.UpdateNodes(f.field, f.mapping);
  const std::size_t ribs = static_cast<std::size_t>(f.field.RibsList.Count());
  // The open edges follow after all edges, two vertices each. With 10 edges and 1 open edge,
  // LiveFirst would be 20 and the size 22.
  EXPECT_EQ(lists.LiveFirst(), 2 * ribs);
  EXPECT_EQ(lists.Ribs().Vertices.size(), 2 * (ribs + static_cast<std::size_t>(f.field.LiveRibs.Count())));
  EXPECT_EQ(lists.Nodes().Vertices.size(), static_cast<std::size_t>(f.field.NodesList.Count()));
  std::size_t next = 0;
  std::size_t i = 0;
  for (const TFieldOverlayLists::TRun& run : lists.RibRuns()) {
    EXPECT_EQ(run.first, next) << "runs follow each other";
    next += run.count;
    // Edge i holds vertices 2i and 2i + 1, so i goes up once for two vertices and carries on
    // across runs.
    for (std::size_t v = run.first; v < run.first + run.count; v += 2, ++i) {
      const TRib* rib = f.field.RibsList[static_cast<int>(i)];
      EXPECT_EQ(run.width, rib->tip == 1 || rib->tip == 2 ? 2 : 1) << "edge " << i;
    }
  }
  EXPECT_EQ(next, lists.LiveFirst());
  for (std::size_t r = 1; r < lists.RibRuns().size(); ++r)
    EXPECT_NE(lists.RibRuns()[r].width, lists.RibRuns()[r - 1].width) << "a run ends where the width changes";
}

}  // namespace
