// The property table of a slab opening: its two side lengths, written through the setters that
// refuse 0 or less and corners outside the room.

#include "world/bodies/FloorGap.h"

const TClassInfo& TFloorGap::StaticClassInfo() {
  static const TClassInfo info = [] {
    TClassInfo c("TFloorGap", &Reflectable::StaticClassInfo());
    c.Prop("GapLength", TPropKind::Real, &TFloorGap::GapLength, &TFloorGap::SetGapLength);
    c.Prop("GapWidth", TPropKind::Real, &TFloorGap::GapWidth, &TFloorGap::SetGapWidth);
    return c;
  }();
  return info;
}
