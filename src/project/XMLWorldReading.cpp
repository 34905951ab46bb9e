// The reading frame of the project document: the file checks and their messages, the order in
// which the top-level elements are read, the world's scalars, the guards, the closing steps, and
// the stream reader.
//
// Each top-level element is found by name, so the order of the sections in the file does not
// matter; the order here does, because later sections refer to what earlier ones made (data
// sources before the records that cite them, bodies before the sources and points placed on
// them).

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <tuple>

#include "core/NumberText.h"
#include "core/ObjectLists.h"
#include "noise/model/MicrofsGroup.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/model/SoundsGroup.h"
#include "platform/NumberFormat.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "project/XMLListPositions.h"
#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

using platform::XmlElement;

namespace {

constexpr std::string_view kWorldElement = "World";
// What stands in place of a refused scalar of the world.
constexpr std::string_view kDefaultKept = "взято значение по умолчанию";
constexpr std::string_view kBoundsFromBodies = "границы проекта взяты по его объектам";
// An "AdmGroupNo" of 0 (or none) is read as administrative group 3.
constexpr int kDefaultAdmGroupNo = 3;

// The display settings of the scene labels kept inside "SoundParams", with their defaults when
// an element is missing.
constexpr bool kDefaultAutoCalc = true;
constexpr double kDefaultLabelHeight = 1.0;
constexpr bool kDefaultUseFacedFonts = true;
constexpr int kDefaultLabelPixelsHeight = 8;
constexpr bool kDefaultShowNames = true;

}  // namespace

// ---- The project file ------------------------------------------------------------------------

TWorldReadStatus TXMLReader::LoadWorldFromXML(const std::string& fName) {
  // Taken before the reading: a save by another program while the file is read counts as a change.
  const std::optional<platform::FileStamp> stamp = platform::StampOf(fName);
  const XmlElement root = OpenDocument(*AcXML, fName, kWorldElement);
  if (!root) return TWorldReadStatus::Failed;
  CurWorld->FileStamp = stamp;
  bool outerGuardFired = false;
  {
    platform::XmlReadJournal journal;
    const TFilling filling(*this);
    try {
      ReadWorldDocument(root, TReadMode::ProjectFile);
    } catch (...) {
      outerGuardFired = true;
      NoteRefusedValue();
      AddNotice(ProjectLoadFailedMessage());
    }
    // What a reading cut short did not reach is not unknown.
    if (!outerGuardFired) {
      // Written for older readers and never read.
      for (std::string_view ignored : {"NetColor", "OktCount"}) PassOver(root, ignored);
      NoteUnknownElements(journal, root);
    }
  }
  AcXML->Clear();
  return FinishRead(outerGuardFired);
}

bool TXMLReader::LoadWorldFromStream(std::stringstream& stream) {
  stream.clear();
  stream.seekg(0);
  messagesOff_ = true;
  if (!AcXML->LoadBytes(stream.str())) return false;
  const XmlElement root = AcXML->DocumentElement();
  if (root.Name() != kWorldElement) {
    AcXML->Clear();
    return false;
  }
  bool outerGuardFired = false;
  const TFilling filling(*this);
  try {
    ReadWorldDocument(root, TReadMode::Stream);
  } catch (...) {
    outerGuardFired = true;
  }
  AcXML->Clear();
  return FinishRead(outerGuardFired) == TWorldReadStatus::Ok;
}

TWorldReadStatus TXMLReader::FinishRead(bool outerGuardFired) {
  const bool partial = outerGuardFired || dropped_ > 0;
  CurWorld->ReadIncomplete = partial;
  return partial ? TWorldReadStatus::Partial : TWorldReadStatus::Ok;
}

void TXMLReader::Guarded(XmlElement section, const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    CountDropped(section);
  }
}

