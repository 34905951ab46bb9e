#include "noise/rooms/RoomPreparation.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/ObjectLists.h"
#include "noise/model/SoundCommander.h"
#include "noise/model/SoundObj.h"
#include "noise/rooms/CompositeSourceCreation.h"
#include "noise/rooms/SoundRoomsLists.h"
#include "platform/FailurePoints.h"
#include "world/Architect.h"
#include "world/bodies/Body.h"
#include "world/bodies/Floor.h"
#include "world/bodies/Room.h"
#include "world/bodies/RoomWall.h"

namespace {

bool IsAirToRoom(const TSoundObj& snd) {
  return snd.ComplexRoom != nullptr && snd.ComplexRoom == snd.ParentRoom;
}

// A composite source takes part when it is visible, not switched off by the tracing and well
// formed; an ordinary source of a room counts under the same three tests.
bool IsActive(const TSoundObj* snd) {
  return snd != nullptr && snd->Visible && !snd->Disabled && !snd->BadGeometry;
}

bool Contains(const std::vector<TRoom*>& list, const TRoom* room) {
  return std::find(list.begin(), list.end(), room) != list.end();
}

double Loudness(const TRoom& room) {
  return EnergySum(room.SoundProps.AllLw.Day.La, room.SoundProps.AllLw.Night.La);
}

// The loudest room of pending; a later room wins only when strictly louder, so of equal rooms the
// earliest is taken.
std::size_t LoudestIndex(const std::vector<TRoom*>& pending) {
  std::size_t best = 0;
  double bestLoudness = Loudness(*pending[0]);
  for (std::size_t i = 1; i < pending.size(); ++i) {
    const double loudness = Loudness(*pending[i]);
    if (loudness > bestLoudness) {
      best = i;
      bestLoudness = loudness;
    }
  }
  return best;
}

// Loudest first from pending: passes each room's power through its active composite sources
// into quieter rooms and disables those that would carry sound back; the rooms in processing
// order. WithAirSounds: the second tracing (outdoor sound carried on, rooms with only outdoor
// sound radiate nothing back outdoors).
std::vector<TRoom*> TraceLoudestFirst(TSoundCommander& commander, std::vector<TRoom*> pending,
                                      bool WithAirSounds, const TRoomAnswers& answers) {
  const bool growMax = commander.SoundParams.DoGrowMax;
  std::vector<TRoom*> done;
  while (!pending.empty()) {
    const std::size_t index = LoudestIndex(pending);
    TRoom* room = pending[index];
    const TDayNightVals& all = room->SoundProps.AllLw;
    if (all.Day.La <= 0 && all.Night.La <= 0) {
      // The loudest is silent, so are the rest: they are left out.
      done.push_back(room);
      break;
    }
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(index));
    for (TSoundObj* in : room->InSounds) {
      if (in != nullptr && !Contains(done, in->ParentRoom)) in->Disabled = true;
    }
    for (TSoundObj* out : room->ComplexSounds) {
      if (out != nullptr && out->ComplexRoom != nullptr && Contains(done, out->ComplexRoom)) out->Disabled = true;
    }
    if (WithAirSounds) {
      // A room that holds only outdoor sound radiates nothing back outdoors.
      const auto counts = [](const std::vector<TSoundObj*>& list) {
        return std::count_if(list.begin(), list.end(), [](const TSoundObj* s) { return IsActive(s); });
      };
      if (counts(room->Sounds) + counts(room->InSounds) == 0) {
        for (TSoundObj* out : room->ComplexSounds) {
          if (out != nullptr && out->ComplexRoom == nullptr) out->Disabled = true;
        }
      }
    }
    done.push_back(room);
    for (TSoundObj* out : room->ComplexSounds) {
      if (!IsActive(out)) continue;
      answers.AskCompositePower(commander, *out, WithAirSounds);
      TRoom* target = out->ComplexRoom;
      if (target == nullptr) continue;
      target->SoundProps.AllLw.EnSum(out->Lw, growMax);
      target->SoundProps.AllLw.CalcLa();
      if (!Contains(pending, target)) {
        answers.AskRoomConstant(commander, *target);
        pending.push_back(target);
      }
    }
  }
  return done;
}

// OwnLw, AllLw and IsPulse of every room of every building cleared, and the bodies standing in
// each room collected again (the room method of the points reads them from their tasks).
void ResetRooms(TSoundCommander& commander) {
  if (commander.ParentWorld == nullptr) return;
  for (const auto& body : commander.ParentWorld->WBodyes) {
    for (const auto& floor : body->Floors) {
      for (const auto& room : floor->Rooms) {
        room->SoundProps.OwnLw.Clear();
        room->SoundProps.AllLw.Clear();
        room->SoundProps.IsPulse = false;
        room->AddInBodies();
      }
    }
  }
}

