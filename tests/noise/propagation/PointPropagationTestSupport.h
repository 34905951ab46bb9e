#pragma once
// The scenes of the point propagation tests: open hard ground without bodies unless a test adds
// them, point sources of a given level in every band and calculation points, and the expected
// free-field levels worked out term by term from ISO 9613-2.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "core/VectorMath.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundObj.h"
#include "noise/propagation/GroundAttenuation.h"
#include "noise/propagation/PointPropagation.h"
#include "noise/propagation/PropagationTestSupport.h"

namespace proptest {

class PointPropagationFixture : public ProtocolFixture {
 protected:
  PointPropagationFixture() {
    params().UseReflection = false;
    params().TerrainG = 0;
  }

  // A point source at p of `level` dB in every band, day and night, radiating into full space.
  TSoundObj& AddSource(const TXYZ& p, double level = 100) {
    TSoundObj* snd = world.SoundCommander->AddSoundToList(std::make_unique<TSoundObj>(&world));
    snd->Name = "Q";
    snd->SetPointGeometry(p);
    snd->Lw.Day.Okt.fill(level);
    snd->Lw.Night.Okt.fill(level);
    snd->Lw.CalcLa();
    snd->InitialData.Teta = 4 * std::numbers::pi;
    snd->HeightToGround = p.z;
    snd->ZeroRadius = 1000;
    return *snd;
  }

  TMicrofObj& AddMicrof(const TXYZ& p, int TimeTip = 0) {
    TMicrofObj* mic = world.SoundCommander->AddMicrofToList(std::make_unique<TMicrofObj>(&world));
    mic->Coord = p;
    mic->HeightToGround = p.z;
    mic->TimeTip = TimeTip;
    mic->TerrFon.Clear();
    mic->Lp.Clear();
    return *mic;
  }

  // The ground attenuation of the straight path with the scene's ground factors.
  TSoundVals GroundOf(const TSoundObj& snd, const TMicrofObj& mic, const TXYZ& P) {
    TSoundVals Agr;
    TCalcContext quiet = Context(false);
    CalcGroundAgr(Agr, P, mic.Coord, snd.TerrainG, mic.TerrainG, params().TerrainG, snd.HeightToGround,
                  mic.HeightToGround, world, quiet);
    return Agr;
  }

  // ISO 9613-2 formula (3) for a band of `level` dB at the source: DW - Adiv - Aatm - Agr.
  TOktavArray FreeField(const TSoundObj& snd, const TMicrofObj& mic, const TXYZ& P, double level, double DW = 0) {
    TCalcContext air = Context(false);
    const double d = Distance3D(P, mic.Coord);
    const double Adiv = d == 0 ? 0 : 20 * std::log10(d) + 11;
    const TSoundVals Agr = GroundOf(snd, mic, P);
    TOktavArray expected{};
    for (int band = 0; band < kOktavCount; ++band)
      expected[band] = level + DW - Adiv - air.Propagation().AtmAlfa[band] * d / 1000 - Agr.Okt[band];
    return expected;
  }

  // The source's own point propagated with the context, after the levels `summed` at the point.
  TDayNightVals Propagate(const TSoundObj& snd, const TMicrofObj& mic, TCalcContext& context,
                          const TDayNightVals& summed = TDayNightVals{}) {
    TDayNightVals result;
    ISOAirReduce(snd, result, snd.PointGeometry()->pnt, mic, summed, snd.Name, context);
    return result;
  }
};

inline void ExpectBandsNear(const TOktavArray& actual, const TOktavArray& expected, double tol) {
  for (int band = 0; band < kOktavCount; ++band) EXPECT_NEAR(actual[band], expected[band], tol) << "band " << band;
}

}  // namespace proptest
