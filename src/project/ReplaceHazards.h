#pragma once
// What the model knows before a save replaces a project file that the person must be asked about
// first: the project was opened read-only (another running program has it open), the file changed
// on the disk since the world read it or last saved it (another program saved it), or the world was
// read from it in part (replacing it loses what the reading could not take). The question is the
// window's; the model only says what stands against replacing the file.

#include <optional>
#include <string>

#include "platform/SideFiles.h"

class TWorld;

struct TReplaceHazards {
  bool readOnly = false;
  bool changedOnDisk = false;
  bool readWithLosses = false;
  // The target as it stands now: a save the person allowed expects it so, and fails when the
  // file changes again before it is replaced.
  std::optional<platform::FileStamp> standing;

  bool Any() const { return readOnly || changedOnDisk || readWithLosses; }
};

// What stands against writing the world to target; nothing for a target that is not the world's
// own project file (the save dialog asks before another file is replaced).
TReplaceHazards ReplaceHazardsOf(const TWorld& world, const std::string& target);

// Whether two paths name the same file (the same path when neither exists yet).
bool IsSameFile(const std::string& a, const std::string& b);

// The file auto-save writes when it may not replace the project file: "<name> (автосохранение).hgw"
// beside it; a name too long for that is cut and followed by a hash of it (platform::NameWithin),
// so that each project has a copy of its own.
std::string AutoSaveCopyOf(const std::string& projectFile);
