// Copying a source's initial data.

#include "noise/model/InitialSoundVals.h"

#include <exception>

void TInitialSoundVals::Assign(const TInitialSoundVals& fIniData) {
  if (&fIniData == this) return;
  // A copy of its own first, so that nothing the copy does can reach back into the source.
  const TInitialSoundVals src = fIniData;
  SoundTip = src.SoundTip;
  TimeTip = src.TimeTip;
  isAkorr = src.isAkorr;
  isLp = src.isLp;
  isOktav = src.isOktav;
  isPulse = src.isPulse;
  // A user's setting for measured line and area sources: the emission models derive it only for transport.
  isMaxFromNearestPoint = src.isMaxFromNearestPoint;
  InitialVariant = src.InitialVariant;
  Ro = src.Ro;
  Teta = src.Teta;
  Fi = src.Fi;
  DayHours = src.DayHours;
  NightHours = src.NightHours;
  Kspec = src.Kspec;
  KspecID = src.KspecID;
  SrcLength = src.SrcLength;
  SrcWidth = src.SrcWidth;
  SrcHeight = src.SrcHeight;
  // The turn of the source's footprint is the user's, nothing derives it.
  SrcAng = src.SrcAng;
  SoundVals.Assign(src.SoundVals);
  KorrScale = src.KorrScale;
  AnySound.Assign(src.AnySound);
  Vent.Assign(src.Vent);
  Koguh.Assign(src.Koguh);
  OktavDirectivity.Assign(src.OktavDirectivity);
  Kond = src.Kond;
  Auto = src.Auto;
  Track = src.Track;
  Razgruz = src.Razgruz;
  Diesel = src.Diesel;
  Road = src.Road;
  SourceProps = src.SourceProps;
  LossActions.resize(src.LossActions.size());
  for (std::size_t i = 0; i < src.LossActions.size(); ++i) LossActions[i].Assign(src.LossActions[i]);
}
