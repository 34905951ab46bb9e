#pragma once
// The record of one way a sound takes from a source point to a calculation point outdoors, as
// the tracing found it: everything the attenuation terms of ISO 9613-2 and the level at the
// receiver are computed from. A way (TSoundWay) holds what the terms read of the source and of
// the receiver, the straight leg with the source's directivity towards it, the ground regions
// under it, what stands between (the screens, with their paths over and round the obstacles),
// the length through foliage and the images of the source in the faces it reflects from, each
// with its own way (TImageWay). The calculation's rules (TWayRules) go beside it.
//
// The tracing fills the record from the world (TraceTo, the relief's ground factors, the forest,
// the reflections); the terms and the level are computed from the record and the rules alone,
// by the functions of WayLevels.h, which read nothing else; the protocol rows are written from
// the record and the terms computed from it. So the protocol shows exactly the numbers the level
// was computed with, and a way stored as text can be computed again without a world.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/GeometryTypes.h"
#include "noise/model/PropagationState.h"
#include "noise/model/SoundValues.h"
#include "noise/propagation/ScreeningPaths.h"
#include "world/queries/ReflectionResult.h"

struct TSoundCalcParams;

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

// The directivity correction of a source towards a way, ISO 9613-2 clause 6: computed from the
// way's record (DirectivityOf).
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

// A straight way from a source point (or the start of an image's last leg) to a calculation
// point. Kept on the stack of the point's calculation.
struct TSoundPath {
  // The leg: the source point, the receiver and the distance between them (for an image, the
  // whole way unfolded over its reflection points), m.
  TXYZ Source;
  TXYZ Receiver;
  double Distance = 0;
  // The solid angle the source radiates into, sr, and the source's directivity index towards
  // the way with the angle it was read at (the source's diagram, read when the way is traced).
  double Teta = 0;
  TOktavArray Di{};
  double DiAngle = 0;
  // The ground under the way, found when the calculation needs its ground term.
  std::optional<TGroundRegions> Ground;
  // The length of the way inside foliage, m.
  double FoliageLength = 0;
};

// The piece of a line or area source an equivalent point stands for, as its power terms read it
// (ISO 9613-2 clause 4); nothing for a point source.
struct TWayPiece {
  // A line piece's length, m; an area part's area, m².
  double Length = 0;
  double Area = 0;
  // A low-intensity driveway: the speed it is calculated with (km/h) and its passes per hour
  // by day and by night.
  bool Driveway = false;
  double Speed = 0;
  double Na = 0;
  double NaNight = 0;
  // A motor road's gradient correction: the piece's slope (%) and the road method's correction
  // for it (dB).
  bool Gradient = false;
  double Slope = 0;
  double GradientTerm = 0;
};

// What the terms read of the source.
struct TWaySource {
  // 0 a point source, 1 a piece of a line, 2 a part of an area.
  int GeomTip = 0;
  // The periods the source works in: 0 both, 1 the day, 2 the night, any other none.
  int TimeTip = 0;
  // The maximum of a piece is that of the source's nearest point (not raised by the piece).
  bool MaxFromNearestPoint = false;
  // The power per period (per metre or square metre for a piece) and that of the maximum sound.
  TDayNightVals Lw;
  TDayNightVals MaxSpectr;
  TWayPiece Piece;
};

// What the terms read of the receiver, and the forms its protocol asks for.
struct TWayReceiver {
  // The periods the point evaluates: 0 both, 1 the day, 2 the night.
  int TimeTip = 0;
  // The A-levels of the point's background by day and by night, dBA.
  double BackgroundDay = 0;
  double BackgroundNight = 0;
  // The pieces of lines and areas, the images and the screens in short form.
  bool ShortRoads = false;
  bool ShortReflections = false;
  bool ShortDifractions = false;
};

// How the obstacles stand on a way, as far as it was traced.
enum class TObstacles : std::uint8_t {
  // Not traced: the calculation stopped before (a cut, or what came before on an image's way).
  NotTraced,
  // The source point lies inside an obstacle.
  Inside,
  // No obstacle on the way.
  Free,
  // Obstacles stand on the way (or near it: NearMiss); the screens hold the paths round them,
  // none when no path leads round.
  Screened,
  // An image's last leg runs into a body while the images are not diffracted.
  Blocked,
};

// One face on the way of an image source: where the way meets it and what it reflects.
struct TReflectingFace {
  // The name of the body the face belongs to (the body's own, or a stored way's).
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
  // Made member by member: a list of images made at once would first clear every byte of each.
  TImageWay() {}

  // The chain of reflections as the world found them, which the tracing of the way's later
  // stages starts from; no term reads it, and a stored way has none.
  TReflectionResultArray Chain;
  // The image counts at all: within the order of reflection, on a face, not a source standing at
  // its own face. An image out of scope has nothing else recorded.
  bool InScope = false;
  TSoundPath Path;
  std::vector<TReflectingFace> Faces;
  // The legs before (R1) and after (R2) the image's own face, m.
  double R1 = 0;
  double R2 = 0;
  // The point the reflection on the image's own face was sought towards, m.
  TXYZ Toward;
  // The last leg, from the image's own face to the receiver: its obstacles, the screens on it
  // (the barrier variant's with the rules' UseGOST56234), and the ground under the straight leg
  // when near-miss paths of its screening add its ground term.
  TObstacles LastLeg = TObstacles::NotTraced;
  bool NearMiss = false;
  TScreens LastLegScreens;
  std::optional<TGroundRegions> LastLegGround;
  // The smallest size of the image's own face, for the size criterion, m.
  double lmin = 0;
  // The images of this image one order higher, as far as they were sought.
  bool ReReflectionsTraced = false;
  std::vector<TImageWay> ReReflections;
};

// The whole way of one point of a source (its own point or an equivalent point of a piece) to a
// calculation point outdoors.
struct TSoundWay {
  TWaySource Source;
  TWayReceiver Receiver;
  TSoundPath Path;
  // The obstacles on the straight way, and the screens round them (the barrier variant's with
  // the rules' UseGOST56234; near-miss paths when the straight way is free but passes close by).
  TObstacles Obstacles = TObstacles::NotTraced;
  bool NearMiss = false;
  TScreens Screens;
  // The accepted reflections, each an image source with its way, once they were sought.
  bool ReflectionsTraced = false;
  std::vector<TImageWay> Images;
};

// The rules a way is computed by: the switches and limits of the calculation's parameters the
// terms read, and its atmosphere.
struct TWayRules {
  bool UseFon = false;
  // The background the image sources of higher orders are compared with, dBA.
  double Fon = 0;
  double LmaxDiff = -1;
  bool UseGOST56234 = true;
  bool UseStrictGOST56234 = true;
  bool Use2025 = true;
  bool UseReflection = true;
  bool DoGrowMax = false;
  int ReflectionDepth = 1;
  TPropagationState Air;
};

// The rules of a calculation with these parameters in this atmosphere.
TWayRules WayRulesOf(const TSoundCalcParams& params, const TPropagationState& air);