// The reading order. Stream documents carry the model only: what lies around it (grids,
// rasters, drawings, bookmarks, field groups) stays as the receiving world has it.
void TXMLReader::ReadWorldDocument(XmlElement root, TReadMode mode) {
  ReadIdentity(root, mode);
  ReadWorldScalars(root, mode);
  if (mode == TReadMode::ProjectFile) ReadUnderlaySections(root);
  if (mode == TReadMode::ProjectFile) {
    if (const XmlElement groups = root.FirstChild("DeloneGroups"))
      for (XmlElement group : groups.Children()) LoadDelonesGroupFromXML(group);
  }
  // Data sources come before the records that cite them; they depend on nothing earlier.
  if (CurWorld->SoundCommander) Guarded(root.FirstChild("Sources"), [&] { ReadSourcesSection(root); });
  ReadDefaultPropsSections(root);
  ReadBodiesGroupsSection(root);
  // "OktCount" is read and not used.
  if (CurWorld->Params.KEOParams.AdmGroupNo == 0) CurWorld->Params.KEOParams.AdmGroupNo = kDefaultAdmGroupNo;
  Guarded(root, [&] { ReadObjectBlock(root, mode); });
  RunClosingSteps();
}

void TXMLReader::ReadIdentity(XmlElement root, TReadMode mode) {
  CurWorld->Name = ReadByName(root, "Name");
  if (mode == TReadMode::Stream) return;
  if (CurWorld->Name.empty()) CurWorld->Name = std::filesystem::path(XMLFileName).filename().string();
  CurWorld->Name = WithoutProjectExtension(CurWorld->Name);
  CurWorld->FileName = XMLFileName;
}

void TXMLReader::ReadWorldScalars(XmlElement root, TReadMode mode) {
  TWorld& world = *CurWorld;
  world.Notes = ReadByName(root, "Notes");
  // A refused scalar of the world costs that value only, never the objects after it.
  for (int corner : {0, 1}) {
    ReadOrKeep([&] { world.BoundBox[corner] = ReadXYZ(root, corner == 0 ? "MinBound" : "MaxBound"); },
               kBoundsFromBodies);
  }
  boundsRefused_ = !losses_.replaced.empty();
  ReadOrKeep([&] { world.WorldZeroHeight = ReadReal(root, "WorldZeroHeight"); }, kDefaultKept);
  ReadNetOptions(root);
  // "NetColor" is written but never read: older files hold colours the grid no longer uses.
  world.NetOptions.Color = kDefaultNetColor;
  TKEOParams& keo = world.Params.KEOParams;
  ReadOrKeep([&] { keo.AdmGroupNo = ReadInt(root, "AdmGroupNo"); }, kDefaultKept);
  keo.UseBalkons = ReadBool(root, "UseBalkons");
  keo.UseBalkonsTau = ReadBool(root, "UseBalkonsTau");
  keo.UseRectangleRooms = ReadBool(root, "UseRectangleRooms");
  ReadOrKeep([&] { keo.CalcMethod = ReadInt(root, "CalcMethod"); }, kDefaultKept);
  if (mode == TReadMode::ProjectFile) keo.UseURP_for_h01 = ReadBool(root, "UseURP_for_h01");
}

void TXMLReader::ReadNetOptions(XmlElement root) {
  TNetOptions& net = CurWorld->NetOptions;
  net.ShowNet = ReadBool(root, "ShowNet");
  const auto point = [&](TXYZ& target, std::string_view name) {
    ReadOrKeep([&] { target = ReadXYZ(root, name); }, kDefaultKept);
  };
  point(net.Step, "NetStep");
  point(net.SubStep, "NetSubStep");
  net.ShowDigits = ReadBool(root, "ShowDigits");
  net.ShowSubNet = ReadBool(root, "ShowSubNet");
  point(net.NetMin, "NetMin");
  point(net.NetLen, "NetMax");
}

