/*
 * Turns a window record into plane metres, scales those to pixels and positions text labels in the
 * same metres. Prepare comes first: it fixes the origin and rotation, converts its copy of the
 * record, builds the extent and ends in SetImagesSize, which sets the scale and both drawing
 * heights. The pixel conversions, label hit tests and label moves read that shared state, so a new
 * width rescales them together without touching the record. Labels hold plane coordinates rather
 * than pixels and therefore survive a zoom unchanged.
 */
#include "daylight/RayDrawing.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/Angles.h"
#include "core/VectorMath.h"
#include "core/Transforms.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"

namespace {

// The font sizes a label tries, points; a label takes the first one higher than wanted.
constexpr int kSmallestLabelSize = 3;
constexpr int kLargestLabelSize = 72;

// Truncation toward zero, as the pixel conversions round.
int Trunc(double v) {
  return static_cast<int>(v);
}

void ConvertAll(const TRayPlot& plot, TAXYZ& points) {
  for (TXYZ& p : points) p = plot.ToPlane(p);
}

}  // namespace

// ---- Labels --------------------------------------------------------------------------------------

TPlotText::TPlotText(std::uint8_t fSrc, const TXYZ& position, double angle, double height, std::string text)
    : src(fSrc), Text(std::move(text)), Position(position), TxtAngle(angle), TxtHeight(height) {}

void TPlotText::Draw(const TRayPlot& plot, IRayPlotCanvas& canvas) {
  // The first size higher than wanted; a label that even the smallest size overtops is too small
  // to read at this zoom.
  const int wanted = static_cast<int>(std::lround(TxtHeight * plot.SK));
  // With a height of 0.6 and SK 20 the wanted height is 12 pixels, so the loop stops at the first
  // size measuring 13 or more, or at 73 if none does.
  int size = kSmallestLabelSize;
  while (size <= kLargestLabelSize && canvas.TextHeight(TxtFont, size) <= wanted) ++size;
  // Returning here leaves DrawnSize and the Int fields as the previous drawing set them.
  if (size == kSmallestLabelSize) return;
  DrawnSize = size;
  IntH = canvas.TextHeight(TxtFont, size);
  // The text origin lies 1.1 label heights from Position, at right angles to the text direction.
  // The angle goes into a different argument for each drawing because the plan turns in x and y,
  // the section in x and z.
  const TXYZ anchor = src == 0 ? PointByPolarAngles(Position, 1.1 * TxtHeight, TxtAngle + 90, 0)
                               : PointByPolarAngles(Position, 1.1 * TxtHeight, 0, TxtAngle + 90);
  IntX = plot.IX(anchor.x);
  IntY = src == 0 ? plot.IY(anchor.y) : plot.IZ(anchor.z);
  canvas.Text({IntX, IntY}, TxtAngle, TxtFont, size, Text);
}

// The test is a square around Position with a half-side of TxtHeight; the length and angle of the
// text play no part. The row belongs to the joined picture, hence RZ for section labels.
bool TPlotText::UnderPoint(const TRayPlot& plot, int x, int y) const {
  const double px = plot.RX(x);
  const double py = src == 0 ? plot.RY(y) : plot.RZ(y);
  const double own = src == 0 ? Position.y : Position.z;
  return std::fabs(px - Position.x) <= TxtHeight && std::fabs(py - own) <= TxtHeight;
}

// ---- Coordinates ---------------------------------------------------------------------------------

TRayPlot::TRayPlot() {
  DefaultFont.Name = "Tahoma";
}

TXYZ TRayPlot::ToPlane(const TXYZ& p) const {
  // Shifting before rotating makes the turn go about ZeroPoint, which lands on the origin.
  return RotatePointXYZ(SubtractXYZ(p, ZeroPoint), 0, 0, RotAng);
}

