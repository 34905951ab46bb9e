#pragma once
// The world's index over its bodies' boxes, for the questions asked along a segment over every
// body. For a segment it gives the list positions of the bodies whose box the segment is not
// wholly beyond on one side (those SegmentBoxOverlap passes) and whose faces it may cross, in
// ascending order: a question walking them instead of the whole list meets the bodies in the
// list's order and gives exactly the scan's answer. "May cross" is decided on the box of the
// corners of the body's faces: a face's crossing lies over its triangle, so a segment passing
// outside that box (by more than rounding can move a crossing) crosses no face of the body.
//
// It also keeps, for each source point the preparation names, the reflectors that can face that
// source (TReflectorList): what can reflect does not depend on the receiver, so a reflection
// search from that point tests only those instead of every face of every body.
//
// The index is a snapshot of the list and the boxes: the world drops it whenever a body's box or
// the list changes (TWorld::DropBodyIndex) and builds it again in the preparation of a calculation
// (TWorld::BuildFaceIndexes). Everything but the building only reads it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "core/GeometryTypes.h"
#include "core/SegmentReachGrid.h"
#include "world/bodies/FaceMirror.h"

class TBody;
class TFace;
class TWall;

// One body's reflectors for a source point, in the order the body's own search visits them:
// its facade walls when it has any, else its reflecting faces. A view into its TReflectorList.
struct TBodyReflectors {
  TBody* Body = nullptr;
  std::span<TWall* const> Walls;
  std::span<const TFaceMirror> Faces;
  // The faces' bounds towards the list's point, one per face; empty when none were kept.
  std::span<const TMirrorTowards> Towards;
};

// The reflectors of the bodies for one source point, in body order, kept flat: one list of the
// bodies with where their walls and faces end, one of all walls, one of all faces (each with the
// values its mirror test takes from it). A world of thousands of houses keeps each body in a few
// words instead of two lists of its own.
class TReflectorList {
 public:
  // Appends a body with its walls and faces.
  void Add(TBody* body, const std::vector<TWall*>& walls, const std::vector<TFace*>& faces);
  // Keeps with every face its bound towards `point` (MirrorTowards), the list's source or
  // receiver.
  void KeepBoundsTowards(const TXYZ& point);
  void DropBounds();
  bool HasBounds() const { return !towards_.empty(); }
  std::size_t size() const { return bodies_.size(); }
  bool empty() const { return bodies_.empty(); }
  TBodyReflectors operator[](std::size_t k) const;
  // The bytes the lists take once fitted (Fit).
  std::size_t Bytes() const;
  // Gives back the lists' spare room.
  void Fit();

  class const_iterator {
   public:
    const_iterator(const TReflectorList& list, std::size_t k) : list_(&list), k_(k) {}
    TBodyReflectors operator*() const { return (*list_)[k_]; }
    const_iterator& operator++() {
      ++k_;
      return *this;
    }
    bool operator==(const const_iterator& other) const { return k_ == other.k_; }

   private:
    const TReflectorList* list_;
    std::size_t k_;
  };
  const_iterator begin() const { return {*this, 0}; }
  const_iterator end() const { return {*this, bodies_.size()}; }

 private:
  struct TBodyEntry {
    TBody* body = nullptr;
    std::uint32_t wallsEnd = 0;
    std::uint32_t facesEnd = 0;
  };
  std::vector<TBodyEntry> bodies_;
  std::vector<TWall*> walls_;
  std::vector<TFaceMirror> faces_;
  std::vector<TMirrorTowards> towards_;
};

class TBodyIndex {
 public:
  explicit TBodyIndex(const std::vector<std::unique_ptr<TBody>>& bodies);

  // A number no other index of this run of the program has had: what is kept elsewhere under an
  // index (a thread's lists of reflectors for a receiver) is known for stale by it.
  std::uint64_t Serial() const { return serial_; }

  // The positions in `bodies` of the bodies whose box the segment a-b may reach and whose faces
  // it may cross, ascending, into out. False when `bodies` is no longer the list indexed (its size or a
  // candidate's body differs): the caller then scans the whole list.
  bool NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TXYZ& a, const TXYZ& b,
                   std::vector<int>& out) const;
  // The same with the segment's test made already (TSegmentReachTest(a, b)).
  bool NearSegment(const std::vector<std::unique_ptr<TBody>>& bodies, const TSegmentReachTest& segment,
                   const TXYZ& a, const TXYZ& b, std::vector<int>& out) const;
  // The walk over NearSegment's positions in batches away from a (TSegmentReachGrid::TWalk); the
  // caller checks the list with Indexes before it and each position with Indexes as it comes.
  TSegmentReachGrid::TWalk WalkAlong(const TSegmentReachTest& segment, const TXYZ& a, const TXYZ& b) const {
    return grid_.WalkFrom(segment, a, b);
  }
  // Whether `bodies` is the list indexed, as far as its size tells, and holds at that position
  // the body indexed there.
  bool Indexes(const std::vector<std::unique_ptr<TBody>>& bodies) const { return bodies.size() == bodies_.size(); }
  bool Indexes(const std::vector<std::unique_ptr<TBody>>& bodies, int position) const {
    return bodies[static_cast<std::size_t>(position)].get() == bodies_[static_cast<std::size_t>(position)];
  }
  // Where a crossing of a segment with the faces of the body at that position can lie (see
  // TSegmentReach): no nearer to a segment's start than that reach, widened by the segment's
  // allowance, is to it.
  const TSegmentReach& ReachOf(int position) const { return grid_.ReachAt(position); }

  // The reflectors that can face the source point Src within ZeroRadius (every body considered,
  // the relief only with reliefReflects), found once by the preparation; none when the
  // preparation did not name this source.
  const TReflectorList* Reflectors(const TXYZ& Src, double ZeroRadius, bool reliefReflects) const;
  // Keeps the list unless the lists kept so far would then take more than kMaxKeptBytes: a world
  // of very many sources and bodies searches from the further sources as without the index,
  // instead of holding memory in proportion to both. The faces' bounds are kept only while the
  // lists take less than half of that.
  void KeepReflectors(const TXYZ& Src, double ZeroRadius, bool reliefReflects, TReflectorList reflectors);
  static constexpr std::size_t kMaxKeptBytes = std::size_t{32} << 20;
  std::size_t KeptBytes() const { return keptBytes_; }

 private:
  // A source point, its radius and whether the relief reflects, compared bit for bit.
  using TSourceKey = std::array<std::uint64_t, 5>;
  static TSourceKey KeyOf(const TXYZ& Src, double ZeroRadius, bool reliefReflects);

  std::uint64_t serial_ = 0;
  std::vector<const TBody*> bodies_;
  // The bodies' boxes, each with where a crossing of a segment with the body's faces can lie.
  TSegmentReachGrid grid_;
  std::map<TSourceKey, TReflectorList> reflectors_;
  std::size_t keptBytes_ = 0;
};
