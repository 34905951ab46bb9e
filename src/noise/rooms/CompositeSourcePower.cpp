// The sound power of a composite source: a wall, slab, window, door, slab opening or sound channel
// that carries the sound of its room out (into the open air or a neighbouring room), or outdoor
// sound into its room. From the level L at the companion point (2 m in front of the construction):
//   Lw = L + 10 lg S - R - s   (SNiP 23-03-2003 formula (16.28) of the handbook)
// with S the radiating area, R the insulation of the construction, and s = 6 dB for an outward
// source of a room calculated by SNiP 23-03-2003; a sound channel takes its cross-section and the
// attenuation of its duct network instead, with no step; an area source gets its power per m².
// The spectrum of the maximum level is carried through the same steps.

#include "noise/rooms/CompositeSourcePower.h"

#include <cmath>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "noise/emission/DuctNetwork.h"
#include "noise/model/CalcContext.h"
#include "noise/model/NoiseLib.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/IndoorPropagation.h"
#include "noise/rooms/RoomAnswers.h"
#include "world/Architect.h"
#include "world/bodies/FloorGap.h"
#include "world/bodies/Gap.h"
#include "world/bodies/PolygonBody.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomFloorWall.h"
#include "world/bodies/RoomWall.h"

namespace {

// The step of an outward source of a SNiP room: its companion point stands in the room's
// reverberant field, which the construction sees from one side only.
constexpr double kOutwardStep = 6;

bool IsEntering(const TSoundObj& snd) {
  return snd.ComplexRoom != nullptr && snd.ComplexRoom == snd.ParentRoom;
}

bool Counts(const TSoundObj* src, bool skipDisabled) {
  return src != nullptr && src->Visible && !src->BadGeometry && !(skipDisabled && src->Disabled);
}

// The outdoor level at the companion point of an entering source: the point is calculated at
// ComplexPoint (the full outdoor calculation; the rooms are not prepared again for it), which
// leaves the level in Lp, with its impulsive contributions in PulseResults. A calculation that
// failed gives no power: the error goes on, naming the source.
TDayNightVals EnteringCompanionLevel(TSoundObj& snd, const TRoomAnswers& answers) {
  TMicrofObj& mic = *snd.ComplexMicrof;
  mic.Coord = snd.ComplexPoint;
  try {
    answers.AskCompanion(mic);
  } catch (const std::exception& e) {
    throw std::runtime_error("расчётная точка «" + mic.Name + "» комплексного источника «" + snd.Name +
                             "» не рассчитана: " + e.what());
  }
  TDayNightVals L = mic.Lp;
  if (!mic.PulseResults.empty()) snd.InitialData.isPulse = true;
  snd.InitialData.TimeTip = mic.TimeTip;
  return L;
}

// The room level at the companion point of an outward source: the room's own sources, the
// composite sources entering it from neighbouring rooms and, for a source into a neighbouring
// room when WithAirSounds, the outdoor sound entering it.
TDayNightVals OutwardCompanionLevel(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds,
                                    const TRoomAnswers& answers) {
  TRoom& room = *snd.ParentRoom;
  std::unique_ptr<TMicrofObj> temporary;
  const TMicrofObj* mic = snd.ComplexMicrof.get();
  if (mic == nullptr) {
    temporary = std::make_unique<TMicrofObj>(snd.ParentWorld);
    temporary->ParentRoom = &room;
    temporary->Coord = snd.ComplexPoint;
    temporary->Lp.Clear();
    mic = temporary.get();
  }
  TCalcContext ctx(snd.ParentWorld != nullptr ? snd.ParentWorld->ExcelReport.get() : nullptr);
  TDayNightVals L;
  L.Clear();
  const auto add = [&](const TSoundObj* src) {
    L.EnSum(answers.AskRoomLevels(*src, *mic, ctx), commander.SoundParams.DoGrowMax);
    if (src->InitialData.isPulse) snd.InitialData.isPulse = true;
  };
  for (const TSoundObj* src : room.Sounds) {
    if (Counts(src, false)) add(src);
  }
  for (const TSoundObj* src : room.InSounds) {
    if (Counts(src, true)) add(src);
  }
  if (WithAirSounds && snd.ComplexRoom != nullptr) {
    for (const TSoundObj* src : room.AirComplexSounds) {
      if (Counts(src, true)) add(src);
    }
  }
  L.CalcLa();
  return L;
}

// L and the maximum spectrum M go through the construction together.
struct TPowerAndMaximum {
  TDayNightVals& L;
  TDayNightVals& M;
  // + 10 lg S on the bands that are not 0 (only for an area above 0).
  void AddArea(double S) {
    if (!(S > 0)) return;
    L.PlusToOktNoZero(10 * std::log10(S));
    M.PlusToOktNoZero(10 * std::log10(S));
  }
  template <typename Loss>
  void Subtract(const Loss& loss) {
    L.MinusToOktNoZero(loss);
    M.MinusToOktNoZero(loss);
  }
};

// The area and insulation of the construction: the whole wall or slab when its composite
// insulation is asked for or the source stands for no opening, else the opening alone.
template <typename Construction, typename Opening>
void ThroughConstruction(TPowerAndMaximum& p, const TSoundObj& snd, const Construction& construction,
                         const Opening* opening) {
  if (construction.Props.SoundProps.UseFullIsolation || opening == nullptr) {
    p.AddArea(snd.ComplexSurface);
    p.Subtract(construction.GetWallIsolation());
  } else {
    p.AddArea(opening->GapSurface());
    p.Subtract(opening->GetGapIsolation());
  }
}

// An area source radiates its power per square metre.
void PerSquareMetre(TPowerAndMaximum& p, const TSoundObj& snd) {
  TPolygonBody* area = snd.AreaGeometry();
  if (area == nullptr) return;
  area->GetSurface();
  if (area->Surface > 0) p.Subtract(10 * std::log10(area->Surface));
}

}  // namespace

