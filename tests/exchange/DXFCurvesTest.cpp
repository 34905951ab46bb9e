// Circles, arcs and bulged polylines of drawings ezdxf writes in releases 12, 2000 and 2018, read
// by the program and compared with ezdxf's own reading of the same file (its blocks expanded by
// ezdxf): every circle and arc where ezdxf places it, and every bulged segment read as points on
// the arc ezdxf makes of its bulge, a segment per degree, instead of the chord.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "DXFTestSupport.h"
#include "core/VectorMath.h"
#include "exchange/DXFObject.h"
#include "support/EzdxfReader.h"
#include "support/TestPaths.h"

namespace {

using testsupport::EzdxfDocument;
using testsupport::EzdxfEntity;

constexpr double kTolerance = 1e-9;

// The anticlockwise sweep from a to b in degrees, within one turn (0 for equal angles).
double Sweep(double a, double b) {
  double sweep = std::fmod(b - a, 360.0);
  if (sweep < 0) sweep += 360;
  return sweep;
}

bool SameAngle(double a, double b) {
  const double d = Sweep(a, b);
  return d < kTolerance || 360 - d < kTolerance;
}

double AngleOf(const TXYZ& p, double cx, double cy) {
  return std::atan2(p.y - cy, p.x - cx) * 180 / std::numbers::pi;
}

const TLayer& LayerOf(const TDXFObject& drawing, const std::string& name) {
  const TLayer* layer = dxftest::LayerNamed(drawing, name);
  if (layer == nullptr) throw std::runtime_error("no layer " + name);
  return *layer;
}

// The points strictly between two vertices of a polyline read by the program lie on ezdxf's arc
// of the segment's bulge, in order along it, a segment per degree at most; a straight segment
// has none.
void ExpectSegment(const std::vector<TXYZ>& between, const std::optional<std::array<double, 5>>& arc) {
  if (!arc) {
    EXPECT_TRUE(between.empty()) << "a straight segment stays straight";
    return;
  }
  const auto [cx, cy, radius, start, end] = *arc;
  // ezdxf's arc runs anticlockwise from start to end; the segment runs one way or the other.
  const double sweep = Sweep(start, end);
  ASSERT_EQ(between.size() + 1, static_cast<std::size_t>(std::ceil(sweep - 1e-9))) << "a segment per degree";
  for (const TXYZ& p : between) {
    EXPECT_NEAR(std::hypot(p.x - cx, p.y - cy), radius, kTolerance);
    EXPECT_LT(Sweep(start, AngleOf(p, cx, cy)), sweep + kTolerance) << "on the arc, not beside it";
  }
}

// A polyline of ezdxf's against the one the program read: the same vertices, closed alike, and
// each bulged segment on its arc.
void ExpectPolyline(const EzdxfEntity& read, const TSpline& own) {
  EXPECT_EQ(own.Closed, read.closed);
  std::size_t at = 0;
  for (std::size_t k = 0; k < read.points.size(); ++k) {
    SCOPED_TRACE("vertex " + std::to_string(k));
    std::vector<TXYZ> between;
    // The program's points up to this vertex.
    while (at < own.XY.size() &&
           std::hypot(own.XY[at].x - read.points[k][0], own.XY[at].y - read.points[k][1]) > 1e-6)
      between.push_back(own.XY[at++]);
    ASSERT_LT(at, own.XY.size()) << "the vertex is read";
    if (k > 0) ExpectSegment(between, read.arcs.at(k - 1));
    ++at;
  }
  std::vector<TXYZ> closing(own.XY.begin() + static_cast<std::ptrdiff_t>(at), own.XY.end());
  if (read.closed) {
    ExpectSegment(closing, read.arcs.back());
  } else {
    EXPECT_TRUE(closing.empty());
  }
}

class DXFCurvesOfEzdxf : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    const std::filesystem::path file = dir / "curves.dxf";
    testsupport::WriteDxfWithEzdxf("curves", GetParam(), file);
    ASSERT_TRUE(drawing.ReadFileUCase(file.string()));
    expected = testsupport::ReadExpandedDxfWithEzdxf(file);
  }
  std::vector<const EzdxfEntity*> Read(const std::string& layer, const std::string& kind) const {
    std::vector<const EzdxfEntity*> out;
    for (const EzdxfEntity& e : expected.entities)
      if (e.layer == layer && (e.kind == kind || (kind == "POLYLINE" && e.kind == "LWPOLYLINE")))
        out.push_back(&e);
    return out;
  }

  testsupport::TempDir dir;
  dxftest::TUserScope user;
  TDXFObject drawing;
  EzdxfDocument expected;
};

