#pragma once
// The rows both room methods (SNiP 23-03-2003 and SP 254.1325800.2016) write alike in the
// protocol block of one point source or equivalent piece at a calculation point: the title, the
// power the source enters the calculation with (a composite source's companion level, the
// insulation of its construction and its power; a point source's power; a line or area piece's
// reduced power and maximum), and the distance, radiation and near-field rows.

#include <string>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/rooms/RoomPiecePower.h"

class TExcelReport;
class TSoundObj;
class TMicrofObj;

// The periods whose rows the point's TimeTip asks for: 0 both, 1 day, 2 night.
struct TRoomPeriods {
  bool day;
  bool night;
};
TRoomPeriods RoomPeriodsOf(const TMicrofObj& Mic);

// The construction a composite source passes through, as its block names it (" Проём_" with the
// wall's and the opening's numbers, "Проём_" with a slab opening's, " пол помещения",
// " потолок помещения", " стена_" with the wall's number).
std::string ConstructionLabel(const TSoundObj& snd);

// The block's head: the title, then the power rows of the source. A composite source shows its
// origin, the level 2 m in front of its construction, the construction's insulation rows, then
// (SNiP 23-03-2003 only, withIncidence) the incidence correction dд, and its power.
void WriteRoomSourceHead(TExcelReport& report, const TSoundObj& snd, const TXYZ& src, const TMicrofObj& Mic,
                         const std::string& SubName, const TRoomSourceTerms& terms, bool withIncidence);
// The distance, the solid angle and the directivity rows (the index of a diagram, or the factor Φ
// the level was calculated with).
void WriteRoomRadiationRows(TExcelReport& report, const TSoundObj& snd, const TRoomSourceTerms& terms);
// The name a block's rows give the source: the piece's (SubName) when it is one, else the source's.
std::string RoomSourceName(const TSoundObj& snd, const std::string& SubName);
// The near-field coefficient with r/lmax, by the table the citation names; lmax «—» for a source
// whose dimensions are not given.
void WriteNearFieldRow(TExcelReport& report, const TRoomSourceTerms& terms, double coefficient,
                       const std::string& citation);
