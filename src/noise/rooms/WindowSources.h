#pragma once
// The window sources of one room: its own sources summed, its acoustic constant, and an outward
// source 0.1 m in front of every window or door that faces the outside of the building, with the
// power the room sends through it by formula (18) of SNiP 23-03-2003 (SP 254.1325800.2016), and
// the protocol of every step.

#include <memory>
#include <vector>

#include "noise/rooms/RoomAnswers.h"

class TSoundCommander;
class TSoundObj;
class TRoom;

// A self-contained variant of the preparation for one room that no command calls: the summed
// power of the room's visible, well-formed sources, the room's acoustic constant, and one
// outward source for every window or door facing the outside of the building, its power from
// the room's power, constant and diffuseness, the opening's area and insulation. While both
// protocol switches are set every step is written. The new sources go to ComplexSndList, which
// owns them (they are in no group and no commander list), or are freed when no list is given;
// the room's own lists of composite sources stay as they are. A failure reaches the caller.
// The room's constant is CalcBpom's; `answers` are a test's.
void PrepareSoundRoom(TSoundCommander& commander, TRoom& r,
                      std::vector<std::unique_ptr<TSoundObj>>* ComplexSndList,
                      const TRoomAnswers& answers = DirectRoomAnswers());
