/*
 * Carries objects across a rebuild of the building interior and works out offset outlines.
 * Composite sources are deleted and doomed objects purged through the world, while diagrams,
 * sources and calculation points are handed over to whatever replaces their old owner. The order
 * matters for the handovers: RebindDiagrams has to run before the old opening is freed, and
 * TakeFrom while the old rooms still exist, with Rehome following once the new rooms stand.
 */
#include "world/bodies/InteriorSupport.h"

#include "core/CommonFunctions.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/WindowDiagramms.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Room.h"

namespace {

void DeleteMatching(TWorld& world, const std::vector<TSoundObj*>& list,
                    const std::function<bool(const TSoundObj&)>& belongs) {
  // The world's delete takes each source out of the room's lists, so the walk runs over a copy.
  const std::vector<TSoundObj*> copy = list;
  for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
    if (*it != nullptr && belongs(**it)) world.DeleteSoundObj(*it);
  }
}

}  // namespace

void DeleteRoomComplexSounds(TRoom& room, const std::function<bool(const TSoundObj&)>& belongs) {
  TWorld* world = room.ParentWorld();
  if (world == nullptr) return;
  DeleteMatching(*world, room.ComplexSounds, belongs);
  // This list is copied only after the first pass, so a source that stood in both lists has
  // already left it.
  DeleteMatching(*world, room.AirComplexSounds, belongs);
}

void PurgeFromWorld(TWorld* world, const std::vector<const TWorldBasis*>& objects) {
  if (world != nullptr && !objects.empty()) world->ForgetObjects(objects);
}

TAXYZ OffsetRingSides(const TAXYZ& ring, bool toLeft, const TSideWidth& sideWidth) {
  std::size_t n = ring.size();
  // A closing point that repeats the first is dropped, so a square given as five points is handled
  // as four nodes.
  if (n >= 2 && SamePoint3D(ring.front(), ring.back(), kMeshPointTolerance)) --n;
  if (n < 2) return {};
  // Each side is asked once, in ring order: the side after a node is the side before the next one.
  std::vector<std::optional<double>> widths(n);
  for (std::size_t i = 0; i < n; ++i) widths[i] = sideWidth(ring[i], ring[(i + 1) % n]);
  TAXYZ result(n + 1);
  std::optional<double> prevWidth;
  std::optional<double> nextWidth;
  for (std::size_t i = 0; i < n; ++i) {
    const TXYZ& P = ring[(i + n - 1) % n];
    const TXYZ& node = ring[i];
    const TXYZ& N = ring[(i + 1) % n];
    // A side without a width leaves the previous value in place. With widths 0.2, none, 0.3, 0.3
    // the second side moves by 0.2, both as the next side of node 1 and as the previous side of
    // node 2.
    if (const auto w = widths[i]) nextWidth = w;
    if (const auto w = widths[(i + n - 1) % n]) prevWidth = w;
    // Can only fire at the first node, since a width once set is never cleared.
    if (!nextWidth || !prevWidth) return {};
    const TXYZ n1 = toLeft ? LeftNormal2D(P, node) : RightNormal2D(P, node);
    const TXYZ n2 = toLeft ? LeftNormal2D(node, N) : RightNormal2D(node, N);
    // Each side is moved as a whole, by its two end points. For a counter-clockwise square from
    // (0,0) to (4,4) moved left by 0.2, the sides at (0,0) become x = 0.2 and y = 0.2 and cross at
    // (0.2, 0.2).
    const TXYZ a1 = PointAlongDirection(P, n1, *prevWidth);
    const TXYZ b1 = PointAlongDirection(node, n1, *prevWidth);
    const TXYZ a2 = PointAlongDirection(node, n2, *nextWidth);
    const TXYZ b2 = PointAlongDirection(N, n2, *nextWidth);
    TXYZ inner;
    if (!LinesIntersection2D(a1, b1, a2, b2, inner)) inner = PointAlongDirection(node, n2, *nextWidth);
    result[i] = inner;
  }
  result[n] = result[0];
  return result;
}

void RebindDiagrams(TWorld* world, const TWorldBasis* from, TWorldBasis* to) {
  IWindowDiagramms* diagramms = world != nullptr ? world->WindowDiagramms() : nullptr;
  if (diagramms == nullptr || from == nullptr || to == nullptr) return;
  for (int i = 0; i < diagramms->DiagrammsCount(); ++i) {
    TWorldBasis* diagram = diagramms->GetDiagramm(i);
    if (diagram != nullptr && diagramms->WindowOf(*diagram) == from) diagramms->SetWindowOf(*diagram, to);
  }
}

// Appends, so one object can gather the contents of several rooms.
void TRoomContents::TakeFrom(TRoom& room) {
  Sounds.insert(Sounds.end(), room.Sounds.begin(), room.Sounds.end());
  Microfs.insert(Microfs.end(), room.Microfs.begin(), room.Microfs.end());
  room.Sounds.clear();
  room.Microfs.clear();
}

void TRoomContents::Rehome() const {
  for (TSoundObj* sound : Sounds) {
    // The old pointer names a replaced room, so it is cleared before SetRoom looks for the new
    // one.
    sound->ParentRoom = nullptr;
    sound->SetRoom();
  }
  for (TMicrofObj* microf : Microfs) {
    microf->ParentRoom = nullptr;
    microf->SetRoom();
  }
}
