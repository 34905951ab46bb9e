// The scene objects of noise sources, calculation points and measured distances. A source is a
// cube under SoundCube with the surfaces and lines of its geometry, its zero-radius sphere and its
// name; a calculation point is a cube with at most its label, which can carry one calculated
// level. The markers of both are drawn by the overlay, not here. Sources and points inside a
// building appear only while their building is selected.
//
// A failure leaves out the object being made, keeps what was made before and is told (SceneFailures.h).

#include <string>
#include <vector>

#include "views/scene/SceneFailures.h"
#include "core/Angles.h"
#include "core/VectorMath.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "views/scene/SceneCamera.h"
#include "views/scene/SceneObjectKit.h"
#include "views/scene/SceneView.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

using namespace scenecolor;

namespace {

// The mesh of a line or area source.
constexpr int kSourceSurface = 1;
// Pixels that the label of a faced font measures to find its scale.
constexpr double kFacedMeasurePixels = 10;
// The largest index of a level a calculation-point label can show.
constexpr int kLastShownLevel = 21;

// Road kinds of transport sources (RoadTip).
constexpr int kRoadTram = 1;
constexpr int kRoadRailway = 2;

// The building of a room (through its storey), or null.
TBody* BuildingOf(const TRoom* room) {
  if (room == nullptr || room->ParentFloor == nullptr) return nullptr;
  return room->ParentFloor->ParentBody;
}

// A label height of 0 or less is repaired to 1 in the commander.
double RepairedHeight(double& height) {
  if (height <= 0) height = 1;
  return height;
}

// The level of the value table: day La, MaxLa and the nine octaves, then the same at night.
// Nothing for an index outside 0..21.
bool LevelForShow(const TDayNightVals& values, int index, double& level) {
  if (index < 0 || index > kLastShownLevel) return false;
  const TSoundVals& period = index <= 10 ? values.Day : values.Night;
  const int i = index <= 10 ? index : index - 11;
  level = i == 0 ? period.La : i == 1 ? period.MaxLa : period.Okt[i - 2];
  return true;
}

std::string MicrofLabelText(const TMicrofObj& mic, const TDayNightVals& values, int index) {
  double level = 0;
  if (!LevelForShow(values, index, level)) return mic.Name;
  // A point not calculated since it was read or changed has no level to show.
  return mic.Name + " (" + (mic.Calculated ? LevelText("0.#", level) : std::string(kNoLevelText)) + ")";
}

// A label that keeps its pixel size: a screen text at the scene position, shrunk only where 10
// pixels cover more than a metre.
TSceneNode* AddFacedLabel(TSceneViewForm& form, TSceneNode* parent, const std::string& text, TSceneFontId font,
                          const TVector4f& color, const TXYZ& pos) {
  const TVector3f v = form.PointToScene(pos);
  const TSceneProjection projection = form.ViewerServices().CurrentProjection();
  double a = 0;
  TVec3d screen;
  if (projection.SceneToScreen(ToVec3d(v), screen)) {
    const TVec3d above = projection.ScreenToScene(screen.x, screen.y - kFacedMeasurePixels, screen.z);
    a = Distance3D(pos, form.SceneToPoint(ToVector3f(above)));
  }
  TSceneNode* label = parent->AddNewChild(TSceneNodeKind::AbsoluteHUDText);
  TTextData& data = label->Text();
  data.Text = text;
  data.Font = font;
  data.Color = color;
  data.Layout = TTextLayout::Bottom;
  label->Position = v;
  const float scale = a > 1 ? static_cast<float>(1 / a) : 1.0f;
  label->Scale = MakeVector3f(scale, scale, scale);
  return label;
}

}  // namespace

// ---- Sources --------------------------------------------------------------------------------

