// What the print layout window's page takes from the world: bodies, horizontal fields, points,
// sources and DXF drawings of a plan cut to the shown rectangle, or one field in its own plane
// with the outlines of the objects it was built around. Everything is cut and triangulated here,
// once per fill; the page is drawn from these records at every redraw.

#include <algorithm>
#include <cmath>

#include "core/Angles.h"
#include "core/Delone.h"
#include "core/LineLabels.h"
#include "core/PolygonBooleans.h"
#include "core/PolygonSplit.h"
#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "core/Triangulation.h"
#include "exchange/DXFObject.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "views/drawings/print2d/Print2DPlot.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace print2d {

namespace {

// How far a field's normal may lean from the vertical and still count as horizontal.
constexpr double kHorizontalTolerance = 0.001;
// At most two decimals, without trailing zeros: 62.5 stays "62.5" and 55 becomes "55".
constexpr const char* kLevelFormat = "0.##";

// The colours hold red in the lowest byte and blue in the highest: 0x0054A8 is red 0xA8 = 168,
// green 0x54 = 84 and blue 0.
struct TBodyStyle {
  TColor Pen;
  TColor Brush;
  TBrushStyle Brush_;
};

// The styles of the body kinds 1 to 4 (building, road, screen, forest strip).
constexpr std::array<TBodyStyle, 4> kBodyStyles{
    TBodyStyle{0x0054A8, 0x55AAFF, TBrushStyle::Solid},    // (168, 84, 0) on (255, 170, 85)
    TBodyStyle{0x000000, 0x808080, TBrushStyle::Solid},    // black on grey
    TBodyStyle{0x000080, 0x000080, TBrushStyle::DiagCross},  // (128, 0, 0)
    TBodyStyle{0x008000, 0x008000, TBrushStyle::DiagCross},  // (0, 128, 0)
};
// In pixels, so the outlines keep their width when the plan is zoomed.
constexpr int kBodyPenWidth = 2;

// The record of an outline in the style of a body kind; false for kinds without a style.
bool StyleByKind(std::uint8_t kind, TDrawingPolygon& record) {
  // Kinds count from 1 and the table from 0, so kind 1 takes entry 0. For a kind outside the table
  // the record is left untouched.
  if (kind < 1 || kind > kBodyStyles.size()) return false;
  const TBodyStyle& style = kBodyStyles[kind - 1];
  record.PLGtip = kind;
  record.PenColor = style.Pen;
  record.BrushColor = style.Brush;
  record.BrushStyle = style.Brush_;
  record.PenWidth = kBodyPenWidth;
  return true;
}

// The parts of a polygon within the border: several when the border cuts it apart, none when it
// lies outside. The cutter works on copies, so the body's own outline and the page's border stay
// as they are.
TAAXYZ InsidePieces(const TAXYZ& polygon, const TAXYZ& border) {
  TAXYZ a = polygon;
  TAXYZ b = border;
  return CutPolygon(a, b).InPolygons;
}

// A line that leaves the border and comes back yields one piece for each stretch inside.
TAAXYZ ClippedBy(const TAXYZ& line, const TAXYZ& border) {
  TAAXYZ pieces;
  ClipPolylineByPolygon(line, border, pieces);
  return pieces;
}

// The last point is passed over as the repeat of the first in a closed ring. The ring must not be
// empty, because end() - 1 would then be invalid.
bool AllInside(const TAXYZ& points, const TAXYZ& triangleRing) {
  return std::all_of(points.begin(), points.end() - 1, [&](const TXYZ& p) { return PointInPolygon2D(triangleRing, p); });
}

// The part of a triangle inside the border, as triangles of the triangle's colour.
void AppendCutTriangle(const TSimpleTriang& triangle, const TAXYZ& border, const std::array<TXYZ, 2>& box,
                       std::vector<TSimpleTriang>& out) {
  // The triangle's own box, grown from its first node, lets triangles far from the rectangle drop
  // out before the costly polygon cut.
  std::array<TXYZ, 2> own{triangle.Nodes[0].pnt, triangle.Nodes[0].pnt};
  for (const TSimpleNode& node : triangle.Nodes) {
    own[0].x = std::min(own[0].x, node.pnt.x);
    own[0].y = std::min(own[0].y, node.pnt.y);
    own[1].x = std::max(own[1].x, node.pnt.x);
    own[1].y = std::max(own[1].y, node.pnt.y);
  }
  if (!BoxesOverlap2D(own, box)) return;
  TAXYZ ring{triangle.Nodes[0].pnt, triangle.Nodes[1].pnt, triangle.Nodes[2].pnt, triangle.Nodes[0].pnt};
  TAXYZ part;
  // A triangle round the whole border keeps the border itself; the trace of the common part
  // needs an edge crossing.
  if (AllInside(border, ring)) {
    part = border;
  } else {
    TAXYZ b = border;
    part = DoPolygons(ring, b, 1);
  }
  // Fewer than three points enclose no area, so the triangle leaves nothing on the page.
  if (part.size() < 3) return;
  // The whole part lies flat at the height of the first node, which suits the horizontal fields
  // this is used for.
  const double z = triangle.Nodes[0].pnt.z;
  for (TXYZ& p : part) p.z = z;
  TASimpleTr pieces;
  // The common part can have more than three corners, while the drawing code expects triangles, so
  // it is split again.
  TriangulatePolygon(part, pieces);
  for (const TSimpleTr& piece : pieces) {
    TSimpleTriang cut;
    cut.Color = triangle.Color;
    for (std::size_t k = 0; k < 3; ++k) cut.Nodes[k].pnt = piece[k];
    out.push_back(cut);
  }
}

// The label at the part's first point, reading from left to right along its first segment.
TIsolineLabel LevelLabel(const TIsoline& level, const TAXYZ& part) {
  // Reads the first two points, so the part must have at least two; both callers check the size
  // first.
  return TIsolineLabel{FormatFloat(kLevelFormat, level.val), level.color, part.front(),
                       UprightAngle(DirectionAngle2D(part[1], part[0]))};
}

// An empty level record of the drawn field: only the flag and the colour are taken.
TIsoline LevelRecord(const TIsoline& level, bool withColour) {
  TIsoline record;
  record.visible = level.visible;
  record.width = 0;
  // Without the colour the record stays at 0 until the caller sets it along with the first piece.
  record.color = withColour ? level.color : 0;
  return record;
}

}  // namespace

