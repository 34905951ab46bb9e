/*
 * Keeps the drawn form of a calculated field between frames. Each update hashes what its list is
 * drawn from, compares the result with the print of the last build, and refills the vertices only
 * when the two differ. The edge list and the node list have separate prints and revisions, so a
 * change of node colour alone leaves the edges as they are.
 */
#include "views/scene/FieldOverlayLists.h"

#include <bit>
#include <cstring>

#include "core/Delone.h"
#include "views/scene/SceneObjectKit.h"

using namespace scenecolor;

namespace {

// Edge kinds of the triangulation.
constexpr std::uint8_t kBorderRib = 1;
constexpr std::uint8_t kConstraintRib = 2;

// A 64-bit fingerprint of words: each word is mixed in with a multiply and a rotation, so that
// the order of the words counts.
class TPrint {
 public:
  void Add(std::uint64_t word) {
    hash_ = std::rotl((hash_ ^ word) * 0x9E3779B97F4A7C15ull, 29);
  }
  // Hashes the bit pattern, so 0.0 and -0.0 count as different; the cost is only an extra rebuild.
  void Add(double value) { Add(std::bit_cast<std::uint64_t>(value)); }
  void Add(const TXYZ& p) {
    Add(p.x);
    Add(p.y);
    Add(p.z);
  }
  std::uint64_t Value() const { return hash_ ^ 0xD6E8FEB86659FD93ull; }

 private:
  std::uint64_t hash_ = 0x2545F4914F6CDD1Dull;
};

// ToScene is a function and cannot be compared, so whatever its result depends on has to be in
// Stamp.
void AddStamp(TPrint& print, const TSceneMappingOfPoints& mapping) {
  for (double v : mapping.Stamp) print.Add(v);
}

// An edge of RibsList: its colour and width by kind.
TColor RibColor(const TRib& rib, int& width) {
  width = 1;
  if (rib.tip == kBorderRib || rib.tip == kConstraintRib) {
    width = 2;
    return rib.tip == kBorderRib ? kBlack : kWhite;
  }
  // State matters only for edges that are neither border nor constraint.
  return rib.state == 1 ? kLime : kSilver;
}

std::uint64_t RibsPrint(const TDelone& field, const TSceneMappingOfPoints& mapping) {
  TPrint print;
  AddStamp(print, mapping);
  // The counts mark where each list ends, so an edge passing from one list to the other changes
  // the print.
  print.Add(static_cast<std::uint64_t>(field.RibsList.Count()));
  for (const TRib* rib : field.RibsList) {
    print.Add(rib->Node1->Coord3D);
    print.Add(rib->Node2->Coord3D);
    print.Add(static_cast<std::uint64_t>(rib->tip) << 8 | rib->state);
  }
  print.Add(static_cast<std::uint64_t>(field.LiveRibs.Count()));
  for (const TRib* rib : field.LiveRibs) {
    print.Add(rib->Node1->Coord3D);
    print.Add(rib->Node2->Coord3D);
  }
  return print.Value();
}

std::uint64_t NodesPrint(const TDelone& field, const TSceneMappingOfPoints& mapping) {
  TPrint print;
  AddStamp(print, mapping);
  // The field's alpha enters here only, since edges are drawn at alpha 1.
  print.Add(field.AlfaBlend);
  print.Add(static_cast<std::uint64_t>(field.NodesList.Count()));
  for (const TNode* node : field.NodesList) {
    print.Add(node->Coord3D);
    print.Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(node->ColorVal)));
  }
  return print.Value();
}

}  // namespace

TFieldOverlayLists::TFieldOverlayLists() {
  ribs_.Id = NewKeptVerticesId();
  nodes_.Id = NewKeptVerticesId();
}

bool TFieldOverlayLists::UpdateRibs(const TDelone& field, const TSceneMappingOfPoints& mapping) {
  const std::uint64_t print = RibsPrint(field, mapping);
  // Revision 0 means nothing has been built yet; without that test a first print equal to the
  // initial 0 would leave the list empty.
  if (ribs_.Revision != 0 && print == ribsPrint_) return false;
  std::vector<TColoredVertex>& vertices = ribs_.Vertices;
  vertices.clear();
  vertices.reserve(2 * static_cast<std::size_t>(field.RibsList.Count() + field.LiveRibs.Count()));
  runs_.clear();
  for (const TRib* rib : field.RibsList) {
    int width = 1;
    const TVector4f color = PainterColor(RibColor(*rib, width), 1.0);
    // A run breaks on width, not on colour, which each vertex carries. Edges of widths 1, 1, 2, 1
    // give runs (first 0, count 4), (4, 2) and (6, 2).
    if (runs_.empty() || runs_.back().width != width) runs_.push_back({vertices.size(), 0, width});
    vertices.push_back({mapping.ToScene(rib->Node1->Coord3D), color});
    vertices.push_back({mapping.ToScene(rib->Node2->Coord3D), color});
    runs_.back().count += 2;
    lastRibColor_ = color;
  }
  // Taken before the open edges are appended; with none of them it equals the vertex count.
  liveFirst_ = vertices.size();
  const TVector4f lime = PainterColor(kLime, 1.0);
  for (const TRib* rib : field.LiveRibs) {
    vertices.push_back({mapping.ToScene(rib->Node1->Coord3D), lime});
    vertices.push_back({mapping.ToScene(rib->Node2->Coord3D), lime});
  }
  ribsPrint_ = print;
  ++ribs_.Revision;
  return true;
}

bool TFieldOverlayLists::UpdateNodes(const TDelone& field, const TSceneMappingOfPoints& mapping) {
  const std::uint64_t print = NodesPrint(field, mapping);
  if (nodes_.Revision != 0 && print == nodesPrint_) return false;
  std::vector<TColoredVertex>& vertices = nodes_.Vertices;
  vertices.clear();
  vertices.reserve(static_cast<std::size_t>(field.NodesList.Count()));
  for (const TNode* node : field.NodesList)
    vertices.push_back({mapping.ToScene(node->Coord3D), PainterColor(node->ColorVal, field.AlfaBlend)});
  nodesPrint_ = print;
  ++nodes_.Revision;
  return true;
}
