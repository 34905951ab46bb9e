#include "exchange/DXFObject.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>

#include "core/VectorMath.h"
#include "exchange/DXFCodePages.h"
#include "noise/model/DataModuleUnit.h"
#include "platform/SqlDatabase.h"
#include "platform/XmlDocument.h"
#include "world/Architect.h"

namespace {

// The colour index of a colour when the table is empty.
constexpr int kColorIndexWithoutTable = 21;
// Index 7 is white or black by the background of a CAD program; the program's views are light.
constexpr int kBackgroundColorIndex = 7;
constexpr int kColorIndexCount = 256;

void MoveBy(TXYZ& p, const TXYZ& v) {
  p = AddXYZ(p, v);
}

// The positions among the candidates whose channel is nearest to the wanted value, in order.
template <typename Channel>
std::vector<int> NearestInChannel(const std::vector<TDXFColors>& table, const std::vector<int>& candidates, int wanted,
                                  Channel channel) {
  int best = 255;
  for (const int k : candidates) best = std::min(best, std::abs(channel(table[static_cast<std::size_t>(k)]) - wanted));
  std::vector<int> nearest;
  for (const int k : candidates) {
    if (std::abs(channel(table[static_cast<std::size_t>(k)]) - wanted) == best) nearest.push_back(k);
  }
  return nearest;
}

// A text decoded from the bytes of the code page as UTF-8 decoded again, when those bytes are
// UTF-8; else the text as it was.
std::string RecodedFromUtf8(const std::string& text, const dxf::TSingleByteCodePage& page) {
  std::string bytes;
  if (!page.Encode(text, bytes) || !platform::IsValidUtf8(bytes)) return text;
  return bytes;
}

}  // namespace

TAXYZ ArcPoints(const TXYZ& centre, double radius, double startDeg, double endDeg, int segmentsPerTurn,
                bool wholeTurn) {
  constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;
  if (!std::isfinite(startDeg) || !std::isfinite(endDeg)) return {};
  // The sweep anticlockwise from start to end, within one turn: equal angles are a whole turn.
  double sweep = std::fmod(endDeg - startDeg, 360.0);
  if (sweep <= 0) sweep += 360;
  if (wholeTurn) sweep = 360;
  const int segments = std::max(2, static_cast<int>(std::ceil(segmentsPerTurn * sweep / 360)));
  const int last = wholeTurn ? segments - 1 : segments;
  TAXYZ points;
  points.reserve(static_cast<std::size_t>(last) + 1);
  for (int k = 0; k <= last; ++k) {
    const double angle = (startDeg + sweep * k / segments) / kDegreesPerRadian;
    points.push_back(MakeXYZ(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle), centre.z));
  }
  return points;
}

namespace {

// The points strictly between p and q on the arc of the bulge from p to q. An arc whose points
// would not be finite numbers (ends at the far limits of the numbers) stays a chord.
void AppendBulgePoints(const TXYZ& p, const TXYZ& q, double bulge, TAXYZ& out) {
  const double chord = std::hypot(q.x - p.x, q.y - p.y);
  if (bulge == 0 || !std::isfinite(bulge) || chord == 0 || !std::isfinite(chord)) return;
  // The arc's angle, signed: anticlockwise for a positive bulge.
  const double angle = 4 * std::atan(bulge);
  // The centre lies off the chord's middle, to the left of p->q for an anticlockwise arc under a
  // half turn, by half the chord over the tangent of half the angle.
  const double off = chord / (2 * std::tan(angle / 2));
  const double cx = (p.x + q.x) / 2 - (q.y - p.y) / chord * off;
  const double cy = (p.y + q.y) / 2 + (q.x - p.x) / chord * off;
  const double radius = std::hypot(p.x - cx, p.y - cy);
  const double start = std::atan2(p.y - cy, p.x - cx);
  constexpr double kTurn = 2 * 3.14159265358979323846;
  const int segments =
      std::max(1, static_cast<int>(std::ceil(kDXFArcSegmentsPerTurn * std::abs(angle) / kTurn)));
  TAXYZ arc;
  arc.reserve(static_cast<std::size_t>(segments));
  for (int k = 1; k < segments; ++k) {
    const double t = static_cast<double>(k) / segments;
    const double a = start + angle * t;
    const TXYZ point = MakeXYZ(cx + radius * std::cos(a), cy + radius * std::sin(a), p.z + (q.z - p.z) * t);
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
    arc.push_back(point);
  }
  out.insert(out.end(), arc.begin(), arc.end());
}

}  // namespace

