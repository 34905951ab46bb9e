#pragma once
// The sheet of the room daylight-factor window: the room, room wall, slab or opening selected in
// the window's own tree, with the daylight settings of the room and the reflection and light
// transmission of its surfaces and openings.

class TProxyProperties;
class TWorldBasis;

namespace windowsheets {

// What the daylight window does after every accepted edit of its sheet.
class IKEOViewHost {
 public:
  virtual ~IKEOViewHost() = default;
  // Recalculates the daylight rays of the shown room and refreshes the window.
  virtual void RecalcAndRefresh() = 0;
};

// Makes the window's recalculation the engine's operation after every accepted edit.
void AttachKEOViewHost(TProxyProperties& engine, IKEOViewHost& host);

// A room, room wall, slab or opening; an object of another class gives a sheet without rows, no
// object the empty sheet. A failure while the sheet is built shows the empty sheet.
void AddKeoViewObjToProxy(TProxyProperties& engine, TWorldBasis* Obj);

}  // namespace windowsheets
