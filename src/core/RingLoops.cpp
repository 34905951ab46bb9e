#include "core/RingLoops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <numbers>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/Predicates.h"

namespace {

// Points closer than this on both axes in plan are one vertex.
constexpr double kSamePlanPointTol = 0.001;
// Coordinates beyond this, and those that are no finite numbers, are left to the plain scans.
constexpr double kLargestIndexedCoordinate = 1e15;

bool Indexable(const TAXYZ& Q) {
  return std::all_of(Q.begin(), Q.end(), [](const TXYZ& p) {
    return std::fabs(p.x) <= kLargestIndexedCoordinate && std::fabs(p.y) <= kLargestIndexedCoordinate;
  });
}

struct TCellKey {
  std::int64_t x;
  std::int64_t y;
  bool operator==(const TCellKey&) const = default;
};

struct TCellKeyHash {
  std::size_t operator()(const TCellKey& k) const {
    return std::hash<std::int64_t>()(k.x) ^ (std::hash<std::int64_t>()(k.y) * 0x9e3779b97f4a7c15ULL);
  }
};

// ---- Repeated vertices ----------------------------------------------------------------------------

// The positions of the points by cells twice the tolerance wide: a point within the tolerance of
// another lies in its cell or in one of the eight around it, whatever the rounding of the cells.
class TPointCells {
 public:
  explicit TPointCells(const TAXYZ& points) : points_(points) {
    for (std::size_t k = 0; k < points.size(); ++k) cells_[CellOf(points[k])].push_back(k);
  }

  // The smallest position from `from` on whose point is the same as p in plan; npos for none.
  std::size_t First(const TXYZ& p, std::size_t from) const {
    std::size_t best = npos;
    const TCellKey home = CellOf(p);
    for (std::int64_t dx = -1; dx <= 1; ++dx) {
      for (std::int64_t dy = -1; dy <= 1; ++dy) {
        const auto cell = cells_.find({home.x + dx, home.y + dy});
        if (cell == cells_.end()) continue;
        const std::vector<std::size_t>& list = cell->second;
        for (auto k = std::lower_bound(list.begin(), list.end(), from); k != list.end() && *k < best; ++k) {
          if (SamePoint2D(points_[*k], p, kSamePlanPointTol)) {
            best = *k;
            break;
          }
        }
      }
    }
    return best;
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

 private:
  static TCellKey CellOf(const TXYZ& p) {
    constexpr double kCell = 2 * kSamePlanPointTol;
    return {static_cast<std::int64_t>(std::floor(p.x / kCell)),
            static_cast<std::int64_t>(std::floor(p.y / kCell))};
  }

  const TAXYZ& points_;
  std::unordered_map<TCellKey, std::vector<std::size_t>, TCellKeyHash> cells_;
};

// ---- Crossing edges -------------------------------------------------------------------------------

// Two edges are searched for a meeting through either of two indexes, which together name every
// pair SegmentsIntersection2D can find to meet (see TCrossingSearch):
// - a pair at an angle of at least kParallelSine meets, as rounded, only where the lines meet within
//   kBoxReach times the outline's size of both segments, so the segments' boxes widened by that
//   much overlap: a grid of cells holds the edges by their widened boxes;
// - a pair nearer to parallel than that meets, as rounded, only when each segment lies on the
//   other's line but for a small multiple of the angle and of the rounding: an ordered map holds
//   the edges by their direction, in bins twice kParallelSine wide, and the offset of their line.
// The rounding of the three sums of the intersection moves its position along each segment by at
// most about 6 units of the last place times (distance between the segments + 2 lengths) over the
// sine of the angle, which is below kBoxReach / 2 of the outline's size for every angle the grid
// serves.
constexpr double kParallelSine = 1e-9;
constexpr double kBoxReach = 2e-5;
// The rounding of a difference or a product, generously, in units of the size of the terms.
constexpr double kRounding = 8 * 2.220446049250313e-16;
// Edges whose widened box covers more cells than this are candidates of every edge.
constexpr std::size_t kMostCellsPerEdge = 64;

// The place of a node along the outline: the original point k is (k, 0); a crossing point put in
// before node b is (b's major, b's minor - 1), since the nodes between the point before it and b
// left with the cut.
struct TPlace {
  std::int64_t major = 0;
  std::int64_t minor = 0;
  bool operator<(const TPlace& o) const { return major < o.major || (major == o.major && minor < o.minor); }
};

class TCrossingSearch {
 public:
  explicit TCrossingSearch(const TAXYZ& Q);
  // Cuts off the loops as the plain scan does, and leaves the rest in Q.
  TAAXYZ Run(TAXYZ& Q);

