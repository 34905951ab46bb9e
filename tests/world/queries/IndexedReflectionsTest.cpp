// The reflection search through the index of reflecting surfaces: testing only the walls and faces
// the index leaves for a source and a receiver, it finds exactly what the world's whole search
// finds, in the same order and bit for bit, and it leaves few of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/MirrorPathsFixture.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"
#include "world/queries/BodyIndex.h"
#include "world/queries/IndexedReflections.h"
#include "world/queries/ReflectorIndex.h"
#include "world/queries/WorldQueries.h"

namespace {

double Uniform(std::mt19937& random, double lo, double hi) {
  return std::uniform_real_distribution<double>(lo, hi)(random);
}

// A hilly relief with steep banks (faces that reflect) under houses with facade walls, turned
// every way, screens and roads without walls, a hidden house and a forest strip.
void AddReflectingScene(TWorld& world, std::mt19937& random) {
  TBody* relief = tracetest::AddReliefBlock(world, -20, -20, 220, 220, 24, 24, -40, [](double x, double y) {
    return 6 * std::sin(x / 15) * std::cos(y / 20) + 0.05 * x;
  });
  ASSERT_NE(relief, nullptr);
  for (int k = 0; k < 24; ++k) {
    const double cx = Uniform(random, 10, 190);
    const double cy = Uniform(random, 10, 190);
    const double angle = Uniform(random, 0, 3.14159);
    const double a = Uniform(random, 4, 14);
    const double b = Uniform(random, 4, 10);
    TAXYZ plan;
    for (const auto& [u, v] : {std::pair{-a, -b}, std::pair{a, -b}, std::pair{a, b}, std::pair{-a, b}}) {
      plan.push_back(MakeXYZ(cx + u * std::cos(angle) - v * std::sin(angle),
                             cy + u * std::sin(angle) + v * std::cos(angle), 0));
    }
    TBody* house = world.AddSimpleHouse(Uniform(random, -2, 4), Uniform(random, 6, 30), 90, plan,
                                        "дом " + std::to_string(k));
    ASSERT_NE(house, nullptr);
    if (k == 5) house->Visible = false;
  }
  for (int k = 0; k < 8; ++k) {
    const double x = Uniform(random, 0, 190);
    const double y = Uniform(random, 0, 190);
    const std::uint8_t kind = k % 4 == 3 ? kBodyForest : (k % 2 == 0 ? kBodyScreen : kBodyRoad);
    TBody* body = tracetest::AddBox(world, kind, MakeXYZ(x, y, 0),
                                    MakeXYZ(x + Uniform(random, 1, 20), y + 1.5, Uniform(random, 2, 8)));
    for (const auto& face : body->Faces) body->ActiveFaces.push_back(face.get());
  }
}

std::string Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return std::to_string(bits);
}

std::string Written(const TReflectionResultArray& reflections) {
  std::ostringstream out;
  for (const TReflectionResult& r : reflections) {
    out << Bits(r.Src.x) << Bits(r.Src.y) << Bits(r.Src.z) << ' ' << Bits(r.Target.x) << Bits(r.Target.y)
        << Bits(r.Target.z) << ' ' << Bits(r.RefPnt.x) << ',' << Bits(r.RefPnt.y) << ',' << Bits(r.RefPnt.z)
        << ' ' << r.RefBody << ' ' << r.RefWall << ' ' << r.RefFace << '\n';
  }
  return out.str();
}

