// The text codec of the geometry snapshots.

#include "world/bodies/BodyGeometry.h"

#include <algorithm>

#include "core/NumberText.h"
#include "core/TextTokens.h"

namespace {

// Both ":" and ";" end a token of a flat list.
constexpr std::string_view kFlatSeparators = ":;";

// The decimals of "%.5f", "%.3f" and "%f".
constexpr int kPointDecimals = 5;
constexpr int kValueDecimals = 3;
constexpr int kPlainDecimals = 2;

// Appends the pieces of one tuple: every piece but the last ends with ":", the last with ";".
class TupleWriter {
 public:
  explicit TupleWriter(std::string& out) : out_(out) {}
  TupleWriter& Int(int v) { return Piece(std::to_string(v)); }
  TupleWriter& Real(double v, int decimals) { return Piece(FormatFixed(v, decimals)); }
  TupleWriter& Bool(bool v) { return Piece(v ? "-1" : "0"); }
  TupleWriter& Name(std::string_view v) { return Piece(GeometryTextName(v)); }
  void End() {
    if (!out_.empty() && out_.back() == ':') out_.back() = ';';
  }

 private:
  TupleWriter& Piece(const std::string& text) {
    out_ += text;
    out_ += ':';
    return *this;
  }
  std::string& out_;
};

// The number of tokens of a flat list: one per separator.
std::size_t FlatTokenCount(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return kFlatSeparators.find(c) != std::string_view::npos; }));
}

// Reads the fields of the elements of a flat list in order, each token a view into the list's
// text (a list of many thousand numbers makes no string per number). A strict conversion of a
// text that is no number fails and leaves the field as it was; a tolerant one gives 0 (false).
// The caller reads no more tokens than FlatTokenCount gives.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  bool Real(double& v, bool strict) {
    const std::string_view text = Next();
    if (!strict) {
      v = SafeStrToFloat(text);
      return true;
    }
    double value = 0;
    if (!TryStrToFloat(text, value)) return false;
    v = value;
    return true;
  }
  bool Int(int& v, bool strict) {
    const std::string_view text = Next();
    if (!strict) {
      v = SafeStrToInt(text);
      return true;
    }
    int value = 0;
    if (!TryStrToInt(text, value)) return false;
    v = value;
    return true;
  }
  bool Byte(std::uint8_t& v, bool strict) {
    int value = 0;
    if (!Int(value, strict)) return false;
    v = static_cast<std::uint8_t>(value);
    return true;
  }
  // "-1" and "1" are true, "0" and every other text false.
  void Bool(bool& v) {
    const std::string_view text = Next();
    v = text == "-1" || text == "1";
  }
  void Text(std::string& v) { v = Next(); }
  // The next token as it stands.
  std::string_view Token() { return Next(); }
  bool Point(TXYZ& p) { return Real(p.x, false) && Real(p.y, false) && Real(p.z, false); }

 private:
  std::string_view Next() {
    const std::size_t end = text_.find_first_of(kFlatSeparators, pos_);
    const std::string_view token = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    return token;
  }
  std::string_view text_;
  std::size_t pos_ = 0;
};

// A flat list: accepted only when the token count is a multiple of the tuple width; decoding
// stops silently at the first element that fails, the array keeping its full length.
// Elements not reached keep the blank element (every field zero).
template <typename T, typename DecodeOne>
void DecodeFlat(std::string_view Str, std::size_t width, std::vector<T>& arr, DecodeOne decodeOne,
                const T& blank = T{}) {
  arr.clear();
  const std::size_t tokens = FlatTokenCount(Str);
  if (tokens == 0 || tokens % width != 0) return;
  arr.assign(tokens / width, blank);
  FieldReader reader(Str);
  for (T& item : arr) {
    if (!decodeOne(reader, item)) return;
  }
}

// An element of the wall and room lists: the tokens ended by ":" and the value after the last
// ":". False for an element without ":".
bool SplitListElement(const std::string& element, std::vector<std::string>& tokens, std::string& further) {
  const std::size_t last = element.rfind(':');
  if (last == std::string::npos) return false;
  tokens = SplitTerminatedTokens(std::string_view(element).substr(0, last + 1), ":");
  further = element.substr(last + 1);
  return true;
}

