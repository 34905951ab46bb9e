// Calculation points in the project document: one "Microf" per point of the commander's list, the
// point group tree as flat "WBGroup" elements naming their parents by position, and the shorter
// "Mic" of the plan file's layers.
//
// The companion points of composite sources are not written here: their sources make them again.

#include <cmath>
#include <memory>

#include "noise/model/MicrofsGroup.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "core/ObjectLists.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/queries/WorldQueries.h"

using platform::XmlElement;
using xmlpositions::ItemAt;

namespace {

// The type given to the root group on every load; LoadMicrofsGroupFromXML passes over whatever
// GroupType the element stores for it.
constexpr int kRootGroupType = 1;
// The kind of a protected room a plan point falls back to.
constexpr std::size_t kDefaultFlatTipEntry = 8;

// Parses the text of the named child element as an octave list, with kOktavCount as the band
// count, the form in which SaveMicrofObjToXML writes its arrays.
TOktavArray ReadOktav(XmlElement node, std::string_view name) {
  return StrToOktavArray(TXMLReader::ReadByName(node, name), kOktavCount);
}

// The four background band arrays; a period without any level takes the world's background.
void ReadBackgrounds(XmlElement Node, TMicrofObj& mic, const TSoundCalcParams& world) {
  // Both backgrounds start cleared, so nothing set when the point was made mixes with the bands
  // read next.
  mic.TerrFon.Clear();
  mic.FlatFon.Clear();
  mic.TerrFon.Day.Okt = ReadOktav(Node, "DayTerrFon");
  mic.TerrFon.Night.Okt = ReadOktav(Node, "NightTerrFon");
  mic.FlatFon.Day.Okt = ReadOktav(Node, "DayFlatFon");
  mic.FlatFon.Night.Okt = ReadOktav(Node, "NightFlatFon");
  // The file stores only the bands of each background. The overall levels are worked out again
  // here, so this must follow the four reads above.
  mic.TerrFon.CalcLa();
  mic.FlatFon.CalcLa();
  if (mic.TerrFon.Day.CheckIsEmpty()) mic.TerrFon.Assign(world.TerrFon);
  if (mic.FlatFon.Day.CheckIsEmpty()) mic.FlatFon.Assign(world.FlatFon);
}

}  // namespace

// ---- One point -------------------------------------------------------------------------------

