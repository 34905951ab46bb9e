// Reading an ASCII DXF file into a drawing.
//
// The file is a list of group pairs: a line with the group code, then a line with the value.
// The reader goes through it once, entity by entity: an entity is the run of pairs from its "0"
// pair to the next "0" pair (a POLYLINE takes its VERTEX entities up to SEQEND), gathered first
// and then read by its kind. Header variables, line type and layer records are runs too. Subclass
// markers are not needed (R12 files have none); counts of vertices only bound what is reserved,
// the vertices are the ones present. Codes and keywords are compared without regard to case, values
// are kept as written. The texts are decoded from the file's encoding: UTF-8 for files of 2007 and
// later ($ACADVER AC1021 on), else the code page $DWGCODEPAGE declares, else UTF-8 when the bytes
// are UTF-8, else Windows-1251. A bulged segment of a polyline (group 42 of its vertex) is read as
// the points of its arc.
//
// The entities of a block definition (between BLOCK and ENDBLK) are no drawing entities: each
// block is read into a definition of its own, and every INSERT of the drawing is expanded into
// the block's entities placed by the insert's point, scales and rotation. A block's entity on
// layer "0" lands on the insert's layer, and its colour by block takes the insert's colour. Blocks
// inserted in blocks are expanded too, at most kDeepestBlockNesting levels deep; a block that
// inserts itself, one nested deeper and one that is not defined are left out and told.
//
// Everything is read into a staging drawing first, so a file that fails leaves the drawing as it
// was: a value that is no number where one is needed names its line.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <system_error>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Angles.h"
#include "exchange/DXFCodePages.h"
#include "exchange/DXFObject.h"
#include "platform/NumberFormat.h"
#include "platform/TextCase.h"
#include "platform/XmlDocument.h"

namespace {

constexpr std::string_view kBinaryMark = "AutoCAD Binary DXF";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr const char* kDefaultLayer = "0";
constexpr const char* kFallbackEncoding = "CP1251";
// Files of this version and later keep their texts in UTF-8.
constexpr int kFirstUtf8Version = 1021;
// Degrees per radian as the arcs of the drawing take it: pi as 3.1415926.
constexpr double kArcDegreeToRadian = 0.017453292222222222;
constexpr double kRadianToDegree = 180.0 / 3.14159265358979323846;
// Bit 1 of group 70 of a polyline: closed.
constexpr int kClosedFlag = 1;
// Bits of group 70 of a POLYLINE that make it no plan polyline: a 3D polyline, a 3D mesh, a
// polyface mesh. Only plan polylines have bulged segments.
constexpr int kPolylineNotPlan = 8 | 16 | 64;
// Colour numbers: by block (the insert's colour), by layer; kColourOfLayer marks a block entity
// without a colour of its own until it lands on a layer.
constexpr int kColourByBlock = 0;
constexpr int kColourByLayer = 256;
constexpr int kColourOfLayer = -1;
// Blocks inserted in blocks are expanded this many levels deep.
constexpr int kDeepestBlockNesting = 16;
// Inserts are expanded until they have placed this many entities: blocks nested in blocks many
// times over multiply beyond any memory.
constexpr std::size_t kMostPlacedEntities = 2'000'000;
// A circle or an arc scaled unevenly becomes a polyline of this many segments per full turn.
constexpr int kEllipseSegments = 72;

std::string LineError(std::size_t line) {
  return "Ошибка в файле DXF, строка " + std::to_string(line) + ".";
}

bool SameKeyword(std::string_view value, std::string_view keyword) {
  if (value.size() != keyword.size()) return false;
  for (std::size_t k = 0; k < value.size(); ++k) {
    const auto a = static_cast<unsigned char>(value[k]);
    const auto b = static_cast<unsigned char>(keyword[k]);
    if (std::toupper(a) != std::toupper(b)) return false;
  }
  return true;
}

// Leading and trailing blanks and control characters off.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

// The blanks around a text (group 1) and the chunks of a long one (group 3) are part of it.
bool KeepsBlanks(int code) {
  return code == 1 || code == 3;
}

std::string_view WithoutLineEnd(std::string_view s) {
  if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
  return s;
}

struct TGroup {
  int code = 0;
  std::string_view value;
  // The line of the value, counted from 1.
  std::size_t line = 0;
};

// The group pairs of the bytes, one after another.
class TGroupReader {
 public:
  explicit TGroupReader(std::string_view bytes) : bytes_(bytes) {}

  // The next pair; false at the end of the bytes. A code that is no integer, or a code without
  // its value line, stops the read.
  bool Next(TGroup& g) {
    std::string_view codeLine;
    if (!NextLine(codeLine)) return false;
    const std::size_t codeLineNo = line_;
    std::string_view valueLine;
    if (!TryStrToInt(Trimmed(codeLine), g.code)) throw EDXFReadError(LineError(codeLineNo));
    if (!NextLine(valueLine)) throw EDXFReadError(LineError(codeLineNo + 1));
    g.value = KeepsBlanks(g.code) ? WithoutLineEnd(valueLine) : Trimmed(valueLine);
    g.line = line_;
    return true;
  }

