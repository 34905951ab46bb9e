#pragma once
// A DXF drawing held in memory: named layers with their entity records (polylines, lines,
// circles, arcs, texts, points, 3D faces), the drawing's box, the line types of its file and the
// table of the 256 DXF colour indexes. A drawing read from a file is an underlay of a world; an
// empty drawing filled by the export layer builders is written to a file.
//
// The unit's code lives in several files:
//   DXFObject.cpp          the drawing: colour table and conversions, box, shift, recoding
//   DXFTextDecoding.cpp    DXF text values (escapes and multi-line formatting) as display text
//   DXFCodePages.h/.cpp    single-byte code pages of DXF files (reading, writing, recoding)
//   DXFReader.cpp          reading an ASCII DXF file
//   DXFWriter.cpp          writing a drawing as an ASCII DXF file
//   DXFExportLayers.cpp    the export layers built from a world's objects
// The world's makers that read drawings: DXFRelief.cpp, DXFLayerBuildings.cpp.
//
// Colours inside entity records are DXF colour indexes (0..255); colours passed in from the
// model are TColor values (red in the low byte). Lengths are metres, angles degrees.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/GeometryTypes.h"

class TBody;
class TDXFObject;
class TDelone;
class TMicrofObj;
class TSoundObj;
class TWorld;
class TWorldBasis;

// Frees a drawing where its type is complete (DXFObject.cpp), for owners that see only its name.
struct TDXFObjectDeleter {
  void operator()(TDXFObject* drawing) const;
};

// A line type of the file: its name and the total length of its pattern (group 40), which the
// drawing uses as a line thickness.
struct TLineTypes {
  std::string Name;
  double Thickness = 0;
};

// One row of the colour table: RGBColor = R + 256*G + 65536*B.
struct TDXFColors {
  std::int32_t RGBColor = 0;
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
};

// A polyline (LWPOLYLINE, POLYLINE, the control polygon of a SPLINE, a LEADER path, an exported
// outline or isoline).
struct TSpline {
  int LayerID = 0;
  std::string Handle;
  double Thickness = 0;
  bool Closed = false;
  int Color = 0;
  TAXYZ XY;
  // An outline that stands as a block (a building's base): written as a plan polyline at the
  // elevation Elevation and extruded upwards by Height, so that a CAD program shows the block.
  // Height 0: a polyline in space through its vertices as they are.
  double Elevation = 0;
  double Height = 0;
};

// A line: the reader fills p1 and p2, the export builders the plan ends X1, Y1, X2, Y2.
struct TAcLine {
  int LayerID = 0;
  double Thickness = 0;
  std::string Handle;
  int Color = 0;
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
  TXYZ p1;
  TXYZ p2;
};

// A circle; p1 and p2 are the corners of its box.
struct TCircle {
  int LayerID = 0;
  double Thickness = 0;
  std::string Handle;
  int Color = 0;
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
  TXYZ Centr;
  TXYZ p1;
  TXYZ p2;
  double Radius = 0;
};

// An arc from StartAng to EndAng (degrees, anticlockwise); p1, p2 are the corners of its
// circle's box, p3 and p4 its start and end points.
struct TArc {
  int LayerID = 0;
  double Thickness = 0;
  std::string Handle;
  int Color = 0;
  double X1 = 0;
  double Y1 = 0;
  double X2 = 0;
  double Y2 = 0;
  double X3 = 0;
  double Y3 = 0;
  double X4 = 0;
  double Y4 = 0;
  TXYZ Centr;
  double Radius = 0;
  double StartAng = 0;
  double EndAng = 0;
  TXYZ p1;
  TXYZ p2;
  TXYZ p3;
  TXYZ p4;
};

// The font a text asks for: the face named by its formatting (empty: the viewer's default face)
// and its height in drawing units. The views make the fonts they draw with from it.
struct TDXFTextFont {
  std::string Name;
  double Size = 0;
};

// A text (TEXT or MTEXT). Text is the display text, Source the value exactly as read.
struct TTextLabel {
  int LayerID = 0;
  bool NeedScale = false;
  bool Deleted = false;
  int Color = 0;
  double X = 0;
  double Y = 0;
  double DefHeight = 0;
  double Angle = 0;
  TXYZ p;
  std::optional<TDXFTextFont> Font;
  // The horizontal justification of a TEXT (group 72); 0 for MTEXT.
  int Direction = 0;
  std::string Text;
  std::string Source;
};

