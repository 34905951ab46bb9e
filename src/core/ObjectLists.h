#pragma once
// Lists of model objects. A reference list (std::vector<T*>) names objects that others own; an
// owning list (std::vector<std::unique_ptr<T>>) owns its objects, which are found, taken out and
// freed by their address. An item may be given as a pointer to a base class of the list's type.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

// ---- Reference lists -----------------------------------------------------------------------------

template <typename T, typename U>
bool ListHolds(const std::vector<T*>& list, const U* item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// Adds item at the end unless the list holds it already.
template <typename T>
void ListAddUnique(std::vector<T*>& list, T* item) {
  if (!ListHolds(list, item)) list.push_back(item);
}

// Removes every occurrence of item.
template <typename T, typename U>
void ListRemoveAll(std::vector<T*>& list, const U* item) {
  std::erase_if(list, [item](const T* p) { return p == item; });
}

// ---- Owning lists --------------------------------------------------------------------------------

// The position of item in the list; -1 when the list does not own it.
template <typename T, typename U>
int PositionIn(const std::vector<std::unique_ptr<T>>& list, const U* item) {
  const auto it = std::find_if(list.begin(), list.end(), [item](const auto& p) { return p.get() == item; });
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The item at a position of the list; null outside it.
template <typename T>
T* OwnedAt(const std::vector<std::unique_ptr<T>>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
  return list[static_cast<std::size_t>(index)].get();
}

// Whether the list owns item (never for null).
template <typename T, typename U>
bool Owns(const std::vector<std::unique_ptr<T>>& list, const U* item) {
  return item != nullptr && PositionIn(list, item) >= 0;
}

// Takes item out of the list and hands it over; null when the list does not own it.
template <typename T, typename U>
std::unique_ptr<T> TakeOutOf(std::vector<std::unique_ptr<T>>& list, const U* item) {
  const int position = item != nullptr ? PositionIn(list, item) : -1;
  if (position < 0) return nullptr;
  std::unique_ptr<T> owned = std::move(list[static_cast<std::size_t>(position)]);
  list.erase(list.begin() + position);
  return owned;
}

// Positions of the objects of an owning list, by address: for many look-ups in one list.
template <typename T>
std::unordered_map<const T*, int> PositionsOf(const std::vector<std::unique_ptr<T>>& list) {
  std::unordered_map<const T*, int> positions;
  positions.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) positions.emplace(list[i].get(), static_cast<int>(i));
  return positions;
}

// The position PositionsOf found for item; -1 when the list does not own it.
template <typename T>
int PositionIn(const std::unordered_map<const T*, int>& positions, const T* item) {
  const auto it = positions.find(item);
  return it == positions.end() ? -1 : it->second;
}
