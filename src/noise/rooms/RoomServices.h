#pragma once
// The room acoustics' operations as the model asks for them (noise/model/RoomServicesHook.h):
// the room preparation, the composite sources of a world read from its file, the power of a
// composite source, the acoustic constant of a room, the level of a source inside a room, the
// insulation rows and the diffuseness of a room. Installed with the other calculations at the
// start of whatever calculates worlds (project/Calculations.h).

#include "noise/model/RoomServicesHook.h"

// The record of the room acoustics' own operations.
TRoomServices RoomAcousticsServices();

// Installs RoomAcousticsServices for the commanders made from then on.
void InstallRoomAcoustics();