TEST(IndexedReflections, EveryReceiverFindsWhatTheWholeSearchFinds) {
  std::size_t reflections = 0;
  std::size_t viaWalls = 0;
  std::size_t viaRelief = 0;
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TWorld world;
    AddReflectingScene(world, random);
    for (const bool reliefReflects : {true, false}) {
      world.SoundCommander->SoundParams.UseReliefReflection = reliefReflects;
      world.BuildFaceIndexes();
      for (const double zeroRadius : {0.0, 40.0, 150.0, 1000.0}) {
        for (int s = 0; s < 4; ++s) {
          const TXYZ src = MakeXYZ(Uniform(random, 0, 200), Uniform(random, 0, 200), Uniform(random, 1, 12));
          for (int r = 0; r < 25; ++r) {
            const TXYZ target =
                MakeXYZ(Uniform(random, -10, 210), Uniform(random, -10, 210), Uniform(random, 1, 20));
            const TReflectionResultArray whole = TWorldQueries(world).Reflect(src, target, zeroRadius);
            const TReflectionResultArray kept = ReflectThroughIndex(world, src, target, zeroRadius);
            ASSERT_EQ(Written(kept), Written(whole))
                << "radius " << zeroRadius << " source " << s << " receiver " << r;
            reflections += whole.size();
            for (const TReflectionResult& found : whole) {
              if (found.RefWall != nullptr) ++viaWalls;
              if (found.RefBody == world.Relief) ++viaRelief;
            }
          }
        }
      }
    }
  }
  // The scenes give the search plenty to find, on walls and on the relief.
  EXPECT_GT(reflections, 600u);
  EXPECT_GT(viaWalls, 500u);
  EXPECT_GT(viaRelief, 50u);
}

// The pieces of line sources towards receivers asked about in turn, again after others, and after
// a change of the world and a new preparation: all find what the whole search finds.
TEST(IndexedReflections, EveryPieceFindsWhatTheWholeSearchFindsTowardsEveryReceiver) {
  std::size_t reflections = 0;
  for (unsigned seed = 4; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TWorld world;
    AddReflectingScene(world, random);
    std::vector<TXYZ> receivers;
    for (int r = 0; r < 12; ++r) {
      receivers.push_back(
          MakeXYZ(Uniform(random, -10, 210), Uniform(random, -10, 210), Uniform(random, 1, 20)));
    }
    std::vector<TXYZ> pieces;
    for (int s = 0; s < 10; ++s) {
      pieces.push_back(MakeXYZ(Uniform(random, 0, 200), Uniform(random, 0, 200), Uniform(random, 0.5, 3)));
    }
    const auto compare = [&](const char* stage) {
      for (const bool reliefReflects : {true, false}) {
        world.SoundCommander->SoundParams.UseReliefReflection = reliefReflects;
        // Each receiver twice over, the second time after all the others.
        for (int round = 0; round < 2; ++round) {
          for (std::size_t r = 0; r < receivers.size(); ++r) {
            for (std::size_t s = 0; s < pieces.size(); ++s) {
              const double zeroRadius = s % 3 == 0 ? 0 : 60.0 * static_cast<double>(s);
              const TReflectionResultArray whole =
                  TWorldQueries(world).Reflect(pieces[s], receivers[r], zeroRadius);
              ASSERT_EQ(Written(ReflectThroughIndex(world, pieces[s], receivers[r], zeroRadius)),
                        Written(whole))
                  << stage << " receiver " << r << " piece " << s;
              reflections += whole.size();
            }
          }
        }
      }
    };
    world.BuildFaceIndexes();
    compare("prepared");
    // A house moves past the first receiver, so that the walls that faced it face away and the
    // others face it, and another is hidden.
    world.SoundCommander->SoundParams.UseReliefReflection = true;
    TBody* moved = world.WBodyes[3].get();
    ASSERT_FALSE(moved->Walls.empty());
    moved->ShiftBody(
        MakeXYZ(2 * (receivers[0].x - moved->BoundCentr.x), 2 * (receivers[0].y - moved->BoundCentr.y), 0));
    world.WBodyes[6]->Visible = false;
    world.BuildFaceIndexes();
    compare("changed");
  }
  EXPECT_GT(reflections, 200u);
}