// A point; the writer draws it as a circle of radius Thickness.
struct TDXFPoint {
  int LayerID = 0;
  int Color = 0;
  TXYZ p;
  double Thickness = 0;
};

// One triangular 3D face, corners in drawing order.
struct TFace3D {
  int LayerID = 0;
  std::array<TXYZ, 3> Verts{};
};

struct TLayer {
  int LayerID = 0;
  int LayerType = 0;
  std::string LayerName;
  std::string Description;
  // The layer's colour index from the layer table; 0 for a layer made by an entity.
  int LayerColor = 0;
  // The layer's line thickness from its line type or lineweight.
  double Thickness = 0;
  // The colour index an export layer takes in the layer table of a written file; 0 for the
  // table's usual colour.
  int TableColor = 0;
  double CalcXmax = 0;
  double CalcXmin = 0;
  double CalcYmax = 0;
  double CalcYmin = 0;
  bool Visible = false;
  bool isNew = false;
  bool deleted = false;
  bool needSave = false;
  bool DisableBorder = false;
  std::vector<TAcLine> AcLines;
  std::vector<TCircle> Circles;
  std::vector<TArc> Arcs;
  std::vector<TSpline> Splines;
  std::vector<TTextLabel> TextLabels;
  std::vector<TFace3D> Faces3D;
  std::vector<TDXFPoint> DXFPoints;
  // Entity counts: the reader keeps each equal to its array's length; the export builders
  // leave them 0.
  int SplinesCount = 0;
  int LinesCount = 0;
  int ArcsCount = 0;
  int TextCount = 0;
  int CirclesCount = 0;
  int PointsCount = 0;
  int Faces3DCount = 0;
  bool SplinesVisible = false;
  bool ArcsVisible = false;
  bool CirclesVisible = false;
  bool LinesVisible = false;
  bool TextsVisible = false;
  bool DXFPointsVisible = false;
  bool Faces3DVisible = false;

  // Moves the lines, circles, arcs, polylines and texts by v; points and 3D faces stay.
  void Shift(const TXYZ& v);
};

// Circles, arcs and the bulged segments of polylines become polylines of this many segments to a
// whole turn, wherever they are drawn or taken as outlines: a segment per degree, whose chord
// leaves the circle by less than a ten-thousandth of its radius.
inline constexpr int kDXFArcSegmentsPerTurn = 360;

// The points of a circle's arc about centre (at the centre's height) from startDeg anticlockwise
// to endDeg, in degrees, with about segmentsPerTurn segments to a whole turn: the arc's first and
// last points included; for a whole circle (wholeTurn) the points once round, not closing. An
// arc whose angles are no finite numbers has no points.
TAXYZ ArcPoints(const TXYZ& centre, double radius, double startDeg, double endDeg, int segmentsPerTurn,
                bool wholeTurn);

// The vertices of a polyline with the arcs of its bulged segments between them. bulges[k] (group
// 42 of vertex k: the tangent of a quarter of the arc's angle, positive anticlockwise) bends the
// segment from vertex k to the next, and the last one the closing segment of a closed polyline;
// 0, or no entry, leaves a segment straight. Each arc gets the points strictly between its ends,
// kDXFArcSegmentsPerTurn to a whole turn, with z running evenly from one end to the other.
TAXYZ WithBulges(const TAXYZ& vertices, const std::vector<double>& bulges, bool closed);

// Where the drawing came from.
struct TDXFTopo {
  std::string FileName;
  bool NeedSave = false;
};

// A DXF file that cannot be read: binary, cut short, or holding a value that is no number where
// one is needed. The message is the one to show.
class EDXFReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message of a file that cannot be opened.
inline constexpr const char* kDXFCannotOpen =
    "Невозможно открыть указанный файл!\n\rФайл повреждён или открыт другим приложением!";
inline constexpr const char* kDXFBinaryNotSupported = "Двоичный формат DXF не поддерживается!";
inline constexpr const char* kDXFOverwriteQuestion = "Такой файл уже существует. Пререзаписать поверх?";

// The code pages recorded in DXFCodePage.
inline constexpr std::uint8_t kDXFTextsAsRead = 0;
inline constexpr std::uint8_t kDXFTextsFromUtf8 = 1;

class TDXFObject {
 public:
  // An empty drawing with the colour table of the reference database (empty without one).
  TDXFObject();

