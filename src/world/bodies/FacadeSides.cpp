// The box of the points a face's area test can take in.
//
// The test (PointOnWallFace) takes P in when the face's own area S exceeds the tolerance T and the
// three areas P makes with the face's edges add up to S within T. Each of those areas is half its
// edge's length times P's distance from the edge's line, so every one of them stays below
// K = S + T: P lies within 2K / |e| of the line of each edge e. In the face's plane two such
// strips round the lines through a corner make a parallelogram about that corner; off the plane
// P can be no farther than from any line of the plane. The box holds each corner's parallelogram
// widened by that height off the plane, and is cut down to where the three corners' boxes meet.
//
// K is taken generously: an area whose square comes out below the zero of TriangleArea counts as
// none (at most 0.01 m² each), and rounding moves the sums by far less than the margin added.

#include "world/bodies/FacadeSides.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "core/CommonFunctions.h"
#include "core/VectorMath.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"

namespace {

// What the areas of the three small triangles may lack when each counts as none.
constexpr double kUncountedAreas = 0.05;
// Room kept for rounding: a share of the sums and of the box's size, a share of the size of its
// coordinates, and a length in metres.
constexpr double kRoundingShare = 1e-3;
constexpr double kCoordinateShare = 1e-12;
constexpr double kRoundingLength = 1e-6;

// The same coordinates to the last bit: the area tests of two such points give the same answers.
bool SameBits(const TXYZ& a, const TXYZ& b) {
  return std::memcmp(&a, &b, sizeof(TXYZ)) == 0;
}

double Length(const TXYZ& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The box of the points the face's area test can take in; false when it takes in none.
bool ReachOfFace(const TFace& f, TBoxTree::TItemBox& box) {
  const std::array<TXYZ, 3> corner = {f.Nodes[0].v->pnt, f.Nodes[1].v->pnt, f.Nodes[2].v->pnt};
  const double area = TriangleArea(corner[0], corner[1], corner[2]);
  if (!(area > kSegmentOnWallAreaTolerance)) return false;
  const double K = (area + kSegmentOnWallAreaTolerance + kUncountedAreas) * (1 + kRoundingShare);
  // Edge k runs from corner k to corner k + 1; its strip is within reach[k] of its line.
  std::array<TXYZ, 3> direction{};
  std::array<double, 3> length{};
  std::array<double, 3> reach{};
  for (int k = 0; k < 3; ++k) {
    const TXYZ edge = SubtractXYZ(corner[(k + 1) % 3], corner[k]);
    length[k] = Length(edge);
    direction[k] = MakeXYZ(edge.x / length[k], edge.y / length[k], edge.z / length[k]);
    reach[k] = 2 * K / length[k];
  }
  const double offPlane = std::min({reach[0], reach[1], reach[2]});
  double lo[3] = {-INFINITY, -INFINITY, -INFINITY};
  double hi[3] = {INFINITY, INFINITY, INFINITY};
  for (int k = 0; k < 3; ++k) {
    // The corner k between the incoming edge k - 1 and the outgoing edge k.
    const int in = (k + 2) % 3;
    const double sine = 2 * area / (length[in] * length[k]) * (1 - kRoundingShare);
    const TXYZ& p = corner[k];
    const double along[3] = {p.x, p.y, p.z};
    const double out[3] = {direction[k].x, direction[k].y, direction[k].z};
    const double inward[3] = {direction[in].x, direction[in].y, direction[in].z};
    for (int axis = 0; axis < 3; ++axis) {
      // Along edge k as far as the strip of edge k - 1 allows, and the other way round.
      const double r =
          (reach[in] * std::fabs(out[axis]) + reach[k] * std::fabs(inward[axis])) / sine + offPlane;
      lo[axis] = std::max(lo[axis], along[axis] - r);
      hi[axis] = std::min(hi[axis], along[axis] + r);
    }
  }
  double margin[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double magnitude = std::max(std::fabs(lo[axis]), std::fabs(hi[axis]));
    margin[axis] = kRoundingLength + kRoundingShare * (hi[axis] - lo[axis]) + kCoordinateShare * magnitude;
  }
  box.Min = MakeXYZ(lo[0] - margin[0], lo[1] - margin[1], lo[2] - margin[2]);
  box.Max = MakeXYZ(hi[0] + margin[0], hi[1] + margin[1], hi[2] + margin[2]);
  return true;
}

std::vector<TBoxTree::TItemBox> IndexFaces(const TBody& body, bool walked, std::vector<TWall*>& walls,
                                           std::vector<const TFace*>& faces, std::vector<int>& wallOfFace) {
  std::vector<TBoxTree::TItemBox> boxes;
  for (const auto& wall : body.Walls) {
    if (wall->tip != kWallFacade) continue;
    const int position = static_cast<int>(walls.size());
    walls.push_back(wall.get());
    if (walked) continue;
    for (const TFace* f : wall->WallFaces) {
      TBoxTree::TItemBox box;
      if (!ReachOfFace(*f, box)) continue;
      boxes.push_back(box);
      faces.push_back(f);
      wallOfFace.push_back(position);
    }
  }
  return boxes;
}

}  // namespace

TFacadeSides::TFacadeSides(const TBody& body)
    : walked_(Walked(body)), reach_(IndexFaces(body, walked_, walls_, faces_, wallOfFace_)) {}

bool TFacadeSides::Walked(const TBody& body) {
  std::size_t faces = 0;
  for (const auto& wall : body.Walls)
    if (wall->tip == kWallFacade) faces += wall->WallFaces.size();
  return faces <= kWalkedFaces;
}

void TFacadeSides::WallsHolding(const TXYZ& p, std::vector<int>& out) const {
  candidates_.clear();
  reach_.NearSegment(p, p, candidates_);
  out.clear();
  for (int k : candidates_) {
    const auto face = static_cast<std::size_t>(k);
    if (PointOnWallFace(*faces_[face], p)) out.push_back(wallOfFace_[face]);
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
}

TWall* TFacadeSides::LastWallUnder(const TXYZ& from, const TXYZ& to) const {
  if (walked_) {
    TWall* last = nullptr;
    for (TWall* wall : walls_)
      if (wall->SegmentOnWall(from, to)) last = wall;
    return last;
  }
  // The start of this side is most often the end of the side asked before.
  if (atTo_.known && SameBits(atTo_.point, from)) std::swap(atFrom_, atTo_);
  Hold(from, atFrom_);
  const std::vector<int>& atFrom = atFrom_.walls;
  if (atFrom.empty()) return nullptr;
  Hold(to, atTo_);
  const std::vector<int>& atTo = atTo_.walls;
  // The last wall holding both ends.
  for (auto it = atFrom.rbegin(); it != atFrom.rend(); ++it) {
    if (std::binary_search(atTo.begin(), atTo.end(), *it)) return walls_[static_cast<std::size_t>(*it)];
  }
  return nullptr;
}

void TFacadeSides::Hold(const TXYZ& p, THolding& slot) const {
  if (slot.known && SameBits(slot.point, p)) return;
  WallsHolding(p, slot.walls);
  slot.point = p;
  slot.known = true;
}
