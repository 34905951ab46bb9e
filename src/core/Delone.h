#pragma once
// The triangulated calculation field: a constrained Delaunay triangulation of nodes laid over a
// plane area of the world (a horizontal area, a section, a facade or roof, or an area draped
// over the relief), with one value per node for each named value series, the isolines and
// colour triangles of the current series, and the saved form of the structure.
//
// The field works in its own plane frame (Matrix2D maps world points into it, Matrix3D back);
// every node the structure makes has z = 0 there. A node, a directed edge ("rib", with the
// twin rib of the neighbouring triangle) and a triangle belong to the field's stores
// (DeloneStore.h) and stand in its ordered lists; the nodes are also filed in a spatial index
// (DeloneGrid.h/.cpp) from which the location starts its walk.
//
// The operations are split by concern over several files: DeloneStructure.cpp (the classes and
// their lists), DeloneInsertion.cpp (ribs, triangles, point insertion and flips),
// DeloneConstraints.cpp (constraint edges, included objects, user points, deletions),
// DeloneLocation.cpp (location, adjacency, rebuilding), DeloneBatch.cpp (many free points at
// once, kept Delaunay as they go in), DeloneSuper.cpp (the initial grid,
// outline sampling, placement in the world), DeloneSeries.cpp, DeloneIsolines.cpp,
// DeloneIsolineStyles.cpp, DeloneColours.cpp, DeloneSavedForm.cpp and DeloneExport.cpp.

#include <algorithm>
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "core/DeloneGrid.h"
#include "core/DeloneStore.h"
#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

namespace platform {
class Worksheet;
}
class TDelone;
class TNode;
class TRib;
class TTriang;

// Colour of a node that has not been coloured since its values were initialised.
inline constexpr TColor kUncolouredNode = 0x1FFFFFFF;
inline constexpr TColor kDeloneWhite = 0xFFFFFF;
// The initial grid of a field holds at most this many nodes; a finer step is refused.
inline constexpr double kMaxSuperGridNodes = 2.0e6;
// Isolines and colour bands are made for at most this many levels; a finer step is refused.
inline constexpr double kMaxValueLevels = 1000;
// Series 0 .. kStandardSeriesCount - 1 are the standard series of a noise field.
inline constexpr int kStandardSeriesCount = 23;

// Where an item stands in its field list (-1 when it stands in none). Kept by the lists.
struct TDeloneSlot {
  int pos = -1;
};

// An ordered list of nodes, ribs or triangles of a field (the field's stores own them). Removal
// leaves a hole that keeps the order of the other items and costs constant time; the holes are
// squeezed out by Compact (and now and then by Add), never by a reading: reading by position is
// immediate in a compact list and walks the storage in one with holes, so that readers on
// several tasks may share the list. Slot names the member of T that records the item's place.
template <class T, TDeloneSlot T::*Slot>
class TDeloneList {
  static constexpr int kCompactSlack = 1024;
  // A large field's lists take large pages (see TDeloneStore).
  using Storage = std::vector<T*, platform::TLargeBlockAllocator<T*>>;

 public:
  TDeloneList() = default;
  TDeloneList(const TDeloneList&) = delete;
  TDeloneList& operator=(const TDeloneList&) = delete;

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The item at a position (0 .. Count - 1).
  T* operator[](int index) const {
    if (holes_ == 0) return items_[static_cast<size_t>(index)];
    for (T* t : items_)
      if (t != nullptr && index-- == 0) return t;
    return nullptr;
  }
  // The position of the item, -1 when it is not in this list.
  int IndexOf(const T* item) const {
    if (!Contains(item)) return -1;
    const int slot = (item->*Slot).pos;
    if (holes_ == 0) return slot;
    int position = 0;
    for (int s = 0; s < slot; ++s) position += items_[static_cast<size_t>(s)] != nullptr;
    return position;
  }
  // The positions of all items at once, for a reader that asks for many of them.
  class TPositions {
   public:
    int Of(const T* item) const {
      return item != nullptr && list_->Contains(item) ? bySlot_[static_cast<size_t>((item->*Slot).pos)] : -1;
    }

