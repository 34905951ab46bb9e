/*
 * Reloads a world's DXF drawings from its stored headers and sorts the headers by outcome.
 * LoadProjectDrawings locates each file, reads it through ReadDrawingFile, places it, applies its
 * layer flags and hands it to world.DXFList. Headers that fail are collected aside and replace
 * world.DXFs at the end, so one bad file does not stop the others.
 */
#include "project/ProjectDrawings.h"

#include "core/GeometryTypes.h"
#include "platform/Feedback.h"
#include "platform/TextCase.h"
#include "project/ProjectOpening.h"
#include "project/StoredPaths.h"
#include "world/Architect.h"

TDXFDrawing ReadDrawingFile(const std::string& fileName, platform::IFeedback& feedback) {
  TDXFDrawing drawing(new TDXFObject);
  std::string notice;
  const bool read = drawing->ReadFileUCase(fileName, &notice);
  // Told before the result is checked, because a successful read can leave a notice too.
  if (!notice.empty()) feedback.Tell(notice);
  if (!read) return nullptr;
  return drawing;
}

void ApplyLayerHeaders(TDXFObject& drawing, const std::vector<TDXFLayerHeader>& headers) {
  for (const TDXFLayerHeader& header : headers) {
    for (TLayer& layer : drawing.Layers) {
      // The search goes on after a match, so layers sharing a name all take the flags, and the
      // later of two headers with one name wins. Layers no header names keep their own flags.
      if (!SameTextIgnoreCase(layer.LayerName, header.LayerName)) continue;
      layer.Visible = header.Visible;
      layer.LinesVisible = header.LinesVisible;
      layer.ArcsVisible = header.ArcsVisible;
      layer.CirclesVisible = header.CirclesVisible;
      layer.SplinesVisible = header.SplinesVisible;
      layer.TextsVisible = header.TextsVisible;
      layer.DXFPointsVisible = header.DXFPointsVisible;
      layer.Faces3DVisible = header.Faces3DVisible;
    }
  }
}

std::vector<std::string> TDrawingsLoad::Messages() const {
  std::vector<std::string> messages;
  if (!missing.empty()) messages.push_back(kMissingDrawings + missing);
  if (!unreadable.empty()) messages.push_back(kUnreadableDrawings + unreadable);
  return messages;
}

TDrawingsLoad LoadProjectDrawings(TWorld& world, const std::string& projectDir, IReadingLog& log,
                                  platform::IFeedback& feedback) {
  TDrawingsLoad load;
  if (world.DXFs.empty()) return load;
  log.AppendMessage("Чтение DXF - файлов ...");
  std::vector<TDXFHeader> notLoaded;
  for (TDXFHeader& header : world.DXFs) {
    const std::string path = LocateStoredFile(header.FileName, projectDir);
    if (path.empty()) {
      load.missing += BareFileName(header.FileName) + "\n\r";
      // Logs the whole list so far, not just this file.
      log.AppendMessage(load.missing);
      notLoaded.push_back(std::move(header));
      continue;
    }
    log.AppendMessage("Чтение " + path);
    try {
      TDXFDrawing drawing = ReadDrawingFile(path, feedback);
      if (drawing == nullptr) {
        // Kept for saving but added to neither list: ReadDrawingFile has already passed on the
        // reader's notice.
        notLoaded.push_back(std::move(header));
        continue;
      }
      // Its box is what it holds, as when it was loaded: the sheets find it by that box.
      drawing->ReduceBBox();
      drawing->Visible = header.Visible;
      drawing->Shift(MakeXYZ(0, 0, world.WorldZeroHeight));
      drawing->CubeShift = header.CubeShift;
      ApplyLayerHeaders(*drawing, header.LayerHeaders);
      world.DXFList.push_back(std::move(drawing));
      ++load.loaded;
    } catch (const std::exception& error) {
      load.unreadable += path + ": " + error.what() + "\n\r";
      log.AppendMessage(std::string(kUnreadableDrawings) + load.unreadable);
      notLoaded.push_back(std::move(header));
    }
  }
  // Headers of loaded drawings are dropped here. With A missing, B loaded and C throwing, DXFs
  // becomes A, C and loaded is 1.
  world.DXFs = std::move(notLoaded);
  return load;
}
