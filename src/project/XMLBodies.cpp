// The body section of the project document: one "Body" per mesh body with its mesh, its facade
// records and, for buildings, its storeys with their rooms, room walls, openings and slabs.
//
// The geometry travels as the texts of the body and storey snapshots; this unit only decides
// which element holds which text and in which order the snapshots are filled and restored.

#include <algorithm>
#include <memory>
#include <utility>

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

using platform::XmlElement;

namespace {

// The colour scheme of a relief read without one, and of any body whose stored scheme is beyond
// the schemes of the run.
constexpr int kReliefColorSheme = 7;
constexpr std::uint8_t kUpperLineEdge = 2;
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

// The items of a mesh list ("0:1:1;1:2:1;"), each split into its pieces; the text after the last
// ";" is no item, as the decoding reads it.
std::vector<std::vector<std::string_view>> MeshItems(std::string_view text) {
  std::vector<std::vector<std::string_view>> items;
  for (std::size_t end = text.find(';'); end != std::string_view::npos; end = text.find(';')) {
    std::vector<std::string_view> pieces;
    const std::string_view item = text.substr(0, end);
    std::size_t begin = 0;
    for (std::size_t colon = item.find(':'); colon != std::string_view::npos; colon = item.find(':', begin)) {
      pieces.push_back(item.substr(begin, colon - begin));
      begin = colon + 1;
    }
    pieces.push_back(item.substr(begin));
    items.push_back(std::move(pieces));
    text.remove_prefix(end + 1);
  }
  return items;
}

// The mesh of a body as its decoding would take it, checked first: the decoding reads a
// coordinate that is no number as 0 and passes over an edge or face naming a vertex the body does
// not have, so a body read from such a text would be written back changed. Each list is refused
// by its first item that is not what it must be: coordinates within the bound of the inspector's
// rows, indexes naming a vertex (edges, faces) or a face and a record (walls), ground factors
// from 0 to 1.
class TMeshCheck {
 public:
  TMeshCheck(XmlElement body, std::size_t wallRecords) : body_(body), wallRecords_(wallRecords) {}

  void Run(bool relief) {
    vertices_ = Check("Verts", 4, [this](const Pieces& p) {
      for (std::size_t i = 0; i < 3; ++i)
        if (const std::string why = RealWhy(p[i], TValueRange::Any()); !why.empty()) return why;
      return IntegerWhy(p[3], 0, 255);
    });
    // A body without vertices cannot be built at all, which its own message says.
    if (vertices_ == 0) return;
    Check("Edges", 3, [this](const Pieces& p) { return Indexes(p, 2, vertices_, "вершины"); });
    faces_ = Check("Faces", 4, [this](const Pieces& p) { return Indexes(p, 3, vertices_, "вершины"); });
    Check("Walls", 0, [this](const Pieces& p) {
      if (p.size() < 2) return std::string("нет номера записи свойств");
      if (std::string why = Indexes(p, p.size() - 2, faces_, "треугольника"); !why.empty()) return why;
      return IntegerWhy(p.back(), 0, static_cast<long long>(wallRecords_) - 1, "записи свойств стены");
    });
    if (relief) Check("GVals", 1, [](const Pieces& p) { return RealWhy(p[0], TValueRange::Fraction()); });
  }

 private:
  using Pieces = std::vector<std::string_view>;

  // The number of items of the list; width 0 takes any number of pieces.
  template <typename Why>
  std::size_t Check(std::string_view name, std::size_t width, Why why) {
    const std::string text = TXMLReader::ReadByName(body_, name);
    const auto items = MeshItems(text);
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Pieces& pieces = items[i];
      std::string refusal = width != 0 && pieces.size() != width
                                ? "нужно " + std::to_string(width) + " чисел через \":\""
                                : why(pieces);
      if (!refusal.empty()) TXMLReader::RefuseListItem(body_, name, i, Joined(pieces), refusal);
    }
    return items.size();
  }

  static std::string Joined(const Pieces& pieces) {
    std::string text;
    for (std::string_view piece : pieces) text += std::string(text.empty() ? "" : ":") + std::string(piece);
    return text;
  }

  static std::string RealWhy(std::string_view text, const TValueRange& range) {
    if (const char* why = TXMLReader::WhyNoStoredReal(text)) return why;
    std::string number(text);
    std::replace(number.begin(), number.end(), ',', '.');
    return range.ValueRefusal(SafeStrToFloat(number));
  }

  static std::string IntegerWhy(std::string_view text, long long min, long long max,
                                std::string_view of = {}) {
    if (const char* why = TXMLReader::WhyNoStoredInteger(text)) return why;
    const int value = SafeStrToInt(text);
    if (value >= min && value <= max) return {};
    if (!of.empty() && max < min) return "у тела нет " + std::string(of);
    return "нужен номер " + (of.empty() ? std::string() : std::string(of) + " ") + "от " +
           std::to_string(min) + " до " + std::to_string(max);
  }

  // The first count pieces name items of a list of that size.
  static std::string Indexes(const Pieces& p, std::size_t count, std::size_t size, std::string_view of) {
    for (std::size_t i = 0; i < count; ++i)
      if (std::string why = IntegerWhy(p[i], 0, static_cast<long long>(size) - 1, of); !why.empty())
        return why;
    return count < p.size() ? IntegerWhy(p[count], 0, 255) : std::string();
  }

  XmlElement body_;
  std::size_t wallRecords_;
  std::size_t vertices_ = 0;
  std::size_t faces_ = 0;
};

}  // namespace

// ---- Reading ---------------------------------------------------------------------------------

bool TXMLReader::LoadBodyFromXML(XmlElement Node, bool slient) {
  if (Node.Name() != "Body") return false;
  std::unique_ptr<TBody> body;
  try {
    body = std::make_unique<TBody>(ReadIntAs<std::uint8_t>(Node, "tip"));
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
    // A relief or road has no height of its own: 0.
    b.BodyHeight = ReadRealIn(Node, "BodyHeight", TValueRange::Length(), 0.0);
    b.GroupID = ReadIntOr(Node, "GroupID", -1);
    b.IndexInGroup = ReadIntOr(Node, "IndexInGroup", -1);
    // Zero stands for "the kind's look" in older files.
    if (const double alfa = ReadReal(Node, "BodyAlfa"); alfa > 0) b.Alfa = alfa;
    if (const int color = ReadInt(Node, "FaceColor"); color >= 1) b.FaceColor = static_cast<TColor>(color);

    TMeshCheck(Node, Node.FirstChild("WallPropsSet").ChildCount()).Run(b.BodyTip == kBodyRelief);
    TBodyGeometry geometry;
    geometry.FillVerts(ReadByName(Node, "Verts"));
    geometry.FillEdges(ReadByName(Node, "Edges"));
    geometry.FillFaces(ReadByName(Node, "Faces"));
    geometry.FillWalls(ReadByName(Node, "Walls"));
    // Only a relief's faces have ground factors.
    if (b.BodyTip == kBodyRelief) {
      geometry.FillGvals(ReadByName(Node, "GVals"));
    } else {
      PassOver(Node, "GVals");
    }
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
    CurWorld->AddBody(std::move(body), false);
    return true;
  } catch (...) {
    NoteRefusedValue();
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
    body.UpdateFloors();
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
  floor.RestoreFloorGeometry(geometry);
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
