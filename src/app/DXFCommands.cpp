#include "app/DXFCommands.h"

#include <algorithm>
#include <filesystem>

#include "core/Delone.h"
#include "core/SpaceRoutines.h"
#include "exchange/DXFObject.h"
#include "exchange/DXFProjectExport.h"
#include "factors/InsolationLib.h"
#include "noise/model/SoundCommander.h"
#include "platform/Feedback.h"
#include "platform/MainWindowServices.h"
#include "platform/UserInteraction.h"
#include "world/bodies/Body.h"

namespace {

// A drawing in the world's box, for writing; none without a world (told).
TDXFDrawing ExportDrawing(const TWorld* world) {
  if (world == nullptr) {
    platform::ShowMessage(kNoProjectSelected);
    return nullptr;
  }
  TDXFDrawing drawing(new TDXFObject);
  drawing->BoundBox = world->BoundBox;
  return drawing;
}

bool OutsideWorld(const TWorld& world, const TDXFObject& drawing) {
  const auto outside = [&](const TXYZ& p) { return !PointInBox(p, world.BoundBox[0], world.BoundBox[1]); };
  return outside(drawing.BoundBox[0]) || outside(drawing.BoundBox[1]);
}

void WidenWorldToDrawing(TWorld& world, const TDXFObject& drawing) {
  world.AddPointToBoundBox(drawing.BoundBox[0]);
  world.AddPointToBoundBox(drawing.BoundBox[1]);
  if (world.Relief != nullptr) world.Relief->SetReliefBounds();
}

// The file read into a shown drawing with crowded layers hidden. None when the file could not be
// opened (the reader told the person) or read (told after the prefix given).
TDXFDrawing ReadShownDrawing(const std::string& fileName, const std::string& unreadablePrefix) {
  TDXFDrawing drawing;
  try {
    platform::PersonFeedback feedback("Чтение чертежа");
    drawing = ReadDrawingFile(fileName, feedback);
  } catch (const EDXFReadError& error) {
    platform::ShowMessage(unreadablePrefix + error.what());
    return nullptr;
  }
  if (drawing == nullptr) return nullptr;
  drawing->Visible = true;
  HideLayersOfCrowdedDrawing(*drawing);
  return drawing;
}

// Writes the drawing to the file, asking first whether an existing file is replaced; a failure
// is told.
bool WriteDrawingFile(const TDXFObject& drawing, const std::string& fileName) {
  std::error_code ec;
  if (std::filesystem::exists(fileName, ec) && !platform::AskYes(kDXFOverwriteQuestion)) return false;
  std::string failure;
  if (drawing.WriteDXF(fileName, &failure)) return true;
  platform::ShowMessage(failure);
  return false;
}

}  // namespace

void HideLayersOfCrowdedDrawing(TDXFObject& drawing) {
  // Layers only named in the layer table ("0", "Defpoints" of every CAD file) show nothing.
  const auto holdingEntities = std::count_if(drawing.Layers.begin(), drawing.Layers.end(), [](const TLayer& layer) {
    return !layer.Splines.empty() || !layer.AcLines.empty() || !layer.Circles.empty() || !layer.Arcs.empty() ||
           !layer.TextLabels.empty() || !layer.DXFPoints.empty() || !layer.Faces3D.empty();
  });
  if (static_cast<std::size_t>(holdingEntities) <= kMostShownDXFLayers) return;
  for (TLayer& layer : drawing.Layers) layer.Visible = false;
  platform::ShowMessage(kDXFLayersHidden);
}

bool LoadDXFIntoWorld(TWorld* world, const std::string& fileName) {
  if (world == nullptr) {
    platform::ShowMessage(kLoadDXFNeedsProject);
    return false;
  }
  TDXFDrawing drawing = ReadShownDrawing(fileName, "");
  if (drawing == nullptr) return false;
  // The drawing's box is the box of what it holds: a header may name any extents, and an empty
  // drawing's name ±1e20. A drawing with nothing in it changes nothing.
  if (!drawing->ReduceBBox()) {
    platform::ShowMessage(EmptyDrawingMessage(fileName));
    return false;
  }
  TDXFObject& added = *drawing;
  world->DXFList.push_back(std::move(drawing));
  world->Saved = false;
  added.Shift(MakeXYZ(0, 0, world->WorldZeroHeight));
  added.CubeShift.z = world->WorldZeroHeight + 0.1;
  if (OutsideWorld(*world, added) && platform::AskYes(kDXFBoundsQuestion)) WidenWorldToDrawing(*world, added);
  world->ReBuildMirrors();
  // «Топооснова» lists the drawing with its layers, where the person shows them and makes
  // buildings or relief of them.
  platform::MainWindow().RefreshObjectTree();
  return true;
}

std::string EmptyDrawingMessage(const std::string& fileName) {
  return "В чертеже " + fileName + " нет объектов: в проект ничего не добавлено.";
}

std::string BaseDrawingEmpty(const std::string& fileName) {
  return "В чертеже " + fileName + " нет ни одного объекта: по нему нельзя задать границы нового проекта.";
}

TDXFDrawing ReadBaseDrawing(const std::string& fileName, double worldZeroHeight) {
  TDXFDrawing drawing = ReadShownDrawing(fileName, std::string(kBaseDrawingUnreadable) + "\n\r");
  if (drawing == nullptr) return nullptr;
  if (!drawing->ReduceBBox()) {
    platform::ShowMessage(BaseDrawingEmpty(fileName));
    return nullptr;
  }
  drawing->CubeShift.z = worldZeroHeight + 0.1;
  return drawing;
}

std::array<TXYZ, 2> BaseDrawingBounds(const TDXFObject& drawing) {
  const TXYZ& low = drawing.BoundBox[0];
  const TXYZ& high = drawing.BoundBox[1];
  return {MakeXYZ(low.x - 10, low.y - 10, low.z), MakeXYZ(high.x + 10, high.y + 10, high.z)};
}

bool ExportIsolinesToDXF(TWorld* world, const std::string& fileName) {
  TDXFDrawing drawing = ExportDrawing(world);
  if (drawing == nullptr) return false;
  const bool layerPerLevel = platform::AskYes(kIsolineLayersQuestion);
  drawing->MakeDeloneLayer(world->ActiveDelone, layerPerLevel);
  return WriteDrawingFile(*drawing, fileName);
}

bool ExportWorldToDXF(TWorld* world, const std::string& fileName) {
  TDXFDrawing drawing = ExportDrawing(world);
  if (drawing == nullptr) return false;
  const bool layerPerLevel = !world->DeloneList.empty() && platform::AskYes(kIsolineLayersQuestion);
  FillProjectDrawing(*drawing, *world, layerPerLevel);
  return WriteDrawingFile(*drawing, fileName);
}

bool ExportInsolationToDXF(TWorld* world, const std::string& fileName) {
  TDXFDrawing drawing = ExportDrawing(world);
  if (drawing == nullptr) return false;
  FillInsolationDrawing(*drawing, *world);
  return WriteDrawingFile(*drawing, fileName);
}
