#include "world/BodyIndex.h"

#include <bit>
#include <cmath>

#include "world/bodies/Body.h"

namespace {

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

bool TBodyIndex::NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& a, const TXYZ& b,
                             std::vector<int>& out) const {
  if (bodies.size() != bodies_.size()) return false;
  tree_.NearSegment(a, b, out);
  for (int position : out) {
    if (bodies[static_cast<std::size_t>(position)].get() != bodies_[static_cast<std::size_t>(position)]) return false;
  }
  return true;
}

TBodyIndex::TSourceKey TBodyIndex::KeyOf(const TXYZ& Src, double ZeroRadius, bool reliefReflects) {
  return {std::bit_cast<std::uint64_t>(Src.x), std::bit_cast<std::uint64_t>(Src.y),
          std::bit_cast<std::uint64_t>(Src.z), std::bit_cast<std::uint64_t>(ZeroRadius),
          reliefReflects ? 1u : 0u};
}

const TReflectorList* TBodyIndex::Reflectors(const TXYZ& Src, double ZeroRadius, bool reliefReflects) const {
  const auto found = reflectors_.find(KeyOf(Src, ZeroRadius, reliefReflects));
  return found == reflectors_.end() ? nullptr : &found->second;
}

void TBodyIndex::KeepReflectors(const TXYZ& Src, double ZeroRadius, bool reliefReflects, TReflectorList reflectors) {
  // What the lists take, with about as much again for each list's own block of memory.
  constexpr std::size_t kListBlock = 32;
  std::size_t bytes = sizeof(TReflectorList) + reflectors.size() * sizeof(TBodyReflectors);
  for (TBodyReflectors& body : reflectors) {
    body.Walls.shrink_to_fit();
    body.Faces.shrink_to_fit();
    bytes += (body.Walls.size() + body.Faces.size()) * sizeof(void*);
    bytes += (body.Walls.empty() ? 0 : kListBlock) + (body.Faces.empty() ? 0 : kListBlock);
  }
  if (keptBytes_ + bytes > kMaxKeptBytes) return;
  const auto [place, added] = reflectors_.try_emplace(KeyOf(Src, ZeroRadius, reliefReflects), std::move(reflectors));
  // The same source named twice finds the same reflectors: the first list stands.
  if (added) keptBytes_ += bytes;
}
