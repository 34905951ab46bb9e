// The noise calculation as a whole in the project document: the calculation parameters
// ("SoundParams", also stored in calculated-field files), the world's cited data sources
// ("Sources") and the tree of source groups ("SoundsGroups").
//
// Data-source references everywhere in a project are positions in the data-source list as it was
// written. The list is partly made of the reference database's sources, so a newer database
// may hold them at other positions: every position read goes through the map built here from the
// names the file lists.

#include <algorithm>

#include "core/NumberText.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "project/XMLData.h"
#include "world/Architect.h"

using platform::XmlElement;

namespace {

// An octave array is stored as its nine bands.
constexpr int kStoredBandCount = kOktavCount;

// The defaults of the parameters older files may lack.
constexpr bool kDefaultUse2025 = true;
constexpr bool kDefaultUseGOST56234 = false;
constexpr bool kDefaultUseStrictGOST56234 = true;
constexpr bool kDefaultUseReliefReflection = true;
constexpr int kDefaultRoadPointsCutType = 1;
constexpr double kDefaultRegularRoadPointsLength = 10;
// -1 switches a limit off.
constexpr double kLimitOff = -1;
constexpr bool kDefaultUseZeroSounds = true;
constexpr bool kDefaultUseTimeTipKill = false;
constexpr bool kDefaultDoGrowMax = false;

// The position of a source group in the commander's list; -1 for none.
int GroupPosition(const TSoundCommander& commander, const TSoundsGroup* group) {
  const auto& groups = commander.SoundsGroups;
  const auto found = std::find(groups.begin(), groups.end(), group);
  return found == groups.end() ? -1 : static_cast<int>(found - groups.begin());
}

std::string_view TextOf(XmlElement node, std::string_view name) {
  return node.FirstChild(name).Text();
}

bool Has(XmlElement node, std::string_view name) {
  return !node.FirstChild(name).IsNull();
}

double RealOr(XmlElement node, std::string_view name, double fallback) {
  return TXMLReader::ReadRealOr(node, name, fallback);
}

// A limit that -1 switches off: off when its element is missing, else the stored value within the
// range the calculation parameters sheet takes for it, -1 included.
double LimitIn(XmlElement node, std::string_view name, const TValueRange& range) {
  return TrimNumberBlanks(TextOf(node, name)).empty() ? kLimitOff : TXMLReader::ReadRealIn(node, name, range, kLimitOff);
}

bool BoolOr(XmlElement node, std::string_view name, bool fallback) {
  const std::string_view text = TextOf(node, name);
  return text.empty() ? fallback : SafeStrToBool(text);
}

int IntOr(XmlElement node, std::string_view name, int fallback) {
  return TXMLReader::ReadIntOr(node, name, fallback);
}

void ReadBands(XmlElement node, std::string_view name, TSoundVals& vals) {
  vals.Okt = StrToOktavArray(std::string(TextOf(node, name)), kStoredBandCount);
}

}  // namespace

// ---- Calculation parameters ----------------------------------------------------------------------

