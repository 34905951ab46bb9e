#include "noise/model/NoiseLib.h"

#include <algorithm>

#include "core/CommonFunctions.h"
#include "core/ObjectLists.h"
#include "noise/model/GroundProbe.h"
#include "noise/model/SoundCommander.h"
#include "platform/ObjectEditor.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

namespace {

// The position in the commander's list of point kinds of the permissible levels a new point's
// protected room starts with.
constexpr std::size_t kNinthKindPosition = 8;
// Corrections of the permissible levels, dB.
constexpr double kMinus5Correction = 5;
constexpr double kPlus10Correction = 10;
// How far behind a facade point its facade is looked for, m.
constexpr double kFacadeProbeLength = 100;

TNMicrofTips KindAtOrEmpty(const std::vector<TNMicrofTips>& kinds, std::size_t position) {
  return position < kinds.size() ? kinds[position] : TNMicrofTips{};
}

// The kind a new point is held against. It is made outdoors, so a kind of territory of the norms
// in force: the territory next to dwellings, else that document's first territory. A reference
// without those norms gives its first kind of territory, a list without territories its first
// kind; an empty list none.
const TNMicrofTips* OutdoorKind(const std::vector<TNMicrofTips>& kinds) {
  const auto first = [&kinds](auto&& fits) -> const TNMicrofTips* {
    const auto found = std::find_if(kinds.begin(), kinds.end(), fits);
    return found != kinds.end() ? &*found : nullptr;
  };
  const auto inForce = [](const TNMicrofTips& k) { return !k.isPom && k.Source.SourceID == kNormsInForceSourceID; };
  if (const TNMicrofTips* kind = first([&inForce](const TNMicrofTips& k) {
        return inForce(k) && k.Name.rfind(kTerritoryByDwellings, 0) == 0;
      }))
    return kind;
  if (const TNMicrofTips* kind = first(inForce)) return kind;
  if (const TNMicrofTips* kind = first([](const TNMicrofTips& k) { return !k.isPom; })) return kind;
  return kinds.empty() ? nullptr : &kinds.front();
}

// -5 dB on every band and the equivalent level of both periods; the maximum stays.
void ApplyMinus5(TNMicrofTips& kind) {
  for (TSoundVals* period : {&kind.Day, &kind.Night}) {
    period->MinusToOkt(kMinus5Correction);
    period->La -= kMinus5Correction;
  }
}

// +10 dB on the equivalent and the maximum level of both periods; the bands stay.
void ApplyPlus10(TNMicrofTips& kind) {
  for (TSoundVals* period : {&kind.Day, &kind.Night}) {
    period->La += kPlus10Correction;
    period->MaxLa += kPlus10Correction;
  }
}

}  // namespace

TMicrofObj::TMicrofObj(TWorld* fParentWorld) : ParentWorld(fParentWorld) {
  IndexInGroup = -1;
  HasTroubles = false;
  if (fParentWorld != nullptr) Commander = fParentWorld->SoundCommander.get();
  if (Commander != nullptr) {
    TerrainG = Commander->SoundParams.TerrainG;
    AutoCalc = Commander->AutoCalc;
    TerrFon = Commander->SoundParams.TerrFon;
    FlatFon = Commander->SoundParams.FlatFon;
    PDUFlat = KindAtOrEmpty(Commander->MicrofTips, kNinthKindPosition);
    if (const TNMicrofTips* kind = OutdoorKind(Commander->MicrofTips)) {
      PDUTerr = *kind;
      Tip = kind->Tip;
    }
  }
  Name = "none";
  Visible = true;
  FlatTip = kDefaultMicrofFlatTip;
  BarrierCalcMethod = 0;
  SortType = 0;
}

TMicrofObj::~TMicrofObj() {
  platform::CloseObjectEditor(VisualEditor);
}

void TMicrofObj::Assign(const TMicrofObj& srcmic, bool assignCoords) {
  Index = -1;
  if (&srcmic == this) return;
  MarkChanged();
  if (assignCoords) {
    Coord = srcmic.Coord;
    ParentPoint = srcmic.ParentPoint;
    ParentNormal = srcmic.ParentNormal;
  }
  KeepParentBody = srcmic.KeepParentBody;
  ParentDeltaShift = srcmic.ParentDeltaShift;
  Visible = srcmic.Visible;
  Tip = srcmic.Tip;
  FlatTip = srcmic.FlatTip;
  Description = srcmic.Description;
  TimeTip = srcmic.TimeTip;
  useBarier = srcmic.useBarier;
  BarierName = srcmic.BarierName;
  Barier = srcmic.Barier;
  Sbar = srcmic.Sbar;
  Spom = srcmic.Spom;
  Bpom = srcmic.Bpom;
  Kdif = srcmic.Kdif;
  Vpom = srcmic.Vpom;
  BarrierCalcMethod = srcmic.BarrierCalcMethod;
  OktBpom = srcmic.OktBpom;
  OktAlfaMean = srcmic.OktAlfaMean;
  TerrainG = srcmic.TerrainG;
  TerrFon = srcmic.TerrFon;
  FlatFon = srcmic.FlatFon;
  NoDefaultFon = srcmic.NoDefaultFon;
  ShortReflections = srcmic.ShortReflections;
  ShortDifractions = srcmic.ShortDifractions;
  ShortRoads = srcmic.ShortRoads;
  ShowSoundLevel = srcmic.ShowSoundLevel;
  AutoCalc = srcmic.AutoCalc;
  OktavToShow = srcmic.OktavToShow;
  UseMinus5 = srcmic.UseMinus5;
  UsePlus10 = srcmic.UsePlus10;
  NoPrintLtreb = srcmic.NoPrintLtreb;
  PrintMaxCalc = srcmic.PrintMaxCalc;
  UseCascadeRooms = srcmic.UseCascadeRooms;
  NoPrintZeroComplexSounds = srcmic.NoPrintZeroComplexSounds;
}

