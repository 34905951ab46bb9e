/*
 * Keeps the open worlds and their timers as pairs in one vector, so an index names the same entry
 * for World and Timer. Add appends and Remove erases, which moves every later entry down by one;
 * an index kept across Remove must be looked up again with IndexOf.
 */
#include "app/WorldRegistry.h"

#include <algorithm>

#include "world/Architect.h"

int AutoSaveIntervalMs(int minutes) {
  // 5 minutes give 300000. The product has to fit an int, so 35791 minutes is the largest
  // argument.
  return minutes * 60000;
}

TWorldRegistry::TWorldRegistry() = default;

TWorldRegistry::~TWorldRegistry() {
  // Last opened first, each world after its timer.
  while (!entries_.empty()) {
    entries_.back().timer.reset();
    entries_.pop_back();
  }
}

int TWorldRegistry::Add(std::unique_ptr<TWorld> world, std::unique_ptr<IAutoSaveTimer> timer) {
  entries_.push_back({std::move(world), std::move(timer)});
  return Count() - 1;
}

std::unique_ptr<TWorld> TWorldRegistry::Remove(const TWorld* world) {
  const int index = IndexOf(world);
  if (index < 0) return nullptr;
  Entry entry = std::move(entries_[static_cast<std::size_t>(index)]);
  entries_.erase(entries_.begin() + index);
  // The entry has left the list before its timer is touched, so lookups no longer find either of
  // them.
  if (entry.timer) entry.timer->SetEnabled(false);
  entry.timer.reset();
  // The explicit move is needed because a member of a local is not moved implicitly on return.
  return std::move(entry.world);
}

TWorld* TWorldRegistry::World(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].world.get();
}

IAutoSaveTimer* TWorldRegistry::Timer(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return entries_[static_cast<std::size_t>(index)].timer.get();
}

int TWorldRegistry::IndexOf(const TWorld* world) const {
  // A null argument matches nothing, not even an entry that holds no world.
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return world != nullptr && e.world.get() == world; });
  return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

int TWorldRegistry::IndexOfTimer(const IAutoSaveTimer* timer) const {
  const auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& e) { return timer != nullptr && e.timer.get() == timer; });
  return it == entries_.end() ? -1 : static_cast<int>(it - entries_.begin());
}

std::vector<TWorld*> TWorldRegistry::Worlds() const {
  std::vector<TWorld*> worlds;
  for (const Entry& e : entries_) worlds.push_back(e.world.get());
  return worlds;
}

void TWorldRegistry::ApplyAutoSave(bool enabled, int minutes) {
  for (const Entry& e : entries_) {
    if (!e.timer) continue;
    e.timer->SetEnabled(enabled);
    e.timer->SetIntervalMs(AutoSaveIntervalMs(minutes));
  }
}