 private:
  bool NextLine(std::string_view& line) {
    if (pos_ >= bytes_.size()) return false;
    std::size_t end = bytes_.find('\n', pos_);
    if (end == std::string_view::npos) end = bytes_.size();
    line = bytes_.substr(pos_, end - pos_);
    pos_ = end + 1;
    ++line_;
    return true;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
};

// The pairs of one entity, table record or section, after its "0" pair.
struct TRun {
  std::string_view kind;
  std::vector<TGroup> groups;
};

// How the names and texts of the file are decoded.
class TTextDecoding {
 public:
  TTextDecoding() = default;
  explicit TTextDecoding(const dxf::TSingleByteCodePage* page, std::string encoding)
      : page_(page), encoding_(std::move(encoding)) {}
  static TTextDecoding Of(std::string_view bytes);

  std::string operator()(std::string_view raw) const {
    if (page_ != nullptr) return page_->Decode(raw);
    return platform::IsValidUtf8(raw) ? std::string(raw) : dxf::SanitizedUtf8(raw);
  }
  bool IsUtf8() const { return page_ == nullptr; }
  const std::string& Encoding() const { return encoding_; }

 private:
  const dxf::TSingleByteCodePage* page_ = nullptr;
  std::string encoding_ = "UTF-8";
};

// The version number of an $ACADVER value ("AC1024" -> 1024); 0 for another value.
int AcadVersion(std::string_view value) {
  int number = 0;
  if (value.size() < 3 || !SameKeyword(value.substr(0, 2), "AC") || !TryStrToInt(value.substr(2), number)) return 0;
  return number;
}

TTextDecoding TTextDecoding::Of(std::string_view bytes) {
  // The header's variables, up to the end of the first section.
  std::string_view version;
  std::string_view codePage;
  TGroupReader reader(bytes);
  TGroup g;
  std::string_view variable;
  try {
    while (reader.Next(g)) {
      if (g.code == 0 && SameKeyword(g.value, "ENDSEC")) break;
      if (g.code == 9) {
        variable = g.value;
      } else if (SameKeyword(variable, "$ACADVER") && version.empty()) {
        version = Trimmed(g.value);
      } else if (SameKeyword(variable, "$DWGCODEPAGE") && codePage.empty()) {
        codePage = Trimmed(g.value);
      }
    }
  } catch (const EDXFReadError&) {
    // The reading proper stops at the same place and says so.
  }
  const bool utf8 = platform::IsValidUtf8(bytes);
  if (AcadVersion(version) >= kFirstUtf8Version && utf8) return TTextDecoding();
  const std::string declared = dxf::EncodingOfCodePage(codePage);
  if (!declared.empty()) {
    if (const auto* page = dxf::TSingleByteCodePage::Find(declared)) return TTextDecoding(page, declared);
  }
  if (utf8) return TTextDecoding();
  if (const auto* page = dxf::TSingleByteCodePage::Find(kFallbackEncoding)) return TTextDecoding(page, kFallbackEncoding);
  return TTextDecoding();
}

// The name of the first font code ("\fArial|b0;") of a text; empty without one.
std::string FontNameOf(const std::string& text) {
  for (std::size_t k = 0; k + 1 < text.size(); ++k) {
    if (text[k] == '\\' && (text[k + 1] == 'f' || text[k + 1] == 'F')) {
      const std::size_t end = text.find_first_of("|;", k + 2);
      return text.substr(k + 2, (end == std::string::npos ? text.size() : end) - k - 2);
    }
    if (text[k] == '\\') ++k;
  }
  return {};
}

// Entities by layer, found by name without regard to case.
struct TLayerSet {
  std::vector<TLayer> layers;
  std::unordered_map<std::string, int> layerByName;
};

// An INSERT: the block it places, on which layer and in which colour, where, how scaled and
// turned.
struct TInsert {
  std::string block;
  std::string layer = kDefaultLayer;
  int color = kColourByLayer;
  TXYZ point{};
  double sx = 1, sy = 1, sz = 1;
  double rotation = 0;
};

// A block definition: its base point, its entities and the blocks it inserts.
struct TBlock {
  std::string name;
  TXYZ base{};
  TLayerSet content;
  std::vector<TInsert> inserts;
  // Its own entities, counted when its definition ends.
  std::size_t entities = 1;
};

// What a file gives: read into this first, handed to the drawing at the end.
struct TStaging {
  std::vector<TLineTypes> lineTypes;
  TLayerSet drawing;
  bool hasExtMin = false;
  bool hasExtMax = false;
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  // What was left out, to be told.
  std::vector<std::string> warnings;
};

// A placement in plan with a height: x' = a x + b y + e, y' = c x + d y + f, z' = sz z + g.
struct TPlacement {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0, sz = 1, g = 0;