TAXYZ WithBulges(const TAXYZ& vertices, const std::vector<double>& bulges, bool closed) {
  const std::size_t n = vertices.size();
  TAXYZ out;
  out.reserve(n);
  for (std::size_t k = 0; k < n; ++k) {
    out.push_back(vertices[k]);
    const bool segmentFollows = k + 1 < n || (closed && n > 1);
    if (segmentFollows && k < bulges.size())
      AppendBulgePoints(vertices[k], vertices[(k + 1) % n], bulges[k], out);
  }
  return out;
}

void TDXFObjectDeleter::operator()(TDXFObject* drawing) const {
  delete drawing;
}

void TLayer::Shift(const TXYZ& v) {
  for (TAcLine& l : AcLines) {
    MoveBy(l.p1, v);
    MoveBy(l.p2, v);
  }
  for (TCircle& c : Circles) {
    for (TXYZ* p : {&c.Centr, &c.p1, &c.p2}) MoveBy(*p, v);
  }
  for (TArc& a : Arcs) {
    for (TXYZ* p : {&a.Centr, &a.p1, &a.p2, &a.p3, &a.p4}) MoveBy(*p, v);
  }
  for (TSpline& s : Splines) {
    for (TXYZ& p : s.XY) MoveBy(p, v);
  }
  for (TTextLabel& t : TextLabels) MoveBy(t.p, v);
}

TDXFObject::TDXFObject() {
  LoadDXFColors();
}

TLayer* TDXFObject::Layer(int LayerIDX) {
  if (LayerIDX < 0 || LayerIDX >= static_cast<int>(Layers.size())) return nullptr;
  return &Layers[static_cast<std::size_t>(LayerIDX)];
}

const TLayer* TDXFObject::Layer(int LayerIDX) const {
  return const_cast<TDXFObject*>(this)->Layer(LayerIDX);
}

bool TDXFObject::LoadDXFColors() {
  DXFColors.clear();
  if (!SQLiteDM || !SQLiteDM->Connection().IsOpen()) return false;
  std::vector<TDXFColors> colors;
  try {
    platform::SqlQuery query(SQLiteDM->Connection(), "select ACI,RED,Green,Blue from ACItoRGB order by ACI");
    while (query.Next()) {
      TDXFColors c;
      c.R = static_cast<std::uint8_t>(query.AsInteger(1));
      c.G = static_cast<std::uint8_t>(query.AsInteger(2));
      c.B = static_cast<std::uint8_t>(query.AsInteger(3));
      c.RGBColor = c.R + 256 * c.G + 65536 * c.B;
      colors.push_back(c);
    }
  } catch (const std::exception&) {
    return false;
  }
  DXFColors = std::move(colors);
  return true;
}

TColor TDXFObject::ACIToColor(int index) const {
  if (index < 0 || index >= kColorIndexCount || index == kBackgroundColorIndex) return 0;
  if (index >= static_cast<int>(DXFColors.size())) return 0;
  return DXFColors[static_cast<std::size_t>(index)].RGBColor;
}

int TDXFObject::ColorToACI(TColor color) const {
  if (DXFColors.empty()) return kColorIndexWithoutTable;
  const int r = color & 0xFF;
  const int g = (color >> 8) & 0xFF;
  const int b = (color >> 16) & 0xFF;
  std::vector<int> all(DXFColors.size());
  for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
  const auto byRed = NearestInChannel(DXFColors, all, r, [](const TDXFColors& c) { return int{c.R}; });
  const auto byGreen = NearestInChannel(DXFColors, byRed, g, [](const TDXFColors& c) { return int{c.G}; });
  return NearestInChannel(DXFColors, byGreen, b, [](const TDXFColors& c) { return int{c.B}; }).front();
}

