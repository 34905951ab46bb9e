// The body section of the project document: one "Body" per mesh body with its mesh, its facade
// records and, for buildings, its storeys with their rooms, room walls, openings and slabs.
//
// The geometry travels as the texts of the body and storey snapshots; this unit decides which
// element holds which text and in which order the snapshots are filled and restored, and reads a
// body's mesh lists itself, checking each number as it keeps it.

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "noise/model/SoundCalcParams.h"
#include "noise/model/SoundCommander.h"
#include "platform/ShellServices.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

using platform::XmlElement;

namespace {

// The colour scheme of a relief read without one, and of any body whose stored scheme is beyond
// the schemes of the run.
constexpr int kReliefColorSheme = 7;
constexpr std::uint8_t kUpperLineEdge = 2;
// The ground factor of a face a relief is given new (TFace::Gval).
constexpr double kNewFaceGroundFactor = 1.0;
constexpr std::uint8_t kLowerLineEdge = 1;

int DefaultColorShemeOf(std::uint8_t tip) {
  return tip == kBodyRelief ? kReliefColorSheme : 0;
}

// The stored scheme index against the schemes of the run: beyond the last one it is 7; a negative
// one is the kind's default. With no schemes loaded (a run without the reference database's
// schemes) there is nothing to compare with and the index stays.
int ColorShemeFromText(const std::string& text, std::uint8_t tip) {
  if (text.empty()) return DefaultColorShemeOf(tip);
  const int index = SafeStrToInt(text);
  if (index < 0) return DefaultColorShemeOf(tip);
  const auto schemeCount = static_cast<int>(platform::Shell().ColorShemas().size());
  if (schemeCount > 0 && index > schemeCount - 1) return kReliefColorSheme;
  return index;
}

// The current air conditions a room read without its own takes: those of the world's calculation
// parameters as they stand while the bodies are read (the new world's defaults for a file).
TSoundCalcParams CurrentAirOf(const TWorld& world) {
  return world.SoundCommander ? world.SoundCommander->SoundParams : TSoundCalcParams{};
}

// The mesh of a body read from its lists in one pass, each number read once, checked and kept,
// by the conversion every stored number goes through (blanks and line breaks around a number
// taken away, anything else that is no number refused). Each list is refused by its first item
// that is not what it must be: coordinates within the bound of the inspector's rows, indexes
// naming a vertex (edges, faces) or a face and a record (walls), ground factors from 0 to 1. An
// item ends at its ";" or at the end of the list: what follows the last ";" is an item unless it
// is blank.
class TMeshReading {
 public:
  TMeshReading(XmlElement body, std::size_t wallRecords, TBodyGeometry& geometry)
      : body_(body), wallRecords_(wallRecords), geometry_(geometry) {}

  void Run(bool relief) {
    const std::size_t vertices = ReadVerts();
    // A body without vertices cannot be built at all, which its own message says.
    if (vertices == 0) return;
    ReadEdges(vertices);
    ReadWalls(ReadFaces(vertices));
    if (relief) ReadGroundFactors();
  }

 private:
  using Pieces = std::vector<std::string_view>;

  // A face's ground factor stands without the one stored: a refused one is filled in with a new
  // face's.
  void ReadGroundFactors() {
    std::size_t index = 0;
    ReadList("GVals", 1, geometry_.GVals, [&](const Pieces& p, double& g) {
      std::string why = Real(p[0], TValueRange::Fraction(), g);
      if (!why.empty() && TXMLReader::FillListItem(body_, "GVals", index, TrimNumberBlanks(p[0]), why,
                                                  FloatToStr(kNewFaceGroundFactor))) {
        g = kNewFaceGroundFactor;
        why.clear();
      }
      ++index;
      return why;
    });
  }

  std::size_t ReadVerts() {
    return ReadList("Verts", 4, geometry_.Verts, [this](const Pieces& p, TGeometryVert& v) {
      std::string why = Real(p[0], TValueRange::Any(), v.p.x);
      if (why.empty()) why = Real(p[1], TValueRange::Any(), v.p.y);
      if (why.empty()) why = Real(p[2], TValueRange::Any(), v.p.z);
      return why.empty() ? Kind(p[3], v.tip) : why;
    });
  }

