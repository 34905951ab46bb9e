// The insolation and EMI sections of the project document: "Insolation" (the common settings of
// the world's insolation manager and one "Diagramm" per window or site point) and "Emi" (the
// antennas with their radiation patterns and the EMI calculation points).
//
// A diagram names its window by the chain of positions building, storey, room, room wall,
// opening; a chain that leads nowhere drops the diagram.

#include <algorithm>
#include <iterator>
#include <memory>

#include "factors/EMILib.h"
#include "factors/InsolationLib.h"
#include "core/ObjectLists.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Gap.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

using platform::XmlElement;
using xmlpositions::ItemAt;

namespace {

bool Has(XmlElement node, std::string_view name) {
  return !node.FirstChild(name).IsNull();
}

// The window at the end of the stored chain of positions; none when a link of it names nothing.
// Each link is read only where the one before it leads somewhere.
TGap* WindowAt(TBody* body, XmlElement Node) {
  for (std::string_view link : {"ParentFloor", "ParentRoom", "ParentRoomWall", "ParentGap"})
    TXMLReader::PassOver(Node, link);
  if (body == nullptr) return nullptr;
  TFloor* floor = ItemAt(body->Floors, TXMLReader::ReadInt(Node, "ParentFloor"));
  TRoom* room = floor ? ItemAt(floor->Rooms, TXMLReader::ReadInt(Node, "ParentRoom")) : nullptr;
  TRoomWall* wall = room ? ItemAt(room->RoomWalls, TXMLReader::ReadInt(Node, "ParentRoomWall")) : nullptr;
  return wall ? ItemAt(wall->Gaps, TXMLReader::ReadInt(Node, "ParentGap")) : nullptr;
}

}  // namespace

// ---- Insolation ------------------------------------------------------------------------------

bool TXMLReader::LoadMeanSolarDiagrammFromXML(XmlElement Node) {
  if (Node.Name() != "Diagramm") return false;
  try {
    auto diagram = std::make_unique<TMeanSolarDiagramm>(ReadXYZ(Node, "SolarPoint"));
    diagram->Name = ReadByName(Node, "Name");
    diagram->Visible = ReadBool(Node, "visible");
    diagram->SetDiagDay(ReadInt(Node, "Day"));
    diagram->SetLat(ReadReal(Node, "Lat"));
    diagram->SetSceneRayLength(ReadReal(Node, "SceneRayLength"));
    diagram->DecretHours = ReadInt(Node, "DecretHours");
    diagram->TextHeight = ReadReal(Node, "TextHeight");
    diagram->LineWidth = ReadReal(Node, "LineWidth");
    diagram->TextColor = ReadInt(Node, "TextColor");
    diagram->LineColor = ReadInt(Node, "LineColor");
    // Position 0 is "no window", so a window of the first body is never linked again.
    if (const int body = ReadInt(Node, "ParentBody"); body <= 0) {
      WindowAt(nullptr, Node);
    } else {
      TGap* window = WindowAt(BodyAt(body), Node);
      if (window == nullptr) {
        CountDropped(Node);
        return false;
      }
      diagram->GapObj = window;
    }
    // With its window bound first, switching the manual point on derives its two shifts (not
    // stored) from the stored point.
    diagram->SetUseManualSolarPoint(ReadBool(Node, "UseManualSolarPoint"));
    // Every diagram read from a project follows the height of its window.
    diagram->SetUseAutoHeight(ReadBool(Node, "UseAutoHeight"));
    diagram->SetUseAutoHeight(true);
    diagram->SetUseLeftWallBorder(ReadBool(Node, "UseLeftWallBorder"));
    diagram->SetUseRightWallBorder(ReadBool(Node, "UseRightWallBorder"));
    diagram->UseNormativColors = ReadBool(Node, "UseNormativColors");
    if (CurWorld->SolarManager) CurWorld->SolarManager->AddDiagramm(std::move(diagram));
    return true;
  } catch (...) {
    CountDropped(Node);
    return false;
  }
}