// Box houses without facade walls reflect by their faces: receivers on a face's plane, a hair in
// front of it or behind it, on a corner, beside the houses and far away all find what the whole
// search finds, from sources and from pieces of a line, some of them a hair off a face's plane.
TEST(IndexedReflections, BoxesReflectByTheirFacesAsTheWholeSearchFinds) {
  std::mt19937 random(39);
  TWorld world;
  tracetest::AddReliefBlock(world, -20, -20, 220, 220, 24, 24, -40,
                            [](double x, double y) { return 2 * std::sin(x / 15) * std::cos(y / 20); });
  std::vector<TBody*> boxes;
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 8; ++j) {
      const double x = 25.0 * i + Uniform(random, 0, 4);
      const double y = 25.0 * j + Uniform(random, 0, 4);
      boxes.push_back(tracetest::AddBuilding(
          world, MakeXYZ(x, y, Uniform(random, -3, 0)),
          MakeXYZ(x + Uniform(random, 5, 16), y + Uniform(random, 4, 14), Uniform(random, 6, 30))));
    }
  }
  tracetest::AddRidgeWall(world, 100, 106, 20, 90, 0, 7);
  world.SoundCommander->SoundParams.UseReliefReflection = true;
  world.BuildFaceIndexes();
  // Receivers where a face's side or its bound is decided by a hair.
  const auto receiverNear = [&](int k) {
    const TBody& box = *boxes[static_cast<std::size_t>(k) % boxes.size()];
    const TFace& face = *box.Faces[static_cast<std::size_t>(k / 3) % box.Faces.size()];
    const TXYZ& corner = face.Nodes[static_cast<std::size_t>(k) % 3].v->pnt;
    TXYZ n = face.Normal;
    NormalizeVector(n);
    const TXYZ along = MakeXYZ(corner.x + Uniform(random, -30, 30) * n.y,
                               corner.y - Uniform(random, -30, 30) * n.x, Uniform(random, 3, 20));
    const double off =
        face.PlaneValue(along) / std::sqrt(face.A * face.A + face.B * face.B + face.C * face.C);
    switch (k % 6) {
      case 0:
        return MakeXYZ(along.x - n.x * off, along.y - n.y * off, along.z - n.z * off);
      case 1:
        return MakeXYZ(along.x - n.x * (off - 1e-9), along.y - n.y * (off - 1e-9), along.z);
      case 2:
        return MakeXYZ(along.x - n.x * (off + 1e-6), along.y - n.y * (off + 1e-6), along.z);
      case 3:
        return corner;
      case 4:
        return MakeXYZ(Uniform(random, -9000, 9000), Uniform(random, -9000, 9000), Uniform(random, 0, 200));
      default:
        return MakeXYZ(Uniform(random, -10, 210), Uniform(random, -10, 210), Uniform(random, 3, 25));
    }
  };
  std::vector<TXYZ> sources;
  for (int s = 0; s < 6; ++s) {
    sources.push_back(s < 4
                          ? MakeXYZ(Uniform(random, 0, 200), Uniform(random, 0, 200), Uniform(random, 3, 12))
                          : receiverNear(7 * s));
  }
  std::size_t reflections = 0;
  std::size_t byAHair = 0;
  for (int r = 0; r < 1200; ++r) {
    const TXYZ target = receiverNear(r);
    // The sources, then pieces of a line.
    for (std::size_t s = 0; s < sources.size(); ++s) {
      const double radius = s == 5 ? 120 : 0;
      const TReflectionResultArray whole = TWorldQueries(world).Reflect(sources[s], target, radius);
      ASSERT_EQ(Written(ReflectThroughIndex(world, sources[s], target, radius)), Written(whole))
          << "receiver " << r << " source " << s;
      reflections += whole.size();
      if (r % 6 == 1 || r % 6 == 2) byAHair += whole.size();
    }
    for (int p = 0; p < 4; ++p) {
      const TXYZ piece =
          p == 3 ? receiverNear(r + 11) : MakeXYZ(Uniform(random, -10, 210), 100 + 4.0 * p, 2.5);
      const TReflectionResultArray whole = TWorldQueries(world).Reflect(piece, target, 0);
      ASSERT_EQ(Written(ReflectThroughIndex(world, piece, target, 0)), Written(whole))
          << "receiver " << r << " piece " << p;
      reflections += whole.size();
    }
  }
  // Plenty of reflections, a good share of them towards receivers a hair off a face's plane.
  EXPECT_GT(reflections, 250u);
  EXPECT_GT(byAHair, 60u);
}