   private:
    friend class TDeloneList;
    const TDeloneList* list_ = nullptr;
    std::vector<int> bySlot_;
  };
  TPositions Positions() const {
    TPositions out;
    out.list_ = this;
    out.bySlot_.resize(items_.size(), -1);
    int position = 0;
    for (size_t s = 0; s < items_.size(); ++s)
      if (items_[s] != nullptr) out.bySlot_[s] = position++;
    return out;
  }
  bool Contains(const T* item) const {
    if (item == nullptr) return false;
    const int p = (item->*Slot).pos;
    return p >= 0 && p < static_cast<int>(items_.size()) && items_[static_cast<size_t>(p)] == item;
  }
  T* First() const {
    for (T* t : items_)
      if (t != nullptr) return t;
    return nullptr;
  }
  T* Last() const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (*it != nullptr) return *it;
    return nullptr;
  }
  // True when a comes before b in the list (both must be in it).
  bool Before(const T* a, const T* b) const { return (a->*Slot).pos < (b->*Slot).pos; }

  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T*;
    using difference_type = std::ptrdiff_t;
    using pointer = T* const*;
    using reference = T*;
    const_iterator(const Storage* v, size_t i) : v_(v), i_(i) { Skip(); }
    T* operator*() const { return (*v_)[i_]; }
    const_iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    void Skip() {
      while (i_ < v_->size() && (*v_)[i_] == nullptr) ++i_;
    }
    const Storage* v_;
    size_t i_;
  };
  const_iterator begin() const { return const_iterator(&items_, 0); }
  const_iterator end() const { return const_iterator(&items_, items_.size()); }

  // The items in list order, as a plain array.
  std::vector<T*> ToVector() const {
    std::vector<T*> out;
    out.reserve(static_cast<size_t>(count_));
    for (T* t : *this) out.push_back(t);
    return out;
  }

  // ---- Changes; only the field makes them --------------------------------------------------
  void Add(T* item) {
    // Squeezing the holes out from time to time keeps the storage near the item count.
    if (holes_ > count_ + kCompactSlack) Compact();
    (item->*Slot).pos = static_cast<int>(items_.size());
    items_.push_back(item);
    ++count_;
  }
  // Takes the item out. Nothing for an item not in it.
  void Remove(T* item) {
    if (!Contains(item)) return;
    items_[static_cast<size_t>((item->*Slot).pos)] = nullptr;
    (item->*Slot).pos = -1;
    --count_;
    ++holes_;
  }
  // Puts the items standing from the given position on into the given order (the same items).
  void Rearrange(int first, const std::vector<T*>& order) {
    Compact();
    for (size_t k = 0; k < order.size(); ++k) {
      const size_t at = static_cast<size_t>(first) + k;
      items_[at] = order[k];
      (order[k]->*Slot).pos = static_cast<int>(at);
    }
  }
  // Exchanges the items at two positions.
  void Exchange(int i, int j) {
    Compact();
    std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
    (items_[static_cast<size_t>(i)]->*Slot).pos = i;
    (items_[static_cast<size_t>(j)]->*Slot).pos = j;
  }
  // Room for the given number of slots, so that a batch that adds many items does not move the
  // storage again and again while it grows.
  void Reserve(int slotCount) { items_.reserve(static_cast<size_t>(slotCount)); }
  void Clear() {
    for (T* t : items_)
      if (t != nullptr) (t->*Slot).pos = -1;
    items_.clear();
    count_ = 0;
    holes_ = 0;
  }
  // Raw storage for loops that remove items while they walk: slots stay put until the list is
  // next compacted.
  int SlotCount() const { return static_cast<int>(items_.size()); }
  T* AtSlot(int s) const { return items_[static_cast<size_t>(s)]; }
  // Squeezes the holes out (the order of the items stays).
  void Compact() {
    if (holes_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
      if (items_[r] == nullptr) continue;
      items_[w] = items_[r];
      (items_[w]->*Slot).pos = static_cast<int>(w);
      ++w;
    }
    items_.resize(w);
    holes_ = 0;
  }

 private:
  Storage items_;
  int holes_ = 0;
  int count_ = 0;
};

// A short list of a node's triangles or boundary ribs, in no particular order: the first few
// entries are kept in place, more on the heap. A node has six triangles on average, but nearly
// half the nodes of a field have more, the more so for a while as the flips around a new node
// settle, and rarely a boundary rib: room for ten triangles spares most nodes an allocation.
template <class T, std::uint32_t InPlace>
class TNodeLinks {
 public:
  TNodeLinks() = default;
  TNodeLinks(const TNodeLinks& o) { *this = o; }
  TNodeLinks& operator=(const TNodeLinks& o) {
    if (this == &o) return *this;
    count_ = 0;
    for (T* t : o) Add(t);
    return *this;
  }

  void Add(T* t) {
    if (count_ == capacity_) Grow();
    Data()[count_++] = t;
  }
  // Takes out one occurrence; nothing when t is not there.
  void Remove(const T* t) {
    T** d = Data();
    for (std::uint32_t k = 0; k < count_; ++k)
      if (d[k] == t) {
        d[k] = d[--count_];
        return;
      }
  }
  T* const* begin() const { return Data(); }
  T* const* end() const { return Data() + count_; }
  std::uint32_t size() const { return count_; }

