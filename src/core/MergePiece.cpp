/*
 * Holds one polygon in two point orders, as given and reversed, and works out the points,
 * orientation and tidied copy of an order when first asked. The tidying and orientation steps both
 * start from FormData, so the points exist before anything is derived from them. The const getters
 * write to the mutable forms.
 */
#include "core/MergePiece.h"

#include "core/Offsets.h"
#include "core/Triangulation.h"

TMergePiece::TMergePiece(TAXYZ points) {
  // The box as the merges' apart test takes it (PolygonsApartInPlan).
  boxFinite_ = PlanBoxOf(points, box_);
  forms_[0].points = std::move(points);
  forms_[0].made = true;
}

TMergePiece::TForm& TMergePiece::FormData(bool reversed) const {
  TForm& form = forms_[reversed ? 1 : 0];
  if (!form.made) {
    // The constructor fills form 0, so here form 1 copies points that are already made.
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
