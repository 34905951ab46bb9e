// Creation and destruction of a world, and the walk over every object it owns.

#include <algorithm>

#include "core/Delone.h"
#include "noise/model/MicrofsGrid.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ErrorText.h"
#include "world/Architect.h"
#include "world/FactorFieldServices.h"
#include "world/PurgeListener.h"
#include "world/queries/BodyIndex.h"

#include "noise/model/ExcelReport.h"
#include "world/CoordNet.h"
#include "world/Rasters.h"
#include "world/WindowDiagramms.h"
#include "world/WorldObserver.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/fields/DeloneGroup.h"
#include "world/selection/WorldSelection.h"

namespace {

constexpr const char* kRootDeloneGroupName = "Поля";
constexpr int kRootDeloneGroupType = 1;

TGLSCameraPosition MakeCamera(bool is2D, float focalLength, const TXYZ& camPos) {
  TGLSCameraPosition camera;
  camera.is2D = is2D;
  camera.FocalLength = focalLength;
  camera.CamPos = camPos;
  camera.TargetPos = MakeXYZ(0, 0, 0);
  return camera;
}

// Frees the objects of an owning list last first.
template <typename T>
void FreeLastFirst(std::vector<std::unique_ptr<T>>& list) {
  while (!list.empty()) list.pop_back();
}

// Before a world frees its bodies: bodies, lines and areas forget the bodies they name. Some links
// are kept on one side only (a relief lists the buildings it carries, a surface in a room names its
// building without being listed by it): when every body goes, none may read the lists of one freed
// before it.
void ForgetLinksBetweenBodies(TWorld& world) {
  for (const auto& body : world.WBodyes) {
    body->ParentBody = nullptr;
    body->ChildBodyes.clear();
    body->LinkedBodyes.clear();
  }
  for (const auto& line : world.WPolyLineBodyes) line->ParentBody = nullptr;
  for (const auto& area : world.WPolygonBodyes) area->ParentBody = nullptr;
}

// The world whose defaults CurrentDefaultProps holds copies of, while it stands.
const TWorld* worldOfCurrentDefaults = nullptr;

}  // namespace

TWorld::TWorld() {
  // First, so that a world that cannot have them is not half made.
  InstalledFactorFieldServices().MakeManagers(*this);
  ExcelReport = std::make_unique<TExcelReport>();
  rootDeloneGroup_ = std::make_unique<TDeloneGroup>(nullptr, this);
  rootDeloneGroup_->GroupName = kRootDeloneGroupName;
  rootDeloneGroup_->GroupID = 0;
  rootDeloneGroup_->GroupType = kRootDeloneGroupType;
  DeloneGroups.push_back(rootDeloneGroup_.get());

  SoundCommander = std::make_unique<TSoundCommander>(this);
  Saved = false;

  CameraBookmarks.Bookmarks.clear();
  FullExtent2D = MakeCamera(true, 2.5F, MakeXYZ(0, 0, 50));
  FullExtent3D = MakeCamera(false, 183.31F, MakeXYZ(30, 45, 45));
  LastExtent = MakeCamera(false, -1.0F, MakeXYZ(0, 0, 0));

  Params.KEOParams.GlobalSNIPKz = 1.2;
  Params.KEOParams.UseBalkons = false;
  Params.KEOParams.AdmGroupNo = 3;
  Params.KEOParams.UseRectangleRooms = false;
  Params.KEOParams.UseBalkonsTau = false;
  Params.KEOParams.CalcMethod = 1;
  Params.KEOParams.UseURP_for_h01 = false;

  SetDefaultProps();
}

