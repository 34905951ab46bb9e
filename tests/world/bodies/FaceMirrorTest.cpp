// A face kept by a prepared reflection search reflects exactly as the face itself does: the same
// answer and the same reflection point, bit for bit, from the values kept with it.

#include "world/bodies/FaceMirror.h"

#include <gtest/gtest.h>

#include <random>

#include "world/MirrorPathsFixture.h"
#include "world/bodies/MeshElements.h"

namespace {

using mirrorpaths::AddFaces;
using mirrorpaths::PointsAround;
using mirrorpaths::SameBits;
using mirrorpaths::Uniform;

TEST(FaceMirror, AKeptFaceReflectsAsTheFaceItself) {
  TWorld world;
  AddFaces(world);
  // A hidden face is kept by no search, but its test still says no.
  world.WBodyes[1]->Faces[3]->tip = kFaceHidden;

  std::mt19937_64 random(1214);
  const double radii[] = {0, 0, 30, 150, 1000};
  int cases = 0, reflections = 0, offFace = 0, beyondRadius = 0;
  for (const auto& body : world.WBodyes) {
    for (const auto& face : body->Faces) {
      const TFaceMirror mirror = MirrorOf(face.get());
      ASSERT_EQ(mirror.Face, face.get());
      for (int k = 0; k < 60; ++k, ++cases) {
        const auto [from, to] = PointsAround(random, *face);
        double radius = radii[std::uniform_int_distribution<int>(0, 4)(random)];
        // Now and then a radius just at the reflected path's length.
        if (k % 7 == 0) {
          TXYZ ref;
          bool on = false;
          if (face->CanReflect(from, to, ref, on, 0)) radius = Distance3D(ref, from) + Distance3D(ref, to) * (1 + Uniform(random, -1e-12, 1e-12));
        }
        TXYZ expected{}, found{};
        bool onFace = false;
        const bool plain = face->CanReflect(from, to, expected, onFace, radius);
        const bool kept = ReflectsOnFace(mirror, from, to, radius, found);
        ASSERT_EQ(kept, plain && onFace) << "body " << body->Name << " case " << k;
        if (kept) {
          ++reflections;
          ASSERT_TRUE(SameBits(found, expected)) << "case " << k;
        }
        offFace += plain && !onFace;
        TXYZ unbounded;
        bool onUnbounded = false;
        beyondRadius += !plain && face->CanReflect(from, to, unbounded, onUnbounded, 0) && onUnbounded;
      }
    }
  }
  // Reflections on the faces, crossings beside them and paths beyond the radius all occur.
  EXPECT_GT(reflections, cases / 10);
  EXPECT_GT(offFace, cases / 20);
  EXPECT_GT(beyondRadius, 50);
}

}  // namespace