 private:
  T** Data() { return heap_ != nullptr ? heap_.get() : inPlace_; }
  T* const* Data() const { return heap_ != nullptr ? heap_.get() : inPlace_; }
  void Grow() {
    auto more = std::make_unique<T*[]>(capacity_ * 2);
    std::copy(begin(), end(), more.get());
    heap_ = std::move(more);
    capacity_ *= 2;
  }
  std::uint32_t count_ = 0;
  std::uint32_t capacity_ = InPlace;
  T* inPlace_[InPlace];
  std::unique_ptr<T*[]> heap_;
};

// A calculation node of a field.
class TNode {
  // The links and lists the structure works with lead, with the position, so that insertions
  // and look-ups read the first cache lines of a node; the values follow.
  friend class TDelone;
  TDeloneGridLink<TNode> gridLink_;
  TDeloneSlot slot_;

 public:
  TNode() = default;
  explicit TNode(std::uint8_t ftip);
  TNode(const TXYZ& fCoord, std::uint8_t ftip);

  // Constraint class: 0 free, 1 the field's border, 2 an object outline or relief edge.
  std::uint8_t tip = 0;
  // Working mark of the classifying algorithms; kept in the saved form.
  std::uint8_t tag = 0;
  // Position in the field frame.
  TXYZ Coord;

 private:
  // Triangles whose node ring holds this node, and the live ribs that start or end here.
  TNodeLinks<TTriang, 10> triangs_;
  TNodeLinks<TRib, 1> liveOut_;
  TNodeLinks<TRib, 1> liveIn_;

 public:
  // The value in the current series (a copy of Values[ValueIndex]).
  double Val = 0;
  TColor ColorVal = kDeloneWhite;
  // The point at which the node was asked for (differs from Coord when it was moved onto an edge).
  TXYZ MicPnt;
  // World position.
  TXYZ Coord3D;
  int ValueIndex = 0;
  // The world has computed this node's values.
  bool Calculated = false;
  // One value per value series.
  std::vector<double> Values;

  // Makes series NewIndex current; the caller keeps NewIndex inside Values.
  void ChangeVal(int NewIndex);
  // Removes series index from Values after switching to series 0; nothing for an index outside.
  void DeleteVal(int index);

  using SlotMember = TDeloneSlot TNode::*;
  static constexpr SlotMember kSlot = &TNode::slot_;
};

// A directed edge of a field triangle.
class TRib {
 public:
  TRib() = default;
  TRib(TNode* n1, TNode* n2);
  TRib(TNode* n1, TNode* n2, std::uint8_t ftip, TTriang* ptri);

  TNode* Node1 = nullptr;
  TNode* Node2 = nullptr;
  // The triangle the rib is a side of; none while it belongs to no triangle.
  TTriang* ParentTriang = nullptr;
  // The rib from Node2 to Node1 in the neighbouring triangle; none on the boundary.
  TRib* MirrorRib = nullptr;
  // The next side of the same triangle.
  TRib* Next = nullptr;
  // Constraint class (0 free, 1 border, 2 object outline or relief edge).
  std::uint8_t tip = 0;
  std::uint8_t tag = 0;
  // Attachment record of the saved form: 0 in no triangle, 1 without a twin, 2 with a twin.
  std::uint8_t state = 0;

 private:
  friend class TDelone;
  TDeloneSlot slot_;
  TDeloneSlot liveSlot_;
  bool inBorder_ = false;

 public:
  using SlotMember = TDeloneSlot TRib::*;
  static constexpr SlotMember kSlot = &TRib::slot_;
  static constexpr SlotMember kLiveSlot = &TRib::liveSlot_;
};

// A link of one of a triangle's two rings (of its nodes and of its ribs). The three links of a
// ring stand together in the triangle, in ring order, in a block aligned to kRingBlock bytes: a
// link knows its place in the ring from its address, and so carries nothing but its node or rib.
inline constexpr std::size_t kRingBlock = 32;
template <class Link>
class TTriangleRingLink {
 public:
  Link* Next() { return First() + (Place() + 1) % 3; }
  const Link* Next() const { return First() + (Place() + 1) % 3; }
  Link* Prev() { return First() + (Place() + 2) % 3; }
  const Link* Prev() const { return First() + (Place() + 2) % 3; }

 private:
  int Place() const {
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(this) % kRingBlock / sizeof(Link));
  }
  Link* First() { return static_cast<Link*>(this) - Place(); }
  const Link* First() const { return static_cast<const Link*>(this) - Place(); }
};
struct TTriNode : TTriangleRingLink<TTriNode> {
  TNode* Node = nullptr;
};
using PTriNodes = TTriNode*;
struct TTriRib : TTriangleRingLink<TTriRib> {
  TRib* Rib = nullptr;
};
static_assert(3 * sizeof(TTriNode) <= kRingBlock && 3 * sizeof(TTriRib) <= kRingBlock);
using PTriRibs = TTriRib*;