  void ReadEdges(std::size_t vertices) {
    ReadList("Edges", 3, geometry_.Edges, [&](const Pieces& p, TGeometryEdge& e) {
      std::string why = Index(p[0], vertices, "вершины", e.nodes[0]);
      if (why.empty()) why = Index(p[1], vertices, "вершины", e.nodes[1]);
      return why.empty() ? Kind(p[2], e.tip) : why;
    });
  }

  std::size_t ReadFaces(std::size_t vertices) {
    return ReadList("Faces", 4, geometry_.Faces, [&](const Pieces& p, TGeometryFace& f) {
      std::string why;
      for (std::size_t i = 0; i < 3 && why.empty(); ++i) why = Index(p[i], vertices, "вершины", f.nodes[i]);
      return why.empty() ? Kind(p[3], f.tip) : why;
    });
  }

  // A wall: its faces, its kind and the position of its record.
  void ReadWalls(std::size_t faces) {
    ReadList("Walls", 0, geometry_.Walls, [&](const Pieces& p, TGeometryWall& w) {
      if (p.size() < 2) return std::string("нет номера записи свойств");
      w.faces.resize(p.size() - 2);
      for (std::size_t i = 0; i < w.faces.size(); ++i)
        if (std::string why = Index(p[i], faces, "треугольника", w.faces[i]); !why.empty()) return why;
      if (std::string why = Kind(p[p.size() - 2], w.tip); !why.empty()) return why;
      return Integer(p.back(), 0, static_cast<long long>(wallRecords_) - 1, w.propsidx, "записи свойств стены");
    });
  }

  std::string_view Text(std::string_view name) const { return body_.FirstChild(name).Text(); }

  // Reads the items of a list into items as the geometry's decoding splits it: numbers each ended
  // by ":" or ";", width of them an item ("0:1:1;1:2:1;"); with width 0, an item is ended by ";"
  // alone and holds any number of them. What follows the last separator is no part of the list.
  // Each item is split into its pieces and taken by read, which checks them and keeps their
  // numbers; an item that a ";" or the list's end cuts short of its width is refused. Gives the
  // number of items.
  template <typename T, typename Read>
  std::size_t ReadList(std::string_view name, std::size_t width, std::vector<T>& items, Read read) {
    const std::string_view whole = Text(name);
    items.clear();
    items.reserve(static_cast<std::size_t>(std::count(whole.begin(), whole.end(), ';')));
    pieces_.clear();
    std::size_t index = 0;
    std::size_t itemStart = 0;
    std::size_t pieceStart = 0;
    const auto refuse = [&](std::size_t end, const std::string& why) {
      TXMLReader::RefuseListItem(body_, name, index, TrimNumberBlanks(whole.substr(itemStart, end - itemStart)), why);
    };
    const std::string cutShort = "нужно " + std::to_string(width) + " чисел через \":\"";
    for (std::size_t at = 0; at < whole.size(); ++at) {
      const char c = whole[at];
      if (c != ':' && c != ';') continue;
      pieces_.push_back(whole.substr(pieceStart, at - pieceStart));
      pieceStart = at + 1;
      const bool itemEnds = width == 0 ? c == ';' : pieces_.size() == width;
      if (!itemEnds) {
        if (c == ';') refuse(at, cutShort);
        continue;
      }
      if (const std::string why = read(pieces_, items.emplace_back()); !why.empty()) refuse(at, why);
      pieces_.clear();
      itemStart = pieceStart;
      ++index;
    }
    if (width != 0 && !pieces_.empty()) refuse(pieceStart - 1, cutShort);
    return index;
  }

  // Why a stored real is not taken, with the range it must lie in; empty when it is.
  static std::string Real(std::string_view text, const TValueRange& range, double& value) {
    const TRealText read = ReadRealText(text);
    if (const char* why = TXMLReader::WhyNoStoredReal(read)) return why;
    value = read.value;
    return range.ValueRefusal(value);
  }

