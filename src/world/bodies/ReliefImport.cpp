// Replacing the surface of a relief by an imported mesh: the world's extent and zero point follow
// the mesh, the old surface is cleared inside the frame, the new one is added and its border,
// at the heights of its points, is joined to the frame by a ring of triangles.

#include "world/bodies/ReliefImport.h"

#include <exception>
#include <string>
#include <unordered_set>

#include "core/CommonFunctions.h"
#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/selection/WorldSelection.h"

namespace {

// The world's extent reaches this far past the imported points, m.
constexpr double kImportMarginXY = 50;
constexpr double kImportMarginZ = 5;
// The progress run moves every this many items.
constexpr int kProgressStride = 10;

constexpr const char* kImportFailed = "Не удалось создать точечную область!\nОперация отменена!";
constexpr const char* kStoppedByUser = "Операция прервана пользователем!";

// How an import ended when it did not end well.
enum class TImportEnd { Done, Cancelled, Refused };

}  // namespace

bool ReliefImportStep(platform::IFeedback& feedback, int i) {
  if (i % kProgressStride == 0) {
    feedback.Progress().SetPGVal(i);
  }
  return !feedback.Progress().BreakCalc();
}

// ---- Clearing the surface ------------------------------------------------------------------------

TAXYZ TBody::ClearReliefSurface() {
  std::vector<TFace*> surface;
  for (const auto& f : Faces) {
    if (f->tip == kFaceRelief) surface.push_back(f.get());
  }
  DeleteMeshElements(surface, {}, {});

  std::vector<TEdge*> bare;
  std::vector<TEdge*> border;
  for (auto it = Edges.rbegin(); it != Edges.rend(); ++it) {
    TEdge* e = it->get();
    if (e->Faces.empty()) bare.push_back(e);
    if (e->Faces.size() == 1) border.push_back(e);
  }
  // Vertices that kept no edge would linger in the bounds: they go with the bare edges.
  std::unordered_set<const TEdge*> going(bare.begin(), bare.end());
  std::vector<TMyVertex*> lone;
  for (const auto& v : Verts) {
    if (v->tip == kVertexFixed || !v->Faces.empty()) continue;
    bool keeps = false;
    for (const TEdge* e : v->Edges) keeps = keeps || !going.contains(e);
    if (!keeps) lone.push_back(v.get());
  }
  DeleteMeshElements({}, bare, lone);
  return BuildBoundaryPoly(border);
}

// ---- Joining the new surface to the frame --------------------------------------------------------

namespace {

// Faces whose three vertices belong to no other face, from the last to the first.
std::vector<TFace*> StrayTriangles(const std::vector<TFace*>& added) {
  std::vector<TFace*> stray;
  for (auto it = added.rbegin(); it != added.rend(); ++it) {
    TFace* f = *it;
    bool alone = true;
    for (const TFaceNode& node : f->Nodes) alone = alone && node.v->Faces.size() == 1;
    if (alone) stray.push_back(f);
  }
  return stray;
}

}  // namespace

void TBody::DropStrayTriangles(std::vector<TFace*>& added) {
  const std::vector<TFace*> stray = StrayTriangles(added);
  if (stray.empty()) return;
  std::vector<TEdge*> edges;
  std::vector<TMyVertex*> vertices;
  for (TFace* f : stray) {
    for (const TFaceRib& rib : f->Ribs) edges.push_back(rib.e);
    for (const TFaceNode& node : f->Nodes) vertices.push_back(node.v);
  }
  const std::unordered_set<const TFace*> dropped(stray.begin(), stray.end());
  std::erase_if(added, [&](const TFace* f) { return dropped.contains(f); });
  DeleteMeshElements(stray, edges, vertices);
}

// The border of the new surface made fixed; the outline it gives, with its notches filled, is
// joined to the frame outline by a ring of triangles. The border keeps the heights the imported
// points have: the ring slopes from the frame up or down to them.
void TBody::JoinSurfaceToFrame(const std::vector<TFace*>& added, TAXYZ& frameOutline) {
  std::vector<TEdge*> border;
  for (const TFace* f : added) {
    for (const TFaceRib& rib : f->Ribs) {
      if (rib.e->Faces.size() == 1) border.push_back(rib.e);
    }
  }
  for (TEdge* e : border) e->tip = kEdgeFeature;
  TAXYZ surfaceOutline = BuildBoundaryPoly(border);

  VertexIndexScope index(*this);
  TAXYZ convex;
  TASimpleTr notches;
  FillPolygonNotches(surfaceOutline, convex, notches);
  for (const TSimpleTr& t : notches) AddFace(t[0], t[1], t[2], kFaceRelief);
  TASimpleTr ring;
  TriangulatePolygonWithHole(frameOutline, convex, 1, ring);
  for (const TSimpleTr& t : ring) AddFace(t[0], t[1], t[2], kFaceRelief);
}

// ---- The import --------------------------------------------------------------------------------