// The smallest interior angle of a triangle in degrees, worked out from its corners whenever it
// is read: the flips compare angles by their cosines and need the degrees only in close cases,
// so that a triangle need not spend two arc cosines when it is made.
class TTriangleMinAngle {
 public:
  explicit TTriangleMinAngle(const TTriang* t) : triang_(t) {}
  TTriangleMinAngle(const TTriangleMinAngle&) = delete;
  TTriangleMinAngle& operator=(const TTriangleMinAngle&) = delete;
  operator double() const;

 private:
  const TTriang* triang_;
};

// A triangle of a field with its circumcircle.
class TTriang {
  // The rings lead, then what the empty-circle test reads, so that the walks, the location and
  // the flips find what they need in the first two cache lines of a triangle.
  friend class TDelone;
  alignas(kRingBlock) std::array<TTriNode, 3> nodeRing_{};
  alignas(kRingBlock) std::array<TTriRib, 3> ribRing_{};

 public:
  TTriang() = default;
  explicit TTriang(TDelone* fParentTriangulation);
  TTriang(const TTriang&) = delete;
  TTriang& operator=(const TTriang&) = delete;

  // The node ring and the rib ring (none until the triangle is made).
  PTriNodes Nodes = nullptr;
  PTriRibs Ribs = nullptr;
  // Circumradius and circumcentre in plan.
  double R = 0;
  TXYZ Centr;
  // Smallest interior angle, degrees (of the corners as they stand).
  const TTriangleMinAngle MinAngle{this};
  // 1 or 2 for triangles of the initial grid; kept in the saved form.
  std::uint8_t tag = 0;
  // Working flags of the isoline tracing.
  bool Marked = false;
  bool NoSuchVal = false;

 private:
  TDeloneSlot slot_;

 public:
  // The mean of the corners (field frame).
  TXYZ Centroid;
  TDelone* ParentTriangulation = nullptr;

  // Recomputes Centr, R and Centroid.
  void CalcRadius();
  // Centroid in the world.
  TXYZ Centroid3d() const;
  // p lies in the triangle, edges included.
  bool CheckPoint(const TXYZ& p) const;
  // p lies in the circumcircle, the circle included.
  bool CheckRadius(const TXYZ& pnt) const;
  // The rib-ring link of the side strictly nearest to p, with its distance; none on a tie.
  PTriRibs FindClosestRib(const TXYZ& p, double& DistToRib) const;

  // The node and rib at ring position i (0..2, from the first link); none without rings.
  TNode* NodeAt(int i) const;
  TRib* RibAt(int i) const;
  // The links of the rings in ring order from the first; nothing without rings.
  auto RibLinks() const {
    const TTriRib* b = Ribs != nullptr ? ribRing_.data() : nullptr;
    return std::ranges::iota_view<const TTriRib*, const TTriRib*>(b, b != nullptr ? b + 3 : nullptr);
  }
  auto NodeLinks() const {
    const TTriNode* b = Nodes != nullptr ? nodeRing_.data() : nullptr;
    return std::ranges::iota_view<const TTriNode*, const TTriNode*>(b, b != nullptr ? b + 3 : nullptr);
  }
  bool HasNode(const TNode* n) const;

 private:
  // Sets both rings: nodes (n1, n2, n3), ribs (r1, r2, r3).
  void SetRings(TNode* n1, TNode* n2, TNode* n3, TRib* r1, TRib* r2, TRib* r3);
  // Back to the state of a new triangle of the field (for reuse).
  void Reset(TDelone* field);

 public:
  using SlotMember = TDeloneSlot TTriang::*;
  static constexpr SlotMember kSlot = &TTriang::slot_;
};

// Nodes, ribs and triangles belong to the field's stores; the lists refer to them.
using TNodesList = TDeloneList<TNode, TNode::kSlot>;
using TRibsList = TDeloneList<TRib, TRib::kSlot>;
using TLiveRibsList = TDeloneList<TRib, TRib::kLiveSlot>;
using TTrianglesList = TDeloneList<TTriang, TTriang::kSlot>;

// A node with the triangles around it.
struct TNodeTriangs {
  TNode* Node = nullptr;
  std::vector<TTriang*> NodeTriangs;
};
using TTriangArr = std::vector<TTriang*>;

// A world object whose outline is built into the field: the pieces already inside the field and
// those still outside its border (field frame).
struct TIncudedObj {
  TWorldBasis* TagObject = nullptr;
  TAAXYZ InPolygons;
  TAAXYZ OutPolygons;
};

// A relief edge in the field frame.
struct TSimpleRib {
  TXYZ p1;
  TXYZ p2;
};

// One corner of a colour triangle.
struct TSimpleNode {
  TXYZ pnt;
  double val = 0;
};

// One colour triangle.
struct TSimpleTriang {
  bool isDone = false;
  TColor Color = kDeloneWhite;
  std::array<TSimpleNode, 3> Nodes{};
};