  // Why a stored integer is not a number from min to max (of: what it names); empty when it is.
  static std::string Integer(std::string_view text, long long min, long long max, int& value,
                             std::string_view of = {}) {
    const TIntegerText read = ReadIntegerText(text);
    if (const char* why = TXMLReader::WhyNoStoredInteger(read)) return why;
    value = read.value;
    if (value >= min && value <= max) return {};
    if (!of.empty() && max < min) return "у тела нет " + std::string(of);
    return "нужен номер " + (of.empty() ? std::string() : std::string(of) + " ") + "от " +
           std::to_string(min) + " до " + std::to_string(max);
  }

  // A position in a list of that size.
  static std::string Index(std::string_view text, std::size_t size, std::string_view of, int& value) {
    return Integer(text, 0, static_cast<long long>(size) - 1, value, of);
  }

  static std::string Kind(std::string_view text, std::uint8_t& kind) {
    int value = 0;
    std::string why = Integer(text, 0, 255, value);
    kind = static_cast<std::uint8_t>(value);
    return why;
  }

  XmlElement body_;
  std::size_t wallRecords_;
  TBodyGeometry& geometry_;
  Pieces pieces_;
};

}  // namespace

// ---- Reading ---------------------------------------------------------------------------------

bool TXMLReader::LoadBodyFromXML(XmlElement Node, bool slient) {
  if (Node.Name() != "Body") return false;
  std::unique_ptr<TBody> body;
  try {
    // What kind of body it is decides all the rest: a body of no kind is left out.
    body = std::make_unique<TBody>(ReadRequiredKind(Node, "tip"));
    TBody& b = *body;
    b.ParentWorld = CurWorld;
    b.GlobalGapProps.Assign(CurWorld->DefGapProps);
    b.GlobalWallProps.Assign(CurWorld->DefWallProps);
    b.GlobalRoomWallProps.Assign(CurWorld->DefRoomWallProps);
    b.GlobalRoomFloorProps.Assign(CurWorld->DefRoomFloorProps);
    b.GlobalRoomUpFloorProps.Assign(CurWorld->DefRoomUpFloorProps);
    b.Name = ReadByName(Node, "Name");
    b.Comment = ReadByName(Node, "Comment");
    b.Prim = ReadByName(Node, "Prim");
    if (!slient) b.ColorShemeIDX = ColorShemeFromText(ReadByName(Node, "ColorShemeIDX"), b.BodyTip);
    b.Visible = ReadBool(Node, "visible");
    // A relief or road has no height of its own: 0. A refused height is taken from the body's
    // own geometry once it stands (a building's is its extent upward), or its kind's default.
    std::string heightRefused;
    try {
      const TRequired height;
      b.BodyHeight = ReadRealIn(Node, "BodyHeight", TValueRange::Length(), 0.0);
    } catch (const EBadStoredValue& refused) {
      if (!FillsRefusedValues()) throw;
      heightRefused = refused.what();
    }
    b.GroupID = ReadIntOr(Node, "GroupID", -1);
    b.IndexInGroup = ReadIntOr(Node, "IndexInGroup", -1);
    // Zero stands for "the kind's look" in older files.
    if (const double alfa = ReadReal(Node, "BodyAlfa"); alfa > 0) b.Alfa = alfa;
    if (const int color = ReadInt(Node, "FaceColor"); color >= 1) b.FaceColor = static_cast<TColor>(color);

    TBodyGeometry geometry;
    // Only a relief's faces have ground factors.
    const bool relief = b.BodyTip == kBodyRelief;
    TMeshReading(Node, Node.FirstChild("WallPropsSet").ChildCount(), geometry).Run(relief);
    if (!relief) PassOver(Node, "GVals");
    b.ParentBodyIDX = ReadInt(Node, "ParentBody");
    b.KeepParentBody = ReadBool(Node, "KeepParentBody");
    for (XmlElement record : Node.FirstChild("WallPropsSet").Children()) {
      TWallProps props;
      LoadWallPropsFromXML(record, props);
      geometry.WallProps.push_back(std::move(props));
    }
    if (!b.RestoreBodyGeometry(std::move(geometry), true)) {
      if (!slient) AddNotice(std::string(kBodyNotBuilt) + b.Name);
      return false;
    }
    ReadLineBodyEdges(Node, b);
    if (Node.FirstChild("Floors").FirstChildElement()) ReadStoreys(Node.FirstChild("Floors"), b, slient);
    b.UpdateGeometry(true);
    if (!heightRefused.empty())
      NoteReplaced(heightRefused, (b.BodyTip == kBodyBuilding ? "взята высота по геометрии строения: "
                                                              : std::string(kFilledIn)) +
                                      FloatToStr(b.BodyHeight));
    CurWorld->AddBody(std::move(body), false);
    return true;
  } catch (...) {
    NoteRefusedValue(Node);
    return false;
  }
}