void TXMLReader::ReadUnderlaySections(XmlElement root) {
  if (const XmlElement bookmarks = root.FirstChild("Bookmarks")) LoadBookmarksFromXML(bookmarks);
  if (const XmlElement lastExtent = root.FirstChild("LastExtent"))
    CurWorld->LastExtent.FromString(lastExtent.Text());
  Guarded(root.FirstChild("CoordNets"), [&] { ReadCoordNetsSection(root); });
  if (CurWorld->Nets.empty()) CurWorld->AddCoordNet(CurWorld->NetOptions);
}

void TXMLReader::ReadCoordNetsSection(XmlElement root) {
  for (XmlElement net : root.FirstChild("CoordNets").Children()) LoadCoordNetFromXML(net);
}

void TXMLReader::ReadBodiesGroupsSection(XmlElement root) {
  if (const XmlElement groups = root.FirstChild("BodiesGroups")) {
    for (XmlElement group : groups.Children()) LoadBodiesGroupFromXML(group);
    return;
  }
  CurWorld->MakeInitialBodiesGroups();
}

// The model's objects. The later sections name bodies, polyline and polygon objects by their
// positions in the file; the reader's tables keep those positions also for objects that failed to
// load, which the world's lists never hold.
void TXMLReader::ReadObjectBlock(XmlElement root, TReadMode mode) {
  TWorld& world = *CurWorld;
  ReadBodyLists(root);
  for (TBodiesGroup* group : world.BodiesGroups) group->Sort(false, true);
  // A section that fails costs its own objects only.
  if (mode == TReadMode::ProjectFile) Guarded(root.FirstChild("DXFs"), [&] { ReadRastersAndDrawings(root); });
  if (mode == TReadMode::ProjectFile) Guarded(root.FirstChild("Fields"), [&] { ReadFieldsSection(root); });
  if (world.SoundCommander) {
    TSoundCommander& commander = *world.SoundCommander;
    Guarded(root.FirstChild("SoundsGroups"), [&] { ReadSoundsGroupsSection(root); });
    Guarded(root.FirstChild("MicrofsGroups"), [&] { ReadMicrofsGroupsSection(root); });
    Guarded(root.FirstChild("SoundParams"), [&] { ReadSoundParamsSection(root); });
    ReadSoundSections(root);
    Guarded(root.FirstChild("SoundsGroups"), [&] {
      for (TSoundsGroup* group : commander.SoundsGroups) group->Sort(0, true);
    });
    ReadMicrofsSection(root);
    Guarded(root.FirstChild("MicrofsGroups"), [&] {
      for (TMicrofsGroup* group : commander.MicrofGroups) group->Sort(0, true);
    });
  }
  if (mode == TReadMode::ProjectFile) {
    Guarded(root.FirstChild("Emi"), [&] { ReadEmiSection(root); });
    Guarded(root.FirstChild("Ond"), [&] { ReadONDSection(root); });
    Guarded(root.FirstChild("Insolation"), [&] { ReadInsolationSection(root); });
  }
  if (boundsRefused_) FitBoundsToBodies();
  ChooseRelief();
  world.Params.CheckTopology = ReadBool(root, "CheckTopology");
  if (world.Params.CheckTopology) {
    const std::string topology = ReadByName(root, "Topology");
    Guarded(root.FirstChild("Topology"),
            [&] { world.RestoreTopologyFromStr(TopologyWithCurrentPositions(topology)); });
    OrderLinksAsStored(topology);
  } else {
    // The links of a file that does not check them are not read, on purpose.
    PassOver(root, "Topology");
  }
  ParentPositionsToCurrent();
  world.RestoreChildBodyes();
  for (const auto& body : world.WBodyes)
    if (body) body->AddBodiesInRooms();
}