TDayNightVals GetComplexSoundLw(TSoundCommander& commander, TSoundObj& snd, bool WithAirSounds,
                               const TRoomAnswers& answers) {
  TDayNightVals result;
  result.Clear();
  if (!snd.isComplexSound) return result;
  snd.Lw.Clear();
  if (snd.BadGeometry || snd.ParentRoom == nullptr) return result;
  TInitialSoundVals& data = snd.InitialData;
  data.isPulse = false;
  data.TimeTip = 0;
  data.GetSrcGabarit();
  const bool entering = IsEntering(snd);
  if (entering && snd.ComplexMicrof == nullptr) return result;
  TDayNightVals L =
      entering ? EnteringCompanionLevel(snd, answers) : OutwardCompanionLevel(commander, snd, WithAirSounds, answers);
  snd.ComplexLp = L;

  // The maximum spectrum: the companion's bands raised by its MaxLa - La.
  TDayNightVals& M = data.MaxSpectr;
  L.Day.TempVal = L.Day.MaxLa - L.Day.La;
  L.Night.TempVal = L.Night.MaxLa - L.Night.La;
  M = L;
  M.Day.PlusToOktNoZero(L.Day.TempVal);
  M.Night.PlusToOktNoZero(L.Night.TempVal);

  TPowerAndMaximum p{L, M};
  if (snd.isSoundChannel) {
    // A channel's cross-section and duct network; no step.
    if (!(snd.ComplexSurface > 0)) {
      snd.FindZeroRadius();
      return result;
    }
    p.AddArea(snd.ComplexSurface);
    p.Subtract(GetVentset(data));
  } else {
    snd.GetComplexSurface();
    if (snd.ParentRoomFloorWall != nullptr) {
      ThroughConstruction(p, snd, *snd.ParentRoomFloorWall, snd.ParentFloorGap);
    } else if (snd.ParentRoomWall != nullptr) {
      ThroughConstruction(p, snd, *snd.ParentRoomWall, snd.ParentRWGap);
    }
    // Every room that is not an SP 254.1325800.2016 room is calculated by SNiP 23-03-2003.
    if (RoomMethodOf(*snd.ParentRoom) == TRoomMethod::Snip && !entering) p.Subtract(kOutwardStep);
  }
  if (snd.GeomTip == kSoundArea) PerSquareMetre(p, snd);

  M.CalcLa();
  L.CalcLa();
  L.Day.MaxLa = M.Day.La;
  L.Night.MaxLa = M.Night.La;
  snd.Lw = L;
  result = L;
  snd.FindZeroRadius();
  return result;
}
