// The export layers of a drawing, each made from one kind of world object: building outlines,
// the isolines of a field (one layer, or one a level), the rays of the insolation diagrams, the
// calculation points and the noise sources. A builder appends its layer after the layers there
// and sets only its name and its entities (a layer per isoline level also its colour); colours
// become colour indexes (ColorToACI; isoline levels NearestACI, to look as on the map). Labels
// stand at the height of what they name. An isoline's label reads from left to right, stands
// over its line and is moved along it, or left out, where it would cover another text of the
// drawing or cross the drawing's box.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Angles.h"
#include "core/Delone.h"
#include "core/LineLabels.h"
#include "core/NumberText.h"
#include "core/Transforms.h"
#include "core/VectorMath.h"
#include "exchange/DXFObject.h"
#include "factors/InsolationLib.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "platform/NumberFormat.h"
#include "platform/ShellServices.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/PolyLineBody.h"
#include "world/bodies/PolygonBody.h"

namespace {

// A piece of an isoline gets its value label when it has more points than this.
constexpr std::size_t kFewestLabelledPoints = 10;
// The labels stand this far off the field's plane, m.
constexpr double kIsolineLabelLift = 0.1;
// A field whose normal is this close to vertical (or horizontal) has its labels along the piece.
constexpr double kNormalTolerance = 0.001;
// A text of a CAD program's standard font, in text heights: how wide a digit or letter is at
// most and a point or comma, how far it reaches above and below its baseline; and how far an
// isoline's label stands off its line.
constexpr double kGlyphWidth = 0.9;
constexpr double kNarrowGlyphWidth = 0.45;
constexpr double kTextAscent = 1.0;
constexpr double kTextDescent = 0.35;
constexpr double kLabelGap = 0.25;
// The value shown beside a calculation point's name (ValueIndexForShow): day La, day max La, the
// nine day bands, then the same for the night.
constexpr int kDayBandsFirst = 2;
constexpr int kNightLa = 11;
constexpr int kNightMaxLa = 12;
constexpr int kNightBandsFirst = 13;
constexpr int kBandCount = 9;

// The label of an isoline level: whole levels as whole numbers, others with the decimals they
// need (at most six).
std::string IsolineLabel(double value) {
  return FormatFloat("0.######", value);
}

// The value of a calculation point's results that the point's label shows; false for none.
bool ShownValue(const TDayNightVals& lp, int index, double& value) {
  if (index == 0) {
    value = lp.Day.La;
  } else if (index == 1) {
    value = lp.Day.MaxLa;
  } else if (index >= kDayBandsFirst && index < kDayBandsFirst + kBandCount) {
    value = lp.Day.Okt[static_cast<std::size_t>(index - kDayBandsFirst)];
  } else if (index == kNightLa) {
    value = lp.Night.La;
  } else if (index == kNightMaxLa) {
    value = lp.Night.MaxLa;
  } else if (index >= kNightBandsFirst && index < kNightBandsFirst + kBandCount) {
    value = lp.Night.Okt[static_cast<std::size_t>(index - kNightBandsFirst)];
  } else {
    return false;
  }
  return true;
}

TTextLabel Label(const TXYZ& p, const std::string& text, int color, double height, double angle) {
  TTextLabel t;
  t.p = p;
  t.Text = text;
  t.Color = color;
  t.DefHeight = height;
  t.Angle = angle;
  return t;
}

// The point halfway along a polyline; its first point when it has no length.
TXYZ PolylineMiddle(const TAXYZ& points) {
  double half = 0;
  for (std::size_t k = 1; k < points.size(); ++k) half += Distance3D(points[k - 1], points[k]);
  half /= 2;
  for (std::size_t k = 1; k < points.size(); ++k) {
    const double length = Distance3D(points[k - 1], points[k]);
    if (half <= length && length > 0) return PointAlongLine(points[k - 1], points[k], half);
    half -= length;
  }
  return points.empty() ? TXYZ{} : points.front();
}

// The centre of the box of the points.
TXYZ BoxCentre(const TAXYZ& points) {
  TXYZ low = points.front();
  TXYZ high = points.front();
  for (const TXYZ& p : points) GrowBox(low, high, p);
  return MakeXYZ((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
}

// The colour of an isoline level: the one the person gave the level, else the colour the field's
// legend shows at its value, so that the levels of a drawing differ as they do on the map (the
// level's own without colour schemes, where there is no legend).
TColor IsolineLevelColor(const TDelone& field, const TIsoline& level) {
  for (const TIsolineVisualStyle& style : field.IsolineVisualStyles)
    if (style.val == level.val) return level.color;
  if (platform::Shell().ColorShemas().empty()) return level.color;
  return ColorByValue(level.val, field.ColorShemeIDX);
}

// The room a text takes in a CAD program, at most: each character as wide as the widest digit
// (a point or comma half that), from below its baseline to the top of its capitals. The text is
// counted by its characters, not its bytes.
TLabelExtent TextExtent(const std::string& text, double height) {
  double width = 0;
  for (const char c : text) {
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    width += (c == '.' || c == ',') ? kNarrowGlyphWidth : kGlyphWidth;
  }
  return {width * height, kTextAscent * height, kTextDescent * height};
}

bool HorizontalField(const TDelone& field) {
  return std::abs(1 - field.Normal.z) < kNormalTolerance;
}

// The drawing's texts so far, as boxes the isoline labels keep clear of, within the drawing's box
// in plan (none when the box is empty).
TLineLabelPlacer LabelPlacerOf(const TDXFObject& drawing) {
  const std::array<TXYZ, 2>& box = drawing.BoundBox;
  std::optional<std::array<TXYZ, 2>> frame;
  if (box[0].x < box[1].x && box[0].y < box[1].y) frame = box;
  TLineLabelPlacer placer(frame);
  for (const TLayer& layer : drawing.Layers)
    for (const TTextLabel& t : layer.TextLabels)
      placer.Occupy(TextBox(t.p, t.Angle, TextExtent(t.Text, t.DefHeight)));
  return placer;
}

// The label of a piece (in world coordinates) of a field that is not horizontal, where the
// piece's middle point stands: along the piece in plan on a vertical field, read from left to
// right; at 0 on a slanted one.
TTextLabel SectionLabel(const TDelone& field, const TAXYZ& points, const std::string& text, int color) {
  const std::size_t m = points.size() / 2;
  const TXYZ A = PointAlongDirection(points[m], field.Normal, kIsolineLabelLift);
  const TXYZ B = PointAlongDirection(points[m + 1], field.Normal, kIsolineLabelLift);
  const double angle = field.Normal.z < kNormalTolerance ? UprightAngle(DirectionAngle2D(B, A)) : 0;
  return Label(A, text, color, field.IsolinesTextHeight, angle);
}

}  // namespace

TLayer& TDXFObject::AppendExportLayer(const std::string& name) {
  TLayer& layer = Layers.emplace_back();
  layer.LayerName = name;
  return layer;
}

void TDXFObject::MakeBuildingsLayer(const std::vector<std::unique_ptr<TBody>>& BuildsList) {
  if (BuildsList.empty()) return;
  const std::size_t layer = Layers.size();
  AppendExportLayer("Buildings");
  for (const auto& body : BuildsList) {
    if (!body || !body->Visible || body->BodyTip == kBodyRelief) continue;
    body->GetDownBoundArray();
    // A body without a lower outline (nothing built yet) has nothing to stand on the plan.
    if (body->DownBound.empty() || body->Verts.empty()) continue;
    TSpline s;
    s.Color = ColorToACI(body->FaceColor);
    s.Thickness = body->GlobalWallProps.Width;
    s.Closed = true;
    s.XY = body->DownBound;
    // The outline stands from its lowest point up to the body's top.
    s.Elevation = s.XY.front().z;
    for (const TXYZ& p : s.XY) s.Elevation = std::min(s.Elevation, p.z);
    double top = s.Elevation;
    for (const auto& v : body->Verts) top = std::max(top, v->pnt.z);
    s.Height = top - s.Elevation;
    Layers[layer].Splines.push_back(std::move(s));
  }
}

void TDXFObject::MakeDeloneLayer(TDelone* dl, bool OneValOneLayer) {
  if (dl == nullptr) return;
  dl->MakeIsolines();
  TLineLabelPlacer placer = LabelPlacerOf(*this);
  if (!OneValOneLayer) AppendExportLayer("Isolines_" + std::to_string(Layers.size() + 1));
  if (dl->IsolinesTextHeight <= 0) dl->IsolinesTextHeight = 1;
  const double height = dl->IsolinesTextHeight;
  for (const TIsoline& level : dl->Isolines) {
    if (!level.visible) continue;
    if (OneValOneLayer) {
      AppendExportLayer("Isolines_" + std::to_string(Layers.size() + 1) + "_value_" + FormatFloat("0", level.val));
    }
    TLayer& layer = Layers.back();
    // As near the map's colour as the colour indexes come.
    const int color = NearestACI(IsolineLevelColor(*dl, level));
    // A layer of its own takes the level's colour in the layer table too.
    if (OneValOneLayer) layer.TableColor = color;
    for (const TSingleIsoline& piece : level.Lines) {
      if (!piece.visible) continue;
      TSpline s;
      s.Color = color;
      s.Closed = piece.closed;
      s.XY = dl->is3D ? piece.XY : TransformedPoints(piece.XY, dl->Matrix3D);
      if (s.XY.size() > kFewestLabelledPoints) {
        const std::string text = IsolineLabel(level.val);
        if (!HorizontalField(*dl)) {
          layer.TextLabels.push_back(SectionLabel(*dl, s.XY, text, color));
        } else if (const auto set =
                       placer.Place(s.XY, s.XY.size() / 2, TextExtent(text, height), kLabelGap * height)) {
          const TXYZ origin = PointAlongDirection(set->origin, dl->Normal, kIsolineLabelLift);
          layer.TextLabels.push_back(Label(origin, text, color, height, set->angle));
        }
      }
      layer.Splines.push_back(std::move(s));
    }
  }
}

void TDXFObject::MakeInsolationLayer(TWorldBasis* fManager) {
  const auto* manager = dynamic_cast<TInsolationManager*>(fManager);
  if (manager == nullptr) return;
  TLayer& layer = AppendExportLayer("Insolation");
  for (int k = 0; k < manager->DiagrammsCount(); ++k) {
    const TMeanSolarDiagramm* d = manager->GetDiagramm(k);
    if (d == nullptr || !d->Visible) continue;
    const TXYZ& S = d->SolarPoint;
    const int textColor = ColorToACI(d->TextColor);
    layer.TextLabels.push_back(Label(S, d->Name, textColor, d->TextHeight, 0));
    // A ray is a line from the solar point followed by its label at the line's middle.
    const auto ray = [&](const TXYZ& Q, const std::string& text) {
      TAcLine l;
      l.Color = ColorToACI(d->LineColor);
      l.Thickness = d->LineWidth;
      l.X1 = S.x;
      l.Y1 = S.y;
      l.X2 = Q.x;
      l.Y2 = Q.y;
      // The ray runs from the diagram's point in space, as the scene draws it.
      l.p1 = S;
      l.p2 = Q;
      layer.AcLines.push_back(l);
      const TXYZ middle = PointAlongLine(S, Q, Distance3D(S, Q) / 2);
      layer.TextLabels.push_back(Label(middle, text, textColor, d->TextHeight, DirectionAngle2D(Q, S)));
    };
    const auto sunRay = [&](int minute) {
      ray(PointAlongLine(S, d->SunPoint(minute), d->SceneRayLength()), d->SolarMinuteToString(minute, true));
    };
    const auto shadeText = [&](int minute, double height) {
      return d->SolarMinuteToString(minute, true) + " - " + "Hр = " + FormatFloat("0.##", height);
    };
    const std::size_t runs = d->HiddenSectors.size();
    for (std::size_t i = 0; i < runs; ++i) {
      const THiddenSector& run = d->HiddenSectors[i];
      if (!run.isHidden) {
        if (i == 0) sunRay(run.begIdx);
        if (i + 1 == runs) sunRay(run.endIdx);
      } else if (!run.track.empty()) {
        ray(run.track.front(), shadeText(run.begIdx, run.begHr));
        ray(run.track.back(), shadeText(run.endIdx, run.endHr));
      }
    }
  }
}

void TDXFObject::MakeMicrofsLayer(const std::vector<std::unique_ptr<TMicrofObj>>& MicList, TColor MicColor,
                                  double MicSize) {
  if (MicList.empty()) return;
  TLayer& layer = AppendExportLayer("Microfs");
  const int color = ColorToACI(MicColor);
  for (const auto& mic : MicList) {
    if (!mic || !mic->Visible) continue;
    TDXFPoint point;
    point.p = mic->Coord;
    point.Thickness = MicSize;
    point.Color = color;
    layer.DXFPoints.push_back(point);
    const TSoundCommander* commander = mic->Commander;
    if (commander == nullptr || !commander->ShowMicNames) continue;
    std::string text = mic->Name;
    double value = 0;
    if (ShownValue(mic->Lp, commander->ValueIndexForShow, value)) text += " (" + FormatFloat("0.#", value) + ")";
    layer.TextLabels.push_back(Label(mic->Coord, text, color, commander->MicrofLabelHeight, 0));
  }
}

void TDXFObject::MakeSoundsLayer(const std::vector<std::unique_ptr<TSoundObj>>& SndList, TColor SndColor,
                                 double PointSndSize) {
  if (SndList.empty()) return;
  TLayer& layer = AppendExportLayer("Sounds");
  const int color = ColorToACI(SndColor);
  for (const auto& snd : SndList) {
    if (!snd || !snd->Visible || snd->isComplexSound) continue;
    TSpline outline;
    outline.Color = color;
    outline.Thickness = PointSndSize;
    if (snd->GeomTip == kSoundPoint) {
      const TMyVertex* vertex = snd->PointGeometry();
      if (vertex == nullptr) continue;
      TDXFPoint point;
      point.p = vertex->pnt;
      point.Thickness = PointSndSize;
      point.Color = color;
      layer.DXFPoints.push_back(point);
      if (snd->Commander != nullptr && snd->Commander->ShowSndNames) {
        layer.TextLabels.push_back(Label(vertex->pnt, snd->Name, color, snd->Commander->SoundLabelHeight, 0));
      }
    } else if (snd->GeomTip == kSoundLine) {
      const TPolyLineBody* line = snd->LineGeometry();
      if (line == nullptr) continue;
      for (const TMyVertex* v : line->Verts) outline.XY.push_back(v->pnt);
      // A line source's name stands halfway along it.
      if (snd->Commander != nullptr && snd->Commander->ShowSndNames && !outline.XY.empty()) {
        layer.TextLabels.push_back(
            Label(PolylineMiddle(outline.XY), snd->Name, color, snd->Commander->SoundLabelHeight, 0));
      }
      layer.Splines.push_back(std::move(outline));
    } else if (snd->GeomTip == kSoundArea) {
      const TPolygonBody* area = snd->AreaGeometry();
      // The outline the scene and the sheets draw: the ring of the surface's border edges, not
      // its vertices in the order the triangulation made them. An area without one has no
      // outline to draw.
      if (area == nullptr || area->Perimeter.empty()) continue;
      outline.XY = area->Perimeter;
      outline.Closed = true;
      // An area source's name stands at the centre of its box, where the scene shows it.
      if (snd->Commander != nullptr && snd->Commander->ShowSndNames && !outline.XY.empty()) {
        layer.TextLabels.push_back(
            Label(BoxCentre(outline.XY), snd->Name, color, snd->Commander->SoundLabelHeight, 0));
      }
      layer.Splines.push_back(std::move(outline));
    }
  }
}
