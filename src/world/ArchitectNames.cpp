// Default names of bodies by kind, finding and counting bodies, renaming, and placing the bodies
// into the initial groups of a project.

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

TBody* TWorld::FindBodyByName(const std::string& fName) const {
  for (const auto& body : WBodyes) {
    if (body->Name == fName) return body.get();
  }
  return nullptr;
}

int TWorld::TypedBodyesCount(int btip) const {
  return static_cast<int>(
      std::count_if(WBodyes.begin(), WBodyes.end(), [btip](const auto& b) { return b->BodyTip == btip; }));
}

int TWorld::TypedBodyNumber(const TBody* Body) const {
  int number = 0;
  for (const auto& body : WBodyes) {
    if (body->BodyTip != Body->BodyTip) continue;
    ++number;
    if (body.get() == Body) return number;
  }
  return number;
}

std::string TWorld::GenerateBodyName(int BodyTip, TBody* Body) {
  std::string base;
  if (Body != nullptr) {
    if (Body->BodyTip == kBodyRelief) return kReliefName;
    base = Numbered(KindPrefix(Body->BodyTip, true), TypedBodyNumber(Body));
    if (Body->Name == base) return base;
  } else if (BodyTip == kBodyRelief) {
    return kReliefName;
  } else if (BodyTip >= kBodyBuilding && BodyTip <= kBodyForest) {
    base = Numbered(KindPrefix(BodyTip, false), TypedBodyesCount(BodyTip) + 1);
  } else {
    base = Numbered(kOtherPrefix, static_cast<int>(WBodyes.size()) + 1);
  }
  // Each name taken is another body's, so there are never more tries than bodies.
  std::string candidate = base;
  for (std::size_t k = 1; FindBodyByName(candidate) != nullptr && k <= WBodyes.size() + 1; ++k) {
    candidate = base;
    candidate += '(';
    candidate += std::to_string(k);
    candidate += ')';
  }
  return candidate;
}

void TWorld::RenameBodyes(bool RenameOnlyNoname) {
  if (!RenameOnlyNoname) {
    for (const auto& body : WBodyes) body->Name.clear();
  }
  for (const auto& body : WBodyes) {
    if (RenameOnlyNoname && !body->Name.empty() && body->Name != kUnnamed) continue;
    body->Name = GenerateBodyName(body->BodyTip, body.get());
  }
}

void TWorld::AddBodiesToInitialGroups() {
  if (BodiesGroups.size() != kInitialGroupCount) return;
  for (const auto& body : WBodyes) {
    const int group = body->BodyTip - 1;
    if (group < 0 || group >= static_cast<int>(kInitialGroupCount)) return;
    BodiesGroups[static_cast<std::size_t>(group)]->AddBodyToGroup(body.get(), false);
  }
}