void TWorld::SetDefaultProps() {
  const TSoundCommander& commander = *SoundCommander;
  const auto setSound = [&commander](TSurfaceSoundProps& sound, const TSoundWallAbsorption& absorption,
                                     const TSoundWallIsolation& isolation) {
    sound.TerrainG = 0;
    sound.UseFullIsolation = false;
    sound.Absorption.Assign(absorption);
    sound.Isolation.Assign(isolation);
    sound.Reflection.Assign(commander.DefaultReflection);
  };

  DefWallProps.NoDefault = false;
  DefWallProps.Width = 0.5;
  DefWallProps.FasadMaterialName = "Светло-серый бетон";
  DefWallProps.KoefOtrMat = 0.6;
  DefWallProps.KoefOtrFas = 0.48;
  DefWallProps.KoefOtrSound = 0.8;
  setSound(DefWallProps.SoundProps, commander.DefaultAbsorption, commander.DefaultIsolation);

  const auto setRoomWall = [](TRoomWallProps& props) {
    props.NoDefault = false;
    props.Width = 0.2;
    props.FasadMaterialName.clear();
    props.KoefOtrMat = 0.6;
    props.KoefOtrSound = 0.8;
  };
  setRoomWall(DefRoomWallProps);
  setSound(DefRoomWallProps.SoundProps, commander.DefaultAbsorption, commander.DefaultIsolation);
  setRoomWall(DefRoomFloorProps);
  setSound(DefRoomFloorProps.SoundProps, commander.DefaultFloorAbsorption,
           commander.DefaultFloorWallIsolation);
  setRoomWall(DefRoomUpFloorProps);
  setSound(DefRoomUpFloorProps.SoundProps, commander.DefaultUpFloorAbsorption,
           commander.DefaultFloorWallIsolation);

  DefGapProps.NoDefault = false;
  DefGapProps.PerepletWidth = 0.1;
  DefGapProps.BlockSize = 0.13;
  DefGapProps.QuartaWidth = 0.065;
  DefGapProps.SNIPKz = 1.2;
  DefGapProps.MF = 1 / DefGapProps.SNIPKz;
  DefGapProps.tau0 = 1;
  DefGapProps.tau1 = 0.9;
  DefGapProps.tau2 = 0.8;
  DefGapProps.tau3 = 1;
  DefGapProps.tau4 = 1;
  DefGapProps.tau5 = 1;
  DefGapProps.tau1Name = "стекло оконное листовое одинарное";
  DefGapProps.tau2Name = "переплёты деревянные одинарные";
  DefGapProps.tau3Name.clear();
  DefGapProps.tau4Name = "убирающиеся регулируемые жалюзи и шторы";
  DefGapProps.FortochkaS = 0;
  DefGapProps.KlapanExists = false;
  DefGapProps.KlapanIsolation = {};
  setSound(DefGapProps.SoundProps, commander.DefaultGapAbsorption, commander.DefaultGapIsolation);
}

void TWorld::CloseViews() {
  // A closing view takes itself out of MirrorWindows; one that does not is taken out here, so
  // the walk ends after one step per view.
  while (!MirrorWindows.empty()) {
    TWorldObserver* view = MirrorWindows.back();
    try {
      view->CloseMirror();
    } catch (...) {
      // A view tells its own failure to close. One that lets it out all the same is forgotten,
      // since the world goes as it is freed, and writes its failure to the main window's report.
      view->WriteLetOutFailure(kViewNotClosedText + platform::CurrentErrorText());
    }
    RemoveMirror(view);
  }
}

TWorld::~TWorld() {
  // The current defaults cite this world's literature: a body made after the world went would
  // copy references into it. The empty records stand until another world is made current.
  if (worldOfCurrentDefaults == this) {
    CurrentDefaultProps() = TCurrentDefaultProps{};
    worldOfCurrentDefaults = nullptr;
  }
  for (IPurgeListener* listener : std::vector<IPurgeListener*>(PurgeListeners))
    if (std::find(PurgeListeners.begin(), PurgeListeners.end(), listener) != PurgeListeners.end())
      listener->WorldClosing(*this);
  PurgeListeners.clear();
  ClearSelectionBuffer(*this);
  CloseViews();
  // The facade layouts refer to walls: they go before the bodies.
  MicrofsGrid.reset();
  MicrofLines.clear();

  // Bodies first to last. Each leaves its group and unlinks its dependants; the list is emptied
  // first so that the purge path of a transport source deleted on the way sees no freed body.
  Relief = nullptr;
  ForgetLinksBetweenBodies(*this);
  std::vector<std::unique_ptr<TBody>> bodies = std::move(WBodyes);
  WBodyes.clear();
  for (auto& body : bodies) body.reset();
  bodies.clear();

  // Emptied first: each group would otherwise look itself up in the list as it goes.
  BodiesGroups.clear();
  rootBodiesGroups_.clear();
  DeloneGroups.clear();
  rootDeloneGroup_.reset();

  SoundCommander.reset();
  ONDManager.reset();
  EMIManager.reset();
  FreeLastFirst(WPolyLineBodyes);
  FreeLastFirst(WPolygonBodyes);
  ActiveDelone = nullptr;
  PrevDelone = nullptr;
  FreeLastFirst(DeloneList);
  SolarManager.reset();
  SolarDiagramm.reset();
  FreeLastFirst(Textures);
  FreeLastFirst(BigTextures);
  FreeLastFirst(Nets);
  FreeLastFirst(GSurfaces);
  Selection.clear();
  SelectionHistory.clear();
}