// One connected isoline piece.
struct TSingleIsoline {
  bool visible = true;
  bool selected = false;
  bool closed = false;
  double length = 0;
  TAXYZ XY;
};

// One isoline level with its pieces.
struct TIsoline {
  double val = 0;
  TColor color = 0;
  int width = 1;
  bool visible = true;
  int style = 0;
  std::vector<TSingleIsoline> Lines;
};

// The look of one isoline level.
struct TIsolineVisualStyle {
  double val = 0;
  TColor Color = 0;
  int width = 1;
  bool visible = true;
  int style = 0;

  // {"Value":..,"Color":"clGreen","Width":..,"Visible":"-1","Style":..}
  std::string ToJSONString() const;
  // Reads such an object; throws std::runtime_error when a key is missing or does not convert.
  void FromJSONString(const std::string& jsonString);
};

// The saved form of a triangulation: positions instead of references.
struct TDeloneGeometryNode {
  TXYZ p;
  std::uint8_t tip = 0;
  std::uint8_t tag = 0;
  bool Calculated = false;
};
struct TDeloneGeometryRib {
  std::array<int, 2> nodes{-1, -1};
  int MirrorIndex = -1;
  std::uint8_t tip = 0;
  std::uint8_t tag = 0;
  std::uint8_t state = 0;
};
struct TDeloneGeometryTriang {
  std::array<int, 3> Ribs{-1, -1, -1};
  std::uint8_t tag = 0;
};

struct TDeloneGeometry {
  std::vector<TDeloneGeometryNode> Nodes;
  std::vector<TDeloneGeometryRib> Ribs;
  std::vector<int> LiveRibs;
  std::vector<TDeloneGeometryTriang> Triangs;

  // Items "x:y:z:tip:tag:calc;", "n1:n2:mirror:tip:tag:state;", "rib;", "r1:r2:r3:tag;".
  std::string GenNodesString() const;
  std::string GenRibsString() const;
  std::string GenLiveRibsString() const;
  std::string GenTrianglesString() const;
  // Each empties its array and fills it from the text; a token that is no integer throws
  // EConvertError.
  void FillNodes(const std::string& Str);
  void FillRibs(const std::string& Str);
  void FillLiveRibs(const std::string& Str);
  void FillTriangles(const std::string& Str);
};

// A saved form that does not describe a consistent structure.
class EDeloneGeometryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How reading a values file ended.
enum class TValuesFileLoad {
  Complete,  // every value of every node was read
  Short,     // the file ended early: the first values were read, the others kept
  Failed,    // the file could not be opened, or holds a value that is not finite; nothing changed
};

// The calculated field.
class TDelone : public TWorldBasis {
 public:
  TDelone();
  ~TDelone();
  TDelone(const TDelone&) = delete;
  TDelone& operator=(const TDelone&) = delete;
  const char* ClassName() const override { return "TDelone"; }
  // The world objects whose outlines the field took in (DeloneConstraints.cpp); their pieces stay.
  void WalkReferences(TReferenceWalk& walk) override;

  // ---- Settings and state ----------------------------------------------------------------
  // Draped over the relief (nodes raised through Restore3DProc, constraints from ReliefRibs).
  bool is3D = false;
  // 0 noise, 1 air concentrations, 2 EMI flux density, 3 recalculated as noise.
  int DataFieldType = 0;
  double UnderHeight = 0;
  // The world's operation that raises the nodes of a draped field onto the relief.
  std::function<void(TDelone&)> Restore3DProc;
  std::array<TXYZ, 2> BoundBox2D{};
  std::array<TXYZ, 2> BoundBox3D{};
  // Grid step in metres.
  double SuperStep = 0;
  // Days since 30.12.1899.
  double LastCalcTime = 0;
  std::string Name, FileName, ProjectName, ProjectFileName, ValuesFileName;
  double MaxVal = 0;
  double MinVal = 0;
  bool isManualLimits = false;
  double ManualMax = 0;
  double ManualMin = 0;
  bool NeedRedraw = false;
  bool ShowIsolines = false;
  bool ShowColorField = false;
  bool ShowTriangs = false;
  bool ShowLegend = false;
  bool NeedResave = false;
  bool ShowColorPoints = false;
  int ColorPointsIntSize = 5;
  double IsolinesTextHeight = 1.0;
  int LegendLayout = 3;
  bool SmoothIsolines = false;
  bool StructureBuilt = false;
  double IsolinesStep = 5.0;
  int ColorShemeIDX = 0;
  double AlfaBlend = 0;