int TDXFObject::NearestACI(TColor color) const {
  constexpr int kBackgroundIndex = 7;
  if (DXFColors.size() <= 1) return ColorToACI(color);
  const int r = static_cast<int>(color & 0xFF);
  const int g = static_cast<int>((color >> 8) & 0xFF);
  const int b = static_cast<int>((color >> 16) & 0xFF);
  int best = 0;
  long bestDistance = -1;
  for (std::size_t i = 1; i < DXFColors.size(); ++i) {
    if (static_cast<int>(i) == kBackgroundIndex) continue;
    const TDXFColors& c = DXFColors[i];
    const long dr = c.R - r;
    const long dg = c.G - g;
    const long db = c.B - b;
    const long distance = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

void TDXFObject::GrowBBox(const TXYZ& p) {
  if (!BBoxAssigned) {
    BoundBox = {p, p};
    BBoxAssigned = true;
    return;
  }
  GrowBox(BoundBox[0], BoundBox[1], p);
}

bool TDXFObject::ReduceBBox() {
  const std::array<TXYZ, 2> old = BoundBox;
  BBoxAssigned = false;
  for (const TLayer& layer : Layers) {
    for (const TAcLine& l : layer.AcLines) {
      GrowBBox(l.p1);
      GrowBBox(l.p2);
    }
    for (const TCircle& c : layer.Circles) {
      for (const TXYZ& p : {c.Centr, c.p1, c.p2}) GrowBBox(p);
    }
    for (const TArc& a : layer.Arcs) {
      for (const TXYZ& p : {a.Centr, a.p1, a.p2, a.p3, a.p4}) GrowBBox(p);
    }
    for (const TSpline& s : layer.Splines) {
      for (const TXYZ& p : s.XY) GrowBBox(p);
    }
    for (const TTextLabel& t : layer.TextLabels) GrowBBox(t.p);
    // Points and 3D faces are drawn as well: a relief of faces lies within the box it bounds.
    for (const TDXFPoint& p : layer.DXFPoints) GrowBBox(p.p);
    for (const TFace3D& f : layer.Faces3D) {
      for (const TXYZ& p : f.Verts) GrowBBox(p);
    }
  }
  if (!BBoxAssigned) {
    BoundBox = old;
    return false;
  }
  // The header extents cut the content only when the file had valid ones (an empty drawing of
  // a CAD program writes them inverted) and they meet the content; else the content box stands.
  const bool headerExtents = DefXmin < DefXmax && DefYmin < DefYmax;
  const bool meets = BoundBox[0].x <= old[1].x && old[0].x <= BoundBox[1].x && BoundBox[0].y <= old[1].y &&
                     old[0].y <= BoundBox[1].y;
  if (!headerExtents || !meets) return true;
  BoundBox[0].x = std::max(BoundBox[0].x, old[0].x);
  BoundBox[0].y = std::max(BoundBox[0].y, old[0].y);
  BoundBox[1].x = std::min(BoundBox[1].x, old[1].x);
  BoundBox[1].y = std::min(BoundBox[1].y, old[1].y);
  return true;
}

void TDXFObject::Shift(const TXYZ& v) {
  MoveBy(BoundBox[0], v);
  MoveBy(BoundBox[1], v);
  for (TLayer& layer : Layers) layer.Shift(v);
}

void TDXFObject::DxfUTF8toAnsi() {
  if (DXFCodePage == kDXFTextsFromUtf8) return;
  DXFCodePage = kDXFTextsFromUtf8;
  const dxf::TSingleByteCodePage* page = dxf::TSingleByteCodePage::Find(TextEncoding);
  if (page == nullptr) return;
  for (TLayer& layer : Layers) {
    layer.LayerName = RecodedFromUtf8(layer.LayerName, *page);
    for (TTextLabel& t : layer.TextLabels) t.Text = RecodedFromUtf8(t.Text, *page);
  }
}
