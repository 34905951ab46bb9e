// Thinning a relief: vertices that do not change the surface by more than a tolerance go, and
// the edit is taken back when the mesh comes out inconsistent.

#include <string>

#include "world/bodies/Body.h"
#include "world/bodies/BodyGeometry.h"

TEditOutcome TBody::SimplifyVerts(double heightDelta) {
  TEditOutcome outcome;
  if (BodyTip != kBodyRelief) return outcome;
  SaveLastBodyGeometry();
  try {
    int deleted = 0;
    for (std::size_t i = Verts.size(); i > 0; --i) {
      if (i > Verts.size()) continue;
      TMyVertex* v = Verts[i - 1].get();
      if (!v->CanSimplify(heightDelta)) continue;
      const std::size_t before = Verts.size();
      DeleteVertex(v, true);
      if (Verts.size() < before) ++deleted;
    }
    outcome.Note("Удалено вершин:" + std::to_string(deleted));
    if (!CheckGeometry()) {
      outcome.Refuse("После удаления нарушена геометрия объекта! Восстанавливаем обратно ...");
      UndoLastBodyGeometry();
    }
  } catch (...) {
    // The relief takes back the geometry it had before the edit; the command tells the failure.
    UndoLastBodyGeometry();
    throw;
  }
  return outcome;
}
