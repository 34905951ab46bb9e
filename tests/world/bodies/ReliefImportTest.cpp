/*
 * Checks how a relief takes over a triangle mesh, from text files through AddTIN and, for the
 * error path, straight from a surface source through ImportReliefSurface. An ImportWorld supplies
 * a flat relief, a building that shows where the zero point went, and feedback that can cancel the
 * run; PatchText supplies the mesh. The tests of cancelled, refused and failed imports record
 * geometry as text and the world's box beforehand and expect the same values afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

#include "core/CommonFunctions.h"
#include "platform/Feedback.h"
#include "platform/ScriptedUserInteraction.h"
#include "support/PointMatchers.h"
#include "support/TestPaths.h"
#include "world/Architect.h"
#include "world/bodies/BodyFixtures.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/ReliefImport.h"

namespace {

constexpr const char* kImportFailed = "Не удалось создать точечную область!\nОперация отменена!";

// A world with a flat relief of one 100 m square and a building standing on it.
struct ImportWorld {
  // The box is set to the relief's 100 m square before CalcLimits runs, so a test starts from
  // known limits with the building's base at z 0.
  ImportWorld() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    // Taken before the move, because service is empty afterwards.
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
    relief = world.AddBody(bodytest::MakeReliefGrid(1, 1, 100, bodytest::Flat), false);
    world.Relief = relief;
    house = bodytest::AddBuilding(world, 40, 40, 50, 50, 0, 10);
    world.BoundBox = {MakeXYZ(0, 0, 0), MakeXYZ(100, 100, 0)};
    world.CalcLimits();
  }
  // The counter gives a new file name on every call, so one test can write several meshes. The
  // temporary stream is closed at the end of its statement, so the text is written out before the
  // path is returned.
  std::string Write(const std::string& text) {
    const auto path = dir / ("mesh" + std::to_string(++files) + ".obj");
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }
  TWorld world;
  TBody* relief = nullptr;
  TBody* house = nullptr;
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
  // The import command's feedback.
  platform::HeadlessFeedback feedback;
  testsupport::TempDir dir;
  int files = 0;
};

// A 3 x 3 point patch from (10, 10) to (30, 30) rising to the north-east from z 100, its eight
// faces counter-clockwise.
std::string PatchText() {
  // Heights follow 100 + i + 2j, so all nine points lie in one plane: i = 1, j = 1 gives (20, 20,
  // 103) and i = 2, j = 2 gives (30, 30, 106).
  std::string text;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i)
      text += "v " + std::to_string(10 + 10 * i) + " " + std::to_string(10 + 10 * j) + " " +
              std::to_string(100 + i + 2 * j) + "\n";
  }
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 2; ++i) {
      // Face indices count from 1 in the order the points were written. For i = 1, j = 1 the cell
      // is a = 5, b = 6, c = 9, d = 8, and the diagonal from 5 to 9 splits it into the faces 5 6 9
      // and 5 9 8.
      const int a = 1 + i + 3 * j, b = a + 1, c = a + 4, d = a + 3;
      text += "f " + std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + "\n";
      text += "f " + std::to_string(a) + " " + std::to_string(c) + " " + std::to_string(d) + "\n";
    }
  }
  return text;
}

int CountFaces(const TBody& body, std::uint8_t kind) {
  return static_cast<int>(
      std::count_if(body.Faces.begin(), body.Faces.end(), [kind](const auto& f) { return f->tip == kind; }));
}

// The face of the body running through the three points in this cyclic order.
const TFace* FaceThrough(const TBody& body, const TXYZ& a, const TXYZ& b, const TXYZ& c) {
  // The points are first turned into the body's own vertices, since a face is matched by vertex
  // pointers; the order then tells a face from its mirror image.
  const TMyVertex* va = body.FindVertex(a);
  const TMyVertex* vb = body.FindVertex(b);
  const TMyVertex* vc = body.FindVertex(c);
  for (const auto& f : body.Faces) {
    if (f->HasCycle(va, vb, vc)) return f.get();
  }
  return nullptr;
}

TEST(ReliefImport, TheMeshReplacesTheSurfaceInsideTheFrame) {
  ImportWorld w;
  const TEditOutcome imported = w.relief->AddTIN(w.Write(PatchText()), true, 1, w.feedback);
  EXPECT_TRUE(imported.done);
  EXPECT_TRUE(imported.messages.empty());
  TBody& r = *w.relief;
  EXPECT_EQ(w.relief->BodyGeometryHistory.size(), 1U);
  EXPECT_TRUE(w.ui->Messages().empty());
  // The frame: four lower corners and the skirt stay.
  EXPECT_EQ(std::count_if(r.Verts.begin(), r.Verts.end(), [](const auto& v) { return v->tip == kVertexFixed; }), 4);
  EXPECT_EQ(CountFaces(r, kFaceHidden), 10);
  // The world's extent reaches 50 m past the mesh, its zero point moved up to the mesh.
  EXPECT_DOUBLE_EQ(w.world.BoundBox[0].x, -40);
  EXPECT_DOUBLE_EQ(w.world.BoundBox[0].y, -40);
  EXPECT_DOUBLE_EQ(w.house->BoundBox[0].z, 100) << "the building follows the zero point";
  // Every face keeps the file's points, those of the patch's border too (they were levelled to
  // the frame's height).
  EXPECT_NE(FaceThrough(r, MakeXYZ(20, 20, 103), MakeXYZ(30, 20, 104), MakeXYZ(30, 30, 106)), nullptr);
  // The patch's border edges: at the file's heights at both ends, fixed where they make a crease.
  const auto fileZ = [](const TXYZ& p) { return 100 + (p.x - 10) / 10 + 2 * (p.y - 10) / 10; };
  const auto onPatchBorder = [](const TXYZ& p) {
    return p.x >= 10 && p.x <= 30 && p.y >= 10 && p.y <= 30 && (p.x == 10 || p.x == 30 || p.y == 10 || p.y == 30);
  };
  int borderEdges = 0;
  for (const auto& e : r.Edges) {
    if (!onPatchBorder(e->v1->pnt) || !onPatchBorder(e->v2->pnt)) continue;
    // The south-east and north-west cells of the patch are split by diagonals with both ends on
    // the border, such as (20, 10) to (30, 20). They change x and y at once, which border edges do
    // not.
    if (e->v1->pnt.x != e->v2->pnt.x && e->v1->pnt.y != e->v2->pnt.y) continue;  // a ring diagonal
    ++borderEdges;
    EXPECT_DOUBLE_EQ(e->v1->pnt.z, fileZ(e->v1->pnt));
    EXPECT_DOUBLE_EQ(e->v2->pnt.z, fileZ(e->v2->pnt));
    ASSERT_EQ(e->Faces.size(), 2U);
    const bool crease = !SamePoint3D(e->Faces[0]->Normal, e->Faces[1]->Normal, kSameNormalTolerance);
    if (crease) EXPECT_EQ(e->tip, kEdgeFeature);
  }
  // Two 10 m edges on each of the four sides; the count also shows that the loop really checked
  // something.
  EXPECT_EQ(borderEdges, 8);
  // The surface covers the frame's plan without gaps or overlaps.
  const double side = w.world.BoundBox[1].x - w.world.BoundBox[0].x;
  EXPECT_NEAR(bodytest::VisiblePlanArea(r), side * side, 1e-6);
  EXPECT_TRUE(std::find(w.world.Selection.begin(), w.world.Selection.end(), w.relief) != w.world.Selection.end());
  EXPECT_TRUE(w.relief->CheckGeometry());
}

// The same text is imported under both flags, in a new world each time because an import replaces
// the surface. With isCCW false the file's face 5 6 9 must come out as 5 9 6.
TEST(ReliefImport, ClockwiseFilesSwapTheSecondAndThirdCorners) {
  for (const bool isCCW : {true, false}) {
    SCOPED_TRACE(isCCW);
    ImportWorld w;
    w.relief->AddTIN(w.Write(PatchText()), isCCW, 1, w.feedback);
    const TXYZ a{20, 20, 103}, b{30, 20, 104}, c{30, 30, 106};
    EXPECT_EQ(FaceThrough(*w.relief, a, b, c) != nullptr, isCCW);
    EXPECT_EQ(FaceThrough(*w.relief, a, c, b) != nullptr, !isCCW);
  }
}

TEST(ReliefImport, PointsWithinAMillimetreMergeAndTheirCollapsedFaceIsSkipped) {
  ImportWorld w;
  // The added point is number 10. It differs from point 5 by less than 0.001 in each coordinate,
  // though the straight distance is about 0.0011. Once the two merge, face 5 10 6 has two distinct
  // corners left.
  const std::string text = PatchText() + "v 20.0005 20.0004 103.0009\nf 5 10 6\n";
  EXPECT_TRUE(w.relief->AddTIN(w.Write(text), true, 1, w.feedback).done) << "the import goes on";
  TBody& r = *w.relief;
  EXPECT_EQ(std::count_if(r.Verts.begin(), r.Verts.end(),
                          [](const auto& v) { return SamePoint3D(v->pnt, MakeXYZ(20, 20, 103), 0.01); }),
            1);
  EXPECT_TRUE(w.ui->Messages().empty()) << "the import goes on";
  EXPECT_TRUE(r.CheckGeometry());
}

TEST(ReliefImport, TheScaleMultipliesEveryCoordinate) {
  ImportWorld w;
  w.relief->AddTIN(w.Write(PatchText()), true, 2, w.feedback);
  EXPECT_NE(w.relief->FindVertex(MakeXYZ(40, 40, 206)), nullptr);
  // The mesh's edge is scaled to 20 before the 50 m margin is taken off, and the margin itself is
  // not scaled.
  EXPECT_DOUBLE_EQ(w.world.BoundBox[0].x, 20 - 50);
}

TEST(ReliefImport, ACancelAtTheFirstItemPutsBackTheReliefTheExtentAndTheZeroPoint) {
  ImportWorld w;
  const std::string before = w.relief->MakeBodyGeometry().GenVertsString() + w.relief->MakeBodyGeometry().GenFacesString();
  const auto box = w.world.BoundBox;
  const double zero = w.world.WorldZeroHeight;
  w.feedback.ProgressRun().CancelAfterSteps(1);
  const TEditOutcome cancelled = w.relief->AddTIN(w.Write(PatchText()), true, 1, w.feedback);
  EXPECT_FALSE(cancelled.done);
  EXPECT_EQ(cancelled.messages, std::vector<std::string>{"Операция прервана пользователем!"});
  EXPECT_TRUE(w.ui->Messages().empty()) << "the command tells it";
  EXPECT_EQ(w.relief->MakeBodyGeometry().GenVertsString() + w.relief->MakeBodyGeometry().GenFacesString(), before);
  EXPECT_EQ(w.world.BoundBox, box);
  EXPECT_DOUBLE_EQ(w.world.WorldZeroHeight, zero);
  EXPECT_DOUBLE_EQ(w.house->BoundBox[0].z, 0) << "the building stands on the relief again";
  EXPECT_TRUE(w.relief->BodyGeometryHistory.empty()) << "the undo took its snapshot back";
  EXPECT_FALSE(w.feedback.ProgressRun().Shown());
}

TEST(ReliefImport, AFileThatCannotBeUsedChangesNothing) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"a face index beyond the vertices", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n"},
      {"no faces", "v 0 0 0\nv 1 0 0\nv 0 1 0\n"},
      {"no number", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 x 3\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImportWorld w;
    const std::string before = w.relief->MakeBodyGeometry().GenVertsString();
    const auto box = w.world.BoundBox;
    // The empty message list sets an unreadable file apart from a cancelled or refused import,
    // both of which return a text.
    const TEditOutcome unused = w.relief->AddTIN(w.Write(c.text), true, 1, w.feedback);
    EXPECT_FALSE(unused.done);
    EXPECT_TRUE(unused.messages.empty()) << "the command tells the file that was not read";
    EXPECT_EQ(w.relief->MakeBodyGeometry().GenVertsString(), before);
    EXPECT_EQ(w.world.BoundBox, box);
    EXPECT_TRUE(w.relief->BodyGeometryHistory.empty());
  }
  ImportWorld w;
  // Write names its files mesh1.obj, mesh2.obj and so on, so this path does not exist.
  w.relief->AddTIN((w.dir / "missing.obj").string(), true, 1, w.feedback);
  EXPECT_TRUE(w.relief->BodyGeometryHistory.empty());
  TBody building(kBodyBuilding);
  building.AddTIN(w.Write(PatchText()), true, 1, w.feedback);
  EXPECT_TRUE(building.Verts.empty());
}

TEST(ReliefImport, AReliefWithoutFrameOutlineRefusesTheImport) {
  ImportWorld w;
  // A relief lacking a corner of its box never gets a skirt, so it has no frame outline.
  TBody* open = w.world.AddBody(bodytest::MakeOpenReliefGrid(2, 2, 50, bodytest::Flat), false);
  open->DeleteVertex(open->FindVertex(MakeXYZ(0, 0, 0)), false);
  const std::string before = open->MakeBodyGeometry().GenFacesString();
  const auto box = w.world.BoundBox;
  const TEditOutcome refused = open->AddTIN(w.Write(PatchText()), true, 1, w.feedback);
  EXPECT_FALSE(refused.done);
  EXPECT_EQ(refused.messages, std::vector<std::string>{kImportFailed});
  EXPECT_TRUE(w.ui->Messages().empty());
  EXPECT_EQ(open->MakeBodyGeometry().GenFacesString(), before);
  EXPECT_EQ(w.world.BoundBox, box);
  EXPECT_DOUBLE_EQ(w.house->BoundBox[0].z, 0);
}

// A source that adds one face and then fails.
class FailingSource : public TReliefSurfaceSource {
 public:
  std::array<TXYZ, 2> Box() const override { return {MakeXYZ(10, 10, 20), MakeXYZ(30, 30, 25)}; }
  bool AddFaces(TBody& body, std::vector<TFace*>& added, platform::IFeedback&) override {
    added.push_back(body.AddFace(MakeXYZ(10, 10, 20), MakeXYZ(30, 10, 20), MakeXYZ(30, 30, 25), kFaceRelief));
    // Thrown after the face has been added, so the relief has been changed and there is something
    // to roll back.
    throw std::runtime_error("broken");
  }
};

TEST(ReliefImport, AnErrorAfterTheSurfaceWasClearedPutsEverythingBackAndReachesTheCaller) {
  ImportWorld w;
  const std::string before = w.relief->MakeBodyGeometry().GenVertsString() + w.relief->MakeBodyGeometry().GenFacesString();
  const auto box = w.world.BoundBox;
  FailingSource source;
  // Unlike a cancellation or a refusal, which come back as an outcome with done false, an
  // exception from the source passes through to the caller.
  EXPECT_THROW(w.relief->ImportReliefSurface(source, w.feedback), std::runtime_error);
  EXPECT_EQ(w.relief->MakeBodyGeometry().GenVertsString() + w.relief->MakeBodyGeometry().GenFacesString(), before);
  EXPECT_EQ(w.world.BoundBox, box);
  // The source's box starts at z 20, so a building left at a raised zero point would not read 0.
  EXPECT_DOUBLE_EQ(w.house->BoundBox[0].z, 0);
}

}  // namespace
