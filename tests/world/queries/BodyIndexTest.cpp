// The world's index over its bodies' boxes: the questions asked along a segment over every body
// give, with the index, exactly the answers of the whole list's scan (the same bodies and faces,
// the same points bit for bit, the same order), also for segments that pass just inside or just
// outside a face's edge, steeply or nearly in its plane, and the index goes whenever a box or the
// list of bodies changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/Predicates.h"
#include "core/SpaceRoutines.h"
#include "core/VectorMath.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/WorldTestSupport.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/queries/BodyIndex.h"
#include "world/queries/WorldQueries.h"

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
  const std::uint8_t kinds[] = {kBodyBuilding, kBodyBuilding, kBodyBuilding,
                                kBodyScreen,   kBodyRoad,     kBodyForest};
  for (int k = 0; k < bodies; ++k) {
    const double x = GridValue(random, 45);
    const double y = GridValue(random, 45);
    const double z = GridValue(random, 2);
    const TXYZ min = MakeXYZ(x, y, z);
    const TXYZ max =
        MakeXYZ(x + GridValue(random, 4) + 2, y + GridValue(random, 4) + 2, z + GridValue(random, 6) + 2);
    const std::uint8_t kind = kinds[std::uniform_int_distribution<int>(0, 5)(random)];
    TBody* body = tracetest::AddBox(world, kind, min, max);
    if (kind == kBodyRoad) {
      for (const auto& face : body->Faces) {
        if (face->tip == kFaceTop) body->ActiveFaces.push_back(face.get());
      }
    }
    if (std::uniform_int_distribution<int>(0, 9)(random) == 0) body->Visible = false;
  }
  // Later in the list: twins of some bodies, and wider bodies sharing the side x = min of others,
  // so that bodies asked nearest first meet crossings as near as those of bodies before them.
  const std::size_t count = world.WBodyes.size();
  for (std::size_t k = 1; k < count; k += 4) {
    const TBody& body = *world.WBodyes[k];
    if (body.BodyTip == kBodyForest || body.BodyTip == kBodyRoad) continue;
    const TXYZ min = body.BoundBox[0];
    const TXYZ max = body.BoundBox[1];
    tracetest::AddBox(world, body.BodyTip, min, max);
    tracetest::AddBox(world, kBodyBuilding, MakeXYZ(min.x, min.y - 4, min.z), MakeXYZ(max.x + 2, max.y + 4, max.z + 2));
  }
}

TXYZ SegmentEnd(std::mt19937& random) {
  // Half the ends on the grid (in the planes of the boxes' sides), the rest anywhere.
  if (std::uniform_int_distribution<int>(0, 1)(random) == 0) {
    return MakeXYZ(GridValue(random, 50) - 2, GridValue(random, 50) - 2, GridValue(random, 8) - 2);
  }
  return MakeXYZ(AnyValue(random, -5, 105), AnyValue(random, -5, 105), AnyValue(random, -3, 16));
}