// Paths aimed at every face of every kind of reflecting body (relief banks, boxes, a ridge, a
// screen, faces of a few decimetres) and at every wall of houses turned every way: on the face,
// just off an edge or a corner, from a few centimetres to a few hundred metres away, with zero
// radii down to the reflected path's own length. The index never leaves out a surface that
// reflects, where a bound too tight by the rounding of a crossing would.
TEST(IndexedReflections, PathsAimedAtTheEdgesOfEveryFaceFindWhatTheWholeSearchFinds) {
  TWorld world;
  mirrorpaths::AddFaces(world);
  std::mt19937 houses(17);
  for (int k = 0; k < 6; ++k) {
    const double cx = 40 + 25.0 * k;
    const double cy = 120 + Uniform(houses, -10, 10);
    const double angle = Uniform(houses, 0, 3.14159);
    TAXYZ plan;
    for (const auto& [u, v] :
         {std::pair{-8.0, -5.0}, std::pair{8.0, -5.0}, std::pair{8.0, 5.0}, std::pair{-8.0, 5.0}}) {
      plan.push_back(MakeXYZ(cx + u * std::cos(angle) - v * std::sin(angle),
                             cy + u * std::sin(angle) + v * std::cos(angle), 0));
    }
    ASSERT_NE(world.AddSimpleHouse(0, Uniform(houses, 6, 25), 90, plan, "дом"), nullptr);
  }
  world.SoundCommander->SoundParams.UseReliefReflection = true;
  world.BuildFaceIndexes();
  std::mt19937_64 random(1912);
  const double radii[] = {0, 0, 30, 150, 1000};
  std::size_t cases = 0;
  std::size_t reflections = 0;
  std::size_t atLength = 0;
  for (const auto& body : world.WBodyes) {
    for (const auto& face : body->Faces) {
      if (face->tip == kFaceHidden) continue;
      for (int k = 0; k < 40; ++k, ++cases) {
        const auto [from, to] = mirrorpaths::PointsAround(random, *face);
        double radius = radii[std::uniform_int_distribution<int>(0, 4)(random)];
        // Now and then a radius just at the reflected path's length.
        TXYZ ref;
        bool on = false;
        if (k % 5 == 0 && face->CanReflect(from, to, ref, on, 0)) {
          radius = (Distance3D(ref, from) + Distance3D(ref, to)) *
                   (1 + mirrorpaths::Uniform(random, -1e-12, 1e-12));
          ++atLength;
        }
        const TReflectionResultArray whole = TWorldQueries(world).Reflect(from, to, radius);
        ASSERT_EQ(Written(ReflectThroughIndex(world, from, to, radius)), Written(whole))
            << "body " << body->Name << " case " << k;
        reflections += whole.size();
      }
    }
  }
  EXPECT_GT(reflections, cases / 4) << cases;
  EXPECT_GT(atLength, cases / 20);
}

// Two houses west and east of the source, and a receiver beside it: only the facade of each turned
// to both can carry a reflection, so the index leaves those two and nothing else of the twelve
// walls; a receiver behind the eastern house leaves only the western facade.
TEST(IndexedReflections, OnlyTheFacadesTurnedToBothPointsAreLeft) {
  TWorld world;
  TBody* west = world.AddSimpleHouse(
      0, 10, 90, TAXYZ{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)}, "запад");
  TBody* east = world.AddSimpleHouse(
      0, 10, 90, TAXYZ{MakeXYZ(40, 0, 0), MakeXYZ(50, 0, 0), MakeXYZ(50, 10, 0), MakeXYZ(40, 10, 0)},
      "восток");
  ASSERT_NE(west, nullptr);
  ASSERT_NE(east, nullptr);
  world.SoundCommander->SoundParams.UseReliefReflection = true;
  world.BuildFaceIndexes();
  const TReflectorIndex& index = world.BodyIndex()->Reflectors();
  // Four facades, a base and a roof each.
  ASSERT_EQ(index.Reflectors().size(), 12u);
  EXPECT_EQ(index.AlwaysAsked(), 0u) << "every wall of a house has its box";
  const auto leftWalls = [&](const TXYZ& src, const TXYZ& target) {
    std::vector<std::uint32_t> candidates;
    index.Candidates(src, target, 1000, true, candidates);
    std::vector<std::pair<const TBody*, double>> walls;
    for (std::uint32_t k : candidates) {
      const TReflectorIndex::TReflector& surface = index.Reflectors()[k];
      EXPECT_NE(surface.Wall, nullptr);
      if (surface.Wall != nullptr)
        walls.emplace_back(world.WBodyes[surface.Body].get(), surface.Wall->WallFaces.front()->Normal.x);
    }
    return walls;
  };
  const TXYZ src = MakeXYZ(25, 5, 2);
  const std::vector<std::pair<const TBody*, double>> both = leftWalls(src, MakeXYZ(25, 8, 2));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].first, west);
  EXPECT_GT(both[0].second, 0) << "the western house's eastern facade";
  EXPECT_EQ(both[1].first, east);
  EXPECT_LT(both[1].second, 0) << "the eastern house's western facade";
  const std::vector<std::pair<const TBody*, double>> behind = leftWalls(src, MakeXYZ(60, 5, 2));
  ASSERT_EQ(behind.size(), 1u);
  EXPECT_EQ(behind[0].first, west);
  for (const TXYZ& target : {MakeXYZ(25, 8, 2), MakeXYZ(60, 5, 2)}) {
    EXPECT_EQ(Written(ReflectThroughIndex(world, src, target, 1000)),
              Written(TWorldQueries(world).Reflect(src, target, 1000)));
  }
}