  TNodesList NodesList;
  TTrianglesList TrianglesList;
  TRibsList RibsList;
  // Exactly the ribs without a twin (references).
  TLiveRibsList LiveRibs;
  std::vector<TSimpleTriang> ColorTriangs;
  // Outline in the field frame: closed, counter-clockwise.
  TAXYZ Border2D;
  TAXYZ Border3D;
  // LiveRibs chained in boundary order (references).
  std::vector<TRib*> BorderRibs;
  TXYZ ZeroPoint;
  TXYZ Normal;
  TMatrix4x4 Matrix2D{};
  TMatrix4x4 Matrix3D{};
  // Triangle of the last location; a hint, may be none.
  TTriang* LastTriang = nullptr;
  std::vector<TIncudedObj> IncludedObjects;
  std::vector<TSimpleRib> ReliefRibs;
  std::vector<TIsoline> Isolines;
  std::vector<std::string> ValuesNames;
  int CurValueIndex = 0;
  // The parameters the values were calculated with, in the record of the calculation that
  // filled the field (for noise the commander's TSoundCalcParams, reached through
  // FieldSoundParams); the field only keeps and copies it. Empty until a calculation or the
  // field file sets it.
  std::any SoundParams;
  bool FieldInCalcProcess = false;
  TIsolineVisualStyle DefaultIsolineVisualStyle;
  std::vector<TIsolineVisualStyle> IsolineVisualStyles;

  // ---- Ribs, triangles, insertion and flips (DeloneInsertion.cpp) --------------------------
  TRib* MakeRib(TNode* n1, TNode* n2, TTriang* ParentTri);
  TTriang* MakeTriangle(TRib* r1, TRib* r2, TRib* r3);
  TTriang* MakeTriangle(TNode* n1, TNode* n2, TNode* n3, std::uint8_t tip1, std::uint8_t tip2,
                        std::uint8_t tip3);
  TTriang* MakeTriangle(TNode* n1, TNode* n2, TNode* n3);
  void ReMakeTriangle(TTriang* NewTriang, TRib* r1, TRib* r2, TRib* r3);
  TNodeTriangs AddPoint(TXYZ p, std::uint8_t tip, TTriang* DefinedTriang, TRib* NearestBorderRib);
  bool IsDelonePair(TTriang* Tri1, TTriang* Tri2) const;
  bool Flip(TTriang* Tri1, TTriang* Tri2, std::uint8_t ribtip, bool DoSmart);
  int FlipAll();
  void OptimizeByFlips();

  // ---- Constraints, objects, user points, deletions (DeloneConstraints.cpp) ----------------
  void AddRib(TNode* Node1, TNode* Node2, std::uint8_t RibTip);
  void AddPolygon(const TAXYZ& Poly);
  void AddRibObject(const TSimpleRib& sRib);
  void AddObject(int IDX);
  void RestoreObject(int IDX);
  void AddObjects();
  void RestoreObjects();
  void AddUserPoint(const TXYZ& p);
  void AddUserPointsArray(const TAXYZ& points, bool PointsIn2D);
  void AddSubNet(const TAXYZ& WorldBorder, double SubNetStep);
  void DeleteRib(TRib* Rib);
  void DeleteTriangle(TTriang* Triangle);
  void DeleteTriangleAndRibs(TTriang* Triangle);
  void KillBoundTriangles();
  void KillNillTriangles();

  // ---- Location, adjacency, rebuilding (DeloneLocation.cpp) --------------------------------
  TTriang* StrictTriangleInPoint(const TXYZ& p) const;
  // On success Last is the triangle found. Prev, when given, is left out of the search.
  bool TriangleInPoint(const TXYZ& p, TTriang*& Last, const TTriang* Prev = nullptr) const;
  TNode* NodeOfPoint(const TXYZ& p) const;
  TNodeTriangs GetNodeTriangs(TNode* Node, TTriang* FirstTriang) const;
  TNodeTriangs GetNodeTriangsStrict(TNode* Node) const;
  TNode* CheckNodeByLine(const TXYZ& p1, const TXYZ& p2) const;
  // Throws EDeloneGeometryError (leaving the field as it was) when a position of the saved form
  // is out of range or the form is not consistent.
  void RestoreDeloneGeometry(const TDeloneGeometry& DG);
  TTriangArr RibsToTriangles(const std::vector<TRib*>& TheRibsList);

  // ---- Initial grid, sampling, placement (DeloneSuper.cpp) ---------------------------------
  void MakeSuperStructure();
  TAXYZ MakeSuperStepPoly(const TAXYZ& Poly) const;
  TAXYZ MakeSuperStepPolyLine(const TAXYZ& PolyLine) const;
  void ResetBoundPoly();
  void PrepareNodesToWorld();
  void ShiftZeroPoint(const TXYZ& ShiftVal);

