#pragma once
// What both methods of a room's acoustic constant (SNiP 23-03-2003 and SP 254.1325800.2016) take
// alike from the room: the equivalent absorption area and the total area of its enclosing
// surfaces, the absorption of its piece absorbers, and the protocol rows that list them.

#include <string>
#include <string_view>
#include <vector>

#include "noise/model/SoundValues.h"

class TRoom;
class TExcelReport;
class TSoundCommander;
struct TSoundWallAbsorption;

// The enclosing surfaces of a room: every room wall with its openings, the floor and the ceiling.
struct TRoomSurfaceSums {
  // Equivalent absorption area Σ S·α of the surfaces per band, m² (openings of the slabs take no
  // part: a slab counts whole with its own coefficients).
  TOktavArray A{};
  // Total area of the surfaces, each wall whole with its openings, m².
  double S = 0;
  // Σ ASurface·Count over the piece absorbers per band, m² (not in A).
  TOktavArray AbsorbersSum{};
  // Net area of each wall (its area less its openings, never below 0) in wall order, m².
  std::vector<double> NetWallAreas;
};

TRoomSurfaceSums SumRoomSurfaces(const TRoom& r);

// At least one of the room's own sources is visible: the protocol then speaks of a room with
// noise sources.
bool RoomHasNoiseSources(const TRoom& r);

// The world's report, while both protocol switches are set; none otherwise. The acoustic
// constants run on the UI thread (never in a task) and write there.
TExcelReport* RoomConstantProtocol(const TSoundCommander& commander);

// The rows that open the room's block: its heading ("Характеристики помещения ...").
void WriteRoomHeadingRow(TExcelReport& report, const TRoom& r);
// The absorption rows of the surfaces and piece absorbers: the caption, a row per wall followed
// by its openings, the floor and the ceiling (their areas by slabAreaPattern), and, when there
// are absorbers, their caption, a row each and their sum.
void WriteRoomSurfaceRows(TExcelReport& report, const TRoom& r, const TRoomSurfaceSums& sums,
                          std::string_view slabAreaPattern);
// A surface's absorption row: label in column 1, "Материал: " with the material in 2-3, the
// citation of the data in 4, the coefficients in 5-13; 40 points high.
struct TSoundWallAbsorption;
void WriteAbsorptionRow(TExcelReport& report, const std::string& label, const TSoundWallAbsorption& absorption);
