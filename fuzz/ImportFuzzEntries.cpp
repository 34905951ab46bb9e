// Fuzz entries of the files that come into a world from outside the project file: the plan file
// import. Each input gets a world of its own; what was read is then
// written as a project and read back, as the person's next save and open would do.

#include <optional>
#include <string>
#include <vector>

#include "FuzzEntries.h"
#include "noise/model/SoundCommander.h"
#include "platform/XmlDocument.h"
#include "project/XMLData.h"
#include "world/Architect.h"

namespace fuzzing {

namespace {

// The project document of a world.
std::string ProjectTextOf(TWorld& world) {
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  ExpectTrue(reader.SaveWorldToXMLDoc(doc), "an imported world cannot be written");
  return doc.SaveToString();
}

// A project text read into a new world, written again.
std::string ReadProjectText(const std::string& text) {
  const TScratchFile file(text, ".hgw");
  TWorld world;
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  ExpectTrue(reader.LoadWorldFromXML(file.Path()) == TWorldReadStatus::Ok, "an imported world, saved, reads in part");
  return ProjectTextOf(world);
}

// The source power of a plan's source without the reference database: a fixed level, so that the
// import goes on to what follows the power as it does in the program.
TDayNightVals FixedSoundPower(TInitialSoundVals&, bool) {
  TDayNightVals lw;
  lw.Clear();
  lw.Day.La = 70;
  lw.Night.La = 60;
  return lw;
}

}  // namespace

void RunPlanImport(std::string_view input) {
  TQuietUser user;
  const TScratchFile file(input, ".axl");
  TWorld world;
  world.SoundCommander->SoundPower = FixedSoundPower;
  platform::XmlDocument doc;
  TXMLReader reader(doc);
  reader.CurWorld = &world;
  // Every layer offered is chosen, in the order offered.
  reader.LayerChooser = [](const std::vector<std::string>& names) {
    std::vector<int> all(names.size());
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    return std::optional(all);
  };
  if (!reader.LoadPlanFromXML(file.Path())) {
    // A failure is always said, by the notice the reader keeps for the command to tell; an import
    // stopped on an error keeps what it built, which must still save and open.
    ExpectTrue(!reader.Notices().empty(), "a plan import failed without a message");
  }
  ExpectSettled(ProjectTextOf(world), ReadProjectText, "an imported plan saved and read back");
}

}  // namespace fuzzing
