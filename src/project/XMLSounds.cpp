// The noise sources of the project document: one "Sound" per source, in "Sounds" for ordinary
// sources and "ComplexSounds" for composite ones. This unit holds the common part of the element
// (identity, geometry, power, group, the links to bodies, storeys, rooms and room elements) and
// the two sections; the initial data is XMLSoundInitialData.cpp's.
//
// Every link is stored as a position in its owner's list and looked up with a bounds check; a
// position that names nothing (or a body that failed to load) is no link.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "core/ObjectLists.h"
#include "core/VectorMath.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/NumberFormat.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

using platform::XmlElement;

namespace {

// The links of a composite source to its room and the room it sends into.
constexpr std::array<std::string_view, 7> kComplexLinks = {
    "ComplexBody", "ComplexFloor",        "ComplexRoom",   "ParentRoomWall",
    "ParentGap",   "ParentRoomFloorWall", "ParentFloorGap"};

// "ParentRoomFloorWall": the room's floor slab or its ceiling.
constexpr int kFloorSlab = 1;
constexpr int kCeilingSlab = 2;

using xmlpositions::ItemAt;

TBody* BuildingOf(const TRoom* room) {
  if (room == nullptr || room->ParentFloor == nullptr) return nullptr;
  return room->ParentFloor->ParentBody;
}

// The point beyond the wall: on the ray from the measuring point towards the point on the wall, as
// far past the wall as the source stands off it.
TXYZ PointBeyondElement(const TSoundObj& snd) {
  const double distance = Distance3D(snd.ComplexPoint, snd.ParentPoint) + snd.ParentDeltaShift;
  return PointAlongLine(snd.ComplexPoint, snd.ParentPoint, distance);
}

}  // namespace

TBody* TXMLReader::BodyAt(int index) const {
  return bodyListsRead_ ? ItemAt(fileBodies_, index) : ItemAt(CurWorld->WBodyes, index);
}

bool TXMLReader::IsFileBodyPosition(int index) const {
  const std::size_t count = bodyListsRead_ ? fileBodies_.size() : CurWorld->WBodyes.size();
  return index >= 0 && static_cast<std::size_t>(index) < count;
}

std::string TXMLReader::CurrentObjectPositionText(std::uint8_t geomTip, const std::string& text) const {
  int position = 0;
  if (!bodyListsRead_ || (geomTip != kSoundLine && geomTip != kSoundArea) || !TryStrToInt(text, position))
    return text;
  const int current = geomTip == kSoundLine ? PositionIn(CurWorld->WPolyLineBodyes, ItemAt(fileLines_, position))
                                            : PositionIn(CurWorld->WPolygonBodyes, ItemAt(fileAreas_, position));
  return std::to_string(current);
}

// ---- Reading ---------------------------------------------------------------------------------

bool TXMLReader::LoadSoundObjFromXML(XmlElement Node, bool slient) {
  if (Node.Name() != "Sound" || !CurWorld->SoundCommander) return false;
  auto snd = std::make_unique<TSoundObj>(CurWorld);
  try {
    snd->Name = ReadByName(Node, "Name");
    snd->Description = ReadByName(Node, "Description");
    snd->Comment = ReadByName(Node, "Comment");
    snd->Visible = ReadBool(Node, "Visible");
    // Every source is enabled after reading.
    PassOver(Node, "Disabled");
    snd->Disabled = false;
    snd->Index = ReadInt(Node, "Index");
    // The kind of the geometry decides how it is read: a source of no kind is left out.
    snd->GeomTip = ReadRequiredKind(Node, "GeomTip");
    snd->RestoreGeometry(CurrentObjectPositionText(snd->GeomTip, ReadByName(Node, "Geometry")));
    if (snd->Geometry == nullptr) {
      losses_.refused.push_back(LeftOut(Node, Node, ValueWithin(Node, "Geometry", "нет такого объекта")));
      dropNamed_ = true;
      if (!slient)
        AddNotice("Не удалось загрузить источник шума: " + snd->Name +
                  "\n\rПричина: потеряна геометрия источника!");
      return false;
    }
    ReadSoundValues(Node, *snd);
    ReadSoundParents(Node, *snd);
    if (snd->isComplexSound && snd->ParentRoom != nullptr) {
      ReadComplexLinks(Node, *snd);
    } else {
      for (std::string_view link : kComplexLinks) PassOver(Node, link);
    }
    ReadInitialData(Node, *snd);
    snd->GetGabaritPoints();
    CurWorld->SoundCommander->AddSoundToList(std::move(snd));
    return true;
  } catch (...) {
    NoteRefusedValue(Node);
    // No list may keep the source that is freed here.
    if (snd->ParentBody != nullptr) ListRemoveAll(snd->ParentBody->LinkedSounds, snd.get());
    return false;
  }
}