  TXYZ operator()(const TXYZ& p) const {
    return MakeXYZ(a * p.x + b * p.y + e, c * p.x + d * p.y + f, sz * p.z + g);
  }
  // The direction of the angle (degrees) once placed, as an angle.
  double Angle(double degrees) const {
    const double r = degrees / kRadianToDegree;
    const double x = a * std::cos(r) + b * std::sin(r);
    const double y = c * std::cos(r) + d * std::sin(r);
    return std::atan2(y, x) * kRadianToDegree;
  }
  double Determinant() const { return a * d - b * c; }
  // The scale of lengths when x and y are scaled alike; none when they are not.
  std::optional<double> EvenScale() const {
    const double sx = std::hypot(a, c);
    const double sy = std::hypot(b, d);
    if (std::abs(sx - sy) > 1e-9 * std::max(sx, sy) || std::abs(a * b + c * d) > 1e-9 * sx * sy) return std::nullopt;
    return sx;
  }
  // This placement after the inner one: first inner, then this.
  TPlacement After(const TPlacement& in) const {
    TPlacement out;
    out.a = a * in.a + b * in.c;
    out.b = a * in.b + b * in.d;
    out.c = c * in.a + d * in.c;
    out.d = c * in.b + d * in.d;
    out.e = a * in.e + b * in.f + e;
    out.f = c * in.e + d * in.f + f;
    out.sz = sz * in.sz;
    out.g = sz * in.g + g;
    return out;
  }
  // An insert's placement of its block: the base point to the origin, scaled, turned, moved to
  // the insert's point.
  static TPlacement OfInsert(const TInsert& insert, const TXYZ& base) {
    const double r = insert.rotation / kRadianToDegree;
    TPlacement p;
    p.a = std::cos(r) * insert.sx;
    p.b = -std::sin(r) * insert.sy;
    p.c = std::sin(r) * insert.sx;
    p.d = std::cos(r) * insert.sy;
    p.e = insert.point.x - (p.a * base.x + p.b * base.y);
    p.f = insert.point.y - (p.c * base.x + p.d * base.y);
    p.sz = insert.sz;
    p.g = insert.point.z - insert.sz * base.z;
    return p;
  }
};

// The corners of a circle's box, and an arc's start and end points, from centre, radius, angles.
template <typename Record>
void CircleCorners(Record& r) {
  r.p1 = MakeXYZ(r.Centr.x - r.Radius, r.Centr.y + r.Radius, 0);
  r.p2 = MakeXYZ(r.Centr.x + r.Radius, r.Centr.y - r.Radius, 0);
}

void ArcEnds(TArc& a) {
  const double start = a.StartAng * kArcDegreeToRadian;
  const double end = a.EndAng * kArcDegreeToRadian;
  a.p3 = MakeXYZ(a.Centr.x + a.Radius * std::cos(start), a.Centr.y + a.Radius * std::sin(start), 0);
  a.p4 = MakeXYZ(a.Centr.x + a.Radius * std::cos(end), a.Centr.y + a.Radius * std::sin(end), 0);
}

class TDXFReader {
 public:
  TDXFReader(std::string_view bytes, TTextDecoding decoding) : bytes_(bytes), text_(std::move(decoding)) {}

  TStaging Run() {
    TGroupReader reader(bytes_);
    TGroup g;
    std::optional<TRun> run;
    while (reader.Next(g)) {
      if (g.code != 0) {
        if (run) run->groups.push_back(g);
        continue;
      }
      if (run) Dispatch(*run);
      if (SameKeyword(g.value, "EOF")) {
        EndPolyline();
        ExpandInserts();
        return std::move(staging_);
      }
      run = TRun{g.value, {}};
    }
    throw EDXFReadError("Файл DXF оборван: в нём нет конца файла (EOF).");
  }

 private:
  using THandler = void (TDXFReader::*)(const TRun&);

  void Dispatch(const TRun& run) {
    if (polyline_) {
      if (SameKeyword(run.kind, "VERTEX")) return Vertex(run);
      EndPolyline();
      if (SameKeyword(run.kind, "SEQEND")) return;
    }
    static const std::pair<std::string_view, THandler> handlers[] = {
        {"SECTION", &TDXFReader::Section},   {"LTYPE", &TDXFReader::LineType},   {"LAYER", &TDXFReader::LayerRecord},
        {"SPLINE", &TDXFReader::Spline},     {"LEADER", &TDXFReader::Leader},    {"MTEXT", &TDXFReader::MText},
        {"TEXT", &TDXFReader::Text},         {"POINT", &TDXFReader::Point},      {"LWPOLYLINE", &TDXFReader::LwPolyline},
        {"3DFACE", &TDXFReader::Face},       {"POLYLINE", &TDXFReader::Polyline}, {"LINE", &TDXFReader::Line},
        {"CIRCLE", &TDXFReader::Circle},     {"ARC", &TDXFReader::Arc},       {"BLOCK", &TDXFReader::BlockStart},
        {"ENDBLK", &TDXFReader::BlockEnd},   {"INSERT", &TDXFReader::Insert},
    };
    for (const auto& [kind, handler] : handlers) {
      if (SameKeyword(run.kind, kind)) return (this->*handler)(run);
    }
  }