// Converts in place, so it may run just once per copy; a second call would shift and turn the
// points again.
void TRayPlot::SectorToPlaneCoord(TSector& Sector) const {
  for (TXYZ* p : {&Sector.BegPnt, &Sector.EndPnt, &Sector.LeftPnt, &Sector.RightPnt, &Sector.UpPnt, &Sector.Cpoint,
                  &Sector.CLeftPnt, &Sector.CRightPnt, &Sector.LeftGPnt, &Sector.LeftWndGPnt, &Sector.RightGPnt,
                  &Sector.RightWndGPnt, &Sector.DownPnt, &Sector.FrontLine[0], &Sector.FrontLine[1]})
    *p = ToPlane(*p);
  ConvertAll(*this, Sector.Poly);
  for (TSubSector& part : Sector.SubSectors)
    for (TXYZ* p : {&part.LeftPnt, &part.RightPnt, &part.UpPnt, &part.DownPnt}) *p = ToPlane(*p);
  Sector.Cnormal = MakeXYZ(1, 0, 0);
  // The rotation is about the vertical axis, so bare heights need only the shift.
  Sector.Zmin -= ZeroPoint.z;
  Sector.Zmax -= ZeroPoint.z;
}

// Leaves the least x and least z alone; those stay as Prepare first set them.
void TRayPlot::GrowExtent(const TXYZ& p) {
  PlotBBox[3] = std::max(PlotBBox[3], p.x);
  PlotBBox[1] = std::min(PlotBBox[1], p.y);
  PlotBBox[4] = std::max(PlotBBox[4], p.y);
  PlotBBox[5] = std::max(PlotBBox[5], p.z);
}

void TRayPlot::Prepare(const TGapRays& fGR, int MaxWidth) {
  GapRay.Assign(fGR);
  const TSector& ray = GapRay.RaySector;
  MaxDist = 3 * Distance3D(ray.BegPnt, ray.EndPnt);
  // Origin and rotation are taken from world coordinates, so both must be settled before any
  // sector is converted.
  ZeroPoint = ray.BegPnt;
  const TXYZ east = AddXYZ(ZeroPoint, MakeXYZ(MaxDist, 0, 0));
  RotAng = -AngleAtVertex(ZeroPoint, east, ray.EndPnt);
  SectorToPlaneCoord(GapRay.RaySector);
  for (TSector& s : GapRay.SecBodies) SectorToPlaneCoord(s);
  for (TSector& s : GapRay.SecSpace) SectorToPlaneCoord(s);
  for (TAXYZ* outline : {&GapRay.RightContur, &GapRay.LeftContur, &GapRay.UpContur, &GapRay.DownContur})
    ConvertAll(*this, *outline);

  const TSector& r = GapRay.RaySector;
  const TFloor* storey = GapRay.Room != nullptr ? GapRay.Room->ParentFloor : nullptr;
  const double base = storey != nullptr ? storey->FloorBaseZ + storey->FloorBaseDz : 0;
  PlotBBox = {-3 - r.dP, -2 * r.Hp, -1 - base, 5 * r.dP, 2 * r.Hp, 2 * (r.Hwnd + r.Hpod)};
  for (const TSector& facade : GapRay.SecBodies)
    for (const TXYZ& p : {facade.LeftPnt, facade.RightPnt, facade.FrontLine[0], facade.FrontLine[1]}) GrowExtent(p);
  for (const TXYZ& p : {r.LeftPnt, r.RightPnt, r.UpPnt}) GrowExtent(p);
  // Widens the right side by a seventh: an extent from -9 to 33 ends at 39.
  PlotBBox[3] += (PlotBBox[3] - PlotBBox[0]) / 7;
  SetImagesSize(MaxWidth);
}

void TRayPlot::SetImagesSize(int MaxWidth) {
  GlobalMaxWidth = MaxWidth;
  const double width = PlotBBox[3] - PlotBBox[0];
  // An extent 48 m wide drawn in 960 pixels gives SK 20; 30 m of depth then takes 600 pixels plus
  // the margins. An empty width falls back to SK 1 and heights of margins alone.
  SK = width > 0 ? MaxWidth / width : 1;
  const double ratio = width > 0 ? MaxWidth / width : 0;
  HzHeight = Trunc(ratio * (PlotBBox[4] - PlotBBox[1])) + Borders.Top + Borders.Bottom;
  VertHeight = Trunc(ratio * (PlotBBox[5] - PlotBBox[2])) + Borders.Top + Borders.Bottom;
}

int TRayPlot::IX(double x) const {
  return Borders.Left + Trunc(SK * (x - PlotBBox[0]));
}

int TRayPlot::IY(double y) const {
  return HzHeight - Borders.Bottom - Trunc(SK * (y - PlotBBox[1]));
}

int TRayPlot::IZ(double z) const {
  // Gives a row of the section's own canvas, whereas RZ expects a row of the joined picture; add
  // HzHeight before passing this result to RZ.
  return VertHeight - Borders.Bottom - Trunc(SK * (z - PlotBBox[2]));
}