void TXMLReader::ReadSoundValues(XmlElement Node, TSoundObj& snd) {
  snd.Lw.Day.RestoreFromStr(ReadByName(Node, "LwDay"), kOktavCount);
  snd.Lw.Night.RestoreFromStr(ReadByName(Node, "LwNight"), kOktavCount);
  snd.UseDirection = ReadBool(Node, "UseDirection");
  snd.Direction = ReadXYZ(Node, "Direction");
  snd.TerrainG = ReadRealIn(Node, "TerrainG", TValueRange::Fraction());
  snd.isGrouped = ReadBool(Node, "isGrouped");
  snd.GroupID = ReadInt(Node, "GroupID");
  snd.IndexInGroup = ReadIntOr(Node, "IndexInGroup", -1);
  snd.KeepParentBody = ReadBool(Node, "KeepParentBody");
  snd.LineLwEquation = ReadInt(Node, "LineLwEquation");
  snd.isComplexSound = ReadBool(Node, "isComplexSound");
  // Where a source stands on a facade or wall: it cannot stand without.
  snd.ComplexPoint = ReadRequiredXYZ(Node, "ComplexPoint");
  snd.ParentPoint = ReadRequiredXYZ(Node, "ParentPoint");
  snd.ParentNormal = ReadRequiredXYZ(Node, "ParentNormal");
  snd.ParentDeltaShift = ReadReal(Node, "ParentDeltaShift");
  snd.isSoundChannel = ReadBool(Node, "isSoundChannel");
  snd.ComplexSurface = ReadReal(Node, "ComplexSurface");
}

// Body, storey and room. Position 0 is "no body" except for an area source that keeps its body,
// which the first body carries.
void TXMLReader::ReadSoundParents(XmlElement Node, TSoundObj& snd) {
  const int body = ReadInt(Node, "ParentBody");
  if (body >= 1) {
    snd.ParentBody = BodyAt(body);
  } else if (snd.GeomTip == kSoundArea && snd.KeepParentBody) {
    snd.ParentBody = BodyAt(0);
  }
  if (snd.ParentBody == nullptr) snd.KeepParentBody = false;

  const int floor = ReadInt(Node, "ParentFloor");
  if (floor != -1 && snd.ParentBody != nullptr && snd.ParentBody->BodyTip == kBodyBuilding)
    snd.ParentFloor = ItemAt(snd.ParentBody->Floors, floor);
  const int room = ReadInt(Node, "ParentRoom");
  if (room != -1 && snd.ParentFloor != nullptr) snd.ParentRoom = ItemAt(snd.ParentFloor->Rooms, room);
  if (snd.ParentBody != nullptr && snd.ParentRoom == nullptr) ListAddUnique(snd.ParentBody->LinkedSounds, &snd);
}