  TWorld* ParentObj = nullptr;
  bool Visible = false;
  // kDXFTextsFromUtf8 once the names and texts are known to be decoded from UTF-8.
  std::uint8_t DXFCodePage = kDXFTextsAsRead;
  // The encoding the names and texts were decoded from (an iconv name); the recoding turns them
  // back into these bytes.
  std::string TextEncoding = "WINDOWS-1251";
  // The plan extents of the file header ($EXTMIN, $EXTMAX), and the same as read.
  double Xmin = 0;
  double Xmax = 0;
  double Ymin = 0;
  double Ymax = 0;
  double DefXmin = 0;
  double DefXmax = 0;
  double DefYmin = 0;
  double DefYmax = 0;
  // Minimum corner, then maximum corner.
  std::array<TXYZ, 2> BoundBox{};
  bool BBoxAssigned = false;
  // Where the drawing is placed in the scene: kept in the project file and applied by the scene.
  TXYZ CubeShift{};
  TDXFTopo Topo;
  bool TopoExists = false;
  std::vector<TLineTypes> LineTypes;
  std::vector<TLayer> Layers;
  // The colour of each colour index, by position.
  std::vector<TDXFColors> DXFColors;

  // The layer at that position, or null.
  TLayer* Layer(int LayerIDX);
  const TLayer* Layer(int LayerIDX) const;

  // ---- Colours (DXFObject.cpp) ----
  // Fills DXFColors from the reference database's table ACItoRGB; false, with the table left
  // empty, when there is no database or the table cannot be read.
  bool LoadDXFColors();
  // The screen colour of a colour index: black for 7 and for an index the table does not hold.
  TColor ACIToColor(int index) const;
  // The nearest colour index, matched channel by channel (red first); 21 with an empty table.
  int ColorToACI(TColor color) const;
  // The colour index nearest to the colour as the eye takes it (the least sum of the squared
  // differences of red, green and blue), among 1..255 but 7 (white or black by background): a
  // dark red stays red where the match by red first gives grey. As ColorToACI with an empty table.
  int NearestACI(TColor color) const;

  // ---- Box, shift, recoding (DXFObject.cpp) ----
  void GrowBBox(const TXYZ& p);
  // The box of every entity (lines, circles, arcs, polylines, texts, points and 3D faces), cut in
  // plan to the header extents when the file had valid ones that meet it. False, the box
  // unchanged, for a drawing without any entity.
  bool ReduceBBox();
  void Shift(const TXYZ& v);
  // Layer names and texts decoded byte by byte from a file that was really UTF-8, decoded again
  // as UTF-8; once only.
  void DxfUTF8toAnsi();

  // ---- Text values (DXFTextDecoding.cpp) ----
  // The display text of a TEXT or MTEXT value: formatting codes stripped, escapes decoded.
  static std::string DecodeText(const std::string& txt);
  // The code point escapes \U+XXXX and \M+nXXXX decoded; "\P" a line break.
  static std::string DecodeTextLine(const std::string& txt);

  // ---- Reading (DXFReader.cpp) ----
  // Reads an ASCII DXF file into this empty drawing. A file that cannot be opened: false, the
  // drawing untouched, notice kDXFCannotOpen. A file that cannot be read (binary, cut short, a
  // value that is no number): EDXFReadError with the message, the drawing untouched. A file read
  // with entities that could not be placed: true, notice naming the file and each of them. The
  // notice, if given, stays as it was when there is nothing to tell; the caller tells it.
  bool ReadFileUCase(const std::string& FileName, std::string* notice = nullptr);

  // ---- Writing (DXFWriter.cpp) ----
  // Writes the drawing's polylines, points, texts and lines, replacing an existing file (the
  // command asks kDXFOverwriteQuestion first). A failure leaves the file untouched and gives,
  // in failure if given, the message naming the file and the reason. True when written.
  bool WriteDXF(const std::string& dxfFileName, std::string* failure = nullptr) const;
  // The bytes WriteDXF writes.
  std::string DXFText() const;

  // ---- Export layers (DXFExportLayers.cpp) ----
  void MakeBuildingsLayer(const std::vector<std::unique_ptr<TBody>>& BuildsList);
  void MakeDeloneLayer(TDelone* dl, bool OneValOneLayer);
  void MakeInsolationLayer(TWorldBasis* fManager);
  void MakeMicrofsLayer(const std::vector<std::unique_ptr<TMicrofObj>>& MicList, TColor MicColor, double MicSize);
  void MakeSoundsLayer(const std::vector<std::unique_ptr<TSoundObj>>& SndList, TColor SndColor, double PointSndSize);

 private:
  // A new layer of that name, appended, with nothing shown or counted.
  TLayer& AppendExportLayer(const std::string& name);
};
