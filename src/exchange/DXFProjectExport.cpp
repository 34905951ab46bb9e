/*
 * Copies a world's box into the caller's drawing, then runs the drawing's layer builders one after
 * another; writing the file is left to the caller.
 */
#include "exchange/DXFProjectExport.h"

#include "core/Delone.h"
#include "exchange/DXFObject.h"
#include "factors/InsolationLib.h"
#include "noise/model/SoundCommander.h"
#include "world/Architect.h"

void FillProjectDrawing(TDXFObject& drawing, TWorld& world, bool layerPerLevel) {
  drawing.BoundBox = world.BoundBox;
  drawing.MakeBuildingsLayer(world.WBodyes);
  // Without a sound commander only the calculation points and sources are left out; buildings,
  // fields and diagrams are still exported.
  if (world.SoundCommander != nullptr) {
    drawing.MakeMicrofsLayer(world.SoundCommander->Microfs, kExportMicrofColor, kExportSymbolSize);
    drawing.MakeSoundsLayer(world.SoundCommander->Sounds, kExportSoundColor, kExportSymbolSize);
  }
  // The comparison is exact: a field with normal z of -1 or 0.999 gets no isolines.
  for (const auto& field : world.DeloneList) {
    // Only horizontal fields lie in the drawing's plan.
    if (field->Normal.z == 1) drawing.MakeDeloneLayer(field.get(), layerPerLevel);
  }
  drawing.MakeInsolationLayer(world.SolarManager.get());
}

void FillInsolationDrawing(TDXFObject& drawing, TWorld& world) {
  drawing.BoundBox = world.BoundBox;
  drawing.MakeBuildingsLayer(world.WBodyes);
  drawing.MakeInsolationLayer(world.SolarManager.get());
}
