// The writing frame of the project document: the order of the elements, saving by file name and
// the stream writer.
//
// The whole document is built in memory first. Any error in any section fails the whole save, so
// that a project file is only ever replaced by a complete one.

#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/Delone.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundsGroup.h"
#include "platform/AtomicFile.h"
#include "platform/ErrorText.h"
#include "project/ReplaceHazards.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "world/Architect.h"

using platform::XmlElement;

namespace {

// The number of octave bands of the values in the file; older readers looked at it.
constexpr const char* kOktCount = "9";

}  // namespace

bool TXMLReader::SaveWorldToXMLDoc(platform::XmlDocument& IXMD) {
  try {
    BuildWorldDocument(IXMD, false);
    return true;
  } catch (...) {
    IXMD.Clear();
    return false;
  }
}

bool TXMLReader::SaveWorldToXML(const std::string& fName, bool resaveChangedFields, bool AutoSaveMode) {
  // Auto-save asks nothing, so it never replaces a project file the person must be asked about.
  if (AutoSaveMode && ReplaceHazardsOf(*CurWorld, fName).Any()) return false;
  // Auto-save never writes fields: it keeps the project as far as it is saved.
  if (resaveChangedFields && !AutoSaveMode) ResaveChangedFields();
  if (!AutoSaveMode) SaveNewFieldsBeside(fName);
  bool written = false;
  std::string error;
  platform::WriteGuard guard;
  guard.expectedTarget = ExpectedTarget;
  // Auto-save writes another file than the project's only as its copy, a file of the program's.
  if (AutoSaveMode && !IsSameFile(fName, CurWorld->FileName)) guard.target = platform::StagedFile::TTarget::SideFile;
  SavingDir = FolderOfFile(fName);
  try {
    BuildWorldDocument(*AcXML, true);
    written = platform::WriteFileAtomically(fName, AcXML->SaveToString(), &error, &guard);
  } catch (...) {
    error = platform::CurrentErrorText();
    written = false;
  }
  SavingDir.clear();
  AcXML->Clear();
  TargetChanged = guard.changed;
  WrittenStamp = guard.written;
  SaveError = written ? std::string() : error;
  if (!written) {
    if (!AutoSaveMode) AddNotice(FailureWithReason(kProjectSaveFailed, error));
    return false;
  }
  // Saved on purpose by the person, the project is theirs as it now stands.
  if (!AutoSaveMode) CurWorld->ReadIncomplete = false;
  // The world's own file is as this save left it.
  if (IsSameFile(fName, CurWorld->FileName)) CurWorld->FileStamp = WrittenStamp;
  RemoveSaveLeftovers(fName);
  return true;
}

// A field is written again only when it changed, and auto-save writes the copy, not the project:
// so every save, of whatever kind, removes what killed saves of any of these files left.
void TXMLReader::RemoveSaveLeftovers(const std::string& fName) {
  const std::string& own = CurWorld->FileName;
  for (const std::string& file : {fName, own, own.empty() ? std::string() : AutoSaveCopyOf(own)})
    if (!file.empty()) platform::RemoveLeftoversOf(file);
  for (const auto& field : CurWorld->DeloneList)
    if (!field->FileName.empty()) RemoveAbandonedFieldTemporaries(field->FileName);
}

bool TXMLReader::SaveWorldToStream(std::stringstream& stream) {
  std::string text;
  try {
    BuildWorldDocument(*AcXML, false);
    text = AcXML->SaveToString();
  } catch (...) {
    AcXML->Clear();
    return false;
  }
  AcXML->Clear();
  stream.str(std::move(text));
  stream.clear();
  stream.seekg(0);
  stream.seekp(0);
  return true;
}

XmlElement TXMLReader::AddSection(XmlElement root, std::string_view name,
                                  const std::function<void(XmlElement)>& fill) {
  if (BeforeSectionWrite) BeforeSectionWrite(name);
  XmlElement section = root.AppendChild(name);
  if (fill) fill(section);
  return section;
}

// The writing order. The elements of the project file itself (projectFileElements) follow the
// default records; the reader finds every element by name, so the two orders may differ.
void TXMLReader::BuildWorldDocument(platform::XmlDocument& doc, bool projectFileElements) {
  TWorld& world = *CurWorld;
  const XmlElement root = doc.CreateDocumentElement("World");
  WriteWorldScalars(root);
  // "BodiesGroups" is written always, also without groups.
  WriteBodiesGroupsSection(root);
  AddSection(root, "CoordNets", [&](XmlElement nets) {
    for (const auto& net : world.Nets) SaveCoordNetToXML(nets, *net);
  });
  WriteBodyLists(root);
  if (world.SoundCommander) WriteCommanderSections(root);
  WriteInsolationSection(root);
  if (world.Params.CheckTopology)
    AddSection(root, "Topology", [&](XmlElement topology) { topology.SetText(world.GenTopologyStr()); });
  WriteDefaultPropsSections(root);
  if (projectFileElements) WriteProjectFileElements(root);
}

void TXMLReader::WriteWorldScalars(XmlElement root) {
  const TWorld& world = *CurWorld;
  AddTag(root, "Name", world.Name);
  AddXYZ(root, "MinBound", world.BoundBox[0]);
  AddXYZ(root, "MaxBound", world.BoundBox[1]);
  AddReal(root, "WorldZeroHeight", world.WorldZeroHeight);
  WriteNetOptions(root, world.NetOptions);
  AddTag(root, "Notes", Kill39(world.Notes));
  const TKEOParams& keo = world.Params.KEOParams;
  AddInt(root, "AdmGroupNo", keo.AdmGroupNo);
  AddBool(root, "UseBalkons", keo.UseBalkons);
  AddBool(root, "UseBalkonsTau", keo.UseBalkonsTau);
  AddBool(root, "UseRectangleRooms", keo.UseRectangleRooms);
  AddInt(root, "CalcMethod", keo.CalcMethod);
  AddTag(root, "OktCount", kOktCount);
  AddBool(root, "CheckTopology", world.Params.CheckTopology);
}

