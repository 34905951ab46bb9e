// Showing the sound path between the selected noise source and the selected calculation point.

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"

void TWorld::MakeTraceWithSelected() {
  try {
    TSoundObj* sound = nullptr;
    TMicrofObj* microf = nullptr;
    for (TWorldBasis* obj : Selection) {
      if (auto* s = dynamic_cast<TSoundObj*>(obj)) sound = s;
      if (auto* m = dynamic_cast<TMicrofObj*>(obj)) microf = m;
    }
    if (sound == nullptr || microf == nullptr) return;
    // Only a point source has a position of its own to trace from.
    const TMyVertex* vertex = sound->PointGeometry();
    if (vertex == nullptr) return;
    TRoom* room = sound->ParentRoom != nullptr && sound->ParentRoom == microf->ParentRoom ? sound->ParentRoom : nullptr;
    sound->TraceToAndDraw(vertex->pnt, microf->Coord, room);
  } catch (...) {
    // A display command: nothing to report.
  }
}