  // ---- Values ----

  double Real(const TGroup& g) const {
    double value = 0;
    if (!TryStrToFloat(g.value, value) || !std::isfinite(value)) throw EDXFReadError(LineError(g.line));
    return value;
  }

  int Integer(const TGroup& g) const {
    int value = 0;
    if (!TryStrToInt(g.value, value)) throw EDXFReadError(LineError(g.line));
    return value;
  }

  // ---- Header and tables ----

  // The header's extents: the pairs 10 and 20 after $EXTMIN and $EXTMAX.
  void Section(const TRun& run) {
    std::string_view variable;
    for (const TGroup& g : run.groups) {
      if (g.code == 9) {
        variable = g.value;
      } else if (SameKeyword(variable, "$EXTMIN") && (g.code == 10 || g.code == 20)) {
        (g.code == 10 ? staging_.xmin : staging_.ymin) = Real(g);
        staging_.hasExtMin = true;
      } else if (SameKeyword(variable, "$EXTMAX") && (g.code == 10 || g.code == 20)) {
        (g.code == 10 ? staging_.xmax : staging_.ymax) = Real(g);
        staging_.hasExtMax = true;
      }
    }
  }

  void LineType(const TRun& run) {
    TLineTypes lt;
    for (const TGroup& g : run.groups) {
      if (g.code == 2) lt.Name = text_(g.value);
      if (g.code == 40) lt.Thickness = Real(g);
    }
    staging_.lineTypes.push_back(std::move(lt));
  }

  double LineTypeThickness(std::string_view raw) const {
    const std::string name = text_(raw);
    for (const TLineTypes& lt : staging_.lineTypes) {
      if (SameTextIgnoreCase(lt.Name, name)) return lt.Thickness;
    }
    return 0;
  }

  void LayerRecord(const TRun& run) {
    std::string name;
    for (const TGroup& g : run.groups) {
      if (g.code == 2) name = text_(g.value);
    }
    TLayer& layer = staging_.drawing.layers[static_cast<std::size_t>(LayerIndexByName(staging_.drawing, name))];
    for (const TGroup& g : run.groups) {
      if (g.code == 62) layer.LayerColor = Integer(g);
      if (g.code == 6) layer.Thickness = LineTypeThickness(g.value);
      if (g.code == 370) layer.Thickness = std::max(0.0, Real(g) / 100);
    }
  }

  // The layer of that name in the set, found without regard to case; a new one, shown, when there
  // is none.
  static int LayerIndexByName(TLayerSet& set, const std::string& name) {
    const std::string key = LowerCaseUtf8(name);
    if (const auto it = set.layerByName.find(key); it != set.layerByName.end()) return it->second;
    TLayer layer;
    layer.LayerName = name;
    layer.Visible = layer.isNew = true;
    layer.SplinesVisible = layer.ArcsVisible = layer.CirclesVisible = layer.LinesVisible = true;
    layer.TextsVisible = layer.DXFPointsVisible = layer.Faces3DVisible = true;
    set.layers.push_back(std::move(layer));
    const int index = static_cast<int>(set.layers.size()) - 1;
    set.layerByName.emplace(key, index);
    return index;
  }

  // Where entities go: the drawing, or the block being defined.
  TLayerSet& Target() { return block_ != nullptr ? block_->content : staging_.drawing; }

  // ---- Blocks ----

  void BlockStart(const TRun& run) {
    auto block = std::make_unique<TBlock>();
    for (const TGroup& g : run.groups) {
      if (g.code == 2) block->name = text_(g.value);
      if (g.code == 10) block->base.x = Real(g);
      if (g.code == 20) block->base.y = Real(g);
      if (g.code == 30) block->base.z = Real(g);
    }
    EndPolyline();
    block_ = blocks_.emplace(LowerCaseUtf8(block->name), std::move(block)).first->second.get();
  }

  void BlockEnd(const TRun&) {
    EndPolyline();
    if (block_ != nullptr) {
      block_->entities = 0;
      for (const TLayer& layer : block_->content.layers)
        block_->entities += layer.Splines.size() + layer.AcLines.size() + layer.Circles.size() + layer.Arcs.size() +
                            layer.TextLabels.size() + layer.DXFPoints.size() + layer.Faces3D.size();
      // Even an empty block counts, so that inserts of inserts cannot go on without end.
      block_->entities += 1;
    }
    block_ = nullptr;
  }