IWindowDiagramms* TWorld::WindowDiagramms() const {
  // The insolation manager is the world's list of window diagrams; its class is the factors'.
  return dynamic_cast<IWindowDiagramms*>(SolarManager.Object());
}

void TWorld::MakeDefaultsCurrent() const {
  TCurrentDefaultProps& current = CurrentDefaultProps();
  current.GapProps.Assign(DefGapProps);
  current.WallProps.Assign(DefWallProps);
  current.RoomWallProps.Assign(DefRoomWallProps);
  current.RoomFloorProps.Assign(DefRoomFloorProps);
  current.RoomUpFloorProps.Assign(DefRoomUpFloorProps);
  worldOfCurrentDefaults = this;
}

// ---- Every object --------------------------------------------------------------------------------

void TWorld::ForEachObject(const std::function<void(TWorldBasis&)>& visit, bool withMeshElements) {
  std::vector<const TWorldBasis*> owned;
  const auto visitOwned = [&] {
    // The world owns every one of them; the owners list them read-only.
    for (const TWorldBasis* obj : owned) visit(const_cast<TWorldBasis&>(*obj));
    owned.clear();
  };
  if (withMeshElements) {
    for (const auto& v : WVerts) visit(*v);
    for (const auto& e : WEdges) visit(*e);
    for (const auto& f : WFaces) visit(*f);
  }
  for (const auto& body : WBodyes) {
    visit(*body);
    body->CollectOwnedObjects(owned, withMeshElements);
    visitOwned();
  }
  for (const auto& pl : WPolyLineBodyes) {
    visit(*pl);
    if (withMeshElements)
      for (const auto& v : pl->OwnedVerts()) visit(*v);
  }
  for (const auto& plg : WPolygonBodyes) {
    visit(*plg);
    if (!withMeshElements) continue;
    for (const auto& f : plg->Faces) visit(*f);
    for (const auto& e : plg->Edges) visit(*e);
    for (const auto& v : plg->Verts) visit(*v);
  }
  for (TBodiesGroup* group : BodiesGroups) visit(*group);
  if (SoundCommander != nullptr) {
    visit(*SoundCommander);
    for (const auto& sound : SoundCommander->Sounds) {
      visit(*sound);
      if (sound->ComplexMicrof != nullptr) visit(*sound->ComplexMicrof);
      if (withMeshElements && sound->OwnedVertex() != nullptr) visit(*sound->OwnedVertex());
    }
    for (const auto& microf : SoundCommander->Microfs) visit(*microf);
    for (TSoundsGroup* group : SoundCommander->SoundsGroups) visit(*group);
    for (TMicrofsGroup* group : SoundCommander->MicrofGroups) visit(*group);
  }
  for (const auto& net : Nets) visit(*net);
  for (const auto& raster : Textures) visit(*raster);
  for (const auto& raster : BigTextures) visit(*raster);
  for (const auto& surface : GSurfaces) visit(*surface);
  for (const auto& field : DeloneList) visit(*field);
  for (TDeloneGroup* group : DeloneGroups) visit(*group);
  for (TWorldBasis* manager : {ONDManager.Object(), EMIManager.Object(), SolarManager.Object()}) {
    if (manager != nullptr) visit(*manager);
  }
  if (const IWindowDiagramms* diagrams = WindowDiagramms()) {
    for (int i = 0; i < diagrams->DiagrammsCount(); ++i) visit(*diagrams->GetDiagramm(i));
  }
  if (SolarDiagramm != nullptr) visit(*SolarDiagramm.Object());
}
