#pragma once
// The insolation sketch of a window (TInsolationGapDrawing): the plan of the wall with the opening
// and the loggia or balcony in front of it, a section through the opening drawn beside the plan,
// the shading angles with their values, the calculation point in both, the dimensions of the
// opening, the window block, the rebate, the room and the loggia, and a north arrow. It is built
// once from the sheet's insolation diagram as child items in the sheet's plane and then only
// draws them; it is not stored, a refill builds it anew.

#include <string>

#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"

class TInsolationGapDrawing : public TCustomDrawingItem {
 public:
  using TCustomDrawingItem::TCustomDrawingItem;
  using TCustomDrawingItem::FromJSONString;
  using TCustomDrawingItem::ToJSONString;

  std::string ClassName() const override { return "TInsolationGapDrawing"; }
  void Draw() override;
  // Builds the children from the sheet's diagram; a failure ends it (logged), keeping what was
  // made.
  void FillData();
  // The first callout or text child under the world point; sets of lines and polygons are never
  // hit. None when nothing is.
  TCustomDrawingItem* ObjectUnderPoint(const TXYZ& p) const;
  // The sketch is not stored: the empty text, and reading ignores its input.
  std::string ToJSONString() const { return {}; }
  void FromJSONString(const std::string&) {}
};