  void Insert(const TRun& run) {
    TInsert insert;
    for (const TGroup& g : run.groups) {
      if (g.code == 2) insert.block = text_(g.value);
      if (g.code == 8) insert.layer = text_(g.value);
      if (g.code == 62) insert.color = Integer(g);
      if (g.code == 10) insert.point.x = Real(g);
      if (g.code == 20) insert.point.y = Real(g);
      if (g.code == 30) insert.point.z = Real(g);
      if (g.code == 41) insert.sx = Real(g);
      if (g.code == 42) insert.sy = Real(g);
      if (g.code == 43) insert.sz = Real(g);
      if (g.code == 50) insert.rotation = Real(g);
    }
    (block_ != nullptr ? block_->inserts : inserts_).push_back(std::move(insert));
  }

  // Every INSERT of the drawing, its blocks' entities placed on the drawing's layers.
  void ExpandInserts() {
    std::vector<const TBlock*> within;
    for (const TInsert& insert : inserts_) Expand(insert, TPlacement{}, "", kColourByLayer, within);
  }

  // One insert inside the blocks listed in within (outermost first), placed by outer; its layer
  // "0" is the enclosing insert's layer, its colour by block the enclosing insert's colour.
  void Expand(const TInsert& insert, const TPlacement& outer, const std::string& outerLayer, int outerColor,
              std::vector<const TBlock*>& within) {
    const std::string layer = insert.layer == kDefaultLayer && !outerLayer.empty() ? outerLayer : insert.layer;
    const int color = insert.color == kColourByBlock ? outerColor : insert.color;
    const auto found = blocks_.find(LowerCaseUtf8(insert.block));
    if (found == blocks_.end()) {
      Warn("Блок «" + insert.block + "» не описан в файле: его вставки пропущены.");
      return;
    }
    const TBlock& block = *found->second;
    if (std::find(within.begin(), within.end(), &block) != within.end()) {
      Warn("Блок «" + block.name + "» вставляет сам себя: такая вставка пропущена.");
      return;
    }
    if (static_cast<int>(within.size()) >= kDeepestBlockNesting) {
      Warn("Блок «" + block.name + "» вложен глубже " + std::to_string(kDeepestBlockNesting) +
           " уровней: такая вставка пропущена.");
      return;
    }
    if (placed_ + block.entities > kMostPlacedEntities) {
      Warn("Вставок блоков так много, что их объекты не поместятся в память: вставки блока «" + block.name +
           "» и следующие пропущены.");
      return;
    }
    placed_ += block.entities;
    const TPlacement placement = outer.After(TPlacement::OfInsert(insert, block.base));
    for (const TLayer& from : block.content.layers) {
      const std::string& name = from.LayerName == kDefaultLayer ? layer : from.LayerName;
      TLayer& to = staging_.drawing.layers[static_cast<std::size_t>(LayerIndexByName(staging_.drawing, name))];
      Place(from, to, placement, color);
    }
    within.push_back(&block);
    for (const TInsert& nested : block.inserts) Expand(nested, placement, layer, color, within);
    within.pop_back();
  }

  void Warn(std::string message) {
    if (std::find(staging_.warnings.begin(), staging_.warnings.end(), message) == staging_.warnings.end())
      staging_.warnings.push_back(std::move(message));
  }

  // The colour of a block's entity once on its layer: its own, the insert's for "by block", the
  // layer's for "by layer".
  static int PlacedColor(int own, int insertColor, const TLayer& to) {
    int color = own == kColourByBlock ? insertColor : own;
    if (color == kColourOfLayer || color == kColourByLayer || color == kColourByBlock) color = to.LayerColor;
    return color;
  }

  // The block's entities of one layer placed onto a layer of the drawing.
  static void Place(const TLayer& from, TLayer& to, const TPlacement& at, int insertColor) {
    const std::optional<double> scale = at.EvenScale();
    const bool mirrored = at.Determinant() < 0;
    for (TSpline s : from.Splines) {
      for (TXYZ& p : s.XY) p = at(p);
      s.Color = PlacedColor(s.Color, insertColor, to);
      to.Splines.push_back(std::move(s));
    }
    for (TAcLine l : from.AcLines) {
      l.p1 = at(l.p1);
      l.p2 = at(l.p2);
      l.Color = PlacedColor(l.Color, insertColor, to);
      to.AcLines.push_back(std::move(l));
    }
    for (TCircle c : from.Circles) {
      c.Color = PlacedColor(c.Color, insertColor, to);
      if (!scale) {
        to.Splines.push_back(Ellipse(c.Centr, c.Radius, 0, 360, at, c.Color, c.Thickness, true));
        continue;
      }
      c.Centr = at(c.Centr);
      c.Radius *= *scale;
      CircleCorners(c);
      to.Circles.push_back(std::move(c));
    }
    for (TArc a : from.Arcs) {
      a.Color = PlacedColor(a.Color, insertColor, to);
      if (!scale) {
        to.Splines.push_back(Ellipse(a.Centr, a.Radius, a.StartAng, a.EndAng, at, a.Color, a.Thickness, false));
        continue;
      }
      const double start = at.Angle(a.StartAng);
      const double end = at.Angle(a.EndAng);
      // A mirror turns the arc's direction: it runs anticlockwise from the placed end.
      a.StartAng = mirrored ? end : start;
      a.EndAng = mirrored ? start : end;
      a.Centr = at(a.Centr);
      a.Radius *= *scale;
      CircleCorners(a);
      ArcEnds(a);
      to.Arcs.push_back(std::move(a));
    }
    const double textScale = std::sqrt(std::abs(at.Determinant()));
    for (TTextLabel t : from.TextLabels) {
      t.p = at(t.p);
      t.Angle = at.Angle(t.Angle);
      t.DefHeight *= textScale;
      if (t.Font) t.Font->Size *= textScale;
      t.Color = PlacedColor(t.Color, insertColor, to);
      to.TextLabels.push_back(std::move(t));
    }
    for (TDXFPoint p : from.DXFPoints) {
      p.p = at(p.p);
      p.Color = PlacedColor(p.Color, insertColor, to);
      to.DXFPoints.push_back(p);
    }
    for (TFace3D f : from.Faces3D) {
      for (TXYZ& v : f.Verts) v = at(v);
      to.Faces3D.push_back(f);
    }
  }