// The bounds around the bodies read; a world without bodies keeps the corners as they stand.
void TXMLReader::FitBoundsToBodies() {
  TWorld& world = *CurWorld;
  bool any = false;
  std::array<TXYZ, 2> box{};
  for (const auto& body : world.WBodyes) {
    if (!body) continue;
    const std::array<TXYZ, 2>& own = body->BoundBox;
    if (!any) box = own;
    for (auto [low, high, ownLow, ownHigh] : {std::tuple{&box[0].x, &box[1].x, own[0].x, own[1].x},
                                              std::tuple{&box[0].y, &box[1].y, own[0].y, own[1].y},
                                              std::tuple{&box[0].z, &box[1].z, own[0].z, own[1].z}}) {
      *low = std::min(*low, ownLow);
      *high = std::max(*high, ownHigh);
    }
    any = true;
  }
  if (any) world.BoundBox = box;
}

void TXMLReader::PassOver(XmlElement parent, std::string_view name) {
  if (platform::XmlReadJournal* journal = platform::XmlReadJournal::Current())
    journal->NoteRead(parent.FirstChild(name));
}

void TXMLReader::PassOverWhole(XmlElement element) {
  if (platform::XmlReadJournal* journal = platform::XmlReadJournal::Current())
    journal->NoteReadWhole(element);
}

void TXMLReader::ReadRastersAndDrawings(XmlElement root) {
  for (std::string_view section : {"Textures", "BigTextures"})
    for (XmlElement raster : root.FirstChild(section).Children()) LoadTextureFromXML(raster);
  for (XmlElement drawing : root.FirstChild("DXFs").Children()) {
    TDXFHeader header;
    if (LoadDXFHeaderFromXML(drawing, header)) {
      CurWorld->DXFs.push_back(std::move(header));
    } else {
      CountDropped(drawing);
    }
  }
}

void TXMLReader::ReadSoundParamsSection(XmlElement root) {
  const XmlElement soundParams = root.FirstChild("SoundParams");
  // The commander keeps its own parameters, which a save then writes: the person is told.
  if (!soundParams) {
    NoteReplaced(MissingElement(root, "SoundParams"), "взяты параметры расчёта по умолчанию");
    return;
  }
  TSoundCommander& commander = *CurWorld->SoundCommander;
  // Read over the current parameters, so that what an older file does not hold keeps its value.
  TSoundCalcParams params = commander.SoundParams;
  LoadSoundParams(soundParams, params);
  commander.SoundParams = params;
  ReadDisplaySettings(soundParams);
}

void TXMLReader::ReadDisplaySettings(XmlElement soundParams) {
  TSoundCommander& commander = *CurWorld->SoundCommander;
  const auto present = [&](std::string_view name) { return !soundParams.FirstChild(name).IsNull(); };
  commander.AutoCalc = present("AutoCalc") ? ReadBool(soundParams, "AutoCalc") : kDefaultAutoCalc;
  commander.SoundLabelHeight =
      present("SoundLabelHeight") ? ReadReal(soundParams, "SoundLabelHeight") : kDefaultLabelHeight;
  commander.MicrofLabelHeight =
      present("MicrofLabelHeight") ? ReadReal(soundParams, "MicrofLabelHeight") : kDefaultLabelHeight;
  commander.UseFacedFonts = present("UseFacedFonts") ? ReadBool(soundParams, "UseFacedFonts") : kDefaultUseFacedFonts;
  commander.SoundLabelPixelsHeight = present("SoundLabelPixelsHeight") ? ReadInt(soundParams, "SoundLabelPixelsHeight")
                                                                      : kDefaultLabelPixelsHeight;
  commander.MicrofLabelPixelsHeight = present("MicrofLabelPixelsHeight")
                                          ? ReadInt(soundParams, "MicrofLabelPixelsHeight")
                                          : kDefaultLabelPixelsHeight;
  commander.ShowSndNames = present("ShowSndNames") ? ReadBool(soundParams, "ShowSndNames") : kDefaultShowNames;
  commander.ShowMicNames = present("ShowMicNames") ? ReadBool(soundParams, "ShowMicNames") : kDefaultShowNames;
}