// A town's grid of houses turned every way: the index leaves a small share of the walls for each
// source and receiver, and among them every wall the whole search reflects on.
TEST(IndexedReflections, ATownLeavesFewWallsAndEveryOneThatReflects) {
  std::mt19937 random(71);
  TWorld world;
  for (int i = 0; i < 16; ++i) {
    for (int j = 0; j < 16; ++j) {
      const double cx = 40.0 * i + Uniform(random, -4, 4);
      const double cy = 40.0 * j + Uniform(random, -4, 4);
      const double angle = Uniform(random, 0, 3.14159);
      const double a = Uniform(random, 5, 12);
      const double b = Uniform(random, 4, 9);
      TAXYZ plan;
      for (const auto& [u, v] : {std::pair{-a, -b}, std::pair{a, -b}, std::pair{a, b}, std::pair{-a, b}}) {
        plan.push_back(MakeXYZ(cx + u * std::cos(angle) - v * std::sin(angle),
                               cy + u * std::sin(angle) + v * std::cos(angle), 0));
      }
      ASSERT_NE(world.AddSimpleHouse(0, Uniform(random, 6, 30), 90, plan, "дом"), nullptr);
    }
  }
  world.BuildFaceIndexes();
  const TReflectorIndex& index = world.BodyIndex()->Reflectors();
  ASSERT_EQ(index.Reflectors().size(), 16u * 16u * 6u);
  std::size_t left = 0;
  std::size_t reflecting = 0;
  constexpr int kQuestions = 2000;
  for (int q = 0; q < kQuestions; ++q) {
    // Points in the streets between the houses, at a source's and a receiver's heights.
    const TXYZ src =
        MakeXYZ(40.0 * static_cast<int>(Uniform(random, 0, 15)) + 20, Uniform(random, -20, 620), 1.5);
    const TXYZ target =
        MakeXYZ(Uniform(random, -20, 620), 40.0 * static_cast<int>(Uniform(random, 0, 15)) + 20,
                Uniform(random, 1.5, 12));
    const double radius = q % 3 == 0 ? 0 : 250;
    std::vector<std::uint32_t> candidates;
    index.Candidates(src, target, radius, false, candidates);
    left += candidates.size();
    for (const TReflectionResult& found : TWorldQueries(world).Reflect(src, target, radius)) {
      ++reflecting;
      const bool kept = std::any_of(candidates.begin(), candidates.end(), [&](std::uint32_t k) {
        return index.Reflectors()[k].Wall == found.RefWall;
      });
      ASSERT_TRUE(kept) << "question " << q << ": a reflecting wall was left out";
    }
    ASSERT_EQ(Written(ReflectThroughIndex(world, src, target, radius)),
              Written(TWorldQueries(world).Reflect(src, target, radius)))
        << "question " << q;
  }
  EXPECT_GT(reflecting, 300u) << reflecting;
  // Of 1 536 walls, a few dozen are left on average.
  EXPECT_LT(left / kQuestions, 60u) << left / kQuestions;
}