void TXMLReader::LoadSoundParams(XmlElement Node, TSoundCalcParams& Params) {
  try {
    Params.SoundVelocity = ReadReal(Node, "SoundVelocity");
    Params.Temperature = ReadReal(Node, "Temperature");
    Params.Humidity = ReadReal(Node, "Humidity");
    Params.Pressure = ReadReal(Node, "Pressure");
    Params.C2 = ReadReal(Node, "C2");
    Params.TerrainG = ReadReal(Node, "TerrainG");
    Params.UseReliefG = ReadBool(Node, "UseReliefG");
    Params.ManualCreateComplexSounds = ReadBool(Node, "ManualCreateComplexSounds");
    // Horizontal diffraction is always cut by its ratio, whatever older files hold.
    PassOver(Node, "UseHorDiffCut");
    Params.UseHorDiffCut = true;
    Params.UseNoShields = ReadBool(Node, "UseNoShields");
    Params.UseReflection = ReadBool(Node, "UseReflection");
    Params.UseDiffractionOnReflections = ReadBool(Node, "UseDiffractionOnReflections");
    Params.UseFon = ReadBool(Node, "UseFon");
    Params.Fon = ReadReal(Node, "Fon");
    Params.ReflectionDepth = static_cast<std::uint8_t>(std::clamp(ReadInt(Node, "ReflectionDepth"), 0, 255));
    Params.ReflectionRadius = ReadReal(Node, "ReflectionRadius");
    Params.NoReflectionRadius = ReadReal(Node, "NoReflectionRadius");
    Params.NoShieldsRadius = ReadReal(Node, "NoShieldsRadius");
    Params.RoomsCalcType = ReadInt(Node, "RoomsCalcType");

    Params.TerrFon.Clear();
    Params.FlatFon.Clear();
    ReadBands(Node, "DayTerrFon", Params.TerrFon.Day);
    ReadBands(Node, "NightTerrFon", Params.TerrFon.Night);
    ReadBands(Node, "DayFlatFon", Params.FlatFon.Day);
    ReadBands(Node, "NightFlatFon", Params.FlatFon.Night);
    Params.HorDiffCutVal = ReadReal(Node, "HorDiffCutVal");
    Params.TerrFon.CalcLa();
    Params.FlatFon.CalcLa();

    Params.Use2025 = BoolOr(Node, "Use2025", kDefaultUse2025);
    // Older files name the GOST 56234 switch "UseAbarPlusAground".
    Params.UseGOST56234 = BoolOr(Node, "UseGOST56234", BoolOr(Node, "UseAbarPlusAground", kDefaultUseGOST56234));
    Params.UseStrictGOST56234 = BoolOr(Node, "UseStrictGOST56234", kDefaultUseStrictGOST56234);
    Params.UseReliefReflection = BoolOr(Node, "UseReliefReflection", kDefaultUseReliefReflection);
    Params.RoadPointsCutType = IntOr(Node, "RoadPointsCutType", kDefaultRoadPointsCutType);
    Params.RegularRoadPointsLength = RealOr(Node, "RegularRoadPointsLength", kDefaultRegularRoadPointsLength);
    // The sheet's row of the radius takes what its caption names, a distance from 0 up.
    Params.DistanceUpLimit = LimitIn(Node, "DistanceUpLimit", TValueRange::Offset());
    Params.LmaxDiff = LimitIn(Node, "LmaxDiff", TValueRange::LevelCut());
    // The same cut for reports, and the least sound power of a source taken, have no row: the
    // ranges of their quantities.
    Params.LmaxDiffForRep = LimitIn(Node, "LmaxDiffForRep", TValueRange::LevelCut());
    Params.LwMinimum = LimitIn(Node, "LwMinimum", TValueRange::Level());
    Params.UseTimeTipKill = BoolOr(Node, "UseTimeTipKill", kDefaultUseTimeTipKill);
    Params.UseZeroSounds = BoolOr(Node, "UseZeroSounds", kDefaultUseZeroSounds);
    Params.DoGrowMax = BoolOr(Node, "DoGrowMax", kDefaultDoGrowMax);

    // Stored since these parameters are saved; older files leave the record's values.
    if (Has(Node, "RoomPressureDelta")) Params.RoomPressureDelta = ReadReal(Node, "RoomPressureDelta");
    if (Has(Node, "DoSimpleCalc")) Params.DoSimpleCalc = ReadBool(Node, "DoSimpleCalc");
    if (Has(Node, "SimpleType")) Params.SimpleType = ReadInt(Node, "SimpleType");
    if (Has(Node, "UseOptimization")) Params.UseOptimization = ReadBool(Node, "UseOptimization");
  } catch (...) {
    CountDropped(Node);
  }
}

