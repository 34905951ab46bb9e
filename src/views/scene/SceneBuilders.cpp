/*
 * Supplies the table of functions through which scene objects are made and redrawn for each model
 * kind. Each entry takes the scene window as an argument and forwards to that window's own method,
 * so the table holds no window and one copy can serve them all. The table is filled at the first
 * call of SceneBuilders and stays the same object afterwards.
 */
#include "views/scene/SceneBuilders.h"

#include "views/scene/SceneView.h"

namespace {

// The scene objects this program makes of each model kind: the window's own operations.
TSceneBuilders WindowBuilders() {
  TSceneBuilders b;
  b.AddBody = [](TSceneViewForm& form, TBody* body) { form.MakeBodyObject(body); };
  // The redraw entries also hand on a scene node, besides the model object that the add entries
  // take.
  b.RedrawBody = [](TSceneViewForm& form, TBody* body, TSceneNode* cube) { form.RedrawBody(body, cube); };
  b.AddPolygonBody = [](TSceneViewForm& form, TPolygonBody* object) { form.MakePolygonBodyObject(object); };
  b.RedrawPolygonBody = [](TSceneViewForm& form, TPolygonBody* object, TSceneNode* cube) {
    form.RedrawPolygonBody(object, cube);
  };
  // Rasters get an add entry only; no redraw entry is set for them here.
  b.AddRaster = [](TSceneViewForm& form, TGLSRaster* raster) { form.MakeRasterPlane(raster); };
  b.AddSound = [](TSceneViewForm& form, TSoundObj* sound) { form.MakeSoundObject(sound); };
  b.RedrawSound = [](TSceneViewForm& form, TSoundObj* sound, TSceneNode* cube) { form.RedrawSound(sound, cube); };
  b.AddMicrof = [](TSceneViewForm& form, TMicrofObj* microf) { form.MakeMicrofObject(microf); };
  b.RedrawMicrof = [](TSceneViewForm& form, TMicrofObj* microf, TSceneNode* cube) {
    form.RedrawMicrof(microf, cube);
  };
  b.AddDelone = [](TSceneViewForm& form, TDelone* field) { form.MakeDeloneObject(field); };
  b.RedrawDelone = [](TSceneViewForm& form, TDelone* field, TSceneNode* cube) { form.RedrawDelone(field, cube); };
  b.AddSolarDiagramm = [](TSceneViewForm& form, TMeanSolarDiagramm* d) { form.MakeSolarDiagrammObject(d); };
  b.RedrawSolarDiagramm = [](TSceneViewForm& form, TMeanSolarDiagramm* d, TSceneNode* cube) {
    form.RedrawSolarDiagramm(d, cube);
  };
  b.AddDXF = [](TSceneViewForm& form, TDXFObject* drawing) { form.MakeDXFObject(drawing); };
  b.RedrawDXF = [](TSceneViewForm& form, TDXFObject* drawing, TSceneNode* cube) { form.RedrawDXF(drawing, cube); };
  // Takes no model object: the window alone is enough for this call.
  b.DrawDistances = [](TSceneViewForm& form) { form.MakeDistances(); };
  return b;
}

}  // namespace

// The reference is not const, so an entry replaced through it changes for every later reader of
// the table.
TSceneBuilders& SceneBuilders() {
  // Read on the UI thread by every new scene window.
  static TSceneBuilders builders = WindowBuilders();
  return builders;
}