TEditOutcome TBody::ImportReliefSurface(TReliefSurfaceSource& source, platform::IFeedback& feedback) {
  if (BodyTip != kBodyRelief || ParentWorld == nullptr) return {false, {}};
  TWorld& world = *ParentWorld;
  platform::IProgress& progress = feedback.Progress();
  const std::array<TXYZ, 2> box = source.Box();

  SaveLastBodyGeometry();
  const TWorld::TExtent before = world.Extent();
  TXYZ newZero{};
  TXYZ oldZero{};
  bool shifted = false;
  const auto undo = [&] {
    progress.Close();
    if (shifted) {
      world.ShiftZeroPoint(oldZero, newZero);
      source.ZeroPointRestored();
    }
    UndoLastBodyGeometry();
    world.RestoreExtent(before);
  };

  TImportEnd end = TImportEnd::Done;
  try {
    world.BoundBox[0] = SubtractXYZ(box[0], MakeXYZ(kImportMarginXY, kImportMarginXY, kImportMarginZ));
    world.BoundBox[1] = AddXYZ(box[1], MakeXYZ(kImportMarginXY, kImportMarginXY, kImportMarginZ));
    world.CalcLimits();
    newZero = MakeXYZ(world.BoundBox[0].x, world.BoundBox[0].y, box[0].z);
    oldZero = MakeXYZ(world.BoundBox[0].x, world.BoundBox[0].y, 0);
    world.ShiftZeroPoint(newZero, oldZero);
    shifted = true;
    source.ZeroPointShifted(SubtractXYZ(newZero, oldZero));
    SetReliefBounds();

    TAXYZ frameOutline = ClearReliefSurface();
    std::vector<TFace*> added;
    bool completed = false;
    {
      VertexIndexScope index(*this);
      completed = source.AddFaces(*this, added, feedback);
    }
    progress.Close();
    if (!completed) {
      end = TImportEnd::Cancelled;
    } else {
      if (source.DropsStrayTriangles()) DropStrayTriangles(added);
      // Without a frame outline or a new face there is nothing to join (a relief without skirt).
      if (frameOutline.empty() || added.empty()) {
        end = TImportEnd::Refused;
      } else {
        JoinSurfaceToFrame(added, frameOutline);
        if (!CheckGeometry()) end = TImportEnd::Refused;
      }
    }
  } catch (...) {
    undo();
    if (source.SelectsAfterFailure()) FinishReliefImport();
    throw;
  }

  if (end == TImportEnd::Cancelled) {
    undo();
    if (source.SelectsAfterFailure()) FinishReliefImport();
    return TEditOutcome::Refused(kStoppedByUser);
  }
  if (end == TImportEnd::Refused) undo();
  FinishReliefImport();
  return end == TImportEnd::Done ? TEditOutcome{} : TEditOutcome::Refused(kImportFailed);
}

void TBody::FinishReliefImport() {
  UpdateGeometry(true);
  if (ParentWorld != nullptr) AddToSelection(*ParentWorld, this, false, true);
}

// ---- The text mesh -----------------------------------------------------------------------------

namespace {

class TTextMeshSource : public TReliefSurfaceSource {
 public:
  TTextMeshSource(const TINData& data, bool isCCW, double scaleFactor)
      : data_(data), isCCW_(isCCW), scale_(scaleFactor) {}

  std::array<TXYZ, 2> Box() const override {
    std::array<TXYZ, 2> box = data_.BBox;
    for (TXYZ& corner : box) ScaleXYZ(corner, scale_);
    return box;
  }

  bool AddFaces(TBody& body, std::vector<TFace*>& added, platform::IFeedback& feedback) override {
    platform::IProgress& progress = feedback.Progress();
    progress.Init("Добавление точек в модель", 0, static_cast<int>(data_.TinVectors.size()));
    progress.Show();
    std::vector<TMyVertex*> vertices;
    vertices.reserve(data_.TinVectors.size());
    for (std::size_t i = 0; i < data_.TinVectors.size(); ++i) {
      TXYZ p = data_.TinVectors[i];
      ScaleXYZ(p, scale_);
      vertices.push_back(body.AddVertex(p, kVertexFree, true));
      if (!ReliefImportStep(feedback, static_cast<int>(i))) return false;
    }
    progress.Init("Добавление поверхностей в модель", 0, static_cast<int>(data_.TinFaces.size()));
    for (std::size_t i = 0; i < data_.TinFaces.size(); ++i) {
      const auto& [a, b, c] = data_.TinFaces[i];
      TMyVertex* va = vertices.at(static_cast<std::size_t>(a));
      TMyVertex* vb = vertices.at(static_cast<std::size_t>(b));
      TMyVertex* vc = vertices.at(static_cast<std::size_t>(c));
      // Two corners merged into one vertex make no face.
      TFace* f = isCCW_ ? body.AddFace(va, vb, vc, kFaceRelief) : body.AddFace(va, vc, vb, kFaceRelief);
      if (f != nullptr) added.push_back(f);
      if (!ReliefImportStep(feedback, static_cast<int>(i))) return false;
    }
    return true;
  }

  bool SelectsAfterFailure() const override { return true; }

 private:
  const TINData& data_;
  bool isCCW_;
  double scale_;
};

// Every face names vertices of the file (the reader checks it; a mesh that comes otherwise must
// not clear the relief before failing).
bool FacesNameListedVertices(const TINData& data) {
  const auto count = static_cast<int>(data.TinVectors.size());
  for (const auto& face : data.TinFaces) {
    for (int index : face) {
      if (index < 0 || index >= count) return false;
    }
  }
  return true;
}

}  // namespace

TEditOutcome TBody::AddTIN(const std::string& fName, bool isCCW, double scaleFactor,
                           platform::IFeedback& feedback) {
  if (BodyTip != kBodyRelief) return {false, {}};
  TINData data;
  if (!data.LoadTIN(fName) || data.TinFaces.empty() || !FacesNameListedVertices(data)) return {false, {}};
  TTextMeshSource source(data, isCCW, scaleFactor);
  return ImportReliefSurface(source, feedback);
}