 private:
  struct TNode {
    TXYZ p;
    int prev = -1;
    int next = -1;
    TPlace place;
    bool alive = true;
    // Changed whenever the edge starting here changes or goes, so that index entries made for an
    // earlier edge are known for stale.
    std::uint32_t version = 0;
  };
  struct TEntry {
    int edge;
    std::uint32_t version;
  };
  struct TPair {
    int i = -1;
    int j = -1;
  };

  bool IsEdge(int e) const { return nodes_[static_cast<std::size_t>(e)].alive && Next(e) >= 0; }
  int Next(int n) const { return nodes_[static_cast<std::size_t>(n)].next; }
  int Prev(int n) const { return nodes_[static_cast<std::size_t>(n)].prev; }
  const TXYZ& At(int n) const { return nodes_[static_cast<std::size_t>(n)].p; }
  const TPlace& PlaceOf(int n) const { return nodes_[static_cast<std::size_t>(n)].place; }
  bool Meet(int i, int j, TXYZ& X) const {
    return SegmentsIntersection2D(At(i), At(Next(i)), At(j), At(Next(j)), X);
  }

  void IndexEdge(int e);
  void CellRange(double lo, double hi, double origin, std::size_t count, std::size_t& first,
                 std::size_t& last) const;
  // The edges (other than e) either index names for edge e, each once, in no particular order.
  void Candidates(int e, std::vector<int>& out);
  void Take(const TEntry& entry, int e, std::vector<int>& out);
  std::int64_t BinOf(const TXYZ& a, const TXYZ& b) const;
  double OffsetIn(std::int64_t bin, const TXYZ& p) const;

  // The first pair from edge `from` on, in the scan's order.
  TPair FirstFrom(int from);
  // The first pair whose first edge lies before edge i and whose second is one of the two edges a
  // cut at i has just made (i and the one after it).
  TPair FirstBefore(int i);
  // Cuts off the loop of the pair; returns the loop.
  TAXYZ Cut(const TPair& pair);