namespace {

struct TSourceLook {
  // Drawing after a refresh (labels through DrawSndLabel, composite labels not turned, the
  // normal of an area source not filled in) rather than when the source is added.
  bool redraw = false;
};

void DrawSourceObjects(TSceneViewForm& form, TSoundObj& S, TSceneNode* cube, TSourceLook look) {
  TSoundCommander* commander = S.Commander;
  const bool showNames = commander != nullptr && commander->ShowSndNames;
  const double labelScale = [&] {
    if (commander == nullptr) return 1.0;
    return RepairedHeight(commander->SoundLabelHeight) / form.GLBoundDelta * 2;
  }();
  const auto flatName = [&](const TXYZ& at) {
    return AddFlatText(cube, S.Name, TSceneFontId::GLWindowsBitmapFont4, SceneColor(kBlack), TTextLayout::Bottom,
                       form.PointToScene(at), static_cast<float>(labelScale));
  };

  if (S.GeomTip == kSoundPoint) {
    const TMyVertex* vertex = S.PointGeometry();
    if (vertex == nullptr) return;
    const TXYZ p = vertex->pnt;
    if (showNames) {
      if (look.redraw) {
        form.DrawSndLabel(&S, p, cube);
      } else {
        TSceneNode* label = flatName(p);
        if (S.isComplexSound) label->SetRollAngle(static_cast<float>(DirectionAngle2D(S.ComplexPoint, p) + 90));
      }
    }
    if (S.ShowZeroRadius) {
      TSceneNode* sphere = cube->AddNewChild(TSceneNodeKind::Sphere);
      sphere->TagObject = &S;
      sphere->Position = form.PointToScene(p);
      TSphereData& data = sphere->Sphere();
      data.Radius = static_cast<float>(S.ZeroRadius / form.GLBoundDelta * 2 * form.GLDelta);
      TSceneMaterial& m = data.Surface.Material;
      m.Blending = TSceneBlending::Transparency;
      const TVector4f color = ColorWithAlpha(S.Selected ? kYellow : kRed, 0.3);
      m.FrontAmbient = color;
      m.FrontDiffuse = color;
      m.FrontEmission = color;
    }
    return;
  }

  if (S.GeomTip == kSoundLine) {
    TPolyLineBody* G = S.LineGeometry();
    if (G == nullptr) return;
    G->UpdateGeometry();
    const float lift = static_cast<float>(0.05 * form.SK);
    const bool transport = S.InitialData.SoundTip == kSoundTipTransport;
    const auto mapped = [&form](const TAXYZ& points, std::size_t count) {
      std::vector<TVector3f> nodes;
      for (std::size_t i = 0; i < count && i < points.size(); ++i) nodes.push_back(form.PointToScene(points[i]));
      return nodes;
    };
    if (transport) {
      TSceneNode* mesh = AddColorMesh(cube, &S, kSourceSurface);
      mesh->Position.z += lift;
      const int road = S.InitialData.Road.RoadTip;
      const std::int32_t surface = road == kRoadTram ? kMagenta : road == kRoadRailway ? kRed : kSilver;
      const TVector4f color = ColorWithAlpha(surface, S.Selected ? 0.5 : 0.7);
      const TVector3f up = MakeVector3f(0, 0, 1);
      for (const TSimpleTr& t : G->TriagnsForDraw)
        AddSceneTriangle(mesh->Mesh(), form.PointToScene(t[0]), form.PointToScene(t[1]), form.PointToScene(t[2]), up,
                         color);
      const TVector4f border = SceneColor(S.Selected ? kYellow : kBlack);
      for (const TAXYZ* side : {&G->LeftBorder, &G->RightBorder})
        AddSceneLines(cube, TLineSplineMode::Lines, 2, border, true, mapped(*side, G->Perimeter.size()))
            ->Position.z += lift;
    }
    const std::int32_t centre = S.Selected ? kYellow : transport ? kWhite : kRed;
    AddSceneLines(cube, TLineSplineMode::Lines, 2, SceneColor(centre), true, mapped(G->Perimeter, G->Perimeter.size()))
        ->Position.z += lift;
    return;
  }

  if (S.GeomTip == kSoundArea) {
    TPolygonBody* G = S.AreaGeometry();
    if (G == nullptr) return;
    TSceneNode* mesh =
        AddMaterialMesh(cube, S.Selected ? "SurfaceSoundSelected" : "SurfaceSound", &S, kSourceSurface);
    mesh->Position.z += static_cast<float>(0.05 * form.SK);
    for (const auto& face : G->Faces) {
      TVector3f corners[3];
      for (int i = 0; i < 3; ++i)
        corners[i] = form.PointToScene(PointAlongDirection(face->Nodes[i].v->pnt, face->Normal, S.ParentDeltaShift));
      AddSceneTriangle(mesh->Mesh(), corners[0], corners[1], corners[2], ToSceneVector(face->Normal));
    }
    if (showNames) {
      if (look.redraw) {
        form.DrawSndLabel(&S, G->BoundCentr, cube);
      } else {
        TXYZ at = G->BoundCentr;
        at.z += 0.06;
        flatName(at);
      }
    }
    // An area without a normal of its own is outlined along its first face's; the source keeps
    // what it has (the scene's drawing is not saved with the project).
    const bool noNormal = S.ParentNormal.x == 0 && S.ParentNormal.y == 0 && S.ParentNormal.z == 0;
    const TXYZ normal = noNormal && !G->Faces.empty() ? G->Faces.front()->Normal : S.ParentNormal;
    std::vector<TVector3f> outline;
    for (const TXYZ& p : G->Perimeter)
      outline.push_back(form.PointToScene(PointAlongDirection(p, normal, S.ParentDeltaShift)));
    AddSceneLines(cube, TLineSplineMode::Lines, 1, SceneColor(S.Selected ? kYellow : kGrey), true, std::move(outline));
  }
}

}  // namespace