void TXMLReader::SaveSoundParams(XmlElement RootNode, const TSoundCalcParams& Params) {
  AddReal(RootNode, "SoundVelocity", Params.SoundVelocity);
  AddReal(RootNode, "Temperature", Params.Temperature);
  AddReal(RootNode, "Humidity", Params.Humidity);
  AddReal(RootNode, "Pressure", Params.Pressure);
  AddReal(RootNode, "C2", Params.C2);
  AddReal(RootNode, "TerrainG", Params.TerrainG);
  AddBool(RootNode, "UseReliefG", Params.UseReliefG);
  AddBool(RootNode, "ManualCreateComplexSounds", Params.ManualCreateComplexSounds);
  AddBool(RootNode, "UseHorDiffCut", Params.UseHorDiffCut);
  AddBool(RootNode, "UseNoShields", Params.UseNoShields);
  AddBool(RootNode, "UseReflection", Params.UseReflection);
  AddBool(RootNode, "UseReliefReflection", Params.UseReliefReflection);
  AddBool(RootNode, "UseDiffractionOnReflections", Params.UseDiffractionOnReflections);
  AddBool(RootNode, "UseFon", Params.UseFon);
  AddReal(RootNode, "Fon", Params.Fon);
  AddInt(RootNode, "ReflectionDepth", Params.ReflectionDepth);
  AddReal(RootNode, "ReflectionRadius", Params.ReflectionRadius);
  AddReal(RootNode, "NoReflectionRadius", Params.NoReflectionRadius);
  AddReal(RootNode, "NoShieldsRadius", Params.NoShieldsRadius);
  AddInt(RootNode, "RoomsCalcType", Params.RoomsCalcType);
  AddTag(RootNode, "DayTerrFon", OktavArrayToStr(Params.TerrFon.Day.Okt));
  AddTag(RootNode, "NightTerrFon", OktavArrayToStr(Params.TerrFon.Night.Okt));
  AddTag(RootNode, "DayFlatFon", OktavArrayToStr(Params.FlatFon.Day.Okt));
  AddTag(RootNode, "NightFlatFon", OktavArrayToStr(Params.FlatFon.Night.Okt));
  AddReal(RootNode, "HorDiffCutVal", Params.HorDiffCutVal);
  AddBool(RootNode, "Use2025", Params.Use2025);
  AddBool(RootNode, "UseGOST56234", Params.UseGOST56234);
  AddBool(RootNode, "UseStrictGOST56234", Params.UseStrictGOST56234);
  AddInt(RootNode, "RoadPointsCutType", Params.RoadPointsCutType);
  AddReal(RootNode, "RegularRoadPointsLength", Params.RegularRoadPointsLength);
  AddReal(RootNode, "DistanceUpLimit", Params.DistanceUpLimit);
  AddReal(RootNode, "LmaxDiff", Params.LmaxDiff);
  AddBool(RootNode, "UseZeroSounds", Params.UseZeroSounds);
  AddBool(RootNode, "UseTimeTipKill", Params.UseTimeTipKill);
  AddBool(RootNode, "DoGrowMax", Params.DoGrowMax);
  AddReal(RootNode, "LmaxDiffForRep", Params.LmaxDiffForRep);
  AddReal(RootNode, "LwMinimum", Params.LwMinimum);
  AddReal(RootNode, "RoomPressureDelta", Params.RoomPressureDelta);
  AddBool(RootNode, "DoSimpleCalc", Params.DoSimpleCalc);
  AddInt(RootNode, "SimpleType", Params.SimpleType);
  AddBool(RootNode, "UseOptimization", Params.UseOptimization);
}

// ---- Data sources --------------------------------------------------------------------------------

void TXMLReader::ReadSourcesSection(XmlElement root) {
  const XmlElement sources = root.FirstChild("Sources");
  TSourceList& list = CurWorld->SoundCommander->SourcesList;
  // A list made without the reference database holds none of its sources: the file's database
  // sources are then kept as they were read, so that the references to them keep their places
  // and a save writes them back unchanged. With the database they are its own and listed.
  bool databaseListed = false;
  for (int i = 0; i < list.Count() && !databaseListed; ++i) databaseListed = list.Item(i)->isDefault;
  if (!sources) {
    // The reference database's sources stand in the list, which a save then writes.
    if (databaseListed)
      NoteReplaced(MissingElement(root, "Sources"),
                   "взяты источники данных справочника (" + std::to_string(list.Count()) + ")");
    return;
  }
  list.SetDefaultSourceName(ReadByName(sources, "DefaultSourceName"));
  // A file that names its default source with the empty text holds that source's own row first,
  // without a name, as the writer writes it: the row is the default source's, not a loss.
  const bool unnamedDefault = sources.FirstChild("DefaultSourceName") && list.DefaultSourceName().empty();
  std::vector<std::string> fileNames;
  for (XmlElement child : sources.Children()) {
    if (unnamedDefault && fileNames.empty() && IsRowWithoutName(child) && list.Item(0) != nullptr) {
      ReadGuardedSourceRow(child, *list.Item(0));
    } else if (!databaseListed && child.Name() == "Source" && ReadBool(child, "isDefault")) {
      AppendSource(child, true);
    } else {
      LoadSourceObjFromXML(child);
    }
    if (child.Name() == "Source") fileNames.push_back(ReadByName(child, "Name"));
  }
  // Position 0 is the default source, whatever its name.
  sourceIndexMap_.assign(fileNames.size(), 0);
  for (std::size_t position = 1; position < fileNames.size(); ++position) {
    for (int current = 0; current < list.Count(); ++current) {
      if (list.Item(current)->SourceName == fileNames[position]) {
        sourceIndexMap_[position] = current;
        break;
      }
    }
  }
  hasSourceIndexMap_ = true;
}

// The reference database's own sources are listed by every new world already.
bool TXMLReader::LoadSourceObjFromXML(XmlElement Node) {
  if (Node.Name() != "Source") return false;
  if (ReadBool(Node, "isDefault")) {
    // The database's own row, which the list holds already.
    PassOverWhole(Node);
    return false;
  }
  AppendSource(Node, false);
  return false;
}