void TXMLReader::SaveMeanSolarDiagrammToXML(XmlElement RootNode, const TMeanSolarDiagramm& Diagramm) {
  XmlElement node = RootNode.AppendChild("Diagramm");
  AddTag(node, "Name", Diagramm.Name);
  AddBool(node, "visible", Diagramm.Visible);
  AddInt(node, "Day", Diagramm.DiagDay());
  AddReal(node, "Lat", Diagramm.Lat());
  AddReal(node, "SceneRayLength", Diagramm.SceneRayLength());
  AddInt(node, "DecretHours", Diagramm.DecretHours);
  AddXYZ(node, "SolarPoint", Diagramm.SolarPoint);
  AddReal(node, "TextHeight", Diagramm.TextHeight);
  AddReal(node, "LineWidth", Diagramm.LineWidth);
  AddInt(node, "TextColor", Diagramm.TextColor);
  AddInt(node, "LineColor", Diagramm.LineColor);
  AddBool(node, "UseManualSolarPoint", Diagramm.UseManualSolarPoint());
  AddBool(node, "UseAutoHeight", Diagramm.UseAutoHeight());
  AddBool(node, "UseLeftWallBorder", Diagramm.UseLeftWallBorder());
  AddBool(node, "UseRightWallBorder", Diagramm.UseRightWallBorder());
  AddBool(node, "UseNormativColors", Diagramm.UseNormativColors);
  // From the window up; -1 five times for a free diagram or a window no longer in the world.
  const auto* window = dynamic_cast<const TGap*>(Diagramm.GapObj);
  const TRoomWall* wall = window ? window->RoomWall : nullptr;
  const TRoom* room = wall ? wall->ParentRoom : nullptr;
  const TFloor* floor = room ? room->ParentFloor : nullptr;
  const TBody* body = floor ? floor->ParentBody : nullptr;
  int positions[5] = {PositionIn(CurWorld->WBodyes, body), -1, -1, -1, -1};
  if (positions[0] >= 0) positions[1] = PositionIn(body->Floors, floor);
  if (positions[1] >= 0) positions[2] = PositionIn(floor->Rooms, room);
  if (positions[2] >= 0) positions[3] = PositionIn(room->RoomWalls, wall);
  if (positions[3] >= 0) positions[4] = PositionIn(wall->Gaps, window);
  if (positions[4] < 0) std::fill(std::begin(positions), std::end(positions), -1);
  const char* names[5] = {"ParentBody", "ParentFloor", "ParentRoom", "ParentRoomWall", "ParentGap"};
  for (int i = 0; i < 5; ++i) AddInt(node, names[i], positions[i]);
}

void TXMLReader::ReadInsolationSection(XmlElement root) {
  const XmlElement section = root.FirstChild("Insolation");
  TInsolationManager* manager = CurWorld->SolarManager.get();
  if (!section || manager == nullptr) return;
  manager->SetDiagDay(ReadInt(section, "Day"));
  manager->SetLat(ReadReal(section, "Lat"));
  manager->SetSceneRayLength(ReadReal(section, "SceneRayLength"));
  manager->SetDecretHours(ReadInt(section, "DecretHours"));
  manager->SetTextHeight(ReadReal(section, "TextHeight"));
  manager->SetLineWidth(ReadReal(section, "LineWidth"));
  manager->SetTextColor(ReadInt(section, "TextColor"));
  manager->SetLineColor(ReadInt(section, "LineColor"));
  manager->SetGoodNormativColor(
      Has(section, "GoodNormativColor") ? ReadInt(section, "GoodNormativColor") : kDefaultGoodNormativColor);
  manager->SetBadNormativColor(
      Has(section, "BadNormativColor") ? ReadInt(section, "BadNormativColor") : kDefaultBadNormativColor);
  manager->SetUseNormativColors(Has(section, "UseNormativColors") && ReadBool(section, "UseNormativColors"));
  for (XmlElement diagram : section.FirstChild("Diagramms").Children()) LoadMeanSolarDiagrammFromXML(diagram);
}

// Written whenever the world has a manager: its latitude, day and colours are lost otherwise.
void TXMLReader::WriteInsolationSection(XmlElement root) {
  const TInsolationManager* manager = CurWorld->SolarManager.get();
  if (manager == nullptr) return;
  AddSection(root, "Insolation", [&](XmlElement section) {
    AddInt(section, "Day", manager->DiagDay());
    AddReal(section, "Lat", manager->Lat());
    AddReal(section, "SceneRayLength", manager->SceneRayLength());
    AddInt(section, "DecretHours", manager->DecretHours());
    AddReal(section, "TextHeight", manager->TextHeight());
    AddReal(section, "LineWidth", manager->LineWidth());
    AddInt(section, "TextColor", manager->TextColor());
    AddInt(section, "LineColor", manager->LineColor());
    AddInt(section, "GoodNormativColor", manager->GoodNormativColor());
    AddInt(section, "BadNormativColor", manager->BadNormativColor());
    AddBool(section, "UseNormativColors", manager->UseNormativColors());
    XmlElement diagrams = section.AppendChild("Diagramms");
    for (int i = 0; i < manager->DiagrammsCount(); ++i) SaveMeanSolarDiagrammToXML(diagrams, *manager->GetDiagramm(i));
  });
}

// ---- EMI -------------------------------------------------------------------------------------

