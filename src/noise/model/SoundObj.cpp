/*
 * Keeps one noise source consistent: its starting values, the copying of settings, its grouping,
 * picking, zero radius and movement. GeomTip and Geometry work as a pair, and the three typed
 * accessors are the way the other methods read them, so a kind that doesn't match its object reads
 * as no geometry. Picking and moving try the accessors in turn and act on the one that answers.
 * The constructor finds the commander through the world first, because the default data source and
 * later the group lookup depend on it. Moving a source also has to keep its attachment point,
 * measuring point and companion calculation point in step.
 */
#include "noise/model/SoundObj.h"

#include <algorithm>
#include <cmath>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/ExchangeSort.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "platform/ObjectEditor.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"

namespace {

// Working defaults of a new source's initial data.
constexpr double kDefaultDayHours = 16;
// Day and night hours together fill the day: 16 + 8 = 24.
constexpr double kDefaultNightHours = 8;
constexpr double kDefaultReferenceDistance = 7.5;
constexpr double kDefaultRoadLmax = 80;
constexpr double kDefaultRoadSpeed = 60;
constexpr double kDefaultTrackPercent = 40;
constexpr int kDefaultRoadMethod = 2;
constexpr double kDefaultMetroRailLength = 25;

// Room method whose sources show their machine footprint, and the kind of source that has one.
constexpr int kRoomMethodSP254 = 1;
constexpr int kSoundTipMeasured = 0;

// A zero radius below this is no radius.
constexpr double kMinZeroRadius = 1;

// Fills the initial data of a new source. The same default source goes into the source properties,
// the scale correction and the octave directivity; it may be null when the source has no
// commander.
void SetInitialDefaults(TInitialSoundVals& data, TSoundObj* owner, TSourceObj* defaultSource) {
  data.SrcAng = 0;
  data.Teta = kFullSpaceTeta;
  data.Fi = 1.0;
  data.DayHours = kDefaultDayHours;
  data.NightHours = kDefaultNightHours;
  data.isPulse = false;
  data.Owner = owner;
  data.TimeTip = 0;
  data.Ro = kDefaultReferenceDistance;
  data.isAkorr = false;
  data.isLp = false;
  data.isOktav = true;
  data.Vent.useKat = true;
  data.Road.Lmax = kDefaultRoadLmax;
  data.Road.LmaxNight = kDefaultRoadLmax;
  data.Road.VaForN = kDefaultRoadSpeed;
  data.Road.Va = kDefaultRoadSpeed;
  data.Road.TrackPercent = kDefaultTrackPercent;
  data.Road.MethodTip = kDefaultRoadMethod;
  data.Road.DeltaCrossroads = 0;
  data.Road.TrolleyTip = 0;
  data.Road.ShipTip = 0;
  data.Road.MetroRailLen = kDefaultMetroRailLength;
  data.SourceProps.SourceObj = defaultSource;
  data.KorrScale.Source.SourceObj = defaultSource;
  data.OktavDirectivity.Source.SourceObj = defaultSource;
  data.OktavDirectivity.Clear();
}

}  // namespace

void SortSounds(std::vector<TSoundObj*>& list, std::uint8_t SortByField, bool isDesc,
                int (*Number)(const TSoundObj&)) {
  // Number is called for key 0 alone; the other keys read the source itself.
  switch (SortByField) {
    case 0:
      ExchangeSort(list, [Number](const TSoundObj* snd) { return Number(*snd); }, isDesc);
      break;
    case 1:
      ExchangeSort(list, [](const TSoundObj* snd) { return snd->Lw.Day.La; }, isDesc);
      break;
    case 2:
      ExchangeSort(list, [](const TSoundObj* snd) { return snd->Lw.Night.La; }, isDesc);
      break;
    case 3:
      ExchangeSort(list, [](const TSoundObj* snd) { return TTextOrderKey{snd->Name}; }, isDesc);
      break;
    default:
      break;
  }
}

TSoundObj::TSoundObj(TWorld* fParentWorld) : ParentWorld(fParentWorld) {
  Name = "none";
  GeomTip = kSoundPoint;
  // Must come before the default source lookup below, which goes through Commander. Without a
  // world it stays null and the data sources are null too.
  if (fParentWorld != nullptr) Commander = fParentWorld->SoundCommander.get();
  ShowZeroRadius = false;
  IndexInGroup = -1;
  // Group 0 is a valid index, so a new source already resolves to the commander's first group if
  // there is one, while IndexInGroup -1 marks that it has no number there yet.
  GroupID = 0;
  LineLwEquation = 0;
  Lw.Clear();
  Visible = true;
  Disabled = false;
  Fi = 1.0;
  Teta = kFullSpaceTeta;
  TSourceObj* defaultSource = Commander != nullptr ? Commander->SourcesList.Item(0) : nullptr;
  SetInitialDefaults(InitialData, this, defaultSource);
}

