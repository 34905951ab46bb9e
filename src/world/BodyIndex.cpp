/*
 * Narrows a segment query to the bodies whose boxes lie near it, and keeps reflector lists already
 * found for a source. The box tree and the body pointers are taken once, at construction, in list
 * order, so a tree item number is also a position in the body list. Reflector lists are packed
 * flat, one entry per body, and are kept until a byte limit is reached.
 */
#include "world/BodyIndex.h"

#include <bit>
#include <cmath>

#include "world/bodies/Body.h"

namespace {

// Empty places get a box too; skipping one would shift the positions of all later bodies.
std::vector<TBoxTree::TItemBox> BoxesOf(const std::vector<std::unique_ptr<TBody>>& bodies) {
  std::vector<TBoxTree::TItemBox> boxes;
  boxes.reserve(bodies.size());
  for (const auto& body : bodies) {
    if (body == nullptr) {
      // A box of no numbers is a candidate of every segment; the walk passes over the body as
      // the scan does.
      boxes.push_back({{INFINITY, INFINITY, INFINITY}, {INFINITY, INFINITY, INFINITY}});
    } else {
      boxes.push_back({body->BoundBox[0], body->BoundBox[1]});
    }
  }
  return boxes;
}

}  // namespace

TBodyIndex::TBodyIndex(const std::vector<std::unique_ptr<TBody>>& bodies) : tree_(BoxesOf(bodies)) {
  bodies_.reserve(bodies.size());
  for (const auto& body : bodies) bodies_.push_back(body.get());
}

// False means the list no longer matches the index; out may then already hold positions, which
// must not be used.
bool TBodyIndex::NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& a, const TXYZ& b,
                             std::vector<int>& out) const {
  if (bodies.size() != bodies_.size()) return false;
  tree_.NearSegment(a, b, out);
  // Only the candidates are compared, which keeps the check cheap; the size test above keeps each
  // position in range.
  for (int position : out) {
    if (bodies[static_cast<std::size_t>(position)].get() != bodies_[static_cast<std::size_t>(position)]) return false;
  }
  return true;
}

// The key takes the exact bits of the numbers: 0.0 and -0.0 make different keys, and a NaN matches
// itself.
TBodyIndex::TSourceKey TBodyIndex::KeyOf(const TXYZ& Src, double ZeroRadius, bool reliefReflects) {
  return {std::bit_cast<std::uint64_t>(Src.x), std::bit_cast<std::uint64_t>(Src.y),
          std::bit_cast<std::uint64_t>(Src.z), std::bit_cast<std::uint64_t>(ZeroRadius),
          reliefReflects ? 1u : 0u};
}

// Null means nothing was kept for this key, while an empty list is a valid answer.
const TReflectorList* TBodyIndex::Reflectors(const TXYZ& Src, double ZeroRadius, bool reliefReflects) const {
  const auto found = reflectors_.find(KeyOf(Src, ZeroRadius, reliefReflects));
  return found == reflectors_.end() ? nullptr : &found->second;
}

void TBodyIndex::KeepReflectors(const TXYZ& Src, double ZeroRadius, bool reliefReflects, TReflectorList reflectors) {
  reflectors.Fit();
  // Measured before the move below empties the list.
  const std::size_t bytes = reflectors.Bytes();
  if (keptBytes_ + bytes > kMaxKeptBytes) return;
  const auto [place, added] = reflectors_.try_emplace(KeyOf(Src, ZeroRadius, reliefReflects), std::move(reflectors));
  // The same source named twice finds the same reflectors: the first list stands.
  if (added) keptBytes_ += bytes;
}

void TReflectorList::Add(TBody* body, const std::vector<TWall*>& walls, const std::vector<TFace*>& faces) {
  walls_.insert(walls_.end(), walls.begin(), walls.end());
  faces_.insert(faces_.end(), faces.begin(), faces.end());
  // Only the ends are stored: bodies with 2 and 3 walls get wallsEnd 2 and 5, so the second owns
  // walls 2 to 4.
  bodies_.push_back({body, static_cast<std::uint32_t>(walls_.size()), static_cast<std::uint32_t>(faces_.size())});
}

// k must be below the number of bodies. The spans view this list's storage and end with its next
// change.
TBodyReflectors TReflectorList::operator[](std::size_t k) const {
  const std::size_t wallsBegin = k == 0 ? 0 : bodies_[k - 1].wallsEnd;
  const std::size_t facesBegin = k == 0 ? 0 : bodies_[k - 1].facesEnd;
  const TBodyEntry& entry = bodies_[k];
  return {entry.body, std::span<TWall* const>(walls_).subspan(wallsBegin, entry.wallsEnd - wallsBegin),
          std::span<TFace* const>(faces_).subspan(facesBegin, entry.facesEnd - facesBegin)};
}

std::size_t TReflectorList::Bytes() const {
  // The map's node and each non-empty list's own block of memory, about 32 bytes each.
  constexpr std::size_t kBlock = 32;
  const auto block = [](bool used) { return used ? kBlock : 0; };
  // Counts sizes, not capacities, so it matches the memory held only after Fit.
  return sizeof(TReflectorList) + kBlock + bodies_.size() * sizeof(TBodyEntry) + walls_.size() * sizeof(TWall*) +
         faces_.size() * sizeof(TFace*) + block(!bodies_.empty()) + block(!walls_.empty()) + block(!faces_.empty());
}

void TReflectorList::Fit() {
  bodies_.shrink_to_fit();
  walls_.shrink_to_fit();
  faces_.shrink_to_fit();
}