  std::vector<TNode> nodes_;
  int head_ = 0;
  int closing_ = 0;
  std::size_t count_ = 0;
  // The outline's box and size; the grid.
  double minX_ = 0, minY_ = 0, size_ = 0, cell_ = 1, reach_ = 0;
  std::size_t columns_ = 1, rows_ = 1;
  std::vector<std::vector<TEntry>> cells_;
  std::vector<TEntry> wide_;
  // Edges by (direction bin, offset of their line in that bin's direction).
  std::multimap<std::pair<std::int64_t, double>, TEntry> lines_;
  std::int64_t bins_ = 1;
  TXYZ centre_{};
  // A candidate taken in the current query has its node's stamp set to the query's number.
  std::vector<std::uint64_t> stamp_;
  std::uint64_t query_ = 0;
};

TCrossingSearch::TCrossingSearch(const TAXYZ& Q) : count_(Q.size()) {
  nodes_.resize(Q.size());
  double maxX = Q.front().x, maxY = Q.front().y;
  minX_ = maxX;
  minY_ = maxY;
  double perimeter = 0;
  for (std::size_t k = 0; k < Q.size(); ++k) {
    TNode& node = nodes_[k];
    node.p = Q[k];
    node.prev = static_cast<int>(k) - 1;
    node.next = k + 1 < Q.size() ? static_cast<int>(k) + 1 : -1;
    node.place = {static_cast<std::int64_t>(k), 0};
    minX_ = std::min(minX_, Q[k].x);
    minY_ = std::min(minY_, Q[k].y);
    maxX = std::max(maxX, Q[k].x);
    maxY = std::max(maxY, Q[k].y);
    if (k > 0) perimeter += std::hypot(Q[k].x - Q[k - 1].x, Q[k].y - Q[k - 1].y);
  }
  head_ = 0;
  closing_ = static_cast<int>(Q.size()) - 1;
  // Crossing points lie on the edges, so within the box but for rounding.
  size_ = std::hypot(maxX - minX_, maxY - minY_) * 1.01;
  centre_ = MakeXYZ((minX_ + maxX) / 2, (minY_ + maxY) / 2, 0);
  reach_ = kBoxReach * size_;
  const double n = static_cast<double>(Q.size());
  cell_ = std::max({perimeter / n, size_ / std::sqrt(n), 1e-9 * (1 + size_)});
  columns_ = static_cast<std::size_t>(std::min(n + 1, (maxX - minX_ + 2 * reach_) / cell_ + 1));
  rows_ = static_cast<std::size_t>(std::min(n + 1, (maxY - minY_ + 2 * reach_) / cell_ + 1));
  columns_ = std::max<std::size_t>(columns_, 1);
  rows_ = std::max<std::size_t>(rows_, 1);
  cells_.resize(columns_ * rows_);
  bins_ = static_cast<std::int64_t>(std::numbers::pi / (2 * kParallelSine)) + 1;
  stamp_.assign(nodes_.size(), 0);
  for (int e = head_; e != closing_; e = Next(e)) IndexEdge(e);
}

void TCrossingSearch::CellRange(double lo, double hi, double origin, std::size_t count, std::size_t& first,
                                std::size_t& last) const {
  const double top = static_cast<double>(count - 1);
  first = static_cast<std::size_t>(std::clamp(std::floor((lo - origin) / cell_), 0.0, top));
  last = static_cast<std::size_t>(std::clamp(std::floor((hi - origin) / cell_), 0.0, top));
}

std::int64_t TCrossingSearch::BinOf(const TXYZ& a, const TXYZ& b) const {
  double angle = std::atan2(b.y - a.y, b.x - a.x);
  if (angle < 0) angle += std::numbers::pi;
  if (angle >= std::numbers::pi) angle -= std::numbers::pi;
  return std::min<std::int64_t>(static_cast<std::int64_t>(angle / (2 * kParallelSine)), bins_ - 1);
}

// The signed distance of p from the line through the outline's centre in the bin's direction.
double TCrossingSearch::OffsetIn(std::int64_t bin, const TXYZ& p) const {
  const double angle = (static_cast<double>(bin) + 0.5) * 2 * kParallelSine;
  return std::cos(angle) * (p.y - centre_.y) - std::sin(angle) * (p.x - centre_.x);
}

void TCrossingSearch::IndexEdge(int e) {
  const TXYZ& a = At(e);
  const TXYZ& b = At(Next(e));
  // An edge of no length in plan meets nothing (its lines' determinant is exactly 0).
  if (a.x == b.x && a.y == b.y) return;
  const TEntry entry{e, nodes_[static_cast<std::size_t>(e)].version};
  std::size_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  CellRange(std::min(a.x, b.x) - reach_, std::max(a.x, b.x) + reach_, minX_ - reach_, columns_, c0, c1);
  CellRange(std::min(a.y, b.y) - reach_, std::max(a.y, b.y) + reach_, minY_ - reach_, rows_, r0, r1);
  if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMostCellsPerEdge) {
    wide_.push_back(entry);
  } else {
    for (std::size_t r = r0; r <= r1; ++r)
      for (std::size_t c = c0; c <= c1; ++c) cells_[r * columns_ + c].push_back(entry);
  }
  const std::int64_t bin = BinOf(a, b);
  lines_.emplace(std::make_pair(bin, OffsetIn(bin, a)), entry);
}

void TCrossingSearch::Take(const TEntry& entry, int e, std::vector<int>& out) {
  const auto k = static_cast<std::size_t>(entry.edge);
  if (entry.edge == e || stamp_[k] == query_ || !IsEdge(entry.edge) || nodes_[k].version != entry.version)
    return;
  stamp_[k] = query_;
  out.push_back(entry.edge);
}

void TCrossingSearch::Candidates(int e, std::vector<int>& out) {
  ++query_;
  const TXYZ& a = At(e);
  const TXYZ& b = At(Next(e));
  if (a.x == b.x && a.y == b.y) return;
  std::size_t c0 = 0, c1 = 0, r0 = 0, r1 = 0;
  CellRange(std::min(a.x, b.x) - reach_, std::max(a.x, b.x) + reach_, minX_ - reach_, columns_, c0, c1);
  CellRange(std::min(a.y, b.y) - reach_, std::max(a.y, b.y) + reach_, minY_ - reach_, rows_, r0, r1);
  for (std::size_t r = r0; r <= r1; ++r)
    for (std::size_t c = c0; c <= c1; ++c)
      for (const TEntry& entry : cells_[r * columns_ + c]) Take(entry, e, out);
  for (const TEntry& entry : wide_) Take(entry, e, out);
  // Nearly parallel edges whose line passes within the window of a.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const double window =
      2 * (2 * size_ * kParallelSine + length * (kParallelSine + kRounding) + 2 * kRounding * size_) + 1e-12;
  const std::int64_t bin = BinOf(a, b);
  for (std::int64_t step = -1; step <= 1; ++step) {
    const std::int64_t near = ((bin + step) % bins_ + bins_) % bins_;
    const double offset = OffsetIn(near, a);
    const auto from = lines_.lower_bound({near, offset - window});
    const auto to = lines_.upper_bound({near, offset + window});
    for (auto it = from; it != to; ++it) Take(it->second, e, out);
  }
}

TCrossingSearch::TPair TCrossingSearch::FirstFrom(int from) {
  std::vector<int> candidates;
  const auto byPlace = [this](int x, int y) { return PlaceOf(x) < PlaceOf(y); };
  for (int i = from; Next(i) >= 0 && Next(Next(i)) >= 0 && Next(Next(Next(i))) >= 0; i = Next(i)) {
    candidates.clear();
    Candidates(i, candidates);
    const TPlace& after = PlaceOf(Next(i));
    std::erase_if(candidates,
                  [&](int j) { return !(after < PlaceOf(j)) || (i == head_ && Next(j) == closing_); });
    std::sort(candidates.begin(), candidates.end(), byPlace);
    TXYZ X;
    for (int j : candidates)
      if (Meet(i, j, X)) return {i, j};
  }
  return {};
}

TCrossingSearch::TPair TCrossingSearch::FirstBefore(int i) {
  const int made = Next(i);
  std::vector<int> candidates;
  std::vector<int> more;
  Candidates(i, candidates);
  Candidates(made, more);
  candidates.insert(candidates.end(), more.begin(), more.end());
  const TPlace& at = PlaceOf(i);
  std::erase_if(candidates, [&](int k) { return !(PlaceOf(k) < at); });
  std::sort(candidates.begin(), candidates.end(), [this](int x, int y) { return PlaceOf(x) < PlaceOf(y); });
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  TXYZ X;
  for (int k : candidates) {
    // Edge i pairs with edges two or more before it; the edge after it with any edge before i,
    // but the first edge not with the last.
    if (k != Prev(i) && Meet(k, i, X)) return {k, i};
    if (!(k == head_ && Next(made) == closing_) && Meet(k, made, X)) return {k, made};
  }
  return {};
}

TAXYZ TCrossingSearch::Cut(const TPair& pair) {
  TXYZ X;
  Meet(pair.i, pair.j, X);
  TAXYZ loop;
  loop.push_back(X);
  const int after = Next(pair.j);
  for (int n = Next(pair.i); n != after; n = Next(n)) {
    loop.push_back(At(n));
    TNode& gone = nodes_[static_cast<std::size_t>(n)];
    gone.alive = false;
    ++gone.version;
    --count_;
  }
  loop.push_back(X);
  TNode cross;
  cross.p = X;
  cross.prev = pair.i;
  cross.next = after;
  cross.place = {PlaceOf(after).major, PlaceOf(after).minor - 1};
  const int made = static_cast<int>(nodes_.size());
  nodes_.push_back(cross);
  stamp_.push_back(0);
  ++count_;
  TNode& start = nodes_[static_cast<std::size_t>(pair.i)];
  start.next = made;
  ++start.version;
  nodes_[static_cast<std::size_t>(after)].prev = made;
  IndexEdge(pair.i);
  IndexEdge(made);
  return loop;
}

TAAXYZ TCrossingSearch::Run(TAXYZ& Q) {
  TAAXYZ loops;
  const std::size_t maxSplits = count_;
  TPair pending;
  int from = head_;
  for (std::size_t split = 0; split <= maxSplits && count_ >= 4; ++split) {
    const TPair pair = pending.i >= 0 ? pending : FirstFrom(from);
    if (pair.i < 0) break;
    loops.push_back(Cut(pair));
    if (count_ <= 2) {
      Q.clear();
      return loops;
    }
    // Every pair before the cut's first edge was apart before the cut and is apart now, but for
    // the two edges the cut made: the scan from the start first meets those.
    from = pair.i;
    pending = FirstBefore(pair.i);
  }
  Q.clear();
  for (int n = head_; n >= 0; n = Next(n)) Q.push_back(At(n));
  return loops;
}

}  // namespace