// No source is in a room or composite, and MakeAllComplexSounds would create none: the
// preparation then only empties the lists and resets the rooms.
bool NoRoomSoundToPrepare(const TSoundCommander& commander) {
  for (const auto& snd : commander.Sounds) {
    if (snd->ParentRoom != nullptr || snd->isComplexSound) return false;
  }
  if (commander.SoundParams.ManualCreateComplexSounds || commander.Sounds.empty() ||
      commander.ParentWorld == nullptr)
    return true;
  // MakeAllComplexSounds creates sources only for the windows and doors of rooms.
  for (const auto& body : commander.ParentWorld->WBodyes) {
    for (const auto& floor : body->Floors) {
      for (const auto& room : floor->Rooms) {
        if (room->GapsCount() > 0) return false;
      }
    }
  }
  return true;
}

}  // namespace

void RefreshSoundRooms(TSoundCommander& commander) {
  commander.SoundRooms.clear();
  for (const auto& each : commander.Sounds) {
    const TSoundObj& snd = *each;
    if (snd.ParentRoom == nullptr) continue;
    if (!snd.isComplexSound || IsAirToRoom(snd)) commander.AddToSoundRoomsList(snd.ParentRoom);
  }
}

void InitRoomOwnLw(TSoundCommander& commander, TRoom& r, bool WithAirSounds, const TRoomAnswers& answers) {
  const TSoundCalcParams& params = commander.SoundParams;
  const bool growMax = params.DoGrowMax;
  answers.AskRoomConstant(commander, r);
  TRoomSoundProps& props = r.SoundProps;
  props.OwnLw.Clear();
  props.IsPulse = false;
  // A source the user switched off is left out, as the room summation of a point leaves it out.
  for (TSoundObj* snd : r.Sounds) {
    if (!IsActive(snd)) continue;
    if (snd->InitialData.isPulse) props.IsPulse = true;
    snd->PrepareForCalc();
    props.OwnLw.EnSum(snd->Lw, growMax);
  }
  props.OwnLw.CalcLa();
  if (WithAirSounds) {
    for (TSoundObj* air : r.AirComplexSounds) {
      if (air == nullptr || !air->Visible || air->BadGeometry) continue;
      air->Disabled = false;
      answers.AskCompositePower(commander, *air, false);
      if (params.RoomPressureDelta > 0) {
        const double own = EnergySum(props.OwnLw.Day.La, props.OwnLw.Night.La);
        const double outdoor = EnergySum(air->Lw.Day.La, air->Lw.Night.La);
        if (own > outdoor + params.RoomPressureDelta || outdoor <= 0) air->Disabled = true;
      }
      if (!IsActive(air)) continue;
      if (air->InitialData.isPulse) props.IsPulse = true;
      props.OwnLw.EnSum(air->Lw, growMax);
      props.OwnLw.CalcLa();
    }
  }
  props.OwnLw.CalcLa();
  props.AllLw = props.OwnLw;
  for (TSoundObj* c : r.ComplexSounds) {
    if (c == nullptr) continue;
    c->Disabled = false;
    c->InitialData.SoundTip = 0;
    c->InitialData.InitialVariant = 0;
    c->InitialData.SoundVals.Clear();
    c->InitialData.SetVariant();
    c->InitialData.isPulse = props.IsPulse;
    c->RecalcComplexSoundGeometry();
  }
}

void TraceSoundRoomsLw(TSoundCommander& commander, const TRoomAnswers& answers) {
  commander.CalcSoundRooms = TraceLoudestFirst(commander, commander.SoundRooms, false, answers);
}

void GlobalInitSoundRooms(TSoundCommander& commander, const TRoomAnswers& answers) {
  platform::FailurePoint(platform::TFailurePoint::RoomsPreparation);
  if (NoRoomSoundToPrepare(commander)) {
    // The outcome of the full run below, reached without it: the preparation runs before
    // every point of a serial calculation.
    commander.SoundRooms.clear();
    ResetRooms(commander);
    commander.CalcSoundRooms.clear();
    return;
  }
  RefreshSoundRooms(commander);
  // Without this a room that only the tracing reaches would add the incoming power onto the
  // AllLw of the previous preparation, growing run after run.
  ResetRooms(commander);
  for (const auto& snd : commander.Sounds) {
    if (!snd->isComplexSound) continue;
    snd->Lw.Clear();
    snd->Disabled = false;
    snd->RecalcComplexSoundGeometry();
  }
  MakeAllComplexSounds(commander);
  commander.CalcSoundRooms.clear();
  for (TRoom* room : commander.SoundRooms) InitRoomOwnLw(commander, *room, false, answers);
  TraceSoundRoomsLw(commander, answers);
}

void PlusAirToSoundRoomsLw(TSoundCommander& commander, const TRoomAnswers& answers) {
  for (const auto& snd : commander.Sounds) {
    if (snd->isComplexSound && IsActive(snd.get()) && IsAirToRoom(*snd))
      AddToCalcSoundRooms(commander, snd->ParentRoom);
  }
  for (TRoom* room : commander.CalcSoundRooms) InitRoomOwnLw(commander, *room, true, answers);
  commander.CalcSoundRooms = TraceLoudestFirst(commander, commander.CalcSoundRooms, true, answers);
}

