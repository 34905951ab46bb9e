#pragma once
// Calculated fields on a sheet: the field drawing (TDrawingDelone), a snapshot of a field's
// coloured triangles and isolines taken when the sheet is filled, drawn as a colour map, isolines
// and level labels along them; and the group of the plan's field drawings (TDrawingDeloneGroup,
// "Поля") that passes its style down to them. Both keep their style in view templates; the
// snapshot itself is never written.

#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/GeometryTypes.h"
#include "views/drawings/CustomDrawingItem.h"

// One level label of an isoline: its text, colour, anchor and direction in degrees (upright:
// within (-90, 90]); the piece it names, in world coordinates, and the anchor's point in it,
// from which the label moves along the piece when it is drawn where it has no room.
struct TIsolineLabel {
  std::string txt;
  TColor color = 0;
  TXYZ p;
  double ang = 0;
  TAXYZ line;
  std::size_t point = 0;
};

struct TDrawingDeloneRec {
  std::vector<TSimpleTriang> ColorTriangs;
  std::vector<TIsoline> Isolines;
  // The field the snapshot was taken from; held, not owned.
  const TWorldBasis* TagObject = nullptr;
  std::vector<TIsolineLabel> IsolLabels;
};

// The style both classes share and write, in their JSON order.
struct TDeloneDrawingStyle {
  // A piece gets a label only when it is longer than this in plan, metres.
  double IsolinesExtent = 0;
  // The isolines' pen and the labels' size, millimetres of the page.
  double IsolinesWidth = 0;
  double LabelHeight = 0;
  bool ShowColorField = false;
  bool ShowIsolines = false;
  bool ShowLabels = false;
};

class TDrawingDelone : public TCustomDrawingItem, public TDeloneDrawingStyle {
 public:
  TDrawingDelone(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  TDrawingDeloneRec DeloneRec;

  std::string ClassName() const override { return "TDrawingDelone"; }
  // The labels anew from the visible isolines' pieces longer than IsolinesExtent: one per piece,
  // at its middle point, along its next segment read from left to right, the level in "0.##".
  void CreateLabels();
  // The colour map (not in draft painting), the isolines, the labels (not in draft painting).
  void Draw() override;
  void DrawColorTriangs();
  void DrawIsolines();
  // Each label as the page measures its text: standing over its piece, moved along the piece
  // where it would cover a label drawn before it or cross the sheet's frame, left out where the
  // piece has no room.
  void DrawLabels();
  // Lets go of its field.
  void ForgetObject(const TWorldBasis* obj) noexcept override;
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};

class TDrawingDeloneGroup : public TCustomDrawingItem, public TDeloneDrawingStyle {
 public:
  TDrawingDeloneGroup(TGDIPPlot* fParentPlot, TCustomDrawingItem* fParentDrawingItem);

  std::string ClassName() const override { return "TDrawingDeloneGroup"; }
  void Draw() override;
  // Alfa and the six settings to every field drawing, which then makes its labels anew; the
  // first failure ends the walk.
  void UpdateChilds() override;
  std::string ToJSONString(bool AsTemplate) const override;
  void FromJSONString(const std::string& JSContent, bool AsTemplate) override;
};
