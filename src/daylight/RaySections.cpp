/*
 * Turns one window's ray record into text rows and turns a chosen row back into a selection in
 * that record. Rows stores each sector's and part's zero-based position as text in the last two
 * columns, and Pick reads them back. A row therefore fits only a record whose lists have kept
 * their order since Rows ran.
 */
#include "daylight/RaySections.h"

#include "platform/NumberFormat.h"
#include "world/bodies/Body.h"

namespace {

using TRow = TRaySectionsTable::TRow;

// Fills columns 1 to 6; the argument order has to match the titles in Header.
void FillBounds(TRow& row, const TXYZ& beg, const TXYZ& end, const TXYZ& right, const TXYZ& left, const TXYZ& up,
                const TXYZ& down) {
  int col = 1;
  for (const TXYZ* p : {&beg, &end, &right, &left, &up, &down}) row[col++] = TRaySectionsTable::Point(*p);
}

// Continues at column 7, right after the six points, and ends at 12, just before kSectorCol.
void FillValues(TRow& row, double n1, double n2, double leftAng, double rightAng, double downAng, double upAng) {
  int col = 7;
  for (double v : {n1, n2, leftAng, rightAng, downAng, upAng}) row[col++] = TRaySectionsTable::Number(v);
}

}  // namespace

const TRow& TRaySectionsTable::Header() {
  static const TRow header{"Объект", "Beg",     "End",      "Right",   "Left",  "Up", "Down", "N1",
                           "N2",     "LeftAng", "RightAng", "DownAng", "UpAng", "",   ""};
  return header;
}

std::string TRaySectionsTable::Number(double value) {
  return FormatFloat("#.##", value);
}

std::string TRaySectionsTable::Point(const TXYZ& p) {
  // The commas stay even where a coordinate is written as nothing, so (0, 1.5, 0) gives ",1.5,".
  return Number(p.x) + "," + Number(p.y) + "," + Number(p.z);
}

std::vector<TRow> TRaySectionsTable::Rows(const TGapRays& rays) {
  std::vector<TRow> rows;
  for (std::size_t i = 0; i < rays.SecBodies.size(); ++i) {
    const TSector& facade = rays.SecBodies[i];
    // A skipped sector still advances i, so the stored index remains the position in SecBodies:
    // with sector 0 dead, the first row carries "1".
    if (facade.isDead) continue;
    const std::string body = facade.Body != nullptr ? facade.Body->Name : "";
    for (std::size_t j = 0; j < facade.SubSectors.size(); ++j) {
      const TSubSector& part = facade.SubSectors[j];
      TRow row;
      // The label counts from 1 while kPartCol keeps j from 0: the first part of body "A" reads
      // "A-1" and stores "0".
      row[0] = (part.isSpace ? "Sp_" : "") + body + "-" + std::to_string(j + 1);
      FillBounds(row, facade.BegPnt, facade.EndPnt, part.RightPnt, part.LeftPnt, part.UpPnt, part.DownPnt);
      FillValues(row, part.N1val, part.N2val, part.LeftAng, part.RightAng, part.DownAng, part.UpAng);
      row[kSectorCol] = std::to_string(i);
      row[kPartCol] = std::to_string(j);
      rows.push_back(row);
    }
  }
  for (std::size_t i = 0; i < rays.SecSpace.size(); ++i) {
    const TSector& sky = rays.SecSpace[i];
    TRow row;
    row[0] = "Space-" + std::to_string(i + 1);
    FillBounds(row, sky.BegPnt, sky.EndPnt, sky.RightPnt, sky.LeftPnt, sky.UpPnt, sky.DownPnt);
    FillValues(row, sky.N1val, sky.N2val, sky.LeftAng, sky.RightAng, sky.DownAng, sky.UpAng);
    // kPartCol stays empty here, as a sky sector has no parts in the table.
    row[kSectorCol] = std::to_string(i);
    rows.push_back(row);
  }
  return rows;
}

void TRaySectionsTable::Pick(const TRow& row, TGapRays& rays) {
  if (row[0].find("Space-") == std::string::npos) {
    rays.BodyIDX = SafeStrToInt(row[kSectorCol]);
    rays.SecIDX = SafeStrToInt(row[kPartCol]);
    rays.SpaceIDX = -1;
  } else {
    rays.SpaceIDX = SafeStrToInt(row[kSectorCol]);
    rays.BodyIDX = -1;
  }
}
