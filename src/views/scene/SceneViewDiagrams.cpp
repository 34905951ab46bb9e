// The scene objects of sun-path diagrams: from the solar point, the rays that bound the sunlit
// and the shaded runs of the day with their times, the shaded runs greyed, the duration of each
// run and the diagram's title with its total insolation. A diagram is rebuilt at every refresh.

#include <vector>

#include "views/scene/SceneFailures.h"
#include "core/Angles.h"
#include "core/VectorMath.h"
#include "factors/InsolationLib.h"
#include "platform/NumberFormat.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/SceneView.h"

using namespace scenecolor;

namespace {

// The shading of the shaded runs.
constexpr int kDiagramShading = 1;

TXYZ Mid(const TXYZ& a, const TXYZ& b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

}  // namespace

// The cube gets its tag before drawing starts, because RedrawSolarDiagramm finds it by that tag
// when it is called without a node.
void TSceneViewForm::MakeSolarDiagrammObject(TMeanSolarDiagramm* diagramm) {
  if (diagramm == nullptr) return;
  try {
    TSceneNode* cube = Tree.SolarCube->AddNewChild(TSceneNodeKind::DummyCube);
    cube->TagObject = diagramm;
    cube->Visible = diagramm->Visible;
    RedrawSolarDiagramm(diagramm, cube);
  } catch (...) {
    scene::ReportSceneFailure("MakeSolarDiagrammObject");
    // The diagram keeps what was made.
  }
}

// Draws from scratch: the cube is GraphObj or the child of SolarCube tagged with the diagram, and
// its children are deleted first, so pointers to them do not outlive a call. Without a cube
// nothing is drawn.
void TSceneViewForm::RedrawSolarDiagramm(TMeanSolarDiagramm* diagramm, TSceneNode* GraphObj) {
  if (diagramm == nullptr) return;
  try {
    TSceneNode* cube = GraphObj;
    if (cube == nullptr)
      for (const auto& child : Tree.SolarCube->Children())
        if (child->TagObject.Is(diagramm)) cube = child.get();
    if (cube == nullptr) return;
    cube->DeleteChildren();
    const TMeanSolarDiagramm& S = *diagramm;
    const TXYZ o = S.SolarPoint;
    const double R = S.SceneRayLength();
    std::vector<TVector3f> rays;
    // The node starts without points. The ray lambda collects them in pairs, one segment from the
    // solar point per pair, and they are handed over after the loop.
    TSceneNode* raysNode = AddSceneLines(cube, TLineSplineMode::Segments, 2,
                                         SceneColor(S.Selected ? kYellow : S.LineColor), true, {});
    TSceneNode* shading = AddColorMesh(cube, diagramm, kDiagramShading);
    const TVector4f grey = ColorWithAlpha(kGrey, 0.3);
    const float scale = static_cast<float>(S.TextHeight / GLBoundDelta * 2);
    const auto label = [&](const std::string& text, const TXYZ& at, TTextLayout layout, bool turned) {
      TSceneNode* node =
          AddFlatText(cube, text, TSceneFontId::GLWindowsBitmapFont4, SceneColor(S.TextColor), layout, PointToScene(at), scale);
      // The text is turned to the plan direction from its place to the solar point. The title
      // stands on that point itself, where there is no such direction, so it is not turned.
      if (turned) node->SetRollAngle(static_cast<float>(DirectionAngle2D(at, o)));
    };
    const auto ray = [&](const TXYZ& to) {
      rays.push_back(PointToScene(o));
      rays.push_back(PointToScene(to));
    };
    const auto time = [&S](int minute) { return S.SolarMinuteToString(minute, true); };
    // Sector indexes count minutes: a run from 600 to 690 lasts e - b = 90.
    const auto duration = [&S](int minutes) { return S.SolarMinuteToString(minutes, false); };
    const std::size_t count = S.HiddenSectors.size();
    for (std::size_t k = 0; k < count; ++k) {
      const THiddenSector& sector = S.HiddenSectors[k];
      const int b = sector.begIdx;
      const int e = sector.endIdx;
      if (sector.isHidden) {
        if (sector.track.empty()) continue;
        // Rays are never shorter than R.
        const auto atLeastR = [&](const TXYZ& p) { return Distance3D(o, p) < R ? PointAlongLine(o, p, R) : p; };
        // With R = 50, a track end 30 away is moved out to 50 along its line, while one 80 away
        // stays.
        const TXYZ P1 = atLeastR(sector.track.front());
        const TXYZ P2 = atLeastR(sector.track.back());
        ray(P1);
        label(time(b) + " - Hр = " + FormatFloat("0.##", sector.begHr), Mid(o, P1), TTextLayout::Top, true);
        ray(P2);
        label(time(e) + " - Hр = " + FormatFloat("0.##", sector.endHr), Mid(o, P2), TTextLayout::Top, true);
        // The grey reaches only the middles of the two rays: rays of 50 and 80 give sides of 25
        // and 40.
        AddSceneTriangle(shading->Mesh(), PointToScene(o), PointToScene(Mid(o, P2)), PointToScene(Mid(o, P1)),
                         MakeVector3f(0, 0, 1), grey);
        label("Затенение: " + duration(e - b), Mid(Mid(o, P2), Mid(o, P1)), TTextLayout::Top, true);
        continue;
      }
      const TXYZ A = PointAlongLine(o, S.SunPoint(b), R);
      const TXYZ B = PointAlongLine(o, S.SunPoint(e), R);
      // A sunlit run draws a ray only where it opens or closes the list; bounds between runs are
      // left to the shaded neighbour. A single sunlit run draws both.
      if (k == 0) {
        ray(A);
        label(time(b), Mid(o, A), TTextLayout::Bottom, true);
      }
      if (k + 1 == count) {
        ray(B);
        label(time(e), Mid(o, B), TTextLayout::Bottom, true);
      }
      const TXYZ halfA = PointAlongLine(o, S.SunPoint(b), R / 2);
      const TXYZ halfB = PointAlongLine(o, S.SunPoint(e), R / 2);
      label("Инсоляция: " + duration(e - b), Mid(halfA, halfB), TTextLayout::Top, true);
    }
    // An exception before this line leaves the ray node empty, while labels and shading already
    // made stay.
    raysNode->Lines().Nodes = std::move(rays);
    label(S.Name + " (" + S.InsolationHourMin() + ")", o, TTextLayout::Bottom, false);
  } catch (...) {
    scene::ReportSceneFailure("RedrawSolarDiagramm");
    // The diagram keeps what was made.
  }
}
