#pragma once
// The surfaces of a world's bodies that can reflect sound, indexed for the reflection search of
// one source point and one receiver: which of them may carry the reflection, asked of groups of
// surfaces at once instead of each surface of the world in turn.
//
// A reflection of F towards T on a plane surface with the unit normal n lies at the point X where
// the mirror law holds: n is parallel to the sum of the unit vectors from X towards F and towards
// T, and both points stand in front of the plane. The search's own test (TFace::CanReflect,
// ReflectsOnFace) accepts the crossing it computes only where the area test puts it on a face
// (PointInTriangleByArea), so every reflection lies in a box of the surface's faces grown by the
// test's tolerance. A group of surfaces whose box is seen from F and T under directions whose
// sum cannot be parallel to any of the group's normals carries no reflection; nor one that both
// points cannot stand in front of, nor one beyond the zero radius. The index files the surfaces
// by the direction of their normal and, within each direction, in a tree of boxes, and asks those
// questions of the tree's nodes from the root down, then of each surface left; the search then
// tests the surfaces left over as it would have tested all of them, in the bodies' order. Why a
// surface left out carries no reflection, rounding included, is told in ReflectorIndex.cpp.
//
// Built with the bodies' index (BodyIndex.h) in the preparation of a calculation, from the faces
// as they stand then; read only afterwards. It does not depend on the bodies being shown or on
// the relief's reflecting: the search asks those.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/GeometryTypes.h"
#include "world/bodies/FaceMirror.h"

class TBody;
class TWall;

class TReflectorIndex {
 public:
  explicit TReflectorIndex(const std::vector<std::unique_ptr<TBody>>& bodies);
  ~TReflectorIndex();
  TReflectorIndex(const TReflectorIndex&) = delete;
  TReflectorIndex& operator=(const TReflectorIndex&) = delete;

  // A surface that can reflect: a facade wall of a body with walls, or a face of a body without
  // (kept with its mirror values), with its body's position in the list indexed. Reflectors()
  // holds them in the bodies' order and each body's in the order its search visits them.
  struct TReflector {
    std::uint32_t Body = 0;
    TWall* Wall = nullptr;
    TFaceMirror Face;
  };
  const std::vector<TReflector>& Reflectors() const { return reflectors_; }

  // The positions in Reflectors() of every surface that may carry a reflection from F to T within
  // ZeroRadius (none when 0 or less), ascending; the relief's only withRelief. Every other surface
  // reflects nothing for them.
  void Candidates(const TXYZ& F, const TXYZ& T, double ZeroRadius, bool withRelief,
                  std::vector<std::uint32_t>& out) const;

  // How many surfaces are filed in the trees, and how many are asked every time (their faces'
  // tolerance gives no box: slivers, tiny faces, walls whose faces are not in one plane).
  std::size_t Filed() const;
  std::size_t AlwaysAsked() const { return always_.size() + reliefAlways_.size(); }
  // The bytes the index takes.
  std::size_t Bytes() const;

  // What a surface's reflection needs of its geometry, and a group's (ReflectorIndex.cpp).
  struct TGroup;
  struct TBound;
  struct TNode;
  struct TTree;

 private:
  std::vector<TReflector> reflectors_;
  std::vector<TBound> bounds_;
  std::vector<TTree> trees_;
  std::vector<std::uint32_t> always_;
  std::vector<std::uint32_t> reliefAlways_;
};
