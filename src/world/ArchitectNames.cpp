// Default names of bodies by kind, finding and counting bodies, renaming, and placing the bodies
// into the initial groups of a project.

#include "world/ArchitectNames.h"

#include <algorithm>
#include <string>

#include "world/Architect.h"
#include "world/bodies/BodiesGroup.h"
#include "world/bodies/Body.h"

namespace {

constexpr const char* kReliefName = "relief";
constexpr const char* kOtherPrefix = "obj-";
// The names a body gets when it has none of its own.
constexpr const char* kUnnamed = "new";
constexpr const char* kNoName = "none";
constexpr std::size_t kInitialGroupCount = 4;

// The name prefix of a body of the kind. Ground-porosity areas have one only when a body is given;
// every other kind is "obj-".
std::string KindPrefix(int kind, bool withBody) {
  switch (kind) {
    case kBodyBuilding:
      return "Здание-";
    case kBodyRoad:
      return "Дорога-";
    case kBodyScreen:
      return "Экран-";
    case kBodyForest:
      return "Лесополоса-";
    case kBodyPorosity:
      return withBody ? "Пористость-" : kOtherPrefix;
    default:
      return kOtherPrefix;
  }
}

std::string Numbered(std::string base, int number) {
  base += std::to_string(number);
  return base;
}

}  // namespace

TBody* FindBodyByName(const TWorld& world, const std::string& fName) {
  for (const auto& body : world.WBodyes) {
    if (body->Name == fName) return body.get();
  }
  return nullptr;
}

int TypedBodyesCount(const TWorld& world, int btip) {
  return static_cast<int>(std::count_if(world.WBodyes.begin(), world.WBodyes.end(),
                                        [btip](const auto& b) { return b->BodyTip == btip; }));
}

int TypedBodyNumber(const TWorld& world, const TBody* Body) {
  int number = 0;
  for (const auto& body : world.WBodyes) {
    if (body->BodyTip != Body->BodyTip) continue;
    ++number;
    if (body.get() == Body) return number;
  }
  return number;
}

std::string GenerateBodyName(const TWorld& world, int BodyTip, const TBody* Body) {
  std::string base;
  if (Body != nullptr) {
    if (Body->BodyTip == kBodyRelief) return kReliefName;
    base = Numbered(KindPrefix(Body->BodyTip, true), TypedBodyNumber(world, Body));
    if (Body->Name == base) return base;
  } else if (BodyTip == kBodyRelief) {
    return kReliefName;
  } else if (BodyTip >= kBodyBuilding && BodyTip <= kBodyForest) {
    base = Numbered(KindPrefix(BodyTip, false), TypedBodyesCount(world, BodyTip) + 1);
  } else {
    base = Numbered(kOtherPrefix, static_cast<int>(world.WBodyes.size()) + 1);
  }
  // Each name taken is another body's, so there are never more tries than bodies.
  std::string candidate = base;
  for (std::size_t k = 1; FindBodyByName(world, candidate) != nullptr && k <= world.WBodyes.size() + 1; ++k) {
    candidate = base;
    candidate += '(';
    candidate += std::to_string(k);
    candidate += ')';
  }
  return candidate;
}

void RenameBodyes(TWorld& world, bool RenameOnlyNoname) {
  if (!RenameOnlyNoname) {
    for (const auto& body : world.WBodyes) body->Name.clear();
  }
  for (const auto& body : world.WBodyes) {
    if (RenameOnlyNoname && !body->Name.empty() && body->Name != kUnnamed) continue;
    body->Name = GenerateBodyName(world, body->BodyTip, body.get());
  }
}

void AddBodiesToInitialGroups(TWorld& world) {
  if (world.BodiesGroups.size() != kInitialGroupCount) return;
  for (const auto& body : world.WBodyes) {
    const int group = body->BodyTip - 1;
    if (group < 0 || group >= static_cast<int>(kInitialGroupCount)) return;
    world.BodiesGroups[static_cast<std::size_t>(group)]->AddBodyToGroup(body.get(), false);
  }
}
