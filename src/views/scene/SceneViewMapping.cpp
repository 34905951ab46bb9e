// The world-to-scene mapping of the scene window, picking and the mouse plane.
//
// On each axis, with the same world delta B on all three and the half cube side D:
//   scene = ((world - min) / B * 2 - 1) * D,   world = min + (scene + D) / (2 D) * B.

#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"

void TSceneViewForm::PointToSceneXYZ(const TXYZ& p, TXYZ& result) const {
  if (CurWorld == nullptr) return;
  result = PointToGL(p);
}

TXYZ TSceneViewForm::PointToSceneXYZ(const TXYZ& p) const {
  TXYZ result;
  PointToSceneXYZ(p, result);
  return result;
}

void TSceneViewForm::PointToScene(const TXYZ& p, TVector3f& result) const {
  if (CurWorld == nullptr) return;
  const TXYZ s = PointToGL(p);
  result = MakeVector3f(static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.z));
}

TVector3f TSceneViewForm::PointToScene(const TXYZ& p) const {
  TVector3f result;
  PointToScene(p, result);
  return result;
}

void TSceneViewForm::SceneToPoint(const TVector3f& v, TXYZ& result) const {
  if (CurWorld == nullptr) return;
  result = GLToPoint(MakeXYZ(v.x, v.y, v.z));
}

TXYZ TSceneViewForm::SceneToPoint(const TVector3f& v) const {
  TXYZ result;
  SceneToPoint(v, result);
  return result;
}

ISceneViewerServices& TSceneViewForm::ViewerServices() {
  return viewerServices_ != nullptr ? *viewerServices_ : *GLSceneViewer1;
}

TSceneNode* TSceneViewForm::GetClassPickedObject(int x, int y, const std::string& fClassName) {
  const std::vector<TPickHit> hits =
      ViewerServices().PickObjects(x - kPickHalfSide, y - kPickHalfSide, x + kPickHalfSide, y + kPickHalfSide,
                                   kMaxPickHits);
  return FirstHitOfClass(hits, fClassName);
}

TVector4f TSceneViewForm::MouseWorldPos(int X, int Y) {
  TVec3d point;
  if (!ViewerServices().CurrentProjection().ScreenToPlaneZ(X, Y, 0, point)) return TVector4f{};
  return TVector4f{static_cast<float>(point.x), static_cast<float>(point.y), static_cast<float>(point.z), 1};
}
