// Reflectors found once per source: the reflection search of every receiver, testing only the
// walls and faces kept for its source, finds exactly what the world's whole search finds, in the
// same order and bit for bit.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/VectorMath.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"
#include "world/TracingFixtures.h"
#include "world/bodies/Body.h"
#include "world/bodies/MeshElements.h"
#include "world/bodies/Wall.h"
#include "world/queries/BodyIndex.h"
#include "world/queries/SourceReflectors.h"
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

TEST(SourceReflectors, EveryReceiverFindsWhatTheWholeSearchFinds) {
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
          PrepareSourceReflectors(world, src, zeroRadius);
          ASSERT_NE(world.BodyIndex()->Reflectors(src, zeroRadius, reliefReflects), nullptr);
          for (int r = 0; r < 25; ++r) {
            const TXYZ target =
                MakeXYZ(Uniform(random, -10, 210), Uniform(random, -10, 210), Uniform(random, 1, 20));
            const TReflectionResultArray whole = TWorldQueries(world).Reflect(src, target, zeroRadius);
            const TReflectionResultArray kept = ReflectFromPreparedSource(world, src, target, zeroRadius);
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

// Sources the preparation did not name (the pieces of line sources) search the reflectors facing
// their receiver, kept per receiver by the thread: receivers asked about in turn, again after
// others, and after a change of the world and a new preparation, all find what the whole search
// finds.
TEST(SourceReflectors, ASourceNotNamedFindsWhatTheWholeSearchFindsTowardsEveryReceiver) {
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
              ASSERT_EQ(world.BodyIndex()->Reflectors(pieces[s], zeroRadius, reliefReflects), nullptr);
              const TReflectionResultArray whole =
                  TWorldQueries(world).Reflect(pieces[s], receivers[r], zeroRadius);
              ASSERT_EQ(Written(ReflectFromPreparedSource(world, pieces[s], receivers[r], zeroRadius)),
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
    // The thread now keeps the first receiver's list; then a house moves past that receiver, so
    // that the walls that faced it face away and the others face it, and another is hidden.
    world.SoundCommander->SoundParams.UseReliefReflection = true;
    ReflectFromPreparedSource(world, pieces[0], receivers[0], 0);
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

// Box houses without facade walls reflect by their faces, whose bounds are kept towards the
// named source, or towards the receiver for the pieces of a line: receivers on a face's plane,
// a hair in front of it or behind it, on a corner, beside the houses and far away all find what
// the whole search finds.
TEST(SourceReflectors, BoxesReflectByTheirFacesAsTheWholeSearchFinds) {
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
    const TXYZ along = MakeXYZ(corner.x + Uniform(random, -30, 30) * n.y, corner.y - Uniform(random, -30, 30) * n.x,
                               Uniform(random, 3, 20));
    const double off = face.PlaneValue(along) / std::sqrt(face.A * face.A + face.B * face.B + face.C * face.C);
    switch (k % 6) {
      case 0: return MakeXYZ(along.x - n.x * off, along.y - n.y * off, along.z - n.z * off);
      case 1: return MakeXYZ(along.x - n.x * (off - 1e-9), along.y - n.y * (off - 1e-9), along.z);
      case 2: return MakeXYZ(along.x - n.x * (off + 1e-6), along.y - n.y * (off + 1e-6), along.z);
      case 3: return corner;
      case 4: return MakeXYZ(Uniform(random, -9000, 9000), Uniform(random, -9000, 9000), Uniform(random, 0, 200));
      default: return MakeXYZ(Uniform(random, -10, 210), Uniform(random, -10, 210), Uniform(random, 3, 25));
    }
  };
  std::vector<TXYZ> sources;
  for (int s = 0; s < 6; ++s) {
    sources.push_back(s < 4 ? MakeXYZ(Uniform(random, 0, 200), Uniform(random, 0, 200), Uniform(random, 3, 12))
                            : receiverNear(7 * s));
    PrepareSourceReflectors(world, sources.back(), s == 5 ? 120 : 0);
  }
  std::size_t reflections = 0;
  std::size_t byAHair = 0;
  for (int r = 0; r < 1200; ++r) {
    const TXYZ target = receiverNear(r);
    // The named sources, then pieces of a line not named.
    for (std::size_t s = 0; s < sources.size(); ++s) {
      const double radius = s == 5 ? 120 : 0;
      ASSERT_NE(world.BodyIndex()->Reflectors(sources[s], radius, true), nullptr);
      const TReflectionResultArray whole = TWorldQueries(world).Reflect(sources[s], target, radius);
      ASSERT_EQ(Written(ReflectFromPreparedSource(world, sources[s], target, radius)), Written(whole))
          << "receiver " << r << " source " << s;
      reflections += whole.size();
      if (r % 6 == 1 || r % 6 == 2) byAHair += whole.size();
    }
    for (int p = 0; p < 4; ++p) {
      const TXYZ piece = p == 3 ? receiverNear(r + 11) : MakeXYZ(Uniform(random, -10, 210), 100 + 4.0 * p, 2.5);
      ASSERT_EQ(world.BodyIndex()->Reflectors(piece, 0, true), nullptr);
      const TReflectionResultArray whole = TWorldQueries(world).Reflect(piece, target, 0);
      ASSERT_EQ(Written(ReflectFromPreparedSource(world, piece, target, 0)), Written(whole))
          << "receiver " << r << " piece " << p;
      reflections += whole.size();
    }
  }
  // Plenty of reflections, a good share of them towards receivers a hair off a face's plane.
  EXPECT_GT(reflections, 250u);
  EXPECT_GT(byAHair, 60u);
}

TEST(SourceReflectors, OnlyTheWallsAndFacesFacingTheSourceAreKept) {
  TWorld world;
  // Two houses west and east of the source: only the facades turned to it can reflect.
  TBody* west = world.AddSimpleHouse(
      0, 10, 90, TAXYZ{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)}, "запад");
  TBody* east = world.AddSimpleHouse(
      0, 10, 90, TAXYZ{MakeXYZ(40, 0, 0), MakeXYZ(50, 0, 0), MakeXYZ(50, 10, 0), MakeXYZ(40, 10, 0)},
      "восток");
  ASSERT_NE(west, nullptr);
  ASSERT_NE(east, nullptr);
  world.SoundCommander->SoundParams.UseReliefReflection = true;
  world.BuildFaceIndexes();
  const TXYZ src = MakeXYZ(25, 5, 2);
  PrepareSourceReflectors(world, src, 1000);
  const TReflectorList* kept = world.BodyIndex()->Reflectors(src, 1000, true);
  ASSERT_NE(kept, nullptr);
  ASSERT_EQ(kept->size(), 2u);
  for (const TBodyReflectors& body : *kept) {
    SCOPED_TRACE(body.Body->Name);
    EXPECT_TRUE(body.Faces.empty()) << "a house reflects by its walls";
    // Of the four facades, the roof and the base, the source at 2 m sees one facade and the roof
    // plane from below does not face it.
    ASSERT_EQ(body.Walls.size(), 1u);
    const TFace* first = body.Walls.front()->WallFaces.front();
    EXPECT_DOUBLE_EQ(std::fabs(first->Normal.x), 1) << "the facade turned to the source";
  }
  // Another radius, or a source the preparation did not name, has nothing kept: the search is
  // then the world's own.
  EXPECT_EQ(world.BodyIndex()->Reflectors(src, 500, true), nullptr);
  EXPECT_EQ(world.BodyIndex()->Reflectors(MakeXYZ(25, 5, 2.5), 1000, true), nullptr);
  const TReflectionResultArray unnamed =
      TWorldQueries(world).Reflect(MakeXYZ(25, 5, 2.5), MakeXYZ(25, 8, 2), 1000);
  EXPECT_EQ(unnamed.size(), 2u);
  EXPECT_EQ(Written(ReflectFromPreparedSource(world, MakeXYZ(25, 5, 2.5), MakeXYZ(25, 8, 2), 1000)),
            Written(unnamed));
}

TEST(SourceReflectors, AChangeOfTheWorldDropsWhatWasKept) {
  TWorld world;
  TBody* house = world.AddSimpleHouse(
      0, 10, 90, TAXYZ{MakeXYZ(0, 0, 0), MakeXYZ(10, 0, 0), MakeXYZ(10, 10, 0), MakeXYZ(0, 10, 0)}, "дом");
  ASSERT_NE(house, nullptr);
  world.BuildFaceIndexes();
  const TXYZ src = MakeXYZ(25, 5, 2);
  const TXYZ target = MakeXYZ(25, 8, 2);
  PrepareSourceReflectors(world, src, 1000);
  ASSERT_EQ(ReflectFromPreparedSource(world, src, target, 1000).size(), 1u);
  // The house moved past the source: the facade kept now faces away from it, and the one that
  // faces it was not kept. Nothing kept may be used.
  house->ShiftBody(MakeXYZ(40, 0, 0));
  EXPECT_EQ(world.BodyIndex(), nullptr);
  const TReflectionResultArray now = TWorldQueries(world).Reflect(src, target, 1000);
  ASSERT_EQ(now.size(), 1u);
  EXPECT_LT(now.front().RefWall->WallFaces.front()->Normal.x, 0);
  EXPECT_EQ(Written(ReflectFromPreparedSource(world, src, target, 1000)), Written(now));
  // Without a body index the preparation keeps nothing.
  PrepareSourceReflectors(world, src, 1000);
  EXPECT_EQ(world.BodyIndex(), nullptr);
}

TEST(SourceReflectors, AReceiversReflectorsAreFoundAgainAfterAChangeAndANewPreparation) {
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
  EXPECT_EQ(Written(ReflectFromPreparedSource(world, piece, target, 1000)), Written(before));
  // The house moved west of the receiver: now its east facade faces it, the west one does not.
  house->ShiftBody(MakeXYZ(-40, 0, 0));
  world.BuildFaceIndexes();
  const TXYZ west = MakeXYZ(20, 5, 1);
  const TReflectionResultArray after = TWorldQueries(world).Reflect(west, target, 1000);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_GT(after.front().RefWall->WallFaces.front()->Normal.x, 0);
  EXPECT_EQ(Written(ReflectFromPreparedSource(world, west, target, 1000)), Written(after));
}

TEST(SourceReflectors, WhatIsKeptStaysWithinItsMemoryBound) {
  TWorld world;
  for (int i = 0; i < 20; ++i) {
    for (int j = 0; j < 20; ++j) {
      tracetest::AddBuilding(world, MakeXYZ(10.0 * i, 10.0 * j, 0),
                             MakeXYZ(10.0 * i + 4, 10.0 * j + 4, 6 + (i + j) % 5));
    }
  }
  world.BuildFaceIndexes();
  TBodyIndex& index = *world.BodyIndex();
  // More sources than the bound holds lists for: about 1 750 fit.
  constexpr int kSources = 5000;
  std::size_t kept = 0;
  std::size_t lastKept = 0;
  std::size_t withBounds = 0;
  std::size_t lastWithBounds = 0;
  for (int k = 0; k < kSources; ++k) {
    const TXYZ src = MakeXYZ(7 + 0.01 * k, 7, 3);
    PrepareSourceReflectors(world, src, 5000);
    const TReflectorList* list = index.Reflectors(src, 5000, world.SoundCommander->SoundParams.UseReliefReflection);
    if (list != nullptr) {
      ++kept;
      lastKept = static_cast<std::size_t>(k);
      if (list->HasBounds()) {
        ++withBounds;
        lastWithBounds = static_cast<std::size_t>(k);
      }
    }
  }
  // The faces' bounds go with the first lists, up to half the bound; the lists after them are
  // kept without.
  EXPECT_GT(withBounds, 10u);
  EXPECT_EQ(lastWithBounds + 1, withBounds);
  EXPECT_GT(kept, 2 * withBounds);
  EXPECT_LE(index.KeptBytes(), TBodyIndex::kMaxKeptBytes);
  // The first sources are kept until the bound, none after it.
  EXPECT_GT(kept, 100u);
  EXPECT_LT(kept, static_cast<std::size_t>(kSources));
  EXPECT_EQ(lastKept + 1, kept);
  // A source left out searches as the world does.
  const TXYZ late = MakeXYZ(7 + 0.01 * (kSources - 1), 7, 3);
  const TXYZ target = MakeXYZ(95, 3, 2);
  const TReflectionResultArray whole = TWorldQueries(world).Reflect(late, target, 5000);
  EXPECT_FALSE(whole.empty());
  EXPECT_EQ(Written(ReflectFromPreparedSource(world, late, target, 5000)), Written(whole));
}

}  // namespace
