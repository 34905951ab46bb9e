#pragma once
// The triangulated calculation field: a constrained Delaunay triangulation of nodes laid over a
// plane area of the world (a horizontal area, a section, a facade or roof, or an area draped
// over the relief), with one value per node for each named value series, the isolines and
// colour triangles of the current series, and the saved form of the structure.
//
// The field works in its own plane frame (Matrix2D maps world points into it, Matrix3D back);
// every node the structure makes has z = 0 there. A node, a directed edge ("rib", with the
// twin rib of the neighbouring triangle) and a triangle are owned by the field's lists.
//
// The operations are split by concern over several files: DeloneStructure.cpp (the classes and
// their lists), DeloneInsertion.cpp (ribs, triangles, point insertion and flips),
// DeloneConstraints.cpp (constraint edges, included objects, user points, deletions),
// DeloneLocation.cpp (location, adjacency, rebuilding), DeloneSuper.cpp (the initial grid,
// outline sampling, placement in the world), DeloneSeries.cpp, DeloneIsolines.cpp,
// DeloneIsolineStyles.cpp, DeloneColours.cpp and DeloneSavedForm.cpp.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/WorldBasis.h"

class TDelone;
class TNode;
class TRib;
class TTriang;
class TDeloneGrid;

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

// An ordered list of nodes, ribs or triangles of a field. Removal leaves a hole that keeps the
// order of the other items and costs constant time; the holes are squeezed out by Compact (and
// now and then by Add), never by a reading: reading by position is immediate in a compact list
// and walks the storage in one with holes, so that readers on several tasks may share the list.
// Slot names the member of T that records the item's place. With Owning the list owns its
// items.
template <class T, TDeloneSlot T::*Slot, bool Owning>
class TDeloneList {
  static constexpr int kCompactSlack = 1024;
  using Holder = std::conditional_t<Owning, std::unique_ptr<T>, T*>;
  static T* Raw(const Holder& h) {
    if constexpr (Owning) {
      return h.get();
    } else {
      return h;
    }
  }

 public:
  TDeloneList() = default;
  TDeloneList(const TDeloneList&) = delete;
  TDeloneList& operator=(const TDeloneList&) = delete;

  int Count() const { return count_; }
  bool Empty() const { return count_ == 0; }
  // The item at a position (0 .. Count - 1).
  T* operator[](int index) const {
    if (holes_ == 0) return Raw(items_[static_cast<size_t>(index)]);
    for (const Holder& h : items_)
      if (Raw(h) != nullptr && index-- == 0) return Raw(h);
    return nullptr;
  }
  // The position of the item, -1 when it is not in this list.
  int IndexOf(const T* item) const {
    if (!Contains(item)) return -1;
    const int slot = (item->*Slot).pos;
    if (holes_ == 0) return slot;
    int position = 0;
    for (int s = 0; s < slot; ++s) position += Raw(items_[static_cast<size_t>(s)]) != nullptr;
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
      if (Raw(items_[s]) != nullptr) out.bySlot_[s] = position++;
    return out;
  }
  bool Contains(const T* item) const {
    if (item == nullptr) return false;
    const int p = (item->*Slot).pos;
    return p >= 0 && p < static_cast<int>(items_.size()) && Raw(items_[static_cast<size_t>(p)]) == item;
  }
  T* First() const {
    for (const Holder& h : items_)
      if (Raw(h) != nullptr) return Raw(h);
    return nullptr;
  }
  T* Last() const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (Raw(*it) != nullptr) return Raw(*it);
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
    const_iterator(const std::vector<Holder>* v, size_t i) : v_(v), i_(i) { Skip(); }
    T* operator*() const { return Raw((*v_)[i_]); }
    const_iterator& operator++() {
      ++i_;
      Skip();
      return *this;
    }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