double TRayPlot::RX(int px) const {
  return (px - Borders.Left) / SK + PlotBBox[0];
}

double TRayPlot::RY(int py) const {
  return (HzHeight - Borders.Bottom - py) / SK + PlotBBox[1];
}

double TRayPlot::RZ(int py) const {
  return (HzHeight + VertHeight - Borders.Bottom - py) / SK + PlotBBox[2];
}

// ---- Labels and the mouse ------------------------------------------------------------------------

TPlotText* TRayPlot::LabelUnder(int x, int y) const {
  // Where labels overlap, the one added earliest wins. The list keeps ownership of the returned
  // label.
  for (const auto& label : LabelsList)
    if (label->UnderPoint(*this, x, y)) return label.get();
  return nullptr;
}

TPlotText* TRayPlot::AddLabelAt(int x, int y) {
  const bool inSection = y > HzHeight;
  const TXYZ at = inSection ? MakeXYZ(RX(x), 0, RZ(y)) : MakeXYZ(RX(x), RY(y), 0);
  // ListIsEmpty is left as it is, so a label added before the first drawing does not stop the
  // automatic ones from being made.
  LabelsList.push_back(std::make_unique<TPlotText>(inSection ? 1 : 0, at, 0, LargeFontHeight, "new"));
  LabelsList.back()->TxtFont = DefaultFont;
  return LabelsList.back().get();
}

void TRayPlot::MoveLabel(TPlotText& label, int dx, int dy) const {
  // Pixels become metres: 10 pixels at SK 20 move the label 0.5 m. Rows grow downward, hence the
  // minus for y and z.
  label.Position.x += dx / SK;
  if (label.src == 0) label.Position.y -= dy / SK;
  else label.Position.z -= dy / SK;
}

// ---- Printing and files --------------------------------------------------------------------------

int TRayPlot::FitWidth(int pageWidth, int pageHeight) const {
  const int margins = Borders.Left + Borders.Right;
  const double width = PlotBBox[3] - PlotBBox[0];
  const double height = (PlotBBox[4] - PlotBBox[1]) + (PlotBBox[5] - PlotBBox[2]);
  int fit = pageWidth - margins;
  if (width <= 0 || height <= 0) return std::max(fit, 1);
  // Two drawings, each with its top and bottom margin, stacked.
  const int vertical = 2 * (Borders.Top + Borders.Bottom);
  // On a 1000 by 1000 page with 20-pixel margins, an extent 48 m wide and 48 m in stacked height
  // is limited to 920 by height, against 960 by width.
  fit = std::min(fit, Trunc((pageHeight - vertical) * width / height));
  // A separate object tries the sizes, so the current scale and heights stay untouched. The loop
  // narrows the width until the rounded heights fit.
  TRayPlot probe;
  probe.PlotBBox = PlotBBox;
  probe.Borders = Borders;
  for (probe.SetImagesSize(fit); fit > 1 && probe.PictureHeight() > pageHeight; probe.SetImagesSize(--fit)) {
  }
  return std::max(fit, 1);
}

int TRayPlot::MetricWidth(double pixelsPerMM, double scale) const {
  // At 10 pixels per millimetre and 1:200, 48 m gives 10 * 48 * 1000 / 200 = 2400 pixels, margins
  // not included.
  return Trunc(pixelsPerMM * (PlotBBox[3] - PlotBBox[0]) * 1000 / scale);
}

std::string TRayPlot::WithExtension(const std::string& name, const std::string& ext) {
  const auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  // The length check comes first because the subtraction would wrap for a name shorter than the
  // extension.
  if (name.size() >= ext.size() && lower(name.substr(name.size() - ext.size())) == lower(ext)) return name;
  return name + ext;
}

TRayPlot::TSaveNames TRayPlot::VectorSaveNames(const std::string& name, const std::string& ext) {
  TSaveNames names;
  names.All = WithExtension(name, ext);
  // All ends in the extension, whatever its case, so cutting that many characters is valid.
  // "a.SVG" with ".svg" keeps its own name, while the other two files end in ".svg".
  const std::string stem = names.All.substr(0, names.All.size() - ext.size());
  names.Plan = stem + "(план)" + ext;
  names.Section = stem + "(разрез)" + ext;
  return names;
}
