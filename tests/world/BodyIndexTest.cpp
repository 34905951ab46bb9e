// The world's index over its bodies' boxes: the questions asked along a segment over every body
// give, with the index, exactly the answers of the whole list's scan (the same bodies and faces,
// the same points bit for bit, the same order), and the index goes whenever a box or the list of
// bodies changes.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "world/Architect.h"
#include "world/BodyIndex.h"
#include "world/TracingFixtures.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"

namespace {

// Coordinates on a 2 m grid, so that many segments run in the plane of a box's side or through
// its edges and corners, where the box test decides by equality.
double GridValue(std::mt19937& random, int cells) {
  return 2.0 * std::uniform_int_distribution<int>(0, cells)(random);
}

double AnyValue(std::mt19937& random, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(random);
}

// A relief under a scatter of boxes of every kind on the grid: buildings, screens, roads (with
// their top faces active), forest strips, and hidden bodies.
void AddScatter(TWorld& world, std::mt19937& random, int bodies) {
  tracetest::AddReliefBlock(world, -10, -10, 110, 110, 12, 12, -20,
                            [](double x, double y) { return 0.02 * x - 0.01 * y + 0.5 * std::sin(x / 9); });
  const std::uint8_t kinds[] = {kBodyBuilding, kBodyBuilding, kBodyBuilding, kBodyScreen, kBodyRoad, kBodyForest};
  for (int k = 0; k < bodies; ++k) {
    const double x = GridValue(random, 45);
    const double y = GridValue(random, 45);
    const double z = GridValue(random, 2);
    const TXYZ min = MakeXYZ(x, y, z);
    const TXYZ max = MakeXYZ(x + GridValue(random, 4) + 2, y + GridValue(random, 4) + 2, z + GridValue(random, 6) + 2);
    const std::uint8_t kind = kinds[std::uniform_int_distribution<int>(0, 5)(random)];
    TBody* body = tracetest::AddBox(world, kind, min, max);
    if (kind == kBodyRoad) {
      for (const auto& face : body->Faces) {
        if (face->tip == kFaceTop) body->ActiveFaces.push_back(face.get());
      }
    }
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) body->Visible = false;
  }
}

TXYZ SegmentEnd(std::mt19937& random) {
  // Half the ends on the grid (in the planes of the boxes' sides), the rest anywhere.
  if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
    return MakeXYZ(GridValue(random, 50) - 2, GridValue(random, 50) - 2, GridValue(random, 8) - 2);
  }
  return MakeXYZ(AnyValue(random, -5, 105), AnyValue(random, -5, 105), AnyValue(random, -3, 16));
}

std::string Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return std::to_string(bits);
}

std::string Bits(const TXYZ& p) {
  return Bits(p.x) + "," + Bits(p.y) + "," + Bits(p.z);
}

// Every answer of every query over the world for the segment, written down bit for bit.
std::string Answers(const TWorld& world, const TXYZ& a, const TXYZ& b, const std::vector<TBody*>& filterList,
                    const TAXYZ& filterPoints) {
  std::ostringstream out;
  TXYZ sec = MakeXYZ(-7, -7, -7);
  TBody* body = nullptr;
  TFace* face = nullptr;
  bool isFront = false;
  out << "front " << world.CheckBodyOnLine(a, b, sec, body, face) << ' ' << Bits(sec) << ' ' << body << ' '
      << face << '\n';
  sec = MakeXYZ(-7, -7, -7);
  out << "either " << world.CheckBackFrontBodyOnLine(a, b, sec, body, face, isFront) << ' ' << Bits(sec) << ' '
      << body << ' ' << face << ' ' << isFront << '\n';
  sec = MakeXYZ(-7, -7, -7);
  out << "filtered "
      << world.CheckBodyOnLineWithFilterList(filterList, filterPoints, a, b, sec, body, face) << ' '
      << Bits(sec) << ' ' << body << ' ' << face << '\n';
  for (const TOnLineResult& r : world.CheckBodiesOnLine(a, b)) {
    out << "all " << Bits(r.sec) << ' ' << r.Body << ' ' << r.Face << ' ' << Bits(r.DistToBeg) << '\n';
  }
  for (const TOnLineResult& r : world.CheckForestsOnLine(a, b)) {
    out << "forest " << Bits(r.sec) << ' ' << r.Body << ' ' << r.Face << ' ' << r.isFront << '\n';
  }
  for (const TReflectionResult& r : world.Reflect(a, b)) {
    out << "mirror " << Bits(r.RefPnt) << ' ' << r.RefBody << ' ' << r.RefFace << '\n';
  }
  for (const TReflectionResult& r : world.Reflect(a, b, 60)) {
    out << "mirror60 " << Bits(r.RefPnt) << ' ' << r.RefBody << ' ' << r.RefFace << '\n';
  }
  out << "forest length " << Bits(world.GetForestLength(a, b)) << '\n';
  return out.str();
}

