#pragma once
// The overlay of a calculated field kept as vertex lists from frame to frame: the edges of its
// triangulation coloured by kind, in list order, then its open edges; and its nodes in their
// colours. Each list is made again only when what it shows changed (the triangulation, the nodes'
// places or colours, the field's alpha, the scene's mapping of world points), which a fingerprint
// of those tells; the painter keeps the lists in vertex buffers (IScenePainter::DrawKept).
//
// Plain C++: no Qt, no OpenGL.

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/GeometryTypes.h"
#include "views/scene/ScenePainter.h"

class TDelone;

// How world points become scene points: the mapping and what it depends on (a changed stamp makes
// the lists again).
struct TSceneMappingOfPoints {
  std::function<TVector3f(const TXYZ&)> ToScene;
  std::array<double, 5> Stamp{};
};

class TFieldOverlayLists {
 public:
  // Consecutive edges of one line width: vertices first to first + count of Ribs().
  struct TRun {
    std::size_t first = 0;
    std::size_t count = 0;
    int width = 1;
  };

  TFieldOverlayLists();

  // Brings the edge list up to date with the field; true when it was made again.
  bool UpdateRibs(const TDelone& field, const TSceneMappingOfPoints& mapping);
  // Brings the node list up to date with the field; true when it was made again.
  bool UpdateNodes(const TDelone& field, const TSceneMappingOfPoints& mapping);

  // Two vertices per edge: RibsList's edges in their runs, then LiveRibs' from LiveFirst().
  const TKeptVertices& Ribs() const { return ribs_; }
  const std::vector<TRun>& RibRuns() const { return runs_; }
  std::size_t LiveFirst() const { return liveFirst_; }
  // The colour the last edge of RibsList is drawn in.
  const TVector4f& LastRibColor() const { return lastRibColor_; }
  // One vertex per node of NodesList.
  const TKeptVertices& Nodes() const { return nodes_; }

 private:
  TKeptVertices ribs_;
  std::vector<TRun> runs_;
  std::size_t liveFirst_ = 0;
  TVector4f lastRibColor_{};
  std::uint64_t ribsPrint_ = 0;
  TKeptVertices nodes_;
  std::uint64_t nodesPrint_ = 0;
};
