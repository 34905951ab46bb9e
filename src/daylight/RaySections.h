#pragma once
// The rows of the ray sections table of one window: every part of each live facade sector (its
// sky parts marked "Sp_") and every sky sector, with corner points, ray counts, bounding angles
// and the indexes that pick the sector out of the window record for the 3D views.

#include <array>
#include <string>
#include <vector>

#include "daylight/GapRays.h"

class TRaySectionsTable {
 public:
  static constexpr int kColCount = 15;
  // The columns that carry the sector's index and the part's index.
  static constexpr int kSectorCol = 13;
  static constexpr int kPartCol = 14;
  using TRow = std::array<std::string, kColCount>;

  static const TRow& Header();
  // The rows of the record (the header not included); the facade bodies must be alive.
  static std::vector<TRow> Rows(const TGapRays& rays);
  // A number as the table writes it: at most two decimals, no leading zero, nothing for 0.
  static std::string Number(double value);
  // x, y and z so written, joined by ",".
  static std::string Point(const TXYZ& p);
  // Picks the row's sector in the record: a facade part sets BodyIDX and SecIDX (SpaceIDX -1), a
  // sky sector SpaceIDX (BodyIDX -1, SecIDX kept). An index that is no number counts as 0.
  static void Pick(const TRow& row, TGapRays& rays);
};