TAAXYZ PlainSplitAtRepeatedVertices(TAXYZ& Q) {
  TAAXYZ loops;
  // Each split removes at least one point, so the scans are bounded by the point count.
  const std::size_t maxSplits = Q.size();
  for (std::size_t split = 0; split <= maxSplits; ++split) {
    bool found = false;
    for (std::size_t i = 0; i + 1 < Q.size() && !found; ++i) {
      for (std::size_t j = i + 1; j < Q.size(); ++j) {
        if (!SamePoint2D(Q[i], Q[j], kSamePlanPointTol)) continue;
        loops.emplace_back(Q.begin() + i, Q.begin() + j);
        Q.erase(Q.begin() + i + 1, Q.begin() + j + 1);
        if (Q.size() <= 2) Q.clear();
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  return loops;
}

TAAXYZ SplitAtRepeatedVertices(TAXYZ& Q) {
  if (Q.empty() || !Indexable(Q)) return PlainSplitAtRepeatedVertices(Q);
  const TAXYZ points = std::move(Q);
  const TPointCells cells(points);
  TAAXYZ loops;
  // Q is `kept` (the points up to the scan's first point i, as positions in `points`) followed by
  // points[rest..]: a cut removes the points right after i, so the ones after it stay whole. The
  // points before i pair with none of those after them: the scan goes on at i.
  std::vector<std::size_t> kept = {0};
  std::size_t rest = 1;
  while (rest < points.size()) {
    const std::size_t i = kept.back();
    const std::size_t j = cells.First(points[i], rest);
    if (j == TPointCells::npos) {
      kept.push_back(rest++);
      continue;
    }
    TAXYZ loop = {points[i]};
    loop.insert(loop.end(), points.begin() + static_cast<std::ptrdiff_t>(rest),
                points.begin() + static_cast<std::ptrdiff_t>(j));
    loops.push_back(std::move(loop));
    rest = j + 1;
    if (kept.size() + (points.size() - rest) <= 2) {
      Q.clear();
      return loops;
    }
  }
  Q.clear();
  for (std::size_t k : kept) Q.push_back(points[k]);
  return loops;
}

TAAXYZ PlainSplitAtCrossings(TAXYZ& Q) {
  TAAXYZ loops;
  const std::size_t maxSplits = Q.size();
  for (std::size_t split = 0; split <= maxSplits && Q.size() >= 4; ++split) {
    const std::size_t m = Q.size() - 1;
    bool found = false;
    for (std::size_t i = 0; i + 3 <= m && !found; ++i) {
      for (std::size_t j = i + 2; j <= m - 1; ++j) {
        if (i == 0 && j == m - 1) continue;  // the two edges meeting at the closing point
        TXYZ X;
        if (!SegmentsIntersection2D(Q[i], Q[i + 1], Q[j], Q[j + 1], X)) continue;
        TAXYZ loop;
        loop.reserve(j - i + 2);
        loop.push_back(X);
        loop.insert(loop.end(), Q.begin() + i + 1, Q.begin() + j + 1);
        loop.push_back(X);
        loops.push_back(std::move(loop));
        Q.erase(Q.begin() + i + 1, Q.begin() + j + 1);
        Q.insert(Q.begin() + i + 1, X);
        if (Q.size() <= 2) Q.clear();
        found = true;
        break;
      }
    }
    if (!found) break;
  }
  return loops;
}

TAAXYZ SplitAtCrossings(TAXYZ& Q) {
  if (Q.size() < 4 || !Indexable(Q)) return PlainSplitAtCrossings(Q);
  TCrossingSearch search(Q);
  return search.Run(Q);
}
