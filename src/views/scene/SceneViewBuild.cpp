// Binding the scene window to a world, building and rebuilding its scene, the coordinate grids
// and the removal of the scene objects of a deleted model object.

#include <QString>
#include <algorithm>
#include <cmath>
#include <string>

#include "views/scene/SceneFailures.h"
#include "core/Delone.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "views/scene/SceneView.h"
#include "views/scene/SceneViewer.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

// Half the side of the cube the model is fitted into: scene coordinates run from -10 to 10 on
// every axis.
constexpr double kSceneHalfSide = 10;
// The ground plane spans this many scene-cube widths (whole world) or (single building).
constexpr double kWorldPlaneWidths = 3;
constexpr double kBuildingPlaneWidths = 1.5;

// Counts the scene windows among the world's observers, passing over null entries. The result is
// the number in the window caption.
int SceneWindowCount(const TWorld& world) {
  return static_cast<int>(
      std::count_if(world.MirrorWindows.begin(), world.MirrorWindows.end(),
                    [](const TWorldObserver* v) { return v != nullptr && v->IsSceneWindow(); }));
}

}  // namespace

// ---- Binding ------------------------------------------------------------------------------

void TSceneViewForm::TakeWorldBounds() {
  // Reads CurWorld without a check, so callers must have made sure that it is set.
  GLBoundBox = CurWorld->BoundBox;
  GLBoundDelta = CurWorld->BoundDelta;
}

// Sets what is shown and the model box that is fitted into the scene cube; it builds nothing
// itself. Without a body the world's bounds are used. A null world is still stored, but the
// earlier bounds then stay as they were.
void TSceneViewForm::SetCurWorld(TWorld* w, TBody* fBody, TFloor* fFloor) {
  try {
    CurWorld = w;
    CurBody = fBody;
    CurFloor = fFloor;
    if (CurWorld == nullptr) return;
    if (CurBody == nullptr) {
      TakeWorldBounds();
    } else {
      // The building sits in a cube of side 1.2 c (c its largest extent) that starts c/10
      // below its minimum on every axis.
      const TXYZ& mn = CurBody->BoundBox[0];
      const TXYZ& mx = CurBody->BoundBox[1];
      const TXYZ e = MakeXYZ(std::fabs(mx.x - mn.x), std::fabs(mx.y - mn.y), std::fabs(mx.z - mn.z));
      const double c = std::max({e.x, e.y, e.z});
      GLBoundBox[0] = MakeXYZ(mn.x - c / 10, mn.y - c / 10, mn.z - c / 10);
      // The shorter axes are padded at their upper end until all are equal. A building of 40 x 20
      // x 10 with its minimum at 0 has c = 40: the box starts at -4 and ends at 40 + 0 + 4, 20 +
      // 20 + 4 and 10 + 30 + 4, so 44 on every axis. The side is 48, which is c + c / 5.
      GLBoundBox[1] = MakeXYZ(mx.x + (c - e.x) + c / 10, mx.y + (c - e.y) + c / 10, mx.z + (c - e.z) + c / 10);
      GLBoundDelta = c + c / 5;
    }
    GLDelta = kSceneHalfSide;
    MinE = MakeXYZ(-kSceneHalfSide, -kSceneHalfSide, -kSceneHalfSide);
    MaxE = MakeXYZ(kSceneHalfSide, kSceneHalfSide, kSceneHalfSide);
  } catch (...) {
    scene::ReportSceneFailure("SetCurWorld");
    // The binding keeps what was set.
  }
}

// ---- Building -----------------------------------------------------------------------------

