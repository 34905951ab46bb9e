#pragma once
// The sheets of the insolation objects in the object tree: the world's insolation manager with
// the settings its diagrams share, and one insolation diagram of a window or a site point with
// its result. Settings that change the result recast at once; those that change only the drawing
// repaint the scenes. The rows bind the objects' properties by name; sunrise, sunset and the
// room of the window are written when the sheet is built.

#include <string>

class TProxyProperties;
class TInsolationManager;
class TMeanSolarDiagramm;

namespace insolationsheets {

// A failure while the manager's sheet is built shows the rows built so far.
void AddInsolationManagerToProxy(TProxyProperties& engine, TInsolationManager* Obj);
// A failure while the diagram's sheet is built shows the empty sheet.
void AddMeanSolarDiagrammToProxy(TProxyProperties& engine, TMeanSolarDiagramm* Obj);

// "Корпус 1|1-й этаж|Кв. 5|Проем #0": building, storey and room of the diagram's window and the
// window's position among the openings of its wall; empty without a window.
std::string WindowPlace(const TMeanSolarDiagramm& diagram);

}  // namespace insolationsheets