// Segments through points of faces just inside and just outside their edges and corners: steep
// ones, and long ones that run nearly in the face's plane, where the crossing's place along the
// segment drifts most with rounding.
std::vector<std::pair<TXYZ, TXYZ>> FaceEdgeSegments(const TWorld& world, std::mt19937& random) {
  std::vector<std::pair<TXYZ, TXYZ>> segments;
  const double nearEdge[] = {1e-3, 1e-6, 1e-9, 0, -1e-9, -1e-6, -1e-3};
  for (std::size_t k = 0; k < world.WBodyes.size(); ++k) {
    const TBody& body = *world.WBodyes[k];
    if (body.Faces.empty()) continue;
    const TFace& face =
        *body.Faces[std::uniform_int_distribution<std::size_t>(0, body.Faces.size() - 1)(random)];
    const TXYZ& p1 = face.Nodes[0].v->pnt;
    const TXYZ& p2 = face.Nodes[1].v->pnt;
    const TXYZ& p3 = face.Nodes[2].v->pnt;
    for (double w : nearEdge) {
      // Near the side p1-p2 (weight w of p3), or near the corner p1 (weights w of p2 and p3).
      const double u = AnyValue(random, 0, 1 - w);
      const bool corner = std::uniform_int_distribution<int>(0, 1)(random) == 0;
      const double w2 = corner ? w : u;
      const double w1 = 1 - w2 - w;
      const TXYZ p = MakeXYZ(w1 * p1.x + w2 * p2.x + w * p3.x, w1 * p1.y + w2 * p2.y + w * p3.y,
                             w1 * p1.z + w2 * p2.z + w * p3.z);
      const TXYZ n = face.Normal;
      const TXYZ along = MakeXYZ(p2.x - p1.x, p2.y - p1.y, p2.z - p1.z);
      const double tilt = AnyValue(random, 0.2, 3);
      segments.emplace_back(
          MakeXYZ(p.x + tilt * n.x + along.x * 0.1, p.y + tilt * n.y + along.y * 0.1, p.z + tilt * n.z),
          MakeXYZ(p.x - tilt * n.x, p.y - tilt * n.y, p.z - tilt * n.z));
      const double rise = 1e-5 * (std::uniform_int_distribution<int>(0, 1)(random) == 0 ? 1 : -1);
      const double reach =
          300 / std::max(1e-9, std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z));
      segments.emplace_back(
          MakeXYZ(p.x - reach * along.x - rise * 300 * n.x, p.y - reach * along.y - rise * 300 * n.y,
                  p.z - reach * along.z - rise * 300 * n.z),
          MakeXYZ(p.x + reach * along.x + rise * 300 * n.x, p.y + reach * along.y + rise * 300 * n.y,
                  p.z + reach * along.z + rise * 300 * n.z));
    }
  }
  return segments;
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
  out << "front " << TWorldQueries(world).CheckBodyOnLine(a, b, sec, body, face) << ' ' << Bits(sec) << ' '
      << body << ' ' << face << '\n';
  out << "any " << TWorldQueries(world).AnyBodyOnLine(a, b) << '\n';
  sec = MakeXYZ(-7, -7, -7);
  out << "either " << TWorldQueries(world).CheckBackFrontBodyOnLine(a, b, sec, body, face, isFront) << ' '
      << Bits(sec) << ' ' << body << ' ' << face << ' ' << isFront << '\n';
  sec = MakeXYZ(-7, -7, -7);
  out << "filtered "
      << TWorldQueries(world).CheckBodyOnLineWithFilterList(filterList, filterPoints, a, b, sec, body, face)
      << ' ' << Bits(sec) << ' ' << body << ' ' << face << '\n';
  for (const TOnLineResult& r : TWorldQueries(world).CheckBodiesOnLine(a, b)) {
    out << "all " << Bits(r.sec) << ' ' << r.Body << ' ' << r.Face << ' ' << Bits(r.DistToBeg) << '\n';
  }
  for (const TOnLineResult& r : TWorldQueries(world).CheckForestsOnLine(a, b)) {
    out << "forest " << Bits(r.sec) << ' ' << r.Body << ' ' << r.Face << ' ' << r.isFront << '\n';
  }
  for (const TReflectionResult& r : TWorldQueries(world).Reflect(a, b)) {
    out << "mirror " << Bits(r.RefPnt) << ' ' << r.RefBody << ' ' << r.RefFace << '\n';
  }
  for (const TReflectionResult& r : TWorldQueries(world).Reflect(a, b, 60)) {
    out << "mirror60 " << Bits(r.RefPnt) << ' ' << r.RefBody << ' ' << r.RefFace << '\n';
  }
  out << "forest length " << Bits(TWorldQueries(world).GetForestLength(a, b)) << '\n';
  return out.str();
}