TEST(BodyIndex, QueriesWalkingTheIndexAnswerAsTheWholeListsScan) {
  int hits = 0;
  int edgeCases = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TWorld world;
    AddScatter(world, random, 20 + 15 * static_cast<int>(seed));
    std::vector<TBody*> filterList;
    for (std::size_t k = 0; k < world.WBodyes.size(); k += 3) filterList.push_back(world.WBodyes[k].get());
    filterList.push_back(world.Relief);

    std::vector<std::pair<TXYZ, TXYZ>> segments;
    for (int k = 0; k < 300; ++k) segments.emplace_back(SegmentEnd(random), SegmentEnd(random));
    // Segments along a side plane of a box and through its corner.
    for (std::size_t k = 1; k < world.WBodyes.size(); k += 2) {
      const auto& box = world.WBodyes[k]->BoundBox;
      segments.emplace_back(MakeXYZ(box[1].x, box[0].y - 5, box[1].z + 3), MakeXYZ(box[1].x, box[1].y + 5, box[0].z - 1));
      segments.emplace_back(MakeXYZ(box[0].x - 4, box[0].y, box[1].z + 4), MakeXYZ(box[1].x + 4, box[0].y, box[0].z - 1));
      segments.emplace_back(box[1], MakeXYZ(box[1].x + 9, box[1].y - 3, box[1].z + 2));
    }

    std::vector<std::string> scanned;
    world.DropBodyIndex();
    ASSERT_EQ(world.BodyIndex(), nullptr);
    for (const auto& [a, b] : segments) {
      TAXYZ filterPoints{a};
      TXYZ relief;
      if (world.CheckReliefOnLine(a, b, relief)) filterPoints.push_back(relief);
      scanned.push_back(Answers(world, a, b, filterList, filterPoints));
    }
    world.BuildFaceIndexes();
    ASSERT_NE(world.BodyIndex(), nullptr);
    for (std::size_t k = 0; k < segments.size(); ++k) {
      const auto& [a, b] = segments[k];
      TAXYZ filterPoints{a};
      TXYZ relief;
      if (world.CheckReliefOnLine(a, b, relief)) filterPoints.push_back(relief);
      const std::string indexed = Answers(world, a, b, filterList, filterPoints);
      ASSERT_EQ(indexed, scanned[k]) << "segment " << k;
      if (indexed.find("front 1") != std::string::npos) ++hits;
      if (k >= 300 && indexed.find("all ") != std::string::npos) ++edgeCases;
    }
  }
  // The scenes must give the queries something to find, also on the boxes' planes.
  EXPECT_GT(hits, 600);
  EXPECT_GT(edgeCases, 60);
}

TEST(BodyIndex, AnyChangeOfABoxOrOfTheListDropsTheIndex) {
  const struct {
    const char* name;
    void (*change)(TWorld&, TBody*);
  } cases[] = {
      {"a body's bounds renewed", [](TWorld&, TBody* body) { body->SetBoundBox(false); }},
      {"a body added", [](TWorld& world, TBody*) {
         tracetest::AddBuilding(world, MakeXYZ(50, 50, 0), MakeXYZ(52, 52, 3));
       }},
      {"a body deleted", [](TWorld& world, TBody* body) { world.DeleteBody(body); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TWorld world;
    TBody* body = tracetest::AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
    world.BuildFaceIndexes();
    ASSERT_NE(world.BodyIndex(), nullptr);
    c.change(world, body);
    EXPECT_EQ(world.BodyIndex(), nullptr);
  }
}

TEST(BodyIndex, ABodyMovedAfterThePreparationIsMetWhereItStandsNow) {
  TWorld world;
  TBody* moved = tracetest::AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  tracetest::AddBuilding(world, MakeXYZ(40, 0, 0), MakeXYZ(42, 4, 6));
  world.BuildFaceIndexes();
  // Moved far off the segment's way, then the segment asked about again.
  moved->ShiftBody(MakeXYZ(0, 100, 0));
  TXYZ sec;
  TBody* body = nullptr;
  TFace* face = nullptr;
  ASSERT_TRUE(world.CheckBodyOnLine(MakeXYZ(0, 2, 2), MakeXYZ(60, 2, 2), sec, body, face));
  EXPECT_NE(body, moved);
  ASSERT_TRUE(world.CheckBodyOnLine(MakeXYZ(0, 102, 2), MakeXYZ(60, 102, 2), sec, body, face));
  EXPECT_EQ(body, moved);
  EXPECT_EQ(sec.x, 10);
}

TEST(BodyIndex, AListThatChangedBehindTheIndexIsScanned) {
  TWorld world;
  tracetest::AddBuilding(world, MakeXYZ(10, 0, 0), MakeXYZ(12, 4, 6));
  world.BuildFaceIndexes();
  // Appended without the world's own operation: the index does not know the new body.
  world.WBodyes.push_back(worldtest::MakeBox(kBodyBuilding, MakeXYZ(5, 0, 0), MakeXYZ(7, 4, 6)));
  TBody* unknown = world.WBodyes.back().get();
  ASSERT_NE(world.BodyIndex(), nullptr);
  TXYZ sec;
  TBody* body = nullptr;
  TFace* face = nullptr;
  ASSERT_TRUE(world.CheckBodyOnLine(MakeXYZ(0, 2, 2), MakeXYZ(60, 2, 2), sec, body, face));
  EXPECT_EQ(body, unknown);
  world.WBodyes.pop_back();
}

}  // namespace
