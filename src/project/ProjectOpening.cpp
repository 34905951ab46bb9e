#include "project/ProjectOpening.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/Delone.h"
#include "platform/Feedback.h"
#include "platform/XmlDocument.h"
#include "project/ReplaceHazards.h"
#include "project/StoredPaths.h"
#include "world/Architect.h"
#include "world/ArchitectNames.h"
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

// Tells what a reader has to tell, in order, each notice once: during an operation that asks
// (the plan's layer choice) the notices so far come before the question.
class TNoticeTeller {
 public:
  TNoticeTeller(const TXMLReader& reader, platform::IFeedback& feedback) : reader_(reader), feedback_(feedback) {}
  void TellNew() {
    const std::vector<std::string>& notices = reader_.Notices();
    for (; told_ < notices.size(); ++told_) feedback_.Tell(notices[told_]);
  }

 private:
  const TXMLReader& reader_;
  platform::IFeedback& feedback_;
  std::size_t told_ = 0;
};

// Imports the plan file into the world; false when nothing could be imported (told why).
bool ImportPlan(TWorld& world, const std::string& fileName, const TPlanLayerChooser& chooseLayers,
                TProjectOpening& opening, platform::IFeedback& feedback) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  reader.CurWorld = &world;
  TNoticeTeller teller(reader, feedback);
  if (chooseLayers)
    reader.LayerChooser = [&](const std::vector<std::string>& names) {
      teller.TellNew();
      return chooseLayers(names);
    };
  const bool imported = reader.LoadPlanFromXML(fileName);
  teller.TellNew();
  if (!imported) return false;
  opening.status = reader.DroppedCount() > 0 ? TWorldReadStatus::Partial : TWorldReadStatus::Ok;
  if (opening.status == TWorldReadStatus::Partial) feedback.Tell(kPartialReadWarning);
  // An imported plan is no project file yet: saving it asks for a name.
  world.Saved = false;
  return true;
}

// Reads the project file into the world and prepares it; false when nothing could be read (told
// why).
bool ReadProject(TWorld& world, const std::string& fileName, TProjectOpening& opening, platform::IFeedback& feedback) {
  platform::XmlDocument document;
  TXMLReader reader(document);
  reader.CurWorld = &world;
  opening.status = reader.LoadWorldFromXML(fileName);
  TNoticeTeller(reader, feedback).TellNew();
  if (opening.status == TWorldReadStatus::Failed) {
    feedback.Tell(kOpenFailed);
    return false;
  }
  opening.losses = reader.Losses();
  if (opening.status == TWorldReadStatus::Partial) feedback.Tell(PartialReadMessage(opening.losses));
  // The reader has returned: the world read is prepared for use, its failures told like a
  // calculation's, and the project kept whatever fails.
  const TReadWorldPreparation preparation = PrepareReadWorld(world, TReadSource::ProjectFile);
  opening.preparationFailures = preparation.Failures();
  if (!preparation.Failures().empty()) feedback.Tell(preparation.Text());
  world.Saved = opening.status == TWorldReadStatus::Ok;
  return true;
}

}  // namespace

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

std::vector<std::string> TFieldsLoad::Messages() const {
  std::vector<std::string> messages;
  if (!missing.empty()) messages.push_back(kMissingFields + missing);
  if (!shortValues.empty()) messages.push_back(kShortFields + shortValues);
  return messages;
}

TFieldsLoad LoadProjectFields(TWorld& world, const std::string& projectDir, IReadingLog& log,
                              platform::IFeedback& feedback) {
  TFieldsLoad load;
  if (world.Delones.empty()) return load;
  log.AppendMessage("Чтение файлов полей ...");
  const std::vector<TDeloneHeader> headers = world.Delones;
  for (const TDeloneHeader& header : headers) {
    const std::string path = LocateStoredFile(header.FileName, projectDir);
    if (path.empty()) {
      load.missing += BareFileName(header.FileName) + "\n\r";
      log.AppendMessage(load.missing);
      continue;
    }
    log.AppendMessage("Чтение " + path);
    platform::XmlDocument document;
    TXMLReader reader(document);
    TDelone* field = reader.LoadDeloneFromXML(path, &world, header.visible);
    TNoticeTeller(reader, feedback).TellNew();
    if (field != nullptr) {
      ++load.loaded;
      PutIntoHeaderGroup(world, *field, header.GroupID);
      if (reader.LastFieldValues == TFieldValuesRead::Short) load.shortValues += field->Name + "\n\r";
    }
  }
  return load;
}

