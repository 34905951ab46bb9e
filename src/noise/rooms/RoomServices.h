#pragma once
// The room acoustics' operation as the model asks for it (noise/model/RoomServicesHook.h): the
// diffuseness of a room. Installed with the other calculations at the start of whatever
// calculates worlds (project/Calculations.h).

#include "noise/model/RoomServicesHook.h"

// The record of the room acoustics' own operation.
TRoomServices RoomAcousticsServices();

// Installs RoomAcousticsServices for the commanders made from then on.
void InstallRoomAcoustics();
