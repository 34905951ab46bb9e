// The selection of a layer's shapes by a box, and the list of loaded layers.

#include <algorithm>
#include <utility>

#include "core/Predicates.h"
#include "exchange/GISLayer.h"
#include "project/StoredPaths.h"

namespace {

// Compares in plan only, z is ignored. Min must hold the smaller x and y: with the corners swapped
// on an axis no point passes.
bool InRect(const TXYZ& p, const TXYZ& Min, const TXYZ& Max) {
  return p.x >= Min.x && p.x <= Max.x && p.y >= Min.y && p.y <= Max.y;
}

// The segments of a part: a ring closes back to its first point.
template <typename Visit>
bool AnySegment(const TGISPart& part, Visit visit) {
  const TAXYZ& pts = part.Points;
  // Written as i + 1 < size because size() - 1 would wrap round for a part without points.
  for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    if (visit(pts[i], pts[i + 1])) return true;
  return part.Ring && pts.size() > 2 && visit(pts.back(), pts.front());
}

// Tests the four sides only, so a segment lying wholly within the box gives false;
// ShapeTouchesRect has already caught that case by its points.
bool SegmentMeetsRect(const TXYZ& A, const TXYZ& B, const TXYZ& Min, const TXYZ& Max) {
  // The corners run round the box, so (i + 1) % 4 pairs each with its neighbour and the last with
  // the first.
  const TXYZ corners[4] = {MakeXYZ(Min.x, Min.y, 0), MakeXYZ(Max.x, Min.y, 0), MakeXYZ(Max.x, Max.y, 0),
                           MakeXYZ(Min.x, Max.y, 0)};
  TXYZ crossing;
  for (int i = 0; i < 4; ++i)
    if (SegmentsIntersection2D(A, B, corners[i], corners[(i + 1) % 4], crossing)) return true;
  return false;
}

// Inside the shape's area by the even-odd rule over all its rings (holes and separate polygons
// alike).
bool InsideRings(const TGISShape& shape, const TXYZ& p) {
  // Each ring around the point flips the answer: in a hole both the outer ring and the hole
  // contain it, so false, true, false.
  bool inside = false;
  for (const TGISPart& part : shape.Parts)
    if (part.Ring && part.Points.size() > 2 && PointInPolygon2D(part.Points, p)) inside = !inside;
  return inside;
}

// The order matters for the last test: once no point lies in the box and no edge meets its sides,
// the whole box is on one side of every ring, so one corner can speak for it.
bool ShapeTouchesRect(const TGISShape& shape, const TXYZ& Min, const TXYZ& Max) {
  for (const TGISPart& part : shape.Parts) {
    for (const TXYZ& p : part.Points)
      if (InRect(p, Min, Max)) return true;
    if (AnySegment(part, [&](const TXYZ& A, const TXYZ& B) { return SegmentMeetsRect(A, B, Min, Max); }))
      return true;
  }
  // A box wholly inside a polygon touches none of its points or edges.
  return InsideRings(shape, MakeXYZ(Min.x, Min.y, 0));
}

bool ShapeInsideRect(const TGISShape& shape, const TXYZ& Min, const TXYZ& Max) {
  // Stays false for a shape without points, which is therefore not taken as lying inside.
  bool any = false;
  for (const TGISPart& part : shape.Parts) {
    for (const TXYZ& p : part.Points) {
      // Checking points is enough: a box is convex, so a segment between two points inside it
      // cannot leave it.
      if (!InRect(p, Min, Max)) return false;
      any = true;
    }
  }
  return any;
}

}  // namespace

std::string EmptyLayerMessage(const std::string& layerFileName) {
  return "В слое «" + layerFileName + "» нет объектов: показывать и импортировать нечего.";
}

// Members are initialised in the order the class declares them, so selected_ can take its size
// from shapes_; declaring it before shapes_ would break this.
TGISLayer::TGISLayer(std::string fileName, int shapeType, std::vector<std::string> fieldNames,
                     std::vector<TGISShape> shapes, std::vector<std::vector<std::string>> cells)
    : fileName_(std::move(fileName)),
      shapeType_(shapeType),
      fieldNames_(std::move(fieldNames)),
      shapes_(std::move(shapes)),
      cells_(std::move(cells)),
      selected_(shapes_.size(), false) {
  // Missing rows and cells become empty strings and surplus ones are dropped, so every valid field
  // and shape pair has a cell.
  cells_.resize(shapes_.size());
  for (auto& row : cells_) row.resize(fieldNames_.size());
  ComputeExtents();
}

std::string TGISLayer::LayerFileName() const {
  return BareFileName(fileName_);
}

const std::string& TGISLayer::CellValue(int field, int shape) const {
  // Rows are by shape, though the field comes first in the arguments. A negative index casts to a
  // huge one, so at() throws std::out_of_range for it too.
  return cells_.at(static_cast<std::size_t>(shape)).at(static_cast<std::size_t>(field));
}