bool TXMLReader::LoadMicrofObjFromXML(XmlElement Node, const std::vector<TBody*>& roomBodies) {
  // False tells ReadMicrofsSection to count the element as dropped. That caller passes in nothing
  // but "Microf" elements, so there it means a missing commander or a value that was refused.
  if (Node.Name() != "Microf" || !CurWorld->SoundCommander) return false;
  TSoundCommander& commander = *CurWorld->SoundCommander;
  // The point is owned here until AddMicrofToList takes it. Rooms and bodies list it by plain
  // pointer before that, which is why the handler below has lists to tidy.
  auto mic = std::make_unique<TMicrofObj>(CurWorld);
  try {
    // The plain values come first because the later steps build on them: PlaceMicrof, for one,
    // works with Sbar.
    ReadMicrofValues(Node, *mic);
    ReadBackgrounds(Node, *mic, commander.SoundParams);
    mic->NoDefaultFon = ReadBool(Node, "NoDefaultFon");
    mic->NoPrintLtreb = ReadBool(Node, "NoPrintLtreb");
    mic->UseMinus5 = ReadBool(Node, "UseMinus5");
    mic->UsePlus10 = ReadBool(Node, "UsePlus10");
    mic->ShortRoads = ReadBool(Node, "ShortRoads");
    mic->ShortReflections = ReadBool(Node, "ShortReflections");
    mic->ShortDifractions = ReadBool(Node, "ShortDifractions");
    mic->PrintMaxCalc = ReadBool(Node, "PrintMaxCalc");
    mic->UseCascadeRooms = ReadBool(Node, "UseCascadeRooms");
    mic->NoPrintZeroComplexSounds = ReadBool(Node, "NoPrintZeroComplexSounds");
    mic->GroupID = ReadInt(Node, "GroupID");
    mic->IndexInGroup = ReadIntOr(Node, "IndexInGroup", -1);
    // From here a room's list may already hold a pointer to this point, although the commander
    // does not own it yet.
    ReadMicrofParents(Node, *mic);
    mic->KeepParentBody = ReadBool(Node, "KeepParentBody");
    mic->ParentNormal = ReadRequiredXYZ(Node, "ParentNormal");
    mic->ParentDeltaShift = ReadRealIn(Node, "ParentDeltaShift", TValueRange::Offset());
    // A window never sized keeps 0: its area gives its size when the point is placed.
    mic->GapWidth = ReadRealIn(Node, "GapWidth", TValueRange::Length(), 0.0);
    mic->GapHeight = ReadRealIn(Node, "GapHeight", TValueRange::Length(), 0.0);
    // Runs after the parents, KeepParentBody, the normal, the shift and the window sizes are set,
    // since it chooses the placement and completes the window from them.
    PlaceMicrof(*mic, roomBodies);
    // A group the file does not hold (its groups lost or never written) files the point into the
    // root group, which a save then stores: the person is told.
    const bool grouped = ItemAt(commander.MicrofGroups, mic->GroupID) != nullptr;
    // Ownership passes to the commander and mic is empty afterwards. The group lookup is therefore
    // done before this line, and the lines below go through the returned pointer.
    TMicrofObj* added = commander.AddMicrofToList(std::move(mic));
    // Points are numbered in reading order (a number left free by a point deleted is given again):
    // only a number two points hold is told.
    NoteRenumbered(Node, "Index", storedPointIndexes_, added->Index, "точки", true);
    // Told only when there is a root group to name. With three groups in the list, a stored
    // GroupID of 5 finds none, and the notice names the front group as the one the point went to.
    if (!grouped && !commander.MicrofGroups.empty())
      NoteReplaced(StoredValue(Node, "GroupID", "нет такой группы расчётных точек"),
                   "точка отнесена к группе \"" + commander.MicrofGroups.front()->GroupName + "\"");
    return true;
  } catch (...) {
    // The refused value is noted first; the false returned below then makes the caller count the
    // whole point as dropped.
    NoteRefusedValue(Node);
    // No list may keep the point that is freed here.
    if (mic->ParentRoom != nullptr) ListRemoveAll(mic->ParentRoom->Microfs, mic.get());
    // The body's list gets the point from PlaceMicrof when it is a kept facade point. The entry
    // has to go before mic is destroyed, or the body would keep a pointer to freed memory.
    if (mic->ParentBody != nullptr) ListRemoveAll(mic->ParentBody->LinkedMicrofs, mic.get());
    return false;
  }
}

// Reads the values that need no other object of the world. The element names must stay the same as
// those in SaveMicrofObjToXML, because a name changed on one side alone loses the value on the
// next load.
void TXMLReader::ReadMicrofValues(XmlElement Node, TMicrofObj& mic) {
  mic.Name = ReadByName(Node, "Name");
  mic.Comment = ReadByName(Node, "Comment");
  // This is the stored number only. The one the point ends up with is taken from the added point,
  // and NoteRenumbered compares the two.
  mic.Index = ReadInt(Node, "Index");
  mic.Coord = ReadRequiredXYZ(Node, "Coord");
  mic.Visible = ReadBool(Node, "Visible");
  mic.Tip = ReadInt(Node, "Tip");
  mic.FlatTip = ReadInt(Node, "FlatTip");
  mic.Description = ReadByName(Node, "Description");
  mic.TimeTip = ReadInt(Node, "TimeTip");
  mic.useBarier = ReadBool(Node, "useBarier");
  mic.BarierName = ReadByName(Node, "BarierName");
  mic.Barier.RestoreFromStr(ReadByName(Node, "Barier"), kOktavCount);
  // A value of 0 or less is not final: for a point kept on its facade, PlaceMicrof replaces it
  // with the window's width times its height.
  mic.Sbar = ReadReal(Node, "Sbar");
  mic.Spom = ReadReal(Node, "Spom");
  mic.Bpom = ReadReal(Node, "Bpom");
  mic.Kdif = ReadReal(Node, "Kdif");
  mic.Vpom = ReadReal(Node, "Vpom");
  // Read against the fraction range, unlike the room values above, which are taken without a
  // range.
  mic.TerrainG = ReadRealIn(Node, "TerrainG", TValueRange::Fraction());
  mic.BarrierCalcMethod = ReadInt(Node, "BarrierCalcMethod");
  mic.OktBpom = ReadOktav(Node, "OktBpom");
  mic.OktAlfaMean = ReadOktav(Node, "OktAlfaMean");
}

