#pragma once
// The daylight commands: the room type of the selected room, chosen in the room-type dialog kept
// for the run, a new room daylight window on the selected room, the rays of the window selected
// in the object tree, and the daylight factor at the floor of the selected room.

class TCommandCatalogue;

inline constexpr const char* kRoomLightPropsDialog = "RoomLightPropsDlg";

void RegisterDaylightCommands(TCommandCatalogue& catalogue);
