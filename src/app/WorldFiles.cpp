/*
 * Saves worlds and single fields, and loads fields, through a TXMLReader made afresh over a new
 * XmlDocument for each operation. Each operation passes the reader's notices to ShowMessage before
 * it acts on the result, so they are told after a failure too. TAutoSaver chooses between the
 * world's own file and a separate copy, and its two sets of world addresses hold back repeated
 * messages. Because the key is an address, Forget has to be called when a world closes, or a later
 * world at the same address would inherit the silence.
 */
#include "app/WorldFiles.h"

#include <filesystem>

#include "app/SaveQuestions.h"
#include "platform/UserInteraction.h"
#include "platform/XmlDocument.h"
#include "project/ReplaceHazards.h"
#include "project/XMLData.h"
#include "world/Architect.h"

namespace {

// Tells the person what a reader has to tell, in order.
void TellNotices(const TXMLReader& reader) {
  for (const std::string& notice : reader.Notices()) platform::ShowMessage(notice);
}

}  // namespace

bool WritesToProjectFile(const TWorld& world) {
  return !world.FileName.empty() && std::filesystem::path(world.FileName).extension().string() == kProjectExtension;
}

bool SaveWorldFile(TWorld& world, const std::string& fileName, bool askForResaveFields,
                   std::optional<std::optional<platform::FileStamp>> expected) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  reader.CurWorld = &world;
  reader.ExpectedTarget = std::move(expected);
  const std::string question = askForResaveFields ? FieldResaveQuestion(world) : std::string();
  // An empty question short-circuits the prompt, so the fields are saved again only after a yes.
  const bool resaveFields = !question.empty() && platform::AskYes(question);
  const bool written = reader.SaveWorldToXML(fileName, resaveFields, false);
  TellNotices(reader);
  // Saved and FileStamp are set here only past this point, after a complete write.
  if (!written) return false;
  world.Saved = true;
  world.FileStamp = reader.WrittenStamp;
  return true;
}

bool TAutoSaver::Save(TWorld& world) {
  if (!WritesToProjectFile(world)) return false;
  const TReplaceHazards hazards = ReplaceHazardsOf(world, world.FileName);
  if (!hazards.Any()) {
    world.AutoSaveFileName = world.FileName;
    // Passing on the state the hazard check saw ties the write to it: a file changed between the
    // check and the write is not replaced.
    if (!Write(world, world.FileName, hazards.standing)) return false;
    world.Saved = true;
    return true;
  }
  world.AutoSaveFileName = AutoSaveCopyOf(world.FileName);
  if (!Write(world, world.AutoSaveFileName, std::nullopt)) return false;
  // insert reports true only for a world not yet in the set, which limits the message to the first
  // copy.
  if (toldCopies_.insert(&world).second)
    platform::ShowMessage(kAutoSaveCopyWritten + world.AutoSaveFileName + "\n\r" + ReplaceReasons(hazards) +
                          ".");
  return true;
}

bool TAutoSaver::Write(TWorld& world, const std::string& fileName,
                       std::optional<std::optional<platform::FileStamp>> expected) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  reader.CurWorld = &world;
  reader.ExpectedTarget = std::move(expected);
  const bool written = reader.SaveWorldToXML(fileName, false, true);
  TellNotices(reader);
  if (written) {
    failedWorlds_.erase(&world);
    return true;
  }
  if (failedWorlds_.insert(&world).second)
    platform::ShowMessage(FailureWithReason(kAutoSaveFailed + fileName, reader.SaveError));
  return false;
}

bool SaveFieldFile(TDelone& field, const TWorld& world, const std::string& fileName) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  const bool saved = reader.SaveDeloneToXML(field, world, fileName);
  TellNotices(reader);
  return saved;
}

bool ResaveFieldFile(TDelone& field) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  const bool saved = reader.ReSaveDeloneToXML(field);
  TellNotices(reader);
  return saved;
}

TDelone* LoadFieldFile(TWorld& world, const std::string& fileName) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  reader.CurWorld = &world;
  TDelone* field = reader.LoadDeloneFromXML(fileName, &world, true);
  TellNotices(reader);
  return field;
}