void TXMLReader::AppendSource(XmlElement Node, bool databaseSource) {
  try {
    const std::string name = ReadByName(Node, "Name");
    // An empty name would stand for the default source itself.
    TSourceObj* source = name.empty() ? nullptr : CurWorld->SoundCommander->SourcesList.AddSource(name, 0);
    if (!source) {
      CountDropped(Node);
      return;
    }
    ReadSourceRow(Node, *source);
    source->isDefault = databaseSource;
  } catch (...) {
    CountDropped(Node);
  }
}

bool TXMLReader::IsRowWithoutName(XmlElement Node) {
  return Node.Name() == "Source" && !ReadBool(Node, "isDefault") && ReadByName(Node, "Name").empty();
}

void TXMLReader::ReadSourceRow(XmlElement Node, TSourceObj& source) {
  source.isDefault = false;
  source.ShortName = ReadByName(Node, "ShortName");
  source.WebLink = ReadByName(Node, "WebLink");
  source.LinksCount = ReadIntIn(Node, "LinksCount", TValueRange::Count());
  source.MakeSubSourcesFromString(ReadByName(Node, "SubSources"));
}

void TXMLReader::ReadGuardedSourceRow(XmlElement Node, TSourceObj& source) {
  try {
    ReadSourceRow(Node, source);
  } catch (...) {
    CountDropped(Node);
  }
}

void TXMLReader::SaveSourceObjToXML(XmlElement RootNode, const TSourceObj& Source) {
  XmlElement e = RootNode.AppendChild("Source");
  AddTag(e, "Name", Source.SourceName);
  AddBool(e, "isDefault", Source.isDefault);
  AddTag(e, "ShortName", Source.ShortName);
  AddTag(e, "WebLink", Source.WebLink);
  AddInt(e, "LinksCount", Source.LinksCount);
  AddTag(e, "SubSources", Source.GenSubSourcesString());
}

int TXMLReader::MapSourceIndex(int fileIndex) const {
  if (!hasSourceIndexMap_) return fileIndex;
  if (fileIndex < 0 || fileIndex >= static_cast<int>(sourceIndexMap_.size())) return 0;
  return sourceIndexMap_[static_cast<std::size_t>(fileIndex)];
}

// ---- Source groups -------------------------------------------------------------------------------

void TXMLReader::ReadSoundsGroupsSection(XmlElement root) {
  for (XmlElement group : root.FirstChild("SoundsGroups").Children()) LoadSoundsGroupFromXML(group);
}

// The root group (no parent, identifier 0) is the commander's own; every other group is made
// under the group at its parent's position, so a group stands after its parent in the file.
bool TXMLReader::LoadSoundsGroupFromXML(XmlElement Node) {
  if (Node.Name() != "SoundGroup") return false;
  try {
    TSoundCommander& commander = *CurWorld->SoundCommander;
    const int groupID = ReadInt(Node, "GroupID");
    const int parentID = ReadInt(Node, "ParentID");
    const auto& groups = commander.SoundsGroups;
    TSoundsGroup* group = nullptr;
    if (parentID == -1 && groupID == 0 && !groups.empty()) {
      // The root group is always shown and of its own type.
      for (std::string_view fixed : {"visible", "GroupType"}) PassOver(Node, fixed);
      group = groups.front();
      group->GroupName = ReadByName(Node, "GroupName");
      group->Visible = true;
      group->GroupType = kSoundsGroupRoot;
    } else if (parentID >= 0 && parentID < static_cast<int>(groups.size()) && groups[parentID] != nullptr) {
      group = groups[static_cast<std::size_t>(parentID)]->NewChildGroup(ReadByName(Node, "GroupName"));
      group->Visible = ReadBool(Node, "visible");
      group->GroupType = ReadInt(Node, "GroupType");
    } else {
      CountDropped(Node);
      return true;
    }
    group->Sorted = ReadBool(Node, "sorted");
    group->SortType = ReadInt(Node, "sorttype");
  } catch (...) {
    CountDropped(Node);
  }
  return true;
}

void TXMLReader::SaveSoundGroupToXML(XmlElement RootNode, const TSoundsGroup& SG) {
  XmlElement e = RootNode.AppendChild("SoundGroup");
  AddInt(e, "ParentID", GroupPosition(*CurWorld->SoundCommander, SG.ParentGroup));
  AddInt(e, "GroupID", SG.GroupID);
  AddTag(e, "GroupName", SG.GroupName);
  AddBool(e, "visible", SG.Visible);
  AddBool(e, "sorted", SG.Sorted);
  AddInt(e, "sorttype", SG.SortType);
  AddInt(e, "GroupType", SG.GroupType);
}