void TXMLReader::WriteNetOptions(XmlElement root, const TNetOptions& net) {
  AddXYZ(root, "NetMin", net.NetMin);
  AddXYZ(root, "NetMax", net.NetLen);
  AddXYZ(root, "NetStep", net.Step);
  AddXYZ(root, "NetSubStep", net.SubStep);
  AddInt(root, "NetColor", net.Color);
  AddBool(root, "ShowDigits", net.ShowDigits);
  AddBool(root, "ShowNet", net.ShowNet);
  AddBool(root, "ShowSubNet", net.ShowSubNet);
}

void TXMLReader::WriteCommanderSections(XmlElement root) {
  TSoundCommander& commander = *CurWorld->SoundCommander;
  AddSection(root, "SoundParams", [&](XmlElement params) {
    SaveSoundParams(params, commander.SoundParams);
    AddBool(params, "AutoCalc", commander.AutoCalc);
    AddReal(params, "SoundLabelHeight", commander.SoundLabelHeight);
    AddReal(params, "MicrofLabelHeight", commander.MicrofLabelHeight);
    AddBool(params, "UseFacedFonts", commander.UseFacedFonts);
    AddInt(params, "SoundLabelPixelsHeight", commander.SoundLabelPixelsHeight);
    AddInt(params, "MicrofLabelPixelsHeight", commander.MicrofLabelPixelsHeight);
    AddBool(params, "ShowSndNames", commander.ShowSndNames);
    AddBool(params, "ShowMicNames", commander.ShowMicNames);
  });
  WriteSourcesSection(root);
  OrderMicrofsGroups();
  commander.ResetGroupsIDs();
  AddSection(root, "SoundsGroups", [&](XmlElement groups) {
    for (const TSoundsGroup* group : commander.SoundsGroups) SaveSoundGroupToXML(groups, *group);
  });
  WriteMicrofsGroupsSection(root);
  WriteSoundSections(root);
  WriteMicrofsSection(root);
}

// The default source's name, then every data source; nothing for an empty list.
void TXMLReader::WriteSourcesSection(XmlElement root) {
  const TSourceList& sources = CurWorld->SoundCommander->SourcesList;
  if (sources.Count() == 0) return;
  AddSection(root, "Sources", [&](XmlElement list) {
    AddTag(list, "DefaultSourceName", sources.DefaultSourceName());
    for (int i = 0; i < sources.Count(); ++i) SaveSourceObjToXML(list, *sources.Item(i));
  });
}

void TXMLReader::WriteDefaultPropsSections(XmlElement root) {
  const TWorld& world = *CurWorld;
  AddSection(root, "DefaultWallProps", [&](XmlElement e) { SaveWallPropsToXML(e, world.DefWallProps); });
  AddSection(root, "DefaultRoomWallProps", [&](XmlElement e) { SaveRoomWallPropsToXML(e, world.DefRoomWallProps); });
  AddSection(root, "DefaultRoomFloorProps",
             [&](XmlElement e) { SaveRoomWallPropsToXML(e, world.DefRoomFloorProps); });
  AddSection(root, "DefaultRoomUpFloorProps",
             [&](XmlElement e) { SaveRoomWallPropsToXML(e, world.DefRoomUpFloorProps); });
  AddSection(root, "DefaultGapProps", [&](XmlElement e) { SaveGapPropsToXML(e, world.DefGapProps); });
}

// The elements only a project file holds, after the default records.
void TXMLReader::WriteProjectFileElements(XmlElement root) {
  const TWorld& world = *CurWorld;
  AddBool(root, "UseURP_for_h01", world.Params.KEOParams.UseURP_for_h01);
  AddSection(root, "Bookmarks", [&](XmlElement bookmarks) { SaveBookmarksToXML(bookmarks); });
  AddSection(root, "LastExtent", [&](XmlElement lastExtent) { lastExtent.SetText(world.LastExtent.ToString()); });
  WriteDeloneGroupsSection(root);
  WriteFieldsSection(root);
  WriteRasterSection(root, "Textures");
  WriteRasterSection(root, "BigTextures");
  AddSection(root, "DXFs", [&](XmlElement drawings) {
    // The loaded drawings as they are now, then the drawings the project named that could not
    // be loaded, so that a drawing missing for a while is not dropped from the project.
    for (const auto& drawing : world.DXFList) SaveDXFHeaderToXML(drawings, *drawing);
    for (const TDXFHeader& header : world.DXFs) SaveDXFHeaderToXML(drawings, header);
  });
  WriteEmiSection(root);
  WriteONDSection(root);
}

void TXMLReader::WriteRasterSection(XmlElement root, std::string_view section) {
  const TWorld& world = *CurWorld;
  AddSection(root, section, [&](XmlElement rasters) {
    if (section == "Textures") {
      for (const auto& raster : world.Textures) SaveTextureToXML(rasters, *raster);
    } else {
      for (const auto& raster : world.BigTextures) SaveTextureToXML(rasters, *raster);
    }
    for (const TUnresolvedRaster& kept : world.UnresolvedRasters) {
      if (kept.Section != section) continue;
      XmlElement element = rasters.AppendChild(kept.Kind);
      for (const auto& [name, text] : kept.Texts) AddTag(element, name, text);
    }
  });
}