void TSceneViewForm::PrepareWorld() {
  // The steps below depend on their order: bounds, then the scale SK, then the grids and objects
  // that use it. Objects are only added, so a rebuild has to empty the cubes first, as ReAddWorld
  // does.
  if (CurWorld == nullptr) return;
  try {
    TWorld& world = *CurWorld;
    const std::string caption = "Сцена #" + std::to_string(SceneWindowCount(world)) + " |" + world.Name;
    setWindowTitle(QString::fromStdString(caption));
    // The world's extent is read again because it may have changed since binding. For a single
    // building the box worked out in SetCurWorld stays.
    if (CurBody == nullptr) TakeWorldBounds();

    const TVector3f a = PointToScene(GLBoundBox[0]);
    const TVector3f b = PointToScene(GLBoundBox[1]);
    Tree.GLSphere1->Position = a;
    Tree.GLSphere2->Position = b;
    Tree.GLLightSource1->Position = MakeVector3f(0, 0, 3 * b.z);
    Tree.GLLightSource2->Position = MakeVector3f(0, 0, 2 * b.z);
    // When there is a camera, the first light moves to it and the position set above is replaced.
    if (TSceneNode* camera = GLSceneViewer1->Camera())
      Tree.GLLightSource1->SetAbsolutePosition(camera->AbsolutePosition());
    const double w = std::fabs(b.x - a.x);
    // Scene units per model unit: a width of 20 over an extent of 100 gives 0.2. It has to be set
    // before RefreshNet and the Add calls.
    SK = w / GLBoundDelta;
    const double planeSide = w * (CurBody == nullptr ? kWorldPlaneWidths : kBuildingPlaneWidths);
    Tree.GLPlane1->Plane().Width = static_cast<float>(planeSide);
    Tree.GLPlane1->Plane().Height = static_cast<float>(planeSide);
    RefreshNet();

    if (CurBody != nullptr) {
      AddBodyToScene(CurBody);
      // A window bound to one building shows nothing else of the world.
      return;
    }
    for (const auto& body : world.WBodyes) AddBodyToScene(body.get());
    for (const auto& object : world.WPolygonBodyes) AddPolygonBodyToScene(object.get());
    if (world.SoundCommander != nullptr) {
      for (const auto& sound : world.SoundCommander->Sounds) AddSoundToScene(sound.get());
      for (const auto& microf : world.SoundCommander->Microfs) AddMicrofToScene(microf.get());
    }
    for (const auto& raster : world.Textures) {
      // Rasters start hidden after every build; ReAddWorld saves the flags beforehand and puts
      // them back.
      raster->Visible = false;
      AddRastepPolygon(raster.get());
    }
    if (world.SolarManager != nullptr) {
      for (int i = 0; i < world.SolarManager->DiagrammsCount(); ++i)
        AddSolarDiagrammToScene(world.SolarManager->GetDiagramm(i));
    }
    for (const auto& drawing : world.DXFList) AddDXFToScene(drawing.get());
    for (const auto& field : world.DeloneList) AddDeloneToScene(field.get());
    DrawDistances();
  } catch (...) {
    scene::ReportSceneFailure("PrepareWorld");
    // The build stops; what was built stays.
  }
}

// Returns the present storey cube or makes a new one, so the call can be repeated without adding a
// second.
TSceneNode* TSceneViewForm::EnsureFloorCube() {
  if (TSceneNode* cube = Tree.FloorCube.Get()) return cube;
  return Tree.MakeFloorCube();
}

void TSceneViewForm::ReAddWorld() {
  try {
    Tree.WorldCube->DeleteChildren();
    Tree.SoundCube->DeleteChildren();
    Tree.TopoCube->DeleteChildren();
    // The storey cube hangs under WorldCube and can go with its children. It must exist again
    // before bodies are drawn, because DrawFloor draws nothing without it.
    EnsureFloorCube();
    Tree.SolarCube->DeleteChildren();
    std::vector<bool> rasterVisible;
    if (CurWorld != nullptr)
      for (const auto& raster : CurWorld->Textures) rasterVisible.push_back(raster->Visible);
    PrepareWorld();
    if (CurWorld != nullptr) {
      // PrepareWorld catches its own failures, so the flags are restored even after a build that
      // stopped halfway. The double bound covers a texture list whose length differs from the
      // saved one.
      for (std::size_t i = 0; i < CurWorld->Textures.size() && i < rasterVisible.size(); ++i)
        CurWorld->Textures[i]->Visible = rasterVisible[i];
    }
  } catch (...) {
    scene::ReportSceneFailure("ReAddWorld");
    // The rebuild stops; what was built stays.
  }
}

void TSceneViewForm::ReAddSounds() {
  try {
    // Emptied before the world is checked, so old sources disappear even when there is no world or
    // sound commander.
    Tree.SoundCube->DeleteChildren();
    if (CurWorld == nullptr || CurWorld->SoundCommander == nullptr) return;
    for (const auto& sound : CurWorld->SoundCommander->Sounds) AddSoundToScene(sound.get());
  } catch (...) {
    scene::ReportSceneFailure("ReAddSounds");
    // The sources added so far stay; the failure is told.
  }
}

// ---- Grids --------------------------------------------------------------------------------

