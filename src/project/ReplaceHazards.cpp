/*
 * Answers what a save over a project file would replace, and names the auto-save copy beside it.
 * ReplaceHazardsOf relies on IsSameFile to tell whether the target is the world's own file.
 */
#include "project/ReplaceHazards.h"

#include <filesystem>
#include <system_error>

#include "world/Architect.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kAutoSaveCopySuffix = " (автосохранение)";

}  // namespace

bool IsSameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  std::error_code ec;
  // Fails when a path does not exist; the canonical paths then decide, and the plain text if those
  // fail too.
  if (fs::equivalent(a, b, ec)) return true;
  const fs::path canonicalA = fs::weakly_canonical(a, ec);
  if (ec) return a == b;
  const fs::path canonicalB = fs::weakly_canonical(b, ec);
  if (ec) return a == b;
  return canonicalA == canonicalB;
}

TReplaceHazards ReplaceHazardsOf(const TWorld& world, const std::string& target) {
  TReplaceHazards hazards;
  // For another file the hazards keep their defaults.
  if (!IsSameFile(target, world.FileName)) return hazards;
  hazards.standing = platform::StampOf(target);
  hazards.readOnly = world.ReadOnly;
  // A file gone from the disk holds nothing a save would replace.
  hazards.changedOnDisk =
      world.FileStamp.has_value() && hazards.standing.has_value() && hazards.standing != world.FileStamp;
  hazards.readWithLosses = world.ReadIncomplete;
  return hazards;
}

std::string AutoSaveCopyOf(const std::string& projectFile) {
  const fs::path project(projectFile);
  const std::string extension = project.extension().string();
  // Sizes are in bytes: in UTF-8 the suffix takes 31, so with ".hgw" the stem gets
  // kLongestFileName less 35.
  const std::string stem = platform::NameWithin(
      project.stem().string(), platform::kLongestFileName - kAutoSaveCopySuffix.size() - extension.size());
  return (project.parent_path() / (stem + std::string(kAutoSaveCopySuffix) + extension)).string();
}
