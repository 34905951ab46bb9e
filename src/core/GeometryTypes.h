#pragma once
// The value types in which every part of the program passes coordinates: a point or vector of
// three reals, point lists for polylines and polygons, triangles, plane rectangles and 4x4
// transform matrices, and the small records other subsystems keep beside them. All are plain
// values copied by assignment; the geometry routines are free functions over them.
//
// Frames and units: metres in the world frame (x east, y north, z up); angles in degrees unless
// a routine's name ends in Rad; plan directions count anticlockwise from the x axis. A matrix
// transforms points as row vectors, p' = p x M, with the translation in its fourth row.
//
// The point TXYZ and the colour TColor are declared in platform/ValueTypes.h, because the
// platform's services carry them too.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ValueTypes.h"

inline TXYZ MakeXYZ(double x, double y, double z) {
  return TXYZ{x, y, z};
}

// A polyline or polygon ring; a closed ring may repeat its first point at the end.
using TAXYZ = std::vector<TXYZ>;
using TAAXYZ = std::vector<TAXYZ>;

// One triangle and a triangle list.
using TSimpleTr = std::array<TXYZ, 3>;
using TASimpleTr = std::vector<TSimpleTr>;

struct TRealXY {
  double X = 0;
  double Y = 0;
};

struct TRealXYArray {
  std::vector<TRealXY> XY;
};

// A plane rectangle in world units.
struct TRealRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
};

// An affine transform of row vectors, M[row][column].
using TMatrix4x4 = std::array<std::array<double, 4>, 4>;
using TMatrix3x3 = std::array<std::array<double, 3>, 3>;

// The plane a*x + b*y + c*z + d = 0 with a point on it.
struct TSurface {
  double a = 0;
  double b = 0;
  double c = 0;
  double d = 0;
  TXYZ Pnt;
};

// A node of a circular doubly linked polygon ring. Next and Prev are the ring links; flag,
// ArrayIndex and Mirror belong to the polygon operations that build such rings.
struct TPolyPoint;
using PPoint = TPolyPoint*;
struct TPolyPoint {
  TXYZ pnt;
  std::uint8_t flag = 0;
  int ArrayIndex = 0;
  PPoint Next = nullptr;
  PPoint Prev = nullptr;
  PPoint Mirror = nullptr;
};

// The pieces of a polygon inside and outside a cutting polygon.
struct TPolyCutResult {
  TAAXYZ InPolygons;
  TAAXYZ OutPolygons;
};

// A value table, rows by columns.
struct TTabArr {
  std::vector<std::vector<double>> Tab;
};

// Pieces of a split text.
using TStringGroups = std::vector<std::string>;

struct TNamedValue {
  std::string Name;
  double Value = 0;
};
using TNamedValues = std::vector<TNamedValue>;

// ---- Records kept with the kernel for other subsystems ---------------------------------------

// An area source split into point sources.
struct TSurfacePoint {
  TXYZ p;
  TXYZ direction;
  double S = 0;
};
using TSurfacePointsArray = std::vector<TSurfacePoint>;

// A line source split into point sources.
struct TLinePoint {
  TXYZ p;
  TXYZ direction;
  TXYZ pBeg;
  TXYZ pEnd;
  double Length = 0;
  double DistToMic = 0;
  bool blended = false;
};
using TLinePointsArray = std::vector<TLinePoint>;

// A road sector seen from a point.
struct TRoadSector {
  bool blended = false;
  double MinDistToViewPoint = 0;
  TXYZ p1;
  TXYZ p2;
  TXYZ ViewPoint;
};
using TRoadSectors = std::vector<TRoadSector>;

// An older level record that the project reader converts into today's level values.
struct TKdL {
  double dLa = 0;
  double tempVal = 0;
  double MaxLa = 0;
  std::array<double, 8> K{};
  bool isempty = false;
  std::uint8_t TimeTip = 0;
};

struct TXYZArr {
  TAXYZ PntArr;
  std::vector<double> Vals;
  std::vector<double> ViewAngle;
  std::vector<double> FullViewAngle;
};

// One row of a named value table.
struct TRealNameValue {
  std::string Name;
  std::vector<double> Values;
};

// A value table read from the reference database.
struct TRealNameTable {
  std::string TableCaption;
  std::string SourceTableName;
  std::string NamesName;
  std::vector<std::string> ValueNames;
  std::vector<std::string> FieldNames;
  std::vector<TRealNameValue> Rows;
};