// Small houses turned every way, far apart in an open field two kilometres wide: a point sees
// reflections on walls a kilometre away, where whole groups of walls are ruled out by how far
// their normals turn from the mirror direction; every reflection is still found.
TEST(IndexedReflections, DistantWallsInTheOpenAreFoundAsTheWholeSearchFindsThem) {
  std::mt19937 random(97);
  TWorld world;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      const double cx = 100.0 * i + Uniform(random, -30, 30);
      const double cy = 100.0 * j + Uniform(random, -30, 30);
      const double angle = Uniform(random, 0, 3.14159);
      const double a = Uniform(random, 2, 8);
      const double b = Uniform(random, 2, 5);
      TAXYZ plan;
      for (const auto& [u, v] : {std::pair{-a, -b}, std::pair{a, -b}, std::pair{a, b}, std::pair{-a, b}}) {
        plan.push_back(MakeXYZ(cx + u * std::cos(angle) - v * std::sin(angle),
                               cy + u * std::sin(angle) + v * std::cos(angle), 0));
      }
      ASSERT_NE(world.AddSimpleHouse(0, Uniform(random, 4, 40), 90, plan, "дом"), nullptr);
    }
  }
  world.BuildFaceIndexes();
  const TReflectorIndex& index = world.BodyIndex()->Reflectors();
  std::size_t reflections = 0;
  std::size_t farAway = 0;
  std::size_t left = 0;
  constexpr int kQuestions = 2000;
  for (int q = 0; q < kQuestions; ++q) {
    const TXYZ src =
        MakeXYZ(Uniform(random, -50, 1950), Uniform(random, -50, 1950), Uniform(random, 0.5, 30));
    const TXYZ target =
        MakeXYZ(Uniform(random, -50, 1950), Uniform(random, -50, 1950), Uniform(random, 1.5, 30));
    const TReflectionResultArray whole = TWorldQueries(world).Reflect(src, target, 5000);
    ASSERT_EQ(Written(ReflectThroughIndex(world, src, target, 5000)), Written(whole)) << "question " << q;
    reflections += whole.size();
    for (const TReflectionResult& found : whole) farAway += Distance3D(found.RefPnt, src) > 500 ? 1 : 0;
    std::vector<std::uint32_t> candidates;
    index.Candidates(src, target, 5000, false, candidates);
    left += candidates.size();
  }
  EXPECT_GT(reflections, 1200u) << reflections;
  EXPECT_GT(farAway, 600u) << farAway;
  // Of 2 400 walls, a few dozen are left on average.
  EXPECT_LT(left / kQuestions, 100u) << left / kQuestions;
}

// Coordinates of a national grid, millions of metres from the origin: the rounding of every
// crossing grows with them, and the search still finds what the whole search finds.
TEST(IndexedReflections, FarFromTheOriginTheSearchFindsWhatTheWholeSearchFinds) {
  std::mt19937 random(83);
  const TXYZ origin = MakeXYZ(6.3e6, 7.1e6, 150);
  TWorld world;
  for (int k = 0; k < 40; ++k) {
    const double cx = origin.x + Uniform(random, 0, 300);
    const double cy = origin.y + Uniform(random, 0, 300);
    const double angle = Uniform(random, 0, 3.14159);
    const double a = Uniform(random, 3, 15);
    const double b = Uniform(random, 3, 10);
    TAXYZ plan;
    for (const auto& [u, v] : {std::pair{-a, -b}, std::pair{a, -b}, std::pair{a, b}, std::pair{-a, b}}) {
      plan.push_back(MakeXYZ(cx + u * std::cos(angle) - v * std::sin(angle),
                             cy + u * std::sin(angle) + v * std::cos(angle), origin.z));
    }
    ASSERT_NE(world.AddSimpleHouse(origin.z, Uniform(random, 6, 40), 90, plan, "дом"), nullptr);
  }
  world.BuildFaceIndexes();
  std::size_t reflections = 0;
  for (int q = 0; q < 8000; ++q) {
    const TXYZ src = MakeXYZ(origin.x + Uniform(random, -20, 320), origin.y + Uniform(random, -20, 320),
                             origin.z + Uniform(random, 0.5, 20));
    const TXYZ target = MakeXYZ(origin.x + Uniform(random, -20, 320), origin.y + Uniform(random, -20, 320),
                                origin.z + Uniform(random, 0.5, 20));
    const double radius = q % 2 == 0 ? 0 : 180;
    const TReflectionResultArray whole = TWorldQueries(world).Reflect(src, target, radius);
    ASSERT_EQ(Written(ReflectThroughIndex(world, src, target, radius)), Written(whole)) << "question " << q;
    reflections += whole.size();
  }
  EXPECT_GT(reflections, 1000u);
}

