#pragma once
// Positions in the model's lists, as the project document stores every link between objects:
// look-ups that answer none outside the list, the position of an object in a reference list (-1
// when it is not listed; PositionIn of core/ObjectLists.h gives it in an owning list), and the
// order in which a flat list of groups can be written so that every group follows its parent.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace xmlpositions {

template <typename T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

template <typename T>
T* ItemAt(const std::vector<T*>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)];
}

template <typename T, typename U>
int PositionOf(const std::vector<T*>& list, const U* item) {
  if (item == nullptr) return -1;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == item) return static_cast<int>(i);
  return -1;
}

// The groups with every subgroup after its parent, the order otherwise kept (a reader builds the
// tree in one pass and needs each parent before its children). A group whose parent is not in the
// list is placed like a top group; a parent cycle keeps what is left in its order.
template <typename Group, typename ParentOf>
std::vector<Group*> ParentsFirst(const std::vector<Group*>& groups, ParentOf parentOf) {
  std::vector<Group*> ordered;
  std::vector<Group*> waiting = groups;
  while (!waiting.empty()) {
    const auto ready = std::find_if(waiting.begin(), waiting.end(), [&](Group* group) {
      const auto* parent = parentOf(group);
      return parent == nullptr || PositionOf(ordered, parent) >= 0 || PositionOf(groups, parent) < 0;
    });
    if (ready == waiting.end()) {
      ordered.insert(ordered.end(), waiting.begin(), waiting.end());
      break;
    }
    ordered.push_back(*ready);
    waiting.erase(ready);
  }
  return ordered;
}

}  // namespace xmlpositions
