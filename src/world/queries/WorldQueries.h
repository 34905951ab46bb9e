#pragma once
// The spatial questions the calculations ask of a world's bodies: the room of a point, the
// crossings of a segment, the sound paths over, under and round the bodies, the forest path,
// the reflections and the sectors of a line source. The service only reads the world it is made
// over (its bodies, relief, commander and the bodies' index that the preparation built), so the
// parallel point calculation asks it from its tasks; it is cheap to make where it is needed.

#include <vector>

#include "core/GeometryTypes.h"
#include "world/queries/OnLineResult.h"
#include "world/queries/ReflectionResult.h"
#include "world/queries/TraceResult.h"

class TBody;
class TFace;
class TFloor;
class TRoom;
class TTraceDisplay;
class TWorld;
struct TSoundCalcParams;

class TWorldQueries {
 public:
  explicit TWorldQueries(const TWorld& world) : world_(world) {}

  // ---- What the calculations read of the world besides its bodies (PointQueries.cpp) ----
  // The noise calculation's parameters, kept by the world's commander.
  const TSoundCalcParams& SoundParams() const;
  // The ground factor G of the relief under the segment a-b; -1 where the world has no relief or
  // the relief gives none.
  double ReliefGBySegment(const TXYZ& a, const TXYZ& b) const;
  // The length of the diagonal of the world's bounding box.
  double ExtentDiagonal() const;

  // ---- Room and storey of a point (PointQueries.cpp) ----
  // Read only: the parallel point calculation asks them from its tasks.
  // The room holding p in the first visible body (in WBodyes order) that has one; none otherwise.
  TRoom* RoomOfPoint(const TXYZ& p) const;
  // The bodies RoomOfPoint asks (visible, with storeys), in WBodyes order: taken once by a caller
  // that places many points while the bodies stay as they are (a file's points as it is read).
  std::vector<TBody*> BodiesWithRooms() const;
  // RoomOfPoint over such a list.
  static TRoom* RoomOfPointAmong(const std::vector<TBody*>& bodies, const TXYZ& p);
  // The first body (in WBodyes order, visible or not) with a room holding p gives the body, the
  // room's storey and the room; else the first with a storey holding p gives the body and the
  // storey; all three are none when no body holds p.
  void FindObjectsOfPoint(const TXYZ& p, TBody*& Body, TFloor*& Floor, TRoom*& Room) const;

