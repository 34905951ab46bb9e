// Calculated fields on the sheets: the horizontal fields of the scene plan under the group "Поля",
// and the one field of a field sheet in its own plane with the outlines of the objects it was
// built around.

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/Delone.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "views/drawings/DrawingDelone.h"
#include "views/drawings/GDIPPlot.h"
#include "world/Architect.h"

namespace {

// The style the fills give every field drawing and the plan's group.
constexpr double kIsolinesExtent = 10;
constexpr double kIsolinesWidthMM = 0.5;
constexpr double kLabelHeightMM = 3;
// How far a field's normal may lean from the vertical and still count as horizontal.
constexpr double kHorizontalTolerance = 0.001;

void GiveDefaultStyle(TDeloneDrawingStyle& style) {
  style.IsolinesExtent = kIsolinesExtent;
  style.IsolinesWidth = kIsolinesWidthMM;
  style.LabelHeight = kLabelHeightMM;
}

// The plan box of a triangle.
std::array<TXYZ, 2> TriangleBox(const TSimpleTriang& triangle) {
  std::array<TXYZ, 2> box{triangle.Nodes[0].pnt, triangle.Nodes[0].pnt};
  for (const TSimpleNode& node : triangle.Nodes) {
    box[0].x = std::min(box[0].x, node.pnt.x);
    box[0].y = std::min(box[0].y, node.pnt.y);
    box[1].x = std::max(box[1].x, node.pnt.x);
    box[1].y = std::max(box[1].y, node.pnt.y);
  }
  return box;
}

// The field's isolines with their pieces' points as stored, or taken through the matrix.
std::vector<TIsoline> IsolinesOf(const TDelone& field, const TMatrix4x4* matrix) {
  std::vector<TIsoline> isolines;
  isolines.reserve(field.Isolines.size());
  for (const TIsoline& source : field.Isolines) {
    TIsoline copy;
    copy.val = source.val;
    copy.color = source.color;
    copy.visible = source.visible;
    for (const TSingleIsoline& piece : source.Lines) {
      TSingleIsoline line;
      line.visible = piece.visible;
      line.XY = matrix != nullptr ? TransformedPoints(piece.XY, *matrix) : piece.XY;
      copy.Lines.push_back(std::move(line));
    }
    isolines.push_back(std::move(copy));
  }
  return isolines;
}

// The field's reference, style and labels, once its snapshot is in place.
void FinishFieldDrawing(TDrawingDelone& drawing, const TDelone& field) {
  drawing.DeloneRec.TagObject = &field;
  GiveDefaultStyle(drawing);
  drawing.ShowColorField = field.ShowColorField;
  drawing.ShowIsolines = field.ShowIsolines;
  drawing.ShowLabels = field.ShowIsolines;
  drawing.CreateLabels();
}

}  // namespace

void TGDIPPlot::FillXYDelones() {
  try {
    if (ParentWorld == nullptr || ParentWorld->DeloneList.empty()) return;
    auto& group = MakeDrawingItem<TDrawingDeloneGroup>(*this, nullptr);
    group.Name = "Поля";
    GiveDefaultStyle(group);
    group.ShowColorField = true;
    group.ShowIsolines = true;
    group.ShowLabels = true;
    for (const auto& field : ParentWorld->DeloneList) {
      if (!field->Visible) continue;
      field->MakeColorTriangs(field->IsolinesStep, false);
      const bool horizontal = std::abs(std::abs(field->Normal.z) - 1) <= kHorizontalTolerance;
      if (!horizontal || !BoxesOverlap2D(field->BoundBox3D, BBox3D)) continue;
      auto& drawing = MakeDrawingItem<TDrawingDelone>(*this, &group);
      drawing.Name = field->Name;
      // A triangle that covers the box with every corner outside it still colours the box.
      for (const TSimpleTriang& triangle : field->ColorTriangs)
        if (BoxesOverlap2D(TriangleBox(triangle), BBox3D)) drawing.DeloneRec.ColorTriangs.push_back(triangle);
      drawing.DeloneRec.Isolines = IsolinesOf(*field, field->is3D ? nullptr : &field->Matrix3D);
      FinishFieldDrawing(drawing, *field);
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillXYDelones", error);
  }
}

void TGDIPPlot::FillDeloneScene() {
  try {
    FillAnyDelone(ParentDelone, nullptr);
    if (isNew && ParentWorld != nullptr) MakeFrame(&ParentWorld->NetOptions, ParentWorld->NetOptions.ShowNet);
  } catch (const std::exception& error) {
    LogDrawingFailure("FillDeloneScene", error);
  }
}

void TGDIPPlot::FillAnyDelone(TDelone*, TCustomDrawingItem* Group) {
  try {
    // The drawing is always of the sheet's own field; a deleted one leaves the items as they are.
    TDelone* field = ParentDelone;
    if (field == nullptr) return;
    field->MakeColorTriangs(field->IsolinesStep, true);
    auto& drawing = MakeDrawingItem<TDrawingDelone>(*this, Group);
    drawing.Name = field->Name;
    drawing.DeloneRec.ColorTriangs = field->ColorTriangs;
    field->MakeColorTriangs(field->IsolinesStep, false);
    drawing.DeloneRec.Isolines = IsolinesOf(*field, field->is3D ? &field->Matrix2D : nullptr);
    FinishFieldDrawing(drawing, *field);
    AddFieldObjectOutlines(*field);
    // A field over the plan has holes or the lowest levels where the bodies it did not take in
    // stand (the buildings of a draped field, the roads under a flat one): they are drawn over
    // it in their own colours, as on the plan.
    const bool inPlan = field->is3D || std::abs(std::abs(field->Normal.z) - 1) <= kHorizontalTolerance;
    std::vector<const TWorldBasis*> taken;
    for (const TIncudedObj& included : field->IncludedObjects) taken.push_back(included.TagObject);
    if (inPlan) FillBodies(&field->Matrix2D, taken);
  } catch (const std::exception& error) {
    LogDrawingFailure("FillAnyDelone", error);
  }
}