   private:
    void Skip() {
      while (i_ < v_->size() && Raw((*v_)[i_]) == nullptr) ++i_;
    }
    const std::vector<Holder>* v_;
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
  void Add(Holder item) {
    // Squeezing the holes out from time to time keeps the storage near the item count.
    if (holes_ > count_ + kCompactSlack) Compact();
    T* raw = Raw(item);
    (raw->*Slot).pos = static_cast<int>(items_.size());
    items_.push_back(std::move(item));
    ++count_;
  }
  // Takes the item out (and, for an owning list, releases it). Nothing for an item not in it.
  void Remove(T* item) {
    if (!Contains(item)) return;
    const size_t p = static_cast<size_t>((item->*Slot).pos);
    (item->*Slot).pos = -1;
    items_[p] = Holder();
    --count_;
    ++holes_;
  }
  // Takes the item out and hands it over (owning lists).
  std::unique_ptr<T> Take(T* item) requires Owning {
    if (!Contains(item)) return nullptr;
    const size_t p = static_cast<size_t>((item->*Slot).pos);
    std::unique_ptr<T> out = std::move(items_[p]);
    (item->*Slot).pos = -1;
    --count_;
    ++holes_;
    return out;
  }
  // Exchanges the items at two positions.
  void Exchange(int i, int j) {
    Compact();
    std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
    (Raw(items_[static_cast<size_t>(i)])->*Slot).pos = i;
    (Raw(items_[static_cast<size_t>(j)])->*Slot).pos = j;
  }
  void Clear() {
    for (const Holder& h : items_)
      if (Raw(h) != nullptr) (Raw(h)->*Slot).pos = -1;
    items_.clear();
    count_ = 0;
    holes_ = 0;
  }
  // Raw storage for loops that remove items while they walk: slots stay put until the list is
  // next compacted.
  int SlotCount() const { return static_cast<int>(items_.size()); }
  T* AtSlot(int s) const { return Raw(items_[static_cast<size_t>(s)]); }
  // Squeezes the holes out (the order of the items stays).
  void Compact() {
    if (holes_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < items_.size(); ++r) {
      if (Raw(items_[r]) == nullptr) continue;
      if (w != r) items_[w] = std::move(items_[r]);
      (Raw(items_[w])->*Slot).pos = static_cast<int>(w);
      ++w;
    }
    items_.resize(w);
    holes_ = 0;
  }

 private:
  std::vector<Holder> items_;
  int holes_ = 0;
  int count_ = 0;
};

// Storage of a field's ribs or triangles. Objects are made in blocks and released ones are
// handed out again, so that the ribs and triangles that insertions and flips replace all the
// time cost no allocation and stay close together in memory. The store owns every object it
// ever handed out; the caller initialises what Get returns.
template <class T>
class TDeloneStore {
  static constexpr size_t kBlock = 1024;

 public:
  T* Get() {
    if (!free_.empty()) {
      T* t = free_.back();
      free_.pop_back();
      return t;
    }
    if (used_ == kBlock) {
      blocks_.push_back(std::make_unique<T[]>(kBlock));
      used_ = 0;
    }
    return &blocks_.back()[used_++];
  }
  void Put(T* t) { free_.push_back(t); }
  void Clear() {
    blocks_.clear();
    free_.clear();
    used_ = kBlock;
  }

 private:
  std::vector<std::unique_ptr<T[]>> blocks_;
  std::vector<T*> free_;
  size_t used_ = kBlock;
};

// Place of an item in the field's spatial index (cells it is filed under, its box).
struct TDeloneGridEntry {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int cx0 = -1, cy0 = -1, cx1 = -1, cy1 = -1;
  bool outside = false;
  // Position in the list of items too large to file cell by cell (-1: filed in cells).
  int large = -1;
};

// A calculation node of a field.
class TNode {
 public:
  explicit TNode(std::uint8_t ftip);
  TNode(const TXYZ& fCoord, std::uint8_t ftip);

  // Constraint class: 0 free, 1 the field's border, 2 an object outline or relief edge.
  std::uint8_t tip = 0;
  // Working mark of the classifying algorithms; kept in the saved form.
  std::uint8_t tag = 0;
  // The value in the current series (a copy of Values[ValueIndex]).
  double Val = 0;
  TColor ColorVal = kDeloneWhite;
  // Position in the field frame.
  TXYZ Coord;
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

 private:
  friend class TDelone;
  friend class TDeloneGrid;
  TDeloneSlot slot_;
  TDeloneGridEntry grid_;
  // Triangles whose node ring holds this node, and the live ribs that start or end here.
  std::vector<TTriang*> triangs_;
  std::vector<TRib*> liveOut_;
  std::vector<TRib*> liveIn_;

 public:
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

// Ring links of a triangle's nodes and ribs.
struct TTriNode {
  TNode* Node = nullptr;
  TTriNode* Next = nullptr;
  TTriNode* Prev = nullptr;
};
using PTriNodes = TTriNode*;
struct TTriRib {
  TRib* Rib = nullptr;
  TTriRib* Next = nullptr;
  TTriRib* Prev = nullptr;
};
using PTriRibs = TTriRib*;

// A triangle of a field with its circumcircle.
class TTriang {
 public:
  TTriang() = default;
  explicit TTriang(TDelone* fParentTriangulation);
  TTriang(const TTriang&) = delete;
  TTriang& operator=(const TTriang&) = delete;

