#include "noise/model/SoundObj.h"

#include "core/VectorMath.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

TSoundObj::TSoundObj(TWorld* fParentWorld) : ParentWorld(fParentWorld) {
  Name = "none";
  GeomTip = kSoundPoint;
  if (fParentWorld != nullptr) Commander = fParentWorld->SoundCommander.get();
  Visible = true;
  IndexInGroup = -1;
  GroupID = 0;
  InitialData.Owner = this;
}

TSoundObj::~TSoundObj() = default;

TMyVertex* TSoundObj::SetPointGeometry(const TXYZ& point) {
  ownVertex_ = std::make_unique<TMyVertex>(point, kVertexFree);
  GeomTip = kSoundPoint;
  Geometry = ownVertex_.get();
  return ownVertex_.get();
}

TMyVertex* TSoundObj::PointGeometry() const {
  return GeomTip == kSoundPoint ? dynamic_cast<TMyVertex*>(Geometry) : nullptr;
}

TPolyLineBody* TSoundObj::LineGeometry() const {
  return GeomTip == kSoundLine ? dynamic_cast<TPolyLineBody*>(Geometry) : nullptr;
}

TPolygonBody* TSoundObj::AreaGeometry() const {
  return GeomTip == kSoundArea ? dynamic_cast<TPolygonBody*>(Geometry) : nullptr;
}

bool TSoundObj::ShiftMovesGeometry() const {
  const bool free = ParentBody == nullptr || ParentRoom != nullptr || KeepParentBody;
  switch (GeomTip) {
    case kSoundLine:
      return free;
    case kSoundArea:
      return isComplexSound || free;
    default:
      return false;
  }
}

void TSoundObj::ShiftSound(const TXYZ& Shift, bool ShiftComplexSounds) {
  if (isComplexSound && !ShiftComplexSounds) {
    if (isSoundChannel && PointGeometry() != nullptr) PointGeometry()->Shift(Shift);
    return;
  }
  ParentPoint = AddXYZ(ParentPoint, Shift);
  if (TMyVertex* vertex = PointGeometry()) {
    vertex->Shift(Shift);
  } else if (ShiftMovesGeometry()) {
    if (TPolyLineBody* line = LineGeometry()) line->ShiftBody(Shift);
    if (TPolygonBody* area = AreaGeometry()) area->ShiftBody(Shift);
  }
  if (isComplexSound) {
    ComplexPoint = AddXYZ(ComplexPoint, Shift);
    if (ComplexMicrof != nullptr) ComplexMicrof->Coord = ComplexPoint;
  }
}