void TMicrofObj::GetPDU() {
  if (Commander == nullptr) return;
  // Only a fresh copy from the list is corrected: a kind missing from the list keeps the
  // levels held, which were corrected when they were looked up.
  bool terrFound = false;
  bool flatFound = false;
  TNMicrofTips terr;
  TNMicrofTips flat;
  for (const TNMicrofTips& kind : Commander->MicrofTips) {
    if (kind.Tip == Tip) {
      terr = kind;
      terrFound = true;
    }
    if (kind.Tip == FlatTip) {
      flat = kind;
      flatFound = true;
    }
  }
  for (TNMicrofTips* fresh : {terrFound ? &terr : nullptr, flatFound ? &flat : nullptr}) {
    if (fresh == nullptr) continue;
    if (UseMinus5) {
      ApplyMinus5(*fresh);
    } else if (UsePlus10) {
      ApplyPlus10(*fresh);
    }
  }
  if (terrFound) PDUTerr = terr;
  if (flatFound) PDUFlat = flat;
}

void TMicrofObj::Get_HeightToGround(bool SetGval) {
  if (ParentWorld == nullptr) {
    HeightToGround = 0;
    return;
  }
  TBody* body = nullptr;
  TFace* face = nullptr;
  HeightToGround = ProbeHeightToGround(*ParentWorld, Coord, body, face);
  if (SetGval && body != nullptr && body->BodyTip == kBodyRelief && face != nullptr) TerrainG = face->Gval;
}

void TMicrofObj::OnChangeParentDeltaShift() {
  MarkChanged();
  if (ParentBody != nullptr && KeepParentBody) {
    ParentDeltaShift = std::max(ParentDeltaShift, kMinParentDeltaShift);
    const TXYZ inward = PointAlongDirection(Coord, ParentNormal, -kFacadeProbeLength);
    TXYZ crossing;
    TFace* face = nullptr;
    TWall* wall = nullptr;
    if (ParentBody->HasFrontIntersect(Coord, inward, crossing, face, wall)) {
      Coord = PointAlongDirection(crossing, ParentNormal, ParentDeltaShift);
      ParentPoint = crossing;
      ParentFace = face;
      if (wall != nullptr) ParentWall = wall;
    }
  }
  if (ParentWorld != nullptr) ParentWorld->ReDrawMirrors();
}

namespace {

// The room holding `at`: in the building of `current` first, then in the whole world.
TRoom* RoomHolding(const TRoom* current, TWorld* world, const TXYZ& at,
                   const std::vector<TBody*>* roomBodies = nullptr) {
  TBody* building =
      current != nullptr && current->ParentFloor != nullptr ? current->ParentFloor->ParentBody : nullptr;
  TRoom* room = building != nullptr ? building->RoomOfPoint(at) : nullptr;
  if (room != nullptr || world == nullptr) return room;
  return roomBodies != nullptr ? TWorldQueries::RoomOfPointAmong(*roomBodies, at)
                               : TWorldQueries(*world).RoomOfPoint(at);
}

}  // namespace

const TRoom* TMicrofObj::FindRoom(const TXYZ& at) const {
  return RoomHolding(ParentRoom, ParentWorld, at);
}

void TMicrofObj::SetRoom(bool AddToRoomMicrofsList, const std::vector<TBody*>* roomBodies) {
  if (ParentBody != nullptr && KeepParentBody) return;
  TRoom* const oldRoom = ParentRoom;
  TRoom* room = RoomHolding(oldRoom, ParentWorld, Coord, roomBodies);

  // The room the point leaves forgets it.
  if (oldRoom != nullptr && oldRoom != room) std::erase(oldRoom->Microfs, this);
  ParentRoom = room;
  ParentFloor = room != nullptr ? room->ParentFloor : nullptr;
  ParentBody = ParentFloor != nullptr ? ParentFloor->ParentBody : nullptr;
  if (room != nullptr && AddToRoomMicrofsList) ListAddUnique(room->Microfs, this);
}

void TMicrofObj::UnLink() {
  KeepParentBody = false;
  if (ParentBody == nullptr) return;
  std::erase(ParentBody->LinkedMicrofs, this);
  ParentBody = nullptr;
}

bool TMicrofObj::CheckByLine(const TXYZ& p1, const TXYZ& p2, double& DistToP1) const {
  if (!Visible || ParentWorld == nullptr) return false;
  if (DistanceToSegment3D(p1, p2, Coord) >= ParentWorld->SearchRadius) return false;
  DistToP1 = Distance3D(p1, Coord);
  return true;
}

void TMicrofObj::CalcSbar() {
  Sbar = GapWidth * GapHeight;
}
