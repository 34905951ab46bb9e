// The underlays of the scene plan taken from the world: building, road, screen and forest
// outlines, the scene's raster images and the loaded DXF drawings. Each is selected against the
// sheet's box when made, and DXF geometry is cut to the sheet's border.

#include <algorithm>
#include <exception>

#include "core/Delone.h"
#include "core/PolygonBooleans.h"
#include "core/PolygonSplit.h"
#include "core/SpaceRoutines.h"
#include "core/Transforms.h"
#include "exchange/DXFObject.h"
#include "views/drawings/DrawingUnderlays.h"
#include "views/drawings/GDIPPlot.h"
#include "world/Architect.h"
#include "world/Rasters.h"
#include "world/bodies/Body.h"

namespace {

// The style of the outline sets by body kind.
struct TOutlineSetStyle {
  const char* Name;
  // MakeDefaults and SetDefaults use the tag as the key of the remembered style and skip tags of
  // zero or less. Changing a number here would cut the set off from the styles stored in existing
  // templates.
  int Tag;
  double Alfa;
  TColor PenColor;
  TColor BrushColor;
  // FillBodies finds the set of a body by comparing this field with the body's BodyTip.
  std::uint8_t BodyTip;
};

constexpr TColor kOutlinePen = 0x0054A8;    // (168, 84, 0)
constexpr TColor kOutlineBrush = 0x55AAFF;  // (255, 170, 85)
constexpr TColor kRoadBrush = 0x808080;     // (128, 128, 128)
constexpr TColor kForestColour = 0x008000;  // (0, 128, 0)
constexpr double kOutlinePenWidthMM = 0.5;

// FillBodies makes its sets in this order, and kFieldObjectSets takes these rows by number, so a
// row inserted or moved here changes that table too.
constexpr std::array kBodySets{
    TOutlineSetStyle{"Здания", 11, 1, kOutlinePen, kOutlineBrush, kBodyBuilding},
    TOutlineSetStyle{"Дорожное полотно", 12, 1, 0, kRoadBrush, kBodyRoad},
    TOutlineSetStyle{"Экраны", 13, 1, kOutlinePen, kOutlineBrush, kBodyScreen},
    TOutlineSetStyle{"Лесополосы", 14, 0.1, kForestColour, kForestColour, kBodyForest},
};

// AddFieldObjectOutlines uses the body kind directly as an index into the sets made from this
// table. Each row must therefore stand at the position equal to its kind; the BodyTip field isn't
// consulted there.
constexpr std::array kFieldObjectSets{
    TOutlineSetStyle{"Рельеф", 10, 1, kOutlinePen, kOutlineBrush, kBodyRelief},
    kBodySets[0],
    kBodySets[1],
    kBodySets[2],
    kBodySets[3],
};

// The plan box of the points.
std::array<TXYZ, 2> BoxOf(const TAXYZ& points) {
  // The list must not be empty, since the box starts from its first point; FillBodies tests for
  // that beforehand. Both corners keep the first point's z. Points (3,1) and (0,4) give a box from
  // (0,1) to (3,4).
  std::array<TXYZ, 2> box{points.front(), points.front()};
  for (const TXYZ& p : points) {
    box[0].x = std::min(box[0].x, p.x);
    box[0].y = std::min(box[0].y, p.y);
    box[1].x = std::max(box[1].x, p.x);
    box[1].y = std::max(box[1].y, p.y);
  }
  return box;
}

// The name of a file without its folder (either kind of separator).
std::string NameWithoutFolder(const std::string& path) {
  // A name without a separator is returned whole, and a path that ends in one gives an empty name.
  // For example, maps/site.bmp becomes site.bmp.
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Measures from the lower corner: (80,90) with width 40 and height 20 gives an upper corner of
// (120,110). The z is the same at both corners.
std::array<TXYZ, 2> PlanBox(const TXYZ& lower, double width, double height) {
  return {lower, TXYZ{lower.x + width, lower.y + height, lower.z}};
}

}  // namespace

// Adds an empty top-level set with the given style. The callers make their whole row of sets
// first, sort the polygons into them, and then let RemoveEmptyPolygonSets delete those that got
// none.
TDrawingPolygonsSet& TGDIPPlot::MakeOutlineSet(const char* name, int tag, double alfa, TColor penColor,
                                               TColor brushColor) {
  auto& set = MakeDrawingItem<TDrawingPolygonsSet>(*this, nullptr);
  set.Name = name;
  set.tag = tag;
  set.Alfa = alfa;
  set.PenWidth = kOutlinePenWidthMM;
  set.PenColor = penColor;
  set.BrushColor = brushColor;
  return set;
}

void TGDIPPlot::RemoveEmptyPolygonSets() {
  // Walking from the end keeps the indices still to be visited valid after an erase. The test
  // compares before it decrements, so three items are visited as 2, 1, 0 and the unsigned counter
  // isn't used after it wraps.
  for (std::size_t k = Items.size(); k-- > 0;) {
    const auto* set = dynamic_cast<const TDrawingPolygonsSet*>(Items[k].get());
    if (set == nullptr || !set->Polygons.empty()) continue;
    // The selection is cleared while the set still exists; after the erase it would point to a
    // destroyed item.
    if (SelectedItem == set) SelectedItem = nullptr;
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

// Draws the bodies' lower outlines. Without toPlane they stay in world coordinates and are
// selected against BBox3D; with it they are transformed into the sheet's plane and compared with
// BBox2D. Bodies listed in drawn are left out, so that a caller that has drawn them itself doesn't
// get them twice.
void TGDIPPlot::FillBodies(const TMatrix4x4* toPlane, const std::vector<const TWorldBasis*>& drawn) {
  try {
    if (ParentWorld == nullptr || ParentWorld->WBodyes.empty()) return;
    std::array<TDrawingPolygonsSet*, kBodySets.size()> sets{};
    // All sets are made before the bodies are read, so their order on the sheet follows the table
    // and not the order of bodies in the world. The stored pointers stay good while Items grows,
    // because it holds the items through unique_ptr.
    for (std::size_t k = 0; k < kBodySets.size(); ++k) {
      const TOutlineSetStyle& style = kBodySets[k];
      sets[k] = &MakeOutlineSet(style.Name, style.Tag, style.Alfa, style.PenColor, style.BrushColor);
      sets[k]->UseOwnProps = true;
      sets[k]->isPlane = toPlane != nullptr;
    }
    // The inner try lets the clean-up below run after a failure halfway: sets already filled stay
    // on the sheet and the empty ones still go.
    try {
      for (const auto& body : ParentWorld->WBodyes) {
        if (!body->Visible || body->BodyTip == kBodyRelief) continue;
        if (std::find(drawn.begin(), drawn.end(), body.get()) != drawn.end()) continue;
        // The footprint is a copy in both cases, so moving it into the polygon later leaves the
        // body's DownBound intact.
        TAXYZ footprint = toPlane != nullptr ? TransformedPoints(body->DownBound, *toPlane) : body->DownBound;
        // The empty test has to come first, as BoxOf reads the first point.
        if (footprint.empty() || !BoxesOverlap2D(BoxOf(footprint), toPlane != nullptr ? BBox2D : BBox3D)) continue;
        const auto kind = std::find_if(kBodySets.begin(), kBodySets.end(),
                                       [&body](const TOutlineSetStyle& s) { return s.BodyTip == body->BodyTip; });
        // A body whose kind has no row in the table is passed over.
        if (kind == kBodySets.end()) continue;
        TDrawingPolygonsSet& set = *sets[static_cast<std::size_t>(kind - kBodySets.begin())];
        TDrawingPolygonRec polygon;
        polygon.Poly = std::move(footprint);
        polygon.PLGtip = body->BodyTip;
        polygon.TagObject = body.get();
        // The fill comes from the body itself and the outline from its set, so buildings of
        // different face colours share one pen.
        polygon.BrushColor = body->FaceColor;
        polygon.PenColor = set.PenColor;
        set.Polygons.push_back(std::move(polygon));
      }
    } catch (const std::exception& error) {
      LogDrawingFailure("FillBodies", error);
    }
    RemoveEmptyPolygonSets();
  } catch (const std::exception& error) {
    LogDrawingFailure("FillBodies", error);
  }
}

// Puts two sorts of raster into one group: Textures are placed by their centre and BigTextures by
// their lower left corner, so the second loop has to work out a centre for the image item. The
// group is taken off the sheet again if it stays empty.
void TGDIPPlot::FillGLSImages() {
  try {
    if (ParentWorld == nullptr || (ParentWorld->Textures.empty() && ParentWorld->BigTextures.empty())) return;
    auto& group = MakeDrawingItem<TDrawingItemsGroup>(*this, nullptr);
    group.Name = "Растры";
    try {
      for (const auto& raster : ParentWorld->Textures) {
        if (!raster->Visible) continue;
        // Half the size is taken off the centre to get the lower corner: a centre x of 100 and a
        // width of 40 give a box from 80 to 120.
        const TXYZ lower{raster->Centroid.x - raster->RealWidth / 2, raster->Centroid.y - raster->RealHeight / 2,
                         raster->Centroid.z};
        if (!BoxesOverlap2D(PlanBox(lower, raster->RealWidth, raster->RealHeight), BBox3D)) continue;
        auto& image = MakeDrawingItem<TDrawingImage>(*this, &group, raster->FileName);
        image.Name = NameWithoutFolder(raster->FileName);
        image.Alfa = raster->Alfa;
        image.Angle = raster->Ang.z;
        image.Centroid = raster->Centroid;
        image.RealWidth = raster->RealWidth;
        image.RealHeight = raster->RealHeight;
      }
      for (const auto& underlay : ParentWorld->BigTextures) {
        if (!underlay->Visible) continue;
        if (!BoxesOverlap2D(PlanBox(underlay->DownLeft, underlay->RealWidth, underlay->RealHeight), BBox3D))
          continue;
        auto& image = MakeDrawingItem<TDrawingImage>(*this, &group, underlay->FileName);
        // The centre of the unturned underlay: a corner at (10,20) with size 40 by 30 gives
        // (30,35).
        TXYZ centre{underlay->DownLeft.x + underlay->RealWidth / 2, underlay->DownLeft.y + underlay->RealHeight / 2,
                    underlay->DownLeft.z};
        // The underlay turns about its lower left corner, so its centre moves with the angle. In
        // the example above a half turn carries the centre from (30,35) to (-10,5). Without this
        // step a turned image would land in the wrong place.
        if (underlay->Ang.z != 0) centre = RotatePointAround(centre, underlay->DownLeft, 0, 0, underlay->Ang.z);
        image.Centroid = centre;
        image.Name = NameWithoutFolder(underlay->FileName);
        image.Alfa = underlay->Alfa;
        image.Angle = underlay->Ang.z;
        image.RealWidth = underlay->RealWidth;
        image.RealHeight = underlay->RealHeight;
      }
    } catch (const std::exception& error) {
      LogDrawingFailure("FillGLSImages", error);
    }
    if (group.Childs.empty()) {
      // The group is looked up by address, since Items also holds other items. The erase destroys
      // it, so the reference must not be used afterwards.
      const auto place = std::find_if(Items.begin(), Items.end(), [&group](const auto& item) { return item.get() == &group; });
      if (place != Items.end()) Items.erase(place);
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillGLSImages", error);
  }
}

namespace {

// Every piece becomes a record of its own, so the parts of a line cut by the border aren't joined
// across the gap. The closed flag is the same for all pieces of one call.
void AddDXFPieces(TGPDrawingDXF& drawing, const TAAXYZ& pieces, bool closed, TColor colour, double thickness) {
  for (const TAXYZ& piece : pieces) {
    TDrawingPolyLineRec record;
    record.PenColor = colour;
    record.RealWidth = thickness;
    record.Closed = closed;
    record.Poly = piece;
    drawing.DXFSplines.push_back(std::move(record));
  }
}

// Circles and arcs go on the sheet as polylines of kDXFArcSegmentsPerTurn segments: the chord
// then stays far below a pen's width on any sheet.
constexpr int kSheetArcSegmentsPerTurn = kDXFArcSegmentsPerTurn;

}  // namespace

// Cuts the figure as an area, so a piece that crosses the sheet's edge is closed along the border.
// CutPolygon gets a copy of the border, which keeps Border3D unchanged for the figures that
// follow.
void TGDIPPlot::AddDXFOutline(TGPDrawingDXF& drawing, TAXYZ outline, TColor colour, double thickness) {
  TAXYZ border = Border3D;
  AddDXFPieces(drawing, CutPolygon(outline, border).InPolygons, true, colour, thickness);
}

// Cuts an open line, adding no edge along the border. A line that leaves the sheet and returns
// gives two records, and one wholly outside gives none.
void TGDIPPlot::AddDXFPolyline(TGPDrawingDXF& drawing, const TAXYZ& line, TColor colour, double thickness) {
  TAAXYZ pieces;
  ClipPolylineByPolygon(line, Border3D, pieces);
  AddDXFPieces(drawing, pieces, false, colour, thickness);
}

// Brings the layer's figures down to closed outlines and open polylines, each kind under its own
// visibility flag; whether the layer as a whole is shown is tested by FillDXFFeatures. Colours are
// looked up through the drawing the layer belongs to.
void TGDIPPlot::AddDXFLayer(TGPDrawingDXF& drawing, const TDXFObject& dxf, const TLayer& layer) {
  if (layer.SplinesVisible) {
    for (const TSpline& spline : layer.Splines) {
      const TColor colour = dxf.ACIToColor(spline.Color);
      if (spline.Closed) {
        AddDXFOutline(drawing, spline.XY, colour, spline.Thickness);
      } else {
        AddDXFPolyline(drawing, spline.XY, colour, spline.Thickness);
      }
    }
  }
  if (layer.LinesVisible) {
    for (const TAcLine& line : layer.AcLines)
      AddDXFPolyline(drawing, {line.p1, line.p2}, dxf.ACIToColor(line.Color), line.Thickness);
  }
  if (layer.CirclesVisible) {
    for (const TCircle& circle : layer.Circles) {
      // A circle is a full turn from 0 to 360 handled as a closed outline, while the arcs below go
      // through the open polyline path and get no closing edge.
      AddDXFOutline(drawing, ArcPoints(circle.Centr, circle.Radius, 0, 360, kSheetArcSegmentsPerTurn, true),
                    dxf.ACIToColor(circle.Color), circle.Thickness);
    }
  }
  if (layer.ArcsVisible) {
    for (const TArc& arc : layer.Arcs) {
      AddDXFPolyline(drawing,
                     ArcPoints(arc.Centr, arc.Radius, arc.StartAng, arc.EndAng, kSheetArcSegmentsPerTurn, false),
                     dxf.ACIToColor(arc.Color), arc.Thickness);
    }
  }
  if (layer.TextsVisible) {
    for (const TTextLabel& label : layer.TextLabels) {
      // A text isn't cut like the lines: it is taken whole or left out, depending on whether its
      // anchor point lies in the sheet's box.
      if (!PointInBox2D(label.p, BBox3D)) continue;
      drawing.DXFTexts.push_back({label.p, label.Angle, label.DefHeight, dxf.ACIToColor(label.Color), label.Text});
    }
  }
}

void TGDIPPlot::FillDXFFeatures() {
  try {
    if (ParentWorld == nullptr || ParentWorld->DXFList.empty()) return;
    auto& group = MakeDrawingItem<TDrawingItemsGroup>(*this, nullptr);
    group.Name = "Подложка DXF";
    for (const auto& dxf : ParentWorld->DXFList) {
      // A drawing whose box misses the sheet is skipped before its layers are walked. The group
      // remains even if all drawings are skipped, unlike the raster group.
      if (!BoxesOverlap2D(dxf->BoundBox, BBox3D)) continue;
      auto& drawing = MakeDrawingItem<TGPDrawingDXF>(*this, &group);
      drawing.Name = NameWithoutFolder(dxf->Topo.FileName);
      for (const TLayer& layer : dxf->Layers)
        if (layer.Visible) AddDXFLayer(drawing, *dxf, layer);
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillDXFFeatures", error);
  }
}

// Draws the outlines of the objects included in a field, sorted into sets by body kind. A field
// without such objects returns before any set is made.
void TGDIPPlot::AddFieldObjectOutlines(const TDelone& field) {
  if (field.IncludedObjects.empty()) return;
  std::array<TDrawingPolygonsSet*, kFieldObjectSets.size()> sets{};
  for (std::size_t k = 0; k < kFieldObjectSets.size(); ++k) {
    const TOutlineSetStyle& style = kFieldObjectSets[k];
    sets[k] = &MakeOutlineSet(style.Name, style.Tag, style.Alfa, style.PenColor, style.BrushColor);
  }
  try {
    for (const TIncudedObj& included : field.IncludedObjects) {
      const auto* body = dynamic_cast<const TBody*>(included.TagObject);
      // The cast gives null when the tagged object is missing or isn't a body; such outlines are
      // shown with the buildings.
      const std::uint8_t kind = body != nullptr ? body->BodyTip : kBodyBuilding;
      // Keeps the index below within the array: there are five sets, so kinds from 5 up are
      // skipped. The kind is unsigned, so no lower test is needed.
      if (kind >= sets.size()) continue;
      // An object may have several outlines in the field; each becomes a separate polygon that
      // refers to the same object.
      for (const TAXYZ& outline : included.InPolygons) {
        TDrawingPolygonRec polygon;
        polygon.Poly = outline;
        polygon.PLGtip = kind;
        polygon.TagObject = included.TagObject;
        sets[kind]->Polygons.push_back(std::move(polygon));
      }
    }
  } catch (const std::exception& error) {
    LogDrawingFailure("FillAnyDelone", error);
  }
  // Runs after a logged failure as well, so no empty sets are left on the sheet.
  RemoveEmptyPolygonSets();
}
