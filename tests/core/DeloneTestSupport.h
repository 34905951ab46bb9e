#pragma once
// Fixtures for the calculated-field tests: fields over simple outlines, a check of every
// invariant of a built structure, and look-ups by plain scans to compare the indexed ones with.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "core/CommonFunctions.h"
#include "core/Delone.h"
#include "core/Transforms.h"
#include "platform/ShellServices.h"

namespace deltest {

// Installs, while it lives, a shell whose one colour scheme starts at 0 in steps of 5 with ten
// levels, level k coloured colourOfLevel(k).
class FiveStepSchemeScope {
 public:
  explicit FiveStepSchemeScope(TColor (*colourOfLevel)(int)) : scope_(Make(colourOfLevel)) {}

 private:
  static std::unique_ptr<platform::IShellServices> Make(TColor (*colourOfLevel)(int)) {
    auto shell = std::make_unique<platform::FakeShellServices>();
    platform::TColorSheme s;
    s.ColorShemeStep = 5;
    s.ColorShemeMinValue = 0;
    for (int k = 0; k < 10; ++k) s.ColorSheme.push_back(colourOfLevel(k));
    shell->Schemes().push_back(s);
    return shell;
  }
  platform::ScopedShellServices scope_;
};

// A field in the world's plan frame (zero point at the origin, normal up, no turn).
inline std::unique_ptr<TDelone> FieldOver(const TAXYZ& outline, double step) {
  auto f = std::make_unique<TDelone>();
  f->SetLimits(outline, step, MakeXYZ(0, 0, 0), MakeXYZ(0, 0, 1), 0);
  return f;
}

inline TAXYZ Rectangle(double x0, double y0, double x1, double y1) {
  return {MakeXYZ(x0, y0, 0), MakeXYZ(x1, y0, 0), MakeXYZ(x1, y1, 0), MakeXYZ(x0, y1, 0)};
}

inline std::unique_ptr<TDelone> SquareField(double size, double step) {
  return FieldOver(Rectangle(0, 0, size, size), step);
}

// A hand-made field of the given nodes and counter-clockwise triangles (node indices), made the
// way the rebuilding from a saved form makes it.
inline std::unique_ptr<TDelone> HandField(const TAXYZ& nodes,
                                          const std::vector<std::array<int, 3>>& triangles) {
  auto f = std::make_unique<TDelone>();
  f->Matrix2D = IdentityMatrix4x4();
  f->Matrix3D = IdentityMatrix4x4();
  TDeloneGeometry g;
  for (const TXYZ& p : nodes) g.Nodes.push_back({p, 0, 0, false});
  for (const auto& t : triangles) {
    TDeloneGeometryTriang tr;
    for (int i = 0; i < 3; ++i) {
      TDeloneGeometryRib r;
      r.nodes = {t[static_cast<size_t>(i)], t[static_cast<size_t>((i + 1) % 3)]};
      for (size_t k = 0; k < g.Ribs.size(); ++k)
        if (g.Ribs[k].nodes[0] == r.nodes[1] && g.Ribs[k].nodes[1] == r.nodes[0]) {
          r.MirrorIndex = static_cast<int>(k);
          g.Ribs[k].MirrorIndex = static_cast<int>(g.Ribs.size());
        }
      tr.Ribs[static_cast<size_t>(i)] = static_cast<int>(g.Ribs.size());
      g.Ribs.push_back(r);
    }
    g.Triangs.push_back(tr);
  }
  f->RestoreDeloneGeometry(g);
  f->StructureBuilt = true;
  f->ResetBoundPoly();
  return f;
}

// A flat field of one triangle with the value 22 everywhere ("L"), placed in the world by shift,
// shown with its colours and isolines, its 3D box the one given.
inline std::unique_ptr<TDelone> OneTriangleField(const TAXYZ& corners, const TXYZ& shift,
                                                 const std::array<TXYZ, 2>& box) {
  auto field = HandField(corners, {{0, 1, 2}});
  field->InitValuesArray({"L"}, {0}, 0);
  for (int k = 0; k < 3; ++k) field->NodesList[k]->Values[0] = 22;
  field->ChangeValueIndex(0);
  field->Matrix3D = TranslationMatrix4x4(shift);
  field->Matrix2D = TranslationMatrix4x4({-shift.x, -shift.y, -shift.z});
  for (TNode* node : field->NodesList) node->Coord3D = TransformPoint(node->Coord, field->Matrix3D);
  field->Normal = {0, 0, 1};
  field->Visible = true;
  field->ShowColorField = true;
  field->ShowIsolines = true;
  field->BoundBox3D = box;
  return field;
}

// The field read back from the text form of its saved structure, as the field file reader
// rebuilds it.
inline std::unique_ptr<TDelone> ReadBackSavedText(const TDelone& f) {
  const TDeloneGeometry g = f.MakeDeloneGeometry();
  TDeloneGeometry read;
  read.FillNodes(g.GenNodesString());
  read.FillRibs(g.GenRibsString());
  read.FillLiveRibs(g.GenLiveRibsString());
  read.FillTriangles(g.GenTrianglesString());
  auto back = std::make_unique<TDelone>();
  back->RestoreDeloneGeometry(read);
  back->StructureBuilt = true;
  back->ResetBoundPoly();
  return back;
}

inline TTriang* ScanTriangleInPoint(const TDelone& f, const TXYZ& p) {
  TTriang* found = nullptr;
  for (TTriang* t : f.TrianglesList)
    if (t->CheckPoint(p)) found = t;
  return found;
}

inline TNode* ScanNodeOfPoint(const TDelone& f, const TXYZ& p) {
  for (TNode* n : f.NodesList)
    if (SamePoint2D(n->Coord, p, 0.001)) return n;
  return nullptr;
}

inline double TwiceArea(const TTriang* t) {
  return CrossProduct2D(t->NodeAt(0)->Coord, t->NodeAt(1)->Coord, t->NodeAt(2)->Coord);
}

// Every invariant of a built structure; the first broken one is reported with the context.
inline ::testing::AssertionResult FieldInvariants(const TDelone& f) {
  std::ostringstream why;
  auto fail = [&](const std::string& what) { return ::testing::AssertionFailure() << what; };
  std::set<const TNode*> nodes(f.NodesList.begin(), f.NodesList.end());
  std::set<const TRib*> ribs(f.RibsList.begin(), f.RibsList.end());
  std::set<const TTriang*> triangs(f.TrianglesList.begin(), f.TrianglesList.end());
  std::set<const TRib*> live(f.LiveRibs.begin(), f.LiveRibs.end());
  if (static_cast<int>(nodes.size()) != f.NodesList.Count()) return fail("a node listed twice");
  if (static_cast<int>(ribs.size()) != f.RibsList.Count()) return fail("a rib listed twice");
  if (static_cast<int>(triangs.size()) != f.TrianglesList.Count()) return fail("a triangle listed twice");
  if (static_cast<int>(live.size()) != f.LiveRibs.Count()) return fail("a live rib listed twice");
  std::set<const TRib*> inRings;
  double area = 0;
  for (const TTriang* t : f.TrianglesList) {
    if (t->Nodes == nullptr || t->Ribs == nullptr) return fail("a triangle without rings");
    const double d = TwiceArea(t);
    if (!(d >= 0.001)) return fail("a triangle below the orientation bound: " + std::to_string(d));
    area += d / 2;
    for (int i = 0; i < 3; ++i) {
      const TRib* r = t->RibAt(i);
      if (!ribs.count(r)) return fail("a triangle rib not in RibsList");
      if (r->Node1 != t->NodeAt(i) || r->Node2 != t->NodeAt((i + 1) % 3))
        return fail("rib ring out of node order");
      if (r->Next != t->RibAt((i + 1) % 3)) return fail("rib Next is not the next rib of the ring");
      if (r->ParentTriang != t) return fail("rib ParentTriang is not its triangle");
      if (!nodes.count(r->Node1)) return fail("a triangle node not in NodesList");
      if (!inRings.insert(r).second) return fail("a rib in two triangle rings");
    }
  }
  for (const TRib* r : f.RibsList) {
    if (!inRings.count(r)) return fail("a rib in no triangle");
    if (r->MirrorRib != nullptr) {
      if (!ribs.count(r->MirrorRib)) return fail("a twin not in RibsList");
      if (r->MirrorRib->MirrorRib != r) return fail("twins not symmetric");
      if (r->MirrorRib->Node1 != r->Node2 || r->MirrorRib->Node2 != r->Node1)
        return fail("twin not reversed");
      if (live.count(r)) return fail("a rib with a twin in LiveRibs");
    } else if (!live.count(r)) {
      return fail("a rib without a twin missing from LiveRibs");
    }
  }
  for (const TRib* r : f.LiveRibs)
    if (!ribs.count(r)) return fail("a live rib not in RibsList");
  if (f.StructureBuilt && !f.LiveRibs.Empty()) {
    const auto& b = f.BorderRibs;
    if (b.size() != live.size()) return fail("BorderRibs is not LiveRibs");
    double boundary = 0;
    for (size_t k = 0; k < b.size(); ++k) {
      if (!live.count(b[k])) return fail("a border rib that is not live");
      if (b[k]->Node2 != b[(k + 1) % b.size()]->Node1)
        return fail("border chain broken at " + std::to_string(k));
      boundary += b[k]->Node1->Coord.x * b[k]->Node2->Coord.y - b[k]->Node2->Coord.x * b[k]->Node1->Coord.y;
    }
    // Triangles that overlap, or leave a gap, cover another area than the boundary encloses.
    if (std::fabs(boundary / 2 - area) > 1e-6 * (1 + area)) {
      why << "triangles cover " << area << " but the boundary encloses " << boundary / 2;
      return fail(why.str());
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace deltest