// Body 0 is never a point's parent. A stored room lists the point at once; SetRoom may replace it.
void TXMLReader::ReadMicrofParents(XmlElement Node, TMicrofObj& mic) {
  // Parents are stored as positions, each counted within the one before. ParentBody 3, ParentFloor
  // 1, ParentRoom -1 gives the floor at position 1 of body 3 and no room; ParentBody -1 leaves all
  // three empty.
  const int body = ReadInt(Node, "ParentBody");
  mic.ParentBody = body > 0 ? BodyAt(body) : nullptr;
  mic.ParentFloor = nullptr;
  const int floor = ReadInt(Node, "ParentFloor");
  // A floor position means nothing without its body, so a missing body leaves the floor empty, and
  // through it the room as well.
  if (floor != -1 && mic.ParentBody != nullptr) mic.ParentFloor = ItemAt(mic.ParentBody->Floors, floor);
  mic.ParentRoom = nullptr;
  const int room = ReadInt(Node, "ParentRoom");
  if (room != -1 && mic.ParentFloor != nullptr) mic.ParentRoom = ItemAt(mic.ParentFloor->Rooms, room);
  if (mic.ParentRoom != nullptr) ListAddUnique(mic.ParentRoom->Microfs, &mic);
}

// A facade point goes back in front of its facade and completes its window; any other point
// takes the room that holds it.
void TXMLReader::PlaceMicrof(TMicrofObj& mic, const std::vector<TBody*>& roomBodies) {
  // Having a parent body is not enough: without KeepParentBody the point is treated as free and
  // its room is looked for among the bodies given.
  if (mic.ParentBody == nullptr || !mic.KeepParentBody) {
    mic.SetRoom(true, &roomBodies);
    return;
  }
  // The body keeps a plain pointer, added once even if the point is listed already. If a later
  // step fails, LoadMicrofObjFromXML takes it out again.
  ListAddUnique(mic.ParentBody->LinkedMicrofs, &mic);
  mic.OnChangeParentDeltaShift();
  // An area without a complete window becomes a square one. Sbar 4 with width 0 gives 2 by 2, and
  // a stored width of 3 with height 0 is replaced by 2 by 2 too.
  if (mic.Sbar > 0 && (mic.GapWidth <= 0 || mic.GapHeight <= 0)) {
    mic.GapWidth = std::sqrt(mic.Sbar);
    mic.GapHeight = mic.GapWidth;
  } else if (mic.Sbar <= 0) {
    // The other way round, a window of 1.5 by 1.2 without an area gives Sbar 1.8, and a window
    // never sized gives 0. When all three values are positive they stay as stored.
    mic.Sbar = mic.GapWidth * mic.GapHeight;
  }
}