void GetLinkedRoomsLw(TSoundCommander& commander, std::vector<TRoom*>& LinkedList, const TRoomAnswers& answers) {
  const auto passOn = [&commander, &answers](TRoom& room) {
    for (TSoundObj* out : room.ComplexSounds) {
      if (out == nullptr) continue;
      answers.AskCompositePower(commander, *out, false);
      if (out->ComplexRoom == nullptr) continue;
      out->ComplexRoom->SoundProps.AllLw.EnSum(out->Lw, commander.SoundParams.DoGrowMax);
      out->ComplexRoom->SoundProps.AllLw.CalcLa();
    }
  };
  if (LinkedList.size() == 1) {
    passOn(*LinkedList.front());
    return;
  }
  std::vector<TRoom*> remaining = LinkedList;
  std::vector<TRoom*> ordered;
  while (!remaining.empty()) {
    const std::size_t index = LoudestIndex(remaining);
    TRoom* room = remaining[index];
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
    for (TSoundObj* in : room->InSounds) {
      if (in != nullptr && in->ParentRoom != nullptr && !Contains(ordered, in->ParentRoom)) in->Disabled = true;
    }
    passOn(*room);
    ordered.push_back(room);
  }
  LinkedList = ordered;
}

void SimpleInitSoundRooms(TSoundCommander& commander, const TRoomAnswers& answers) {
  commander.CalcSoundRooms.clear();
  ClearInSounds(commander);
  for (TRoom* room : commander.SoundRooms) {
    if (std::any_of(room->Sounds.begin(), room->Sounds.end(), [](const TSoundObj* s) { return s->Visible; }))
      AddToCalcSoundRooms(commander, room);
  }
  for (TRoom* room : std::vector<TRoom*>(commander.CalcSoundRooms)) {
    MakeRoomComplexSounds(commander, room);
    for (TSoundObj* c : std::vector<TSoundObj*>(room->ComplexSounds)) {
      if (c->ComplexRoom != nullptr) answers.AskCompositePower(commander, *c, false);
    }
    InitRoomOwnLw(commander, *room, false, answers);
  }
}

namespace {

bool HasVisible(const std::vector<TSoundObj*>& list) {
  return std::any_of(list.begin(), list.end(), [](const TSoundObj* s) { return s != nullptr && s->Visible; });
}

}  // namespace

void InitSoundRooms(TSoundCommander& commander, const TRoomAnswers& answers) {
  std::vector<TRoom*>& CalcSoundRooms = commander.CalcSoundRooms;
  CalcSoundRooms.clear();
  if (commander.SoundRooms.empty()) return;
  for (TRoom* room : commander.SoundRooms) {
    const TBody* building = room->ParentBody();
    if (building == nullptr || !building->Visible) continue;
    if (HasVisible(room->Sounds) || HasVisible(room->AirComplexSounds)) AddToCalcSoundRooms(commander, room);
  }
  if (CalcSoundRooms.empty()) return;
  // The rooms with sound, then wave by wave the rooms their composite sources reach.
  std::size_t waveStart = 0;
  for (TRoom* room : std::vector<TRoom*>(CalcSoundRooms)) MakeRoomComplexSounds(commander, room);
  while (waveStart < CalcSoundRooms.size()) {
    const std::size_t waveEnd = CalcSoundRooms.size();
    for (std::size_t i = waveStart; i < waveEnd; ++i) {
      for (TSoundObj* c : std::vector<TSoundObj*>(CalcSoundRooms[i]->ComplexSounds)) {
        TRoom* target = c->ComplexRoom;
        if (target == nullptr || Contains(CalcSoundRooms, target)) continue;
        AddToCalcSoundRooms(commander, target);
        MakeRoomComplexSounds(commander, target);
      }
    }
    waveStart = waveEnd;
  }
  for (TRoom* room : CalcSoundRooms) InitRoomOwnLw(commander, *room, false, answers);
  // Building by building: the first remaining room with the other rooms of its building
  // (taken from the end of the list), ordered loudest first.
  std::vector<TRoom*> remaining = CalcSoundRooms;
  CalcSoundRooms.clear();
  while (!remaining.empty()) {
    std::vector<TRoom*> building{remaining.front()};
    remaining.erase(remaining.begin());
    const TBody* body = building.front()->ParentBody();
    for (std::size_t i = remaining.size(); i-- > 0;) {
      if (remaining[i]->ParentBody() != body) continue;
      building.push_back(remaining[i]);
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
    }
    GetLinkedRoomsLw(commander, building, answers);
    for (TRoom* room : building) AddToCalcSoundRooms(commander, room);
  }
}