void TXMLReader::ReadComplexLinks(XmlElement Node, TSoundObj& snd) {
  // Each link is read only where the one before it leads somewhere.
  for (std::string_view link : kComplexLinks) PassOver(Node, link);
  TRoom& room = *snd.ParentRoom;
  const int body = ReadInt(Node, "ComplexBody");
  if (TBody* target = body >= 1 ? BodyAt(body) : nullptr) {
    const int floor = ReadInt(Node, "ComplexFloor");
    if (TFloor* targetFloor = floor != -1 ? ItemAt(target->Floors, floor) : nullptr) {
      snd.ComplexRoom = nullptr;
      const int targetRoom = ReadInt(Node, "ComplexRoom");
      if (targetRoom != -1) snd.ComplexRoom = ItemAt(targetFloor->Rooms, targetRoom);
    }
  }
  snd.ParentRoomWall = ItemAt(room.RoomWalls, ReadInt(Node, "ParentRoomWall"));
  snd.ParentRWGap = snd.ParentRoomWall ? ItemAt(snd.ParentRoomWall->Gaps, ReadInt(Node, "ParentGap")) : nullptr;
  switch (ReadInt(Node, "ParentRoomFloorWall")) {
    case kFloorSlab:
      snd.ParentRoomFloorWall = room.RoomFloorWall.get();
      break;
    case kCeilingSlab:
      snd.ParentRoomFloorWall = room.RoomUpWall.get();
      break;
    default:
      snd.ParentRoomFloorWall = nullptr;
  }
  snd.ParentFloorGap =
      snd.ParentRoomFloorWall ? ItemAt(snd.ParentRoomFloorWall->Gaps, ReadInt(Node, "ParentFloorGap")) : nullptr;

  auto companion = std::make_unique<TMicrofObj>(CurWorld);
  // Not stored: the point is shown under its source's name.
  companion->Name = snd.Name;
  companion->Coord = snd.ComplexPoint;
  companion->ComplexSound = &snd;
  companion->ComplexRoom = snd.ComplexRoom;
  companion->ParentRoom = snd.ComplexRoom == &room ? nullptr : &room;
  snd.ComplexMicrof = std::move(companion);
  FindComplexFaces(snd);
  snd.RecalcComplexSoundGeometry();
}

// The facade face a composite source's sound crosses: leaving the building, the source stands on
// it; entering its room from outside, its companion point does.
void TXMLReader::FindComplexFaces(TSoundObj& snd) {
  TBody* building = BuildingOf(snd.ParentRoom);
  if (building == nullptr) return;
  const TXYZ beyond = PointBeyondElement(snd);
  TXYZ hit;
  TFace* face = nullptr;
  TWall* wall = nullptr;
  if (snd.ComplexRoom == nullptr) {
    snd.ParentFace = nullptr;
    snd.ParentWall = nullptr;
    if (building->HasBackIntersect(snd.ComplexPoint, beyond, hit, face, wall)) {
      snd.ParentFace = face;
      snd.ParentWall = wall;
    }
  } else if (snd.ComplexRoom == snd.ParentRoom) {
    if (building->HasFrontIntersect(snd.ComplexPoint, beyond, hit, face, wall)) {
      snd.ComplexMicrof->ParentFace = face;
      snd.ComplexMicrof->ParentWall = wall;
    }
  }
}

// ---- Writing ---------------------------------------------------------------------------------