// The wall and room lists: one element per ";"-ended text; an element without ":" ends the
// decoding (the array keeping its full length).
template <typename T, typename DecodeOne>
void DecodeElements(std::string_view Str, std::vector<T>& arr, DecodeOne decodeOne) {
  arr.clear();
  const std::vector<std::string> elements = SplitTerminatedTokens(Str, ";");
  arr.resize(elements.size());
  std::vector<std::string> tokens;
  std::string further;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (!SplitListElement(elements[i], tokens, further)) return;
    decodeOne(tokens, further, arr[i]);
  }
}

// The leading tokens as indices, the last token as a kind.
void IndicesAndKind(const std::vector<std::string>& tokens, std::vector<int>& indices, std::uint8_t& tip) {
  indices.clear();
  for (std::size_t i = 0; i + 1 < tokens.size(); ++i) indices.push_back(SafeStrToInt(tokens[i]));
  if (!tokens.empty()) tip = static_cast<std::uint8_t>(SafeStrToInt(tokens.back()));
}

template <typename T, typename EncodeOne>
std::string Encode(const std::vector<T>& arr, EncodeOne encodeOne) {
  std::string out;
  for (const T& item : arr) {
    TupleWriter writer(out);
    encodeOne(writer, item);
    writer.End();
  }
  return out;
}

// ---- Shared element forms ----

void WriteVert(TupleWriter& w, const TGeometryVert& v) {
  w.Real(v.p.x, kPointDecimals).Real(v.p.y, kPointDecimals).Real(v.p.z, kPointDecimals).Int(v.tip);
}

void WriteEdge(TupleWriter& w, const TGeometryEdge& e) {
  w.Int(e.nodes[0]).Int(e.nodes[1]).Int(e.tip);
}

void WriteFace(TupleWriter& w, const TGeometryFace& f) {
  w.Int(f.nodes[0]).Int(f.nodes[1]).Int(f.nodes[2]).Int(f.tip);
}

// Mesh vertices: tolerant reals, a strict kind.
bool ReadMeshVert(FieldReader& r, TGeometryVert& v) {
  return r.Point(v.p) && r.Byte(v.tip, true);
}

bool ReadEdge(FieldReader& r, TGeometryEdge& e) {
  return r.Int(e.nodes[0], true) && r.Int(e.nodes[1], true) && r.Byte(e.tip, true);
}

bool ReadFace(FieldReader& r, TGeometryFace& f) {
  return r.Int(f.nodes[0], true) && r.Int(f.nodes[1], true) && r.Int(f.nodes[2], true) && r.Byte(f.tip, true);
}

}  // namespace

std::string GeometryTextName(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == ':') c = ',';
    if (c == ';') c = '.';
  }
  return out;
}

// ---- TBodyGeometry ----

std::string TBodyGeometry::GenVertsString() const {
  return Encode(Verts, WriteVert);
}

std::string TBodyGeometry::GenEdgesString() const {
  return Encode(Edges, WriteEdge);
}

std::string TBodyGeometry::GenFacesString() const {
  return Encode(Faces, WriteFace);
}

std::string TBodyGeometry::GenGValsString() const {
  return Encode(GVals, [](TupleWriter& w, double g) { w.Real(g, kValueDecimals); });
}

std::string TBodyGeometry::GenWallsString() const {
  return Encode(Walls, [](TupleWriter& w, const TGeometryWall& wall) {
    for (int face : wall.faces) w.Int(face);
    w.Int(wall.tip).Int(wall.propsidx);
  });
}

std::string TBodyGeometry::GenWallPropsString() const {
  return Encode(WallProps, [](TupleWriter& w, const TWallProps& p) {
    w.Bool(p.NoDefault)
        .Real(p.Width, kValueDecimals)
        .Real(p.KoefOtrMat, kValueDecimals)
        .Real(p.KoefOtrFas, kValueDecimals)
        .Real(p.KoefOtrSound, kValueDecimals)
        .Name(p.FasadMaterialName);
  });
}

void TBodyGeometry::FillVerts(std::string_view Str) {
  DecodeFlat(Str, 4, Verts, ReadMeshVert);
}

void TBodyGeometry::FillEdges(std::string_view Str) {
  DecodeFlat(Str, 3, Edges, ReadEdge);
}

void TBodyGeometry::FillFaces(std::string_view Str) {
  DecodeFlat(Str, 4, Faces, ReadFace);
}

void TBodyGeometry::FillGvals(std::string_view Str) {
  // A value that is no number stands as 1 and the next one is read; a decimal comma is read as
  // every stored real's is.
  constexpr double kUnreadableGval = 1.0;
  DecodeFlat(Str, 1, GVals, [](FieldReader& r, double& g) {
    const TRealText read = ReadRealText(r.Token());
    g = read.verdict == TNumberVerdict::Number ? read.value : kUnreadableGval;
    return true;
  });
}