// The cross edges of a road or screen body: the upper and lower edge at each polyline vertex, and
// the lower outline running forward along the second vertices of the lower edges and back along
// their first ones. Indexes that name no edge drop both lists; the body stays.
void TXMLReader::ReadLineBodyEdges(XmlElement Node, TBody& body) {
  const std::vector<std::int32_t> upper = StrToIntArr(ReadByName(Node, "UpPLEdges")).Arr;
  const std::vector<std::int32_t> lower = StrToIntArr(ReadByName(Node, "DownPLEdges")).Arr;
  const std::size_t n = upper.size();
  if (n == 0) return;
  const auto edgeAt = [&](std::int32_t index) -> TEdge* {
    if (index < 0 || static_cast<std::size_t>(index) >= body.Edges.size()) return nullptr;
    return body.Edges[static_cast<std::size_t>(index)].get();
  };
  std::vector<TEdge*> up(n);
  std::vector<TEdge*> down(n);
  bool resolved = lower.size() >= n;
  for (std::size_t i = 0; resolved && i < n; ++i) {
    up[i] = edgeAt(upper[i]);
    down[i] = edgeAt(lower[i]);
    resolved = up[i] != nullptr && down[i] != nullptr;
  }
  if (!resolved) {
    body.UpPLEdges.clear();
    body.DownPLEdges.clear();
    return;
  }
  body.UpPLEdges = up;
  body.DownPLEdges = down;
  body.DownVertsBound.assign(2 * n, nullptr);
  for (std::size_t i = 0; i < n; ++i) {
    up[i]->PLBtip = kUpperLineEdge;
    down[i]->PLBtip = kLowerLineEdge;
    body.DownVertsBound[i] = down[i]->v2;
    body.DownVertsBound[2 * n - 1 - i] = down[i]->v1;
  }
  body.GetDownBoundArray();
}

// Storeys in document order, each linked to the one below. A storey that cannot be read ends the
// storeys with a message; those read before it stay and the body is still added.
void TXMLReader::ReadStoreys(XmlElement floors, TBody& body, bool slient) {
  body.Floors.clear();
  try {
    TFloor* below = nullptr;
    for (XmlElement element : floors.Children()) {
      auto floor = std::make_unique<TFloor>(&body);
      ReadStorey(element, *floor);
      floor->DownFloor = below;
      if (below != nullptr) below->UpFloor = floor.get();
      floor->SaveLastFloorGeometry();
      below = floor.get();
      body.Floors.push_back(std::move(floor));
    }
    // Each storey made its box and outlines as it was restored, from its own outline and the
    // building's walls, which the storeys read after it do not change (the inner outline of a
    // long storey is the dearest part of its reading); its rooms are recalculated now that the
    // storeys are linked.
    for (const auto& floor : body.Floors)
      for (const auto& room : floor->Rooms) room->Recalc();
  } catch (...) {
    if (!body.Floors.empty()) body.Floors.back()->UpFloor = nullptr;
    CountDropped(floors);
    if (!slient) AddNotice("Не удалось загрузить этажи и помещения для здания " + body.Name + "!");
  }
}

