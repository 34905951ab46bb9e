#pragma once
// The files of the open worlds: reading a project file into a new world with the calculated
// fields it names, writing a world to its project file (by the person's command or
// automatically), and single field files. Every write goes through a temporary file that
// replaces the target only when complete, and a world counts as saved only after a write that
// succeeded.
//
// Plain C++: the main window calls these and keeps the open worlds; the reading window receives
// the stages through IReadingLog. The project reader and writer tell nobody: each operation here
// tells the person its reader's notices (TXMLReader::Notices) in the order they arose, right after
// the reader returns (during a plan's import, before the layers are chosen).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SideFiles.h"

class TWorld;
class TDelone;
struct TReadLosses;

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
// kPartialReadWarning, then each list of what the reader could not take as stored, under its
// heading: the values refused with their elements, the values replaced in elements kept, the
// elements unknown.
std::string PartialReadMessage(const TReadLosses& losses);
std::string PartialReadMessage(const std::vector<std::string>& refused);
inline constexpr const char* kAutoSaveFailed = "Не удалось выполнить автосохранение проекта в файл:\n\r";
inline constexpr const char* kMissingFields = "Не удалось найти и загрузить расчётные поля:\n\r";
inline constexpr const char* kShortFields = "Значения в узлах загружены не полностью для полей:\n\r";

// The dialog filters of the project and field files, all under the product's one Russian name.
inline constexpr const char* kProjectOpenFilter = "Проект Тишеград 2.4|*.axl|Проект Тишеград 3D|*.hgw";
inline constexpr const char* kProjectSaveFilter = "Проект Тишеград 3D|*.hgw";
inline constexpr const char* kFieldFilter = "Карта Тишеград 3D|*.hgd";
inline constexpr const char* kFieldExtension = ".hgd";

// Where the reading of a project tells its stages (the reading window).
class IReadingLog {
 public:
  virtual ~IReadingLog() = default;
  virtual void SetFileName(const std::string& fileName) = 0;
  virtual void AppendMessage(const std::string& message) = 0;
};

// Whether the world's file is a project file the program may write: a world imported from a plan
// keeps the plan's name, and neither saving nor auto-saving may write a project over the plan.
bool WritesToProjectFile(const TWorld& world);

// What the person chooses among a plan file's layers: the positions of the chosen names, in the
// order chosen; nothing after Cancel.
using TPlanLayerChooser = std::function<std::optional<std::vector<int>>(const std::vector<std::string>& names)>;

// Reads a project file into a new world with the colour scheme given. The extension must be
// ".hgw" or ".axl" exactly; any other is refused with kUnknownExtension. A plan file (".axl") is
// imported with the layers the chooser gives and comes back unsaved; one that could not be
// imported has told why and gives none. A file the reader could not read
// gives the reader's message and kOpenFailed. None in both cases. A world read in part comes
// back unsaved (its ReadIncomplete set) after kPartialReadWarning; a complete one saved.
std::unique_ptr<TWorld> ReadProjectFile(const std::string& fileName, int colorShemeIdx, IReadingLog& log,
                                        const TPlanLayerChooser& chooseLayers = {});

// What the loading of a project's calculated fields found.
struct TFieldsLoad {
  // The bare names of the field files found nowhere, each followed by "\n\r".
  std::string missing;
  // The names of the fields whose values file was short, each followed by "\n\r".
  std::string shortValues;
  int loaded = 0;
};

// Reads the calculated fields the world's project names (world.Delones), each looked for under
// its stored path and then beside the project; each missing file is added to the log with the
// list so far. A field read into another field group than its header names moves to that group,
// or to the first field group when that group does not exist.
TFieldsLoad LoadProjectFields(TWorld& world, const std::string& projectDir, IReadingLog& log);
// The closing messages of the opening: the missing fields, then the fields read in part.
void ShowFieldsLoadMessages(const TFieldsLoad& load);

// Writes the world to fileName through the project writer (not in auto-save mode); with expected,
// only while fileName stands so (none: no file), so that what another program saved since is
// never replaced. With askForResaveFields the person is first asked FieldResaveQuestion when a
// field with a file changed, and the fields are saved again on yes. On success the world is saved
// and remembers the file as written; on failure (the writer's notice told) it stays unsaved and
// the old file is untouched.
bool SaveWorldFile(TWorld& world, const std::string& fileName, bool askForResaveFields,
                   std::optional<std::optional<platform::FileStamp>> expected = std::nullopt);

// The automatic saving of the open worlds into their own project files.
class TAutoSaver {
 public:
  // Writes the world to its project file in auto-save mode, and then the world is saved. A world
  // whose file a save may not replace without asking (ReplaceHazardsOf: opened read-only, changed
  // on the disk, read in part) is written to its own copy (AutoSaveCopyOf) instead and stays
  // unsaved; the person is told once where the copy is. Skipped (false): a world without a
  // project file name. A failure leaves the files as they were and tells the person once; later
  // failures of the same world stay silent until one of its saves succeeds.
  bool Save(TWorld& world);
  // The world is closed: its failure is forgotten.
  void Forget(const TWorld* world) {
    failedWorlds_.erase(world);
    toldCopies_.erase(world);
  }
  // A save of the world by the person succeeded.
  void Succeeded(const TWorld* world) {
    failedWorlds_.erase(world);
    toldCopies_.erase(world);
  }

 private:
  bool Write(TWorld& world, const std::string& fileName,
             std::optional<std::optional<platform::FileStamp>> expected);
  std::set<const TWorld*> failedWorlds_;
  std::set<const TWorld*> toldCopies_;
};

// Writes the field of the world to fileName (the field's FileName follows); false on failure.
bool SaveFieldFile(TDelone& field, const TWorld& world, const std::string& fileName);
// Writes the field again to its own file.
bool ResaveFieldFile(TDelone& field);
// Reads a field file into the world, made visible; the field or none.
TDelone* LoadFieldFile(TWorld& world, const std::string& fileName);
