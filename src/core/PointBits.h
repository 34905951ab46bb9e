#pragma once
// Whether two points are the same to the last bit (a kept answer stays valid only for the very
// point it was found for; -0 and +0 count as different).

#include <bit>
#include <cstdint>

#include "core/GeometryTypes.h"

inline bool SameBits(const TXYZ& p, const TXYZ& q) {
  return std::bit_cast<std::uint64_t>(p.x) == std::bit_cast<std::uint64_t>(q.x) &&
         std::bit_cast<std::uint64_t>(p.y) == std::bit_cast<std::uint64_t>(q.y) &&
         std::bit_cast<std::uint64_t>(p.z) == std::bit_cast<std::uint64_t>(q.z);
}
