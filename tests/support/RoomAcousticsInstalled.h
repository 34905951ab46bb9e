#pragma once
// The room acoustics installed for the lifetime of the object, as the program installs them at
// its start, and the record they replaced put back after. A fixture whose worlds calculate rooms
// or composite sources holds one ahead of its worlds: a commander takes the record installed
// when it is made.

#include <utility>

#include "noise/rooms/RoomServices.h"

namespace testsupport {

class RoomAcousticsInstalled {
 public:
  RoomAcousticsInstalled() : previous_(InstallRoomServices(RoomAcousticsServices())) {}
  ~RoomAcousticsInstalled() { InstallRoomServices(std::move(previous_)); }
  RoomAcousticsInstalled(const RoomAcousticsInstalled&) = delete;
  RoomAcousticsInstalled& operator=(const RoomAcousticsInstalled&) = delete;

 private:
  TRoomServices previous_;
};

}  // namespace testsupport
