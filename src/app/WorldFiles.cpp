#include "app/WorldFiles.h"

#include <filesystem>

#include "app/SaveQuestions.h"
#include "core/Delone.h"
#include "platform/UserInteraction.h"
#include "platform/XmlDocument.h"
#include "project/ReplaceHazards.h"
#include "project/StoredPaths.h"
#include "project/XMLData.h"
#include "world/Architect.h"
#include "project/ReadWorldPreparation.h"
#include "world/fields/DeloneGroup.h"

namespace {

// Moves the field into the field group its header names, or into the first group when the
// project names a group it does not have.
void PutIntoHeaderGroup(TWorld& world, TDelone& field, int groupId) {
  if (field.GroupID == groupId || world.DeloneGroups.empty()) return;
  const bool inList = groupId >= 0 && static_cast<std::size_t>(groupId) < world.DeloneGroups.size();
  TDeloneGroup* group = world.DeloneGroups[inList ? static_cast<std::size_t>(groupId) : 0];
  group->AddItemToGroup(&field, false);
}

// Tells the person what a reader has to tell, in order, each notice once: during an operation
// that asks (the plan's layer choice) the notices so far come before the question.
class TNoticeTeller {
 public:
  explicit TNoticeTeller(const TXMLReader& reader) : reader_(reader) {}
  void TellNew() {
    const std::vector<std::string>& notices = reader_.Notices();
    for (; told_ < notices.size(); ++told_) platform::ShowMessage(notices[told_]);
  }

 private:
  const TXMLReader& reader_;
  std::size_t told_ = 0;
};

void TellNotices(const TXMLReader& reader) {
  TNoticeTeller(reader).TellNew();
}

}  // namespace

bool WritesToProjectFile(const TWorld& world) {
  return !world.FileName.empty() && std::filesystem::path(world.FileName).extension().string() == kProjectExtension;
}

std::string PartialReadMessage(const TReadLosses& losses) {
  std::string message = kPartialReadWarning;
  const auto list = [&](const char* heading, const std::vector<std::string>& entries) {
    if (entries.empty()) return;
    message += std::string("\n\r") + heading;
    for (std::size_t i = 0; i < entries.size() && i < kRefusedValuesShown; ++i)
      message += "\n\r" + entries[i];
    if (entries.size() > kRefusedValuesShown)
      message += "\n\r... и ещё " + std::to_string(entries.size() - kRefusedValuesShown);
  };
  list(kRefusedValuesHeading, losses.refused);
  list(kReplacedValuesHeading, losses.replaced);
  list(kUnknownElementsHeading, losses.unknown);
  return message;
}

std::string PartialReadMessage(const std::vector<std::string>& refused) {
  TReadLosses losses;
  losses.refused = refused;
  return PartialReadMessage(losses);
}

std::unique_ptr<TWorld> ReadProjectFile(const std::string& fileName, int colorShemeIdx, IReadingLog& log,
                                        const TPlanLayerChooser& chooseLayers) {
  auto world = std::make_unique<TWorld>();
  world->DXFs.clear();
  world->Delones.clear();
  world->Params.ColorShemeIDX = colorShemeIdx;
  // The bodies the reader makes copy the current default records, which refer to the literature
  // of the world they belong to: this world's, not the active one's, which may close first.
  world->MakeDefaultsCurrent();
  log.SetFileName(fileName);
  log.AppendMessage("Чтение данных основного файла ...");
  const std::string extension = std::filesystem::path(fileName).extension().string();
  if (extension != kProjectExtension && extension != kPlanExtension) {
    platform::ShowMessage(kUnknownExtension);
    return nullptr;
  }
  platform::XmlDocument document;
  TXMLReader reader(document);
  reader.CurWorld = world.get();
  TNoticeTeller teller(reader);
  if (extension == kPlanExtension) {
    if (chooseLayers)
      reader.LayerChooser = [&](const std::vector<std::string>& names) {
        teller.TellNew();
        return chooseLayers(names);
      };
    const bool imported = reader.LoadPlanFromXML(fileName);
    teller.TellNew();
    if (!imported) return nullptr;
    if (reader.DroppedCount() > 0) platform::ShowMessage(kPartialReadWarning);
    // An imported plan is no project file yet: saving it asks for a name.
    world->Saved = false;
    return world;
  }
  const TWorldReadStatus status = reader.LoadWorldFromXML(fileName);
  teller.TellNew();
  if (status == TWorldReadStatus::Failed) {
    platform::ShowMessage(kOpenFailed);
    return nullptr;
  }
  if (status == TWorldReadStatus::Partial) platform::ShowMessage(PartialReadMessage(reader.Losses()));
  // The reader has returned: the world read is prepared for use, its failures told like a
  // calculation's, and the project kept whatever fails.
  const TReadWorldPreparation preparation = PrepareReadWorld(*world, TReadSource::ProjectFile);
  if (!preparation.Failures().empty()) platform::ShowMessage(preparation.Text());
  world->Saved = status == TWorldReadStatus::Ok;
  return world;
}

TFieldsLoad LoadProjectFields(TWorld& world, const std::string& projectDir, IReadingLog& log) {
  TFieldsLoad load;
  if (world.Delones.empty()) return load;
  log.AppendMessage("Чтение файлов полей ...");
  const std::vector<TDeloneHeader> headers = world.Delones;
  for (const TDeloneHeader& header : headers) {
    const std::string path = LocateStoredFile(header.FileName, projectDir);
    if (path.empty()) {
      load.missing += BareFileName(header.FileName) + "\n\r";
      log.AppendMessage(load.missing);
      platform::ProcessMessages();
      continue;
    }
    log.AppendMessage("Чтение " + path);
    platform::XmlDocument document;
    TXMLReader reader(document);
    TDelone* field = reader.LoadDeloneFromXML(path, &world, header.visible);
    TellNotices(reader);
    if (field != nullptr) {
      ++load.loaded;
      PutIntoHeaderGroup(world, *field, header.GroupID);
      if (reader.LastFieldValues == TFieldValuesRead::Short) load.shortValues += field->Name + "\n\r";
    }
    platform::ProcessMessages();
  }
  return load;
}

void ShowFieldsLoadMessages(const TFieldsLoad& load) {
  if (!load.missing.empty()) platform::ShowMessage(kMissingFields + load.missing);
  if (!load.shortValues.empty()) platform::ShowMessage(kShortFields + load.shortValues);
}

bool SaveWorldFile(TWorld& world, const std::string& fileName, bool askForResaveFields,
                   std::optional<std::optional<platform::FileStamp>> expected) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  reader.CurWorld = &world;
  reader.ExpectedTarget = std::move(expected);
  const std::string question = askForResaveFields ? FieldResaveQuestion(world) : std::string();
  const bool resaveFields = !question.empty() && platform::AskYes(question);
  const bool written = reader.SaveWorldToXML(fileName, resaveFields, false);
  TellNotices(reader);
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
    if (!Write(world, world.FileName, hazards.standing)) return false;
    world.Saved = true;
    return true;
  }
  world.AutoSaveFileName = AutoSaveCopyOf(world.FileName);
  if (!Write(world, world.AutoSaveFileName, std::nullopt)) return false;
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
