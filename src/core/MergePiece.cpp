#include "core/MergePiece.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Offsets.h"
#include "core/Triangulation.h"

TMergePiece::TMergePiece(TAXYZ points)
    : minX_(std::numeric_limits<double>::infinity()),
      minY_(std::numeric_limits<double>::infinity()),
      maxX_(-std::numeric_limits<double>::infinity()),
      maxY_(-std::numeric_limits<double>::infinity()) {
  // The box as the merges' apart test takes it (PolygonsApartInPlan).
  boxFinite_ = !points.empty();
  for (const TXYZ& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      boxFinite_ = false;
      break;
    }
    minX_ = std::min(minX_, p.x);
    minY_ = std::min(minY_, p.y);
    maxX_ = std::max(maxX_, p.x);
    maxY_ = std::max(maxY_, p.y);
  }
  forms_[0].points = std::move(points);
  forms_[0].made = true;
}

TMergePiece::TForm& TMergePiece::FormData(bool reversed) const {
  TForm& form = forms_[reversed ? 1 : 0];
  if (!form.made) {
    form.points = forms_[reversed ? 0 : 1].points;
    ReversePoints(form.points);
    form.made = true;
  }
  return form;
}

const TAXYZ& TMergePiece::Form(bool reversed) const {
  return FormData(reversed).points;
}

bool TMergePiece::IsCCW(bool reversed) const {
  TForm& form = FormData(reversed);
  if (!form.ccwKnown) {
    form.ccw = IsPolygonCCW2D(form.points);
    form.ccwKnown = true;
  }
  return form.ccw;
}

TMergePiece::TForm& TMergePiece::TidyData(bool reversed) const {
  TForm& form = FormData(reversed);
  if (!form.tidyMade) {
    form.tidy = form.points;
    form.tidyKeptAll = CleanPolygon(form.tidy);
    form.tidyMade = true;
  }
  return form;
}

const TAXYZ& TMergePiece::Tidy(bool reversed) const {
  return TidyData(reversed).tidy;
}

bool TMergePiece::TidyKeptAll(bool reversed) const {
  return TidyData(reversed).tidyKeptAll;
}

bool TMergePiece::PlanBox(double& minX, double& minY, double& maxX, double& maxY) const {
  minX = minX_;
  minY = minY_;
  maxX = maxX_;
  maxY = maxY_;
  return boxFinite_;
}