void TXMLReader::SaveSoundObjToXML(XmlElement RootNode, const TSoundObj& Snd) {
  XmlElement node = RootNode.AppendChild("Sound");
  AddTag(node, "Name", Kill39(Snd.Name));
  AddTag(node, "Description", Kill39(Snd.Description));
  AddTag(node, "Comment", Kill39(Snd.Comment));
  AddBool(node, "Visible", Snd.Visible);
  AddBool(node, "Disabled", Snd.Disabled);
  AddInt(node, "Index", Snd.Index);
  AddInt(node, "GeomTip", Snd.GeomTip);
  AddTag(node, "Geometry", Snd.GeometryToStr());
  AddTag(node, "LwDay", Snd.Lw.Day.ToStr());
  AddTag(node, "LwNight", Snd.Lw.Night.ToStr());
  AddBool(node, "UseDirection", Snd.UseDirection);
  AddXYZ(node, "Direction", Snd.Direction);
  AddReal(node, "TerrainG", Snd.TerrainG);
  const bool grouped = Snd.GetSoundsGroup() != nullptr;
  AddInt(node, "GroupID", grouped ? Snd.GroupID : 0);
  AddInt(node, "IndexInGroup", grouped ? Snd.IndexInGroup : -1);
  AddBool(node, "isGrouped", Snd.isGrouped);
  AddBool(node, "KeepParentBody", Snd.KeepParentBody);
  AddInt(node, "LineLwEquation", Snd.LineLwEquation);
  AddBool(node, "isComplexSound", Snd.isComplexSound);
  AddXYZ(node, "ComplexPoint", Snd.ComplexPoint);
  AddXYZ(node, "ParentPoint", Snd.ParentPoint);
  AddBool(node, "isSoundChannel", Snd.isSoundChannel);
  AddReal(node, "ComplexSurface", Snd.ComplexSurface);
  AddInt(node, "ParentBody", PositionIn(CurWorld->WBodyes, Snd.ParentBody));
  AddXYZ(node, "ParentNormal", Snd.ParentNormal);
  AddReal(node, "ParentDeltaShift", Snd.ParentDeltaShift);
  const int floor = Snd.ParentBody ? PositionIn(Snd.ParentBody->Floors, Snd.ParentFloor) : -1;
  const int room = floor >= 0 ? PositionIn(Snd.ParentFloor->Rooms, Snd.ParentRoom) : -1;
  AddInt(node, "ParentFloor", floor);
  AddInt(node, "ParentRoom", room);
  if (Snd.isComplexSound && room != -1) WriteComplexLinks(node, Snd);
  WriteInitialData(node, Snd);
}

void TXMLReader::WriteComplexLinks(XmlElement node, const TSoundObj& Snd) {
  const TRoom* target = Snd.ComplexRoom;
  const TFloor* targetFloor = target ? target->ParentFloor : nullptr;
  const TBody* targetBody = targetFloor ? targetFloor->ParentBody : nullptr;
  const int body = PositionIn(CurWorld->WBodyes, targetBody);
  const int floor = body >= 0 ? PositionIn(targetBody->Floors, targetFloor) : -1;
  const int room = floor >= 0 ? PositionIn(targetFloor->Rooms, target) : -1;
  AddInt(node, "ComplexBody", room >= 0 ? body : -1);
  AddInt(node, "ComplexFloor", room >= 0 ? floor : -1);
  AddInt(node, "ComplexRoom", room);
  const TRoom& parent = *Snd.ParentRoom;
  AddInt(node, "ParentRoomWall", PositionIn(parent.RoomWalls, Snd.ParentRoomWall));
  AddInt(node, "ParentGap", Snd.ParentRoomWall ? PositionIn(Snd.ParentRoomWall->Gaps, Snd.ParentRWGap) : -1);
  const TRoomFloorWall* slab = Snd.ParentRoomFloorWall;
  int slabKind = -1;
  if (slab != nullptr && slab == parent.RoomFloorWall.get()) slabKind = kFloorSlab;
  if (slab != nullptr && slab == parent.RoomUpWall.get()) slabKind = kCeilingSlab;
  AddInt(node, "ParentRoomFloorWall", slabKind);
  if (slabKind != -1) AddInt(node, "ParentFloorGap", PositionIn(slab->Gaps, Snd.ParentFloorGap));
}

// ---- The two sections ------------------------------------------------------------------------

void TXMLReader::ReadSoundSections(XmlElement root) {
  for (std::string_view section : {"Sounds", "ComplexSounds"})
    for (XmlElement sound : root.FirstChild(section).Children())
      if (sound.Name() == "Sound" && !LoadSoundObjFromXML(sound, false)) CountDropped(sound);
}

void TXMLReader::WriteSoundSections(XmlElement root) {
  const auto& sounds = CurWorld->SoundCommander->Sounds;
  if (sounds.empty()) return;
  bool composite = false;
  AddSection(root, "Sounds", [&](XmlElement list) {
    for (const auto& snd : sounds) {
      if (snd->isComplexSound) {
        composite = true;
      } else {
        SaveSoundObjToXML(list, *snd);
      }
    }
  });
  if (!composite) return;
  AddSection(root, "ComplexSounds", [&](XmlElement list) {
    for (const auto& snd : sounds)
      if (snd->isComplexSound) SaveSoundObjToXML(list, *snd);
  });
}