// The header of a calculated field.
struct TDeloneHeader {
  std::string Name;
  std::string FileName;
  std::string Comment;
  bool visible = false;
  int Index = 0;
  int GroupID = 0;
  int IndexInGroup = 0;
};

// One layer of a DXF drawing named in a project.
struct TDXFLayerHeader {
  bool Visible = false;
  std::string LayerName;
  bool LinesVisible = false;
  bool ArcsVisible = false;
  bool CirclesVisible = false;
  bool SplinesVisible = false;
  bool TextsVisible = false;
  // Points and 3D faces: shown unless the project says otherwise (older projects did not store
  // them, and a layer read from a file shows them).
  bool DXFPointsVisible = true;
  bool Faces3DVisible = true;
};

// A DXF drawing named in a project.
struct TDXFHeader {
  bool Visible = false;
  std::string FileName;
  TXYZ CubeShift;
  std::vector<TDXFLayerHeader> LayerHeaders;
};

// The look of one row of a value grid.
struct TGridInfo {
  bool isExpander = false;
  bool expanded = false;
  bool boldVal = false;
  bool boldName = false;
  bool RedVals = false;
  bool isLine = false;
  int ExpandingDeep = 0;
  TColor ValsColor = 0;
  TColor NamesColor = 0;
  TColor BackgroundColor = 0;
};

// A font setting: name, style, colour and size in points.
struct TFont {
  std::string Name;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  TColor Color = 0;
  int Size = 0;
};

// The daylight settings of a world.
struct TKEOParams {
  double GlobalSNIPKz = 0;
  bool UseBalkons = false;
  int AdmGroupNo = 0;
  bool UseRectangleRooms = false;
  bool UseBalkonsTau = false;
  int CalcMethod = 0;
  bool UseURP_for_h01 = false;
};

// A camera position. Its operations live in CameraPositions.cpp.
struct TGLSCameraPosition {
  bool is2D = false;
  float FocalLength = 0;
  TXYZ CamPos;
  TXYZ TargetPos;

  void Assign(const TGLSCameraPosition& fCamPos);
  // "is2D:camera x:y:z:target x:y:z:focal length", is2D as -1 or 0 and the numbers with
  // exactly three decimals ("-1:10.000:20.000:300.000:10.000:20.000:0.000:50.000").
  std::string ToString() const;
  // Reads the text form; a text that does not split into exactly eight pieces at ":" leaves
  // the position unchanged, a piece that is no number gives 0.
  void FromString(std::string_view str);
};

struct TCameraBookmark {
  std::string BookmarkName;
  TGLSCameraPosition BookmarkPos;
};

// Named camera positions of a world, in insertion order; names are unique (case-sensitive) as
// long as bookmarks are added only with AddBookmark.
struct TCameraBookmarks {
  std::vector<TCameraBookmark> Bookmarks;

  // Appends the bookmark and returns its index; -1 (nothing added) when the name exists.
  int AddBookmark(const std::string& fBookmarkName, const TGLSCameraPosition& fBookmarkPos);
  bool BookmarkExists(std::string_view fBookmarkName) const;
  void ClearBookmarks();
  // Removes the first bookmark of that name; an unknown name changes nothing.
  void DeleteBookmark(std::string_view fBookmarkName);
  // The position of the first bookmark of that name; a default position when there is none.
  TGLSCameraPosition GetBookmarkPos(std::string_view fBookmarkName) const;
  // The position of bookmark idx; a default position when idx is outside the list.
  TGLSCameraPosition GetBookmarkPos(int idx) const;
};

// A text mesh: bounding box (minimum, maximum corner), faces as three vertex indices, vertices.
// Its operations live in MeshReader.cpp.
struct TINData {
  std::array<TXYZ, 2> BBox{};
  std::vector<std::array<int, 3>> TinFaces;
  TAXYZ TinVectors;

  // Reads "v x y z" vertex lines and "f a b c" face lines (1-based indices, "a/t/n" forms
  // allowed, only the first three corners of a face kept); other lines are skipped. False, with
  // both lists empty, when the file cannot be read or a face line is malformed (fewer than three
  // corners, or an index that is no number or lies outside 1..vertex count).
  bool LoadTIN(const std::string& fName);
  // Reads nothing and returns false.
  bool LoadTINStream(const std::string& fName);
  // The counts, then the first ten vertices and the first ten faces, one a line.
  std::string Describe() const;
};
