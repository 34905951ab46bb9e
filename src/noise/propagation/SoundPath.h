#pragma once
// The record of one way a sound takes from a source point to a calculation point outdoors, as
// the tracing found it: what the attenuation terms of ISO 9613-2 are computed from. The parts are
// filled from the world (the relief's ground factors, the forest along the way) by the tracing
// steps; the terms are computed from a part alone, by functions that read nothing else
// (GroundTermsOf, FoliageTermsOf; an image source's ImageLossOf and SizeCriterionOf), and the
// protocol rows are written from the part and its terms.
// So the protocol shows exactly the numbers the level was computed with, and a term can be checked
// on a record written by hand, without a world.

#include <optional>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/ScreeningPaths.h"

// The ground under a way, cut into the three regions of ISO 9613-2 clause 7.3.1: the source
// region 30·hs long, the receiver region 30·hr long and the middle region between them.
struct TGroundRegions {
  // The ground factors of the three regions (0 hard, 1 porous): the relief's where the
  // calculation takes them from the relief, else the ones of the source, the receiver and the
  // calculation.
  double Gs = 0;
  double Gr = 0;
  double Gm = 0;
  // Heights of the source and the receiver above the ground, m.
  double hs = 0;
  double hr = 0;
  // The plan length of the way, unfolded over its reflection points for an image source, m.
  double dp = 0;
};

// The directivity correction of a source towards a way, ISO 9613-2 clause 6.
struct TDirectivityTerms {
  // Directivity index per band (zeros without a main direction), dB.
  TOktavArray Di{};
  // The correction of the solid angle, 10 lg(4π / Teta), dB.
  double DW = 0;
  // Dc = Di + DW per band, dB.
  TOktavArray Dc{};
  // The angle between the source's main direction and the way, degrees.
  double Angle = 0;
};

// The direct way from a source point to a calculation point. Kept on the stack of the point's
// calculation: it holds no storage of its own.
struct TSoundPath {
  // The leg: the source point, the receiver and the distance between them, m.
  TXYZ Source;
  TXYZ Receiver;
  double Distance = 0;
  // The solid angle the source radiates into, sr, and its directivity towards the receiver.
  double Teta = 0;
  TDirectivityTerms Directivity;
  // The ground under the way (found when the way is traced).
  TGroundRegions Ground;
  // The length of the way inside foliage, m.
  double FoliageLength = 0;
};

// One face on the way of an image source: where the way meets it and what it reflects.
struct TReflectingFace {
  // The name of the body the face belongs to.
  std::string_view Body;
  // The reflection point, m.
  TXYZ Point;
  // The face's reflection coefficient per band (the loss on reflection is 10 lg r), and whether
  // the face's record gives it per band rather than one value for every band.
  TOktavArray r{};
  bool PerBand = false;
};

// The way of an image source: the faces it reflects from in the order the sound meets them, the
// last one the image's own. Path holds the start of the last leg before the image's own face
// (the source itself for a first-order image) as Source, the calculation point as Receiver, the
// whole way unfolded over every reflection point as Distance, the directivity from Source towards
// the image's own face, the ground under the whole unfolded way (its plan length unfolded too) and
// the foliage on the leg from that face to the receiver.
struct TImageWay {
  TSoundPath Path;
  // The ground under the straight last leg, from the image's own face to the receiver, when
  // near-miss paths of that leg's screening add its ground term.
  TGroundRegions LastLegGround;
  // The screens on the last leg as its screening found them (the barrier variant's with the
  // parameters' UseGOST56234), with no paths when none leads round them; none while no obstacle
  // stands on that leg.
  std::optional<TScreeningOutcome> LastLegScreens;
  std::optional<TBarrierOutcome> LastLegBarrier;
  std::vector<TReflectingFace> Faces;
  // The legs before (R1) and after (R2) the image's own face, m.
  double R1 = 0;
  double R2 = 0;
  // The point the reflection on the image's own face was sought towards, and that face's
  // smallest size (for the size criterion), m.
  TXYZ Toward;
  double lmin = 0;
};
