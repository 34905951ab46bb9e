// The links between the bodies of a world: their text in the project file, their recomputation
// from the geometry, and the parent links of child bodies after reading.
//
// The stored indexes come from files: a link of a body to itself is ignored and a parent that
// would close a cycle of parents is refused, so that no walk over the links can run for ever.
// While a project is read the body list may hold empty places (bodies that failed to load, kept
// so that the positions match the file): a link to or from an empty place is no link.

#include <algorithm>
#include <string>

#include "core/NumberText.h"
#include "platform/Feedback.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"

namespace {


// Links the body at the record's first index with the bodies of the further ones. An index
// outside the list ends the record; the links made before it stay.
void RestoreTopologyRecord(const std::vector<std::unique_ptr<TBody>>& bodies,
                           const std::vector<std::string>& fields) {
  if (fields.empty()) return;
  const int own = SafeStrToInt(fields.front());
  if (own < 0 || own >= static_cast<int>(bodies.size())) return;
  TBody* body = bodies[static_cast<std::size_t>(own)].get();
  if (body == nullptr) return;
  for (std::size_t k = 1; k < fields.size(); ++k) {
    const int linked = SafeStrToInt(fields[k]);
    if (linked < 0 || linked == own) continue;
    if (linked >= static_cast<int>(bodies.size())) return;
    TBody* other = bodies[static_cast<std::size_t>(linked)].get();
    if (other != nullptr) body->AddToLinkedBodyes(other);
  }
}

// True when making `parent` the parent of `child` would close a cycle of parent links.
bool ClosesParentCycle(const TBody* child, const TBody* parent, std::size_t bodyCount) {
  const TBody* ancestor = parent;
  for (std::size_t steps = 0; ancestor != nullptr && steps <= bodyCount; ++steps) {
    if (ancestor == child) return true;
    ancestor = ancestor->ParentBody;
  }
  // A chain longer than the list of bodies is a cycle of its own.
  return ancestor != nullptr;
}

}  // namespace

std::string TWorld::GenTopologyStr() const {
  std::string text;
  for (const auto& body : WBodyes)
    if (body) text += body->GenTopologyStr();
  return text;
}

void TWorld::RestoreTopologyFromStr(const std::string& Str) {
  std::vector<std::string> fields;
  std::string field;
  for (char ch : Str) {
    if (ch != ':' && ch != ';') {
      field += ch;
      continue;
    }
    fields.push_back(field);
    field.clear();
    if (ch != ';') continue;
    RestoreTopologyRecord(WBodyes, fields);
    fields.clear();
  }
}

void TWorld::MakeTopology(platform::IFeedback& feedback) {
  Saved = false;
  for (const auto& body : WBodyes) {
    body->LinkedBodyes.clear();
    body->LinkedToRelief = false;
  }
  platform::IProgress& progress = feedback.Progress();
  const int count = static_cast<int>(WBodyes.size());
  progress.Init(kTopologyWork, 0, count - 1);
  progress.Show();
  for (int i = 0; i + 1 < count; ++i) {
    for (int j = i + 1; j < count; ++j) WBodyes[i]->CheckTopology(WBodyes[j].get(), true);
    progress.SetPGVal(i);
  }
  progress.Close();
}

void TWorld::RestoreChildBodyes() {
  const int count = static_cast<int>(WBodyes.size());
  for (const auto& body : WBodyes) {
    if (!body) continue;
    const int index = body->ParentBodyIDX;
    // 0 stands for "no parent" in stored files, so the first body is never a parent.
    if (index <= 0 || index > count - 1) continue;
    TBody* parent = WBodyes[static_cast<std::size_t>(index)].get();
    if (parent == nullptr || parent == body.get() || ClosesParentCycle(body.get(), parent, WBodyes.size())) continue;
    body->ParentBody = parent;
    if (std::find(parent->ChildBodyes.begin(), parent->ChildBodyes.end(), body.get()) ==
        parent->ChildBodyes.end()) {
      parent->ChildBodyes.push_back(body.get());
    }
  }
}