void TXMLReader::ReadStorey(XmlElement Node, TFloor& floor) {
  floor.Name = ReadByName(Node, "Name");
  floor.FloorBaseZ = ReadReal(Node, "BaseZ");
  floor.FloorHeight = ReadReal(Node, "FloorHeight");
  floor.FloorBaseDz = ReadReal(Node, "BaseDz");
  TFloorGeometry geometry;
  geometry.FillVerts(ReadByName(Node, "Verts"));
  geometry.FillBound(ReadByName(Node, "Bound"));
  geometry.FillRoomWalls(ReadByName(Node, "RoomWalls"));
  geometry.FillGaps(ReadByName(Node, "Gaps"));
  geometry.FillFloorGaps(ReadByName(Node, "FloorGaps"));
  const TSoundCalcParams air = CurrentAirOf(*CurWorld);
  for (XmlElement room : Node.FirstChild("Rooms").Children())
    geometry.Rooms.push_back(ReadRoomEntry(room, floor.FloorHeight, air));
  for (XmlElement record : Node.FirstChild("RoomWallPropsSet").Children()) {
    TRoomWallProps props;
    LoadRoomWallPropsFromXML(record, props);
    geometry.RoomWallProps.push_back(std::move(props));
  }
  for (XmlElement record : Node.FirstChild("GapPropsSet").Children()) {
    TGapProps props;
    LoadGapPropsFromXML(record, props);
    geometry.GapProps.push_back(std::move(props));
  }
  TEditOutcome restored = floor.RestoreFloorGeometry(geometry);
  for (std::string& notice : restored.messages) AddNotice(std::move(notice));
}

TFloorGeometryRoom TXMLReader::ReadRoomEntry(XmlElement Node, double floorHeight, const TSoundCalcParams& air) {
  TFloorGeometryRoom room;
  room.Name = ReadByName(Node, "Name");
  room.tip = ReadIntAs<std::uint8_t>(Node, "tip");
  room.FlatTip = ReadInt(Node, "FlatTip");
  room.TerrTip = ReadInt(Node, "TerrTip");
  room.CalcMethod = ReadInt(Node, "CalcMethod");
  room.AlfaMeanListIndex = ReadInt(Node, "AlfaMeanListIndex");
  room.Vpr = ReadReal(Node, "Vpr");
  room.Temperature = ReadRealOr(Node, "Temperature", air.Temperature);
  room.Humidity = ReadRealOr(Node, "Humidity", air.Humidity);
  room.UserDefinedCalcPoint = ReadBool(Node, "UserDefinedCalcPoint");
  room.CalcPoint = ReadXYZ(Node, "CalcPoint");
  room.FloorPropsIDX = ReadInt(Node, "FloorProps");
  room.UpFloorPropsIDX = ReadInt(Node, "UpProps");
  room.CalcPointHeight = std::max(0.0, ReadReal(Node, "CalcPointHeight"));
  room.RoomHeight = ReadReal(Node, "RoomHeight");
  if (room.RoomHeight <= 0) room.RoomHeight = floorHeight;
  room.RWIndexes = StrToIntArr(ReadByName(Node, "RWIndexes")).Arr;
  for (const TSoundAbsorber& absorber : LoadRoomAbsorbersFromXML(Node)) {
    TSoundAbsorber copy;
    copy.Assign(absorber);
    room.Absorbers.push_back(std::move(copy));
  }
  return room;
}

// ---- Writing ---------------------------------------------------------------------------------

void TXMLReader::SaveBodyToXML(XmlElement RootNode, TBody* Body) {
  if (Body == nullptr) return;
  TBody& b = *Body;
  const TBodyGeometry geometry = b.MakeBodyGeometry();
  XmlElement node = RootNode.AppendChild("Body");
  AddTag(node, "Name", Kill39(b.Name));
  AddTag(node, "Comment", Kill39(b.Comment));
  AddInt(node, "tip", b.BodyTip);
  AddBool(node, "visible", b.Visible);
  AddInt(node, "ColorShemeIDX", b.ColorShemeIDX);
  AddTag(node, "Verts", geometry.GenVertsString());
  AddTag(node, "Edges", geometry.GenEdgesString());
  AddTag(node, "Faces", geometry.GenFacesString());
  AddTag(node, "Walls", geometry.GenWallsString());
  if (b.BodyTip == kBodyRelief) AddTag(node, "GVals", geometry.GenGValsString());
  AddTag(node, "Prim", Kill39(b.Prim));
  AddReal(node, "BodyHeight", b.BodyHeight);
  AddReal(node, "BodyAlfa", b.Alfa);
  AddInt(node, "FaceColor", b.FaceColor);
  const bool grouped = b.GetBodiesGroup() != nullptr;
  AddInt(node, "GroupID", grouped ? b.GroupID : 0);
  AddInt(node, "IndexInGroup", grouped ? b.IndexInGroup : -1);
  b.ParentBodyIDX = std::max(0, PositionIn(CurWorld->WBodyes, b.ParentBody));
  AddInt(node, "ParentBody", b.ParentBodyIDX);
  AddBool(node, "KeepParentBody", b.KeepParentBody);
  WriteLineBodyEdges(node, b);
  XmlElement wallProps = node.AppendChild("WallPropsSet");
  for (const TWallProps& props : geometry.WallProps) SaveWallPropsToXML(wallProps, props);
  if (!b.Floors.empty()) {
    XmlElement floors = node.AppendChild("Floors");
    for (const auto& floor : b.Floors) WriteStorey(floors, *floor);
  }
}