// The three nearest-crossing queries written plainly, as Answers writes them: every body in list
// order through the plain face tests (visible, not a forest strip, the segment reaching its box; a
// road by its active faces; the filter list and, on the relief, the filter points left out), and
// only a strictly nearer crossing replaces the one held.
std::string PlainNearestAnswers(const TWorld& world, const TXYZ& a, const TXYZ& b,
                                const std::vector<TBody*>& filterList, const TAXYZ& filterPoints) {
  enum TForm { kFront, kEither, kFiltered };
  std::ostringstream out;
  for (const TForm form : {kFront, kEither, kFiltered}) {
    double best = Distance3D(a, b);
    TXYZ sec = MakeXYZ(-7, -7, -7);
    TBody* hitBody = nullptr;
    TFace* hitFace = nullptr;
    for (const auto& body : world.WBodyes) {
      if (!body->Visible || body->BodyTip == kBodyForest) continue;
      if (!SegmentBoxOverlap(a, b, body->BoundBox[0], body->BoundBox[1])) continue;
      const bool listed = std::find(filterList.begin(), filterList.end(), body.get()) != filterList.end();
      if (form == kFiltered && body.get() != world.Relief && listed) continue;
      std::vector<TFace*> faces = body->ActiveFaces;
      if (body->BodyTip != kBodyRoad) {
        faces.clear();
        for (const auto& face : body->Faces) faces.push_back(face.get());
      }
      for (TFace* face : faces) {
        TXYZ crossing;
        const bool hit =
            form == kEither ? face->HasIntersect(a, b, crossing) : face->HasFrontIntersect(a, b, crossing);
        if (!hit) continue;
        if (form == kFiltered && body.get() == world.Relief &&
            std::any_of(filterPoints.begin(), filterPoints.end(),
                        [&](const TXYZ& q) { return SamePoint3D(crossing, q, 0.001); }))
          continue;
        const double distance = Distance3D(a, crossing);
        if (distance < best) {
          best = distance;
          sec = crossing;
          hitBody = body.get();
          hitFace = face;
        }
      }
    }
    const bool found = hitFace != nullptr;
    out << (form == kFront ? "front " : form == kEither ? "either " : "filtered ") << found << ' ' << Bits(sec)
        << ' ' << hitBody << ' ' << hitFace;
    if (form == kEither) out << ' ' << (found && !(hitFace->PlaneValue(a) < 0));
    out << '\n';
  }
  return out.str();
}

TEST(BodyIndex, QueriesWalkingTheIndexAnswerAsTheWholeListsScan) {
  int hits = 0;
  int edgeCases = 0;
  int nearEdgeHits = 0;
  int nearEdgeMisses = 0;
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
      segments.emplace_back(MakeXYZ(box[1].x, box[0].y - 5, box[1].z + 3),
                            MakeXYZ(box[1].x, box[1].y + 5, box[0].z - 1));
      segments.emplace_back(MakeXYZ(box[0].x - 4, box[0].y, box[1].z + 4),
                            MakeXYZ(box[1].x + 4, box[0].y, box[0].z - 1));
      segments.emplace_back(box[1], MakeXYZ(box[1].x + 9, box[1].y - 3, box[1].z + 2));
    }
    const std::size_t firstNearEdge = segments.size();
    for (const auto& segment : FaceEdgeSegments(world, random)) segments.push_back(segment);

    std::vector<std::string> scanned;
    world.DropBodyIndex();
    ASSERT_EQ(world.BodyIndex(), nullptr);
    for (const auto& [a, b] : segments) {
      TAXYZ filterPoints{a};
      TXYZ relief;
      if (TWorldQueries(world).CheckReliefOnLine(a, b, relief)) filterPoints.push_back(relief);
      scanned.push_back(Answers(world, a, b, filterList, filterPoints));
    }
    world.BuildFaceIndexes();
    ASSERT_NE(world.BodyIndex(), nullptr);
    for (std::size_t k = 0; k < segments.size(); ++k) {
      const auto& [a, b] = segments[k];
      TAXYZ filterPoints{a};
      TXYZ relief;
      if (TWorldQueries(world).CheckReliefOnLine(a, b, relief)) filterPoints.push_back(relief);
      const std::string indexed = Answers(world, a, b, filterList, filterPoints);
      ASSERT_EQ(indexed, scanned[k]) << "segment " << k;
      const std::string plain = PlainNearestAnswers(world, a, b, filterList, filterPoints);
      // The plain answers leave out whether any face is entered on the way: it is whether the
      // nearest is found.
      const std::string front = plain.substr(0, plain.find('\n') + 1);
      const std::string any = front.rfind("front 1", 0) == 0 ? "any 1\n" : "any 0\n";
      ASSERT_EQ(indexed.substr(0, front.size() + any.size()), front + any) << "segment " << k;
      ASSERT_EQ(indexed.substr(front.size() + any.size(), plain.size() - front.size()),
                plain.substr(front.size()))
          << "segment " << k;
      if (indexed.find("front 1") != std::string::npos) ++hits;
      if (k >= 300 && k < firstNearEdge && indexed.find("all ") != std::string::npos) ++edgeCases;
      if (k >= firstNearEdge && indexed.find("all ") != std::string::npos) ++nearEdgeHits;
      if (k >= firstNearEdge && indexed.find("all ") == std::string::npos) ++nearEdgeMisses;
    }
  }
  // The scenes must give the queries something to find, also on the boxes' planes and at the
  // faces' edges.
  EXPECT_GT(hits, 600);
  EXPECT_GT(edgeCases, 60);
  EXPECT_GT(nearEdgeHits, 300);
  EXPECT_GT(nearEdgeMisses, 100);
}