  // A circle or an arc scaled unevenly: the ellipse it becomes, as a polyline.
  static TSpline Ellipse(const TXYZ& centre, double radius, double startDeg, double endDeg, const TPlacement& at,
                         int color, double thickness, bool closed) {
    TSpline s;
    s.Color = color;
    s.Thickness = thickness;
    s.Closed = closed;
    s.XY = ArcPoints(centre, radius, startDeg, endDeg, kEllipseSegments, closed);
    for (TXYZ& p : s.XY) p = at(p);
    return s;
  }

  // ---- Entities ----

  // The entity's layer (group 8; "0" without one).
  TLayer& LayerOf(const TRun& run) {
    std::string name = kDefaultLayer;
    for (const TGroup& g : run.groups) {
      if (g.code == 8) name = text_(g.value);
    }
    TLayerSet& set = Target();
    return set.layers[static_cast<std::size_t>(LayerIndexByName(set, name))];
  }

  // A record that starts with its layer's colour and thickness, then takes its own line type
  // (group 6) and colour (group 62). In a block the layer's colour is the one of the layer the
  // entity lands on when inserted.
  template <typename Record>
  Record& Append(std::vector<Record>& records, const TLayer& layer, const TRun& run) {
    Record& r = records.emplace_back();
    r.Color = block_ != nullptr ? kColourOfLayer : layer.LayerColor;
    r.Thickness = layer.Thickness;
    for (const TGroup& g : run.groups) {
      if (g.code == 6) r.Thickness = LineTypeThickness(g.value);
      if (g.code == 62) r.Color = Integer(g);
    }
    return r;
  }

  // A count of vertices: read as a number, trusted only as far as the vertices are there.
  std::size_t Reserve(const TRun& run, int countCode) {
    int count = 0;
    std::size_t present = 0;
    for (const TGroup& g : run.groups) {
      if (g.code == countCode) count = Integer(g);
      if (g.code == 10) ++present;
    }
    return std::min(present, static_cast<std::size_t>(std::max(count, 0)));
  }

  // Plan vertices: every group 10 starts one, the group 20 after it gives its y. A group
  // thicknessCode with a value other than 0 sets the thickness. With bulges, a group 42 gives the
  // bulge of the segment from the vertex it follows.
  void PlanVertices(const TRun& run, TSpline& s, int countCode, int thicknessCode,
                    std::vector<double>* bulges = nullptr) {
    s.XY.reserve(Reserve(run, countCode));
    for (const TGroup& g : run.groups) {
      if (g.code == 10) s.XY.push_back(MakeXYZ(Real(g), 0, 0));
      if (g.code == 20 && !s.XY.empty()) s.XY.back().y = Real(g);
      if (g.code == thicknessCode && Real(g) != 0) s.Thickness = Real(g);
      if (bulges != nullptr && g.code == 42 && !s.XY.empty()) {
        bulges->resize(s.XY.size());
        bulges->back() = Real(g);
      }
    }
  }

  void Spline(const TRun& run) {
    TLayer& layer = LayerOf(run);
    PlanVertices(run, Append(layer.Splines, layer, run), 73, 39);
  }

  void Leader(const TRun& run) {
    TLayer& layer = LayerOf(run);
    PlanVertices(run, Append(layer.Splines, layer, run), 76, 39);
  }

  void LwPolyline(const TRun& run) {
    TLayer& layer = LayerOf(run);
    TSpline& s = Append(layer.Splines, layer, run);
    for (const TGroup& g : run.groups) {
      if (g.code == 70) s.Closed = (Integer(g) & kClosedFlag) != 0;
    }
    std::vector<double> bulges;
    PlanVertices(run, s, 90, 43, &bulges);
    if (!bulges.empty()) s.XY = WithBulges(s.XY, bulges, s.Closed);
  }