// The cross edges by their positions in the body's edge list; nothing when one is not the body's.
void TXMLReader::WriteLineBodyEdges(XmlElement node, const TBody& body) {
  if (body.UpPLEdges.empty()) return;
  const auto positions = [&](const std::vector<TEdge*>& edges, std::vector<std::int32_t>& out) {
    for (const TEdge* edge : edges) {
      const int position = PositionIn(body.Edges, edge);
      if (position < 0) return false;
      out.push_back(position);
    }
    return true;
  };
  std::vector<std::int32_t> upper;
  std::vector<std::int32_t> lower;
  if (!positions(body.UpPLEdges, upper) || !positions(body.DownPLEdges, lower)) return;
  AddTag(node, "UpPLEdges", IntArrToStr(upper));
  AddTag(node, "DownPLEdges", IntArrToStr(lower));
}

void TXMLReader::WriteStorey(XmlElement floors, const TFloor& floor) {
  const TFloorGeometry geometry = floor.MakeFloorGeometry();
  XmlElement node = floors.AppendChild("Floor");
  AddTag(node, "Name", Kill39(floor.Name));
  AddReal(node, "BaseZ", floor.FloorBaseZ);
  AddReal(node, "FloorHeight", floor.FloorHeight);
  AddReal(node, "BaseDz", floor.FloorBaseDz);
  AddTag(node, "Verts", geometry.GenVertsString());
  AddTag(node, "Bound", geometry.GenBoundString());
  AddTag(node, "RoomWalls", geometry.GenRoomWallsString());
  AddTag(node, "Gaps", geometry.GenGapsString());
  AddTag(node, "FloorGaps", geometry.GenFloorGapsString());
  XmlElement roomWallProps = node.AppendChild("RoomWallPropsSet");
  for (const TRoomWallProps& props : geometry.RoomWallProps) SaveRoomWallPropsToXML(roomWallProps, props);
  XmlElement gapProps = node.AppendChild("GapPropsSet");
  for (const TGapProps& props : geometry.GapProps) SaveGapPropsToXML(gapProps, props);
  XmlElement rooms = node.AppendChild("Rooms");
  for (const TFloorGeometryRoom& room : geometry.Rooms) WriteRoomEntry(rooms, room);
}

void TXMLReader::WriteRoomEntry(XmlElement rooms, const TFloorGeometryRoom& room) {
  XmlElement node = rooms.AppendChild("Room");
  AddTag(node, "Name", room.Name);
  AddInt(node, "tip", room.tip);
  AddInt(node, "FlatTip", room.FlatTip);
  AddInt(node, "TerrTip", room.TerrTip);
  AddInt(node, "CalcMethod", room.CalcMethod);
  AddInt(node, "AlfaMeanListIndex", room.AlfaMeanListIndex);
  AddReal(node, "Vpr", room.Vpr);
  AddReal(node, "Temperature", room.Temperature);
  AddReal(node, "Humidity", room.Humidity);
  AddBool(node, "UserDefinedCalcPoint", room.UserDefinedCalcPoint);
  AddXYZ(node, "CalcPoint", room.CalcPoint);
  AddTag(node, "RWIndexes", IntArrToStr(room.RWIndexes));
  AddInt(node, "FloorProps", room.FloorPropsIDX);
  AddInt(node, "UpProps", room.UpFloorPropsIDX);
  AddReal(node, "CalcPointHeight", room.CalcPointHeight);
  AddReal(node, "RoomHeight", room.RoomHeight);
  SaveRoomAbsorbersToXML(node, room.Absorbers);
}
