// Fuzz entry of the DXF drawing reader. A file either reads or fails with a message and leaves
// the drawing empty; a drawing read keeps its counts equal to its records, survives the box and
// shift operations, and its polylines written and read again settle after the first writing.

#include <string>
#include <string_view>

#include "FuzzEntries.h"
#include "exchange/DXFObject.h"

namespace fuzzing {

namespace {

// Reads the bytes into the drawing; false when the reader refused them, which it must say.
bool ReadDrawing(std::string_view bytes, TDXFObject& drawing) {
  const TScratchFile file(bytes, ".dxf");
  try {
    return drawing.ReadFileUCase(file.Path());
  } catch (const EDXFReadError& e) {
    ExpectTrue(std::string_view(e.what()).size() > 0, "a DXF read failed without a message");
    ExpectTrue(drawing.Layers.empty() && drawing.LineTypes.empty() && !drawing.TopoExists,
               "a DXF read that failed left part of the drawing");
    return false;
  }
}

void ExpectCountsOfRecords(const TDXFObject& drawing) {
  for (const TLayer& layer : drawing.Layers) {
    ExpectTrue(layer.SplinesCount == static_cast<int>(layer.Splines.size()) &&
                   layer.LinesCount == static_cast<int>(layer.AcLines.size()) &&
                   layer.ArcsCount == static_cast<int>(layer.Arcs.size()) &&
                   layer.TextCount == static_cast<int>(layer.TextLabels.size()) &&
                   layer.CirclesCount == static_cast<int>(layer.Circles.size()) &&
                   layer.PointsCount == static_cast<int>(layer.DXFPoints.size()) &&
                   layer.Faces3DCount == static_cast<int>(layer.Faces3D.size()),
               "a layer's counts differ from its records");
  }
}

// The drawing's layers with their polylines alone, as the writer writes them.
std::string PolylinesText(const TDXFObject& drawing) {
  TDXFObject polylines;
  polylines.BoundBox = drawing.BoundBox;
  for (const TLayer& layer : drawing.Layers) {
    TLayer& copy = polylines.Layers.emplace_back();
    copy.LayerName = layer.LayerName;
    copy.Splines = layer.Splines;
  }
  return polylines.DXFText();
}

std::string ReadPolylinesText(const std::string& text) {
  TDXFObject drawing;
  ExpectTrue(ReadDrawing(text, drawing), "a written drawing cannot be read");
  return PolylinesText(drawing);
}

}  // namespace

void RunDxfReader(std::string_view input) {
  TQuietUser user;
  TDXFObject drawing;
  if (!ReadDrawing(input, drawing)) return;
  ExpectCountsOfRecords(drawing);
  drawing.ReduceBBox();
  drawing.Shift(MakeXYZ(0, 0, 1));
  drawing.DxfUTF8toAnsi();
  ExpectSettled(PolylinesText(drawing), ReadPolylinesText, "a drawing's polylines written and read back");
}

}  // namespace fuzzing