  TDelone* ParentTriangulation = nullptr;
  // 1 or 2 for triangles of the initial grid; kept in the saved form.
  std::uint8_t tag = 0;
  // Working flags of the isoline tracing.
  bool Marked = false;
  bool NoSuchVal = false;
  // The node ring and the rib ring (none until the triangle is made).
  PTriNodes Nodes = nullptr;
  PTriRibs Ribs = nullptr;
  // Circumradius and circumcentre in plan.
  double R = 0;
  TXYZ Centroid;
  TXYZ Centroid3d;
  TXYZ Centr;
  // Smallest interior angle, degrees.
  double MinAngle = 0;

  // Recomputes MinAngle, Centr, R, Centroid and Centroid3d.
  void CalcRadius();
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
  friend class TDelone;
  friend class TDeloneGrid;
  // Sets both rings: nodes (n1, n2, n3), ribs (r1, r2, r3).
  void SetRings(TNode* n1, TNode* n2, TNode* n3, TRib* r1, TRib* r2, TRib* r3);
  // Back to the state of a new triangle of the field (for reuse).
  void Reset(TDelone* field);
  std::array<TTriNode, 3> nodeRing_{};
  std::array<TTriRib, 3> ribRing_{};
  TDeloneSlot slot_;
  TDeloneGridEntry grid_;

 public:
  using SlotMember = TDeloneSlot TTriang::*;
  static constexpr SlotMember kSlot = &TTriang::slot_;
};

using TNodesList = TDeloneList<TNode, TNode::kSlot, true>;
// Ribs and triangles belong to the field's stores; their lists refer to them.
using TRibsList = TDeloneList<TRib, TRib::kSlot, false>;
using TLiveRibsList = TDeloneList<TRib, TRib::kLiveSlot, false>;
using TTrianglesList = TDeloneList<TTriang, TTriang::kSlot, false>;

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
  int AddToNamesArray(const std::string& fValueName, double fDefaultVal);
  void DeleteFromNamesArray(const std::string& ValueName);
  int ValueNameIndex(const std::string& ValueName) const;
  void ChangeValueIndex(int NewIndex);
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
  void MakeColorTriangs(double ValueStep, bool is2D);
  void ResetColorSheme();

  // ---- Saved form and values file (DeloneSavedForm.cpp) -------------------------------------
  TDeloneGeometry MakeDeloneGeometry() const;
  TValuesFileLoad LoadValuesFile(const std::string& FileName);
  // False when the file could not be written.
  bool SaveValuesFile(const std::string& FileName) const;
  void ReSaveValuesFile() const;
  void ShowNodesInDebug() const;

  // Squeezes the holes out of the lists, so that reading them by position is immediate. A
  // calculation calls it in its preparation, before its tasks read the lists.
  void CompactLists();

 private:
  // Bookkeeping of the indexes (DeloneStructure.cpp).
  // New ribs and triangles from the stores (not yet in any list).
  TRib* NewRib(TNode* n1, TNode* n2, std::uint8_t tip = 0);
  TTriang* NewTriang();
  TNode* AppendNode(std::unique_ptr<TNode> node);
  void ReleaseNode(TNode* node);
  void MoveNode(TNode* node, const TXYZ& p);
  TRib* AppendRib(TRib* rib);
  void ReleaseRib(TRib* rib);
  void AddLive(TRib* rib);
  void RemoveLive(TRib* rib);
  TTriang* AppendTriangle(TTriang* tri);
  void ReleaseTriangle(TTriang* tri);
  void SetTriangleRings(TTriang* t, TRib* r1, TRib* r2, TRib* r3);
  void RefileTriangle(TTriang* t);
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
  TNodeTriangs SplitInnerSide(TNode* N, TTriang* T, TRib* e);
  TNodeTriangs SplitBoundarySide(TNode* N, TTriang* T, TRib* e, const TXYZ& q, std::uint8_t tip);
  TNodeTriangs SplitInside(TNode* N, TTriang* T);
  TNodeTriangs AttachOutside(const TXYZ& p, std::uint8_t tip, TRib* e0);
  void ClosingPass(TNodeTriangs& R);
  void MarkOuterTriangle(TTriang* t);
  TNode* AddSizedPoint(const TXYZ& p, std::uint8_t tip, bool makeCurrent);
  void LayInObjects(bool layInside);

  TDeloneStore<TRib> ribStore_;
  TDeloneStore<TTriang> triangStore_;
  std::unique_ptr<TDeloneGrid> nodeGrid_;
  std::unique_ptr<TDeloneGrid> triangGrid_;
};