  void Polyline(const TRun& run) {
    TLayer& layer = LayerOf(run);
    TSpline& s = Append(layer.Splines, layer, run);
    int flags = 0;
    for (const TGroup& g : run.groups) {
      if (g.code == 70) flags = Integer(g);
      if (g.code == 39) s.Thickness = Real(g);
    }
    s.Closed = (flags & kClosedFlag) != 0;
    polyline_ = TOpenPolyline{static_cast<std::size_t>(&layer - Target().layers.data()),
                              layer.Splines.size() - 1,
                              (flags & kPolylineNotPlan) == 0,
                              {}};
  }

  void Vertex(const TRun& run) {
    TXYZ p{};
    double bulge = 0;
    for (const TGroup& g : run.groups) {
      if (g.code == 10) p.x = Real(g);
      if (g.code == 20) p.y = Real(g);
      if (g.code == 30) p.z = Real(g);
      if (g.code == 42) bulge = Real(g);
    }
    OpenSpline().XY.push_back(p);
    if (polyline_->plan) polyline_->bulges.push_back(bulge);
  }

  TSpline& OpenSpline() { return Target().layers[polyline_->layer].Splines[polyline_->spline]; }

  // The POLYLINE read to its end: a plan one gets the arcs of its bulged segments.
  void EndPolyline() {
    if (!polyline_) return;
    const auto bent = [](double bulge) { return bulge != 0; };
    if (std::any_of(polyline_->bulges.begin(), polyline_->bulges.end(), bent)) {
      TSpline& s = OpenSpline();
      s.XY = WithBulges(s.XY, polyline_->bulges, s.Closed);
    }
    polyline_.reset();
  }

  // The thickness of group 39 when it is not 0.
  void Thickness(const TGroup& g, double& thickness) const {
    if (g.code == 39 && Real(g) != 0) thickness = Real(g);
  }

  void Line(const TRun& run) {
    TLayer& layer = LayerOf(run);
    TAcLine& l = Append(layer.AcLines, layer, run);
    for (const TGroup& g : run.groups) {
      Thickness(g, l.Thickness);
      if (g.code == 10) l.p1.x = Real(g);
      if (g.code == 20) l.p1.y = Real(g);
      if (g.code == 11) l.p2.x = Real(g);
      if (g.code == 21) l.p2.y = Real(g);
    }
  }

  // Centre and radius of a circle or an arc, with the corners of the circle's box.
  template <typename Record>
  void Round(const TRun& run, Record& r) {
    for (const TGroup& g : run.groups) {
      Thickness(g, r.Thickness);
      if (g.code == 10) r.Centr.x = Real(g);
      if (g.code == 20) r.Centr.y = Real(g);
      if (g.code == 40) r.Radius = Real(g);
    }
    CircleCorners(r);
  }

  void Circle(const TRun& run) {
    TLayer& layer = LayerOf(run);
    Round(run, Append(layer.Circles, layer, run));
  }

  void Arc(const TRun& run) {
    TLayer& layer = LayerOf(run);
    TArc& a = Append(layer.Arcs, layer, run);
    Round(run, a);
    for (const TGroup& g : run.groups) {
      if (g.code == 50) a.StartAng = Real(g);
      if (g.code == 51) a.EndAng = Real(g);
    }
    ArcEnds(a);
  }

  // The groups a TEXT and an MTEXT share; the value, when the entity has one, as given. A text
  // with a value asks for a font.
  TTextLabel& AppendText(const TRun& run, const std::optional<std::string>& source) {
    TTextLabel& t = LayerOf(run).TextLabels.emplace_back();
    for (const TGroup& g : run.groups) {
      if (g.code == 10) t.p.x = Real(g);
      if (g.code == 20) t.p.y = Real(g);
      if (g.code == 40) t.DefHeight = Real(g);
    }
    if (source) {
      t.Source = *source;
      t.Text = TDXFObject::DecodeText(*source);
      t.Font = TDXFTextFont{FontNameOf(*source), t.DefHeight};
    }
    return t;
  }

  void Text(const TRun& run) {
    std::optional<std::string> source;
    for (const TGroup& g : run.groups) {
      if (g.code == 1) source = text_(g.value);
    }
    TTextLabel& t = AppendText(run, source);
    for (const TGroup& g : run.groups) {
      if (g.code == 72) t.Direction = Integer(g);
      if (g.code == 50) t.Angle = Real(g);
    }
  }