void TPrint2DPlot::FillWorldObjects() {
  // A field page whose field is gone keeps what it shows.
  if (PlotType == 1 && ParentDelone == nullptr) return;
  // The lists taken from the world are rebuilt from nothing, so a refill does not double them. The
  // legends and the user's texts are not touched and survive it.
  WorldPolygons.clear();
  WorldPolyLines.clear();
  WorldDelones.clear();
  WorldLineSounds.clear();
  WorldPolySounds.clear();
  WorldPointSounds.clear();
  WorldMicrofs.clear();
  DXFSplines.clear();
  DXFTexts.clear();
  if (PlotType == 1)
    FillField();
  else
    FillWorldPlan();
}

void TPrint2DPlot::FillWorldPlan() {
  // The lists are already empty here, so a plan without a world shows just the page's own items.
  if (ParentWorld == nullptr) return;
  FillBodies();
  FillFields();
  FillMicrofs();
  FillSounds();
  FillDXF();
}

void TPrint2DPlot::FillBodies() {
  for (const auto& body : ParentWorld->WBodyes) {
    if (!body->Visible || body->BodyTip == kBodyRelief || !BoxesOverlap3D(body->BoundBox, PlotBBox)) continue;
    TDrawingPolygon style;
    // Kinds without a style of their own are not drawn.
    if (!StyleByKind(body->BodyTip, style)) continue;
    // A plain pointer that does not keep the body alive; it is valid only as long as the world
    // holds the body.
    style.TagObject = body.get();
    // One body can give several records when the rectangle cuts it apart; they share the style and
    // the tag.
    for (TAXYZ& piece : InsidePieces(body->DownBound, BoundPoly)) {
      TDrawingPolygon record = style;
      record.Poly = std::move(piece);
      WorldPolygons.push_back(std::move(record));
    }
  }
}

