#pragma once
// The files of the open worlds: writing a world to its project file (by the person's command or
// automatically), and single field files. Every write goes through a temporary file that
// replaces the target only when complete, and a world counts as saved only after a write that
// succeeded. A project is opened by OpenProject (project/ProjectOpening.h), which the main
// window calls with the reading window as its log.
//
// Plain C++: the main window calls these and keeps the open worlds. The project reader and
// writer tell nobody: each operation here tells the person its reader's notices
// (TXMLReader::Notices) in the order they arose, right after the reader returns.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/SideFiles.h"
#include "project/ProjectOpening.h"

class TWorld;
class TDelone;

inline constexpr const char* kAutoSaveFailed = "Не удалось выполнить автосохранение проекта в файл:\n\r";

// The dialog filters of the project and field files, all under the product's one Russian name.
inline constexpr const char* kProjectOpenFilter = "Проект Тишеград 2.4|*.axl|Проект Тишеград 3D|*.hgw";
inline constexpr const char* kProjectSaveFilter = "Проект Тишеград 3D|*.hgw";
inline constexpr const char* kFieldFilter = "Карта Тишеград 3D|*.hgd";
inline constexpr const char* kFieldExtension = ".hgd";

// Whether the world's file is a project file the program may write: a world imported from a plan
// keeps the plan's name, and neither saving nor auto-saving may write a project over the plan.
bool WritesToProjectFile(const TWorld& world);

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