std::unique_ptr<TPointAntenna> TXMLReader::LoadPointAntennaFromXML(XmlElement Node) {
  if (Node.Name() != "Antenna") return nullptr;
  try {
    auto antenna = std::make_unique<TPointAntenna>(ReadRequiredXYZ(Node, "Position"));
    antenna->Visible = ReadBool(Node, "visible");
    antenna->Name = ReadByName(Node, "Name");
    antenna->Direction = ReadXYZ(Node, "Direction");
    // The field strength is the root of their product: none of them may be negative.
    antenna->EMPower = ReadRealIn(Node, "EMPower", TValueRange::NonNegative());
    antenna->Ga = ReadRealIn(Node, "Ga", TValueRange::NonNegative());
    antenna->Na = ReadRealIn(Node, "Na", TValueRange::NonNegative());
    antenna->Kf = ReadRealIn(Node, "Kf", TValueRange::NonNegative());
    antenna->VertAng = ReadReal(Node, "VertAng");
    antenna->PDU = ReadReal(Node, "PDU");
    antenna->ShowPDU = ReadBool(Node, "ShowPDU");
    antenna->ShowDiagramm = ReadBool(Node, "ShowDiagramm");
    if (const XmlElement pattern = Node.FirstChild("Diagramm")) {
      TAntDiagramm& diagram = antenna->AntDiagram;
      diagram.NAME = ReadByName(pattern, "NAME");
      diagram.antFileName = ReadByName(pattern, "antFileName");
      diagram.FREQUENCY = ReadReal(pattern, "FREQUENCY");
      diagram.TILT = ReadReal(pattern, "TILT");
      diagram.GAIN = ReadReal(pattern, "GAIN");
      diagram.FillVertVals(ReadByName(pattern, "VertVals"));
      diagram.FillHorVals(ReadByName(pattern, "HorVals"));
      diagram.isEmpty = false;
    }
    return antenna;
  } catch (...) {
    // The caller counts the element as dropped; the refused value is named here, while its
    // failure is still at hand.
    NoteRefusedValue(Node);
    return nullptr;
  }
}

void TXMLReader::SavePointAntennaToXML(XmlElement RootNode, const TPointAntenna& Ant) {
  XmlElement node = RootNode.AppendChild("Antenna");
  AddTag(node, "Name", Kill39(Ant.Name));
  AddBool(node, "visible", Ant.Visible);
  AddXYZ(node, "Position", Ant.Position);
  AddXYZ(node, "Direction", Ant.Direction);
  AddReal(node, "EMPower", Ant.EMPower);
  AddReal(node, "Ga", Ant.Ga);
  AddReal(node, "Na", Ant.Na);
  AddReal(node, "Kf", Ant.Kf);
  AddReal(node, "VertAng", Ant.VertAng);
  AddReal(node, "PDU", Ant.PDU);
  AddBool(node, "ShowPDU", Ant.ShowPDU);
  AddBool(node, "ShowDiagramm", Ant.ShowDiagramm);
  const TAntDiagramm& diagram = Ant.AntDiagram;
  if (diagram.isEmpty) return;
  XmlElement pattern = node.AppendChild("Diagramm");
  AddTag(pattern, "NAME", Kill39(diagram.NAME));
  AddTag(pattern, "antFileName", Kill39(diagram.antFileName));
  AddReal(pattern, "FREQUENCY", diagram.FREQUENCY);
  AddReal(pattern, "TILT", diagram.TILT);
  AddReal(pattern, "GAIN", diagram.GAIN);
  AddTag(pattern, "VertVals", diagram.GenVertValString());
  AddTag(pattern, "HorVals", diagram.GenHorValString());
}

std::unique_ptr<TEmiCalcPoint> TXMLReader::LoadEmiCalcPointFromXML(XmlElement Node) {
  if (Node.Name() != "EmiCalcPoint") return nullptr;
  try {
    auto point = std::make_unique<TEmiCalcPoint>();
    point->Visible = ReadBool(Node, "visible");
    point->Name = ReadByName(Node, "Name");
    point->Position = ReadRequiredXYZ(Node, "Position");
    return point;
  } catch (...) {
    // The caller counts the element as dropped; the refused value is named here, while its
    // failure is still at hand.
    NoteRefusedValue(Node);
    return nullptr;
  }
}

void TXMLReader::SaveEmiCalcPointToXML(XmlElement RootNode, const TEmiCalcPoint& cp) {
  XmlElement node = RootNode.AppendChild("EmiCalcPoint");
  AddTag(node, "Name", Kill39(cp.Name));
  AddBool(node, "visible", cp.Visible);
  AddXYZ(node, "Position", cp.Position);
}

void TXMLReader::ReadEmiSection(XmlElement root) {
  const XmlElement section = root.FirstChild("Emi");
  TEmiManager* manager = CurWorld->EMIManager.get();
  if (!section || manager == nullptr) return;
  for (XmlElement item : section.FirstChild("Antenas").Children()) {
    if (auto antenna = LoadPointAntennaFromXML(item)) {
      manager->AddSource(std::move(antenna));
    } else {
      CountDropped(item);
    }
  }
  for (XmlElement item : section.FirstChild("EmiCalcPoints").Children()) {
    if (auto point = LoadEmiCalcPointFromXML(item)) {
      manager->AddCalcPoint(std::move(point));
    } else {
      CountDropped(item);
    }
  }
}

void TXMLReader::WriteEmiSection(XmlElement root) {
  const TEmiManager* manager = CurWorld->EMIManager.get();
  AddSection(root, "Emi", [&](XmlElement section) {
    XmlElement antennas = section.AppendChild("Antenas");
    XmlElement points = section.AppendChild("EmiCalcPoints");
    if (manager == nullptr) return;
    for (const auto& antenna : manager->Sources()) SavePointAntennaToXML(antennas, *antenna);
    for (const auto& point : manager->CalcPoints()) SaveEmiCalcPointToXML(points, *point);
  });
}
