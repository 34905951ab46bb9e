// Showing the sound path between the selected noise source and the selected calculation point,
// and the equivalent points and sectors of the selected sources for the selected point.

#include "noise/propagation/ShowTrace.h"

#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/LinePropagation.h"
#include "noise/propagation/PathTracing.h"
#include "world/Architect.h"
#include "world/bodies/MeshElements.h"

void MakeTraceWithSelected(TWorld& world, platform::IFeedback& feedback) {
  TSoundObj* sound = nullptr;
  TMicrofObj* microf = nullptr;
  for (TWorldBasis* obj : world.Selection) {
    if (auto* s = dynamic_cast<TSoundObj*>(obj)) sound = s;
    if (auto* m = dynamic_cast<TMicrofObj*>(obj)) microf = m;
  }
  if (sound == nullptr || microf == nullptr) return;
  // Only a point source has a position of its own to trace from.
  const TMyVertex* vertex = sound->PointGeometry();
  if (vertex == nullptr) return;
  TRoom* room = sound->ParentRoom != nullptr && sound->ParentRoom == microf->ParentRoom ? sound->ParentRoom : nullptr;
  TraceToAndDraw(*sound, vertex->pnt, microf->Coord, room, feedback);
}

void MakePointsWithSelected(TWorld& world) {
  const TMicrofObj* microf = nullptr;
  for (TWorldBasis* obj : world.Selection)
    if (auto* m = dynamic_cast<TMicrofObj*>(obj)) microf = m;
  if (microf == nullptr) return;
  world.RoadPointsForShow.clear();
  world.RoadSectorsForShow.clear();
  for (const auto& sound : world.SoundCommander->Sounds) {
    if (!sound->Selected) continue;
    MakePointsArrayForMicCoord(*sound, microf->Coord, world.RoadPointsForShow.emplace_back());
    if (sound->GeomTip == kSoundLine)
      MakeRoadSectorsForMicCoord(*sound, microf->Coord, world.RoadSectorsForShow.emplace_back());
  }
}