// Failed bodies' positions become -1, which links nothing.
std::string TXMLReader::TopologyWithCurrentPositions(std::string_view topology) const {
  if (!bodyListsRead_) return std::string(topology);
  std::string text;
  std::string item;
  for (char ch : topology) {
    if (ch != ':' && ch != ';') {
      item += ch;
      continue;
    }
    int position = 0;
    text += TryStrToInt(item, position)
                ? std::to_string(PositionIn(CurWorld->WBodyes, BodyAt(position)))
                : item;
    text += ch;
    item.clear();
  }
  return text;
}

// 0 stays "no parent"; a parent that failed to load is none.
void TXMLReader::ParentPositionsToCurrent() {
  if (!bodyListsRead_) return;
  for (const auto& body : CurWorld->WBodyes) {
    if (body->ParentBodyIDX <= 0) continue;
    body->ParentBodyIDX = std::max(0, PositionIn(CurWorld->WBodyes, BodyAt(body->ParentBodyIDX)));
  }
}

// Every link is entered on both bodies, so a body's list would start with the links of the bodies
// before it in the text; its own group gives the order it had when written.
void TXMLReader::OrderLinksAsStored(std::string_view topology) {
  std::size_t begin = 0;
  for (std::size_t end = topology.find(';'); end != std::string_view::npos;
       begin = end + 1, end = topology.find(';', begin)) {
    const std::vector<std::int32_t> items = StrToIntArr(std::string(topology.substr(begin, end - begin)) + ":").Arr;
    TBody* body = items.empty() ? nullptr : BodyAt(items.front());
    if (body == nullptr) continue;
    std::vector<TBody*> ordered;
    for (std::size_t i = 1; i < items.size(); ++i) {
      TBody* linked = BodyAt(items[i]);
      const auto& list = body->LinkedBodyes;
      if (linked && std::find(list.begin(), list.end(), linked) != list.end() &&
          std::find(ordered.begin(), ordered.end(), linked) == ordered.end())
        ordered.push_back(linked);
    }
    for (TBody* linked : body->LinkedBodyes)
      if (std::find(ordered.begin(), ordered.end(), linked) == ordered.end()) ordered.push_back(linked);
    body->LinkedBodyes = std::move(ordered);
  }
}

// The first relief body of the list becomes the world's relief. Without one a flat relief over
// the bounds is made and put first in the body list: the links the file stores name body 0 only
// for the relief (a child body, a point or a point group naming body 0 names none), so a
// building left at position 0 would lose what is attached to it when the world is written and
// read again. The links read so far are held by object, and the topology and parent positions
// are turned into list positions after this.
void TXMLReader::ChooseRelief() {
  TWorld& world = *CurWorld;
  for (const auto& body : world.WBodyes) {
    if (body && body->BodyTip == kBodyRelief) {
      world.Relief = body.get();
      return;
    }
  }
  TBody* relief = world.AddSimpleRelief(world.BoundBox[0], world.BoundBox[1]);
  if (relief == nullptr) return;
  std::rotate(world.WBodyes.begin(), world.WBodyes.end() - 1, world.WBodyes.end());
  // A record's reference without a data source reads back as the default source; the new
  // relief's records get it now, so that the world is saved as it will read back.
  if (!world.SoundCommander) return;
  TSurfaceSoundProps& sound = relief->GlobalWallProps.SoundProps;
  for (TSourceProps* source : {&sound.Reflection.Source, &sound.Absorption.Source, &sound.Isolation.Source}) {
    if (source->SourceObj != nullptr || source->SourceID > 0) continue;
    source->SListIDX = 0;
    source->SSListIDX = 0;
    source->SourceObj = world.SoundCommander->SourcesList.GetSource(0);
  }
}

// After the sections: the world's limits from what was read, then the relief's frame fitted to
// them. The reader only reads: what a read world needs before it is used (the insolation rays,
// the composite sources and their heights, the rooms of a stream's world) is the preparation
// the opening command runs after the reader returns (project/ReadWorldPreparation.h).
void TXMLReader::RunClosingSteps() {
  CurWorld->CalcLimits();
  if (CurWorld->Relief) CurWorld->Relief->SetReliefBounds();
}
