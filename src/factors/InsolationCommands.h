#pragma once
// The model side of the insolation commands of the main window, the scene and the shell's test
// bench: a window's insolation point, a site point placed by the mouse, the view out of a
// diagram's window, the readout line of a manual point, and the day table of the astronomical
// sun model. The windows add the scene objects, the object tree and the camera.

#include <string>

#include "core/GeometryTypes.h"

class TWorld;
class TMeanSolarDiagramm;
struct TReportOutcome;

namespace platform {
class Worksheet;
}

// Why the world's last selected object can get no insolation point of a window: the message for
// a selection that is no window or door, or for one that has its point already; empty when it can.
std::string GapInsolationRefusal(const TWorld& world);
// The insolation point of the world's last selected window or door: at the middle of its bottom
// edge, named "Точка #" and the number of diagrams, with the manager's settings, cast and selected
// alone; Saved is cleared. Nothing is made (none) where GapInsolationRefusal gives a reason, or
// without an insolation manager.
TMeanSolarDiagramm* AddGapInsolation(TWorld& world);

// A site point placed at a clicked point of a surface: 1 m above it, named "Точка #" and the
// number of diagrams, with the manager's settings, cast at once and selected alone; Saved is
// cleared.
TMeanSolarDiagramm* AddSolarDiagrammAt(TWorld& world, const TXYZ& click);

// "Отчет в Excel": the insolation protocol of the world's last selected insolation diagram (of a
// window or a site point); nothing for any other selection. Gives what the report met.
TReportOutcome SendSolarDiagrammToExcel(TWorld& world);

// The direction the view out of the diagram's window looks: level, to the right of the window's
// bottom edge from its first corner to its second (out of the room); along -y for a site point.
TXYZ InsolationWindowViewDirection(const TMeanSolarDiagramm& diagram);
// The point the view looks at: 500 m from the solar point in that direction.
TXYZ InsolationWindowViewTarget(const TMeanSolarDiagramm& diagram);

// The lines the keyboard's readout adds for the world's last selected diagram of a window with a
// manual point: the point's height over the sill and the insolation time; empty otherwise.
std::string InsolationReadoutLines(const TWorld& world);

// The day of `date` every 6 minutes by the astronomical model: a title row ("Date", "Time",
// "result[0]" to "result[27]"), then 241 rows of the date-time, the day fraction, the 28
// quantities (a quantity that is not a number leaves its cell empty) and the minute of the day in
// column 31; the columns fitted.
void WriteSolarCalcDayTable(platform::Worksheet& sheet, double latitude, double longitude, double timeZone,
                            double date);