TEST_P(DXFCurvesOfEzdxf, CirclesAndArcsStandWhereEzdxfPlacesThem) {
  EXPECT_TRUE(user.ui->Messages().empty()) << testing::PrintToString(user.ui->Messages());
  for (const char* name : {"Окружности", "Колодцы"}) {
    SCOPED_TRACE(name);
    const TLayer& layer = LayerOf(drawing, name);
    const auto circles = Read(name, "CIRCLE");
    ASSERT_EQ(layer.Circles.size(), circles.size());
    for (std::size_t k = 0; k < circles.size(); ++k) {
      const EzdxfEntity& c = *circles[k];
      EXPECT_NEAR(layer.Circles[k].Centr.x, c.points[0][0], kTolerance) << k;
      EXPECT_NEAR(layer.Circles[k].Centr.y, c.points[0][1], kTolerance) << k;
      EXPECT_NEAR(layer.Circles[k].Radius, c.radius, kTolerance) << k;
    }
    const auto arcs = Read(name, "ARC");
    ASSERT_EQ(layer.Arcs.size(), arcs.size());
    for (std::size_t k = 0; k < arcs.size(); ++k) {
      const EzdxfEntity& a = *arcs[k];
      const TArc& own = layer.Arcs[k];
      EXPECT_NEAR(own.Centr.x, a.points[0][0], kTolerance) << k;
      EXPECT_NEAR(own.Centr.y, a.points[0][1], kTolerance) << k;
      EXPECT_NEAR(own.Radius, a.radius, kTolerance) << k;
      EXPECT_TRUE(SameAngle(own.StartAng, a.start)) << k << ": " << own.StartAng << " against " << a.start;
      EXPECT_TRUE(SameAngle(own.EndAng, a.end)) << k << ": " << own.EndAng << " against " << a.end;
    }
  }
}

TEST_P(DXFCurvesOfEzdxf, BulgedSegmentsAreReadAsTheirArcs) {
  std::size_t bulged = 0;
  for (const char* name : {"Контуры", "Колодцы"}) {
    SCOPED_TRACE(name);
    const TLayer& layer = LayerOf(drawing, name);
    const auto polylines = Read(name, "POLYLINE");
    ASSERT_EQ(layer.Splines.size(), polylines.size());
    for (std::size_t k = 0; k < polylines.size(); ++k) {
      SCOPED_TRACE("polyline " + std::to_string(k));
      ExpectPolyline(*polylines[k], layer.Splines[k]);
      for (const auto& arc : polylines[k]->arcs) bulged += arc.has_value() ? 1 : 0;
    }
  }
  EXPECT_EQ(bulged, 4U + 6U * 2U)
      << "every bulged segment of the drawing and of its placed blocks is compared";
  // The building ending in a half circle reaches 10 m past its straight sides, as drawn.
  const TSpline& building = LayerOf(drawing, "Контуры").Splines.at(0);
  double farthest = 0;
  for (const TXYZ& p : building.XY) farthest = std::max(farthest, p.x);
  EXPECT_NEAR(farthest, 70, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Releases, DXFCurvesOfEzdxf, ::testing::Values("R12", "R2000", "R2018"));

// The arc points of a bulge, with no file between: a half circle either way, a quarter circle,
// the closing segment of a closed polyline, z running along, and the segments left straight.
TEST(DXFBulges, ASegmentBendsByItsBulgeAndStaysStraightWithout) {
  struct Case {
    const char* what;
    TAXYZ vertices;
    std::vector<double> bulges;
    bool closed;
    std::size_t points;
    TXYZ through;  // a point the arc passes
  };
  const double r2 = std::sqrt(2.0);
  const std::vector<Case> cases = {
      {"a half circle to the right, anticlockwise",
       {MakeXYZ(0, 0, 0), MakeXYZ(0, 10, 0)},
       {1},
       false,
       181,
       MakeXYZ(5, 5, 0)},
      {"a half circle to the left, clockwise",
       {MakeXYZ(0, 0, 0), MakeXYZ(0, 10, 0)},
       {-1},
       false,
       181,
       MakeXYZ(-5, 5, 0)},
      {"a quarter circle",
       {MakeXYZ(10, 0, 0), MakeXYZ(0, 10, 0)},
       {std::tan(std::numbers::pi / 8)},
       false,
       91,
       MakeXYZ(10 / r2, 10 / r2, 0)},
      // From (10, 10) back to (0, 0): a half circle about (5, 5) to the right of the way.
      {"the closing segment",
       {MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0)},
       {0, 0, 1},
       true,
       182,
       MakeXYZ(0, 10, 0)},
      {"z runs along", {MakeXYZ(0, 0, 2), MakeXYZ(0, 10, 4)}, {1}, false, 181, MakeXYZ(5, 5, 3)},
      {"no bulges", {MakeXYZ(0, 0, 0), MakeXYZ(0, 10, 0)}, {}, false, 2, MakeXYZ(0, 10, 0)},
      {"a bulge of 0", {MakeXYZ(0, 0, 0), MakeXYZ(0, 10, 0)}, {0, 5}, false, 2, MakeXYZ(0, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TAXYZ points = WithBulges(c.vertices, c.bulges, c.closed);
    ASSERT_EQ(points.size(), c.points);
    EXPECT_EQ(points.front(), c.vertices.front());
    double nearest = 1e9;
    for (const TXYZ& p : points) nearest = std::min(nearest, Distance3D(p, c.through));
    EXPECT_LT(nearest, 1e-9);
  }
}

}  // namespace