// A face too thin for the area test's tolerance to give it a box is asked every time, and a face of
// a few square centimetres is boxed metres beyond it, as far as the tolerance takes its points:
// paths aimed at points on them, just off their edges and corners and farther off, find what the
// whole search finds.
TEST(IndexedReflections, SurfacesTheToleranceGivesNoBoxAreAskedEveryTime) {
  TWorld world;
  // A screen without walls, in the plane x = 10 facing -x: a face of six square centimetres, a
  // needle 10 m long and 2 cm wide, and an ordinary face.
  auto screen = std::make_unique<TBody>(kBodyScreen);
  const std::vector<std::array<TXYZ, 3>> corners = {
      {MakeXYZ(10, 0, 1), MakeXYZ(10, 0, 1.04), MakeXYZ(10, 0.03, 1)},
      {MakeXYZ(10, 2, 0.5), MakeXYZ(10, 2.01, 10.5), MakeXYZ(10, 2.02, 0.5)},
      {MakeXYZ(10, 5, 0), MakeXYZ(10, 5, 8), MakeXYZ(10, 15, 0)}};
  for (const auto& c : corners) ASSERT_NE(screen->AddFace(c[0], c[1], c[2], kFaceSide), nullptr);
  screen->SetBoundBox(false);
  for (const auto& face : screen->Faces) screen->ActiveFaces.push_back(face.get());
  world.AddBody(std::move(screen), false);
  world.BuildFaceIndexes();
  const TReflectorIndex& index = world.BodyIndex()->Reflectors();
  ASSERT_EQ(index.Reflectors().size(), 3u);
  EXPECT_EQ(index.AlwaysAsked(), 1u) << "the needle";
  EXPECT_EQ(index.Filed(), 2u);
  std::size_t reflections = 0;
  std::mt19937 random(5);
  for (int q = 0; q < 6000; ++q) {
    const TFace& face = *world.WBodyes.front()->Faces[static_cast<std::size_t>(q) % 3];
    // A point of the face's plane near the face: its corners weighed, some just outside.
    const double u = Uniform(random, -0.3, 1.3);
    const double v = Uniform(random, -0.3, 1.3) * (1 - std::min(1.0, std::max(0.0, u)));
    const TXYZ& a = face.Nodes[0].v->pnt;
    const TXYZ& b = face.Nodes[1].v->pnt;
    const TXYZ& c = face.Nodes[2].v->pnt;
    const TXYZ aim =
        MakeXYZ(10, a.y + u * (b.y - a.y) + v * (c.y - a.y), a.z + u * (b.z - a.z) + v * (c.z - a.z));
    const TXYZ src = MakeXYZ(Uniform(random, 0, 9.9), Uniform(random, -5, 20), Uniform(random, 0, 9));
    // The receiver on the mirrored ray from the aimed point.
    const TXYZ image = MakeXYZ(20 - src.x, src.y, src.z);
    const double t = Uniform(random, 0.2, 3);
    const TXYZ target =
        MakeXYZ(aim.x + t * (aim.x - image.x), aim.y + t * (aim.y - image.y), aim.z + t * (aim.z - image.z));
    const TReflectionResultArray whole = TWorldQueries(world).Reflect(src, target, q % 2 == 0 ? 0 : 40);
    ASSERT_EQ(Written(ReflectThroughIndex(world, src, target, q % 2 == 0 ? 0 : 40)), Written(whole))
        << "question " << q;
    reflections += whole.size();
  }
  EXPECT_GT(reflections, 400u);
}

