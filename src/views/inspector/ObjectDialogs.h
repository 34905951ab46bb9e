#pragma once
// The dialogs of the views that model objects open through the views service: the floors dialog
// of a building ("Этажи") and the step-by-step shift and rotate dialog of a body or a scene
// raster. Each is shown modally; a failure is told, never thrown on.

class TBody;
class TGLSRaster;

// The floors dialog of the building; once it closes the dialog keeps the world's active view,
// which may differ from the view active when it opened.
void ManageFloors(TBody& body);
// The shift and rotate dialog of the body, or of the raster, for the world's active view.
void ManageShift(TBody& body);
void ManageShift(TGLSRaster& raster);
