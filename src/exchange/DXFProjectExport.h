#pragma once
// What the export commands put into a drawing: a project's buildings, calculation points,
// sources, the isolines of its horizontal fields and its insolation diagrams; or only the
// buildings and the diagrams. The commands ask their questions and write the file.

#include "core/GeometryTypes.h"

class TDXFObject;
class TWorld;

// The colours and symbol sizes of an exported project's calculation points and sources.
inline constexpr TColor kExportMicrofColor = 0x008000;
inline constexpr TColor kExportSoundColor = 255;
inline constexpr double kExportSymbolSize = 0.1;

// The drawing takes the world's box and its layers: buildings, calculation points, sources, the
// isolines of every horizontal field (a layer per level when asked), the insolation diagrams.
void FillProjectDrawing(TDXFObject& drawing, TWorld& world, bool layerPerLevel);
// The world's box, its buildings and its insolation diagrams.
void FillInsolationDrawing(TDXFObject& drawing, TWorld& world);
