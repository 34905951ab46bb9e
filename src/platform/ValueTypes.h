#pragma once
// The two plain values that the platform's services carry for the model as well as the geometry
// kernel uses them: a point or vector of three reals and a colour. Both are copied by assignment;
// the geometry routines over points live in the kernel (core/GeometryTypes.h and on).

#include <cstdint>
#include <string>
#include <string_view>

// A colour: red in bits 0..7, green in 8..15, blue in 16..23 (the value stored in files and
// in the reference database).
using TColor = std::int32_t;

// A point or a vector; the coordinate type of the whole program.
struct TXYZ {
  double x = 0;
  double y = 0;
  double z = 0;

  // "x:y:z", each coordinate with at most five decimals ("1.23457:2:-0.5").
  std::string ToString() const;
  // Reads the text form tolerantly: the point is zeroed first, the text before the first ":"
  // is x, the text before the next ":" is y and all that remains is z; a missing piece or a
  // piece that is no number gives 0.
  void FromString(std::string_view str);

  friend bool operator==(const TXYZ&, const TXYZ&) = default;
};
