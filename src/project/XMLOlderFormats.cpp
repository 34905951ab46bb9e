// Two operations on the "World" document that no command offers: the older, smaller project
// reader, and the task document, a reduced project holding only what a noise calculation needs.
//
// The older reader places no body placeholders: a body that fails to load shifts the positions
// of the bodies after it, and the sources and points that name bodies by position name the
// shifted list, as files of that time were read.


#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/AtomicFile.h"
#include "platform/ErrorText.h"
#include "platform/UserInteraction.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

using platform::XmlElement;

namespace {

constexpr std::string_view kWorldElement = "World";
constexpr int kDefaultAdmGroupNo = 3;
// The number of octave bands of the values; older readers looked at it.
constexpr const char* kOktCount = "9";

}  // namespace

// ---- The older reader ------------------------------------------------------------------------

void TXMLReader::LoadWorldFromXML2(const std::string& fName) {
  // A document of its own, as this reader always had.
  platform::XmlDocument document;
  const XmlElement root = OpenDocument(document, fName, kWorldElement);
  if (!root) return;
  try {
    ReadOlderDocument(root);
  } catch (...) {
    platform::ShowMessage(ProjectLoadFailedMessage());
  }
}

void TXMLReader::ReadOlderDocument(XmlElement root) {
  TWorld& world = *CurWorld;
  ReadIdentity(root, TReadMode::ProjectFile);
  world.Notes = ReadByName(root, "Notes");
  world.BoundBox[0] = ReadXYZ(root, "MinBound");
  world.BoundBox[1] = ReadXYZ(root, "MaxBound");
  ReadNetOptions(root);
  world.NetOptions.Color = ReadInt(root, "Color");
  TKEOParams& keo = world.Params.KEOParams;
  keo.AdmGroupNo = ReadInt(root, "AdmGroupNo");
  keo.UseBalkons = ReadBool(root, "UseBalkons");
  keo.UseRectangleRooms = ReadBool(root, "UseRectangleRooms");
  if (world.SoundCommander) ReadSourcesSection(root);
  // "OktCount" is read and not used.
  if (keo.AdmGroupNo == 0) keo.AdmGroupNo = kDefaultAdmGroupNo;

  try {
    for (XmlElement body : root.FirstChild("Bodyes").Children()) LoadBodyFromXML(body, false);
    for (XmlElement line : root.FirstChild("PLBodyes").Children()) LoadPLBodyFromXML(line);
    for (XmlElement area : root.FirstChild("PLGBodyes").Children()) LoadPLGBodyFromXML(area);
    for (XmlElement raster : root.FirstChild("Textures").Children()) LoadTextureFromXML(raster);
    for (XmlElement drawing : root.FirstChild("DXFs").Children()) {
      TDXFHeader header;
      if (LoadDXFHeaderFromXML(drawing, header)) world.DXFs.push_back(std::move(header));
    }
    for (XmlElement node : root.FirstChild("Fields").Children()) {
      if (node.Name() != "Field") continue;
      TDeloneHeader header;
      header.Name = ReadByName(node, "Name");
      header.FileName = ReadByName(node, "FileName");
      world.Delones.push_back(std::move(header));
    }
    if (world.SoundCommander) {
      TSoundCommander& commander = *world.SoundCommander;
      if (const XmlElement params = root.FirstChild("SoundParams")) {
        TSoundCalcParams read = commander.SoundParams;
        LoadSoundParams(params, read);
        commander.SoundParams = read;
      }
      for (XmlElement snd : root.FirstChild("Sounds").Children()) LoadSoundObjFromXML(snd, false);
      for (XmlElement mic : root.FirstChild("Microfs").Children()) LoadMicrofObjFromXML(mic);
    }
    ChooseRelief();
    world.Params.CheckTopology = ReadBool(root, "CheckTopology");
    if (world.Params.CheckTopology) {
      try {
        world.RestoreTopologyFromStr(ReadByName(root, "Topology"));
      } catch (...) {
      }
    }
    world.RestoreChildBodyes();
  } catch (...) {
    // The rest of the object block is skipped; the world keeps what was read.
  }
  world.CalcLimits();
  if (world.Relief) world.Relief->SetReliefBounds();
}

// ---- The task document -----------------------------------------------------------------------

bool TXMLReader::SaveTaskToXML(const std::string& fName) {
  bool written = false;
  std::string error;
  try {
    platform::XmlDocument document;
    BuildTaskDocument(document.CreateDocumentElement(kWorldElement), fName);
    written = platform::WriteFileAtomically(fName, document.SaveToString(), &error);
  } catch (...) {
    error = platform::CurrentErrorText();
    written = false;
  }
  if (!written) platform::ShowMessage(FailureWithReason(kProjectSaveFailed, error));
  return written;
}

// The task names its own file; the world keeps its name and file, so that the next save of the
// project still goes to the project's file.
void TXMLReader::BuildTaskDocument(XmlElement root, const std::string& fName) {
  const TWorld& world = *CurWorld;
  AddTag(root, "Name", WithoutProjectExtension(BareFileName(fName)));
  AddTag(root, "FileName", fName);
  AddXYZ(root, "MinBound", world.BoundBox[0]);
  AddXYZ(root, "MaxBound", world.BoundBox[1]);
  WriteNetOptions(root, world.NetOptions);
  AddTag(root, "Notes", Kill39(world.Notes));
  const TKEOParams& keo = world.Params.KEOParams;
  AddInt(root, "AdmGroupNo", keo.AdmGroupNo);
  AddBool(root, "UseBalkons", keo.UseBalkons);
  AddBool(root, "UseRectangleRooms", keo.UseRectangleRooms);
  AddTag(root, "OktCount", kOktCount);
  AddBool(root, "CheckTopology", world.Params.CheckTopology);
  WriteBodyLists(root);
  if (world.SoundCommander) {
    const TSoundCommander& commander = *world.SoundCommander;
    AddSection(root, "SoundParams", [&](XmlElement params) { SaveSoundParams(params, commander.SoundParams); });
    WriteSourcesSection(root);
    // Composite sources among the others: the task keeps no second list.
    if (!commander.Sounds.empty()) {
      AddSection(root, "Sounds", [&](XmlElement list) {
        for (const auto& snd : commander.Sounds) SaveSoundObjToXML(list, *snd);
      });
    }
    if (!commander.Microfs.empty()) {
      AddSection(root, "Microfs", [&](XmlElement list) {
        for (const auto& mic : commander.Microfs) SaveMicrofObjToXML(list, *mic);
      });
    }
  }
  if (world.Params.CheckTopology)
    AddSection(root, "Topology", [&](XmlElement topology) { topology.SetText(world.GenTopologyStr()); });
}
