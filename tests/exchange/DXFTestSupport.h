#pragma once
// Helpers of the drawing tests: DXF texts made from group pairs, files written into a test's
// own folder, and drawings read from such texts.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "exchange/DXFObject.h"
#include "platform/ScriptedUserInteraction.h"
#include "platform/UserInteraction.h"
#include "support/TestPaths.h"

namespace dxftest {

using TPairs = std::vector<std::pair<int, std::string>>;

// A scripted user for the length of a test: what is shown and asked is recorded there.
struct TUserScope {
  TUserScope() {
    auto service = std::make_unique<platform::ScriptedUserInteraction>();
    ui = service.get();
    scope = std::make_unique<platform::ScopedUserInteraction>(std::move(service));
  }
  platform::ScriptedUserInteraction* ui = nullptr;
  std::unique_ptr<platform::ScopedUserInteraction> scope;
};

// A row of a colour table.
inline TDXFColors Rgb(int r, int g, int b) {
  TDXFColors c;
  c.R = static_cast<std::uint8_t>(r);
  c.G = static_cast<std::uint8_t>(g);
  c.B = static_cast<std::uint8_t>(b);
  c.RGBColor = r + 256 * g + 65536 * b;
  return c;
}

// The pairs as the lines of a DXF file, each line ended by eol.
inline std::string DxfOf(const TPairs& pairs, const std::string& eol = "\n") {
  std::string out;
  for (const auto& [code, value] : pairs) out += std::to_string(code) + eol + value + eol;
  return out;
}

// An ENTITIES section with the pairs, then the end of the file.
inline std::string EntitiesDxf(const TPairs& entities) {
  TPairs pairs = {{0, "SECTION"}, {2, "ENTITIES"}};
  pairs.insert(pairs.end(), entities.begin(), entities.end());
  pairs.insert(pairs.end(), {{0, "ENDSEC"}, {0, "EOF"}});
  return DxfOf(pairs);
}

inline std::filesystem::path Fixture(const std::string& name) {
  return testsupport::SourceDir() / "tests" / "exchange" / "fixtures" / name;
}

// The bytes read into a fresh drawing through a file of the test's own folder; notice, if given,
// gets the reader's notice. Reader errors pass through.
inline TDXFObject ReadDxf(const std::string& bytes, std::string* notice = nullptr) {
  const testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "drawing.dxf", bytes);
  TDXFObject drawing;
  drawing.ReadFileUCase((dir / "drawing.dxf").string(), notice);
  return drawing;
}

// The layer of that exact name, or null.
inline const TLayer* LayerNamed(const TDXFObject& drawing, const std::string& name) {
  for (const TLayer& layer : drawing.Layers)
    if (layer.LayerName == name) return &layer;
  return nullptr;
}

// Every layer with every record it holds, one line each, for comparing drawings.
inline std::string Summary(const TDXFObject& drawing) {
  std::ostringstream out;
  out.precision(15);
  const auto xyz = [&out](const TXYZ& p) { out << " (" << p.x << ' ' << p.y << ' ' << p.z << ')'; };
  for (const TLayer& layer : drawing.Layers) {
    out << "layer " << layer.LayerName << " colour " << layer.LayerColor << " thickness " << layer.Thickness << '\n';
    for (const TSpline& s : layer.Splines) {
      out << " polyline " << s.Closed << ' ' << s.Color << ' ' << s.Thickness;
      for (const TXYZ& p : s.XY) xyz(p);
      out << '\n';
    }
    for (const TAcLine& l : layer.AcLines) {
      out << " line " << l.Color << ' ' << l.Thickness << ' ' << l.X1 << ' ' << l.Y1 << ' ' << l.X2 << ' ' << l.Y2;
      xyz(l.p1);
      xyz(l.p2);
      out << '\n';
    }
    for (const TCircle& c : layer.Circles) {
      out << " circle " << c.Color << ' ' << c.Thickness << ' ' << c.Radius;
      xyz(c.Centr);
      out << '\n';
    }
    for (const TArc& a : layer.Arcs) {
      out << " arc " << a.Color << ' ' << a.Radius << ' ' << a.StartAng << ' ' << a.EndAng;
      xyz(a.Centr);
      out << '\n';
    }
    for (const TTextLabel& t : layer.TextLabels) {
      out << " text " << t.Color << ' ' << t.DefHeight << ' ' << t.Angle << ' ' << t.Direction << " [" << t.Text << ']';
      xyz(t.p);
      out << '\n';
    }
    for (const TDXFPoint& p : layer.DXFPoints) {
      out << " point " << p.Color << ' ' << p.Thickness;
      xyz(p.p);
      out << '\n';
    }
    for (const TFace3D& f : layer.Faces3D) {
      out << " face";
      for (const TXYZ& p : f.Verts) xyz(p);
      out << '\n';
    }
  }
  return out.str();
}

}  // namespace dxftest
