#include "daylight/GapRays.h"

void TGapRays::Assign(const TGapRays& GR) {
  Room = GR.Room;
  Gap = GR.Gap;
  Lodj = GR.Lodj;
  NextRoomExists = GR.NextRoomExists;
  EgeomSpace = GR.EgeomSpace;
  EgeomBodies = GR.EgeomBodies;
  KeoVal = GR.KeoVal;
  UpContur = GR.UpContur;
  DownContur = GR.DownContur;
  LeftContur = GR.LeftContur;
  RightContur = GR.RightContur;
  RaySector = GR.RaySector;
  if (!GR.SecSpace.empty()) SecSpace = GR.SecSpace;
  if (!GR.SecBodies.empty()) SecBodies = GR.SecBodies;
}