// Writes one point as the loader above reads it. Objects the point refers to are written as
// positions in their lists, so those lists must be saved in the same order as they are held.
void TXMLReader::SaveMicrofObjToXML(XmlElement RootNode, const TMicrofObj& Mic) {
  XmlElement node = RootNode.AppendChild("Microf");
  AddTag(node, "Name", Mic.Name);
  AddTag(node, "Comment", Kill39(Mic.Comment));
  AddInt(node, "Index", Mic.Index);
  AddXYZ(node, "Coord", Mic.Coord);
  AddBool(node, "Visible", Mic.Visible);
  AddInt(node, "Tip", Mic.Tip);
  AddInt(node, "FlatTip", Mic.FlatTip);
  AddTag(node, "Description", Mic.Description);
  AddInt(node, "TimeTip", Mic.TimeTip);
  AddBool(node, "useBarier", Mic.useBarier);
  AddTag(node, "BarierName", Mic.BarierName);
  AddTag(node, "Barier", Mic.Barier.ToStr());
  AddReal(node, "Sbar", Mic.Sbar);
  AddReal(node, "Spom", Mic.Spom);
  AddReal(node, "Bpom", Mic.Bpom);
  AddReal(node, "Kdif", Mic.Kdif);
  AddReal(node, "Vpom", Mic.Vpom);
  AddReal(node, "TerrainG", Mic.TerrainG);
  AddInt(node, "BarrierCalcMethod", Mic.BarrierCalcMethod);
  AddTag(node, "OktBpom", OktavArrayToStr(Mic.OktBpom));
  AddTag(node, "OktAlfaMean", OktavArrayToStr(Mic.OktAlfaMean));
  // Only the bands of the backgrounds are written; ReadBackgrounds works out their overall levels
  // again.
  AddTag(node, "DayTerrFon", OktavArrayToStr(Mic.TerrFon.Day.Okt));
  AddTag(node, "NightTerrFon", OktavArrayToStr(Mic.TerrFon.Night.Okt));
  AddTag(node, "DayFlatFon", OktavArrayToStr(Mic.FlatFon.Day.Okt));
  AddTag(node, "NightFlatFon", OktavArrayToStr(Mic.FlatFon.Night.Okt));
  AddBool(node, "NoDefaultFon", Mic.NoDefaultFon);
  AddBool(node, "NoPrintLtreb", Mic.NoPrintLtreb);
  AddBool(node, "UseMinus5", Mic.UseMinus5);
  AddBool(node, "UsePlus10", Mic.UsePlus10);
  AddBool(node, "ShortRoads", Mic.ShortRoads);
  AddBool(node, "ShortReflections", Mic.ShortReflections);
  AddBool(node, "ShortDifractions", Mic.ShortDifractions);
  AddBool(node, "PrintMaxCalc", Mic.PrintMaxCalc);
  AddBool(node, "UseCascadeRooms", Mic.UseCascadeRooms);
  AddBool(node, "NoPrintZeroComplexSounds", Mic.NoPrintZeroComplexSounds);
  // The loader takes this number as a position in the commander's group list, so it must match the
  // order in which the groups are written.
  AddInt(node, "GroupID", Mic.GroupID);
  AddInt(node, "IndexInGroup", Mic.IndexInGroup);
  // PositionIn gives -1 for an object that is not in the list. Each inner position is worked out
  // only when the outer one was found, which also keeps a null body or floor from being followed.
  const int body = PositionIn(CurWorld->WBodyes, Mic.ParentBody);
  const int floor = body >= 0 ? PositionIn(Mic.ParentBody->Floors, Mic.ParentFloor) : -1;
  const int room = floor >= 0 ? PositionIn(Mic.ParentFloor->Rooms, Mic.ParentRoom) : -1;
  AddInt(node, "ParentBody", body);
  AddInt(node, "ParentFloor", floor);
  AddInt(node, "ParentRoom", room);
  AddBool(node, "KeepParentBody", Mic.KeepParentBody);
  AddXYZ(node, "ParentNormal", Mic.ParentNormal);
  AddReal(node, "ParentDeltaShift", Mic.ParentDeltaShift);
  AddReal(node, "GapWidth", Mic.GapWidth);
  AddReal(node, "GapHeight", Mic.GapHeight);
}

// ---- Point groups ----------------------------------------------------------------------------