void TSceneViewForm::MakeSoundObject(TSoundObj* Snd) {
  if (Snd == nullptr) return;
  try {
    TSceneNode* cube = Tree.SoundCube->AddNewChild(TSceneNodeKind::DummyCube);
    cube->TagObject = Snd;
    cube->Visible = Snd->ParentBody != nullptr ? Snd->ParentBody->Visible : Snd->Visible;
    DrawSourceObjects(*this, *Snd, cube, {});
  } catch (...) {
    scene::ReportSceneFailure("MakeSoundObject");
    // The source keeps what was made.
  }
}

void TSceneViewForm::RedrawSound(TSoundObj* snd, TSceneNode* GraphObj) {
  if (snd == nullptr) return;
  try {
    TSceneNode* cube = GraphObj != nullptr ? GraphObj : TaggedChild(Tree.SoundCube, snd);
    if (cube == nullptr) return;
    cube->DeleteChildren();
    bool visible = cube->Visible;
    if (snd->ParentBody != nullptr) visible = snd->ParentBody->Visible;
    cube->Visible = visible && snd->Visible;
    if (snd->ParentRoom != nullptr) {
      const TBody* building = BuildingOf(snd->ParentRoom);
      if (building == nullptr || !building->Selected) return;
    }
    DrawSourceObjects(*this, *snd, cube, {.redraw = true});
  } catch (...) {
    scene::ReportSceneFailure("RedrawSound");
    // The source keeps what was made.
  }
}

void TSceneViewForm::DrawSndLabel(TSoundObj* snd, const TXYZ& pos, TSceneNode* GraphObj) {
  if (snd == nullptr || GraphObj == nullptr) return;
  try {
    TSoundCommander* commander = snd->Commander;
    if (commander != nullptr && commander->UseFacedFonts) {
      AddFacedLabel(*this, GraphObj, snd->Name, TSceneFontId::SoundsWindowsBitmapFont, SceneColor(kBlack), pos);
      return;
    }
    const double height = commander != nullptr ? RepairedHeight(commander->SoundLabelHeight) : 1.0;
    AddFlatText(GraphObj, snd->Name, TSceneFontId::GLWindowsBitmapFont4, SceneColor(kBlack), TTextLayout::Bottom,
                PointToScene(pos), static_cast<float>(height / GLBoundDelta * 2));
  } catch (...) {
    scene::ReportSceneFailure("DrawSndLabel");
    // No label.
  }
}

// ---- Calculation points ------------------------------------------------------------------------

