// The sections around the bodies: "BodiesGroups" (the body group tree, stored flat with each group
// naming its parent by position), "PLBodyes" (polyline objects) and "PLGBodyes" (polygon
// objects), both naming the body they belong to by its position in the world's body list.

#include <memory>
#include <string>
#include <utility>

#include "core/ObjectLists.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

using platform::XmlElement;

namespace {

using xmlpositions::PositionOf;

// "ParentBody" of polyline and polygon objects for "no body".
constexpr int kNoParentBody = -1;

}  // namespace

// ---- Body groups -----------------------------------------------------------------------------

bool TXMLReader::LoadBodiesGroupFromXML(XmlElement Node) {
  if (Node.Name() != "BodiesGroup") return false;
  try {
    const int parentID = ReadIntOr(Node, "ParentID", 0);
    const std::string name = ReadByName(Node, "GroupName");
    TWorld& world = *CurWorld;
    TBodiesGroup* group = nullptr;
    if (parentID == -1) {
      group = world.CreateRootBodiesGroup(name);
    } else if (parentID >= 0 && static_cast<std::size_t>(parentID) < world.BodiesGroups.size()) {
      group = world.BodiesGroups[static_cast<std::size_t>(parentID)]->MakeNewSubGroup(name);
    }
    if (group == nullptr) {
      // The groups after it come one position lower than in the file.
      CountDropped(Node);
      return true;
    }
    group->ParentWorld = CurWorld;
    // A group's number is its position in the list, which the reading gives it again; the bodies
    // name their group by it.
    NoteRenumbered(Node, "GroupID", storedBodyGroupIds_, PositionOf(world.BodiesGroups, group), "группы",
                   false);
    group->Visible = ReadBool(Node, "visible");
    group->SortType = ReadInt(Node, "sorttype");
    group->Sorted = ReadBool(Node, "sorted");
    group->GroupFaceColor = ReadInt(Node, "GroupFaceColor");
    group->GroupAlfa = ReadReal(Node, "GroupAlfa");
    group->GroupType = ReadInt(Node, "GroupType");
  } catch (...) {
    CountDropped(Node);
  }
  return true;
}

void TXMLReader::SaveBodiesGroupToXML(XmlElement RootNode, const TBodiesGroup& BG) {
  XmlElement node = RootNode.AppendChild("BodiesGroup");
  AddInt(node, "ParentID", BG.ParentGroup ? PositionOf(CurWorld->BodiesGroups, BG.ParentGroup) : -1);
  AddInt(node, "GroupID", BG.GroupID);
  AddTag(node, "GroupName", BG.GroupName);
  AddBool(node, "visible", BG.Visible);
  AddBool(node, "sorted", BG.Sorted);
  AddInt(node, "sorttype", BG.SortType);
  AddReal(node, "GroupAlfa", BG.GroupAlfa);
  AddInt(node, "GroupFaceColor", BG.GroupFaceColor);
  AddInt(node, "GroupType", BG.GroupType);
}

void TXMLReader::WriteBodiesGroupsSection(XmlElement root) {
  TWorld& world = *CurWorld;
  world.BodiesGroups =
      xmlpositions::ParentsFirst(world.BodiesGroups, [](const TBodiesGroup* group) { return group->ParentGroup; });
  world.ResetBodiesGroupsIDs();
  AddSection(root, "BodiesGroups", [&](XmlElement groups) {
    for (const TBodiesGroup* group : world.BodiesGroups) SaveBodiesGroupToXML(groups, *group);
  });
}

// ---- Polyline objects ------------------------------------------------------------------------

bool TXMLReader::LoadPLBodyFromXML(XmlElement Node) {
  if (Node.Name() != "PLBody") return false;
  try {
    auto line = std::make_unique<TPolyLineBody>();
    line->PLBodyTip = ReadRequiredKind(Node, "tip");
    line->ParentWorld = CurWorld;
    line->Visible = ReadBool(Node, "visible");
    const int parent = ReadIntOr(Node, "ParentBody", 0);
    if (parent != kNoParentBody) {
      // A position beyond the list, or a body that failed to load: the object goes with it.
      TBody* body = BodyAt(parent);
      if (body == nullptr) return false;
      line->ParentBody = body;
      body->LinkedPLBodyes.push_back(line.get());
    } else if (line->PLBodyTip == kPolyLineScreen || line->PLBodyTip == kPolyLineClosedScreen) {
      return false;
    }
    TPolyLineBodyGeometry geometry;
    geometry.FillVerts(ReadByName(Node, "Verts"));
    line->ParentNormals = StrToAXYZ(ReadByName(Node, "ParentNormals"));
    if (!line->RestoreBodyGeometry(geometry)) return false;
    CurWorld->WPolyLineBodyes.push_back(std::move(line));
    return true;
  } catch (...) {
    return false;
  }
}