void TPrint2DPlot::FillFields() {
  for (const auto& field : ParentWorld->DeloneList) {
    // Done before the tests below, so hidden and tilted fields are brought up to date as well.
    field->MakeColorTriangs(field->IsolinesStep, false);
    // The outer abs accepts a normal pointing up or down: z of -1 and 0.9995 both pass, 0.99 does
    // not.
    const bool horizontal = std::abs(std::abs(field->Normal.z) - 1) <= kHorizontalTolerance;
    if (!field->Visible || !horizontal || !BoxesOverlap3D(field->BoundBox3D, PlotBBox)) continue;
    TDrawingDelone record;
    record.TagObject = field.get();
    if (field->ShowColorField) {
      for (const TSimpleTriang& triangle : field->ColorTriangs) {
        const auto inside = std::count_if(triangle.Nodes.begin(), triangle.Nodes.end(),
                                          [this](const TSimpleNode& node) { return PointInBox2D(node.pnt, PlotBBox); });
        // The rectangle is convex, so three corners inside mean the whole triangle is inside and
        // can be copied uncut. With fewer, even none, it may still cross the rectangle and has to
        // go through the cut.
        if (inside == 3)
          record.ColorTriangs.push_back(triangle);
        else
          AppendCutTriangle(triangle, BoundPoly, PlotBBox, record.ColorTriangs);
      }
    }
    if (field->ShowIsolines) {
      for (const TIsoline& level : field->Isolines) {
        TIsoline drawn = LevelRecord(level, false);
        for (const TSingleIsoline& piece : level.Lines) {
          // The pieces of a 3D field are already in world coordinates; others lie in the field's
          // plane and are carried over by its matrix before the clipping.
          const TAXYZ points = field->is3D ? piece.XY : TransformedPoints(piece.XY, field->Matrix3D);
          for (TAXYZ& part : ClippedBy(points, BoundPoly)) {
            drawn.color = level.color;
            // Short stretches get no label, as the text would hide them. This has to come before
            // the part is moved into the line record below.
            if (level.visible && part.size() > 1 && PolylineLength2D(part) > IsolinesExtent)
              record.IsolLabels.push_back(LevelLabel(level, part));
            TSingleIsoline line;
            line.visible = piece.visible;
            line.XY = std::move(part);
            drawn.Lines.push_back(std::move(line));
          }
        }
        record.Isolines.push_back(std::move(drawn));
      }
    }
    WorldDelones.push_back(std::move(record));
  }
}

void TPrint2DPlot::FillMicrofs() {
  // A world may have no sound commander, and then there are no points to take.
  if (ParentWorld->SoundCommander == nullptr) return;
  for (const auto& point : ParentWorld->SoundCommander->Microfs) {
    if (!point->Visible || !PointInBox2D(point->Coord, PlotBBox)) continue;
    TDrawingMicrof record;
    record.Mic = point.get();
    record.Coord = point->Coord;
    record.Color = kGreen;
    WorldMicrofs.push_back(record);
  }
}

void TPrint2DPlot::FillSounds() {
  if (ParentWorld->SoundCommander == nullptr) return;
  for (const auto& source : ParentWorld->SoundCommander->Sounds) {
    if (!source->Visible) continue;
    // Just the low byte is kept for the record; the full value is compared further down.
    const auto soundTip = static_cast<std::uint8_t>(source->InitialData.SoundTip & 0xFF);
    switch (source->GeomTip) {
      case kSoundPoint: {
        const TMyVertex* vertex = source->PointGeometry();
        // This break leaves the switch, so a source without a position or outside the rectangle
        // adds no record.
        if (vertex == nullptr || !PointInBox2D(vertex->pnt, PlotBBox)) break;
        TDrawingPointSound record;
        record.Snd = source.get();
        record.SoundTip = soundTip;
        record.Coord = vertex->pnt;
        record.RealWidth = source->InitialData.SrcWidth;
        record.Color = kRed;
        WorldPointSounds.push_back(record);
        break;
      }
      case kSoundLine: {
        TDrawingLineSound record;
        record.Snd = source.get();
        record.SoundTip = soundTip;
        record.RoadTip = static_cast<std::uint8_t>(source->InitialData.Road.RoadTip & 0xFF);
        if (const TPolyLineBody* line = source->LineGeometry()) {
          record.CenterLines = ClippedBy(line->Perimeter, BoundPoly);
          if (source->InitialData.SoundTip == kSoundTipTransport) {
            // The right border forwards and the left border backwards form one ring round the
            // road: R0, R1, L1, L0. Without the reversal the outline would cross itself.
            TAXYZ band = line->RightBorder;
            band.insert(band.end(), line->LeftBorder.rbegin(), line->LeftBorder.rend());
            record.LeftLines = ClippedBy(line->LeftBorder, BoundPoly);
            record.RightLines = ClippedBy(line->RightBorder, BoundPoly);
            record.Bounds = InsidePieces(band, BoundPoly);
            record.LeftColor = kBlack;
            record.RightColor = kBlack;
            record.CenterColor = kWhite;
            record.BrushColor = kSilver;
          } else {
            // Line sources other than transport have no band or edges, just a red centre line.
            record.CenterColor = kRed;
          }
        }
        WorldLineSounds.push_back(std::move(record));
        break;
      }
      case kSoundArea: {
        const TPolygonBody* area = source->AreaGeometry();
        if (area == nullptr) break;
        for (TAXYZ& piece : InsidePieces(area->Perimeter, BoundPoly)) {
          TDrawingPolygon record;
          record.Obj = source.get();
          // Lies beyond the body kinds 1 to 4, so it sets these areas apart from bodies.
          record.PLGtip = 5;
          record.PenColor = kMagenta;
          record.BrushColor = kMagenta;
          record.BrushStyle = TBrushStyle::Solid;
          record.PenWidth = 1;
          record.Poly = std::move(piece);
          WorldPolySounds.push_back(std::move(record));
        }
        break;
      }
      default:
        break;
    }
  }
}

