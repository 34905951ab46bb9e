#pragma once
// The display records of the print layout window: what a fill takes from the world (bodies,
// fields, sources, calculation points, DXF lines) in the form the page is drawn from. Each copies
// the geometry it draws and points at the world object it stands for; the window drops the
// records of an object the world deletes.
//
// These records belong to the print layout window alone; the drawing sheets have items of the
// same names that share nothing with them.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Delone.h"
#include "core/GeometryTypes.h"
#include "views/drawings/canvas/Canvas.h"

class TDelone;
class TMicrofObj;
class TSoundObj;
class TWorldBasis;

namespace print2d {

using TBrushStyle = drawing::TGdiCanvas::TBrushStyle;
using TPenStyle = drawing::TGdiCanvas::TPenStyle;

// Fixed colours, red in the lowest byte.
inline constexpr TColor kBlack = 0x000000;
inline constexpr TColor kWhite = 0xFFFFFF;
inline constexpr TColor kRed = 0x0000FF;
inline constexpr TColor kGreen = 0x008000;
inline constexpr TColor kBlue = 0xFF0000;
inline constexpr TColor kGrey = 0x808080;
inline constexpr TColor kSilver = 0xC0C0C0;
inline constexpr TColor kMagenta = 0xFF00FF;

// A filled outline: a body, an object a field was built around, or an area source.
struct TDrawingPolygon {
  // The area source; none for bodies.
  TSoundObj* Obj = nullptr;
  // The body kind, 1 for an object of a field, 5 for an area source.
  std::uint8_t PLGtip = 0;
  TColor PenColor = 0;
  TColor BrushColor = 0;
  int PenWidth = 0;
  TBrushStyle BrushStyle = TBrushStyle::Solid;
  TAXYZ Poly;
  // The body, or the object the field was built around.
  TWorldBasis* TagObject = nullptr;
};

// A line of a DXF drawing.
struct TDrawingPolyLine {
  std::uint8_t PLTip = 0;
  TColor PenColor = 0;
  // The line's width in metres.
  double RealWidth = 0;
  // The piece came from a closed DXF polyline.
  bool Closed = false;
  TAXYZ Poly;
  TWorldBasis* TagObject = nullptr;
};

// The value label of an isoline.
struct TIsolineLabel {
  std::string txt;
  TColor color = 0;
  TXYZ p;
  // Degrees counter-clockwise.
  double ang = 0;
};

// One calculated field as drawn.
struct TDrawingDelone {
  std::vector<TSimpleTriang> ColorTriangs;
  std::vector<TIsoline> Isolines;
  TDelone* TagObject = nullptr;
  std::vector<TIsolineLabel> IsolLabels;
};

// A line noise source: its clipped axis, or for a transport flow its clipped band and edges.
struct TDrawingLineSound {
  TSoundObj* Snd = nullptr;
  std::uint8_t SoundTip = 0;
  std::uint8_t RoadTip = 0;
  TAAXYZ LeftLines;
  TAAXYZ RightLines;
  TAAXYZ CenterLines;
  TAAXYZ Bounds;
  TColor PenColor = 0;
  TColor BrushColor = 0;
  TColor LeftColor = 0;
  TColor RightColor = 0;
  TColor CenterColor = 0;
};

struct TDrawingPointSound {
  TSoundObj* Snd = nullptr;
  std::uint8_t SoundTip = 0;
  TXYZ Coord;
  TColor Color = 0;
  double RealWidth = 0;
  bool ScaleToReal = false;
};

struct TDrawingMicrof {
  TMicrofObj* Mic = nullptr;
  TXYZ Coord;
  TColor Color = 0;
  double RealWidth = 0;
  bool ScaleToReal = false;
};

// A rectangle of page pixels by its edges.
struct TPixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend bool operator==(const TPixelRect&, const TPixelRect&) = default;
};

}  // namespace print2d