std::vector<std::string> TProjectOpening::ClosingMessages() const {
  std::vector<std::string> messages;
  if (!newerAutoSaveCopy.empty()) messages.push_back(newerAutoSaveCopy);
  for (std::string& message : drawings.Messages()) messages.push_back(std::move(message));
  for (std::string& message : fields.Messages()) messages.push_back(std::move(message));
  return messages;
}

namespace {

// When a file was written, in local time as the person reads it («17.12.2026 14:03:12»); none when
// it is no plain file.
std::optional<std::string> WrittenAt(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(file, error))) return std::nullopt;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return std::nullopt;
  const std::time_t time = std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(written));
  std::tm local{};
  localtime_r(&time, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
  return std::string(text);
}

}  // namespace

std::string NewerAutoSaveCopyNotice(const std::string& projectFile) {
  const std::filesystem::path copy = AutoSaveCopyOf(projectFile);
  const std::optional<std::string> copyWritten = WrittenAt(copy);
  const std::optional<std::string> projectWritten = WrittenAt(projectFile);
  if (!copyWritten || !projectWritten) return {};
  std::error_code error;
  if (std::filesystem::last_write_time(copy, error) <= std::filesystem::last_write_time(projectFile, error)) return {};
  return "Рядом с проектом лежит копия автосохранения «" + copy.filename().string() + "», записанная " +
         *copyWritten + ", позже файла проекта «" + std::filesystem::path(projectFile).filename().string() +
         "» (" + *projectWritten + "). В ней может быть работа, которой нет в проекте: чтобы продолжить с неё, " +
         "откройте копию.";
}

TProjectOpening OpenProject(const std::string& fileName, const TProjectOpeningSteps& steps, IReadingLog& log,
                            platform::IFeedback& feedback) {
  TProjectOpening opening;
  auto world = std::make_unique<TWorld>();
  world->DXFs.clear();
  world->Delones.clear();
  world->Params.ColorShemeIDX = steps.colorShemeIdx;
  // The bodies the reader makes copy the current default records, which refer to the literature
  // of the world they belong to: this world's, not the active one's, which may close first.
  world->MakeDefaultsCurrent();
  log.SetFileName(fileName);
  log.AppendMessage("Чтение данных основного файла ...");
  const std::string extension = std::filesystem::path(fileName).extension().string();
  if (extension != kProjectExtension && extension != kPlanExtension) {
    feedback.Tell(kUnknownExtension);
    return opening;
  }
  const bool read = extension == kPlanExtension ? ImportPlan(*world, fileName, steps.chooseLayers, opening, feedback)
                                                : ReadProject(*world, fileName, opening, feedback);
  if (!read) return opening;
  if (extension == kProjectExtension) opening.newerAutoSaveCopy = NewerAutoSaveCopyNotice(fileName);
  const std::string dir = std::filesystem::path(fileName).parent_path().string();
  opening.drawings = LoadProjectDrawings(*world, dir, log, feedback);
  // Bodies stored without a name, or as "new", are named as the person sees them.
  RenameBodyes(*world, true);
  opening.opened = world.get();
  if (steps.show) {
    opening.opened = &steps.show(std::move(world));
  } else {
    opening.world = std::move(world);
  }
  opening.fields = LoadProjectFields(*opening.opened, dir, log, feedback);
  return opening;
}

TProjectOpening OpenProject(const std::string& fileName, platform::IFeedback& feedback) {
  TUnwatchedReadingLog log;
  return OpenProject(fileName, TProjectOpeningSteps{}, log, feedback);
}