TSoundObj::~TSoundObj() {
  // Runs before the members are destroyed, so the dialog is closed while the source it shows still
  // exists.
  platform::CloseObjectEditor(VisualEditor);
}

void TSoundObj::Assign(const TSoundObj* SrcSnd, bool WithGeometry) {
  if (SrcSnd == nullptr || SrcSnd == this) return;
  Disabled = SrcSnd->Disabled;
  isGrouped = SrcSnd->isGrouped;
  GroupID = SrcSnd->GroupID;
  KeepParentBody = SrcSnd->KeepParentBody;
  Description = SrcSnd->Description;
  Fi = SrcSnd->Fi;
  Teta = SrcSnd->Teta;
  InitialData.Assign(SrcSnd->InitialData);
  // Set after the copy so that the data belong to this source, whatever owner the copy brought
  // along.
  InitialData.Owner = this;
  HeightToGround = SrcSnd->HeightToGround;
  LineWidth = SrcSnd->LineWidth;
  // The kind is copied but the geometry object is not. Until this source has an object of the same
  // kind, the typed accessors return null.
  GeomTip = SrcSnd->GeomTip;
  LineLwEquation = SrcSnd->LineLwEquation;
  Lw.Assign(SrcSnd->Lw);
  UseDirection = SrcSnd->UseDirection;
  // A source attached to a body keeps its own direction here; WithGeometry overrides that below.
  if (ParentBody == nullptr) Direction = SrcSnd->Direction;
  TerrainG = SrcSnd->TerrainG;
  isComplexSound = SrcSnd->isComplexSound;
  isSoundChannel = SrcSnd->isSoundChannel;
  if (WithGeometry) {
    ComplexPoint = SrcSnd->ComplexPoint;
    ParentPoint = SrcSnd->ParentPoint;
    ParentNormal = SrcSnd->ParentNormal;
    Direction = SrcSnd->Direction;
  }
}

// The order of the tests matters: a composite source without a ComplexRoom radiates outdoors, and
// one whose ComplexRoom is its own room brings outdoor noise in. Only two different rooms give the
// room-to-room type.
int TSoundObj::GetDefaultSoundGroupType() const {
  if (ParentRoom == nullptr) return kSoundsGroupTerritory;
  if (!isComplexSound) return kSoundsGroupInRooms;
  if (ComplexRoom == nullptr) return kSoundsGroupRoomToAir;
  if (ComplexRoom == ParentRoom) return kSoundsGroupAirToRoom;
  return kSoundsGroupRoomToRoom;
}

TSoundsGroup* TSoundObj::GetSoundsGroup() const {
  if (Commander == nullptr) return nullptr;
  const auto& groups = Commander->SoundsGroups;
  // The sign is tested before the cast, since a negative GroupID would turn into a huge index.
  if (GroupID < 0 || GroupID >= static_cast<int>(groups.size())) return nullptr;
  return groups[static_cast<std::size_t>(GroupID)];
}

std::string TSoundObj::GeometryToStr() const {
  switch (GeomTip) {
    case kSoundPoint: {
      const TMyVertex* vertex = PointGeometry();
      if (vertex == nullptr) return std::string();
      return FormatFixed(vertex->pnt.x, 3) + ":" + FormatFixed(vertex->pnt.y, 3) + ":" +
             FormatFixed(vertex->pnt.z, 3) + ";";
    }
    case kSoundLine:
      // The position is only meaningful while the world's list keeps its order; -1 stands for a
      // source without a world.
      return std::to_string(ParentWorld != nullptr ? PositionIn(ParentWorld->WPolyLineBodyes, Geometry) : -1);
    case kSoundArea:
      return std::to_string(ParentWorld != nullptr ? PositionIn(ParentWorld->WPolygonBodyes, Geometry) : -1);
    default:
      return std::string();
  }
}

void TSoundObj::GetGabaritPoints() {
  // Cleared before the conditions are tested, so a source that no longer qualifies loses its old
  // outline.
  GabaritPoints.clear();
  const TMyVertex* vertex = PointGeometry();
  if (ParentRoom == nullptr || ParentRoom->SoundProps.CalcMethod != kRoomMethodSP254 ||
      InitialData.SoundTip != kSoundTipMeasured || isComplexSound || vertex == nullptr)
    return;
  const TXYZ p = vertex->pnt;
  const double halfL = InitialData.SrcLength / 2;
  const double halfW = InitialData.SrcWidth / 2;
  // The first corner is repeated at the end to close the outline. With length 4 and width 2 around
  // (10, 5) the corners are (8, 4), (12, 4), (12, 6), (8, 6) and (8, 4) again, before the turn by
  // SrcAng about the centre.
  const TXYZ corners[] = {MakeXYZ(p.x - halfL, p.y - halfW, p.z), MakeXYZ(p.x + halfL, p.y - halfW, p.z),
                          MakeXYZ(p.x + halfL, p.y + halfW, p.z), MakeXYZ(p.x - halfL, p.y + halfW, p.z),
                          MakeXYZ(p.x - halfL, p.y - halfW, p.z)};
  for (const TXYZ& corner : corners)
    GabaritPoints.push_back(RotatePointAround(corner, p, 0, 0, InitialData.SrcAng));
}

