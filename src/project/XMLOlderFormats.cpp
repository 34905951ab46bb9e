// The task document: a reduced project holding only what a noise calculation needs, which no
// command offers.


#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/AtomicFile.h"
#include "platform/ErrorText.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

using platform::XmlElement;

namespace {

constexpr std::string_view kWorldElement = "World";
// The number of octave bands of the values; older readers looked at it.
constexpr const char* kOktCount = "9";

}  // namespace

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
  if (!written) AddNotice(FailureWithReason(kProjectSaveFailed, error));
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
