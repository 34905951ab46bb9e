#pragma once
// A facade wall of a building body: the faces of one plane side (a facade segment, the base or
// the roof) with its outline, corners, normal and facade properties. The faces belong to the
// body; the wall refers to them.

#include <array>
#include <cstdint>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"
#include "world/bodies/PropertyRecords.h"

class TBody;
class TFace;
class TMyVertex;

// Wall kinds (tip).
inline constexpr std::uint8_t kWallFacade = 0;
inline constexpr std::uint8_t kWallBase = 1;
inline constexpr std::uint8_t kWallRoof = 2;

class TWall : public TWorldBasis {
 public:
  // Copies the body's colours and its common facade record.
  explicit TWall(TBody* fParentBody);
  const char* ClassName() const override { return "TWall"; }

  TBody* ParentBody = nullptr;
  std::uint8_t tip = kWallFacade;
  // Closed outline: outline vertices in ring order, the first repeated at the end.
  std::vector<TMyVertex*> Bound;
  std::array<TXYZ, 2> BoundBox{};
  // Corners of a four-cornered wall in ring order from the lower start.
  std::array<TXYZ, 4> Points{};
  std::vector<TFace*> WallFaces;
  TXYZ Normal;
  TWallProps Props;
  TColor FaceColor = 0;
  TColor RibColor = 0;
};
