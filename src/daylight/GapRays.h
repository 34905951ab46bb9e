#pragma once
// The daylight record of one window of a room: the window's own sector, the sky sectors and the
// facade sectors of opposing buildings it sees, the view contours of a loggia in front of it and
// the window's daylight factor. A room holds one per window; drawings keep copies of their own.

#include <vector>

#include "core/GeometryTypes.h"
#include "daylight/KEOSector.h"

class TRoom;
class TGap;

struct TGapRays {
  // The room, the window, and the window of the loggia or glazed balcony in front of it (none
  // when there is none).
  TRoom* Room = nullptr;
  TGap* Gap = nullptr;
  TGap* Lodj = nullptr;
  // Positions the room daylight window works with.
  int BodyIDX = 0;
  int SpaceIDX = 0;
  int SecIDX = 0;
  // The sums over the sky and the facade sectors, and the window's daylight factor, percent.
  double EgeomSpace = 0;
  double EgeomBodies = 0;
  double KeoVal = 0;
  // The light-climate coefficient of the window.
  double SolarClimatN = 0;
  // The window's own sector; it also carries the window and room lengths.
  TSector RaySector;
  // The loggia's outline as seen by the window's four view bounds; empty without a loggia.
  TAXYZ UpContur;
  TAXYZ DownContur;
  TAXYZ LeftContur;
  TAXYZ RightContur;
  // The sky sectors and the visible facade sectors, nearest first.
  std::vector<TSector> SecSpace;
  std::vector<TSector> SecBodies;
  // The window opens into another room of the same building whose view was resolved.
  bool NextRoomExists = false;

  // Copies the record of GR, except its positions BodyIDX, SpaceIDX, SecIDX and its
  // SolarClimatN; a sector list of GR that is empty leaves this record's list as it was.
  void Assign(const TGapRays& GR);
};