  // ---- Value series (DeloneSeries.cpp) -----------------------------------------------------
  bool InitValuesArray(const std::vector<std::string>& fValueNames, const std::vector<double>& fDefaultVals,
                       int fValueIndex);
  // What a new series name meets before the field takes it. Free: taken as it is. Refused: it holds
  // the separator of the names' text form (Text is told, then another name asked). Taken: a series
  // of that name is there (Text asks whether its data are written over, else another name is
  // asked). Another name is asked with Caption and Prompt, Proposal proposed.
  struct TSeriesNameCheck {
    enum class TKind { Free, Refused, Taken };
    TKind Kind = TKind::Free;
    std::string Text;
    std::string Caption;
    std::string Prompt;
    std::string Proposal;
  };
  TSeriesNameCheck CheckSeriesName(const std::string& name) const;
  // The series of that name: a new one with fDefaultVal in every node when the name is free, the
  // one there when it is taken (its data to be written over); -1 for a name the check refuses.
  int AddToNamesArray(const std::string& fValueName, double fDefaultVal);
  // Why the series of that name cannot be deleted (the text told), or empty when it can.
  std::string SeriesDeletionRefusal(const std::string& ValueName) const;
  // The question asked before the series is deleted.
  static std::string SeriesDeletionQuestion(const std::string& ValueName);
  // Deletes the series without asking; false when SeriesDeletionRefusal refuses it.
  bool DeleteFromNamesArray(const std::string& ValueName);
  int ValueNameIndex(const std::string& ValueName) const;
  // Makes the series current: every node's value, the range of the values that are levels
  // (HasLevel; 0 and 0 when none is), the isolines and the node colours.
  void ChangeValueIndex(int NewIndex);
  // Whether a value is one the field shows: a finite value, and on a noise field (DataFieldType
  // 0 or 3) not 0, which a node holds when no source reaches it (inside a building) and which the
  // views show as no level («—»). Such nodes are left out of the range and the colour map.
  bool HasLevel(double value) const;
  // Takes a value into the range (MinVal, MaxVal) that a run widens node by node, after the
  // run set both to 0: on a noise field the first level sets both.
  void WidenRange(double value);
  void StrToValuesNames(const std::string& str);
  std::string ValuesNamesToStr() const;
  TXYZ FindLinValPnt(const TNode* Node1, const TNode* Node2, double val) const;
  TXYZ FindLinValPnt3D(const TNode* Node1, const TNode* Node2, double val) const;
  TXYZ FindLogValPnt(const TNode* Node1, const TNode* Node2, double val) const;
  bool SetLimits(const TAXYZ& fBorder, double Step, const TXYZ& fZeroPoint, const TXYZ& fNormal, double XAng);
  void ResetLimits();

  // ---- Isolines (DeloneIsolines.cpp) --------------------------------------------------------
  // False (isolines kept) when the step is not positive, the range is inverted or the levels
  // would be too many.
  bool MakeIsolines();
  TIsoline MakeDeloneIsoline(double val);

  // ---- Isoline styles (DeloneIsolineStyles.cpp) ----------------------------------------------
  TIsolineVisualStyle IsolinesVisualStyleByVal(double val) const;
  void AddIsolinesVisualStyle(const TIsoline& Isol);
  std::string IsolineVisualStylesToJSONString() const;
  void IsolineVisualStylesFromJSONString(const std::string& jsonString);

  // ---- Colours (DeloneColours.cpp) ----------------------------------------------------------
  // The triangles cut into the bands of the step, coloured; a triangle with a corner that has no
  // level (HasLevel) is left unpainted.
  void MakeColorTriangs(double ValueStep, bool is2D);
  void ResetColorSheme();

  // ---- Saved form and values file (DeloneSavedForm.cpp) -------------------------------------
  TDeloneGeometry MakeDeloneGeometry() const;
  TValuesFileLoad LoadValuesFile(const std::string& FileName);
  // False when the file could not be written.
  bool SaveValuesFile(const std::string& FileName) const;
  // The bytes of the values file, for a writer that replaces it together with other files.
  std::string ValuesFileBytes() const;
  void ReSaveValuesFile() const;
  void ShowNodesInDebug() const;

  // ---- Node values for other programs (DeloneExport.cpp) -------------------------------------
  // A header row "X", "Y", "Z" and the series names, then one row per node in node order: its
  // field-frame x, y, z with three decimals (as the field file writes them) and every series
  // value in the general real form. The text file is tab-separated UTF-8, written through a
  // temporary file; false when it could not be written.
  bool SaveCalcToFile(const std::string& FileName) const;
  // The same rows into the worksheet from its first cell, the numbers as numbers.
  void SaveCalcToExcel(platform::Worksheet& sheet) const;

  // Squeezes the holes out of the lists, so that reading them by position is immediate. A
  // calculation calls it in its preparation, before its tasks read the lists.
  void CompactLists();

