/*
 * Makes chosen steps throw on demand. Arming loads a point's counters and sets its bit in the
 * shared word; the inline check calls Pass only for a set bit, and disarming clears it. Two
 * objects armed for one point share these counters, and the first to end disarms both.
 */
#include "platform/FailurePoints.h"

#include <array>
#include <string>

namespace platform {

namespace {

constexpr std::size_t kPointCount = static_cast<std::size_t>(TFailurePoint::Count);
static_assert(kPointCount <= 32, "the armed points are bits of one word");

std::array<std::atomic<int>, kPointCount> passesLeft{};
std::array<std::atomic<int>, kPointCount> failures{};

std::size_t Slot(TFailurePoint point) {
  return static_cast<std::size_t>(point);
}

unsigned Bit(TFailurePoint point) {
  return 1u << static_cast<unsigned>(point);
}

}  // namespace

namespace failure_points {

std::atomic<unsigned> armed{0};

void Pass(TFailurePoint point) {
  // fetch_sub returns the count before the subtraction: armed with 2, the first two passes see 2
  // and 1 and return, the third sees 0 and throws.
  if (passesLeft[Slot(point)].fetch_sub(1, std::memory_order_relaxed) > 0) return;
  failures[Slot(point)].fetch_add(1, std::memory_order_relaxed);
  throw EFailurePoint("отказ, вызванный проверкой, в шаге " + std::to_string(Slot(point)));
}

}  // namespace failure_points

TArmedFailurePoint::TArmedFailurePoint(TFailurePoint point, int passesBefore) : point_(point) {
  passesLeft[Slot(point)].store(passesBefore, std::memory_order_relaxed);
  failures[Slot(point)].store(0, std::memory_order_relaxed);
  failure_points::armed.fetch_or(Bit(point));
}

TArmedFailurePoint::~TArmedFailurePoint() {
  failure_points::armed.fetch_and(~Bit(point_));
}

int TArmedFailurePoint::Failures() const {
  return failures[Slot(point_)].load(std::memory_order_relaxed);
}

}  // namespace platform