  // ---- Crossings of a segment (LineQueries.cpp) ----
  // Read only: the tracing and the parallel point calculation ask them from their tasks.
  // The bodies tested are the visible ones other than forest strips whose box the segment
  // reaches (SegmentBoxOverlap); a road blocks by its active faces, other bodies by all faces.
  // A crossing counts only strictly between the ends (both at least 0.001 off the face's plane)
  // and strictly closer to pBeg than pEnd; of equal distances the earlier body and face win.
  // secpoint (and isFront) are written only on a hit; ResBody and ResFace are null without one.
  //
  // The crossing nearest to pBeg with a face entered from its front.
  bool CheckBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                       TFace*& ResFace) const;
  // CheckBodyOnLine's answer without the crossing: whether any face is entered from its front
  // between the ends, asked until the first such crossing is met instead of the nearest.
  bool AnyBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd) const;
  // The nearest crossing in either direction; isFront: pBeg lies on or in front of the face's
  // plane (the segment enters the body there).
  bool CheckBackFrontBodyOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                                TFace*& ResFace, bool& isFront) const;
  // CheckBackFrontBodyOnLine over the bodies of the list instead of the world's.
  bool CheckListBodyOnLine(const std::vector<TBody*>& BodiesList, const TXYZ& pBeg, const TXYZ& pEnd,
                           TXYZ& secpoint, TBody*& ResBody, TFace*& ResFace, bool& isFront) const;
  // CheckBodyOnLine without the bodies of FilterList, except the relief, which is always tested;
  // a relief crossing within 0.001 m (per axis) of one of FilterPoints is passed over, so the
  // next one counts.
  bool CheckBodyOnLineWithFilterList(const std::vector<TBody*>& FilterList, const TAXYZ& FilterPoints,
                                     const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                                     TFace*& ResFace) const;
  // The same over the bodies of BodiesList.
  bool CheckListBodyOnLineWithFilterList(const std::vector<TBody*>& BodiesList,
                                         const std::vector<TBody*>& FilterList, const TAXYZ& FilterPoints,
                                         const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint, TBody*& ResBody,
                                         TFace*& ResFace) const;
  // A front crossing with the relief: the first face hit in list order (not the nearest); false
  // without a relief. secpoint is written only on a hit.
  bool CheckReliefOnLine(const TXYZ& pBeg, const TXYZ& pEnd, TXYZ& secpoint) const;
  // Every front crossing with every face of the bodies tested, by distance from pBeg.
  TOnLineResultArray CheckBodiesOnLine(const TXYZ& pBeg, const TXYZ& pEnd) const;
  // Every crossing in either direction with the faces of the visible forest strips whose box the
  // segment reaches, by distance from pBeg, isFront from pBeg's side of each face.
  TOnLineResultArray CheckForestsOnLine(const TXYZ& pBeg, const TXYZ& pEnd) const;

  // ---- Forest path and reflections (SoundPaths.cpp) ----
  // Read only. The length in metres of the sound path from SndP to MicP inside forest strips,
  // the path taken as an arc of radius 5000 m curving down at both ends (two chords through its
  // top); 0 when none or beyond 10 km.
  double GetForestLength(const TXYZ& SndP, const TXYZ& MicP) const;
  // At most one reflection per visible body other than a forest strip, without distance limit,
  // kept when nothing hides the reflection point (moved 0.1 m off the surface) from Src, or the
  // reflecting face itself is what the line meets.
  TReflectionResultArray Reflect(const TXYZ& Src, const TXYZ& Target) const;
  // Every reflection of every such body within ZeroRadius (the relief only when the calculation
  // parameters let it reflect, or without a commander), kept when nothing but its own face lies
  // between Src and the reflection point; the kept point is then moved 0.1 m off the surface.
  TReflectionResultArray Reflect(const TXYZ& Src, const TXYZ& Target, double ZeroRadius) const;

  // ---- Sound-path tracing (Tracing.cpp) ----
  // Read only: the parallel point calculation traces from its tasks. Only a trace given a
  // display (TraceDisplay.h; the UI thread's drawing form) clears TempPolygons, keeps the last
  // sections in LastVertCut and LastHorCut and, with DrawResult, draws its refinement steps.
  //
  // The ways from pBeg (source) to pEnd (receiver) over, under and round the visible bodies
  // other than forest strips and the relief. No crossing: Exists without traces; the segment
  // leaving a body first (the source inside it): not Exists; an error reaches the caller. Side
  // ways longer than ZeroRadius, or (UseHorDiffCut, HorDiffCutVal >= 1) than HorDiffCutVal times
  // the vertical way, are not usable.
  TTraceResult TraceSoundRay4(const TXYZ& pBeg, const TXYZ& pEnd, double ZeroRadius, bool DrawResult,
                              TTraceDisplay* Display = nullptr) const;
  // The same among the bodies of the room (its Bodies), without the relief, the ways kept
  // between its floor and ceiling and inside its outline.
  TTraceResult TraceRoomSoundRay(const TRoom* theRoom, const TXYZ& pBeg, const TXYZ& pEnd, double ZeroRadius,
                                 bool DrawResult, TTraceDisplay* Display = nullptr) const;
  // The earlier form: no zero radius, the side limit twice the vertical way checked before each
  // step, the sections without a section point, no grazing rule.
  TTraceResult TraceSoundRay3(const TXYZ& pBeg, const TXYZ& pEnd, bool DrawResult,
                              TTraceDisplay* Display = nullptr) const;
  // Kept for their callers: a cleared record, as a caller passes it in.
  TTraceResult TraceSoundRay(const TXYZ& pBeg, const TXYZ& pEnd) const;
  TTraceResult TraceSoundRay2(const TXYZ& pBeg, const TXYZ& pEnd) const;

  // ---- Near-path search (NearPath.cpp) ----
  // Read only. For a free straight path: in four directions (left, right, up, down) the body
  // edge nearest to the path within Radius, found from the crossings of the line parallel to the
  // path at that distance (not with the relief or a road, nor through a face with an edge below
  // 0.5 m); each direction found is a way of three points through that edge, the others are
  // OffTrace. Exists and NoShieldsTraces always; HasTraces when any was found. DrawResult has
  // no effect.
  TTraceResult TraceNearRay2(const TXYZ& pBeg, const TXYZ& pEnd, double Radius, bool DrawResult) const;
  // The earlier form: every crossing is a candidate, a candidate alone makes a way (through its
  // crossing point unless a side of the crossed face lies strictly nearer).
  TTraceResult TraceNearRay(const TXYZ& pBeg, const TXYZ& pEnd, double Radius, bool DrawResult) const;

  // ---- Line-source sectors (LineSectors.cpp) ----
  // Read only. The piece lp1-lp2 in stretches seen from viewPoint or hidden from it (blended)
  // by the visible bodies whose box reaches the plan rectangle of the three points, in the order
  // of the piece; when a sector boundary cannot be found (a view point on the piece's line) the
  // whole piece seen.
  TRoadSectors FindLineSectors(const TXYZ& lp1, const TXYZ& lp2, const TXYZ& viewPoint) const;
  // The sectors' boundaries: every sector's start, then the last one's end.
  TAXYZ FindLineSectorsPoints(const TXYZ& lp1, const TXYZ& lp2, const TXYZ& viewPoint) const;
  // The equivalent points of the line for MicPnt: each piece (moved DeltaShift towards the
  // receiver when above 0) split at its sector boundaries by the commander's
  // SplitLineFromNearestPoint.
  TLinePointsArray MakeISORoadPointsBySectors(const TAXYZ& RoadPoints, const TXYZ& MicPnt,
                                              double DeltaShift) const;
  // The sectors of every piece (shifted likewise), in piece order.
  TRoadSectors MakeRoadSectors(const TAXYZ& RoadPoints, const TXYZ& MicPnt, double DeltaShift) const;

 private:
  const TWorld& world_;
};
