#pragma once
// A polygon that many merges take as their second list: a piece of the relief's section, merged
// with the section of every body a sound path tracing cuts in its plane. A merge turns its second
// list counter-clockwise in place and tidies a copy of it; for a piece kept unchanged between the
// merges those steps give the same lists every time, so they are worked out once per form (the
// piece as it stands and reversed) and each merge only tells which form the piece is in.

#include <array>

#include "core/GeometryTypes.h"
#include "core/PolygonsApart.h"

class TMergePiece {
 public:
  explicit TMergePiece(TAXYZ points);

  // The piece in the form it is in: as made, or reversed by a merge.
  const TAXYZ& Form(bool reversed) const;
  // Whether that form is counter-clockwise in plan (a merge leaves it as it is).
  bool IsCCW(bool reversed) const;
  // That form tidied (CleanPolygon), and whether the tidying kept every point (so that the tidied
  // form is left as it is by tidying it again).
  const TAXYZ& Tidy(bool reversed) const;
  bool TidyKeptAll(bool reversed) const;
  // The plan box of the piece, the same in both forms; none when a coordinate is not finite or
  // there are no points.
  const TPlanBox* PlanBox() const { return boxFinite_ ? &box_ : nullptr; }

 private:
  struct TForm {
    TAXYZ points;
    bool made = false;
    bool ccwKnown = false;
    bool ccw = false;
    bool tidyMade = false;
    bool tidyKeptAll = false;
    TAXYZ tidy;
  };
  TForm& FormData(bool reversed) const;
  TForm& TidyData(bool reversed) const;

  // Worked out on first use: a piece that no merge reaches costs nothing more.
  mutable std::array<TForm, 2> forms_;
  TPlanBox box_;
  bool boxFinite_ = false;
};