// The relief is asked after the other bodies, along the segment up to the nearest crossing they
// gave: a segment entering the ground just before a house's wall, by a centimetre down to a
// micrometre, or just behind it, meets what the whole list's scan meets, the relief's face or
// the wall, at the same point.
TEST(BodyIndex, TheGroundJustBeforeAWallIsMetAsTheScanMeetsIt) {
  TWorld world;
  tracetest::AddReliefBlock(world, 0, 0, 120, 120, 12, 12, -20, tracetest::Flat);
  // A house on the ground, its foot below it, its western wall at x = 60.
  TBody* house = tracetest::AddBuilding(world, MakeXYZ(60, 40, -1), MakeXYZ(70, 80, 10));
  const struct {
    const char* name;
    double before;  // how far before the wall the segment enters the ground, m
    bool ground;
  } cases[] = {{"a centimetre before", 1e-2, true},
               {"a millimetre before", 1e-3, true},
               {"a micrometre before", 1e-6, true},
               {"a millimetre behind", -1e-3, false},
               {"a centimetre behind", -1e-2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // From 5 m up, 60 m west of the wall, down to half a metre below the ground: the segment
    // crosses the ground at x = 60 - before.
    const double x = 60 - c.before;
    const TXYZ a = MakeXYZ(0, 61.3, 5);
    const TXYZ b = MakeXYZ(x * 5.5 / 5, 61.3, -0.5);
    world.DropBodyIndex();
    TXYZ scanned{};
    TBody* scannedBody = nullptr;
    TFace* scannedFace = nullptr;
    ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(a, b, scanned, scannedBody, scannedFace));
    EXPECT_EQ(scannedBody, c.ground ? world.Relief : house);
    world.BuildFaceIndexes();
    ASSERT_TRUE(world.Relief->HasFaceIndex());
    TXYZ indexed{};
    TBody* indexedBody = nullptr;
    TFace* indexedFace = nullptr;
    ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(a, b, indexed, indexedBody, indexedFace));
    EXPECT_EQ(indexedBody, scannedBody);
    EXPECT_EQ(indexedFace, scannedFace);
    EXPECT_EQ(Bits(indexed), Bits(scanned));
    EXPECT_TRUE(TWorldQueries(world).AnyBodyOnLine(a, b));
  }
}

TEST(BodyIndex, AnyChangeOfABoxOrOfTheListDropsTheIndex) {
  const struct {
    const char* name;
    void (*change)(TWorld&, TBody*);
  } cases[] = {
      {"a body's bounds renewed", [](TWorld&, TBody* body) { body->SetBoundBox(false); }},
      {"a body added",
       [](TWorld& world, TBody*) { tracetest::AddBuilding(world, MakeXYZ(50, 50, 0), MakeXYZ(52, 52, 3)); }},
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
  ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(0, 2, 2), MakeXYZ(60, 2, 2), sec, body, face));
  EXPECT_NE(body, moved);
  ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(0, 102, 2), MakeXYZ(60, 102, 2), sec, body, face));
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
  ASSERT_TRUE(TWorldQueries(world).CheckBodyOnLine(MakeXYZ(0, 2, 2), MakeXYZ(60, 2, 2), sec, body, face));
  EXPECT_EQ(body, unknown);
  world.WBodyes.pop_back();
}

}  // namespace
