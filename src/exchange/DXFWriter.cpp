// Writing a drawing as an ASCII DXF file of release 12 (AC1009), the plain form every CAD reader
// takes: no handles and no subclass markers. The header names the version, the drawing's extents
// and its code page; the line type and layer tables follow, then the polylines, points (as
// circles), texts and lines of every layer. An outline that stands as a block is a plan polyline
// with its elevation and thickness; other polylines are 3D polylines. Texts are written in
// Windows-1251, a character it lacks as "\U+XXXX"; lines end with CR LF. The file is written
// beside the target and renamed over it only when complete, so a failed write leaves an existing
// file as it was.

#include <charconv>
#include <cmath>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "exchange/DXFCodePages.h"
#include "exchange/DXFObject.h"
#include "platform/AtomicFile.h"

namespace {

constexpr const char* kWrittenEncoding = "CP1251";
constexpr const char* kWrittenCodePage = "ANSI_1251";
constexpr const char* kWrittenVersion = "AC1009";
// Reals keep 15 significant digits; values from 0.0001 up to 10^15 are written without exponent.
constexpr int kSignificantDigits = 15;
constexpr int kLowestFixedExponent = -4;
constexpr int kHighestFixedExponent = 14;
// Group 70 of a polyline: bit 8 a 3D polyline, bit 1 closed. Group 70 of a vertex: 32 a vertex
// of a 3D polyline, 0 of a plan one.
constexpr int kPolylineClosed = 1;
constexpr int kPolyline3D = 8;
constexpr const char* k3DPolylineVertex = "32";
constexpr const char* kPlanPolylineVertex = "0";
// The colour a layer of the table gets when it has none of its own.
constexpr const char* kLayerTableColor = "3";

// A real as the drawing's files write it: 15 significant digits, no trailing zeros, "." for the
// decimal point, an exponent ("1E-5", "1.5E20") below 0.0001 and from 10^15 on.
std::string DXFReal(double value) {
  if (!std::isfinite(value)) throw std::domain_error("В чертеже есть значение, которое не является числом.");
  if (value == 0) return "0";
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
  const std::size_t e = text.find('e');
  const bool negative = text.front() == '-';
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  const std::string_view exponentText = text.substr(e + 1);
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0), exponentText.data() + exponentText.size(),
                  exponent);
  std::string out = negative ? "-" : "";
  if (exponent < kLowestFixedExponent || exponent > kHighestFixedExponent) {
    out += digits.front();
    if (digits.size() > 1) {
      out += '.';
      out.append(digits, 1);
    }
    return out + "E" + std::to_string(exponent);
  }
  if (exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(exponent) + 1;
  if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
  return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

// The pairs of a file: the code right-aligned in three characters, then the value.
class TPairWriter {
 public:
  TPairWriter() : page_(dxf::TSingleByteCodePage::Find(kWrittenEncoding)) {
    if (page_ == nullptr) throw std::runtime_error("Кодовая страница Windows-1251 недоступна.");
  }

  void Pair(int code, std::string_view value) {
    const std::string digits = std::to_string(code);
    if (digits.size() < 3) out_.append(3 - digits.size(), ' ');
    out_ += digits;
    out_ += "\r\n";
    out_ += value;
    out_ += "\r\n";
  }
  void Real(int code, double value) { Pair(code, DXFReal(value)); }
  void Integer(int code, int value) { Pair(code, std::to_string(value)); }
  void Point(const TXYZ& p) {
    Real(10, p.x);
    Real(20, p.y);
    Real(30, p.z);
  }
  // A name or text in the file's code page, on one line: a line break as "\P", other control
  // characters as blanks.
  void Text(int code, std::string_view text) {
    std::string oneLine;
    for (const char c : text) {
      if (c == '\n') {
        oneLine += "\\P";
      } else if (c != '\r') {
        oneLine += static_cast<unsigned char>(c) < ' ' ? ' ' : c;
      }
    }
    std::string bytes;
    page_->EncodeEscaped(oneLine, bytes);
    Pair(code, bytes);
  }

  std::string Take() { return std::move(out_); }

 private:
  const dxf::TSingleByteCodePage* page_;
  std::string out_;
};

void WriteHeader(TPairWriter& w, const std::array<TXYZ, 2>& box) {
  w.Pair(0, "SECTION");
  w.Pair(2, "HEADER");
  w.Pair(9, "$ACADVER");
  w.Pair(1, kWrittenVersion);
  w.Pair(9, "$EXTMIN");
  w.Point(box[0]);
  w.Pair(9, "$EXTMAX");
  w.Point(box[1]);
  w.Pair(9, "$DWGCODEPAGE");
  w.Pair(3, kWrittenCodePage);
  w.Pair(0, "ENDSEC");
}

void WriteTables(TPairWriter& w, const std::vector<TLayer>& layers) {
  w.Pair(0, "SECTION");
  w.Pair(2, "TABLES");
  w.Pair(0, "TABLE");
  w.Pair(2, "LTYPE");
  w.Pair(70, "1");
  w.Pair(0, "LTYPE");
  w.Pair(2, "CONTINUOUS");
  w.Pair(70, "64");
  w.Pair(3, "Solid line");
  w.Pair(72, "65");
  w.Pair(73, "0");
  w.Pair(40, "0.000000");
  w.Pair(0, "ENDTAB");
  w.Pair(0, "TABLE");
  w.Pair(2, "LAYER");
  w.Integer(70, static_cast<int>(layers.size()));
  for (const TLayer& layer : layers) {
    w.Pair(0, "LAYER");
    w.Text(2, layer.LayerName);
    w.Pair(70, "64");
    if (layer.TableColor > 0) {
      w.Integer(62, layer.TableColor);
    } else {
      w.Pair(62, kLayerTableColor);
    }
    w.Pair(6, "CONTINUOUS");
  }
  w.Pair(0, "ENDTAB");
  w.Pair(0, "ENDSEC");
}

// The common start of an entity: its kind, layer and colour.
void EntityStart(TPairWriter& w, std::string_view kind, const TLayer& layer, int color) {
  w.Pair(0, kind);
  w.Text(8, layer.LayerName);
  w.Integer(62, color);
}

// A polyline in space, or a plan outline at its elevation extruded by its height. The point of
// the POLYLINE entity itself carries the elevation (its x and y are always 0).
void WritePolyline(TPairWriter& w, const TLayer& layer, const TSpline& s) {
  const bool standing = s.Height != 0;
  EntityStart(w, "POLYLINE", layer, s.Color);
  w.Pair(66, "1");
  w.Point(MakeXYZ(0, 0, standing ? s.Elevation : 0));
  if (standing) w.Real(39, s.Height);
  w.Integer(70, (standing ? 0 : kPolyline3D) | (s.Closed ? kPolylineClosed : 0));
  for (const TXYZ& p : s.XY) {
    w.Pair(0, "VERTEX");
    w.Text(8, layer.LayerName);
    w.Point(standing ? MakeXYZ(p.x, p.y, s.Elevation) : p);
    w.Pair(70, standing ? kPlanPolylineVertex : k3DPolylineVertex);
  }
  w.Pair(0, "SEQEND");
  w.Text(8, layer.LayerName);
}

void WritePoint(TPairWriter& w, const TLayer& layer, const TDXFPoint& p) {
  EntityStart(w, "CIRCLE", layer, p.Color);
  w.Point(p.p);
  w.Real(40, p.Thickness);
}

void WriteText(TPairWriter& w, const TLayer& layer, const TTextLabel& t) {
  EntityStart(w, "TEXT", layer, t.Color);
  // A label stands at the height of what it names.
  w.Point(t.p);
  w.Real(40, t.DefHeight);
  w.Text(1, t.Text);
  w.Real(50, t.Angle);
  w.Integer(72, t.Direction);
  // A justified text is placed by its alignment point.
  if (t.Direction != 0) {
    w.Real(11, t.p.x);
    w.Real(21, t.p.y);
    w.Real(31, t.p.z);
  }
}

void WriteLine(TPairWriter& w, const TLayer& layer, const TAcLine& l) {
  EntityStart(w, "LINE", layer, l.Color);
  w.Real(39, l.Thickness);
  // The plan ends at the heights of the line's points.
  w.Real(10, l.X1);
  w.Real(20, l.Y1);
  w.Real(30, l.p1.z);
  w.Real(11, l.X2);
  w.Real(21, l.Y2);
  w.Real(31, l.p2.z);
}

void WriteEntities(TPairWriter& w, const std::vector<TLayer>& layers) {
  w.Pair(0, "SECTION");
  w.Pair(2, "ENTITIES");
  for (const TLayer& layer : layers) {
    for (const TSpline& s : layer.Splines) WritePolyline(w, layer, s);
  }
  for (const TLayer& layer : layers) {
    for (const TDXFPoint& p : layer.DXFPoints) WritePoint(w, layer, p);
  }
  for (const TLayer& layer : layers) {
    for (const TTextLabel& t : layer.TextLabels) WriteText(w, layer, t);
  }
  for (const TLayer& layer : layers) {
    for (const TAcLine& l : layer.AcLines) WriteLine(w, layer, l);
  }
  w.Pair(0, "ENDSEC");
}

std::string WriteFailure(const std::string& path, const std::string& reason) {
  return "Не удалось записать файл " + path + "!\n" + reason;
}

}  // namespace

std::string TDXFObject::DXFText() const {
  TPairWriter w;
  WriteHeader(w, BoundBox);
  WriteTables(w, Layers);
  WriteEntities(w, Layers);
  w.Pair(0, "EOF");
  return w.Take();
}

bool TDXFObject::WriteDXF(const std::string& dxfFileName, std::string* failure) const {
  std::string bytes;
  try {
    bytes = DXFText();
  } catch (const std::exception& e) {
    if (failure != nullptr) *failure = WriteFailure(dxfFileName, e.what());
    return false;
  }
  std::string error;
  if (!platform::WriteFileAtomically(dxfFileName, bytes, &error)) {
    if (failure != nullptr) *failure = WriteFailure(dxfFileName, error);
    return false;
  }
  return true;
}
