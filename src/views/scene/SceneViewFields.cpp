// The scene objects of calculated fields: a colour surface seen from both sides and the labelled
// pieces of the visible isolines, under SoundCube. A field is rebuilt only when it asks for it
// (NeedRedraw); a refresh of an unchanged field costs only its visibility.

#include <cmath>
#include <vector>

#include "views/scene/SceneFailures.h"
#include "core/Angles.h"
#include "core/Delone.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "platform/NumberFormat.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/SceneView.h"

namespace {

// The colour surface of a field.
constexpr int kFieldSurface = 1;
// An isoline piece is labelled only when it has more points than this.
constexpr std::size_t kLabelledPieceMinPoints = 10;

// Clears the field's request on every way out of its redraw.
class TRedrawDone {
 public:
  explicit TRedrawDone(TDelone& field) : field_(field) {}
  ~TRedrawDone() { field_.NeedRedraw = false; }
  TRedrawDone(const TRedrawDone&) = delete;
  TRedrawDone& operator=(const TRedrawDone&) = delete;

 private:
  TDelone& field_;
};

}  // namespace

void TSceneViewForm::MakeDeloneObject(TDelone* dl) {
  if (dl == nullptr) return;
  try {
    TSceneNode* cube = Tree.SoundCube->AddNewChild(TSceneNodeKind::DummyCube);
    cube->TagObject = dl;
    cube->Visible = dl->Visible;
    dl->NeedRedraw = true;
    RedrawDelone(dl, cube);
    dl->NeedRedraw = false;
  } catch (...) {
    scene::ReportSceneFailure("MakeDeloneObject");
    // The field keeps what was made.
  }
}

void TSceneViewForm::RedrawDelone(TDelone* dl, TSceneNode* GraphObj) {
  if (dl == nullptr) return;
  TSceneNode* cube = GraphObj != nullptr ? GraphObj : TaggedChild(Tree.SoundCube, dl);
  if (cube == nullptr) return;
  cube->Visible = dl->Visible;
  if (!dl->NeedRedraw) return;
  TRedrawDone done(*dl);
  try {
    cube->DeleteChildren();
    if (dl->ShowColorField) {
      if (dl->TrianglesList.Empty()) return;
      TSceneNode* mesh = AddColorMesh(cube, dl, kFieldSurface);
      TMeshData& data = mesh->Mesh();
      data.Vertices.reserve(static_cast<std::size_t>(dl->TrianglesList.Count()) * 6);
      const TVector3f front = ToSceneVector(dl->Normal);
      const TVector3f back{-front.x, -front.y, -front.z};
      for (const TTriang* t : dl->TrianglesList) {
        const TNode* nodes[3] = {t->Nodes->Node, t->Nodes->Next()->Node, t->Nodes->Next()->Next()->Node};
        TMeshVertex v[3];
        for (int i = 0; i < 3; ++i)
          v[i] = {PointToScene(nodes[i]->Coord3D), front, ColorWithAlpha(nodes[i]->ColorVal, dl->AlfaBlend)};
        data.AddTriangle(v[0], v[1], v[2]);
        for (TMeshVertex& corner : v) corner.Normal = back;
        data.AddTriangle(v[0], v[2], v[1]);
      }
    }
    if (!dl->ShowIsolines) return;
    const auto toWorld = [dl](const TXYZ& p) { return dl->is3D ? p : TransformPoint(p, dl->Matrix3D); };
    const bool horizontal = std::abs(1 - dl->Normal.z) < 0.001;
    const bool vertical = dl->Normal.z < 0.001;
    for (const TIsoline& isoline : dl->Isolines) {
      if (!isoline.visible) continue;
      for (const TSingleIsoline& piece : isoline.Lines) {
        if (!piece.visible) continue;
        std::vector<TVector3f> nodes;
        nodes.reserve(piece.XY.size());
        for (const TXYZ& p : piece.XY) nodes.push_back(PointToScene(toWorld(p)));
        TSceneNode* line = AddSceneLines(cube, TLineSplineMode::Lines, 1, ColorWithAlpha(isoline.color, dl->AlfaBlend),
                                         true, std::move(nodes));
        line->Lines().Blending = TSceneBlending::Transparency;
        if (!(dl->IsolinesTextHeight > 0) || piece.XY.size() <= kLabelledPieceMinPoints) continue;
        const std::size_t m = piece.XY.size() / 2;
        const TXYZ p = PointAlongDirection(toWorld(piece.XY[m]), dl->Normal, 0.1);
        const TXYZ q = PointAlongDirection(toWorld(piece.XY[m + 1]), dl->Normal, 0.1);
        TSceneNode* label = AddFlatText(line, FloatToStr(isoline.val), TSceneFontId::GLWindowsBitmapFont2,
                                        ColorWithAlpha(isoline.color, 1), TTextLayout::Top, PointToScene(p),
                                        static_cast<float>(dl->IsolinesTextHeight / GLBoundDelta));
        double roll = DirectionAngle2D(q, p);
        if (horizontal) {
          if (roll > 180) roll -= 180;
          label->SetRollAngle(static_cast<float>(roll));
        } else if (vertical) {
          label->SetRollAngle(static_cast<float>(roll));
          label->SetTurnAngle(static_cast<float>(SlopeAngle(q, p)));
          label->SetPitchAngle(-90);
        }
      }
    }
  } catch (...) {
    scene::ReportSceneFailure("RedrawDelone");
    // The field keeps what was made; its request is cleared all the same.
  }
}
