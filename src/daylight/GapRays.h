#pragma once
// The daylight record of one window of a room (TGapRays): the window's own view sector, the sky
// sectors and the visible facade sectors left after the opposing buildings are taken into
// account, the outline of a loggia in front of it, the light-climate coefficient and the window's
// daylight factor by formula Б.1 of SP 52.13330 in its 2011 or 2016 edition; and the world's
// selection of window-ray sectors that the 3D scene draws (TGapRaysSelection).

#include <string>
#include <vector>

#include "core/GeometryTypes.h"
#include "daylight/KEOMethodTables.h"
#include "daylight/KEOSector.h"

class TRoom;
class TGap;
class TReferenceWalk;
class TFreedObjects;

// What the daylight windows, the inspector and the protocol show for a factor that is not known:
// a room not calculated, or refused, and a refused window.
inline constexpr const char* kKEONotCalculated = "не рассчитан";

struct TGapRays {
  TRoom* Room = nullptr;
  TGap* Gap = nullptr;
  // The window of the loggia or glazed balcony in front of this one, when one was found.
  TGap* Lodj = nullptr;
  int BodyIDX = 0;
  int SpaceIDX = 0;
  int SecIDX = 0;
  // After CalcKEO: the sum of Egeom * qi over the sky sectors and of Egeom * bf * Kzd over the
  // facade sectors.
  double EgeomSpace = 0;
  double EgeomBodies = 0;
  // The window's daylight factor, %; no number when the window is refused.
  double KeoVal = 0;
  // mN (2011 edition) or CN (2016 edition) of the window.
  double SolarClimatN = 0;
  // The window's own sector, with the window and room data and the window's r0 and τ0.
  TSector RaySector;
  // The loggia's outline as the four view bounds meet it; empty without a loggia.
  TAXYZ UpContur;
  TAXYZ DownContur;
  TAXYZ LeftContur;
  TAXYZ RightContur;
  std::vector<TSector> SecSpace;
  // The visible facades, nearest first.
  std::vector<TSector> SecBodies;
  // The window opens into a loggia of the same building whose view was resolved.
  bool NextRoomExists = false;
  // Why CalcKEO found no factor for the window: a line per visible facade whose table values are
  // not known ("фасад «...»: ..."); empty when KeoVal holds the factor. With it, the rows of
  // table Б.6 those facades need that the tables do not give.
  std::string Refusal;
  std::vector<TKzdRowKeys> MissingRows;

  bool Refused() const { return !Refusal.empty(); }
  // The sums of the sectors and KeoVal by the world's calculation method; default Kз and MF are
  // written back into the window's properties. A visible facade whose Kzd0 or bf is no number
  // (a cell of table Б.6 not given) refuses the window: Refusal says why, and KeoVal, EgeomBodies
  // and the facade's Kzdi are no number.
  void CalcKEO();
  // Names the facade sectors "<body> - Фасад № k" ("i_k"), their visible parts, and the sky
  // sectors "Сектор неба №i".
  void SetIndexNames();
  // Puts the end points of the window's own sector and of the sky sectors on one vertical plane
  // beyond the farthest facade, for the drawings.
  void FindFinalSpacePoints();
  // A copy for the drawings: everything but the three indices and SolarClimatN.
  void Assign(const TGapRays& GR);
  // Whether the record refers to an object the walk drops (its room, window, loggia window, or
  // the body or wall of a facade sector): such a record cannot be kept.
  bool RefersToDropped(TReferenceWalk& walk) const;
};

// Whether the record refers to one of the objects about to be freed.
bool RefersToFreed(const TGapRays& rays, const TFreedObjects& freed);

// The light-climate coefficient (mN or CN by the settings' method) of a window in an outer wall
// facing angFromNorth, in the settings' region group (its low byte, as the settings store it).
double WindowLightClimateKoef(const TKEOParams& params, double angFromNorth);

// The world's selection of window-ray sectors: copies of window records with two indices given
// by the room daylight window. The copies keep the state at the time of selection.
struct TGapRaysSelection {
  struct TEntry {
    TGapRays Rays;
    int bidx = 0;
    int sidx = 0;
  };
  std::vector<TEntry> RaysArray;

  // Appends a copy unless the same window with the same indices is already there.
  void Add(const TGapRays& fgr, int bidx, int sidx);
  // Removes the first entry of the same window and indices; nothing when there is none.
  void Delete(const TGapRays& gr, int bidx, int sidx);
};