bool TXMLReader::LoadMicrofsGroupFromXML(XmlElement Node) {
  // False means only that the element is not a group. A group that cannot be used is counted as
  // dropped and still answers true.
  if (Node.Name() != "WBGroup") return false;
  TSoundCommander& commander = *CurWorld->SoundCommander;
  try {
    // The stored number serves only to recognise the root; any other group is numbered by the
    // place it takes in the commander's list.
    const int groupID = ReadInt(Node, "GroupID");
    const int parentID = ReadInt(Node, "ParentID");
    TBody* body = nullptr;
    TWall* wall = nullptr;
    const int bodyIndex = ReadInt(Node, "ParentBody");
    if (bodyIndex > 0) body = BodyAt(bodyIndex);
    const std::string wallText = ReadByName(Node, "ParentWall");
    // Empty text and "-1" both mean no wall. A wall position counts within its body, so without a
    // body it is not looked up at all.
    if (body != nullptr && !wallText.empty() && wallText != "-1")
      wall = ItemAt(body->Walls, ReadInt(Node, "ParentWall"));

    TMicrofsGroup* group = nullptr;
    // The commander's front group already stands for the root. The stored root is read into it, so
    // no second root is made.
    if (parentID == -1 && groupID == 0 && !commander.MicrofGroups.empty()) {
      // The root group is always shown and of its own type.
      for (std::string_view fixed : {"visible", "GroupType"}) PassOver(Node, fixed);
      group = commander.MicrofGroups.front();
      group->Visible = true;
      group->GroupType = kRootGroupType;
    } else if (TMicrofsGroup* parent = ItemAt(commander.MicrofGroups, parentID)) {
      // The parent is looked for among the groups read so far, so it must come earlier in the
      // file. A group naming parent 5 while only three are in the list is dropped.
      group = parent->AddChildGroup<TMicrofsGroup>(&commander);
      commander.MicrofGroups.push_back(group);
      // The number equals the position: with three groups in the list the new one becomes the
      // fourth and gets 3. Later lookups by ParentID and by a point's GroupID rely on this.
      group->GroupID = static_cast<int>(commander.MicrofGroups.size()) - 1;
      group->Visible = ReadBool(Node, "visible");
      group->GroupType = ReadInt(Node, "GroupType");
    }
    // Neither the root nor a group with a known parent: the element is counted, and reading goes
    // on with the next.
    if (group == nullptr) {
      CountDropped(Node);
      return true;
    }
    // These values are stored alike for the root and for the groups below it, so both branches
    // share the lines from here on.
    group->GroupName = ReadByName(Node, "GroupName");
    group->Sorted = ReadBool(Node, "sorted");
    group->SortType = ReadInt(Node, "sorttype");
    group->ParentBody = body;
    group->ParentWall = wall;
  } catch (...) {
    CountDropped(Node);
  }
  return true;
}

void TXMLReader::SaveWorldBasisGroupToXML(XmlElement RootNode, const TWorldBasisGroup& WG) {
  XmlElement node = RootNode.AppendChild("WBGroup");
  // The link to the parent is its number, with -1 for a group without one, which is how the loader
  // recognises the root.
  AddInt(node, "ParentID", WG.ParentGroup ? WG.ParentGroup->GroupID : -1);
  AddInt(node, "GroupID", WG.GroupID);
  AddTag(node, "GroupName", WG.GroupName);
  AddBool(node, "visible", WG.Visible);
  AddBool(node, "sorted", WG.Sorted);
  AddInt(node, "sorttype", WG.SortType);
  AddInt(node, "GroupType", WG.GroupType);
  // The parameter is the general group type. Only a point group has a parent body and wall, so any
  // other kind is written without these two elements.
  if (const auto* points = dynamic_cast<const TMicrofsGroup*>(&WG)) {
    const int body = PositionIn(CurWorld->WBodyes, points->ParentBody);
    AddInt(node, "ParentBody", body);
    // The -1 for a missing body also keeps its walls from being reached through a null pointer.
    AddInt(node, "ParentWall", body >= 0 ? PositionIn(points->ParentBody->Walls, points->ParentWall) : -1);
  }
}

// ---- Plan file points ------------------------------------------------------------------------