void TPrint2DPlot::FillDXF() {
  // Takes the pieces by value, so their points can be moved into the records without another copy.
  const auto addPieces = [this](TAAXYZ pieces, bool closed, TColor colour, double thickness) {
    for (TAXYZ& piece : pieces) {
      TDrawingPolyLine record;
      record.PenColor = colour;
      record.RealWidth = thickness;
      record.Closed = closed;
      record.Poly = std::move(piece);
      DXFSplines.push_back(std::move(record));
    }
  };
  for (const auto& dxf : ParentWorld->DXFList) {
    if (!BoxesOverlap3D(dxf->BoundBox, PlotBBox)) continue;
    for (const TLayer& layer : dxf->Layers) {
      if (!layer.Visible) continue;
      if (layer.SplinesVisible) {
        for (const TSpline& spline : layer.Splines) {
          const TColor colour = dxf->ACIToColor(spline.Color);
          // A closed spline is cut as an area, an open one as a line, so that each keeps its
          // nature inside the rectangle.
          if (spline.Closed)
            addPieces(InsidePieces(spline.XY, BoundPoly), true, colour, spline.Thickness);
          else
            addPieces(ClippedBy(spline.XY, BoundPoly), false, colour, spline.Thickness);
        }
      }
      if (layer.LinesVisible)
        for (const TAcLine& line : layer.AcLines)
          addPieces(ClippedBy({line.p1, line.p2}, BoundPoly), false, dxf->ACIToColor(line.Color), line.Thickness);
      if (layer.TextsVisible)
        for (const TTextLabel& label : layer.TextLabels)
          if (PointInBox2D(label.p, PlotBBox))
            DXFTexts.push_back(std::make_unique<TPlotText>(this, label.p, label.Angle, label.DefHeight, label.Text));
    }
  }
}

void TPrint2DPlot::FillField() {
  // The caller has already returned for a field page without a field, so the pointer is set here.
  TDelone& field = *ParentDelone;
  TDrawingDelone record;
  record.TagObject = &field;
  // The colour triangles for this page are made with true and copied at once, because the next
  // call with false rebuilds them in the form FillFields uses.
  field.MakeColorTriangs(field.IsolinesStep, true);
  if (field.ShowColorField) record.ColorTriangs = field.ColorTriangs;
  field.MakeColorTriangs(field.IsolinesStep, false);
  if (field.ShowIsolines) {
    for (const TIsoline& level : field.Isolines) {
      // Nothing is clipped on a field page, so the colour is taken at once instead of with the
      // first piece.
      TIsoline drawn = LevelRecord(level, true);
      for (const TSingleIsoline& piece : level.Lines) {
        TSingleIsoline line;
        line.visible = piece.visible;
        // The reverse of the plan: here the pieces of a 3D field are brought into the field's own
        // plane, and the others are in it already.
        line.XY = field.is3D ? TransformedPoints(piece.XY, field.Matrix2D) : piece.XY;
        if (level.visible && line.XY.size() > 1 && PolylineLength(line.XY) > IsolinesExtent)
          record.IsolLabels.push_back(LevelLabel(level, line.XY));
        drawn.Lines.push_back(std::move(line));
      }
      record.Isolines.push_back(std::move(drawn));
    }
  }
  WorldDelones.push_back(std::move(record));
  for (const TIncudedObj& included : field.IncludedObjects) {
    for (const TAXYZ& outline : included.InPolygons) {
      TDrawingPolygon polygon;
      // Every outline gets the building style, whatever kind of object it came from. The tag still
      // leads to that object.
      StyleByKind(kBodyBuilding, polygon);
      polygon.PLGtip = 1;
      polygon.Poly = outline;
      polygon.TagObject = included.TagObject;
      WorldPolygons.push_back(std::move(polygon));
    }
  }
}

}  // namespace print2d