void TSoundObj::FindZeroRadius() {
  const double level = Lw.LaToMaxThenMaximorum();
  double background = 0;
  if (Commander != nullptr && Commander->SoundParams.UseFon) {
    const TDayNightVals& fon = Commander->SoundParams.TerrFon;
    // The background comes from the period with the higher maximum level; equal levels take the
    // night value.
    background = Lw.Day.MaxLa > Lw.Night.MaxLa ? fon.Day.La : fon.Night.La;
  }
  // Solves the free-field level for distance. A level of 91 over a background of 40 with
  // full-space radiation gives 10^((91 - 40 + 0 - 11) / 20) = 100 m; halving Teta adds about 3 dB
  // and gives about 141 m.
  const double radius =
      std::pow(10.0, (level - background + 10 * std::log10(kFullSpaceTeta / Teta) - 11) / 20);
  // A result that is infinite or not a number, as from a zero Teta, leaves the previous ZeroRadius
  // in place.
  if (!std::isfinite(radius)) return;
  ZeroRadius = radius < kMinZeroRadius ? 0 : radius;
}

// DistToP1 is written only on a hit, so callers must not read it after false.
bool TSoundObj::CheckByLine(const TXYZ& p1, const TXYZ& p2, double& DistToP1) const {
  if (!Visible || ParentWorld == nullptr) return false;
  if (const TMyVertex* vertex = PointGeometry()) {
    if (DistanceToSegment3D(p1, p2, vertex->pnt) >= ParentWorld->SearchRadius) return false;
    DistToP1 = Distance3D(p1, vertex->pnt);
    return true;
  }
  if (const TPolyLineBody* line = LineGeometry()) {
    const double tolerance = line->Gabarit > 0 ? line->Gabarit / 2 : ParentWorld->SearchRadius;
    // Written as i + 1 < size because size() - 1 would wrap around for an empty polyline.
    for (std::size_t i = 0; i + 1 < line->Verts.size(); ++i) {
      const TXYZ& a = line->Verts[i]->pnt;
      const TXYZ& b = line->Verts[i + 1]->pnt;
      const double distance = SegmentsDistance3D(p1, p2, a, b);
      // A ray exactly through the line (distance 0) is a hit as well.
      if (distance >= 0 && distance <= tolerance) {
        // Measured from p1 to the nearest point of the source's segment, not along the picking
        // ray.
        DistToP1 = DistanceToSegment3D(a, b, p1);
        return true;
      }
    }
  }
  if (const TPolygonBody* area = AreaGeometry()) {
    for (const auto& face : area->Faces) {
      TXYZ crossing;
      if (face->HasIntersect(p1, p2, crossing)) {
        DistToP1 = Distance3D(p1, crossing);
        return true;
      }
    }
  }
  return false;
}

TMyVertex* TSoundObj::SetPointGeometry(const TXYZ& point) {
  // Replacing the owned vertex destroys the previous one, so pointers obtained earlier become
  // invalid; Geometry is redirected just below.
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
  // A line or area on a body moves on its own only if it stands in a room or follows that body.
  const bool free = ParentBody == nullptr || ParentRoom != nullptr || KeepParentBody;
  switch (GeomTip) {
    case kSoundLine:
      return free;
    case kSoundArea:
      return isComplexSound || free;
    default:
      // Points answer false here, yet they do move: ShiftSound shifts their vertex before it asks
      // this method.
      return false;
  }
}

void TSoundObj::ShiftSound(const TXYZ& Shift, bool ShiftComplexSounds) {
  if (isComplexSound && !ShiftComplexSounds) {
    // Only the vertex moves in this case; ParentPoint, ComplexPoint and the companion point stay
    // where they are.
    if (isSoundChannel && PointGeometry() != nullptr) PointGeometry()->Shift(Shift);
    return;
  }
  // Moves even when the line or area object below stays in place.
  ParentPoint = AddXYZ(ParentPoint, Shift);
  if (TMyVertex* vertex = PointGeometry()) {
    vertex->Shift(Shift);
  } else if (ShiftMovesGeometry()) {
    if (TPolyLineBody* line = LineGeometry()) line->ShiftBody(Shift);
    if (TPolygonBody* area = AreaGeometry()) area->ShiftBody(Shift);
  }
  if (isComplexSound) {
    ComplexPoint = AddXYZ(ComplexPoint, Shift);
    // The companion point holds its own copy of the coordinate, so it must be updated whenever
    // ComplexPoint changes.
    if (ComplexMicrof != nullptr) ComplexMicrof->Coord = ComplexPoint;
  }
}