void TGISLayer::SetProjection(std::string projection, bool geographic, std::string referenceName,
                              bool referenceAssumed) {
  projection_ = std::move(projection);
  geographic_ = geographic;
  referenceName_ = std::move(referenceName);
  referenceAssumed_ = referenceAssumed;
}

int TGISLayer::ShapeTypeOf(int index) const {
  const int own = Shape(index).Type;
  return own != kShpNull ? own : shapeType_;
}

std::vector<std::pair<int, int>> TGISLayer::ShapeTypeCounts() const {
  std::vector<std::pair<int, int>> counts;
  for (int i = 0; i < NumShapes(); ++i) {
    const int type = ShapeTypeOf(i);
    // A linear search keeps first-come order: types 5, 3, 5 give {5, 2}, {3, 1}.
    const auto it = std::find_if(counts.begin(), counts.end(), [type](const auto& c) { return c.first == type; });
    if (it != counts.end()) {
      ++it->second;
    } else {
      counts.emplace_back(type, 1);
    }
  }
  return counts;
}

void TGISLayer::ComputeExtents() {
  bool first = true;
  extents_ = {};
  for (const TGISShape& shape : shapes_) {
    for (const TGISPart& part : shape.Parts) {
      for (const TXYZ& p : part.Points) {
        // The first point seeds both corners. Starting from zeros would pull in the origin: x of
        // 100 and 200 would give 0 to 200.
        if (first) {
          extents_[0] = MakeXYZ(p.x, p.y, 0);
          extents_[1] = extents_[0];
          first = false;
        }
        extents_[0].x = std::min(extents_[0].x, p.x);
        extents_[0].y = std::min(extents_[0].y, p.y);
        extents_[1].x = std::max(extents_[1].x, p.x);
        extents_[1].y = std::max(extents_[1].y, p.y);
      }
    }
  }
}

void TGISLayer::SelectAll() {
  std::fill(selected_.begin(), selected_.end(), true);
}

void TGISLayer::ClearSelection() {
  std::fill(selected_.begin(), selected_.end(), false);
}

int TGISLayer::NumSelected() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

std::vector<int> TGISLayer::ShapesInBox(const TXYZ& Min, const TXYZ& Max, unsigned mode) const {
  std::vector<int> found;
  for (int i = 0; i < NumShapes(); ++i) {
    const TGISShape& shape = shapes_[static_cast<std::size_t>(i)];
    // Any mode other than kSelectInclusion counts as touching.
    const bool taken =
        mode == kSelectInclusion ? ShapeInsideRect(shape, Min, Max) : ShapeTouchesRect(shape, Min, Max);
    if (taken) found.push_back(i);
  }
  return found;
}

void TGISLayer::SelectInBox(const TXYZ& Min, const TXYZ& Max, unsigned mode) {
  ClearSelection();
  for (int index : ShapesInBox(Min, Max, mode)) SetShapeSelected(index, true);
}

int TGISLayerList::Add(std::unique_ptr<TGISLayer> layer) {
  // Handles are not reused after a removal, so an old one finds nothing instead of another layer.
  const int handle = nextHandle_++;
  layers_.push_back({handle, std::move(layer)});
  return handle;
}

int TGISLayerList::LayerHandle(int position) const {
  // Add never gives out -1, so LayerAt yields nullptr for a bad position.
  if (position < 0 || position >= NumLayers()) return -1;
  return layers_[static_cast<std::size_t>(position)].handle;
}

// The list keeps ownership. The pointer survives reordering and growth, since only the unique_ptr
// moves, but not RemoveLayer.
TGISLayer* TGISLayerList::Layer(int handle) const {
  for (const Entry& entry : layers_)
    if (entry.handle == handle) return entry.layer.get();
  return nullptr;
}

bool TGISLayerList::MoveLayerUp(int position) {
  // Up means a higher position, drawn later: of three layers, 0 moves to 1, while 2 is refused.
  if (position < 0 || position + 1 >= NumLayers()) return false;
  std::swap(layers_[static_cast<std::size_t>(position)], layers_[static_cast<std::size_t>(position) + 1]);
  return true;
}

bool TGISLayerList::MoveLayerDown(int position) {
  if (position <= 0 || position >= NumLayers()) return false;
  std::swap(layers_[static_cast<std::size_t>(position)], layers_[static_cast<std::size_t>(position) - 1]);
  return true;
}

bool TGISLayerList::RemoveLayer(int handle) {
  const auto it = std::find_if(layers_.begin(), layers_.end(), [&](const Entry& e) { return e.handle == handle; });
  if (it == layers_.end()) return false;
  // Destroys the layer; later positions drop by one while their handles stay.
  layers_.erase(it);
  return true;
}