void TSceneViewForm::RefreshNet() {
  // Matches grid objects to nets by index, reusing those that exist, cloning the first for those
  // that lack one and deleting the surplus. The first grid must exist, as it is the source of the
  // clones.
  if (CurWorld == nullptr) return;
  try {
    TSceneNode& nets = *Tree.NetsCube;
    const std::size_t count = CurWorld->Nets.size();
    for (std::size_t i = 0; i < count; ++i) {
      const TCoordNet& net = *CurWorld->Nets[i];
      TSceneNode* grid = nets.Child(static_cast<int>(i));
      if (grid == nullptr) grid = nets.Child(0)->CloneInto(&nets);
      if (!net.Visible) {
        // A hidden net keeps its grid object, since removing it would shift the indices of those
        // after it.
        grid->Visible = false;
        continue;
      }
      grid->Visible = true;
      grid->Position = PointToScene(net.NetOptions.NetMin);
      const float sk = static_cast<float>(SK);
      const TXYZ& len = net.NetOptions.NetLen;
      const TXYZ& step = net.NetOptions.Step;
      TGridData& data = grid->Grid();
      // Lines run from 0 to the net's length in scene units: a length of 100 and a step of 10 at
      // SK = 0.2 give 0 to 20 by 2.
      data.XSampling = TGridSampling{0, static_cast<float>(len.x) * sk, static_cast<float>(step.x) * sk};
      data.YSampling = TGridSampling{0, static_cast<float>(len.y) * sk, static_cast<float>(step.y) * sk};
      data.LineColor = ColorWithAlpha(net.NetOptions.Color, net.WBAlfaBlend);
      grid->SetRollAngle(static_cast<float>(net.NetAngle));
      if (i == 0) {
        // The axis arrows lie in the grid's plane: they are children of the grid, which already
        // stands at the height of its origin.
        Tree.YArrowLine->Position = MakeVector3f(0, static_cast<float>(len.y / 2) * sk, 0);
        Tree.YArrowLine->Arrow().Height = static_cast<float>(len.y) * sk;
        Tree.YArrowLine->Visible = true;
        // Half the length goes into the position and all of it into the height: 100 at SK = 0.2
        // gives 10 and 20.
        Tree.XArrowLine->Position = MakeVector3f(static_cast<float>(len.x / 2) * sk, 0, 0);
        Tree.XArrowLine->Arrow().Height = static_cast<float>(len.x) * sk;
        Tree.XArrowLine->Visible = false;
      } else {
        // The axis arrows belong to the first grid, so the children of any other grid are hidden.
        for (const auto& child : grid->Children()) child->Visible = false;
      }
    }
    // Surplus grid objects go, last first; the form's own grid stays.
    const int keep = std::max(static_cast<int>(count), 1);
    while (nets.Count() > keep) nets.DeleteChild(nets.Child(nets.Count() - 1));
  } catch (...) {
    scene::ReportSceneFailure("RefreshNet");
    // The loop ends; what was set stays.
  }
}

// ---- Removal ------------------------------------------------------------------------------

void TSceneViewForm::ForgetModelObject(const TWorldBasis* obj) {
  // Both sides are compared as TWorldBasis pointers, because the address of an object and that of
  // its base part need not be equal.
  const auto forget = [obj](auto*& field) {
    if (field != nullptr && static_cast<const TWorldBasis*>(field) == obj) field = nullptr;
  };
  forget(CurBody);
  forget(CurFloor);
  forget(SelectedVertex);
  forget(SelectedEdge);
  forget(SelectedRoom);
  forget(SelectedRoomWall);
  forget(SelectedSound);
  forget(SelectedMicrof);
  forget(SelectedGap);
  forget(FirstPointBody);
  forget(FirstPointFace);
  forget(gFindedBody);
  forget(gFindedFace);
  // The room and the opening are one selection, so losing either resets the whole of it and no
  // half-filled pair is left.
  if ((SelectedGapRay.Room != nullptr && static_cast<const TWorldBasis*>(SelectedGapRay.Room) == obj) ||
      (SelectedGapRay.Gap != nullptr && static_cast<const TWorldBasis*>(SelectedGapRay.Gap) == obj))
    SelectedGapRay = TGapRays{};
  std::erase_if(ObjectsForCopy, [obj](const TBody* b) { return static_cast<const TWorldBasis*>(b) == obj; });
  std::erase_if(ExportedObjects, [obj](const TBody* b) { return static_cast<const TWorldBasis*>(b) == obj; });
}

// Clears the form's pointers to the object first, then removes its nodes and refreshes last, so
// the refresh does not meet a selection that still points to it. Nodes are searched among the
// direct children of the cubes, not deeper.
void TSceneViewForm::DeleteObjectFromScene(const TWorldBasis* obj) {
  if (obj == nullptr) return;
  try {
    ForgetModelObject(obj);
    TSceneNode& world = *Tree.WorldCube;
    // Runs from the last child down, so a deletion does not shift the indices still to be visited.
    for (int i = world.Count() - 1; i >= 0; --i) {
      TSceneNode* child = world.Child(i);
      if (child == nullptr || !child->TagObject.Is(obj)) continue;
      // The storey cube is shared and used again by DrawFloor, so it is emptied and not deleted.
      if (child == Tree.FloorCube.Get())
        child->DeleteChildren();
      else
        world.DeleteChild(child);
    }
    for (TSceneNode* cube : {Tree.SoundCube, Tree.SolarCube}) {
      for (int i = cube->Count() - 1; i >= 0; --i) {
        TSceneNode* child = cube->Child(i);
        if (child != nullptr && child->TagObject.Is(obj)) cube->DeleteChild(child);
      }
    }
    RefreshScene();
  } catch (...) {
    scene::ReportSceneFailure("DeleteObjectFromScene");
    // The removal stops.
  }
}