 private:
  // Bookkeeping of the indexes (DeloneStructure.cpp).
  // New ribs and triangles from the stores (not yet in any list).
  TRib* NewRib(TNode* n1, TNode* n2, std::uint8_t tip = 0);
  TTriang* NewTriang();
  // A new node from the store at the place with the class, appended to NodesList and filed in
  // the index.
  TNode* AppendNode(const TXYZ& coord, std::uint8_t tip);
  void ReleaseNode(TNode* node);
  void MoveNode(TNode* node, const TXYZ& p);
  TRib* AppendRib(TRib* rib);
  void ReleaseRib(TRib* rib);
  // DeleteRib of two twins (DeloneConstraints.cpp).
  void DeleteTwins(TRib* a, TRib* b);
  void AddLive(TRib* rib);
  void RemoveLive(TRib* rib);
  TTriang* AppendTriangle(TTriang* tri);
  void ReleaseTriangle(TTriang* tri);
  void SetTriangleRings(TTriang* t, TRib* r1, TRib* r2, TRib* r3);
  TRib* FirstLiveFrom(const TNode* n) const;
  // Raises the constraint class of the rib and of its twin: the two halves of an edge always
  // carry the same class, so that neither neighbour can flip a constraint edge away.
  static void RaiseRibTip(TRib* r, std::uint8_t tip);
  void ChainLiveRibs();
  // The number of grid cells between from and to at the step, with to widened to a whole
  // number of cells; false for a step that is not positive or values that are not finite.
  static bool SuperGridSize(double from, double& to, double step, double& cells);
  // BoundBox2D from the points of Border2D (z 0).
  void BoundsOfBorder2D();
  TRib* FirstLiveTo(const TNode* n) const;
  void ClearStructure();

  // Steps of AddPoint (DeloneInsertion.cpp).
  void AttachRibToTriangle(TRib* r, TTriang* t);
  bool MoveNodeKeepingTriangles(TNode* node, const TXYZ& p);
  void LegaliseAcross(TTriang* t, TRib* side, bool neighbourFirst);
  static bool EmptyCircles(const TTriang* t1, const TRib* a, const TTriang* t2, const TRib* b);
  // The list slot from which a flip pass may flip something (the slot count when it would flip
  // nothing): see DeloneInsertion.cpp.
  int FirstSlotToFlip(const TTriang* last) const;
  bool FlipSide(TTriang* Tri1, TRib* a, TTriang* Tri2, TRib* b, std::uint8_t ribtip, bool DoSmart);
  static bool FlipMakesWorseAngle(const TTriang* Tri1, const TTriang* Tri2, const TXYZ& X, const TXYZ& P,
                                  const TXYZ& Y, const TXYZ& Q);
  TNodeTriangs SplitInnerSide(TNode* N, TTriang* T, TRib* e);
  TNodeTriangs SplitBoundarySide(TNode* N, TTriang* T, TRib* e, const TXYZ& q, std::uint8_t tip);
  TNodeTriangs SplitInside(TNode* N, TTriang* T);
  TNodeTriangs AttachOutside(const TXYZ& p, std::uint8_t tip, TRib* e0);
  void ClosingPass(TNodeTriangs& R);
  // Flips every side around N that fails the empty-circle test, and then the sides the flips
  // bring next to it, until none fails (constraint edges stay).
  void LegaliseStar(TNode* N);
  void MarkOuterTriangle(TTriang* t);
  TNode* AddSizedPoint(const TXYZ& p, std::uint8_t tip, bool makeCurrent);
  // Free points at once (DeloneBatch.cpp): inserted in a spatial order, each found by a walk
  // from the one before and legalised in full, so that the field stays Delaunay while it grows.
  // The node each point got (none where it was given up), by the points' positions; the new
  // nodes stand in NodesList in the order of their points.
  std::vector<TNode*> AddFreePointsKeepingDelaunay(const TAXYZ& points);
  void PutNewNodesInInputOrder(int firstNewSlot, const std::vector<TNode*>& nodeOfPoint);
  void MakeRoomFor(const TAXYZ& points);
  // Set while such a batch goes in: the splits of AddPoint legalise in full (LegaliseStar) in
  // place of their one round of flips, and the location walks from the last triangle made.
  bool keepDelaunay_ = false;
  void LayInObjects(bool layInside);

  // Location (DeloneLocation.cpp): the triangle that holds p, by a walk from a triangle near
  // it (none when the walk meets the boundary or does not settle), and the last in list order
  // among the triangles around its corners, or among all triangles.
  static const TXYZ& NodePlace(const TNode& n);
  TTriang* WalkToPoint(const TXYZ& p, TTriang* hint) const;
  TTriang* WalkFrom(TTriang* start, const TXYZ& p) const;
  TTriang* LastHolderAround(const TTriang* t, const TXYZ& p) const;
  TTriang* LastHolderOfAll(const TXYZ& p, const TTriang* Prev) const;

  TDeloneStore<TNode> nodeStore_;
  TDeloneStore<TRib> ribStore_;
  TDeloneStore<TTriang> triangStore_;
  TDeloneGrid<TNode, &TNode::gridLink_, &TDelone::NodePlace> nodeGrid_;
};
