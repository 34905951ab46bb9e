#include "exchange/DXFUnderlays.h"

#include <algorithm>
#include <string>

#include "exchange/DXFObject.h"
#include "world/Architect.h"

bool DeleteDXFUnderlay(TWorld& world, const TDXFObject* drawing) {
  const auto loaded = std::find_if(world.DXFList.begin(), world.DXFList.end(),
                                   [drawing](const auto& entry) { return entry.get() == drawing; });
  if (drawing == nullptr || loaded == world.DXFList.end()) return false;
  const std::string fileName = drawing->Topo.FileName;
  // The header named when the project was read goes too, so that saving does not name it again.
  const auto header = std::find_if(world.DXFs.begin(), world.DXFs.end(),
                                   [&fileName](const TDXFHeader& h) { return h.FileName == fileName; });
  if (header != world.DXFs.end()) world.DXFs.erase(header);
  world.DXFList.erase(loaded);
  world.ReBuildMirrors();
  return true;
}