void TXMLReader::SavePLBodyToXML(XmlElement RootNode, const TPolyLineBody* PLBody) {
  if (PLBody == nullptr) return;
  XmlElement node = RootNode.AppendChild("PLBody");
  AddInt(node, "tip", PLBody->PLBodyTip);
  AddBool(node, "visible", PLBody->Visible);
  AddTag(node, "Verts", PLBody->MakeBodyGeometry().GenVertsString());
  AddTag(node, "ParentNormals", AXYZToStr(PLBody->ParentNormals));
  AddInt(node, "ParentBody", PositionIn(CurWorld->WBodyes, PLBody->ParentBody));
}

// ---- Polygon objects -------------------------------------------------------------------------

bool TXMLReader::LoadPLGBodyFromXML(XmlElement Node) {
  if (Node.Name() != "PLGBody") return false;
  try {
    auto area = std::make_unique<TPolygonBody>();
    area->PLGBodyTip = ReadRequiredKind(Node, "tip");
    area->Name = ReadByName(Node, "Name");
    area->Visible = ReadBool(Node, "visible");
    area->Height = ReadReal(Node, "Height");
    area->ParentWorld = CurWorld;
    const int parent = ReadIntOr(Node, "ParentBody", 0);
    // A position beyond the list leaves the object free; a body that failed takes it along.
    if (parent != kNoParentBody && IsFileBodyPosition(parent)) {
      TBody* body = BodyAt(parent);
      if (body == nullptr) return false;
      area->ParentBody = body;
      body->LinkedPLGBodyes.push_back(area.get());
    }
    TPolygonBodyGeometry geometry;
    geometry.FillVerts(ReadByName(Node, "Verts"));
    geometry.FillEdges(ReadByName(Node, "Edges"));
    geometry.FillFaces(ReadByName(Node, "Faces"));
    TEditOutcome restored = area->RestoreBodyGeometry(geometry);
    if (!restored.done) {
      for (std::string& notice : restored.messages) AddNotice(std::move(notice));
      return false;
    }
    CurWorld->WPolygonBodyes.push_back(std::move(area));
    return true;
  } catch (...) {
    return false;
  }
}

void TXMLReader::SavePLGBodyToXML(XmlElement RootNode, const TPolygonBody* PLGBody) {
  if (PLGBody == nullptr) return;
  const TPolygonBodyGeometry geometry = PLGBody->MakeBodyGeometry();
  XmlElement node = RootNode.AppendChild("PLGBody");
  AddTag(node, "Name", Kill39(PLGBody->Name));
  AddInt(node, "tip", PLGBody->PLGBodyTip);
  AddBool(node, "visible", PLGBody->Visible);
  AddReal(node, "Height", PLGBody->Height);
  AddTag(node, "Verts", geometry.GenVertsString());
  AddTag(node, "Edges", geometry.GenEdgesString());
  AddTag(node, "Faces", geometry.GenFacesString());
  AddInt(node, "ParentBody", PositionIn(CurWorld->WBodyes, PLGBody->ParentBody));
}

// ---- The three body lists --------------------------------------------------------------------

// Each object read or not keeps its file position in the reader's tables, so that the other
// sections find the objects they name by those positions.
void TXMLReader::ReadBodyLists(XmlElement root) {
  TWorld& world = *CurWorld;
  bodyListsRead_ = true;
  const auto readList = [&](std::string_view section, auto load, auto& list, auto& table) {
    for (XmlElement item : root.FirstChild(section).Children()) {
      if ((this->*load)(item)) {
        table.push_back(list.back().get());
      } else {
        table.push_back(nullptr);
        CountDropped(item);
      }
    }
  };
  readList("Bodyes", &TXMLReader::LoadProjectBodyFromXML, world.WBodyes, fileBodies_);
  readList("PLBodyes", &TXMLReader::LoadPLBodyFromXML, world.WPolyLineBodyes, fileLines_);
  readList("PLGBodyes", &TXMLReader::LoadPLGBodyFromXML, world.WPolygonBodyes, fileAreas_);
}

bool TXMLReader::LoadProjectBodyFromXML(XmlElement Node) {
  return LoadBodyFromXML(Node, false);
}

void TXMLReader::WriteBodyLists(XmlElement root) {
  TWorld& world = *CurWorld;
  if (!world.WBodyes.empty())
    AddSection(root, "Bodyes", [&](XmlElement list) {
      for (const auto& body : world.WBodyes) SaveBodyToXML(list, body.get());
    });
  if (!world.WPolyLineBodyes.empty())
    AddSection(root, "PLBodyes", [&](XmlElement list) {
      for (const auto& line : world.WPolyLineBodyes) SavePLBodyToXML(list, line.get());
    });
  if (!world.WPolygonBodyes.empty())
    AddSection(root, "PLGBodyes", [&](XmlElement list) {
      for (const auto& area : world.WPolygonBodyes) SavePLGBodyToXML(list, area.get());
    });
}
