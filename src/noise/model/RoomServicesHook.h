#pragma once
// What the model asks of the room acoustics: the diffuseness coefficient of a room from its mean
// absorption coefficient, which the protected room behind a facade point reads band by band
// (NoiseLibProtectedRoom.cpp). The room acoustics (noise/rooms) install their own at the
// program's start (noise/rooms/RoomServices.h); until then it raises ERoomServicesUnavailable,
// which the calculation tells like any other failure. The rooms' preparation, their constants and
// levels and the composite sources' power are asked by the calculations directly, never by the
// model.

#include <functional>
#include <stdexcept>

// Raised by an operation of the record while the room acoustics are not installed.
class ERoomServicesUnavailable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TRoomServices {
  // The diffuseness coefficient k of a room from its mean absorption coefficient α (the
  // protected room behind a facade point given by band).
  std::function<double(double AlfaMean)> KdifByAlfaMean;

  // The operation of a program without the room acoustics: it raises.
  TRoomServices();
};

// The record every commander takes when it is made (TSoundCommander::RoomServices): the one
// installed last, else the one without the room acoustics.
const TRoomServices& InstalledRoomServices();
// Installs the record for the commanders made from now on and returns the one it replaces. Done
// at the program's start or in a test, never while a world is being calculated.
TRoomServices InstallRoomServices(TRoomServices services);