  // A multi-line text: its chunks (group 3) in order, then group 1; the angle in radians, or
  // the direction vector 11/21 when there is one.
  void MText(const TRun& run) {
    std::string chunks;
    std::optional<std::string_view> last;
    for (const TGroup& g : run.groups) {
      if (g.code == 3) chunks += g.value;
      if (g.code == 1) last = g.value;
    }
    // The chunks are joined before decoding: a chunk may end inside a character or an escape.
    TTextLabel& t = AppendText(run, last ? std::optional(text_(chunks.append(*last))) : std::nullopt);
    bool hasDirection = false;
    TXYZ direction{};
    for (const TGroup& g : run.groups) {
      if (g.code == 50) t.Angle = Real(g) * kRadianToDegree;
      if (g.code == 11) direction.x = Real(g), hasDirection = true;
      if (g.code == 21) direction.y = Real(g), hasDirection = true;
    }
    if (hasDirection && (direction.x != 0 || direction.y != 0)) t.Angle = DirectionAngle2D(direction, TXYZ{});
  }

  void Point(const TRun& run) {
    TDXFPoint& p = LayerOf(run).DXFPoints.emplace_back();
    for (const TGroup& g : run.groups) {
      Thickness(g, p.Thickness);
      if (g.code == 10) p.p.x = Real(g);
      if (g.code == 20) p.p.y = Real(g);
      if (g.code == 30) p.p.z = Real(g);
      if (g.code == 62) p.Color = Integer(g);
    }
  }

  // A 3D face: its first three corners, read tolerantly (a decimal comma is a point).
  void Face(const TRun& run) {
    TFace3D& f = LayerOf(run).Faces3D.emplace_back();
    for (const TGroup& g : run.groups) {
      const int corner = g.code % 10;
      const int axis = g.code / 10 - 1;
      if (g.code >= 10 && g.code <= 32 && corner <= 2) {
        double& c = axis == 0 ? f.Verts[corner].x : axis == 1 ? f.Verts[corner].y : f.Verts[corner].z;
        c = SafeStrToFloat(g.value);
      }
    }
  }

  std::string_view bytes_;
  TTextDecoding text_;
  TStaging staging_;
  // The block definitions by name (lower case), the one being read, and the drawing's inserts.
  std::unordered_map<std::string, std::unique_ptr<TBlock>> blocks_;
  TBlock* block_ = nullptr;
  std::vector<TInsert> inserts_;
  std::size_t placed_ = 0;
  // The POLYLINE whose VERTEX entities are being read, or none.
  struct TOpenPolyline {
    std::size_t layer;
    std::size_t spline;
    // A plan polyline, whose segments may be bulged, and the bulges of its vertices so far.
    bool plan;
    std::vector<double> bulges;
  };
  std::optional<TOpenPolyline> polyline_;
};

void UpdateCounts(TLayer& layer) {
  layer.SplinesCount = static_cast<int>(layer.Splines.size());
  layer.LinesCount = static_cast<int>(layer.AcLines.size());
  layer.ArcsCount = static_cast<int>(layer.Arcs.size());
  layer.TextCount = static_cast<int>(layer.TextLabels.size());
  layer.CirclesCount = static_cast<int>(layer.Circles.size());
  layer.PointsCount = static_cast<int>(layer.DXFPoints.size());
  layer.Faces3DCount = static_cast<int>(layer.Faces3D.size());
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in.is_open()) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

bool TDXFObject::ReadFileUCase(const std::string& FileName, std::string* notice) {
  std::string bytes;
  if (!ReadWholeFile(FileName, bytes)) {
    if (notice != nullptr) *notice = kDXFCannotOpen;
    return false;
  }
  std::string_view content = bytes;
  if (content.starts_with(kBinaryMark)) throw EDXFReadError(kDXFBinaryNotSupported);
  if (content.starts_with(kUtf8Mark)) content.remove_prefix(kUtf8Mark.size());
  const TTextDecoding decoding = TTextDecoding::Of(content);
  TStaging staging = TDXFReader(content, decoding).Run();

  Topo.FileName = FileName;
  LineTypes = std::move(staging.lineTypes);
  Layers = std::move(staging.drawing.layers);
  for (TLayer& layer : Layers) UpdateCounts(layer);
  if (staging.hasExtMin) {
    DefXmin = Xmin = staging.xmin;
    DefYmin = Ymin = staging.ymin;
    BoundBox[0] = MakeXYZ(Xmin, Ymin, 0);
  }
  if (staging.hasExtMax) {
    DefXmax = Xmax = staging.xmax;
    DefYmax = Ymax = staging.ymax;
    BoundBox[1] = MakeXYZ(Xmax, Ymax, 0);
  }
  DXFCodePage = decoding.IsUtf8() ? kDXFTextsFromUtf8 : kDXFTextsAsRead;
  TextEncoding = decoding.Encoding();
  TopoExists = true;
  Topo.NeedSave = true;
  if (!staging.warnings.empty() && notice != nullptr) {
    *notice = "В файле " + FileName + " не всё удалось разместить:";
    for (const std::string& warning : staging.warnings) *notice += "\n" + warning;
  }
  return true;
}