void TSceneViewForm::MakeMicrofObject(TMicrofObj* Mic) {
  if (Mic == nullptr) return;
  try {
    TSceneNode* cube = Tree.SoundCube->AddNewChild(TSceneNodeKind::DummyCube);
    cube->TagObject = Mic;
    cube->Visible = Mic->Visible;
    if (Mic->ParentRoom != nullptr)
      if (const TBody* building = BuildingOf(Mic->ParentRoom)) cube->Visible = building->Visible;
    TSoundCommander* commander = Mic->Commander;
    if (commander == nullptr || !commander->ShowMicNames) return;
    AddFlatText(cube, MicrofLabelText(*Mic, Mic->Lp, commander->ValueIndexForShow),
                TSceneFontId::GLWindowsBitmapFont4, SceneColor(kBlack), TTextLayout::Bottom, PointToScene(Mic->Coord),
                static_cast<float>(RepairedHeight(commander->MicrofLabelHeight) / GLBoundDelta * 2));
  } catch (...) {
    scene::ReportSceneFailure("MakeMicrofObject");
    // The point keeps what was made.
  }
}

void TSceneViewForm::RedrawMicrof(TMicrofObj* Mic, TSceneNode* GraphObj) {
  if (Mic == nullptr) return;
  try {
    TSceneNode* cube = GraphObj != nullptr ? GraphObj : TaggedChild(Tree.SoundCube, Mic);
    if (cube == nullptr) return;
    cube->DeleteChildren();
    cube->Visible = Mic->Visible;
    if (const TBody* building = BuildingOf(Mic->ParentRoom)) {
      if (!building->Selected) return;
      cube->Visible = building->Visible && Mic->Visible;
    }
    TSoundCommander* commander = Mic->Commander;
    if (commander == nullptr || !commander->ShowMicNames) return;
    const std::string text =
        MicrofLabelText(*Mic, Mic->useBarier ? Mic->LpFlat : Mic->Lp, commander->ValueIndexForShow);
    const TVector4f color = SceneColor(Mic->HasTroubles ? kRed : kBlack);
    if (commander->UseFacedFonts) {
      AddFacedLabel(*this, cube, text, TSceneFontId::MicrofsWindowsBitmapFont, color, Mic->Coord);
      return;
    }
    AddFlatText(cube, text, TSceneFontId::GLWindowsBitmapFont4, color, TTextLayout::Bottom, PointToScene(Mic->Coord),
                static_cast<float>(RepairedHeight(commander->MicrofLabelHeight) / GLBoundDelta * 2));
  } catch (...) {
    scene::ReportSceneFailure("RedrawMicrof");
    // The point keeps what was made.
  }
}

// ---- Measured distances --------------------------------------------------------------------------

void TSceneViewForm::MakeDistances() {
  TSceneNode* cube = Tree.DistancesCube;
  if (cube == nullptr || CurWorld == nullptr) return;
  try {
    cube->DeleteChildren();
    for (const TAXYZ& polyline : CurWorld->Distances) {
      std::vector<TVector3f> nodes;
      for (TXYZ p : polyline) {
        p.z += 0.2;
        nodes.push_back(PointToScene(p));
      }
      TSceneNode* line = AddSceneLines(cube, TLineSplineMode::Lines, 1, SceneColor(kRed), true, std::move(nodes));
      TLinesData& data = line->Lines();
      data.Blending = TSceneBlending::Transparency;
      data.NodesAspect = TLineNodesAspect::Cube;
      data.NodeSize = static_cast<float>(5 / GLBoundDelta);
      for (std::size_t j = 0; j + 1 < polyline.size(); ++j) {
        const TXYZ& a = polyline[j];
        const TXYZ& b = polyline[j + 1];
        const double d = Distance3D(a, b);
        TXYZ at = PointAlongLine(a, b, d / 3);
        at.z += 0.3;
        double roll = DirectionAngle2D(b, a);
        if (roll > 180) roll -= 180;
        AddFlatText(line, FormatFloat("###.## м", d), TSceneFontId::GLWindowsBitmapFont2, SceneColor(kBlack),
                    TTextLayout::Top, PointToScene(at), static_cast<float>(3 / GLBoundDelta))
            ->SetRollAngle(static_cast<float>(roll));
      }
    }
  } catch (...) {
    scene::ReportSceneFailure("MakeDistances");
    // The distances drawn so far stay.
  }
}