bool TXMLReader::LoadMicrofsFromXML(XmlElement Node) {
  // Without a commander there is nowhere to put points. The answer is still true, so
  // LoadLayerFromXML goes on to the layer's shields.
  if (!CurWorld->SoundCommander) return true;
  TSoundCommander& commander = *CurWorld->SoundCommander;
  for (XmlElement item : Node.Children()) {
    if (item.Name() != "Mic") continue;
    try {
      // Made inside the try block: if a value fails, the point is freed, its element counted, and
      // the next one read.
      auto mic = std::make_unique<TMicrofObj>(CurWorld);
      mic->Name = ReadByName(item, "Name");
      mic->Tip = ReadInt(item, "Tip");
      mic->FlatTip = ReadInt(item, "FlatTip");
      const std::vector<TNMicrofTips>& kinds = commander.MicrofTips;
      // With an empty list the limits stay as the point was made with them; it would also make
      // kinds.size() - 1 below wrap round to a huge number.
      if (!kinds.empty()) {
        const auto kindAt = [&](int tip, std::size_t fallback) -> const TNMicrofTips& {
          // Kinds are numbered from 1 in the file and from 0 in the list: Tip 1 is entry 0, and in
          // a list of 12 kinds Tip 12 is entry 11, while 0 and 13 take the fallback.
          if (tip >= 1 && static_cast<std::size_t>(tip) <= kinds.size()) return kinds[static_cast<std::size_t>(tip - 1)];
          // With fewer kinds than the fallback, the last one.
          return kinds[std::min(fallback, kinds.size() - 1)];
        };
        mic->PDUTerr = kindAt(mic->Tip, 0);
        // The fallback is entry 8, the ninth kind; a list of five kinds gives entry 4 instead.
        mic->PDUFlat = kindAt(mic->FlatTip, kDefaultFlatTipEntry);
      }
      mic->Coord = ReadXYZ(item, "Coord");
      mic->Description = ReadByName(item, "Description");
      mic->TimeTip = ReadInt(item, "TimeTip");
      mic->useBarier = ReadBool(item, "useBarier");
      mic->BarierName = ReadByName(item, "BarierName");
      mic->Barier = KdLToSoundVals(StrToKdL(ReadByName(item, "Barier")), mic->Barier);
      mic->Sbar = ReadReal(item, "Sbar");
      mic->Spom = ReadReal(item, "Spom");
      mic->Bpom = ReadReal(item, "Bpom");
      mic->Kdif = ReadReal(item, "Kdif");
      mic->Vpom = ReadReal(item, "Vpom");
      // The plan calls this value "SurfaceG", the project file "TerrainG"; both fill the same
      // field with the same range.
      mic->TerrainG = ReadRealIn(item, "SurfaceG", TValueRange::Fraction());
      mic->Visible = true;
      // The plan's points all go into the group at position 0, the root.
      mic->GroupID = 0;
      commander.AddMicrofToList(std::move(mic));
    } catch (...) {
      CountDropped(item);
    }
  }
  return true;
}

// ---- The sections ----------------------------------------------------------------------------

void TXMLReader::ReadMicrofsGroupsSection(XmlElement root) {
  // Groups are read in file order, which lets a child find its parent. This section has to be read
  // before the points, which look up their groups by number.
  for (XmlElement group : root.FirstChild("MicrofsGroups").Children()) LoadMicrofsGroupFromXML(group);
}

void TXMLReader::ReadMicrofsSection(XmlElement root) {
  // Placing a point leaves the bodies as they are: the ones that may hold its room are found once,
  // not among every house for every point.
  const std::vector<TBody*> roomBodies = TWorldQueries(*CurWorld).BodiesWithRooms();
  // Children of other names are passed over without being counted. Bodies, floors and rooms must
  // be in the world by now, because the points find their parents by position.
  for (XmlElement point : root.FirstChild("Microfs").Children())
    if (point.Name() == "Microf" && !LoadMicrofObjFromXML(point, roomBodies)) CountDropped(point);
}

// Before the commander renumbers its groups: every point group after its parent.
void TXMLReader::OrderMicrofsGroups() {
  // A child standing before its parent would be dropped on the next load, since the loader
  // searches only the groups already read. Only the order changes here, not the numbers.
  auto& groups = CurWorld->SoundCommander->MicrofGroups;
  groups = xmlpositions::ParentsFirst(groups, [](const TMicrofsGroup* group) { return group->ParentGroup; });
}

void TXMLReader::WriteMicrofsGroupsSection(XmlElement root) {
  AddSection(root, "MicrofsGroups", [&](XmlElement groups) {
    // Written in list order, so the list must already have its parents first and its numbers equal
    // to the positions.
    for (const TMicrofsGroup* group : CurWorld->SoundCommander->MicrofGroups) SaveWorldBasisGroupToXML(groups, *group);
  });
}

void TXMLReader::WriteMicrofsSection(XmlElement root) {
  const auto& points = CurWorld->SoundCommander->Microfs;
  // A project without points gets no "Microfs" section at all.
  if (points.empty()) return;
  AddSection(root, "Microfs", [&](XmlElement list) {
    for (const auto& mic : points) SaveMicrofObjToXML(list, *mic);
  });
}