void TBodyGeometry::FillWalls(std::string_view Str) {
  DecodeElements(Str, Walls,
                 [](const std::vector<std::string>& tokens, const std::string& further, TGeometryWall& wall) {
                   IndicesAndKind(tokens, wall.faces, wall.tip);
                   wall.propsidx = SafeStrToInt(further);
                 });
}

void TBodyGeometry::FillWallProps(std::string_view Str) {
  DecodeFlat(Str, 6, WallProps, [](FieldReader& r, TWallProps& p) {
    r.Bool(p.NoDefault);
    r.Real(p.Width, false);
    r.Real(p.KoefOtrMat, false);
    r.Real(p.KoefOtrFas, false);
    r.Real(p.KoefOtrSound, false);
    r.Text(p.FasadMaterialName);
    return true;
  });
}

// ---- TFloorGeometry ----

std::string TFloorGeometry::GenVertsString() const {
  return Encode(Verts, WriteVert);
}

std::string TFloorGeometry::GenBoundString() const {
  return Encode(Bound, [](TupleWriter& w, int index) { w.Int(index); });
}

std::string TFloorGeometry::GenRoomWallsString() const {
  return Encode(RoomWalls, [](TupleWriter& w, const TFloorGeometryRoomWall& rw) {
    w.Int(rw.Nodes[0]).Int(rw.Nodes[1]).Int(rw.propsidx);
  });
}

std::string TFloorGeometry::GenGapsString() const {
  return Encode(Gaps, [](TupleWriter& w, const TFloorGeometryGap& g) {
    w.Int(g.RoomWallIDX)
        .Real(g.GapHeight, kValueDecimals)
        .Real(g.GapWidth, kValueDecimals)
        .Real(g.XShift, kValueDecimals)
        .Real(g.ZShift, kValueDecimals)
        .Int(g.propsidx);
  });
}

std::string TFloorGeometry::GenFloorGapsString() const {
  return Encode(FloorGaps, [](TupleWriter& w, const TFloorGeometryFloorGap& g) {
    w.Int(g.RoomIDX)
        .Int(g.isFloor)
        .Real(g.HorizAng, kPlainDecimals)
        .Real(g.GapLength, kValueDecimals)
        .Real(g.GapWidth, kValueDecimals)
        .Real(g.X0, kValueDecimals)
        .Real(g.Y0, kValueDecimals)
        .Int(g.propsidx);
  });
}

std::string TFloorGeometry::GenRoomsString() const {
  return Encode(Rooms, [](TupleWriter& w, const TFloorGeometryRoom& room) {
    for (int index : room.RWIndexes) w.Int(index);
    w.Int(room.tip).Name(room.Name);
  });
}

std::string TFloorGeometry::GenRoomWallPropsString() const {
  return Encode(RoomWallProps, [](TupleWriter& w, const TRoomWallProps& p) {
    w.Bool(p.NoDefault)
        .Real(p.Width, kValueDecimals)
        .Real(p.KoefOtrMat, kValueDecimals)
        .Real(p.KoefOtrSound, kValueDecimals)
        .Name(p.FasadMaterialName);
  });
}

std::string TFloorGeometry::GenGapPropsString() const {
  return Encode(GapProps, [](TupleWriter& w, const TGapProps& p) {
    w.Bool(p.NoDefault).Real(p.PerepletWidth, kValueDecimals);
    for (double tau : {p.tau0, p.tau1, p.tau2, p.tau3, p.tau4, p.tau5}) w.Real(tau, kValueDecimals);
    w.Name(p.tau1Name).Name(p.tau2Name).Name(p.tau3Name).Name(p.tau4Name);
  });
}

void TFloorGeometry::FillVerts(std::string_view Str) {
  // Every conversion of a storey text is tolerant: a kind that is no number reads 0.
  DecodeFlat(Str, 4, Verts,
             [](FieldReader& r, TGeometryVert& v) { return r.Point(v.p) && r.Byte(v.tip, false); });
}

void TFloorGeometry::FillBound(std::string_view Str) {
  Bound.clear();
  for (const std::string& token : SplitTerminatedTokens(Str, ";")) Bound.push_back(SafeStrToInt(token));
}

