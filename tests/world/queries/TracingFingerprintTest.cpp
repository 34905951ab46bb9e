// The ways a trace finds over a rolling relief with a few hundred buildings and screens, taken
// bit for bit as a fingerprint: the speed-ups of the tracing (indexes, the refinement's resumed
// passes) must give every way exactly as before.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/queries/WorldQueries.h"

namespace {

// FNV-1a over the bytes of what a trace gives.
struct TFingerprint {
  std::uint64_t hash = 1469598103934665603ull;
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  }
  void Add(bool b) { Add(&b, 1); }
  void Add(const TTrace& trace) {
    Add(trace.OffTrace);
    const std::uint64_t count = trace.TracePoints.size();
    Add(&count, sizeof count);
    for (const TXYZ& p : trace.TracePoints) {
      Add(&p.x, sizeof p.x);
      Add(&p.y, sizeof p.y);
      Add(&p.z, sizeof p.z);
    }
  }
  void Add(const TTraceResult& r) {
    Add(r.Exists);
    Add(r.HasTraces);
    Add(r.NoShieldsTraces);
    Add(r.LeftTrace);
    Add(r.RightTrace);
    Add(r.UpTrace);
    Add(r.DownTrace);
  }
};

// A 400 m square: relief of 40 x 40 squares, 10 x 10 buildings of 8 to 35 m, three screens.
struct TBlock {
  TBlock() {
    tracetest::AddCityBlock(world, {.half = 200, .buildings = 10, .first = -180, .pitch = 38, .screens = 3,
                                    .firstScreen = -117, .screenReach = 170});
  }
  TWorld world;
};

std::uint64_t TraceAll(const TWorld& world, int& blocked) {
  TFingerprint print;
  blocked = 0;
  for (int k = 0; k < 48; ++k) {
    const double a = 0.41 * k;
    const TXYZ receiver = MakeXYZ(175 * std::cos(a), 175 * std::sin(1.3 * a), 8);
    const TXYZ source = MakeXYZ(-160 * std::cos(0.7 * a), 170 * std::sin(a + 1), 4);
    const TTraceResult r = TWorldQueries(world).TraceSoundRay4(source, receiver, 1000, false);
    blocked += r.HasTraces ? 1 : 0;
    print.Add(r);
  }
  return print.hash;
}

}  // namespace

TEST(TracingFingerprint, EveryWayIsAsItWasBitForBit) {
  TBlock block;
  int blocked = 0;
  const std::uint64_t scanned = TraceAll(block.world, blocked);
  EXPECT_GT(blocked, 30) << "most straight paths are blocked";
  block.world.BuildFaceIndexes();
  const std::uint64_t indexed = TraceAll(block.world, blocked);
  EXPECT_EQ(indexed, scanned) << "the indexes change no way";
  // Taken from the tracing as it stood before the refinement resumed its passes.
  EXPECT_EQ(scanned, 17231605426340032538ull) << scanned;
}
