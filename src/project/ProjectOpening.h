#pragma once
// Opening a project file as the program opens it, from the file's name to a prepared world: the
// reading (a project file, or a plan file imported into a new world), what the reader has to
// tell, the preparation of the world read, its drawings and its calculated fields. The program's
// opening command, the tests, the sample's generator and the benchmarks all open a project
// through OpenProject, so that each sees the world the person sees.
//
// Nothing here reaches a window: the command hands the reading's log (the stages shown in the
// reading window) and a feedback, which is told each message as it arises, in order: the
// reader's notices, the partial read, the preparation's failures, the drawing reader's and the
// field reader's notices. What the opening tells at its end (the drawings and fields not found or
// read in part) comes back with the world, for the command to tell once the reading is over.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "project/ProjectDrawings.h"
#include "project/ReadWorldPreparation.h"
#include "project/XMLData.h"

class TWorld;
namespace platform {
class IFeedback;
}

inline constexpr const char* kProjectExtension = ".hgw";
// A plan file: its layers are imported into a new world, which stays unsaved.
inline constexpr const char* kPlanExtension = ".axl";
inline constexpr const char* kUnknownExtension = "Расширение файла не опознано!";
inline constexpr const char* kOpenFailed = "Не удалось открыть указанный файл";
inline constexpr const char* kPartialReadWarning =
    "Файл проекта прочитан не полностью. Проверьте проект: при сохранении в тот же файл непрочитанные "
    "данные будут потеряны.";
inline constexpr const char* kRefusedValuesHeading = "Не прочитаны элементы (указано не принятое значение):";
inline constexpr const char* kReplacedValuesHeading = "Заменены значения (элемент прочитан):";
inline constexpr const char* kUnknownElementsHeading =
    "Не прочитаны неизвестные элементы (файл другой версии программы; при сохранении они будут потеряны):";
// How many entries of each list the message names; the rest are counted.
inline constexpr std::size_t kRefusedValuesShown = 10;
inline constexpr const char* kMissingFields = "Не удалось найти и загрузить расчётные поля:\n\r";
inline constexpr const char* kShortFields = "Значения в узлах загружены не полностью для полей:\n\r";

// kPartialReadWarning, then each list of what the reader could not take as stored, under its
// heading: the values refused with their elements, the values replaced in elements kept, the
// elements unknown.
std::string PartialReadMessage(const TReadLosses& losses);
std::string PartialReadMessage(const std::vector<std::string>& refused);

// Where the reading of a project tells its stages (the reading window).
class IReadingLog {
 public:
  virtual ~IReadingLog() = default;
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual void AppendMessage(const std::string& message) = 0;
};

// The log of an opening nobody watches.
class TUnwatchedReadingLog : public IReadingLog {
 public:
  void SetFileName(const std::string&) override {}
  void AppendMessage(const std::string&) override {}
};

// What the person chooses among a plan file's layers: the positions of the chosen names, in the
// order chosen; nothing after Cancel.
using TPlanLayerChooser = std::function<std::optional<std::vector<int>>(const std::vector<std::string>& names)>;

// What the loading of a project's calculated fields found.
struct TFieldsLoad {
  // The bare names of the field files found nowhere, each followed by "\n\r".
  std::string missing;
  // The names of the fields whose values file was short, each followed by "\n\r".
  std::string shortValues;
  int loaded = 0;
  // What the opening tells of them at its end: the fields found nowhere, then those read in part.
  std::vector<std::string> Messages() const;
};

// Reads the calculated fields the world's project names (world.Delones), each looked for under
// its stored path and then beside the project; each missing file is added to the log with the
// list so far. A field read into another field group than its header names moves to that group,
// or to the first field group when that group does not exist. The field reader's notices are told.
TFieldsLoad LoadProjectFields(TWorld& world, const std::string& projectDir, IReadingLog& log,
                              platform::IFeedback& feedback);

// Takes the world read with its drawings, before its fields are read, and gives back the world
// they are read into. The program shows it here (its scene window, its place among the open
// worlds, the camera it was saved with) and keeps it, so that the person sees the project while
// its fields are read.
using TWorldShowing = std::function<TWorld&(std::unique_ptr<TWorld> world)>;

// How the command opens a project; the defaults are those of an opening nobody watches.
struct TProjectOpeningSteps {
  int colorShemeIdx = 0;
  // The plan's layers imported; without a chooser, none (the plan's header, grid and relief only).
  TPlanLayerChooser chooseLayers;
  // Without one, the opening keeps the world and hands it back.
  TWorldShowing show;
};

// The notice of the auto-save copy of the project file (AutoSaveCopyOf) when it is newer than the
// file, naming the copy and when each was written: work kept by auto-save before the program ended
// is not passed over in silence. Empty when there is no such copy (a link bearing its name is none
// of the program's) or it is not newer.
std::string NewerAutoSaveCopyNotice(const std::string& projectFile);

// A project opened, with what it has to tell.
struct TProjectOpening {
  // The world opened, unless the show step took it; none when nothing could be opened.
  std::unique_ptr<TWorld> world;
  // The world opened, wherever it is kept; none when nothing could be opened.
  TWorld* opened = nullptr;
  // How completely the file was read (a plan: Partial when a layer's objects were dropped).
  TWorldReadStatus status = TWorldReadStatus::Failed;
  // What the project reader could not take as stored.
  TReadLosses losses;
  // The steps of the preparation of the world read that failed.
  std::vector<std::string> preparationFailures;
  TDrawingsLoad drawings;
  TFieldsLoad fields;
  // An auto-save copy of the project newer than its file, named with both times (empty: none).
  std::string newerAutoSaveCopy;
  // What the command tells once the opening is over: an auto-save copy newer than the project,
  // then the drawings, then the fields, not found or not read whole.
  std::vector<std::string> ClosingMessages() const;
};

// Opens the file into a new world with the colour scheme given. The extension must be ".hgw" or
// ".axl" exactly; any other is refused with kUnknownExtension. A plan file (".axl") is imported
// with the layers the chooser gives and stays unsaved; one that could not be imported has told
// why. A project file the reader could not read gives the reader's message and kOpenFailed. In
// these cases nothing is opened. A project read in part comes back unsaved (its ReadIncomplete
// set) after the message of the partial read; a complete one saved. The world read is prepared
// (its preparation's failures told), then its drawings are read, its unnamed bodies named, the
// show step given the world, and its fields read. A failure past the reading (a show step that fails) is thrown to the
// command, the world already shown taken back by it.
TProjectOpening OpenProject(const std::string& fileName, const TProjectOpeningSteps& steps, IReadingLog& log,
                            platform::IFeedback& feedback);
// The same, watched by nobody but the feedback.
TProjectOpening OpenProject(const std::string& fileName, platform::IFeedback& feedback);
