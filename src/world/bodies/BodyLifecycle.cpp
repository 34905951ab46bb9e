// Creating a body and its teardown.

#include <algorithm>

#include "core/ObjectLists.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/MeshBuilding.h"
#include "world/bodies/MeshIndex.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Wall.h"

namespace {

// Colours and options of each kind of body.
struct TBodyKindLook {
  TColor FaceColor;
  TColor RibColor;
  double Alfa;
};
// Indexed directly by BodyTip, so the rows must stay in the order of the kind numbers: tip 0 takes
// the first row, tip 5 the last.
constexpr TBodyKindLook kBodyKindLooks[] = {
    {RGBColor(192, 220, 192), RGBColor(192, 192, 192), 0.6},  // relief
    {RGBColor(216, 135, 26), 0, 0.6},                         // building
    {RGBColor(68, 62, 51), 0, 0.7},                           // road
    {RGBColor(216, 135, 26), 0, 0.6},                         // noise screen
    {RGBColor(145, 220, 112), 0, 0.4},                        // forest strip
    {RGBColor(192, 192, 192), 0, 0.3},                        // ground-porosity area
};
// The colour scheme a relief is coloured by.
constexpr int kReliefColorSheme = 7;

}  // namespace

// The general values are set first and the table then overrides colours and Alfa. A road (third
// row) starts with Alfa 0.6 and ends with 0.7.
TBody::TBody(std::uint8_t tip) : BodyTip(tip) {
  Visible = true;
  GroupID = -1;
  IndexInGroup = -1;
  Alfa = 0.6;
  const TCurrentDefaultProps& defaults = CurrentDefaultProps();
  GlobalGapProps.Assign(defaults.GapProps);
  GlobalWallProps.Assign(defaults.WallProps);
  ShieldBackSideProps.Assign(defaults.WallProps);
  GlobalRoomWallProps.Assign(defaults.RoomWallProps);
  GlobalRoomFloorProps.Assign(defaults.RoomFloorProps);
  GlobalRoomUpFloorProps.Assign(defaults.RoomUpFloorProps);
  ColorShemeIDX = 0;
  MinColor = RGBColor(255, 0, 0);
  MaxColor = RGBColor(0, 255, 0);
  GAlpha = 0.2;
  // A tip of 6 or more has no row: it keeps Alfa 0.6 and the colours it had before this test.
  if (tip < std::size(kBodyKindLooks)) {
    FaceColor = kBodyKindLooks[tip].FaceColor;
    RibColor = kBodyKindLooks[tip].RibColor;
    Alfa = kBodyKindLooks[tip].Alfa;
  }
  if (tip == kBodyRelief) {
    UseColorSheme = true;
    ColorShemeIDX = kReliefColorSheme;
  }
}

TBody::~TBody() {
  ClearAllBodyFeatures(true);
}

// Appends raw pointers and leaves what out already holds. Each storey comes before its own
// content, and the flag is passed down to the storeys as well.
void TBody::CollectOwnedObjects(std::vector<const TWorldBasis*>& out, bool withMeshElements) const {
  for (const auto& floor : Floors) {
    out.push_back(floor.get());
    floor->CollectOwnedObjects(out, withMeshElements);
  }
  for (const auto& wall : Walls) out.push_back(wall.get());
  if (!withMeshElements) return;
  for (const auto& f : Faces) out.push_back(f.get());
  for (const auto& e : Edges) out.push_back(e.get());
  for (const auto& v : Verts) out.push_back(v.get());
}

// Pointers into the mesh are dropped before the mesh is freed, then both ends of every link are
// cut so that no other object keeps a pointer to this body.
void TBody::ClearAllBodyFeatures(bool FreeLists) {
  (void)FreeLists;  // the lists are values of the body: emptied either way
  if (ParentWorld != nullptr) ParentWorld->TakeBodyOutOfItsGroup(this);

  Floors.clear();
  Walls.clear();
  ActiveFaces.clear();
  DownVertsBound.clear();
  DownPLEdges.clear();
  UpPLEdges.clear();
  Reper = nullptr;
  // The index is built over raw vertex pointers, so it is swapped for an empty one before Verts
  // goes. A body without an index stays without one.
  if (vertexIndex_ != nullptr) vertexIndex_ = std::make_unique<TMeshVertexIndex>(std::vector<TMyVertex*>{});
  // Needs the three mesh lists still filled, hence its place before they are cleared.
  UnlinkMeshForFreeing(MeshLists());
  Faces.clear();
  Edges.clear();
  Verts.clear();

  for (auto it = LinkedPLBodyes.rbegin(); it != LinkedPLBodyes.rend(); ++it) (*it)->ParentBody = nullptr;
  LinkedPLBodyes.clear();
  for (auto it = LinkedPLGBodyes.rbegin(); it != LinkedPLGBodyes.rend(); ++it) (*it)->ParentBody = nullptr;
  LinkedPLGBodyes.clear();

  // Transport sources go with the body that carries them; the world deletes them (its purge
  // takes them out of this list too, so the walk runs over a copy).
  const std::vector<TSoundObj*> sounds = LinkedSounds;
  for (TSoundObj* sound : sounds) {
    sound->ParentBody = nullptr;
    sound->KeepParentBody = false;
    if (TPolyLineBody* line = sound->LineGeometry()) line->ParentBody = nullptr;
    if (TPolygonBody* area = sound->AreaGeometry()) area->ParentBody = nullptr;
    // Only transport sources are deleted, and only when the body has a world; other sounds live on
    // without a parent.
    if (sound->InitialData.SoundTip == kSoundTipTransport && ParentWorld != nullptr) {
      ParentWorld->DeleteObjFromMirrors(sound);
      ParentWorld->DeleteSoundObj(sound);
    }
  }
  LinkedSounds.clear();

  for (TMicrofObj* microf : LinkedMicrofs) {
    microf->ParentBody = nullptr;
    microf->KeepParentBody = false;
  }
  LinkedMicrofs.clear();

  // Children survive as bodies without a parent. Their KeepParentBody stays as it was, but
  // FirstParent tests ParentBody first and stops there.
  for (TBody* child : ChildBodyes) child->ParentBody = nullptr;
  ChildBodyes.clear();
  if (ParentBody != nullptr) ListRemoveAll(ParentBody->ChildBodyes, this);
  for (TBody* linked : LinkedBodyes) {
    // The other side's list is edited directly: DeleteFromLinkedBodyes would also erase from this
    // body's LinkedBodyes while the loop runs over it.
    ListRemoveAll(linked->LinkedBodyes, this);
    if (BodyTip == kBodyRelief) linked->LinkedToRelief = false;
  }
  LinkedBodyes.clear();
}

// Passes on the links to objects held by plain pointer; the owned storeys, walls and mesh lists
// are not among them.
void TBody::WalkReferences(TReferenceWalk& walk) {
  walk.Field(ParentBody);
  walk.Field(ParentRoom);
  walk.List(ChildBodyes);
  walk.List(LinkedBodyes);
  walk.List(LinkedPLBodyes);
  walk.List(LinkedPLGBodyes);
  walk.List(LinkedSounds);
  walk.List(LinkedMicrofs);
  walk.Field(Reper);
  walk.List(ActiveFaces);
  walk.List(DownVertsBound);
  // The cross edges of a road body keep their places along its axis.
  walk.Slots(DownPLEdges);
  walk.Slots(UpPLEdges);
}