TEST(IndexedReflections, AChangeOfTheWorldIsNotSearchedWithTheOldIndex) {
  TWorld world;
  TBody* house = world.AddSimpleHouse(
      0, 10, 90, TAXYZ{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)}, "дом");
  ASSERT_NE(house, nullptr);
  world.BuildFaceIndexes();
  const TXYZ src = MakeXYZ(25, 5, 2);
  const TXYZ target = MakeXYZ(25, 8, 2);
  ASSERT_EQ(ReflectThroughIndex(world, src, target, 1000).size(), 1u);
  // The house moved past the source: the facade indexed now faces away from it, and the one that
  // faces it is another. The index is dropped; the search is the world's own.
  house->ShiftBody(MakeXYZ(40, 0, 0));
  EXPECT_EQ(world.BodyIndex(), nullptr);
  const TReflectionResultArray now = TWorldQueries(world).Reflect(src, target, 1000);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_LT(now.front().RefWall->WallFaces.front()->Normal.x, 0);
  EXPECT_EQ(Written(ReflectThroughIndex(world, src, target, 1000)), Written(now));
}

TEST(IndexedReflections, AReceiversReflectionsAreFoundAgainAfterAChangeAndANewPreparation) {
  TWorld world;
  TBody* house = world.AddSimpleHouse(
      0, 10, 90, TAXYZ{MakeXYZ(40, 0, 0), MakeXYZ(50, 0, 0), MakeXYZ(50, 10, 0), MakeXYZ(40, 10, 0)}, "дом");
  ASSERT_NE(house, nullptr);
  world.BuildFaceIndexes();
  // A piece east of the receiver, with the house east of both: its west facade faces them.
  const TXYZ target = MakeXYZ(25, 8, 2);
  const TXYZ piece = MakeXYZ(30, 5, 1);
  const TReflectionResultArray before = TWorldQueries(world).Reflect(piece, target, 1000);
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(Written(ReflectThroughIndex(world, piece, target, 1000)), Written(before));
  // The house moved west of the receiver: now its east facade faces it, the west one does not.
  house->ShiftBody(MakeXYZ(-40, 0, 0));
  world.BuildFaceIndexes();
  const TXYZ west = MakeXYZ(20, 5, 1);
  const TReflectionResultArray after = TWorldQueries(world).Reflect(west, target, 1000);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_GT(after.front().RefWall->WallFaces.front()->Normal.x, 0);
  EXPECT_EQ(Written(ReflectThroughIndex(world, west, target, 1000)), Written(after));
}

// The index holds every reflecting surface once, whatever the number of sources and receivers
// asked about: its memory grows with the surfaces alone.
TEST(IndexedReflections, TheIndexTakesMemoryByItsSurfacesAlone) {
  TWorld world;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      tracetest::AddBuilding(world, MakeXYZ(10.0 * i, 10.0 * j, 0),
                             MakeXYZ(10.0 * i + 4, 10.0 * j + 4, 6 + (i + j) % 5));
    }
  }
  world.BuildFaceIndexes();
  const TReflectorIndex& index = world.BodyIndex()->Reflectors();
  // Twelve faces a box.
  ASSERT_EQ(index.Reflectors().size(), 400u * 12u);
  const std::size_t bytes = index.Bytes();
  EXPECT_LT(bytes, 600 * index.Reflectors().size()) << bytes;
  std::mt19937 random(2);
  for (int k = 0; k < 5000; ++k) {
    const TXYZ src = MakeXYZ(7 + 0.01 * k, 7, 3);
    const TXYZ target = MakeXYZ(Uniform(random, 0, 200), Uniform(random, 0, 200), 2);
    if (k % 250 == 0) {
      ASSERT_EQ(Written(ReflectThroughIndex(world, src, target, 5000)),
                Written(TWorldQueries(world).Reflect(src, target, 5000)));
    } else {
      ReflectThroughIndex(world, src, target, 5000);
    }
  }
  EXPECT_EQ(index.Bytes(), bytes);
}

}  // namespace
