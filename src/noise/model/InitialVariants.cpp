// The input variant of a source's initial data kept in step with its three flags, the preset of
// a single transport source, and the characteristic size of a point source.

#include <algorithm>
#include <cmath>

#include "noise/model/InitialSoundVals.h"
#include "noise/model/SoundObj.h"

namespace {


struct TVariantFlags {
  int variant;
  bool isLp;
  bool isAkorr;
  bool isOktav;
};

// The flags each variant stands for (4 and 5 belong to their kinds, not to flags).
constexpr TVariantFlags kVariantFlags[] = {
    {kVariantOktavLw, false, false, true},       {kVariantOktavLwA, false, true, true},
    {kVariantOktavLp, true, false, true},        {kVariantLaAtDistance, true, true, false},
    {kVariantOktavLpA, true, true, true},        {kVariantLwAWithIndex, false, true, false},
};

constexpr int kVariantUnknown = -1;

}  // namespace

void TInitialSoundVals::GetVariant() {
  InitialVariant = kVariantUnknown;
  if (isOktav && !isLp) InitialVariant = isAkorr ? kVariantOktavLwA : kVariantOktavLw;
  if (!isOktav && !isLp && isAkorr) InitialVariant = kVariantLwAWithIndex;
  if (isOktav && isLp) InitialVariant = isAkorr ? kVariantOktavLpA : kVariantOktavLp;
  // One level at a distance, whether or not it was marked A-weighted.
  if (!isOktav && isLp) InitialVariant = kVariantLaAtDistance;
  if (SoundTip == kSoundTipVentilation) InitialVariant = kVariantVentilation;
  if (SoundTip == kSoundTipTransport) {
    InitialVariant = kVariantTransport;
    isLp = true;
    isOktav = false;
  }
  if (InitialVariant == kVariantUnknown) {
    InitialVariant = kVariantOktavLw;
    SetVariant();
  }
}

void TInitialSoundVals::SetVariant() {
  for (const TVariantFlags& flags : kVariantFlags) {
    if (flags.variant != InitialVariant) continue;
    isLp = flags.isLp;
    isAkorr = flags.isAkorr;
    isOktav = flags.isOktav;
    return;
  }
}

void TInitialSoundVals::SetRoadTipProps() {
  if (SoundTip != kSoundTipTransport || Road.RoadTip != kRoadTipSingleSource) return;
  isLp = true;
  isOktav = false;
  Road.CalcLa = false;
}

void TInitialSoundVals::GetSrcGabarit() {
  if (Owner == nullptr || Owner->GeomTip != kSoundPoint) return;
  if (Owner->isSoundChannel) {
    // A surface not computed yet (0 or less) gives no size rather than a NaN.
    SrcGabarit = std::sqrt(std::max(0.0, Owner->ComplexSurface));
    return;
  }
  SrcGabarit = SrcLength;
  if (SrcWidth > SrcGabarit) SrcGabarit = SrcWidth;
  if (SrcHeight > SrcGabarit) SrcGabarit = SrcHeight;
}