void TFloorGeometry::FillRoomWalls(std::string_view Str) {
  DecodeFlat(Str, 3, RoomWalls, [](FieldReader& r, TFloorGeometryRoomWall& rw) {
    return r.Int(rw.Nodes[0], false) && r.Int(rw.Nodes[1], false) && r.Int(rw.propsidx, false);
  });
}

void TFloorGeometry::FillGaps(std::string_view Str) {
  DecodeFlat(Str, 6, Gaps, [](FieldReader& r, TFloorGeometryGap& g) {
    return r.Int(g.RoomWallIDX, false) && r.Real(g.GapHeight, false) && r.Real(g.GapWidth, false) &&
           r.Real(g.XShift, false) && r.Real(g.ZShift, false) && r.Int(g.propsidx, false);
  });
}

void TFloorGeometry::FillFloorGaps(std::string_view Str) {
  DecodeFlat(Str, 8, FloorGaps, [](FieldReader& r, TFloorGeometryFloorGap& g) {
    return r.Int(g.RoomIDX, false) && r.Int(g.isFloor, false) && r.Real(g.HorizAng, false) &&
           r.Real(g.GapLength, false) && r.Real(g.GapWidth, false) && r.Real(g.X0, false) &&
           r.Real(g.Y0, false) && r.Int(g.propsidx, false);
  });
}

void TFloorGeometry::FillRooms(std::string_view Str) {
  DecodeElements(
      Str, Rooms,
      [](const std::vector<std::string>& tokens, const std::string& further, TFloorGeometryRoom& room) {
        IndicesAndKind(tokens, room.RWIndexes, room.tip);
        room.Name = further;
      });
}

void TFloorGeometry::FillRoomWallProps(std::string_view Str) {
  DecodeFlat(Str, 5, RoomWallProps, [](FieldReader& r, TRoomWallProps& p) {
    r.Bool(p.NoDefault);
    r.Real(p.Width, false);
    r.Real(p.KoefOtrMat, false);
    r.Real(p.KoefOtrSound, false);
    r.Text(p.FasadMaterialName);
    return true;
  });
}

void TFloorGeometry::FillGapProps(std::string_view Str) {
  DecodeFlat(Str, 12, GapProps, [](FieldReader& r, TGapProps& p) {
    r.Bool(p.NoDefault);
    r.Real(p.PerepletWidth, false);
    for (double* tau : {&p.tau0, &p.tau1, &p.tau2, &p.tau3, &p.tau4, &p.tau5}) r.Real(*tau, false);
    r.Text(p.tau1Name);
    r.Text(p.tau2Name);
    r.Text(p.tau3Name);
    r.Text(p.tau4Name);
    return true;
  });
}

// ---- TPolyLineBodyGeometry ----

std::string TPolyLineBodyGeometry::GenVertsString() const {
  return Encode(Verts, [](TupleWriter& w, const TPolyLineGeometryVert& v) {
    w.Real(v.p.x, kPointDecimals)
        .Real(v.p.y, kPointDecimals)
        .Real(v.p.z, kPointDecimals)
        .Int(v.tip)
        .Int(v.ParentEdgeIDX);
  });
}

void TPolyLineBodyGeometry::FillVerts(std::string_view Str) {
  // Decoded vertices start with every field zero, the parent edge index included.
  const TPolyLineGeometryVert blank{TXYZ{}, 0, 0};
  DecodeFlat(
      Str, 5, Verts,
      [](FieldReader& r, TPolyLineGeometryVert& v) {
        return r.Point(v.p) && r.Byte(v.tip, true) && r.Int(v.ParentEdgeIDX, true);
      },
      blank);
}

// ---- TPolygonBodyGeometry ----

std::string TPolygonBodyGeometry::GenVertsString() const {
  return Encode(Verts, WriteVert);
}

std::string TPolygonBodyGeometry::GenEdgesString() const {
  return Encode(Edges, WriteEdge);
}

std::string TPolygonBodyGeometry::GenFacesString() const {
  return Encode(Faces, WriteFace);
}

void TPolygonBodyGeometry::FillVerts(std::string_view Str) {
  DecodeFlat(Str, 4, Verts, ReadMeshVert);
}

void TPolygonBodyGeometry::FillEdges(std::string_view Str) {
  DecodeFlat(Str, 3, Edges, ReadEdge);
}

void TPolygonBodyGeometry::FillFaces(std::string_view Str) {
  DecodeFlat(Str, 4, Faces, ReadFace);
}
